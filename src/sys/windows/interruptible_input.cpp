#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include "sys/interruptible_input.hpp"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <atomic>

#include "sys/windows/console_events.hpp"

namespace talverk::sys {

// Neither a console nor a pipe can be waited on together with a console event, so the reads run on
// a thread of their own, one at a time: asked for with `wanted`, told with `done`. The thread
// shares this with the input, so a read it is blocked in may outlive the input.
struct InterruptibleInput::Reader {
    explicit Reader(HANDLE input) : input(input) {}
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader() {
        CloseHandle(wanted);
        CloseHandle(done);
    }

    HANDLE input;
    HANDLE wanted = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::array<char, 256> bytes{};
    // Of the last read; 0 when the input has ended or failed.
    DWORD count = 0;
    std::atomic<bool> quit = false;
    // The input's side only.
    HANDLE thread = nullptr;
    bool reading = false;
};

namespace {

// A read that Ctrl+C cut short in a console, or that the input's end cancelled.
bool Interrupted(BOOL read, DWORD count) {
    return (!read || count == 0) && GetLastError() == ERROR_OPERATION_ABORTED;
}

// A template because Reader is private to the input, which names it when it starts the thread.
template <typename State>
DWORD WINAPI ReadWhenAsked(void* parameter) {
    const std::unique_ptr<std::shared_ptr<State>> owner(
        static_cast<std::shared_ptr<State>*>(parameter));
    State& reader = **owner;
    while (WaitForSingleObject(reader.wanted, INFINITE) == WAIT_OBJECT_0 && !reader.quit) {
        DWORD count = 0;
        BOOL read = FALSE;
        do {
            SetLastError(ERROR_SUCCESS);
            read =
                ReadFile(reader.input, reader.bytes.data(), reader.bytes.size(), &count, nullptr);
        } while (Interrupted(read, count) && !reader.quit);
        reader.count = read ? count : 0;
        SetEvent(reader.done);
    }
    return 0;
}

}  // namespace

InterruptibleInput::~InterruptibleInput() {
    if (!reader_) {
        return;
    }
    reader_->quit = true;
    SetEvent(reader_->wanted);
    if (reader_->reading) {
        CancelSynchronousIo(reader_->thread);
    }
    CloseHandle(reader_->thread);
}

std::streambuf::int_type InterruptibleInput::underflow() {
    if (!reader_) {
        const auto input = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
        if (input == INVALID_HANDLE_VALUE) {
            return traits_type::eof();
        }
        auto reader = std::make_shared<Reader>(input);
        auto owner = std::make_unique<std::shared_ptr<Reader>>(reader);
        reader->thread = CreateThread(nullptr, 0, ReadWhenAsked<Reader>, owner.get(), 0, nullptr);
        if (reader->thread == nullptr) {
            return traits_type::eof();
        }
        owner.release();
        reader_ = std::move(reader);
    }
    const HANDLE notice = sys::ConsoleEventNotice();
    ResetEvent(notice);
    while (!stopped_()) {
        if (!reader_->reading) {
            reader_->reading = true;
            SetEvent(reader_->wanted);
        }
        const std::array<HANDLE, 2> waits = {reader_->done, notice};
        const DWORD woken = WaitForMultipleObjects(waits.size(), waits.data(), FALSE, INFINITE);
        if (woken == WAIT_OBJECT_0) {
            reader_->reading = false;
            if (reader_->count == 0) {
                break;
            }
            std::copy_n(reader_->bytes.begin(), reader_->count, buffer_.begin());
            setg(buffer_.data(), buffer_.data(), buffer_.data() + reader_->count);
            return traits_type::to_int_type(buffer_[0]);
        }
        if (woken != WAIT_OBJECT_0 + 1) {
            break;
        }
        ResetEvent(notice);
    }
    return traits_type::eof();
}

}  // namespace talverk::sys
