#pragma once

#include <span>

#include "events/event_pump.hpp"
#include "link/port_driver.hpp"
#include "reader/keyboard_line_watch.hpp"

namespace talverk::portd {

// How the hand-back comes by exclusive use of the controller: the client held it, it is begun, or
// it is reclaimed after a helper that went away holding it.
enum class Takeover { kHeld, kBegin, kReclaim };

// The tail every transfer runs, for a client that can no longer run it: what the reader was left in
// the middle of is finished (a frame with a check byte that cannot match), the reader is reset when
// setting mode may be on, then command byte 0x67, the mouse port, and the keyboard reset and
// lights, with the transfer's own pauses. `line` holds the ways the keyboard line may stand: one,
// or two when it is unsure whether the controller took the last byte. Runs under exclusive use and
// ends it, so the operating system gets its ports back; without it the bytes still go out, as the
// keyboard comes first. True when the controller could be taken and took every byte.
bool HandBack(link::PortDriver& driver, events::EventPump& pump,
              std::span<const reader::KeyboardLineWatch> line, Takeover takeover);

}  // namespace talverk::portd
