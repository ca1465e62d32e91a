// The cloud copy of the progress over the games-services fake: stores and fetches, their
// directions when they overlap, the sign-in they wait for, texts that are not cloud texts or come
// from a game with another number of levels, the splash's 11 seconds and the achievements panel.
#include <memory>

#include "ProgressFixture.h"
#include "platform/services/FakeGamesBackend.h"
#include "platform/services/SavedGameFolder.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"
#include "progress/AchievementsPanel.h"
#include "progress/DevScreen.h"
#include "progress/GPGSIds.h"
#include "progress/PuebaGP.h"

namespace tl::test {
namespace {

// Runs the real cloud component and GamesServices over a fake backend. Requests wait in the fake
// until a test releases them, so each test decides when, in which order and with which status the
// service answers.
class CloudSaveTest : public ProgressTest {
protected:
    // Not owned: the constructor moves the backend into GamesServices, and this pointer stays
    // usable only while that system keeps it.
    FakeGamesBackend* fake = nullptr;

    CloudSaveTest() {
        auto backend = std::make_unique<FakeGamesBackend>();
        fake = backend.get();
        world.system<GamesServices>().setBackend(std::move(backend));
    }

    /// The game data with n fresh level records and its cloud component (and the splash's, if asked).
    PuebaGP& makeCloud(std::size_t n, bool splash = false) {
        World::Batch batch(world);
        // The false leaves out the recording cloud component, so that the PuebaGP added below is
        // the one the game data works with.
        DataManager& dm = makeGameData(n, false);
        if (splash) dm.gameObject().addComponent<DevScreen>();
        return dm.gameObject().addComponent<PuebaGP>();
    }
    // Initialize only asks for the sign-in; answer() then grants it. Tests that start here
    // therefore begin with no request waiting and can count their own from index 0.
    PuebaGP& signedIn(std::size_t n) {
        PuebaGP& cloud = makeCloud(n);
        cloud.Initialize();
        answer();
        EXPECT_TRUE(world.system<GamesServices>().signedIn());
        return cloud;
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step(1.0f / 60);
    }
    /// Answers the waiting request at index, then runs the frames that carry its completion on
    /// (a read answers at the pump after the open's completion asked for it).
    void answer(std::size_t index = 0, RequestStatus status = RequestStatus::Success) {
        // A released request leaves the waiting list and the later ones move up, so index is a
        // position at the time of this call, not a lasting id.
        fake->release(index, status);
        step(2);
    }
    // Replaces the whole saved game, so a test can change the server's text between two requests
    // without going through a store.
    void onServer(const std::string& text) {
        fake->savedGames["SaveGame"] = SavedGameSnapshot{"SaveGame", Bytes(text.begin(), text.end()), "7", "", {}, false};
    }
    // A saved game that was never made reads as "(none)", which keeps it apart from one that
    // exists with no bytes in it.
    std::string serverText() const {
        auto it = fake->savedGames.find("SaveGame");
        return it == fake->savedGames.end() ? "(none)" : std::string(it->second.data.begin(), it->second.data.end());
    }
    // One answer is enough for a fetch, as the read follows the open within the frames answer()
    // runs. A store needs two answers, one for the open and one for the commit.
    void fetch(PuebaGP& cloud) {
        cloud.OpenSaveToCloud(false);
        answer();
    }
    /// The game data's progress as a record: the total, the volumes and the level records.
    static PlayerData progressOf(PuebaGP& cloud) {
        // levelsOf fills only the three level lists and leaves the total and the volumes at 0, so
        // these are copied separately.
        PlayerData d = levelsOf(*cloud.dataManager);
        d.totalStars = cloud.dataManager->totalStars;
        d.music = cloud.dataManager->music;
        d.sfx = cloud.dataManager->sfx;
        return d;
    }
    // The counterpart of progressOf: it changes the live game data only, without a save or a cloud
    // request.
    static void setProgress(PuebaGP& cloud, const PlayerData& d) {
        setLevels(*cloud.dataManager, d);
        cloud.dataManager->totalStars = d.totalStars;
        cloud.dataManager->music = d.music;
        cloud.dataManager->sfx = d.sfx;
    }
};

TEST_F(CloudSaveTest, NotSignedInNoRequestIsMade) {
    {
        SCOPED_TRACE("before Initialize");
        PuebaGP& cloud = makeCloud(2);
        // Without a sign-in under way these two calls are dropped, not kept for later.
        cloud.OpenSaveToCloud(true);
        cloud.OpenSaveToCloud(false);
        EXPECT_TRUE(fake->pending().empty());
        // The first game data must be gone before the second is made, or two cloud components
        // would live in the world at once.
        world.destroy(cloud.gameObject());
        world.endFrame();
    }
    SCOPED_TRACE("the sign-in refused, with requests asked while it ran");
    PuebaGP& cloud = makeCloud(2);
    cloud.Initialize();
    // Asked while the sign-in is still waiting, so it is held back; the refusal on the next line
    // must discard it.
    cloud.OpenSaveToCloud(false);
    answer(0, RequestStatus::AuthenticationError);
    cloud.OpenSaveToCloud(true);
    cloud.OpenSaveToCloud(false);
    // Gives a request that was held back by mistake two frames to reach the fake before the list
    // is checked.
    step(2);
    EXPECT_TRUE(fake->pending().empty());
}

// The menu's first load comes before a slow sign-in ends; its fetch must not be lost.
TEST_F(CloudSaveTest, RequestsAskedDuringTheSignInAreMadeInOrderOnceItSucceeds) {
    PuebaGP& cloud = makeCloud(2);
    cloud.Initialize();
    cloud.OpenSaveToCloud(false);
    cloud.OpenSaveToCloud(true);
    cloud.OpenSaveToCloud(true);  // the same as the one before: one store builds the latest text anyway
    // All three calls are held by the game's side; the service has seen nothing but the sign-in.
    EXPECT_EQ(fake->pending(), std::vector<std::string>{"sign in"});
    onServer("4|1|1|3|1|1|2|25|3|");
    answer();
    // Three calls became two opens: the fetch first, then one store for the two equal ones in a
    // row.
    EXPECT_EQ(fake->pending(), (std::vector<std::string>{"open SaveGame", "open SaveGame"}));
    // Answers index 0, the fetch. The store's open is still waiting, so the values checked next
    // can only come from the server's text.
    answer();
    EXPECT_EQ(progressOf(cloud), (PlayerData{4, {3, 1}, {1, 2}, {25, 3}, 1, 1}));
}

TEST_F(CloudSaveTest, AStoreCommitsTheProgressAsItIsWhenTheSavedGameOpens) {
    PuebaGP& cloud = signedIn(2);
    // These older values would give "1|0.5|0.5|1|0|5|0|7|0|". Seeing them in the commit would mean
    // the text was built when the store was asked.
    setProgress(cloud, PlayerData{1, {1, 0}, {5, 0}, {7, 0}, 0.5f, 0.5f});
    cloud.OpenSaveToCloud(true);
    setProgress(cloud, PlayerData{4, {3, 1}, {1, 2}, {25, 3}, 1, 1});  // before the service answers
    LogCapture log;
    answer();
    // The size follows from the text: nine fields with ten digits in all (only 25 has two) and
    // nine separators make 19 bytes.
    EXPECT_EQ(fake->pending(), std::vector<std::string>{"commit SaveGame 19 bytes"});
    EXPECT_EQ(log.lines, std::vector<std::string>{"cloud save: 4|1|1|3|1|1|2|25|3|"});
    EXPECT_FALSE(cloud.lastText()) << "not stored yet";
    // The second answer completes the commit. Only then does lastText hold the text, so it tells
    // what the server is known to have.
    answer();
    EXPECT_EQ(serverText(), "4|1|1|3|1|1|2|25|3|");
    EXPECT_EQ(cloud.lastText(), "4|1|1|3|1|1|2|25|3|");
}

// Leaving a won level saves twice in a row; the second must not commit on what the first replaced.
TEST_F(CloudSaveTest, AStoreAskedWhileOneRunsFollowsItOnceWithTheLatestProgress) {
    PuebaGP& cloud = signedIn(2);
    setProgress(cloud, PlayerData{1, {1, 0}, {5, 0}, {7, 0}, 0.5f, 0.5f});
    // The first call opens the saved game at once. The other two find a store running and merge
    // into a single one that follows it.
    cloud.OpenSaveToCloud(true);
    cloud.OpenSaveToCloud(true);
    cloud.OpenSaveToCloud(true);
    EXPECT_EQ(fake->pending(), std::vector<std::string>{"open SaveGame"});
    // Completes the first open, which fixes the text of the first commit with the old progress.
    answer();
    answer();  // the first commit
    EXPECT_EQ(serverText(), "1|0.5|0.5|1|0|5|0|7|0|");
    // The following store has already asked for its open but has not been answered, so it still
    // picks up these values.
    setProgress(cloud, PlayerData{4, {3, 1}, {1, 2}, {25, 3}, 1, 1});
    EXPECT_EQ(fake->pending(), std::vector<std::string>{"open SaveGame"}) << "one store for the two asked";
    // One answer for the second open and one for its commit; after them no third store may appear.
    answer();
    answer();
    EXPECT_TRUE(fake->pending().empty());
    EXPECT_EQ(serverText(), "4|1|1|3|1|1|2|25|3|");
    EXPECT_EQ(cloud.lastText(), "4|1|1|3|1|1|2|25|3|");
}

TEST_F(CloudSaveTest, AFetchPutsTheCloudTextIntoTheGameData) {
    struct Case {
        const char* text;
        PlayerData expected;
    };
    const std::vector<Case> cases = {
        {"4|1|1|3|1|1|2|25|3|", {4, {3, 1}, {1, 2}, {25, 3}, 1, 1}},
        {"2|0.75|0.5|2|0|0|0|41|0|", {2, {2, 0}, {0, 0}, {41, 0}, 0.75f, 0.5f}},
    };
    PuebaGP& cloud = signedIn(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Puts different values in before each case, so that a fetch that changed nothing could
        // not pass on what the previous case left.
        setProgress(cloud, sampleRecord(2, 9));
        onServer(c.text);
        LogCapture log;
        fetch(cloud);
        EXPECT_EQ(progressOf(cloud), c.expected);
        EXPECT_EQ(log.lines, std::vector<std::string>{"cloud load: " + std::string(c.text)});
        EXPECT_EQ(cloud.lastText(), c.text);
        // A fetch changes the game data in memory and does not write to disk itself.
        EXPECT_FALSE(fileExists()) << "the save file gets the values at the next save";
    }
}

// Read with this game's two levels, a three-level text would put minutes into stars.
TEST_F(CloudSaveTest, ATextFromAGameWithAnotherNumberOfLevelsFillsTheLevelsBothHave) {
    struct Case {
        const char* text;
        PlayerData expected;  // level 1 keeps its 9 stars... when the text has no level 1
        const char* note;
    };
    // The first text has 12 fields, 3 + 3 * 3, so three levels: stars 3 2 1, minutes 1 2 3,
    // seconds 10 20 30. Two levels take the first two of each group. The second has 6 fields and
    // one level, so level 0 becomes 3 stars and 1:25 while level 1 keeps the 2 stars, 4 minutes
    // and 5 seconds it had.
    const std::vector<Case> cases = {
        {"9|1|1|3|2|1|1|2|3|10|20|30|", {9, {3, 2}, {1, 2}, {10, 20}, 1, 1}, "holds 3 levels and this game has 2: the first 2"},
        {"3|1|1|3|1|25|", {3, {3, 2}, {1, 4}, {25, 5}, 1, 1}, "holds 1 levels and this game has 2: the first 1"},
    };
    PuebaGP& cloud = signedIn(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both levels start with values that differ from the texts, which shows which entries were
        // taken and which were kept.
        setProgress(cloud, PlayerData{5, {1, 2}, {3, 4}, {5, 5}, 0.5f, 0.5f});
        onServer(c.text);
        LogCapture log;
        fetch(cloud);
        EXPECT_EQ(progressOf(cloud), c.expected);
        // The note about the level count comes first and one more line follows it; a text of the
        // right length logs a single line.
        ASSERT_EQ(log.lines.size(), 2u);
        EXPECT_NE(log.lines[0].find(c.note), std::string::npos) << log.lines[0];
    }
}

TEST_F(CloudSaveTest, FetchedValuesAreBroughtIntoRange) {
    PuebaGP& cloud = signedIn(1);
    // In field order: total 9, music 2, sound -1, then for the one level 7 stars, -3 minutes and
    // 99 seconds. Each of them is out of range.
    onServer("9|2|-1|7|-3|99|");
    LogCapture log;
    fetch(cloud);
    // Stars 7 become 3, the total 9 becomes 3, and the volumes are cut to 1 and 0. The time is not
    // clamped part by part: 99 seconds do not become 59, the whole time goes back to 0:00.
    EXPECT_EQ(progressOf(cloud), (PlayerData{3, {3}, {0}, {0}, 1, 0}));
    // Minutes and seconds count as one time, so five corrections are logged for six bad fields,
    // and the text makes the sixth line.
    EXPECT_EQ(log.lines.size(), 6u) << "stars, time, total, two volumes, and the text";
}

TEST_F(CloudSaveTest, AFailedRequestOrATextThatIsNotACloudTextChangesNothingAndLogsOneLine) {
    PuebaGP& cloud = signedIn(2);
    const PlayerData before = sampleRecord(2, 3);
    setProgress(cloud, before);
    struct Case {
        std::string name, text;
        RequestStatus status;
        std::string line;
    };
    // The first three cases carry a good text, so only the status can stop it; the others answer
    // with success and must fail on the text. The huge body fills kMaxSavedGameBytes to the last
    // byte, since "|1|1|" is the 5 bytes left free, and has a legal count of three fields, so the
    // refusal comes from field 0.
    const std::vector<Case> cases = {
        {"down", "4|1|1|3|1|1|2|25|3|", RequestStatus::NetworkError, "answered network error"},
        {"refused", "4|1|1|3|1|1|2|25|3|", RequestStatus::AuthenticationError, "answered authentication error"},
        {"hung", "4|1|1|3|1|1|2|25|3|", RequestStatus::TimedOut, "answered timed out"},
        {"never written", "", RequestStatus::Success, "holds no progress yet; nothing is taken"},
        {"an error page", "<html>502 Bad Gateway</html>", RequestStatus::Success, "is not a cloud text: it does not end"},
        {"a field short", "4|1|1|3|1|1|2|25|", RequestStatus::Success, "it has 8 fields"},
        {"a word", "4|1|1|3|x|1|2|25|3|", RequestStatus::Success, "field 4 (stars of level 1) is \"x\""},
        {"a huge body", std::string(kMaxSavedGameBytes - 5, '<') + "|1|1|", RequestStatus::Success,
         "field 0 (total stars) is \"<<<<<<<<<<<<<<<<<<<<<<<<...\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onServer(c.text);
        LogCapture log;
        cloud.OpenSaveToCloud(false);
        answer(0, c.status);
        // A fetch that failed is given up; no new request is made for it.
        EXPECT_TRUE(fake->pending().empty());
        EXPECT_EQ(progressOf(cloud), (PlayerData{before.totalStars, before.levelStats, before.minTimer, before.secTimer,
                                                 before.music, before.sfx}));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.line), std::string::npos) << log.lines[0];
        // Keeps the huge body out of the log: the message may quote only a short piece of the
        // field.
        EXPECT_LT(log.lines[0].size(), 300u);
        // No case here succeeds, so lastText stays unset throughout; a refused text must not count
        // as one the cloud holds.
        EXPECT_FALSE(cloud.lastText());
    }
}

// Each completion acts on its own request's direction, whatever the order the service answers in.
TEST_F(CloudSaveTest, AStoreRightAfterAFetchBothCompleteInEitherOrder) {
    for (bool fetchAnsweredFirst : {true, false}) {
        SCOPED_TRACE(fetchAnsweredFirst ? "the fetch answered first" : "the store answered first");
        // Clears the objects of the previous pass, so that only one cloud component answers to the
        // service.
        for (GameObject* r : world.roots()) world.destroy(*r);
        world.endFrame();
        PuebaGP& cloud = makeCloud(2);
        cloud.Initialize();  // the client stays signed in from the first pass
        // Only the first pass has a sign-in to answer. In the second the list may be empty, and
        // releasing from it would be wrong.
        if (!fake->pending().empty()) answer();
        setProgress(cloud, PlayerData{1, {1, 0}, {2, 0}, {3, 0}, 0.5f, 0.5f});
        onServer("4|1|1|3|1|1|2|25|3|");
        // A fetch does not hold up a store: both opens wait side by side, the fetch at index 0 and
        // the store at index 1.
        cloud.OpenSaveToCloud(false);
        cloud.OpenSaveToCloud(true);
        EXPECT_TRUE(cloud.isSaving) << "the direction of the latest request";
        // Releasing index 1 first leaves the fetch at index 0, so the next line answers the
        // remaining open in both passes.
        answer(fetchAnsweredFirst ? 0 : 1);
        answer(0);
        // By now the fetch is finished, and only the commit of the store is left.
        ASSERT_EQ(fake->pending().size(), 1u);
        // Compares the beginning only, because the byte count differs between the passes: 19 for
        // the fetched progress, 22 for the old one.
        EXPECT_EQ(fake->pending()[0].rfind("commit SaveGame", 0), 0u) << fake->pending()[0];
        answer();
        // The same in both passes: even when the store was answered first, the later fetch still
        // fills the game data from the server's old text, as the commit has not been answered yet.
        EXPECT_EQ(progressOf(cloud), (PlayerData{4, {3, 1}, {1, 2}, {25, 3}, 1, 1})) << "the fetch read";
        // The store's text is the progress of the moment its saved game opened.
        EXPECT_EQ(serverText(), fetchAnsweredFirst ? "4|1|1|3|1|1|2|25|3|" : "1|0.5|0.5|1|0|2|0|3|0|");
    }
}

TEST_F(CloudSaveTest, TheSplashOpensTheMenuAfter11SecondsWhenTheServiceNeverAnswers) {
    std::vector<std::string> built;
    world.scenes().setBuildList({"Splash", "Menu"});
    // Stands in for the scene files: it notes each scene that is built and gives only scene 0 the
    // splash and the cloud component. The menu stays empty.
    world.scenes().setSource([&](World&, const SceneInfo& s) {
        built.push_back(s.name);
        if (s.number == 0) makeCloud(1, true);
        return true;
    });
    ASSERT_TRUE(world.loadSceneNow(*world.scenes().lookup(0)));
    while (world.clock().time() < DevScreen::kSeconds - 0.05) step();
    // The loop stops at most 0.05 seconds before the limit, so the splash must still be showing
    // here.
    EXPECT_EQ(world.scenes().active().name, "Splash");
    // Six frames are 0.1 seconds, enough to pass the 0.05 that were left and to let the scene
    // change happen.
    step(6);
    EXPECT_EQ(world.scenes().active().name, "Menu");
    EXPECT_EQ(built, (std::vector<std::string>{"Splash", "Menu"}));
    EXPECT_EQ(fake->pending(), std::vector<std::string>{"sign in"}) << "never answered";
    // Twelve more seconds are longer than the whole wait, so a timer that survived the change or
    // started again would load the menu a second time.
    step(60 * 12);
    EXPECT_EQ(built.size(), 2u) << "the menu opens once";
}

// Adds a panel template to the signed-out cloud component. The key makes a copy of it, the copy
// shows the state of the achievement request, and the key pressed again removes the copy.
class AchievementsPanelTest : public CloudSaveTest {
protected:
    PuebaGP* cloud = nullptr;

