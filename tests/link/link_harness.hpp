#pragma once

#include "events/link_timers.hpp"
#include "events/virtual_clock_pump.hpp"
#include "link/controller_commands.hpp"
#include "link/port_access.hpp"
#include "link/recording_status_panels.hpp"
#include "link/scripted_port_driver.hpp"

namespace talverk::link::fakes {

// The controller link on a virtual clock over a scripted controller.
struct LinkHarness {
    events::VirtualClockPump pump;
    events::LinkTimers timers{pump};
    ScriptedPortDriver driver;
    RecordingStatusPanels panels;
    PortAccess ports{driver, pump, timers, panels};
    ControllerCommands commands{ports};
};

}  // namespace talverk::link::fakes
