#pragma once

#include <QString>
#include <string_view>

namespace talverk::app {

// The model's UTF-8 texts as the widgets take them.
QString FromUtf8(std::string_view text);
// A text that may span lines: the model breaks them with CR LF, the widgets with LF.
QString Shown(std::string_view text);

}  // namespace talverk::app
