// Start-up of the window against an empty Qt window of the same fixed size: the time from process
// start to the first painted window and the peak memory, median of several interleaved starts of
// each, and beside them the same window with one line of text, the floor of any window that draws
// text; then the processor share of a Read and a Write run through the window's buttons on the
// simulated reader. Both programs are found beside this one. Without a display it starts itself
// again under `xvfb-run -a`, so the programs meet a real X server, or, without Xvfb, runs them on
// Qt's offscreen platform.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kStarts = 5;
constexpr double kTimeTarget = 1.15;
constexpr double kMemoryTarget = 1.25;
constexpr double kProcessorShareTargetPercent = 2.0;

struct Transfer {
    std::string button;
    Milliseconds wall{};
    Milliseconds processor{};
    std::string status;
};

struct Start {
    Milliseconds toFirstPaint{};
    long peakKiB = 0;  // the child's ru_maxrss
    std::string platform;
    std::vector<Transfer> transfers;
};

// Starts `program` with `argument` (if any), reads what it reports on stdout and reaps it.
std::optional<Start> Run(const std::filesystem::path& program, const char* argument = nullptr) {
    int out[2];
    if (pipe(out) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::string path = program.string();
    std::string extra = argument != nullptr ? argument : "";
    char* argv[] = {path.data(), argument != nullptr ? extra.data() : nullptr, nullptr};

    pid_t pid = 0;
    const auto started = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n = 0; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    if (spawned != 0) {
        return std::nullopt;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }

    Start start;
    start.peakKiB = usage.ru_maxrss;
    std::istringstream lines(output);
    bool painted = false;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "painted") {
            long long nanoseconds = 0;
            words >> nanoseconds >> start.platform;
            start.toFirstPaint =
                std::chrono::steady_clock::time_point(std::chrono::nanoseconds(nanoseconds)) -
                started;
            painted = true;
        } else if (kind == "transfer") {
            Transfer transfer;
            long long wall = 0;
            long long processor = 0;
            words >> transfer.button >> wall >> processor >> std::ws;
            std::getline(words, transfer.status);
            transfer.wall = std::chrono::microseconds(wall);
            transfer.processor = std::chrono::microseconds(processor);
            start.transfers.push_back(transfer);
        }
    }
    if (!painted) {
        return std::nullopt;
    }
    return start;
}

template <typename T>
T Median(std::vector<T> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

const char* Verdict(bool met) {
    return met ? "met" : "MISSED";
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    constexpr std::string_view kUnderXvfb = "--under-xvfb";
    const bool underXvfb = argc > 1 && argv[1] == kUnderXvfb;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
        std::getenv("QT_QPA_PLATFORM") == nullptr) {
        std::string name = "xvfb-run";
        std::string automatic = "-a";
        // The programs start one after the other, each the server's only client: a server that
        // reset whenever one left would break off the next one's connection now and then.
        std::string serverArguments = "--server-args=-screen 0 1280x1024x24 -noreset";
        std::string path = self.string();
        std::string mark(kUnderXvfb);
        char* again[] = {name.data(), automatic.data(), serverArguments.data(),
                         path.data(), mark.data(),      nullptr};
        execvp(again[0], again);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    const std::filesystem::path here = self.parent_path();
    const std::filesystem::path empty = here / "bench_empty_window";
    const std::filesystem::path window = here / "bench_setup_sim";

    std::vector<Milliseconds> emptyTimes;
    std::vector<Milliseconds> textTimes;
    std::vector<Milliseconds> windowTimes;
    std::vector<long> emptyPeaks;
    std::vector<long> textPeaks;
    std::vector<long> windowPeaks;
    std::string platform;
    // The first start of each warms the file cache and a fresh display server; it is not counted.
    for (int i = -1; i < kStarts; ++i) {
        const std::optional<Start> a = Run(empty);
        const std::optional<Start> t = Run(empty, "--text");
        const std::optional<Start> b = Run(window);
        if (!a || !t || !b) {
            std::fprintf(stderr, "%s did not report its first paint\n",
                         (!b ? window : empty).c_str());
            return 2;
        }
        if (i < 0) {
            continue;
        }
        emptyTimes.push_back(a->toFirstPaint);
        textTimes.push_back(t->toFirstPaint);
        windowTimes.push_back(b->toFirstPaint);
        emptyPeaks.push_back(a->peakKiB);
        textPeaks.push_back(t->peakKiB);
        windowPeaks.push_back(b->peakKiB);
        platform = b->platform;
    }
    const std::optional<Start> transfers = Run(window, "--transfers");
    if (!transfers || transfers->transfers.size() != 2) {
        std::fprintf(stderr, "%s did not report both transfers\n", window.c_str());
        return 2;
    }

    std::printf("Qt platform: %s%s\n", platform.c_str(), underXvfb ? " on Xvfb (xvfb-run -a)" : "");
    for (const auto& [name, times] :
         {std::pair{"empty window", emptyTimes}, std::pair{"window with one line", textTimes},
          std::pair{"talverk-setup-sim", windowTimes}}) {
        std::printf("Starts of the %s:", name);
        for (const Milliseconds time : times) {
            std::printf(" %.1f", time.count());
        }
        std::printf(" ms\n");
    }
    const Milliseconds emptyTime = Median(emptyTimes);
    const Milliseconds windowTime = Median(windowTimes);
    const double emptyPeak = Median(emptyPeaks) / 1024.0;
    const double windowPeak = Median(windowPeaks) / 1024.0;
    const double timeRatio = windowTime / emptyTime;
    const double memoryRatio = windowPeak / emptyPeak;
    const bool timeMet = timeRatio <= kTimeTarget;
    const bool memoryMet = memoryRatio <= kMemoryTarget;
    std::printf(
        "\nStart-up, median of %d starts each   empty window  talverk-setup-sim  ratio  target\n",
        kStarts);
    std::printf("Process start to first paint       %9.1f ms  %14.1f ms  %5.2f  <= %.2f %s\n",
                emptyTime.count(), windowTime.count(), timeRatio, kTimeTarget, Verdict(timeMet));
    std::printf("Peak memory (ru_maxrss)            %8.1f MiB  %13.1f MiB  %5.2f  <= %.2f %s\n",
                emptyPeak, windowPeak, memoryRatio, kMemoryTarget, Verdict(memoryMet));
    const Milliseconds textTime = Median(textTimes);
    const double textPeak = Median(textPeaks) / 1024.0;
    std::printf("Against the window with one line:  %9.1f ms  %5.2f   %8.1f MiB  %5.2f\n",
                textTime.count(), windowTime / textTime, textPeak, windowPeak / textPeak);

    bool transfersMet = true;
    std::printf(
        "\nTransfer through the window   wall        CPU       CPU share  target   status\n");
    for (const Transfer& transfer : transfers->transfers) {
        const double share = 100.0 * (transfer.processor / transfer.wall);
        const bool met = share <= kProcessorShareTargetPercent;
        transfersMet = transfersMet && met;
        std::printf("%-28s  %7.1f ms  %6.1f ms  %6.2f %%  <= %.0f %%  %s  \"%s\"\n",
                    transfer.button.c_str(), transfer.wall.count(), transfer.processor.count(),
                    share, kProcessorShareTargetPercent, Verdict(met), transfer.status.c_str());
    }
    return timeMet && memoryMet && transfersMet ? 0 : 1;
}
