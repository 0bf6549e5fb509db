#include "reader/status_trail.hpp"

namespace talverk::reader {

void StatusTrail::ShowStatus(std::string_view text) {
    last_ = text;
    ++shown_;
    panels_.ShowStatus(text);
}

void StatusTrail::clear() {
    last_.clear();
    shown_ = 0;
    marked_.reset();
}

}  // namespace talverk::reader
