#pragma once

#include <iosfwd>

namespace talverk::cli {

// Asks for the next reader: a technician at a terminal says when it is connected, a jig or a
// script on the input is not asked at all.
class ReaderPrompt {
  public:
    ReaderPrompt(std::istream& in, std::ostream& out, bool interactive)
        : in_(in), out_(out), interactive_(interactive) {}

    // Says that reader `sequence` is next and waits for Enter; false for "q", the end of the input
    // (Ctrl+D) or an input a held signal ended.
    bool next(int sequence);

  private:
    std::istream& in_;
    std::ostream& out_;
    bool interactive_;
};

}  // namespace talverk::cli
