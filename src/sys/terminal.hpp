#pragma once

#include <memory>

namespace talverk::sys {

// Whether a person types into `fd` or reads it: a terminal, or a console on Windows (where the C
// runtime would also call NUL one).
bool IsTerminal(int fd);

// Throws away what was typed on the terminal `fd` and not read yet, so that a key pressed while
// nobody asked answers no later question. Nothing happens to anything else.
void DiscardTypedAhead(int fd);

// The terminal `fd` while a program works and asks now and then: keys typed while it is quiet are
// not shown, so they land in nothing the program shows meanwhile, and are thrown away before the
// next question. Whatever way this ends, the terminal is left as it was found. Nothing happens to
// anything but a terminal.
class QuietTerminal {
  public:
    explicit QuietTerminal(int fd);
    QuietTerminal(const QuietTerminal&) = delete;
    QuietTerminal& operator=(const QuietTerminal&) = delete;
    ~QuietTerminal();

    // Typed keys are no longer shown.
    void quiet();
    // What was typed is thrown away, and what is typed next is shown: for a question.
    void ask();

  private:
    // The terminal's settings as found; null for what is no terminal.
    struct Found;

    int fd_;
    std::unique_ptr<Found> found_;
    // Changed from what was found: only then is anything set back.
    bool quiet_ = false;
};

}  // namespace talverk::sys
