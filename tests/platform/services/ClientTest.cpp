// The client over the test fake: completions run only at the pump, in the order the backend
// finishes; names, sign-in and handles are checked before anything reaches the backend.
#include "ServicesFixture.h"
#include "platform/services/FakeGamesBackend.h"

namespace tl::test {
namespace {

// A Device over a fake backend that holds every request until the test releases it. The helpers
// write one line to events for each completion, so a test can compare which ones ran, in what
// order and with what status.
class ClientTest : public ::testing::Test {
protected:
    DataDirScope data;
    // Borrowed: ownership of the backend moves into the Device, so this is good only while d
    // lives.
    FakeGamesBackend* fake = nullptr;
    std::unique_ptr<Device> d;
    std::vector<std::string> events;

    ClientTest() {
        // The two ids are the ones the achievements test expects back, in this order. They are
        // written and reloaded before the Device is made.
        writeText(data.dir.file("config/services.json"), R"({"achievementIds": "first, second"})");
        GameConfig::reload();
        auto backend = std::make_unique<FakeGamesBackend>();
        fake = backend.get();
        d = std::make_unique<Device>(std::move(backend));
    }
    /// Releases everything waiting and runs one frame.
    void settle() {
        fake->releaseAll();
        d->step();
    }
    // Leaves nothing in events, so tests that sign in first need not allow for it. A failed ASSERT
    // returns only from this helper; the test itself carries on.
    void signIn() {
        d->services.signIn([](bool) {});
        settle();
        ASSERT_TRUE(d->services.signedIn());
    }
    // The name and the callback are captured by copy because the completion runs in a later frame,
    // after this call has returned. The callback runs on failure too, so it must not assume an
    // open game.
    void open(const std::string& name, std::function<void(RequestStatus, SavedGame)> then = {}) {
        d->services.open(name, DataSource::ReadCacheOrNetwork, ConflictResolutionStrategy::UseLongestPlaytime,
                         d->checked<RequestStatus, SavedGame>([this, name, then](RequestStatus s, SavedGame g) {
                             events.push_back("opened " + name + " " + std::string(statusName(s)));
                             if (then) then(s, g);
                         }));
    }
    // The event carries the name of the game passed in, not of the one handed back, so it reads
    // the same whatever the outcome.
    void commit(const SavedGame& g, const std::string& text) {
        d->services.commit(g, bytesOf(text), {}, d->checked<RequestStatus, SavedGame>([this, g](RequestStatus s, SavedGame) {
                               events.push_back("committed " + g.name + " " + std::string(statusName(s)));
                           }));
    }
    // A refused read yields no text, which leaves two spaces in the event: "read  bad input".
    void read(const SavedGame& g) {
        d->services.read(g, d->checked<RequestStatus, Bytes>([this](RequestStatus s, Bytes b) {
            events.push_back("read " + textOf(b) + " " + std::string(statusName(s)));
        }));
    }
};

TEST_F(ClientTest, CompletionsRunAtThePumpInTheOrderTheyAreReleased) {
    d->services.signIn(d->checked<bool>([this](bool ok) { events.push_back(ok ? "signed in" : "not signed in"); }));
    EXPECT_EQ(fake->pending(), std::vector<std::string>{"sign in"});
    fake->release(0);
    EXPECT_TRUE(events.empty()) << "released, but not pumped yet";
    d->stepUntil([&] { return !events.empty(); });
    EXPECT_EQ(d->framesWaited, 1);

    open("A");
    open("B");
    open("C");
    EXPECT_EQ(fake->pending(), (std::vector<std::string>{"open A", "open B", "open C"}));
    // The index counts what is still pending. With A, B and C waiting, 2 releases C and 0 releases
    // A; B is then alone, so the later release(0) is B's.
    fake->release(2);
    fake->release(0, RequestStatus::NetworkError);
    // Only the sign-in is there: a release alone runs no completion.
    EXPECT_EQ(events.size(), 1u);
    d->stepUntil([&] { return events.size() == 3; });
    fake->release(0);
    d->stepUntil([&] { return events.size() == 4; });
    EXPECT_EQ(events, (std::vector<std::string>{"signed in", "opened C success", "opened A network error",
                                                "opened B success"}));
}

// A fetch asked before a store and answered after it: each completion acts on its own request,
// and a commit over a version that has moved on is a conflict, as on a server.
TEST_F(ClientTest, OverlappingOpensEachActOnTheirOwnSavedGame) {
    signIn();
    fake->savedGames["SaveGame"] = SavedGameSnapshot{"SaveGame", bytesOf("cloud"), "7", "", {}, false};
    SavedGame fetchHandle, storeHandle;
    open("SaveGame", [&](RequestStatus, SavedGame g) { fetchHandle = g; });
    open("SaveGame", [&](RequestStatus, SavedGame g) { storeHandle = g; });
    // Released in the reverse of the order asked, so each callback gets the right game only if
    // completions are tied to their own requests.
    fake->release(1);
    fake->release(0);
    d->step();
    ASSERT_TRUE(fetchHandle.isOpen() && storeHandle.isOpen());
    EXPECT_NE(fetchHandle.handle, storeHandle.handle);

    commit(storeHandle, "stored");
    settle();
    // The store has moved the saved game on, yet this handle still reads "cloud", the content from
    // when it was opened. Its commit must then end in a conflict and leave "stored" in place.
    read(fetchHandle);
    commit(fetchHandle, "stale");
    settle();
    EXPECT_EQ(textOf(fake->savedGames["SaveGame"].data), "stored");
    // Skips the two "opened" events, whose order is not the point here.
    EXPECT_EQ(std::vector<std::string>(events.begin() + 2, events.end()),
              (std::vector<std::string>{"committed SaveGame success", "read cloud success",
                                        "committed SaveGame conflict"}));
}

TEST_F(ClientTest, ACommittedSavedGameIsClosed) {
    signIn();
    SavedGame g;
    open("SaveGame", [&](RequestStatus, SavedGame opened) { g = opened; });
    settle();
    commit(g, "once");
    settle();
    LogCapture log;
    // The first commit closed the handle that g still carries, so both uses must be refused before
    // they reach the backend. Each is expected to leave one line in the log.
    commit(g, "twice");
    read(g);
    EXPECT_TRUE(fake->pending().empty());
    d->step();
    EXPECT_EQ(std::vector<std::string>(events.begin() + 2, events.end()),
              (std::vector<std::string>{"committed SaveGame bad input", "read  bad input"}));
    EXPECT_EQ(log.lines.size(), 2u) << log.all();
}

TEST_F(ClientTest, NamesThatCouldLeaveTheGamesFolderNeverReachTheBackend) {
    signIn();
    // 65 characters is one more than the longest name accepted further down, which has 64. The
    // last entry gives its length because a plain literal would stop at the null character and
    // lose it.
    const std::string bad[] = {"", "../SaveGame", "a/b", ".hidden", "SaveGame.meta", "achievements.json",
                               "C:\\x", "with space", "caf\xc3\xa9", std::string(65, 'a'), std::string("nul\0", 4)};
    std::vector<std::string> expected;
    for (const auto& name : bad) {
        expected.push_back("opened " + name + " bad input");
        // A new capture for each name, so the single line checked below belongs to this name.
        LogCapture log;
        open(name);
        EXPECT_TRUE(fake->pending().empty()) << name;
        // A refusal is a completion like any other, so a frame has to run before it shows in
        // events.
        d->step();
        ASSERT_EQ(log.lines.size(), 1u) << name;
        EXPECT_NE(log.lines[0].find("is not a saved game's name"), std::string::npos) << log.lines[0];
    }
    EXPECT_EQ(events, expected);
    for (const std::string& name : {std::string("SaveGame"), std::string("slot_2"), std::string("a-b"), std::string(64, 'z')}) {
        open(name);
        EXPECT_EQ(fake->pending(), std::vector<std::string>{"open " + name});
        // Finishes this open so that the next name is again the only one pending.
        settle();
    }
}

TEST_F(ClientTest, BeforeSignInNothingReachesTheBackend) {
    // Called without signIn on purpose: the request must be answered by the client with "not
    // signed in".
    open("SaveGame");
    d->services.loadAchievements([&](RequestStatus s, std::vector<Achievement>) {
        events.push_back("achievements " + std::string(statusName(s)));
    });
    EXPECT_TRUE(fake->pending().empty());
    d->step();
    EXPECT_EQ(events, (std::vector<std::string>{"opened SaveGame not signed in", "achievements not signed in"}));
}

TEST_F(ClientTest, TheAchievementsAreTheConfiguredOnesWithTheirEarnedFlags) {
    signIn();
    // The backend reports one earned id that the configuration lacks. It must not appear in the
    // list, which follows the configured order: "first" unearned, then "second" earned.
    fake->earned = {"second", "not-configured"};
    std::vector<Achievement> list;
    d->services.loadAchievements([&](RequestStatus, std::vector<Achievement> a) { list = std::move(a); });
    settle();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, "first");
    EXPECT_FALSE(list[0].earned);
    EXPECT_EQ(list[1].id, "second");
    EXPECT_TRUE(list[1].earned);