    AchievementsPanelTest() {
        registerUiTypes();
        registerProgressTypes();
        cloud = &makeCloud(1);
        // The panel is a template, not a live object: panel() does not find it, so a null there
        // means that no copy is open.
        GameObject& panel = world.createTemplate("Panel");
        auto& p = panel.addComponent<AchievementsPanel>();
        GameObject& state = world.createObject("State", &panel);
        p.stateText = &state.addComponent<ui::Text>();
        p.earnedMark = &world.createObject("Lit", &panel);
        // Each state gets a text of its own, so the shown text tells the states apart. Only the
        // earned state has a Spanish one, as no other state is checked in Spanish.
        p.askingEn = "Asking";
        p.earnedEn = "Earned";
        p.earnedSp = "Conseguido";
        p.notEarnedEn = "Not earned yet";
        p.signedOutEn = "Not signed in";
        p.unavailableEn = "No answer";
        cloud->achievementsPanel.root = &panel;
    }
    // Holds the key for a single frame. If it stayed in keys, later steps could see it again and
    // toggle the panel once more.
    void pressG() {
        keys = {PuebaGP::kAchievementsKey};
        step();
        keys.clear();
    }
    AchievementsPanel* panel() const { return world.findObjectOfType<AchievementsPanel>(); }
    // Reads the text of the open copy, and gives a fixed text instead of following a null pointer
    // when no panel is open.
    std::string shown() const { return panel() ? panel()->stateText->text : "(no panel)"; }
};

TEST_F(AchievementsPanelTest, TheKeyGShowsWhetherTheAchievementIsEarnedAndClosesThePanel) {
    pressG();
    // Without a sign-in the panel shows its final state at once instead of asking the service.
    EXPECT_EQ(shown(), "Not signed in") << "before any sign-in";
    pressG();
    EXPECT_EQ(panel(), nullptr);

    cloud->Initialize();
    answer();
    struct Case {
        bool earned;
        RequestStatus status;
        bool spanish;
        const char* text;
    };
    // The third case has the achievement earned on the server but the request fails: the panel
    // must say that it has no answer, neither earned nor not earned.
    for (Case c : {Case{true, RequestStatus::Success, false, "Earned"}, Case{false, RequestStatus::Success, false, "Not earned yet"},
                   Case{true, RequestStatus::NetworkError, false, "No answer"}, Case{true, RequestStatus::Success, true, "Conseguido"}}) {
        SCOPED_TRACE(c.text);
        // The fake keeps its earned set between cases, so it is emptied before each one.
        fake->earned.clear();
        if (c.earned) fake->earned.insert(GPGSIds::achievement_logged_in());
        cloud->dataManager->spanish = c.spanish;
        pressG();
        // Holds in the Spanish case as well: no Spanish text was set for this state, so the
        // English one shows.
        EXPECT_EQ(shown(), "Asking");
        answer(0, c.status);
        EXPECT_EQ(shown(), c.text);
        // The mark needs both the achievement and a successful answer; a failed request leaves it
        // off even if the server has it earned.
        EXPECT_EQ(panel()->earnedMark->activeSelf(), c.earned && c.status == RequestStatus::Success);
        pressG();
        EXPECT_EQ(panel(), nullptr) << "the key closes it again";
    }
}

}  // namespace
}  // namespace tl::test
