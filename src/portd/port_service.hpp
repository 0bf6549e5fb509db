#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "events/event_pump.hpp"
#include "link/port_driver.hpp"
#include "portd/hand_back.hpp"
#include "ports/port_helper_protocol.hpp"
#include "reader/keyboard_line_watch.hpp"

namespace talverk::portd {

// One client's requests on the controller's two ports, and the hand-back of the PC's keyboard when
// the client goes away without having given it back, or asks for it on behalf of a helper that
// went away.
class PortService {
  public:
    // `pump` times the hand-back's waits.
    PortService(link::PortDriver& driver, events::EventPump& pump);

    // The response line to one request line, both without newlines. Before a successful open
    // every other request is refused, and so is a write outside exclusive use (begin ... end).
    std::string handle(std::string_view line);
    // The client has gone. When it left the controller taken (exclusive use held, the reader
    // perhaps in setting mode or in the middle of a frame, or a command byte without the keyboard
    // interrupt in force), runs the tail of a transfer for it (HandBack). Then closes the driver.
    enum class Finish { kNothingTaken, kHandedBack, kHandBackFailed };
    Finish finish();
    // Whether a client asked for the hand-back (handback).
    bool handedBackOnRequest() const { return handedBackOnRequest_; }

  private:
    ports::HelperResponse serve(const ports::HelperRequest& request);
    // A byte the controller took, from this helper or the one before.
    void note(const ports::HelperRequest& written);
    bool controllerTaken() const;
    // True when the controller could be taken and took every byte. `takeover` unless the client
    // holds exclusive use.
    bool handBack(Takeover takeover);

    link::PortDriver& driver_;
    events::EventPump& pump_;
    bool open_ = false;
    bool exclusive_ = false;
    // The ways the keyboard line may stand after what the reader was told: one, or two after a
    // byte that the helper before may or may not have written.
    std::vector<reader::KeyboardLineWatch> line_{1};
    bool handedBackOnRequest_ = false;
};

}  // namespace talverk::portd
