#pragma once

#include <string>
#include <string_view>

#include "link/event_pump.hpp"
#include "link/keyboard_line_watch.hpp"
#include "link/port_driver.hpp"

namespace talverk::portd {

// One client's requests on the controller's two ports, and the hand-back of the PC's keyboard when
// the client goes away without having given it back.
class PortService {
  public:
    // `pump` times the hand-back's waits.
    PortService(link::PortDriver& driver, link::EventPump& pump);

    // The response line to one request line, both without newlines. Before a successful open
    // every other request is refused, and so is a write outside exclusive use (begin ... end).
    std::string handle(std::string_view line);
    // The client has gone. When it left the controller taken (exclusive use held, the reader
    // perhaps in setting mode or in the middle of a frame, or command byte 0x24 in force), runs the
    // tail of a transfer for it (HandBack). Then closes the driver. True when it handed back.
    bool finish();

  private:
    bool controllerTaken() const;
    void handBack();

    link::PortDriver& driver_;
    link::EventPump& pump_;
    bool open_ = false;
    bool exclusive_ = false;
    // What the reader on the keyboard line was told.
    link::KeyboardLineWatch line_;
};

}  // namespace talverk::portd
