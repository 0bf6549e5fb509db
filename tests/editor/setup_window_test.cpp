/*
 * Drives the set-up window from button click to result, against files on disk and a simulated
 * controller with a reader behind it. SessionHarness carries the form, the image the form edits,
 * the message boxes shown and the driver transcript, and the tests compare these after an action.
 * A transfer click returns once the transfer is over, so its status is checked on the next line,
 * and anything meant to happen during a transfer is posted to the pump beforehand. File tests load
 * a prepared image and compare the saved bytes with it.
 */
#include "editor/setup_window.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "editor/editor_messages.hpp"
#include "emulator/simulated_frames.hpp"
#include "form/control_catalogue.hpp"
#include "form/form_observer.hpp"
#include "image/checksum.hpp"
#include "image/default_image.hpp"
#include "image/settings_file.hpp"
#include "reader/reader_messages.hpp"
#include "window_harness.hpp"

namespace talverk::editor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using fakes::EepromOf;
using fakes::SessionHarness;
using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

// A folder of its own for each test's files.
class SetupWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        // A parameterised test's name contains a slash, such as
        // "LoadThenSaveGivesTheNormalisedBytes/Factory", so the path can gain a level;
        // create_directories makes the parents too.
        folder_ = fs::path(testing::TempDir()) /
                  ("setup_window_" +
                   std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted run may have left, since TearDown does not run if the process
        // dies.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path file(const std::string& name) const { return folder_ / name; }

    // A result that converts to true counts as a failed write. The check is not fatal, so the path
    // comes back either way.
    fs::path writeImage(const std::string& name, const image::ConfigImage& image) const {
        EXPECT_FALSE(image::WriteSettingsFile(file(name), image));
        return file(name);
    }

    // Makes a file of zero bytes whose size is what matters to the caller. The temporary stream
    // closes at the end of its statement, so the file is complete before the path is returned.
    fs::path writeBytes(const std::string& name, std::size_t count) const {
        std::ofstream(file(name), std::ios::binary) << std::string(count, '\0');
        return file(name);
    }

    static image::ConfigImage ReadBack(const fs::path& path) {
        // Starts from zeros, so a byte that the file did not supply cannot pass for a saved one.
        image::ConfigImage read{};
        EXPECT_TRUE(image::ApplySettingsFile(image::ReadSettingsFile(path), read));
        return read;
    }

  private:
    fs::path folder_;
};

// The pointers lead into the form, so the list must not outlive it.
std::vector<form::CommandButton*> Buttons(form::MainForm& form) {
    return {&form.OpenFileCmdBtn,   &form.SaveFileCmdBtn,    &form.ResetDefaultCmd,
            &form.ReadEEPROMCmdBtn, &form.WriteEEPROMCmdBtn, &form.CloseCmdBtn};
}

TEST_F(SetupWindowTest, StartUpOpensOnTheFactorySettings) {
    SessionHarness h;
    EXPECT_EQ(h.form.Window.caption(), form::kWindowCaption);
    EXPECT_EQ(h.form.Text1.text(), form::kCautionText);
    EXPECT_EQ(h.form.StatusBar.fileName(), kNoFileName);
    EXPECT_EQ(h.form.StatusBar.status(), "");
    EXPECT_EQ(h.form.StatusBar.keyboardStatus(), "");
    EXPECT_EQ(h.form.StatusBar.mouseStatus(), "");
    EXPECT_EQ(h.form.SSTab1.currentTab(), 0);
    for (form::CommandButton* button : Buttons(h.form)) {
        EXPECT_TRUE(button->enabled()) << button->row().name;
    }
    EXPECT_FALSE(h.form.WriteEEPROMCmdBtn.tabStop());
    EXPECT_EQ(h.image, image::FactoryImage());
    EXPECT_EQ(h.form.CountryCombo.position(), 0);
    EXPECT_EQ(h.form.KBSpeedCombo.position(), 3);
    EXPECT_EQ(h.form.EnableTKCombo.position(), 6);
    EXPECT_EQ(h.form.SendControlOption.selected(), 2);
    // An exact match on the whole transcript: a single byte sent to the controller during start-up
    // would add an entry and fail here.
    EXPECT_THAT(h.controller.transcript(),
                ElementsAre(emulator::DriverCall{emulator::DriverOp::kOpen, 0, 0, true}))
        << "start-up opens the driver and sends nothing";
}

