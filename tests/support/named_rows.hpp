#pragma once

#include <ostream>

namespace talverk::testing_support {

// Table rows print as their names, so a failure and its CTest entry say which row it is.
template <typename Row>
requires requires(const Row& row) {
    row.name;
}
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

}  // namespace talverk::testing_support
