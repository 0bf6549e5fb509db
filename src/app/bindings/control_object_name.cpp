/*
 * Builds a widget's object name from its control's row; kNoIndex marks a control outside any
 * indexed family.
 */
#include "app/bindings/control_object_name.hpp"

namespace talverk::app {

QString ControlObjectName(const form::ControlRow& row) {
    QString name = QString::fromUtf8(row.name.data(), static_cast<qsizetype>(row.name.size()));
    if (row.index != form::kNoIndex) {
        name += QStringLiteral("(%1)").arg(row.index);
    }
    return name;
}

}  // namespace talverk::app