bool KeyboardRestoredAtTheEnd(const emulator::SimulatedController& controller) {
    const auto written = controller.writtenBytes();
    // The size is tested first because end() - 3 is undefined on a shorter list. The temporary
    // vector lives until the return expression is done, so its begin() stays valid during the
    // comparison.
    return written.size() >= 3 &&
           std::equal(written.end() - 3, written.end(),
                      std::vector<emulator::PortByte>{
                          {link::kDataPort, 0xFF}, {link::kDataPort, 0xED}, {link::kDataPort, 0x02}}
                          .begin());
}

// A transfer without a driver touches nothing and says why; one that opens later works.
TEST_F(SetupWindowTest, FailedDriverOpenLeavesAWorkingWindow) {
    // The first open, at start-up, already fails; each transfer click below tries again and fails
    // with the same reason.
    SessionHarness h(image::FactoryImage(), {.openFails = true});
    EXPECT_EQ(h.form.StatusBar.status(), "") << "Default Setting clears Program error.";
    EXPECT_THAT(h.messages.shown, IsEmpty()) << "editing needs no driver";
    const std::string why = h.controller.failureMessage();
    ASSERT_FALSE(why.empty());
    for (form::CommandButton* button : {&h.form.ReadEEPROMCmdBtn, &h.form.WriteEEPROMCmdBtn}) {
        SCOPED_TRACE(button->row().name);
        // Puts up a stale status, so that the expected one must come from this click, and empties
        // the box list so that exactly one new message is matched.
        h.form.StatusBar.ShowStatus(kDataError);
        h.messages.shown.clear();
        button->click();
        EXPECT_EQ(h.form.StatusBar.status(), link::kProgramError);
        EXPECT_EQ(h.form.StatusBar.keyboardStatus(), "");
        EXPECT_EQ(h.form.StatusBar.mouseStatus(), "");
        EXPECT_THAT(h.messages.shown, ElementsAre(why));
        EXPECT_TRUE(button->enabled());
    }
    for (const emulator::DriverCall& call : h.controller.transcript()) {
        EXPECT_EQ(call.op, emulator::DriverOp::kOpen) << "no controller sequence ran";
    }

    // With the faults gone, the same window must recover without a restart: the next click opens
    // the driver by itself.
    h.controller.setFaults({});
    h.form.ReadEEPROMCmdBtn.click();
    EXPECT_EQ(h.form.StatusBar.status(), reader::kReadEepromOk);
    // The read has written bytes of its own, so the count taken here shows that the close sent
    // more.
    const std::size_t beforeClose = h.controller.writtenBytes().size();
    h.form.CloseCmdBtn.click();
    EXPECT_GT(h.controller.writtenBytes().size(), beforeClose) << "the driver opened for the read";
    EXPECT_TRUE(KeyboardRestoredAtTheEnd(h.controller));
}

// A driver closed since start-up, as when its helper went away, is opened again for a transfer.
TEST_F(SetupWindowTest, ClosedDriverIsOpenedAgainForATransfer) {
    SessionHarness h;
    // Closes the driver behind the window's back; the window is not told and has to find out when
    // the transfer starts.
    h.controller.close();
    h.form.ReadEEPROMCmdBtn.click();
    EXPECT_EQ(h.form.StatusBar.status(), reader::kReadEepromOk);
    EXPECT_EQ(h.form.StatusBar.keyboardStatus(), panels::kEnable);
    EXPECT_THAT(h.messages.shown, IsEmpty());
}

TEST_F(SetupWindowTest, DefaultSettingTurnsAltModeOffAndClearsTheStatus) {
    SessionHarness h;
    // ALT mode disables the country list, so the reset has to enable it again as well as put it
    // back to position 0.
    h.form.ALTModeCheck.setChecked(true);
    h.form.StatusBar.ShowStatus(kInputDataError);
    h.form.ResetDefaultCmd.click();
    EXPECT_FALSE(h.form.ALTModeCheck.checked());
    EXPECT_TRUE(h.form.CountryCombo.enabled());
    EXPECT_EQ(h.form.CountryCombo.position(), 0);
    EXPECT_EQ(h.form.StatusBar.status(), "");
    EXPECT_EQ(h.image, image::FactoryImage());
}

