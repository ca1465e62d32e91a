/*
 * Runs Xvfb as a child process for the tests. For each display number in turn, launch forks and
 * starts the server with a pipe, and awaitReady waits on that pipe for the number the server
 * reports. An attempt that reports nothing is ended and reaped before the next; the first that
 * answers sets DISPLAY and passes its pid to the object, whose destructor stops it.
 */
#include "Xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace tl::test {

namespace {

/// Runs Xvfb on display n; it writes the display number to the pipe once it accepts clients.
pid_t launch(int n, const std::string& screen, int& readFd) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        const std::string display = ":" + std::to_string(n), fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-displayfd",
               fd.c_str(), static_cast<char*>(nullptr));
        // Reached only when exec fails; _exit avoids running the exit handlers and flushing the
        // buffers copied from the test process.
        _exit(127);
    }
    // While the parent held this end open, a server that exits early would give no end of file,
    // and awaitReady would sit out its timeout.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return -1;
    }
    readFd = fds[0];
    return pid;
}

/// The display number Xvfb reported, or empty when it exited (display taken) or took too long.
std::string awaitReady(int fd) {
    std::string got;
    pollfd p{fd, POLLIN, 0};
    // The ten seconds limit each wait, not the total.
    while (poll(&p, 1, 10000) > 0) {
        char buf[16];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
        if (got.find('\n') != std::string::npos) break;
    }
    close(fd);
    while (!got.empty() && (got.back() == '\n' || got.back() == '\r')) got.pop_back();
    return got;
}

}  // namespace

std::unique_ptr<Xvfb> Xvfb::start(std::string* why, const std::string& screen) {
    for (int n = 90; n <= 99; ++n) {
        int fd = -1;
        const pid_t pid = launch(n, screen, fd);
        if (pid < 0) {
            *why = "cannot start a process for Xvfb";
            return nullptr;
        }
        const std::string display = awaitReady(fd);
        if (!display.empty()) {
            setenv("DISPLAY", (":" + display).c_str(), 1);
            return std::unique_ptr<Xvfb>(new Xvfb(pid, ":" + display));
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    *why = "Xvfb did not start on any display from :90 to :99 (is it installed?)";
    return nullptr;
}

Xvfb::~Xvfb() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

}  // namespace tl::test
