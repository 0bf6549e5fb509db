#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <optional>

#include "emulator/simulated_reader.hpp"

namespace talverk::cli {

// What program talks with besides the reader. Tests replace it; empty members mean the real ones.
struct ProgramTerminal {
    // Standard input when null.
    std::istream* input = nullptr;
    // Standard input's descriptor, read when `input` is null; a test may give a terminal of its
    // own.
    int inputFd = 0;
    // Whether a person types the input and reads standard error; the system's answers when empty.
    std::optional<bool> inputIsTerminal{};
    std::optional<bool> errIsTerminal{};
    // The time transfers are measured with; the steady clock when empty.
    std::function<std::chrono::milliseconds()> clock{};
    // Called before each reader's transfers on the simulated reader, to put the next one in place.
    std::function<void(int sequence, emulator::SimulatedReader& reader)> nextSimulatedReader{};
};

}  // namespace talverk::cli
