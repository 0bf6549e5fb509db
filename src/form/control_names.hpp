#pragma once

#include <string>
#include <string_view>

#include "form/control_row.hpp"

namespace talverk::form {

// What a screen reader calls a control that takes the focus, as a user would hear it. A button,
// check box or option says its own caption; a list or box the caption of the label beside it, of
// the check box that switches it on (less its last word, "Enable") or of the frame it sits in.
// Where one caption would name two controls a user meets together (on one page, or one of them
// outside the pages), the captioned control's frame comes first. Empty for a control that takes
// no focus, and for the tab control, whose tabs say their captions.
std::string ControlName(const ControlRow& row);

// The control whose caption names `row`: a label beside it, a check box that switches it on or a
// frame it sits in; nullptr when none does.
const ControlRow* Namer(const ControlRow& row);

// The label that names `row` from beside it; nullptr when no label does.
const ControlRow* NamingLabel(const ControlRow& row);

// A caption as it is shown and said: a doubled ampersand is one, a single one only marks the
// mnemonic.
std::string WithoutMnemonic(std::string_view caption);

// A command button's caption marked for the toolkit: its ampersands doubled and its access letter
// marked, so that Alt and the letter press it from any control but a key box, which takes Alt
// combinations as keys. WithoutMnemonic gives the caption back.
std::string WithAccessKey(const ControlRow& button, std::string_view caption);

}  // namespace talverk::form
