#pragma once

namespace talverk::sys {

// Whether a person types into `fd` or reads it: a terminal, or a console on Windows (where the C
// runtime would also call NUL one).
bool IsTerminal(int fd);

// Throws away what was typed on the terminal `fd` and not read yet, so that a key pressed while
// nobody asked answers no later question. Nothing happens to anything else.
void DiscardTypedAhead(int fd);

}  // namespace talverk::sys
