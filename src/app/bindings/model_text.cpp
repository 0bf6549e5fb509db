/*
 * Decodes UTF-8 by pointer and length, so a view needs no terminating null.
 */
#include "app/bindings/model_text.hpp"

namespace talverk::app {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Shown(std::string_view text) {
    return FromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace talverk::app