TEST_F(SetupWindowTest, SaveAfterDefaultWritesTheFactoryBytes) {
    SessionHarness h;
    h.saveFile(file("factory.bin"));
    EXPECT_EQ(fs::file_size(file("factory.bin")), 128u);
    const image::ConfigImage saved = ReadBack(file("factory.bin"));
    EXPECT_EQ(saved, image::FactoryImage());
    // FactoryImage stands on both sides of the comparison above, so a change to it would go
    // unnoticed there. These literal values for the last two bytes would fail.
    EXPECT_EQ(saved[126], 0x80);
    EXPECT_EQ(saved[127], 0x73);
    EXPECT_THAT(h.files.filters, ElementsAre(std::string(kSettingsFileFilter)));
}

// One file's journey through the window: `edit` changes the image before it is loaded, and
// `status` is what the window says after the load. The members are plain function pointers, so the
// lambdas in the table cannot capture anything.
struct RoundTripCase {
    const char* name;
    void (*edit)(image::ConfigImage&);
    // What the window made of the file by the time it is saved again.
    void (*normalise)(image::ConfigImage&);
    std::string_view status;
};

class RoundTripCases : public SetupWindowTest, public testing::WithParamInterface<RoundTripCase> {};

// Reserved bytes, the unchecked tail and a prefix ride along in every file.
TEST_P(RoundTripCases, LoadThenSaveGivesTheNormalisedBytes) {
    const RoundTripCase& c = GetParam();
    image::ConfigImage loaded = image::FactoryImage();
    // These bytes are set for each case before its own edit, so an edit may overwrite them. Bytes
    // 6 and 7 hold the keys [SHF]A as the prefix.
    loaded[0] = 0x12;
    loaded[96] = 0x34;
    loaded[110] = 0x5A;
    loaded[6] = 0x1C;
    loaded[7] = 0x12;
    c.edit(loaded);
    // Has to follow the last edit; with a stale checksum the load would end in a checksum error
    // before the case was reached.
    image::ComputeChecksum(loaded);

    SessionHarness h;
    h.loadFile(writeImage("in.bin", loaded));
    EXPECT_EQ(h.form.StatusBar.status(), c.status);
    EXPECT_EQ(h.form.StatusBar.fileName(), "in.bin");
    h.saveFile(file("out.bin"));

    // The expected bytes start from what was loaded, not from the factory image, so a byte the
    // window dropped shows up as a difference. The checksum is computed again because normalising
    // may change the bytes it covers.
    image::ConfigImage expected = loaded;
    c.normalise(expected);
    image::ComputeChecksum(expected);
    EXPECT_EQ(ReadBack(file("out.bin")), expected);
}

void Unchanged(image::ConfigImage&) {}

// Each case gives an edit, then its normal form. Speed83 loses its two low bits, 0xFF to 0xFC.
// ThirdTrackWithoutSecond loses the third track's two bits: 0xB2 is 10 11 00 10 in binary and 0x82
// is 10 00 00 10. Unchanged as the normal form means that the file must come back byte for byte.
INSTANTIATE_TEST_SUITE_P(
    Files, RoundTripCases,
    testing::Values(RoundTripCase{"Factory", Unchanged, Unchanged, ""},
                    RoundTripCase{"Speed83", [](image::ConfigImage& i) { i[2] = 0xFF; },
                                  [](image::ConfigImage& i) { i[2] = 0xFC; }, ""},
                    RoundTripCase{"TradeShowFour",
                                  [](image::ConfigImage& i) {
                                      // Each block row takes four bytes from 42 on, with the
                                      // format first, then start and end, so 58 is row 4. Format 4
                                      // is saved as 6 while positions 3 and 40 stay.
                                      i[58] = 4;
                                      i[59] = 3;
                                      i[60] = 40;
                                  },
                                  [](image::ConfigImage& i) { i[58] = 6; }, ""},
                    RoundTripCase{"ThirdTrackWithoutSecond",
                                  [](image::ConfigImage& i) { i[92] = 0xB2; },
                                  [](image::ConfigImage& i) { i[92] = 0x82; }, ""},
                    RoundTripCase{"FieldOutputWithoutFirstField",
                                  [](image::ConfigImage& i) { i[94] = 0xC8; },
                                  [](image::ConfigImage& i) { i[94] = 0x00; }, ""},
                    RoundTripCase{"FieldsAndSeparator",
                                  [](image::ConfigImage& i) {
                                      i[94] = 0xE7;
                                      i[95] = 0x9C;
                                  },
                                  Unchanged, ""},
                    RoundTripCase{"BlockStartZero",
                                  [](image::ConfigImage& i) {
                                      // Row 1 with start 0, which is out of range: the window
                                      // switches the row off, so its format byte becomes 0, while
                                      // the end position 9 is still saved.
                                      i[46] = 1;
                                      i[47] = 0;
                                      i[48] = 9;
                                  },
                                  [](image::ConfigImage& i) { i[46] = 0; }, kInputDataError},
                    RoundTripCase{"BlockFormatFive",
                                  [](image::ConfigImage& i) {
                                      // Row 2 with a format the window cannot show. The decode
                                      // stops there, yet the file must be saved unchanged,
                                      // including the code in byte 93 that the key box does not
                                      // show.
                                      i[50] = 5;
                                      i[93] = 0x1C;
                                  },
                                  Unchanged, kDataError},
                    RoundTripCase{"CountryEleven",
                                  [](image::ConfigImage& i) {
                                      // Stops at the country instead of at a block, so none of the
                                      // later settings is shown; the save must still return them
                                      // as loaded.
                                      i[4] = 11;
                                      i[93] = 0x1C;
                                  },
                                  Unchanged, kDataError}),
    [](const auto& info) { return info.param.name; });

