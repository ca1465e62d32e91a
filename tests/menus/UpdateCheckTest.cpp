// The new-version notice against a real web server: Python's http.server, started by the fixture
// on a free loopback port and stopped by its process id, serving version texts from a folder of
// the test's own; and a listener that never answers, for a request that hangs.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "TempDir.h"
#include "menus/UpdateCheck.h"
#include "platform/core/World.h"
#include "platform/services/AppVersion.h"

namespace tl {
namespace {

/// A loopback port nobody listens on at the moment of asking.
int freePort() {
    // The port field stays zero from the initialiser, which asks the kernel to choose a free port
    // on bind. getsockname then reads back the choice, and closing the socket releases it for the
    // caller.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

// Connects and hangs up without sending anything. Such a probe leaves no GET line in the server's
// log, so it does not disturb the count in requests().
bool accepts(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// Each test gets its own server process, folder and world. The usual order is publish, then check
// to build the scene, then runFor to let the request and the world proceed together.
class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        port = freePort();
        const std::string log = dir.file("server.log");
        pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child turns into the server. Its stderr goes to the log file because http.server
        // writes its request lines there, and if the exec fails _exit ends the child without
        // running the test program's exit handlers.
        if (pid == 0) {
            std::freopen(log.c_str(), "w", stderr);
            std::freopen("/dev/null", "w", stdout);
            const std::string p = std::to_string(port);
            ::execlp("python3", "python3", "-m", "http.server", p.c_str(), "--bind", "127.0.0.1", "--directory",
                     dir.path.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Polls up to 200 times with 25 ms between tries, so the server has about 5 seconds to
        // start listening.
        for (int i = 0; i < 200 && !accepts(port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        ASSERT_TRUE(accepts(port)) << "python3 -m http.server did not start on port " << port;
    }
    void TearDown() override {
        // The guard matters because pid is -1 until a fork succeeds, and kill with -1 would signal
        // every process this user may signal. waitpid then reaps the child so that no zombie
        // remains.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
    void publish(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the whole text is on disk
        // before a request can ask for it.
        std::ofstream(dir.file(name), std::ios::binary) << text;
    }
    std::string url(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(port) + "/" + name;
    }
    /// Runs a scene with the check until its request has ended (or the time is up).
    UpdateCheck& check(const std::string& address, bool testing = false, float timeout = 8) {
        // This only builds the objects and sets the fields; the caller steps the world with
        // runFor. The notice starts inactive, so seeing it active later is the work of the check.
        GameObject& notice = world.createObject("Notice");
        notice.setActive(false);
        GameObject& o = world.createObject("Update");
        auto& u = o.addComponent<UpdateCheck>();
        u.panel = Ref<GameObject>(&notice);
        u.URL = address;
        u.testing = testing;
        u.timeout = timeout;
        return u;
    }
    void runFor(double seconds) {
        // Measured in real time because the request crosses a real socket. Each turn advances the
        // world by 1/60 second but sleeps only 5 ms, so game time can run ahead of the clock on
        // the wall.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            world.step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // find passes over inactive objects, so null here means hidden, although the object itself
    // exists.
    bool noticeShown() { return world.find("Notice") != nullptr; }
    int requests() {
        std::ifstream in(dir.file("server.log"));
        std::stringstream all;
        all << in.rdbuf();
        int n = 0;
        for (std::size_t at = all.str().find("\"GET "); at != std::string::npos; at = all.str().find("\"GET ", at + 1)) ++n;
        return n;
    }

    test::TempDir dir{"update"};
    int port = 0;
    pid_t pid = -1;
    World world;
};

TEST_F(UpdateCheckTest, OnlyAnotherVersionStringShowsTheNoticeAndFreezesTheGame) {
    const std::string v = appVersion();
    // The rule is difference, not order: an older version also shows the notice, unless the build
    // itself is 0.0.1. Surrounding spaces and line ends do not count as a difference, and empty,
    // malformed or oversized texts show nothing.
    struct Case {
        const char* name;
        std::string text;
        bool shown;
    } cases[] = {
        {"equal", v, false},
        {"newer", v + ".1", true},
        {"older", "0.0.1", v != "0.0.1"},
        {"line-end", v + "\n", false},
        {"crlf-and-spaces", "  " + v + "\r\n", false},
        {"empty", "", false},
        {"not-a-version", "<html>404</html>", false},
        {"huge", std::string(200000, '9'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        publish(c.name, c.text);
        // A case that showed its notice left the time scale at zero, which would spoil the check
        // of the next case.
        world.clock().setTimeScale(1);
        for (GameObject* r : world.roots()) world.destroy(*r);
        world.step(1.0f / 60);
        check(url(c.name));
        runFor(1.0);
        GameObject* notice = nullptr;
        // Looks through the roots because world.find would not return a notice that is still
        // hidden.
        for (GameObject* r : world.roots())
            if (r->name() == "Notice") notice = r;
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->activeSelf(), c.shown);
        EXPECT_EQ(world.clock().timeScale(), c.shown ? 0.0f : 1.0f);
    }
}

TEST_F(UpdateCheckTest, AMissingFileOrAnUnreachableServerShowsNothing) {
    // The first address gets a 404 from the running server; the second uses a port just released,
    // where the connection is refused.
    for (const std::string& address : {url("nothing-here.txt"), std::string("http://127.0.0.1:") + std::to_string(freePort()) + "/v.txt"}) {
        SCOPED_TRACE(address);
        for (GameObject* r : world.roots()) world.destroy(*r);
        check(address);
        runFor(1.0);
        EXPECT_FALSE(noticeShown());
        EXPECT_EQ(world.clock().timeScale(), 1.0f);
    }
}

TEST_F(UpdateCheckTest, TheNoticeClosesAndTheGameGoesOn) {
    publish("v.txt", "99.0");
    UpdateCheck& u = check(url("v.txt"));
    runFor(1.0);
    ASSERT_TRUE(noticeShown());
    ASSERT_EQ(world.clock().timeScale(), 0.0f);
    // Closing must undo both effects, the visible panel and the stopped clock, while the version
    // that was read stays available.
    u.CloseNotice();
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(world.clock().timeScale(), 1.0f);
    EXPECT_EQ(u.newestVersion(), "99.0");
}

TEST_F(UpdateCheckTest, WithTestingSetNoRequestIsMade) {
    publish("v.txt", "99.0");
    check(url("v.txt"), true);
    runFor(0.5);
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(requests(), 0);
    // The second half repeats the request with testing off. Its count of one shows that the zero
    // above was not just a log that records nothing, and that many steps still make a single
    // request.
    for (GameObject* r : world.roots()) world.destroy(*r);
    check(url("v.txt"));
    runFor(1.0);
    EXPECT_EQ(requests(), 1) << "the server's log counts requests";
}

TEST_F(UpdateCheckTest, AServerThatNeverAnswersEndsAtTheTimeLimit) {
    // Accepts connections into its backlog and never reads or answers.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // The kernel completes connections for a listening socket even though accept is never called,
    // so the client connects and then waits for a reply.
    ASSERT_EQ(::listen(s, 4), 0);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    UpdateCheck& u = check("http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/v.txt", false, 0.5f);
    // At 0.2 seconds the request is still inside its 0.5 second limit; after 1.5 more it is well
    // past it.
    runFor(0.2);
    EXPECT_TRUE(u.checking());
    EXPECT_EQ(world.clock().timeScale(), 1.0f) << "the game runs while the request waits";
    runFor(1.5);
    EXPECT_FALSE(u.checking()) << "ended by the time limit";
    EXPECT_FALSE(noticeShown());
    // The world ends with the scene: a request still waiting would be cancelled, not waited out.
    ::close(s);
}

}  // namespace
}  // namespace tl
