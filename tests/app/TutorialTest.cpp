// The Tutorial played through the scripted runner, walking, in English and in Spanish: every
// dialogue is seen in order in the chosen language, each step of the lesson does what its
// dialogue says (the sarcophagus gives its treasure, the flash stuns the mummy, the torch is set,
// the lever opens the door), and the stairs end it with the win panel, no star shown. Escape
// pauses the lesson as it pauses a level.
#include <fstream>

#include "LevelRun.h"

namespace tl::app {
namespace {

/// Cell centres of the tutorial's layout (14 rows, row 0 at the top).
double cx(int col) { return col + 0.5; }
double cy(int row) { return 13 - row + 0.5; }

/// The sentences of the tutorial's dialogues in one language, in the order the lesson meets them.
std::vector<std::string> lesson(const std::string& lang) {
    std::ifstream in(Game::findAssets() + "/scenes/tutorial.texts.json");
    std::string text, line;
    while (std::getline(in, line))
        if (line.rfind("//", 0) != 0) text += line + "\n";
    const json texts = json::parse(text)["texts"];
    std::vector<std::string> out;
    for (const char* d : {"welcome", "sarcophagus", "flash", "torch", "lever", "exit"})
        for (const json& s : texts[d][lang]) out.push_back(s.get<std::string>());
    return out;
}

class Tutorial : public LevelRun, public ::testing::WithParamInterface<const char*> {
protected:
    /// Reads every open dialogue to its end, one Return a sentence.
    json readOn() {
        json s = state();
        for (int i = 0; i < 20 && s["dialogue"]["active"].get<bool>(); ++i) {
            seen.push_back(s["dialogue"]["sentence"].get<std::string>());
            EXPECT_EQ(s["timeScale"], 0) << "the tomb stands still while a dialogue is open";
            run("key Return\nframes 1\n");
            s = state();
        }
        return s;
    }
    /// Walks straight to (x, y) as a player on the keys would, reading dialogues on the way and
    /// flashing the mummy when it comes close; true on arrival.
    bool walk(double x, double y) {
        for (int i = 0; i < 600; ++i) {
            json s = readOn();
            defend();
            const double dx = x - s["player"]["x"].get<double>(), dy = y - s["player"]["y"].get<double>();
            if (std::abs(dx) < 0.15 && std::abs(dy) < 0.15) {
                run("axis 0 0\n");
                return true;
            }
            std::ostringstream step;
            step << "axis " << std::clamp(dx / 0.3, -1.0, 1.0) << " " << std::clamp(dy / 0.3, -1.0, 1.0) << "\nframes 2\n";
            run(step.str());
        }
        run("axis 0 0\n");
        return false;
    }
    std::vector<std::string> seen;
};

TEST_P(Tutorial, IsPlayedThroughWithEveryDialogueInOrderAndEndsWithTheWinPanel) {
    const std::string lang = GetParam();
    start("Tutorial", 3, lang);
    run("wait 0.9\n");
    EXPECT_FALSE(state()["dialogue"]["active"].get<bool>()) << "the first dialogue waits a second";
    run("wait 0.2\n");
    json s = state();
    EXPECT_EQ(s["scene"]["number"], 2);
    EXPECT_EQ(s["language"], lang);
    ASSERT_TRUE(s["dialogue"]["active"].get<bool>());
    EXPECT_EQ(s["dialogue"]["arrows"], json::array());
    for (int i = 0; i < 3; ++i) {
        seen.push_back(state()["dialogue"]["sentence"].get<std::string>());
        run("key Return\nframes 1\n");
    }
    EXPECT_EQ(state()["dialogue"]["arrows"], json({"WayOut", "Passage"})) << "the first dialogue's last sentence shows the way";
    readOn();
    EXPECT_EQ(state()["dialogue"]["arrows"], json::array()) << "and its end hides the arrows";

    // Walk through the passage and face the sarcophagus from below; a tap opens it.
    ASSERT_TRUE(walk(cx(11), cy(8)));
    ASSERT_TRUE(walk(cx(17), cy(6)));
    s = state();
    EXPECT_EQ(s["dialogue"]["arrows"], json({"Sarcophagus"})) << "an arrow points at the sarcophagus";
    EXPECT_EQ(s["hint"], "sarcophagus");
    run("axis 0 1\nframes 1\naxis 0 0\ntap 17.5 9\n");
    for (int i = 0; i < 40 && state()["player"]["treasures"] == -1; ++i) run("wait 0.1\n");
    s = state();
    ASSERT_EQ(s["player"]["treasures"], 0) << "the treasure rose and was taken";
    ASSERT_TRUE(s["mummy"]["active"].get<bool>()) << "and the mummy woke";

    // The mummy walks up; the lesson on the flash opens as it comes close, then the flash stuns it.
    const std::size_t before = seen.size();
    for (int i = 0; i < 100 && seen.size() == before; ++i) {
        run("wait 0.1\n");
        readOn();
    }
    ASSERT_GT(seen.size(), before) << "the mummy brought the lesson on the flash";
    bool stunned = false;
    for (int i = 0; i < 60 && !stunned; ++i) {
        defend();
        run("frames 2\n");
        stunned = state()["mummy"]["stunned"].get<bool>();
    }
    EXPECT_TRUE(stunned) << "the flash stunned the mummy";

    // The torch in the passage, carried to the dark room's support and set there.
    ASSERT_TRUE(walk(cx(21), cy(8)));
    ASSERT_TRUE(walk(cx(24), cy(8)));
    EXPECT_EQ(state()["player"]["torches"], 1);
    ASSERT_TRUE(walk(cx(26), cy(8)));
    ASSERT_TRUE(walk(cx(27), cy(3) - 0.85));
    run("key E\nframes 2\n");
    EXPECT_EQ(state()["player"]["torches"], 0) << "the torch is on the support";

    // The lever under the wall opens the door; the stairs beyond win the tutorial.
    ASSERT_TRUE(walk(cx(32), cy(3) - 0.75));
    s = state();
    EXPECT_FALSE(s["door"]["open"].get<bool>());
    EXPECT_EQ(s["hint"], "lever");
    run("tap 32.5 10.5\nwait 1\n");
    s = state();
    EXPECT_TRUE(s["door"]["open"].get<bool>());
    EXPECT_TRUE(s["hint"].is_null()) << "the pull dismisses the lever's hint";
    ASSERT_TRUE(walk(cx(33), cy(7)));
    ASSERT_TRUE(walk(cx(40), cy(7)));
    walk(cx(41), cy(9));
    for (int i = 0; i < 20 && !state()["panels"]["win"].get<bool>(); ++i) run("frames 5\n");
    s = state();
    EXPECT_TRUE(s["panels"]["win"].get<bool>());
    run("wait 2.5\n");
    EXPECT_EQ(state()["panels"]["stars"], 0) << "the tutorial reveals no star";
    EXPECT_EQ(s["player"]["health"], 3) << "the flash kept the mummy off";
    EXPECT_EQ(s["progress"]["levels"][0]["stars"], 1) << "the tutorial is scene 2, record 0";

    EXPECT_EQ(seen, lesson(lang));
}

TEST_P(Tutorial, EscapePausesTheLessonAndResumesIt) {
    const std::string lang = GetParam();
    start("Tutorial", 3, lang);
    run("wait 1.1\n");
    readOn();
    run("key Escape\nframes 1\n");
    const json before = state();
    run("axis 1 0\nkey Space\nwait 1\n");
    json s = state();
    EXPECT_TRUE(s["panels"]["pause"].get<bool>());
    EXPECT_EQ(s["timeScale"], 0);
    EXPECT_EQ(s["player"]["x"], before["player"]["x"]) << "nothing moves behind the pause panel";
    EXPECT_EQ(s["player"]["oil"], before["player"]["oil"]) << "no flash";
    EXPECT_EQ(s["player"]["seconds"], before["player"]["seconds"]) << "the timer stands";
    run("key Escape\nframes 1\nwait 0.5\n");
    s = state();
    EXPECT_FALSE(s["panels"]["pause"].get<bool>());
    EXPECT_EQ(s["timeScale"], 1);
    EXPECT_GT(s["player"]["x"].get<double>(), before["player"]["x"].get<double>()) << "the player walks again";

    // The panel's own button, by the label shown in this language, resumes as well.
    run("axis 0 0\nkey Escape\nframes 1\n");
    ASSERT_TRUE(state()["panels"]["pause"].get<bool>());
    run(std::string("click ") + (lang == "es" ? "Continuar" : "Resume") + "\nframes 1\n");
    s = state();
    EXPECT_FALSE(s["panels"]["pause"].get<bool>());
    EXPECT_EQ(s["timeScale"], 1);
}

INSTANTIATE_TEST_SUITE_P(Languages, Tutorial, ::testing::Values("en", "es"));

}  // namespace
}  // namespace tl::app