TEST_F(SetupWindowTest, RefusedLoads) {
    SessionHarness h;
    // Moves the window off the factory settings, so that a refused load which fell back to them
    // would be caught at the end.
    h.form.CountryCombo.setPosition(1);
    const image::ConfigImage before = h.image;

    h.form.OpenFileCmdBtn.click();  // cancelled
    EXPECT_EQ(h.form.StatusBar.status(), kFileNotSelected);
    EXPECT_EQ(h.form.StatusBar.fileName(), "");

    h.loadFile(writeBytes("long.bin", 129));
    EXPECT_EQ(h.form.StatusBar.status(), kFileSizeError);
    // One byte too long gives a message box and puts the file name panel back to its initial text.
    // One byte too short, below, gives the same status with no box and keeps the name.
    EXPECT_THAT(h.messages.shown, ElementsAre("129 0"));
    EXPECT_EQ(h.form.StatusBar.fileName(), kNoFileName);
    EXPECT_EQ(h.form.StatusBar.filePath(), "");

    h.loadFile(writeBytes("short.bin", 127));
    EXPECT_EQ(h.form.StatusBar.status(), kFileSizeError);
    // Still the one message from the long file, so the short file added none.
    EXPECT_EQ(h.messages.shown.size(), 1u);
    EXPECT_EQ(h.form.StatusBar.fileName(), "short.bin");
    EXPECT_EQ(h.form.StatusBar.filePath(), file("short.bin").string()) << "for the tool tip";

    // The Status panel keeps its word for it; the box says which file and why.
    h.loadFile(file("missing.bin"));
    EXPECT_EQ(h.form.StatusBar.status(), kFileSizeError);
    std::ostringstream quoted;  // as every file message quotes a path
    // Streaming a path adds quotes and escapes, so the expected text is built in the same way
    // rather than by joining strings.
    quoted << file("missing.bin");
    EXPECT_THAT(h.messages.shown.back(),
                AllOf(HasSubstr(quoted.str()), EndsWith(": No such file or directory")));
    EXPECT_EQ(h.form.StatusBar.fileName(), "missing.bin");
    // Checked once after the four refusals, so it covers each of them.
    EXPECT_EQ(h.image, before);
    EXPECT_EQ(h.form.CountryCombo.position(), 1);
}

// What is saved or written after a damaged file is what the window shows, not a mix of the two.
TEST_F(SetupWindowTest, ChecksumFailureKeepsTheShownSettings) {
    SessionHarness h;
    const image::ConfigImage before = h.image;
    image::ConfigImage other = image::FactoryImage();
    // Country code 3 would show as position 2, so the position check below tells a refused file
    // from an accepted one.
    other[4] = 0x03;
    image::ComputeChecksum(other);
    // Flips one bit after the checksum was computed, which leaves the settings intact and only the
    // stored checksum wrong.
    other[126] ^= 0x01;
    h.loadFile(writeImage("bad.bin", other));
    EXPECT_EQ(h.form.StatusBar.status(), kDataChecksumError);
    EXPECT_EQ(h.form.StatusBar.fileName(), "bad.bin");
    EXPECT_EQ(h.image, before);
    EXPECT_EQ(h.form.CountryCombo.position(), 0);

    h.saveFile(file("saved.bin"));
    const image::SettingsFileRead saved = image::ReadSettingsFile(file("saved.bin"));
    // Compares the 128 bytes that a settings file holds.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 128, saved.bytes.begin()));
}

