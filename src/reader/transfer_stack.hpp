#pragma once

#include "events/event_pump.hpp"
#include "events/link_timers.hpp"
#include "link/controller_commands.hpp"
#include "link/port_access.hpp"
#include "link/port_driver.hpp"
#include "panels/status_panels.hpp"
#include "reader/reader_frames.hpp"
#include "reader/status_trail.hpp"

namespace talverk::reader {

// Everything between a front end and its port driver, wired here alone: the link's timers, one
// port access, the controller commands and the reader's frames, over one driver and pump. Every
// panel text passes through the trail, so a transfer made over the stack knows the last thing it
// said. Driver, pump and panels must outlive it. Needs no settings image: the port helper hands
// the keyboard back through it.
class TransferStack {
  public:
    TransferStack(link::PortDriver& driver, events::EventPump& pump, panels::StatusPanels& panels);
    TransferStack(const TransferStack&) = delete;
    TransferStack& operator=(const TransferStack&) = delete;

    link::PortAccess& ports() { return ports_; }
    link::ControllerCommands& commands() { return commands_; }
    ReaderFrames& frames() { return frames_; }
    StatusTrail& trail() { return trail_; }

  private:
    events::LinkTimers timers_;
    StatusTrail trail_;
    link::PortAccess ports_;
    link::ControllerCommands commands_;
    ReaderFrames frames_;
};

}  // namespace talverk::reader
