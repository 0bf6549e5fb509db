#pragma once

#include "link/controller_commands.hpp"
#include "link/link_timers.hpp"
#include "link/port_access.hpp"
#include "link/recording_status_panels.hpp"
#include "link/scripted_port_driver.hpp"
#include "link/virtual_clock_pump.hpp"

namespace talverk::link::fakes {

// The controller link on a virtual clock over a scripted controller.
struct LinkHarness {
    VirtualClockPump pump;
    LinkTimers timers{pump};
    ScriptedPortDriver driver;
    RecordingStatusPanels panels;
    PortAccess ports{driver, pump, timers, panels};
    ControllerCommands commands{ports};
};

}  // namespace talverk::link::fakes
