#pragma once

#include <iosfwd>

namespace talverk::cli {

// Asks for the next reader: a technician at a terminal says when it is connected, a jig or a
// script on the input is not asked at all. The questions go to `person`, standard error, so that
// standard output holds only the results.
class ReaderPrompt {
  public:
    ReaderPrompt(std::istream& in, std::ostream& person, bool interactive)
        : in_(in), person_(person), interactive_(interactive) {}

    // Says that reader `sequence` is next and waits for Enter; false for q, quit or exit (in any
    // case, blanks around), the end of the input (Ctrl+D) or an input a held signal ended. Any
    // other answer is asked again.
    bool next(int sequence);

  private:
    std::istream& in_;
    std::ostream& person_;
    bool interactive_;
};

}  // namespace talverk::cli
