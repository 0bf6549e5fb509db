#include "app/qt/qt_file_chooser.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <utility>

namespace talverk::app {
namespace {

// "description|pattern": Qt takes the patterns from the parentheses of the description and
// matches them regardless of case.
QString Description(std::string_view filter) {
    const std::string_view description = filter.substr(0, filter.find('|'));
    return QString::fromUtf8(description.data(), static_cast<qsizetype>(description.size()));
}

// "*.BIN" gives "BIN": Save gives it to a name typed without an extension, which the Load dialog
// would hide otherwise, and Load tries it on such a name.
QString Extension(std::string_view filter) {
    const std::size_t bar = filter.find('|');
    const std::string_view pattern = bar == std::string_view::npos ? "" : filter.substr(bar + 1);
    const std::size_t dot = pattern.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? "" : pattern.substr(dot + 1);
    return QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size()));
}

// A name typed without an extension is taken as typed when such a file exists, else with the
// filter's extension, which a save gave it.
class SettingsFileDialog final : public QFileDialog {
  public:
    SettingsFileDialog(QWidget* parent, QString extension)
        : QFileDialog(parent), extension_(std::move(extension)) {}

    // The file the user chose, once the dialog was accepted.
    QString chosen() const {
        const QStringList selected = selectedFiles();
        return !withExtension_.isEmpty() || selected.isEmpty() ? withExtension_ : selected.front();
    }

    void accept() override {
        if (acceptMode() == AcceptOpen) {
            const QFileInfo typed(typedPath());
            const QString withExtension = typed.filePath() + u'.' + extension_;
            if (!typed.filePath().isEmpty() && !typed.exists() &&
                !typed.fileName().contains(u'.') && QFileInfo(withExtension).isFile()) {
                withExtension_ = withExtension;
                // The dialog's own check reads the name box, and selecting the file would not
                // change the box while the user's focus is in it.
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }

  private:
    // The name box's text, from the folder shown unless typed whole; empty when nothing is typed.
    QString typedPath() const {
        const auto* box = findChild<const QLineEdit*>(QStringLiteral("fileNameEdit"));
        return box == nullptr || box->text().isEmpty() ? QString()
                                                       : directory().absoluteFilePath(box->text());
    }

    QString extension_;
    QString withExtension_;
};

std::optional<std::filesystem::path> Choose(QFileDialog::AcceptMode mode, std::string_view filter) {
    SettingsFileDialog dialog(QApplication::activeWindow(), Extension(filter));
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilter(Description(filter));
    if (mode == QFileDialog::AcceptSave) {
        dialog.setDefaultSuffix(Extension(filter));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.chosen().isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(dialog.chosen().toStdString());
}

}  // namespace

std::optional<std::filesystem::path> QtFileChooser::chooseFileToOpen(std::string_view filter) {
    return Choose(QFileDialog::AcceptOpen, filter);
}

std::optional<std::filesystem::path> QtFileChooser::chooseFileToSave(std::string_view filter) {
    return Choose(QFileDialog::AcceptSave, filter);
}

}  // namespace talverk::app
