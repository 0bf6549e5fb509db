#include "app/bindings/frame_binding.hpp"

#include "app/bindings/model_text.hpp"

namespace talverk::app {

FrameBinding::FrameBinding(const form::Frame& frame, QWidget& parent)
    : KindBinding(frame, *new QGroupBox(&parent)) {}

void FrameBinding::showCaption() {
    view().setTitle(FromUtf8(model().caption()));
}

}  // namespace talverk::app
