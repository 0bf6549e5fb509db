#pragma once

#include <ostream>
#include <streambuf>
#include <string_view>

namespace talverk::cli {

// Standard output as the commands write it, passed on to a stream unbuffered. A stream only
// remembers that a write failed; this keeps why, for the line that says so at the end.
class CheckedOutput {
  public:
    explicit CheckedOutput(std::ostream& target) : buffer_(*target.rdbuf()), stream_(&buffer_) {}
    CheckedOutput(const CheckedOutput&) = delete;
    CheckedOutput& operator=(const CheckedOutput&) = delete;

    std::ostream& stream() { return stream_; }

    // Flushes the output and gives back `exit`; once a write or the flush has failed, says why on
    // `err` and gives 1 for an `exit` of 0. That line is the last one, so it ends with `done`: what
    // the command did to the reader and its files, which the lost output would have told.
    int finish(int exit, std::ostream& err, std::string_view done = {});

  private:
    class Buffer final : public std::streambuf {
      public:
        explicit Buffer(std::streambuf& target) : target_(target) {}

        // errno of the first write or flush that failed; 0 while none has.
        int error = 0;

      protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize count) override;
        int sync() override;

      private:
        // Keeps errno when `done` says the target failed; gives `done` back.
        bool noted(bool done);

        std::streambuf& target_;
    };

    Buffer buffer_;
    std::ostream stream_;
};

}  // namespace talverk::cli
