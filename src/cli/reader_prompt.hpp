#pragma once

#include <functional>
#include <iosfwd>
#include <utility>

namespace talverk::cli {

// Asks for the next reader: a technician at a terminal says when it is connected, a jig or a
// script on the input is not asked at all. The questions go to `person`, standard error, so that
// standard output holds only the results.
class ReaderPrompt {
  public:
    // `discardTypedAhead`, when given, runs before every question.
    ReaderPrompt(std::istream& in, std::ostream& person, bool interactive,
                 std::function<void()> discardTypedAhead = {})
        : in_(in),
          person_(person),
          interactive_(interactive),
          discardTypedAhead_(std::move(discardTypedAhead)) {}

    // Says that reader `sequence` is next and waits for Enter; false for q, quit or exit (in any
    // case, blanks around), the end of the input (Ctrl+D) or an input a held signal ended. Any
    // other answer is asked again.
    bool next(int sequence);

  private:
    std::istream& in_;
    std::ostream& person_;
    bool interactive_;
    std::function<void()> discardTypedAhead_;
};

}  // namespace talverk::cli
