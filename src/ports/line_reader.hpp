#pragma once

#include <cstddef>
#include <string>

namespace talverk::ports {

// Lines from a descriptor, as the port helper and its client exchange them. Each read takes what is
// there; what follows a line waits for the next call.
class LineReader {
  public:
    enum class Kind { kLine, kTooLong, kEnd };
    struct Line {
        Kind kind;
        std::string text;  // without its newline
    };

    LineReader(int fd, std::size_t maxLength) : fd_(fd), maxLength_(maxLength) {}

    // A line longer than the limit is passed over whole and comes back as kTooLong. The end of the
    // input, a read error and an unfinished last line are kEnd.
    Line next();

  private:
    int fd_;
    std::size_t maxLength_;
    std::string buffer_;
    // Within a line that is already too long.
    bool passingOver_ = false;
};

}  // namespace talverk::ports
