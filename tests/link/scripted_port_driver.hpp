#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "link/port_driver.hpp"

namespace talverk::link::fakes {

// A keyboard controller played from a script. Its trace lists every data-port read and every write
// attempt in order: "R60 FE", "W64 A7", "W60 C8 refused".
class ScriptedPortDriver final : public PortDriver {
  public:
    using Access = std::pair<std::uint16_t, std::uint8_t>;

    bool opened = true;  // as after start-up
    bool opens = true;
    bool failStatusReads = false;
    bool failDataReads = false;
    // Status bytes, one per status read; then `stuckStatus` if set, else what `data` implies.
    std::deque<std::uint8_t> statusScript;
    std::optional<std::uint8_t> stuckStatus;
    // Bytes waiting for the host; with none waiting the data port shows the byte taken last.
    std::deque<std::uint8_t> data;
    std::uint8_t held = 0;
    // Bytes that join `data` after an accepted write.
    std::map<Access, std::vector<std::uint8_t>> answers;
    std::vector<std::string> trace;

    void refuse(Access write, int times = 1) {
        for (int i = 0; i < times; ++i) {
            refusals_.insert(write);
        }
    }

    std::vector<std::string> writes() const {
        std::vector<std::string> result;
        for (const std::string& entry : trace) {
            if (entry.front() == 'W') {
                result.push_back(entry);
            }
        }
        return result;
    }

    bool open() override {
        opened = opened || opens;
        return opened;
    }
    void close() override { opened = false; }

    std::optional<std::uint8_t> readByte(std::uint16_t port) override {
        if (!opened) {
            return std::nullopt;
        }
        if (port == kStatusPort) {
            return failStatusReads ? std::nullopt : std::optional{nextStatus()};
        }
        if (failDataReads) {
            trace.push_back("R" + Hex(port) + " failed");
            return std::nullopt;
        }
        if (!data.empty()) {
            held = data.front();
            data.pop_front();
        }
        trace.push_back("R" + Hex(port) + " " + Hex(held));
        return held;
    }

    bool writeByte(std::uint16_t port, std::uint8_t value) override {
        if (!opened) {
            return false;
        }
        const auto refusal = refusals_.find({port, value});
        if (refusal != refusals_.end()) {
            refusals_.erase(refusal);
            trace.push_back("W" + Hex(port) + " " + Hex(value) + " refused");
            return false;
        }
        trace.push_back("W" + Hex(port) + " " + Hex(value));
        if (const auto answer = answers.find({port, value}); answer != answers.end()) {
            data.insert(data.end(), answer->second.begin(), answer->second.end());
        }
        return true;
    }

    // The controller tests run below the transfers, which take the controller for themselves.
    bool beginExclusive() override { return true; }
    void endExclusive() override {}

  private:
    static std::string Hex(unsigned value) {
        char text[8];
        std::snprintf(text, sizeof text, "%02X", value);
        return text;
    }

    std::uint8_t nextStatus() {
        if (!statusScript.empty()) {
            const std::uint8_t status = statusScript.front();
            statusScript.pop_front();
            return status;
        }
        return stuckStatus.value_or(data.empty() ? 0x00 : 0x01);
    }

    std::multiset<Access> refusals_;
};

}  // namespace talverk::link::fakes