TEST_F(SetupWindowTest, SaveReplacesAnOverlongFileAndReportsAFailedWrite) {
    SessionHarness h;
    // The old file is longer than a settings file. A save that overwrote without truncating would
    // leave 300 bytes, and the reload below would be refused for its size.
    h.saveFile(writeBytes("old.bin", 300));
    EXPECT_EQ(fs::file_size(file("old.bin")), 128u);
    h.loadFile(file("old.bin"));
    EXPECT_EQ(h.form.StatusBar.status(), "");

    // The parent folder does not exist, so the file cannot be opened for writing.
    h.saveFile(file("no-such-folder") / "x.bin");
    EXPECT_EQ(h.form.StatusBar.status(), kFileWriteError);

    h.form.StatusBar.ShowStatus(kDataError);
    // A cancelled save clears the old status, whereas a cancelled open reports kFileNotSelected.
    h.form.SaveFileCmdBtn.click();  // cancelled
    EXPECT_EQ(h.form.StatusBar.status(), "");
}

// Records how many bytes had reached the controller whenever "Read from EEPROM" changed its
// enabled state.
class ButtonWatch final : public form::FormObserver {
  public:
    // Keeps references to both arguments, so the button and the controller must outlive the watch.
    ButtonWatch(const form::CommandButton& button, const emulator::SimulatedController& controller)
        : button_(button), controller_(controller) {}

    // Each entry pairs the new enabled state with the number of bytes written so far. A count of n
    // means that bytes 0 to n - 1 were out at that moment, which makes it comparable with an index
    // from Find.
    std::vector<std::pair<bool, std::size_t>> changes;

    void controlChanged(const form::Control& control, form::Property property) override {
        // The observer hears about the whole form, so the control is matched by address and other
        // properties are passed over.
        if (&control == &button_ && property == form::Property::kEnabled) {
            changes.emplace_back(button_.enabled(), controller_.writtenBytes().size());
        }
    }

  private:
    const form::CommandButton& button_;
    const emulator::SimulatedController& controller_;
};

// Gives the index of the first match, looking at data port writes in an unbroken run. Without a
// match the result is bytes.size(), so callers test for less than the size.
std::size_t Find(const std::vector<emulator::PortByte>& bytes, const emulator::Bytes& wanted) {
    std::vector<emulator::PortByte> data;
    for (std::uint8_t byte : wanted) {
        data.emplace_back(link::kDataPort, byte);
    }
    return static_cast<std::size_t>(
        std::search(bytes.begin(), bytes.end(), data.begin(), data.end()) - bytes.begin());
}

