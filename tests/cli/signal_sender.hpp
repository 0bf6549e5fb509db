#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace talverk::cli {

// Sends a held signal to this process as the platform delivers it: raised on Linux; on Windows as
// the console event it stands for (SIGINT Ctrl+C, SIGBREAK Ctrl+Break, SIGTERM closing the
// console), whose handler runs on a thread of its own as the system runs it. send() returns once
// the signal has been noted, so a test on the virtual clock sees it exactly where it was sent.
class SignalSender {
  public:
    SignalSender() = default;
    SignalSender(const SignalSender&) = delete;
    SignalSender& operator=(const SignalSender&) = delete;
    // Waits for the handlers still running: a close event's returns only once the hold has ended.
    ~SignalSender();

    void send(int signal);
    // How many of the handlers have returned so far.
    int returned() const { return returned_; }

  private:
    std::vector<std::thread> handlers_;
    std::atomic<int> returned_ = 0;
};

}  // namespace talverk::cli
