/*
 * Builds the stack in member declaration order: timers and trail come first because the port
 * access is constructed with both.
 */
#include "reader/transfer_stack.hpp"

namespace talverk::reader {

TransferStack::TransferStack(link::PortDriver& driver, events::EventPump& pump,
                             panels::StatusPanels& panels)
    : timers_(pump),
      trail_(panels),
      ports_(driver, pump, timers_, trail_),
      commands_(ports_),
      frames_(ports_) {}

}  // namespace talverk::reader
