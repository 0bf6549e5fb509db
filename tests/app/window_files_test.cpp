#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <utility>

#include "app/main_window.hpp"
#include "app/qt_virtual_pump.hpp"
#include "image/checksum.hpp"
#include "image/default_image.hpp"
#include "window_harness.hpp"

namespace talverk::app {
namespace {

using Harness = fakes::WindowHarness<fakes::QtVirtualPump>;
using fakes::AnswerFileDialog;

using Byte = std::pair<std::size_t, std::uint8_t>;

// `image`, the factory settings unless told, with `bytes` changed.
image::ConfigImage Edited(std::initializer_list<Byte> bytes,
                          image::ConfigImage image = image::FactoryImage()) {
    for (const auto& [at, value] : bytes) {
        image[at] = value;
    }
    return image;
}

QByteArray Bytes(const image::ConfigImage& image) {
    return {reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image::kImageSize)};
}

QByteArray SoundFile(image::ConfigImage image) {
    image::ComputeChecksum(image);
    return Bytes(image);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void Click(Harness& h, const char* button, const QString& answer) {
    AnswerFileDialog(answer);
    QTest::mouseClick(&h.find<QPushButton>(button), Qt::LeftButton);
}

}  // namespace

class WindowFilesTest : public QObject {
    Q_OBJECT

  private slots:
    // A file the window stops showing at a value no control can show, loaded after a file with
    // other key sequences and saved unedited, comes back byte for byte.
    void loadThenSaveAfterADataErrorGivesTheFileBack_data() {
        QTest::addColumn<QByteArray>("file");
        // TK1 prefix [SHF]A, postamble [Ctl]C, carriage-return code [ENT].
        const std::initializer_list<Byte> keys{
            {6, 0x12}, {7, 0x1C}, {84, 0x14}, {85, 0x21}, {93, 0x5A}};
        QTest::newRow("country 11") << SoundFile(Edited({{4, 0x0B}}, Edited(keys)));

        // Past the stop: a separator, send control "Any Key", field output on without a first
        // field (which showing would switch off), raw data, the unchecked tail.
        QTest::newRow("block format 5") << SoundFile(Edited(
            {{50, 5}, {51, 3}, {52, 9}, {90, 0x27}, {94, 0xC8}, {95, 0x49}, {97, 1}, {110, 0x5A}},
            Edited(keys)));

        std::mt19937 random(2026);
        image::ConfigImage noise{};
        for (std::uint8_t& byte : noise) {
            byte = static_cast<std::uint8_t>(random());
        }
        QTest::newRow("random bytes") << SoundFile(noise);
    }

    void loadThenSaveAfterADataErrorGivesTheFileBack() {
        QFETCH(QByteArray, file);
        Harness h;
        const QTemporaryDir folder;
        // TK1 prefix [SHF]A[F1], TK2 suffix, carriage-return code [SHF][A].
        WriteFile(folder.filePath("before.BIN"),
                  SoundFile(Edited(
                      {{6, 0x12}, {7, 0x1C}, {8, 0x05}, {30, 0x2B}, {31, 0x16}, {93, 0x9C}})));
        Click(h, "OpenFileCmdBtn", folder.filePath("before.BIN"));
        QCOMPARE(h.panel(8), QString());
        QCOMPARE(h.find<QLineEdit>("PrefixText(0)").text(), QStringLiteral("[SHF]A[F1]"));

        WriteFile(folder.filePath("unshown.BIN"), file);
        Click(h, "OpenFileCmdBtn", folder.filePath("unshown.BIN"));
        QCOMPARE(h.panel(8), QStringLiteral("Data error"));
        Click(h, "SaveFileCmdBtn", folder.filePath("saved.BIN"));
        QCOMPARE(ReadFile(folder.filePath("saved.BIN")).toHex(' '), file.toHex(' '));
    }
};

}  // namespace talverk::app

QTEST_MAIN(talverk::app::WindowFilesTest)
#include "window_files_test.moc"
