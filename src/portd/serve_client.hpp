#pragma once

#include <string>

#include "events/event_pump.hpp"
#include "link/port_driver.hpp"

namespace talverk::portd {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Leaves the client's session, so signals meant for the client's process group pass the helper
// by; SIGTERM ends the input on `in` as the client's going away does.
void KeepServingThroughSignals(int in);

// Answers requests on `in` with responses on `out` until the client goes away (end of input), then
// runs the rest of the transfer if the client left the keyboard taken. What the helper has to tell
// at the end: the hand-backs it ran, one line each; empty when it ran none.
std::string Serve(link::PortDriver& driver, events::EventPump& pump, int in, int out);

}  // namespace talverk::portd