TEST_F(SetupWindowTest, WriteThenReadBringsTheSameSettingsBack) {
    SessionHarness h;
    h.form.CountryCombo.setPosition(1);
    h.form.CAPSCheck.setChecked(false);
    // The prefix box and the block's boxes start disabled, so each check box is ticked before its
    // boxes are filled.
    h.form.PrefixCheck[0].setChecked(true);
    h.form.PrefixText[0].keyPress(65, 0);
    h.form.BlockOutputOrderCheck[0].setChecked(true);
    h.form.BlockCombo[0].setPosition(3);
    h.form.StartText[0].setText("2");
    h.form.EndText[0].setText("19");

    ButtonWatch watch(h.form.ReadEEPROMCmdBtn, h.controller);
    h.form.setObserver(&watch);
    h.form.WriteEEPROMCmdBtn.click();
    EXPECT_EQ(h.form.StatusBar.status(), reader::kWriteEepromOk);
    const auto written = h.controller.writtenBytes();
    const std::size_t frameAt = Find(written, emulator::WriteFrame(EepromOf(h.image)));
    // If the reset frame were missing, this would equal written.size(), and the EXPECT_GT below
    // would fail because no count can exceed that.
    const std::size_t resetAt = Find(written, emulator::kResetFrame);
    ASSERT_LT(frameAt, written.size()) << "the image went out as it stands";
    ASSERT_EQ(watch.changes.size(), 2u);
    EXPECT_FALSE(watch.changes[0].first);
    EXPECT_LE(watch.changes[0].second, frameAt) << "disabled before the frame";
    EXPECT_TRUE(watch.changes[1].first);
    EXPECT_GT(watch.changes[1].second, resetAt) << "enabled once the line is handed back";
    EXPECT_LT(watch.changes[1].second, written.size()) << "before the keyboard reset";
    // The watch is declared after the harness and so destroyed first; without this the form would
    // keep a dangling pointer.
    h.form.setObserver(nullptr);

    const image::ConfigImage sent = h.image;
    // Puts the window back to the factory settings, so that the values checked below can only have
    // come from the reader.
    h.form.ResetDefaultCmd.click();
    h.form.ReadEEPROMCmdBtn.click();
    EXPECT_EQ(h.form.StatusBar.status(), reader::kReadEepromOk);
    EXPECT_EQ(h.image, sent);
    EXPECT_EQ(h.form.CountryCombo.position(), 1);
    EXPECT_FALSE(h.form.CAPSCheck.checked());
    EXPECT_EQ(h.form.PrefixText[0].text(), "A");
    EXPECT_EQ(h.form.BlockCombo[0].position(), 3);
    EXPECT_EQ(h.form.EndText[0].text(), "19");
}

TEST_F(SetupWindowTest, ReadOfABadChecksumShowsWhatCameAndSaysSo) {
    image::ConfigImage inReader = image::FactoryImage();
    // The checksum is deliberately left as it was. Unlike a file with a bad checksum, which is
    // refused, a bad read is still shown: code 3 gives position 2.
    inReader[4] = 0x03;
    SessionHarness h(inReader);
    h.form.ReadEEPROMCmdBtn.click();
    EXPECT_EQ(h.form.StatusBar.status(), reader::kEepromDataError);
    EXPECT_EQ(h.form.CountryCombo.position(), 2);
    for (form::CommandButton* button : Buttons(h.form)) {
        EXPECT_TRUE(button->enabled()) << button->row().name;
        EXPECT_FALSE(button->tabStop()) << button->row().name;
    }
}

// The sequences, the carriage-return code and the separator: what only the key boxes hold.
std::vector<std::uint8_t> HeldByKeyBoxes(std::span<const std::uint8_t> image) {
    // Bytes 6 to 41 and 78 to 89 are sequences of six bytes each, with the postamble at 84; bytes
    // 93 and 95 follow, which makes 50 in all. The image must have at least 96 bytes.
    std::vector<std::uint8_t> held(image.begin() + 6, image.begin() + 42);
    held.insert(held.end(), image.begin() + 78, image.begin() + 90);
    held.push_back(image[93]);
    held.push_back(image[95]);
    return held;
}

// A reader whose settings the window cannot show goes back with its own sequences and held keys,
// not those the window showed before the read.
TEST_F(SetupWindowTest, ReadThenWriteOfAnUnshownImageKeepsItsKeys) {
    using Byte = std::pair<std::size_t, std::uint8_t>;
    // Applies the bytes in the order given and computes the checksum last, so the result is
    // accepted as valid and a stop can only come from the settings themselves.
    const auto edited = [](std::initializer_list<Byte> bytes) {
        image::ConfigImage edited = image::FactoryImage();
        for (const auto& [at, value] : bytes) {
            edited[at] = value;
        }
        image::ComputeChecksum(edited);
        return edited;
    };
    // Differs from the reader's image in bytes 7, 30 and 93 among others, so keys left over from
    // this file would show in the final comparison.
    const fs::path shownBefore =
        writeImage("before.bin", edited({{6, 0x12}, {30, 0x2B}, {93, 0x9C}}));
    // TK1 prefix [SHF]A, postamble [Ctl]C, CR code [ENT], a separator; stopped at the country or
    // at a block.
    for (const Byte& stop : {Byte{4, 0x0B}, Byte{50, 5}}) {
        SCOPED_TRACE(stop.first);
        const image::ConfigImage inReader =
            edited({{6, 0x12}, {7, 0x1C}, {84, 0x14}, {85, 0x21}, {93, 0x5A}, {95, 0x49}, stop});
        // The reader starts with the image that cannot be shown, while the window first shows the
        // file loaded next.
        SessionHarness h(inReader);
        h.loadFile(shownBefore);
        h.form.ReadEEPROMCmdBtn.click();
        EXPECT_EQ(h.form.StatusBar.status(), kDataError);
        h.form.WriteEEPROMCmdBtn.click();
        EXPECT_EQ(h.form.StatusBar.status(), reader::kWriteEepromOk);
        // Looks at the reader's memory after the write, not at the form, because the form could
        // not show these settings.
        EXPECT_EQ(HeldByKeyBoxes(h.controller.reader().eeprom()), HeldByKeyBoxes(inReader));
    }
}

