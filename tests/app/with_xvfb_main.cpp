// Runs a command on an X server of its own, for the window's tests on the xcb platform:
//   with_xvfb PROGRAM [ARGS...]
// Ends with the command's exit code (128 + the signal that ended it), or 1 when no server starts.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "xvfb_server.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: with_xvfb PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    const talverk::app::fakes::XvfbServer server;
    if (server.display().empty()) {
        std::fputs("with_xvfb: Xvfb did not start\n", stderr);
        return 1;
    }
    setenv("DISPLAY", server.display().c_str(), 1);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        // The command goes with this process should a time-out end it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() == parent) {
            execvp(argv[1], argv + 1);
            std::perror(argv[1]);
        }
        _exit(127);
    }
    int status = 0;
    while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (child < 0) {
        std::perror("with_xvfb");
        return 1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
