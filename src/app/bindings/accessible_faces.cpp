/*
 * Answers Qt's requests for the accessible interface of a drop-down list or of the main window.
 * InstallAccessibleFaces registers Face as a factory, which Qt calls with a class name and an
 * object; Face returns a new interface, or null to leave the object to Qt's other factories.
 * DropDownFace holds no state of its own: it reads each answer from the live box and leaves the
 * rest to QAccessibleWidget.
 */
#include "app/bindings/accessible_faces.hpp"

#include <QAbstractItemView>
#include <QAccessibleWidget>

#include "app/bindings/drop_down_box.hpp"
#include "app/bindings/main_window.hpp"

namespace talverk::app {
namespace {

class DropDownFace final : public QAccessibleWidget {
  public:
    explicit DropDownFace(DropDownBox& box) : QAccessibleWidget(&box, QAccessible::ComboBox) {}

    // The list of items, as Qt's own face shows it.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(box().view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == box().view() ? 0 : -1;
    }

    // The item shown is given as the value; the name and the other texts come from the base class.
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? box().currentText() : QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box().view()->isVisible();
        state.collapsed = !state.expanded;
        return state;
    }

    // A disabled box offers neither opening action, matching doAction, which ignores requests
    // while the box is disabled.
    QStringList actionNames() const override {
        QStringList names;
        if (box().isEnabled()) {
            names << showMenuAction() << pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (!box().isEnabled()) {
            return;
        }
        if (action == showMenuAction() || action == pressAction()) {
            box().showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto related = QAccessibleWidget::relations(match);
        // The namer is a check box or frame, which cannot have a buddy as a QLabel can, so the
        // relation is added by hand.
        if ((match & QAccessible::Label) && box().namer() != nullptr) {
            related.append(
                {QAccessible::queryAccessibleInterface(box().namer()), QAccessible::Label});
        }
        return related;
    }

  private:
    DropDownBox& box() const { return static_cast<DropDownBox&>(*widget()); }
};

QAccessibleInterface* Face(const QString& className, QObject* object) {
    // DropDownBox declares no Q_OBJECT, so Qt knows it as a plain QComboBox and the cast tells the
    // two apart.
    if (className == QLatin1String("QComboBox")) {
        if (auto* box = dynamic_cast<DropDownBox*>(object)) {
            return new DropDownFace(*box);
        }
    } else if (className == QLatin1String("QWidget")) {
        if (auto* window = dynamic_cast<MainWindow*>(object)) {
            return new QAccessibleWidget(window, QAccessible::Window);
        }
    }
    return nullptr;
}

}  // namespace

void InstallAccessibleFaces() {
    static const bool installed = [] {
        QAccessible::installFactory(&Face);
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace talverk::app
