#pragma once

#include "form/main_form.hpp"

namespace talverk::form {

// Fills every list, sets the key boxes' tool tips, the key legend and the lists' tab stops, and
// disables each control whose check box or option is not set. It never enables a control, and
// leaves every list showing no item. Runs once at start-up, before any image is shown.
void FillControlLists(MainForm& form);

}  // namespace talverk::form