    // Stays empty until the callback runs, so a callback that never came cannot pass for a status.
    std::optional<RequestStatus> unknown;
    d->services.unlockAchievement("not-configured", [&](RequestStatus s) { unknown = s; });
    EXPECT_TRUE(fake->pending().empty());
    d->step();
    EXPECT_EQ(unknown, RequestStatus::BadInput);
}

TEST_F(ClientTest, SavedGamesOnlyWhenTheConfigurationEnablesThem) {
    auto backend = std::make_unique<FakeGamesBackend>();
    // This test has its own Device and backend beside the fixture's. Releases and frames must go
    // to these two; settle() would drive the wrong pair.
    FakeGamesBackend& other = *backend;
    Device plain(std::move(backend), GamesConfiguration{});
    plain.services.signIn([](bool) {});
    // Signing in is completed first, so the refusal below cannot be the one given to a player who
    // is not signed in.
    other.releaseAll();
    plain.step();
    std::optional<RequestStatus> status;
    plain.services.open("SaveGame", DataSource::ReadCacheOrNetwork, ConflictResolutionStrategy::UseLongestPlaytime,
                        [&](RequestStatus s, SavedGame) { status = s; });
    EXPECT_TRUE(other.pending().empty());
    plain.step();
    EXPECT_EQ(status, RequestStatus::InternalError);
}

}  // namespace
}  // namespace tl::test
