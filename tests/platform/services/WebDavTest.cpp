// Saved games on a real WebDAV server (rclone): sign-in, store and fetch across devices, the
// ETag guard, the longest-play-time strategy, and the cache when the server is down.
#include <memory>

#include "ServicesFixture.h"
#include "WebDavServer.h"
#include "platform/services/ThreadedBackend.h"

namespace tl::test {
namespace {

// Each test gets a server, a served folder and a cache folder of its own, so nothing stored in one
// test reaches the next. The devices a test creates are its locals and are gone before the fixture
// takes the server down.
class WebDavTest : public ::testing::Test {
protected:
    DataDirScope data;
    TempDir caches;
    std::unique_ptr<WebDavServer> server;
    // Numbers the cache folders: the first device uses device1, the second device2. Two devices in
    // a test therefore share data through the server alone.
    int devices = 0;

    void SetUp() override {
        // The skip returns from SetUp, and GoogleTest then leaves out the test body, so no test
        // uses the null server pointer.
        REQUIRE_RCLONE();
        server = std::make_unique<WebDavServer>();
        ASSERT_TRUE(server->running());
    }

    /// A device with a cache of its own, signed in unless asked not to.
    std::unique_ptr<Device> device(const std::string& password = WebDavServer::kPassword, bool signIn = true) {
        WebDavSettings s;
        s.url = server->url();
        s.user = WebDavServer::kUser;
        s.password = password;
        s.limits.total = std::chrono::seconds(5);
        auto d = std::make_unique<Device>(makeWebDavBackend(s, caches.file("device" + std::to_string(++devices))));
        if (signIn) {
            EXPECT_TRUE(d->signIn());
        }
        return d;
    }
    // Reads the served folder directly, past the HTTP layer and the devices' caches, so it shows
    // what the server really holds.
    std::string onServer(const std::string& file) const { return readText(server->root() + "/Tomblight/" + file); }
};

TEST_F(WebDavTest, SignInChecksTheCredentialsAndNeverLogsThem) {
    struct Case {
        const char* password;
        bool signedIn;
    };
    // Each round has its own log capture and device. A good sign-in must log nothing and a refused
    // one exactly one line, so a line from the first round cannot hide in the second.
    for (Case c : {Case{WebDavServer::kPassword, true}, Case{"wrong-password", false}}) {
        LogCapture log;
        auto d = device(c.password, false);
        EXPECT_EQ(d->signIn(), c.signedIn) << c.password;
        EXPECT_EQ(d->services.signedIn(), c.signedIn);
        ASSERT_EQ(log.lines.size(), c.signedIn ? 0u : 1u) << log.all();
        if (!c.signedIn) {
            EXPECT_NE(log.all().find("refused the user name and password"), std::string::npos) << log.all();
        }
        // Checked for both rounds: neither the accepted nor the refused password may turn up in
        // the log, and nor may the user name.
        EXPECT_EQ(log.all().find(c.password), std::string::npos) << log.all();
        EXPECT_EQ(log.all().find(WebDavServer::kUser), std::string::npos) << log.all();
    }
    EXPECT_TRUE(std::filesystem::is_directory(server->root() + "/Tomblight")) << "sign-in makes the game's folder";
}

TEST_F(WebDavTest, WhatOneDeviceStoresAnotherFetches) {
    auto first = device();
    auto [status, fresh] = first->open("SaveGame");
    ASSERT_EQ(status, RequestStatus::Success);
    EXPECT_EQ(first->read(fresh), std::pair(RequestStatus::Success, std::string())) << "never written: empty";
    ASSERT_EQ(first->commit(fresh, "4|1|1|3|1|1|2|25|3|"), RequestStatus::Success);
    EXPECT_EQ(onServer("SaveGame"), "4|1|1|3|1|1|2|25|3|") << "a plain file in the game's folder";

    auto second = device();
    EXPECT_EQ(second->fetch("SaveGame"), std::pair(RequestStatus::Success, std::string("4|1|1|3|1|1|2|25|3|")));
    ASSERT_EQ(second->store("SaveGame", "5|1|1|"), RequestStatus::Success);
    // The first device still has its own older commit in its cache. Getting the newer text shows
    // that the server is asked first while it can be reached.
    EXPECT_EQ(first->fetch("SaveGame"), std::pair(RequestStatus::Success, std::string("5|1|1|")));
}

TEST_F(WebDavTest, ACommitOverAnotherDevicesChangeIsRefused) {
    auto mine = device();
    auto other = device();
    ASSERT_EQ(mine->store("SaveGame", "old"), RequestStatus::Success);
    // The order matters: this open notes the version "old", and the other device then replaces it.
    // The commit below is therefore made against a version the server no longer has.
    auto [s1, opened] = mine->open("SaveGame");
    ASSERT_EQ(s1, RequestStatus::Success);
    ASSERT_EQ(other->store("SaveGame", "theirs"), RequestStatus::Success);

    LogCapture log;
    EXPECT_EQ(mine->commit(opened, "mine"), RequestStatus::Conflict);
    EXPECT_EQ(onServer("SaveGame"), "theirs") << "the other device's progress is not overwritten";
    ASSERT_EQ(log.lines.size(), 1u) << log.all();
    EXPECT_NE(log.lines[0].find("changed since it was read"), std::string::npos) << log.lines[0];
}

// Both devices commit over the same version; the second is refused and waits in its cache. Its
// next open keeps the copy with the longer play time, and the server ends up with that one.
TEST_F(WebDavTest, TheNextOpenKeepsTheCopyWithTheLongestPlayTime) {
    struct Case {
        int mineMinutes, theirsMinutes;
        const char* kept;
    };
    // 20 minutes against 5 keeps "mine", 5 against 20 keeps "theirs", and the tie at 10 goes to
    // the copy already on the server. The rounds share one server, so later ones start with a
    // SaveGame left by the round before, but their new devices have empty caches.
    for (Case c : {Case{20, 5, "mine"}, Case{5, 20, "theirs"}, Case{10, 10, "theirs"}}) {
        SCOPED_TRACE(std::to_string(c.mineMinutes) + " against " + std::to_string(c.theirsMinutes));
        auto mine = device();
        auto other = device();
        auto [s1, opened] = mine->open("SaveGame");
        ASSERT_EQ(s1, RequestStatus::Success);
        // Stored after mine has opened the file, so that the commit on the next line conflicts.
        // Swapping these steps would leave nothing to settle.
        ASSERT_EQ(other->store("SaveGame", "theirs", playedFor(c.theirsMinutes)), RequestStatus::Success);
        ASSERT_EQ(mine->commit(opened, "mine", playedFor(c.mineMinutes)), RequestStatus::Conflict);

        // Starts after the refused commit, which logs a line of its own. Only the line about
        // settling the two copies is counted.
        LogCapture log;
        auto [s2, settled] = mine->open("SaveGame");
        ASSERT_EQ(s2, RequestStatus::Success);
        EXPECT_EQ(mine->read(settled).second, c.kept);
        // The kept copy brings its own play time along, so 20 against 5 gives 20 minutes. The
        // times are not added together.
        EXPECT_EQ(settled.playedTime, std::chrono::minutes(std::max(c.mineMinutes, c.theirsMinutes)));
        EXPECT_EQ(onServer("SaveGame"), c.kept);
        EXPECT_EQ(other->fetch("SaveGame").second, c.kept) << "both devices see the same copy";
        ASSERT_EQ(log.lines.size(), 1u) << log.all();
        EXPECT_NE(log.lines[0].find("changed here and on another device"), std::string::npos) << log.lines[0];
    }
}

// The server goes away: this device reads its cache, a commit waits there, and the next open
// that reaches the server again puts it up. A device without a cache gets nothing.
TEST_F(WebDavTest, WhileTheServerIsDownTheCacheAnswersAndACommitWaits) {
    auto mine = device();
    // Signs in while the server is still up but never opens the file. Its later failure is thus
    // due to the empty cache and not to a missing sign-in.
    auto fresh = device();
    ASSERT_EQ(mine->store("SaveGame", "before"), RequestStatus::Success);
    server->stop();

    LogCapture log;
    auto [status, cached] = mine->open("SaveGame");
    ASSERT_EQ(status, RequestStatus::Success);
    EXPECT_TRUE(cached.fromCache);
    EXPECT_EQ(mine->read(cached).second, "before");
    ASSERT_EQ(log.lines.size(), 1u) << log.all();
    EXPECT_NE(log.lines[0].find("cannot be reached"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("read from this device's cache"), std::string::npos) << log.lines[0];

    // This source rules out the cache, so the same file that opened a moment ago now reports the
    // network error.
    EXPECT_EQ(mine->open("SaveGame", DataSource::ReadNetworkOnly).first, RequestStatus::NetworkError);
    EXPECT_EQ(fresh->open("SaveGame").first, RequestStatus::NetworkError) << "nothing cached there";
    // The error says that the server did not get the data. The text is still kept on the device,
    // as the next line shows.
    EXPECT_EQ(mine->commit(cached, "offline"), RequestStatus::NetworkError);
    EXPECT_EQ(mine->fetch("SaveGame").second, "offline") << "the cache holds the commit";

    // The server comes back on the same port and folder, so the URL the devices were given still
    // works and "before" is still there.
    ASSERT_TRUE(server->start());
    // Read before any device opens the file: the waiting commit goes up with the next open, not as
    // soon as the server returns.
    EXPECT_EQ(onServer("SaveGame"), "before");
    EXPECT_EQ(mine->fetch("SaveGame"), std::pair(RequestStatus::Success, std::string("offline")));
    EXPECT_EQ(onServer("SaveGame"), "offline") << "the open put the waiting commit up";
    // The device that had no cached copy gets the offline text too, so it really came by way of
    // the server.
    EXPECT_EQ(fresh->fetch("SaveGame").second, "offline");
}

TEST_F(WebDavTest, AchievementsAreEarnedOnTheServer) {
    writeText(data.dir.file("config/services.json"), R"({"achievementIds": "CgkIr9D4y5sOEAIQAQ, second"})");
    // Has to follow the write, so that the list just written is the one loaded. The two ids are
    // separated by a comma and a space, and the space does not become part of the second id.
    GameConfig::reload();
    auto mine = device();
    // Stays empty until the callback runs, which tells "no answer yet" apart from any status. The
    // callbacks here capture locals by reference, so the test waits for them before it goes on.
    std::optional<RequestStatus> unlocked;
    mine->services.unlockAchievement("second", [&](RequestStatus s) { unlocked = s; });
    ASSERT_TRUE(mine->stepUntil([&] { return unlocked.has_value(); }));
    EXPECT_EQ(*unlocked, RequestStatus::Success);

    // A second device with its own cache sees the unlock, so the earned state is kept on the
    // server. The list follows the order of the configuration, with the id that was not unlocked
    // first.
    auto other = device();
    std::vector<Achievement> list;
    other->services.loadAchievements([&](RequestStatus s, std::vector<Achievement> a) {
        EXPECT_EQ(s, RequestStatus::Success);
        list = std::move(a);
    });
    // A filled list is the sign that the answer came. That works because two achievements are
    // configured; an empty answer would look like none at all.
    ASSERT_TRUE(other->stepUntil([&] { return !list.empty(); }));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, "CgkIr9D4y5sOEAIQAQ");
    EXPECT_FALSE(list[0].earned);
    EXPECT_EQ(list[1].id, "second");
    EXPECT_TRUE(list[1].earned);
}

// The certificate is checked: one that no authority vouches for ends the sign-in before the
// credentials are sent.
TEST(WebDavTls, AServerWhoseCertificateCannotBeVerifiedIsNotSignedInTo) {
    REQUIRE_RCLONE();
    if (!WebDavServer::onPath("openssl")) GTEST_SKIP() << "openssl is not installed; it makes the test's certificate";
    DataDirScope data;
    // Declared before the device, so the device is destroyed first, while the server is still
    // running.
    WebDavServer server(true);
    ASSERT_TRUE(server.running());
    WebDavSettings s;
    s.url = server.url();
    s.user = WebDavServer::kUser;
    s.password = WebDavServer::kPassword;
    Device d(makeWebDavBackend(s, data.dir.file("cache")));
    LogCapture log;
    EXPECT_FALSE(d.signIn());
    ASSERT_EQ(log.lines.size(), 1u) << log.all();
    // The single line has to name the https address and the certificate, so that a reader can tell
    // this failure from a wrong password.
    EXPECT_NE(log.lines[0].find("https://127.0.0.1:"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("certificate"), std::string::npos) << log.lines[0];
}

}  // namespace
}  // namespace tl::test
