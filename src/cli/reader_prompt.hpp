#pragma once

#include <iosfwd>

#include "sys/terminal.hpp"

namespace talverk::cli {

// Asks for the next reader: a technician at a terminal says when it is connected, a jig or a
// script on the input is not asked at all. The questions go to `person`, standard error, so that
// standard output holds only the results.
class ReaderPrompt {
  public:
    // `terminal`, when given, is the terminal `in` reads: quiet but for the questions.
    ReaderPrompt(std::istream& in, std::ostream& person, bool interactive,
                 sys::QuietTerminal* terminal = nullptr)
        : in_(in), person_(person), interactive_(interactive), terminal_(terminal) {}

    // Says that reader `sequence` is next and waits for Enter; false for q, quit or exit (in any
    // case, blanks around), the end of the input (Ctrl+D) or an input a held signal ended. Any
    // other answer is asked again.
    bool next(int sequence);

  private:
    bool ask(int sequence);

    std::istream& in_;
    std::ostream& person_;
    bool interactive_;
    sys::QuietTerminal* terminal_;
};

}  // namespace talverk::cli
