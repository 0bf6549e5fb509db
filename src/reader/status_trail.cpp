/*
 * Copies each Status text, then forwards it to the wrapped panels.
 */
#include "reader/status_trail.hpp"

namespace talverk::reader {

void StatusTrail::ShowStatus(std::string_view text) {
    last_ = text;
    panels_.ShowStatus(text);
}

}  // namespace talverk::reader
