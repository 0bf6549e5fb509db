#include "app/setup_program.hpp"
#include "link/controller_lock.hpp"
#include "link/helper_port_driver.hpp"

int main(int argc, char** argv) {
    using namespace talverk;
    return app::RunSetupProgram(
        argc, argv, {.lockPath = link::kControllerLockPath, .captionSuffix = {}, .makeDriver = [] {
                         return std::make_unique<link::HelperPortDriver>();
                     }});
}
