/*
 * Sends single frames through ReaderFrames to a simulated controller that refuses one chosen byte,
 * then checks what reached the line, what the panels said and how much virtual time passed. Each
 * test builds its own ReaderHarness, whose faults are in force before the port driver opens. The
 * frame calls run on the harness's ports, and the controller's log of written bytes shows the
 * result from the reader's side.
 */
#include "reader/reader_frames.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "emulator/simulated_frames.hpp"
#include "reader/reader_harness.hpp"

namespace talverk::reader {
namespace {

using namespace std::chrono_literals;
using emulator::Bytes;
using fakes::ReaderHarness;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Keeps the data port's bytes in the order written and drops those for other ports; a refused byte
// is not in the log.
Bytes SentToTheLine(const emulator::SimulatedController& controller) {
    Bytes sent;
    for (const auto& [port, byte] : controller.writtenBytes()) {
        if (port == link::kDataPort) {
            sent.push_back(byte);
        }
    }
    return sent;
}

TEST(ReaderFramesTest, RefusedByteStaysOutOfTheFrameAndItsCheckByte) {
    ReaderHarness h({.failingWrites = {{link::kDataPort, 0x3C, 1, 1}}});
    h.image.fill(0);
    // The only non-zero data byte, so its loss shows in both the length and the check byte.
    h.image[10] = 0x3C;
    ReaderFrames frames(h.ports);

    EXPECT_FALSE(frames.WriteEepromFrame(fakes::EepromOf(h.image)).step.done);

    Bytes expected{0xC2, 0x01, 0x80};
    expected.resize(expected.size() + 127, 0x00);
    // 0x01 ^ 0x80 = 0x81 over length bytes and zeros; had the refused 0x3C been counted, this
    // would be 0xBD.
    expected.push_back(0x81);
    EXPECT_THAT(SentToTheLine(h.controller), ElementsAreArray(expected));
    EXPECT_THAT(h.panels.status,
                ElementsAre("Downloading....", "Program error.", "Write EEPROM error"));
}

// The reader takes the check byte as the last data byte; one more byte completes its frame and it
// acknowledges an image shifted by one. That is no success.
TEST(ReaderFramesTest, AcknowledgedFrameWithARefusedByteIsAnError) {
    ReaderHarness h({.failingWrites = {{link::kDataPort, 0x3C, 1, 1}}});
    h.image.fill(0);
    h.image[10] = 0x3C;
    ReaderFrames frames(h.ports);
    ASSERT_TRUE(h.controller.beginExclusive());
    ASSERT_TRUE(frames.EnterSettingMode().done);
    // Drops the messages of entering setting mode, so that the list below holds the write's own.
    h.panels.status.clear();
    // Queued before the call, which runs the clock while it waits. The 0x00 fits the shifted frame
    // as its check byte: 0x01 ^ 0x80 ^ 0x81 = 0.
    h.pump.postAfter(1000ms, [&h] { h.controller.writeByte(link::kDataPort, 0x00); });

    EXPECT_FALSE(frames.WriteEepromFrame(fakes::EepromOf(h.image)).step.done);

    EXPECT_EQ(h.controller.reader().eeprom().back(), 0x81) << "the reader took the gapped frame";
    EXPECT_THAT(h.panels.status,
                ElementsAre("Downloading....", "Program error.", "Write EEPROM error"));
}

TEST(ReaderFramesTest, UnwrittenSettingModeByteFailsAtOnce) {
    ReaderHarness h({.failingWrites = {{link::kDataPort, reader::kSettingMode, 1, 1}}});
    ReaderFrames frames(h.ports);

    EXPECT_FALSE(frames.EnterSettingMode().done);

    EXPECT_THAT(SentToTheLine(h.controller), ElementsAre());
    EXPECT_THAT(h.panels.status, ElementsAre("Program error.", "Enter setting mode failed"));
    EXPECT_FALSE(h.controller.reader().inSettingMode());
}

TEST(ReaderFramesTest, ResetWhoseCheckByteIsRefusedGivesUpWithoutWaiting) {
    ReaderHarness h({.failingWrites = {{link::kDataPort, emulator::kResetFrame.back(), 1, 1}}});
    ReaderFrames frames(h.ports);

    EXPECT_FALSE(frames.ResetReader().done);

    EXPECT_THAT(
        SentToTheLine(h.controller),
        ElementsAreArray(Bytes(emulator::kResetFrame.begin(), emulator::kResetFrame.end() - 1)));
    EXPECT_THAT(h.panels.status, ElementsAre("Program error."));
    EXPECT_THAT(h.panels.keyboard, ElementsAre());
    // The refused byte's pass counts too: six passes of 5ms make 30ms, exact because the clock is
    // virtual.
    EXPECT_EQ(h.pump.now(), 6 * 5ms) << "one poll pass per byte, no pause and no reply wait";
}

}  // namespace
}  // namespace talverk::reader
