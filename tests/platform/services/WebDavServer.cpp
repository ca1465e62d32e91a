/*
 * Runs rclone's WebDAV server as a child process and waits until it answers on a loopback port.
 * The constructor makes the served folder, has openssl write a key and certificate when TLS is
 * asked for, then tries up to five ports through launch(). launch() spawns the child and polls the
 * port until a connection succeeds, the child exits or 15 seconds pass. pid_ ties the methods
 * together: above zero it names a child not yet reaped, which stop() and the destructor end.
 * start() launches again on the number already in port_, so a restarted server keeps its address.
 */
#include "WebDavServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

extern char** environ;

namespace tl::test {

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

bool accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = loopback(port);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

/// Starts args[0] from the PATH with its output appended to log; -1 if it cannot start.
pid_t spawn(std::vector<std::string> args, const std::string& log) {
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must stay alive and unchanged until
    // posix_spawnp has returned. The list has to end with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Runs after the open above, in the order added, so both output streams share one file and one
    // append position.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return failed ? -1 : pid;
}

// Blocks until the program ends. A program killed by a signal counts as a failure, just like a
// non-zero exit code.
bool runToEnd(std::vector<std::string> args, const std::string& log) {
    const pid_t pid = spawn(std::move(args), log);
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// Binding to port 0 makes the kernel choose a free port, and getsockname reads back which one. The
// socket is closed before returning so that the server can bind the number itself.
int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = loopback(0);
    socklen_t n = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    return ntohs(a.sin_port);
}

bool WebDavServer::onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

WebDavServer::WebDavServer(bool tls) : tls_(tls) {
    std::filesystem::create_directories(root());
    if (tls_ && !runToEnd({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                           "-nodes", "-keyout", dir_.file("key.pem"), "-out", dir_.file("cert.pem"), "-days", "1",
                           "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                          dir_.file("openssl.log"))) {
        ADD_FAILURE() << "openssl could not make a certificate:\n" << readText(dir_.file("openssl.log"));
        return;
    }
    // Another suite may take the port between the look-up and the start: try a few.
    for (int attempt = 0; attempt < 5 && !running(); ++attempt) {
        port_ = freeLoopbackPort();
        launch();
    }
    EXPECT_TRUE(running()) << "rclone serve webdav did not start; its log:\n" << readText(dir_.file("rclone.log"));
}

WebDavServer::~WebDavServer() { stop(); }

// Call stop() first if a child is running: launch() overwrites pid_, the only record of the old
// one.
bool WebDavServer::start() { return launch(); }

bool WebDavServer::launch() {
    const std::string addr = "127.0.0.1:" + std::to_string(port_);
    const std::string served = root(), config = dir_.file("rclone.conf"), cache = dir_.file("cache");
    std::vector<std::string> args = {"rclone", "serve", "webdav", served, "--addr", addr, "--user", kUser,
                                     "--pass", kPassword, "--config", config, "--cache-dir", cache};
    if (tls_) args.insert(args.end(), {"--cert", dir_.file("cert.pem"), "--key", dir_.file("key.pem")});
    pid_ = spawn(args, dir_.file("rclone.log"));
    if (pid_ <= 0) return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < end) {
        if (accepts(port_)) return true;
        int status = 0;
        // WNOHANG makes this a poll. A match also reaps the child, so pid_ is cleared to keep
        // stop() from signalling a number that is no longer ours.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {  // it gave up (the port was taken)
            pid_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    stop();
    return false;
}

void WebDavServer::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // Waiting here reaps the child and ensures it has exited, and so released its port, before
    // stop() returns.
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace tl::test
