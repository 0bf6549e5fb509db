#pragma once

#include "form/key_box.hpp"

namespace talverk::editor {

// A key box that its option opens takes the keys at once, Tab among them.
inline void OpenKeyBox(form::KeyBox& box) {
    box.setEnabled(true);
    box.setTabStop(false);
    box.setFocus();
}

inline void CloseKeyBox(form::KeyBox& box) {
    box.setEnabled(false);
    box.setText({});
}

}  // namespace talverk::editor
