#pragma once

#include <string>
#include <string_view>

#include "link/command_byte_watch.hpp"
#include "link/event_pump.hpp"
#include "link/port_driver.hpp"

namespace talverk::portd {

// One client's requests on the controller's two ports, and the hand-back of the PC's keyboard when
// the client goes away without having given it back.
class PortService {
  public:
    // `pump` times the hand-back's waits.
    PortService(link::PortDriver& driver, link::EventPump& pump);

    // The response line to one request line, both without newlines.
    std::string handle(std::string_view line);
    // The client has gone. When it left the controller taken (exclusive use held, or command byte
    // 0x24 in force), hands keyboard and mouse back as a transfer does: command byte 0x67, mouse
    // port open, keyboard reset and lights, under exclusive use so the kernel's drivers get the
    // ports back at the end. Then closes the driver. True when it handed back.
    bool finish();

  private:
    bool controllerTaken() const;
    void handBack();

    link::PortDriver& driver_;
    link::EventPump& pump_;
    bool exclusive_ = false;
    link::CommandByteWatch commandByte_;
};

}  // namespace talverk::portd
