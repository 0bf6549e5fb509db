#include "app/bindings/frame_binding.hpp"

#include "app/bindings/model_text.hpp"
#include "form/control_names.hpp"

namespace talverk::app {

FrameBinding::FrameBinding(const form::Frame& frame, QWidget& parent)
    : KindBinding(frame, *new QGroupBox(&parent)) {}

void FrameBinding::showCaption() {
    view().setTitle(FromUtf8(model().caption()));
    // Without a name of its own, a frame inside another says the outer one's title.
    view().setAccessibleName(FromUtf8(form::WithoutMnemonic(model().caption())));
}

}  // namespace talverk::app
