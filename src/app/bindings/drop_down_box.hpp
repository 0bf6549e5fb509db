#pragma once

#include <QComboBox>
#include <QPointer>

namespace talverk::app {

// The widget of a drop-down list. Assistive technology hears it called by its caption, the label
// beside it or `namer`, a check box or frame that names it, never by the item it shows (see
// InstallAccessibleFaces).
class DropDownBox final : public QComboBox {
  public:
    using QComboBox::QComboBox;

    QWidget* namer() const { return namer_; }
    void setNamer(QWidget* namer) { namer_ = namer; }

  private:
    QPointer<QWidget> namer_;
};

}  // namespace talverk::app
