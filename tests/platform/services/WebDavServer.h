#pragma once
// A real WebDAV server for the tests: Debian's `rclone serve webdav` with a user and password,
// on a free loopback port, serving a fresh temporary folder. Started by the constructor, stopped
// by its process id.
#include <sys/types.h>

#include <string>

#include "ServicesFixture.h"

namespace tl::test {

class WebDavServer {
public:
    static constexpr const char* kUser = "anna";
    static constexpr const char* kPassword = "s3cret-Pa55";

    /// True when rclone is on the PATH (scripts/install-deps installs it).
    static bool available() { return onPath("rclone"); }
    static bool onPath(const std::string& program);

    /// tls: https with a self-signed certificate made for the run (needs openssl), which no
    /// client should trust.
    explicit WebDavServer(bool tls = false);
    ~WebDavServer();
    WebDavServer(const WebDavServer&) = delete;
    WebDavServer& operator=(const WebDavServer&) = delete;

    bool running() const { return pid_ > 0; }
    std::string url() const {
        return (tls_ ? "https" : "http") + std::string("://127.0.0.1:") + std::to_string(port_) + "/";
    }
    /// The folder the server serves: the game's files are under root()/Tomblight/.
    std::string root() const { return dir_.file("served"); }
    /// Stops the server (the port is then closed); start() brings it back on the same port and folder.
    void stop();
    bool start();

private:
    bool launch();
    TempDir dir_;
    bool tls_;
    int port_ = 0;
    pid_t pid_ = -1;
};

/// A port on the loopback address that nothing listens on right now.
int freeLoopbackPort();

}  // namespace tl::test

/// Skips the test when the machine has no rclone, saying how to get it.
#define REQUIRE_RCLONE()                                                                                   \
    do {                                                                                                   \
        if (!::tl::test::WebDavServer::available())                                                        \
            GTEST_SKIP() << "rclone is not installed (scripts/install-deps installs it); the WebDAV tests " \
                            "need its server";                                                             \
    } while (0)
