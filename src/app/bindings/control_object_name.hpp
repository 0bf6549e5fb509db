#pragma once

#include <QString>

#include "form/control_row.hpp"

namespace talverk::app {

// A widget's object name: the control's name, with the index in parentheses for a member of an
// indexed family, e.g. "PrefixCheck(0)".
QString ControlObjectName(const form::ControlRow& row);

}  // namespace talverk::app
