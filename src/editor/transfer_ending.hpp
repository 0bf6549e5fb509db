#pragma once

#include <string>

#include "link/port_driver.hpp"
#include "reader/transfer_outcome.hpp"

namespace talverk::editor {

enum class TransferKind { kRead, kWrite };

// What a message box says once a Read or Write has ended; empty when the panels say it all. A
// controller that could not be taken gives the driver's reason. A port helper that ended during
// the transfer gives the driver's account of who handed the keyboard and mouse back, then what is
// known of the reader.
std::string TransferEndingMessage(TransferKind kind, const reader::TransferOutcome& outcome,
                                  const link::PortDriver& driver);

}  // namespace talverk::editor