// Counts the places where the frame header is followed directly by the command, both on the data
// port. Writing the bound as i + 1 < size() keeps it right for an empty list, where size() - 1
// would wrap round.
std::size_t FrameCount(const emulator::SimulatedController& controller, std::uint8_t command) {
    const auto written = controller.writtenBytes();
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < written.size(); ++i) {
        count += written[i] == emulator::PortByte{link::kDataPort, reader::kFrameHeader} &&
                 written[i + 1] == emulator::PortByte{link::kDataPort, command};
    }
    return count;
}

// The buttons stay enabled while the line is being taken; a click then must not start a second
// transfer.
TEST_F(SetupWindowTest, TransferClickDuringATransferIsIgnored) {
    SessionHarness h;
    // Both clicks must be posted first, because the write click below does not return until its
    // transfer has ended. They then fire 150 and 160 ms into it.
    h.pump.postAfter(150ms, [&h] { h.form.ReadEEPROMCmdBtn.click(); });
    h.pump.postAfter(160ms, [&h] { h.form.WriteEEPROMCmdBtn.click(); });
    h.form.WriteEEPROMCmdBtn.click();
    // One write frame and no read frame: the late clicks were dropped, not queued for afterwards.
    EXPECT_EQ(FrameCount(h.controller, reader::kWriteEepromCommand), 1u);
    EXPECT_EQ(FrameCount(h.controller, reader::kReadEepromCommand), 0u);
    EXPECT_EQ(h.form.StatusBar.status(), reader::kWriteEepromOk);
}

TEST_F(SetupWindowTest, CloseRestoresTheKeyboardAndClosesTheDriver) {
    SessionHarness h;
    int ended = 0;
    h.window.onEnded([&ended] { ++ended; });
    h.form.CloseCmdBtn.click();
    EXPECT_TRUE(h.window.ended());
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(KeyboardRestoredAtTheEnd(h.controller));
    EXPECT_EQ(h.controller.transcript().back().op, emulator::DriverOp::kClose);

    // The window has already ended, so asking again must not call the handler a second time.
    h.window.requestClose();
    EXPECT_EQ(ended, 1) << "a window ends once";
}

TEST_F(SetupWindowTest, CloseDuringATransferWaitsForTheHandBack) {
    SessionHarness h;
    bool endedDuringTransfer = false;
    // Samples the transfer at the moment the window ends. The flag starts as false, so it proves
    // something only together with the ended() check below.
    h.window.onEnded([&] { endedDuringTransfer = h.window.transfer().running(); });
    h.pump.postAfter(200ms, [&h] { h.window.requestClose(); });
    // A second request falls later, so repeated closing is covered as well as the first one during
    // the transfer.
    h.pump.postAfter(2000ms, [&h] { h.window.requestClose(); });
    h.form.ReadEEPROMCmdBtn.click();

    EXPECT_TRUE(h.window.ended());
    EXPECT_FALSE(endedDuringTransfer);
    EXPECT_EQ(h.form.StatusBar.status(), reader::kReadEepromOk) << "the transfer ran to its end";
    // The mouse port and command byte must be back to normal before the driver closes, as nothing
    // can be sent after the closing entry in the transcript.
    EXPECT_TRUE(h.controller.mousePortEnabled());
    EXPECT_EQ(h.controller.commandByte(), link::kRestoredCommandByte);
    EXPECT_TRUE(KeyboardRestoredAtTheEnd(h.controller));
    EXPECT_EQ(h.controller.transcript().back().op, emulator::DriverOp::kClose);
}

}  // namespace
}  // namespace talverk::editor
