// A server that is down, hangs, answers 5xx, answers without end or refuses a write: the request
// fails with one clear log line, changes nothing, and the frames keep coming meanwhile.
#include <memory>

#include "PeakAllocation.h"
#include "ScriptedServer.h"
#include "ServicesFixture.h"
#include "WebDavServer.h"
#include "platform/services/ThreadedBackend.h"

namespace tl::test {
namespace {

constexpr auto kWait = std::chrono::milliseconds(600);

Reply davFolder() { return Reply::status(207, "Content-Type: text/xml\r\n", "<multistatus xmlns=\"DAV:\"/>"); }

class FailureTest : public ::testing::Test {
protected:
    DataDirScope data;
    TempDir cache;

    std::unique_ptr<Device> device(const std::string& url) {
        WebDavSettings s;
        s.url = url;
        s.user = "anna";
        s.password = "s3cret-Pa55";
        s.limits.connect = kWait;
        s.limits.total = kWait;
        return std::make_unique<Device>(makeWebDavBackend(s, cache.path));
    }
    bool cacheIsEmpty() const { return std::filesystem::is_empty(cache.path); }
};

TEST_F(FailureTest, SignInFailsWithOneLineWhenTheServerIsDownHangsOrFails) {
    struct Case {
        const char* name;
        std::function<Reply()> reply;  // null: nothing listens
        const char* line;
        bool hangs = false;
    };
    const Case cases[] = {
        {"down", nullptr, "cannot be reached"},
        {"hangs", [] { return Reply::silent(); }, "did not answer PROPFIND Tomblight within 0.6 s", true},
        {"5xx", [] { return Reply::status(503); }, "answered PROPFIND Tomblight with HTTP 503"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ScriptedServer> server;
        if (c.reply) server = std::make_unique<ScriptedServer>([&](auto&, auto&) { return c.reply(); });
        const std::string url = server ? server->url() : "http://127.0.0.1:" + std::to_string(freeLoopbackPort()) + "/";
        auto d = device(url);
        LogCapture log;
        EXPECT_FALSE(d->signIn());
        EXPECT_FALSE(d->services.signedIn());
        ASSERT_EQ(log.lines.size(), 1u) << log.all();
        EXPECT_NE(log.lines[0].find(c.line), std::string::npos) << log.lines[0];
        EXPECT_EQ(log.lines[0].find("s3cret"), std::string::npos) << log.lines[0];
        if (c.hangs) {
            EXPECT_GT(d->framesWaited, 5) << "frames went on while the request waited";
        }
    }
}

// The answer is bounded: neither an announced 1 GB nor an endless stream is taken in.
TEST_F(FailureTest, AnEndlessAnswerIsCutAtTheBoundAndNeverHeldWhole) {
    for (long long announced : {-1LL, 1LL << 30}) {
        SCOPED_TRACE(announced);
        ScriptedServer server([&](const std::string& method, auto&) {
            return method == "PROPFIND" ? davFolder() : Reply::endless(announced);
        });
        auto d = device(server.url());
        ASSERT_TRUE(d->signIn());
        LogCapture log;
        PeakAllocation peak;
        EXPECT_EQ(d->open("SaveGame").first, RequestStatus::NetworkError);
        EXPECT_LT(peak.bytes(), 4u << 20) << "the answer was held in memory";
        ASSERT_EQ(log.lines.size(), 1u) << log.all();
        EXPECT_NE(log.lines[0].find("answered GET SaveGame with more than 1048576 bytes"), std::string::npos)
            << log.lines[0];
        EXPECT_TRUE(cacheIsEmpty());
    }
}

// Servers that honour If-Match answer a stale write with 412.
TEST_F(FailureTest, A412IsAConflictAndTheCopyWaitsInTheCache) {
    ScriptedServer server([](const std::string& method, const std::string& path) {
        if (method == "PROPFIND") return davFolder();
        if (method == "PUT") return Reply::status(412);
        if (path.ends_with("/SaveGame")) return Reply::status(200, "ETag: \"v1\"\r\n", "theirs");
        return Reply::status(404);
    });
    auto d = device(server.url());
    ASSERT_TRUE(d->signIn());
    auto [status, game] = d->open("SaveGame");
    ASSERT_EQ(status, RequestStatus::Success);
    LogCapture log;
    EXPECT_EQ(d->commit(game, "mine"), RequestStatus::Conflict);
    ASSERT_EQ(log.lines.size(), 1u) << log.all();
    EXPECT_NE(log.lines[0].find("PUT SaveGame was refused"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("this device keeps the copy"), std::string::npos) << log.lines[0];
}

// A failing server changes nothing here: the cached copy stays what it was.
TEST_F(FailureTest, A5xxOnOpenLeavesTheCacheAsItWas) {
    std::atomic<bool> failing{false};
    ScriptedServer server([&](const std::string& method, const std::string& path) {
        if (method == "PROPFIND") return davFolder();
        if (failing) return Reply::status(500);
        if (path.ends_with("/SaveGame")) return Reply::status(200, "ETag: \"v1\"\r\n", "kept");
        return Reply::status(404);
    });
    auto d = device(server.url());
    ASSERT_TRUE(d->signIn());
    ASSERT_EQ(d->fetch("SaveGame").second, "kept");
    failing = true;
    LogCapture log;
    auto [status, game] = d->open("SaveGame", DataSource::ReadNetworkOnly);
    EXPECT_EQ(status, RequestStatus::NetworkError);
    ASSERT_EQ(log.lines.size(), 1u) << log.all();
    EXPECT_NE(log.lines[0].find("answered GET SaveGame with HTTP 500"), std::string::npos) << log.lines[0];
    EXPECT_EQ(d->fetch("SaveGame"), std::pair(RequestStatus::Success, std::string("kept")));
}

// Quitting while a request hangs: the request is ended at once, not at its time-out, and its
// completion never runs into a client that is gone.
TEST_F(FailureTest, AClientDestroyedMidRequestEndsItAndRunsNoCompletion) {
    ScriptedServer server([](auto&, auto&) { return Reply::silent(); });
    WebDavSettings s;
    s.url = server.url();
    s.limits.total = std::chrono::minutes(5);
    auto d = std::make_unique<Device>(makeWebDavBackend(s, cache.path));
    bool ran = false;
    d->services.signIn([&](bool) { ran = true; });
    ASSERT_TRUE(d->stepUntil([&] { return !server.requests().empty(); }));
    const auto start = std::chrono::steady_clock::now();
    d.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "it waited for the time-out";
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace tl::test
