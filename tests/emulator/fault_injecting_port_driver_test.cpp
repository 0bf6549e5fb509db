/*
 * Checks a port driver that wraps another one and injects faults by seed and rate. A scripted
 * inner driver supplies the waiting bytes, and a fixed probe makes the same six calls through the
 * wrapper and turns the results into text. These are compared with the effect expected of each
 * kind of fault, and the wrapper's log of injected faults is checked beside them.
 */
#include "emulator/fault_injecting_port_driver.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "link/scripted_port_driver.hpp"

namespace talverk::emulator {
namespace {

using ::testing::Each;
using ::testing::ElementsAreArray;
using ::testing::Field;
using ::testing::IsEmpty;
using ::testing::Matcher;
using ::testing::Ne;
using ::testing::Not;

// A failed read becomes "fail", which no byte can produce, since a byte gives exactly two digits:
// 5 is shown as "05".
std::string Shown(std::optional<std::uint8_t> byte) {
    if (!byte) {
        return "fail";
    }
    // Two digits and the terminating zero take 3 characters, so the text is never cut short.
    char text[4];
    std::snprintf(text, sizeof text, "%02X", *byte);
    return text;
}

// A host that polls, reads two waiting bytes and writes one.
std::vector<std::string> Probe(link::PortDriver& driver) {
    std::vector<std::string> seen;
    for (const std::uint16_t port : {link::kStatusPort, link::kStatusPort, link::kDataPort,
                                     link::kStatusPort, link::kDataPort}) {
        seen.push_back(Shown(driver.readByte(port)));
    }
    seen.push_back(driver.writeByte(link::kDataPort, 0x55) ? "ok" : "refused");
    return seen;
}

// `kind` is empty for the row without faults. `seen` holds one matcher for each of the six probe
// calls; a plain string there means equality.
struct FaultRow {
    const char* name;
    std::optional<PortFault> kind;
    std::vector<Matcher<std::string>> seen;
};

TEST(FaultInjectingPortDriverTest, EachFaultDoesWhatItSays) {
    // Which bits flip depends on the seed, so that row only asks for data other than 0x41 and
    // 0x42. Busy and late change the status alone: 0x01 becomes 0x03 or 0x00, while both bytes
    // still arrive.
    const std::vector<FaultRow> rows{
        {"none", std::nullopt, {"01", "01", "41", "01", "42", "ok"}},
        // 0x41 and then 0x42 are lost; the data port repeats the byte taken last.
        {"drop", PortFault::kDropByte, {"01", "00", "42", "00", "42", "ok"}},
        {"flip", PortFault::kFlipBits, {"01", "01", Ne("41"), "01", Ne("42"), "ok"}},
        {"fail read", PortFault::kFailRead, {"fail", "fail", "fail", "fail", "fail", "ok"}},
        {"fail write", PortFault::kFailWrite, {"01", "01", "41", "01", "42", "refused"}},
        {"busy", PortFault::kHoldBusy, {"03", "03", "41", "03", "42", "ok"}},
        // A host that reads anyway still gets the byte.
        {"late", PortFault::kAnswerLate, {"00", "00", "41", "00", "42", "ok"}},
    };
    for (const FaultRow& row : rows) {
        SCOPED_TRACE(row.name);
        link::fakes::ScriptedPortDriver inner;
        inner.data = {0x41, 0x42};
        PortFaultRates rates;
        rates.longestStretch = 1;
        if (row.kind) {
            // A chance of 1.0 leaves nothing to luck, so a row can state its answers exactly.
            rates[*row.kind] = 1.0;
        }
        FaultInjectingPortDriver driver(inner, 1, rates);

        const std::vector<std::string> seen = Probe(driver);

        EXPECT_THAT(seen, ElementsAreArray(row.seen));
        // A refused write must stop at the wrapper and not reach the inner driver.
        EXPECT_EQ(inner.writes().size(), seen.back() == "ok" ? 1u : 0u);
        if (row.kind) {
            // Each() also passes on an empty list, so the log must be shown to hold something
            // first.
            EXPECT_THAT(driver.injected(), Not(IsEmpty()));
            EXPECT_THAT(driver.injected(), Each(Field(&InjectedFault::kind, *row.kind)));
        } else {
            EXPECT_THAT(driver.injected(), IsEmpty());
        }
    }
}

TEST(FaultInjectingPortDriverTest, TheSeedRepeatsTheRun) {
    PortFaultRates rates;
    rates.chance.fill(0.2);
    const auto run = [&rates](std::uint32_t seed) {
        // A new inner driver and wrapper for each run leave the seed as the only difference
        // between runs.
        link::fakes::ScriptedPortDriver inner;
        inner.data.assign(100, 0x5A);
        FaultInjectingPortDriver driver(inner, seed, rates);
        std::vector<std::string> seen;
        for (int i = 0; i < 100; ++i) {
            for (const std::string& byte : Probe(driver)) {
                seen.push_back(byte);
            }
        }
        return std::pair{seen, driver.injected()};
    };

    const auto first = run(7);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
    // Equal runs would say little about a kind of fault that never struck, so all six must appear
    // in the first run's log.
    for (const PortFault kind :
         {PortFault::kDropByte, PortFault::kFlipBits, PortFault::kFailRead, PortFault::kFailWrite,
          PortFault::kHoldBusy, PortFault::kAnswerLate}) {
        EXPECT_TRUE(std::ranges::any_of(
            first.second, [kind](const InjectedFault& fault) { return fault.kind == kind; }));
    }
}

}  // namespace
}  // namespace talverk::emulator
