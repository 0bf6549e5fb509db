#pragma once

#include <csignal>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/simulated_controller.hpp"
#include "events/virtual_clock_pump.hpp"
#include "portd/port_service.hpp"
#include "ports/helper_connection.hpp"

namespace talverk::portd::fakes {

// A port helper in this process, as talverk-portd --simulated is one in its own: a PortService with
// a clock of its own, over a simulated controller that outlives it, so a helper that dies and a
// fresh one can share the controller, as they share a PC's.
class InProcessHelper final : public ports::HelperConnection {
  public:
    // What happens at the request counted `at` (from 0).
    enum class Fate {
        kServes,
        // Dies before it reads the request.
        kDiesBefore,
        // Dies once the controller has taken the request, before it answers.
        kDiesBeforeAnswering,
        // Once it has answered, a signal reaches the client's process group: the helper, in a
        // session of its own, goes on, and the client holds the signal.
        kGroupTerminated,
    };

    InProcessHelper(emulator::SimulatedController& controller,
                    std::vector<std::string>* requests = nullptr, Fate fate = Fate::kServes,
                    std::size_t at = 0)
        : service_(controller, pump_), requests_(requests), fate_(fate), at_(at) {}
    InProcessHelper(const InProcessHelper&) = delete;
    InProcessHelper& operator=(const InProcessHelper&) = delete;
    // The client ended its input; a helper that died does nothing more.
    ~InProcessHelper() override {
        if (!dead_) {
            service_.finish();
        }
    }

    bool send(std::string_view line) override {
        if (dead_) {
            return false;
        }
        const bool now = count_++ == at_;
        if (now && fate_ == Fate::kDiesBefore) {
            dead_ = true;
            return true;
        }
        if (requests_ != nullptr) {
            requests_->emplace_back(line);
        }
        const std::string response = service_.handle(line);
        if (now && fate_ == Fate::kDiesBeforeAnswering) {
            dead_ = true;
            return true;
        }
        responses_.push_back(response);
        if (now && fate_ == Fate::kGroupTerminated) {
            std::raise(SIGTERM);
        }
        return true;
    }

    std::optional<std::string> receive() override {
        if (responses_.empty()) {
            return std::nullopt;
        }
        std::string response = std::move(responses_.front());
        responses_.pop_front();
        return response;
    }

    std::string whyGone() override { return "the helper in this process died."; }
    bool gone() override { return dead_; }

  private:
    events::VirtualClockPump pump_;
    PortService service_;
    std::vector<std::string>* requests_;
    Fate fate_;
    std::size_t at_;
    std::size_t count_ = 0;
    bool dead_ = false;
    std::deque<std::string> responses_;
};

}  // namespace talverk::portd::fakes
