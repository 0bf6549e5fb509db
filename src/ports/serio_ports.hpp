#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace talverk::ports {

// The kernel's drivers on the keyboard controller's two ports, the serio devices serio0 (keyboard)
// and serio1 (mouse) under bus/serio/devices in sysfs: detached for a transfer, attached again
// after it. A port without a serio device is left alone.
class SerioPorts {
  public:
    explicit SerioPorts(std::filesystem::path sysfsRoot = "/sys");

    // For each port, keyboard first: notes its bind mode and its driver, writes "manual" to
    // bind_mode so that no driver binds to it on its own, then "none" to drvctl. All or nothing:
    // when a write fails, what was taken is given back and failure() tells why.
    bool detach();
    // As detach(), after a holder that died while it had the ports: one it left in manual mode
    // with no driver is given back to automatic binding, as the manual recovery does.
    bool reclaim();
    // Gives back what detach() took, keyboard first: bind_mode as it was, then drvctl "rescan" so
    // that the kernel finds the port's driver again (the noted driver by name when the port was
    // bound by hand). A rescan in manual mode would find nothing, hence this order. False when a
    // write failed; the others are made all the same.
    bool reattach();
    bool detached() const { return !taken_.empty(); }
    // The first failure of the last detach() or reattach(); empty when there was none.
    const std::string& failure() const { return failure_; }

  private:
    struct Taken {
        std::filesystem::path device;
        std::string bindMode;
        std::string driver;  // empty when none was bound
    };

    bool write(const std::filesystem::path& attribute, std::string_view text);
    void fail(std::string why);

    std::filesystem::path devices_;
    std::vector<Taken> taken_;
    std::string failure_;
};

}  // namespace talverk::ports
