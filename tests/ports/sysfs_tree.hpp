#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace talverk::ports::fakes {

// A stand-in for /sys in a temporary folder, with serio ports as the kernel shows them, that tells
// in which order files were written.
class SysfsTree {
  public:
    explicit SysfsTree(std::filesystem::path root)
        : root_(std::move(root)), notes_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        std::filesystem::create_directories(devices());
    }
    SysfsTree(const SysfsTree&) = delete;
    SysfsTree& operator=(const SysfsTree&) = delete;
    ~SysfsTree() { ::close(notes_); }

    const std::filesystem::path& root() const { return root_; }

    // A serio port in `bindMode`, with `driver` bound unless it is empty.
    void addPort(const std::string& name, const std::string& driver = "atkbd",
                 const std::string& bindMode = "auto") {
        const std::filesystem::path port = devices() / name;
        std::filesystem::create_directories(port);
        std::ofstream(port / "bind_mode") << bindMode << '\n';
        std::ofstream(port / "drvctl");
        if (!driver.empty()) {
            std::filesystem::create_directory_symlink("../../drivers/" + driver, port / "driver");
        }
        watches_[::inotify_add_watch(notes_, port.c_str(), IN_CLOSE_WRITE)] = name + "/";
    }

    // Makes writes to a port's drvctl fail, as a kernel that refuses would.
    void refuseDrvctl(const std::string& port) {
        const std::filesystem::path drvctl = devices() / port / "drvctl";
        std::filesystem::remove(drvctl);
        std::filesystem::create_directory(drvctl);
    }

    std::string attribute(const std::string& port, const std::string& name) const {
        std::ifstream file(devices() / port / name);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // Writes to `file` outside the tree, such as the port device, are told by its file name; a run
    // of them counts once.
    void watch(const std::filesystem::path& file) {
        const int watch = ::inotify_add_watch(notes_, file.c_str(), IN_MODIFY);
        watches_[watch] = file.filename().string();
        runs_.push_back(watch);
    }

    // The files written since the last call, in order ("serio0/drvctl"). Two writes to one file
    // with nothing between them count once: the kernel merges such notes.
    std::vector<std::string> writes() {
        std::vector<std::string> files;
        alignas(inotify_event) std::array<char, 4096> buffer;
        ssize_t count = 0;
        while ((count = ::read(notes_, buffer.data(), buffer.size())) > 0) {
            for (std::size_t at = 0; at < static_cast<std::size_t>(count);) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                std::string file = watches_[event->wd];
                if (event->len > 0) {
                    file += event->name;
                }
                const bool run = std::find(runs_.begin(), runs_.end(), event->wd) != runs_.end();
                if (!run || files.empty() || files.back() != file) {
                    files.push_back(file);
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
        return files;
    }

  private:
    std::filesystem::path devices() const { return root_ / "bus" / "serio" / "devices"; }

    std::filesystem::path root_;
    int notes_;
    std::map<int, std::string> watches_;
    std::vector<int> runs_;
};

}  // namespace talverk::ports::fakes
