#pragma once

#include <cstdint>
#include <vector>

namespace talverk::link {

// How a read from the controller went.
enum class ReadStatus {
    kRead,
    // The status byte could not be read, so the data port was left unread; nothing is said.
    kStatusUnread,
    // The driver failed the data read, or the text named no port: "Program error.".
    kDriverFailed,
};

struct PortRead {
    // 0 unless the byte was read.
    std::uint8_t byte = 0;
    ReadStatus status = ReadStatus::kRead;
};

// What a wait for a reply got.
struct Reply {
    // The byte read last; 0 when none could be read.
    std::uint8_t byte = 0;
    // The reply timer ran out, possibly in the pass that brought `byte`.
    bool timedOut = false;
    // The driver failed a read during the wait.
    bool driverFailed = false;
};

// What was left for the host in the controller, taken out of the way.
struct WaitingBytes {
    std::vector<std::uint8_t> bytes;
    bool driverFailed = false;
};

// How a step of several accesses went: whether it did what it is for, and whether the driver failed
// any access on the way, a byte that a retry got through included. Every such failure said
// "Program error.", so a step is only as clean as its accesses.
struct StepResult {
    bool done = false;
    bool driverFailed = false;

    // Notes a write's result and passes it on.
    bool wrote(bool taken) {
        driverFailed = driverFailed || !taken;
        return taken;
    }
    // Notes a read's result and passes it on.
    const PortRead& read(const PortRead& result) {
        driverFailed = driverFailed || result.status == ReadStatus::kDriverFailed;
        return result;
    }
    // Notes a reply wait's driver failures and passes the reply on.
    const Reply& heard(const Reply& reply) {
        driverFailed = driverFailed || reply.driverFailed;
        return reply;
    }
    // Notes a failed read among `waiting` and passes them on.
    const WaitingBytes& emptied(const WaitingBytes& waiting) {
        driverFailed = driverFailed || waiting.driverFailed;
        return waiting;
    }
    // Notes an inner step's driver failures and tells whether it was done.
    bool took(const StepResult& inner) {
        driverFailed = driverFailed || inner.driverFailed;
        return inner.done;
    }
};

}  // namespace talverk::link
