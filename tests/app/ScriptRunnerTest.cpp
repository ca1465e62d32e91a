// The scripted runner's own rules: numbers it cannot honour, long bad lines, script files, and
// paths that name one object each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "HeadlessGame.h"
#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace tl::app {
namespace {

// Each test gets a fresh game of Level01, started before its body. Scripts run one after another
// in a test go to the same runner, so what one leaves behind is there for the next.
class Runner : public test::HeadlessGame<> {
protected:
    void SetUp() override {
        Options o;
        o.scene = "Level01";
        start(o);
    }
    /// Runs a script; returns its exit code, with what it wrote to the error stream in err.
    int run(const std::string& script) {
        // What the script prints is dropped, while err is replaced on every call, so a check on it
        // must come before the next run.
        std::istringstream in(script);
        std::ostringstream out, errors;
        const int code = runner->run(in, out, errors);
        err = errors.str();
        return code;
    }

    std::string err;
};

TEST_F(Runner, CountsAndTimesItCannotHonourAreErrorsNamingTheLine) {
    struct Case {
        const char* line;
        // A piece the error has to contain, not the whole message, so the rest of its wording may
        // change freely.
        const char* says;
    } cases[] = {
        {"frames 1e20", "from 0 to 5184000"},    // too big for a long
        {"frames 1e18", "from 0 to 5184000"},    // would run for ever
        {"frames 5184001", "from 0 to 5184000"}, // one frame more than a day
        {"frames -1", "from 0 to 5184000"},
        {"frames 2.5", "whole number"},
        {"frames nan", "\"nan\" is out of range"},
        {"wait 1e15", "0 to 86400"},
        {"wait 86400.1", "0 to 86400"},
        {"wait -0.5", "0 to 86400"},
        {"wait 1e300", "\"1e300\" is out of range"},  // was 0 frames, silently
        {"wait inf", "\"inf\" is out of range"},
        {"wait 1e999", "\"1e999\" is out of range"},
        {"axis 1e39 0", "\"1e39\" is out of range"},   // beyond a float
        {"tap 1 many", "\"many\" is not a number"},
        {"wait 1 2", "nothing may follow"},
        {"walk-to 1", "too few numbers"},
        {"walk-to 1 2 x", "\"x\" is not a number"},
        {"walk-to 1 2 0", "more than 0"},
        {"walk-to 1 2 3 4", "nothing may follow"},
        {"face 1", "too few numbers"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(std::string("frames 1\n") + c.line + "\nframes 1\n"), 2) << c.line;
        EXPECT_NE(err.find("script line 2: "), std::string::npos) << c.line << ": " << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.line << ": " << err;
    }
    // The lower limits themselves are allowed: zero frames and zero seconds pass. So do a leading
    // plus and a bare point on either side, forms a stricter number parser could refuse.
    EXPECT_EQ(run("frames 0\nwait 0\nframes 3\nwait 0.05\naxis +1 -1\naxis .5 1.\n"), 0) << err;
}

TEST_F(Runner, ALongBadLineIsQuotedCutShort) {
    const std::string huge(10'000'000, 'x');
    // The long word comes once as the command itself and twice as an argument. The count expected
    // is 10000000 each time, not 10000011 for the tap-object line, so only the offending word is
    // quoted and measured.
    for (const std::string& line : {huge, "tap-object " + huge, "list " + huge}) {
        EXPECT_EQ(run(line + "\n"), 2);
        EXPECT_LT(err.size(), 200u) << err.substr(0, 200);
        EXPECT_NE(err.find("xxx...\" (10000000 characters)"), std::string::npos) << err.substr(0, 200);
    }
}

TEST_F(Runner, AScriptFileThatCannotBeReadIsAnError) {
    std::ostringstream out, errors;
    // The data folder itself is passed as the script. On Linux a stream may open a directory and
    // fail only on reading, which could otherwise pass for an empty script.
    EXPECT_EQ(runner->runFile(dir.path, out, errors), 2);
    EXPECT_NE(errors.str().find("is a directory"), std::string::npos) << errors.str();
    errors.str("");
    EXPECT_EQ(runner->runFile(dir.file("missing.txt"), out, errors), 2);
    EXPECT_NE(errors.str().find("missing.txt"), std::string::npos) << errors.str();

    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // runFile opens it. The dump then tells of frame 2, the two frames this script ran.
    std::ofstream(dir.file("ok.txt")) << "frames 2\ndump\n";
    EXPECT_EQ(runner->runFile(dir.file("ok.txt"), out, errors), 0);
    EXPECT_NE(out.str().find("\"frame\":2"), std::string::npos) << out.str();
}

// Same-named siblings under same-named parents, a destroyed one among them, and a name that
// looks like an index itself.
TEST(ScriptPaths, EveryPathNamesExactlyItsObjectAndOldUniquePathsStillWork) {
    World w(WorldOptions{1, true});
    GameObject& a1 = w.createObject("A");
    GameObject& b = w.createObject("B");
    GameObject& a2 = w.createObject("A");
    // Destroyed before a3 is made, so it takes no number: a3 becomes A[3], and A[4] further down
    // has to find nothing.
    w.destroy(w.createObject("A"));
    GameObject& a3 = w.createObject("A");
    // Its path needs the extra [1]. Written plainly, Odd[2] would read as the second object named
    // Odd.
    GameObject& odd = w.createObject("Odd[2]");
    // Numbers count among children of one parent: c21 is the third C made but the first under a2,
    // hence A[2]/C.
    auto child = [&](GameObject& parent, const char* name) -> GameObject& {
        GameObject& c = w.createObject(name);
        c.setParent(&parent);
        return c;
    };
    GameObject& c11 = child(a1, "C");
    GameObject& c12 = child(a1, "C");
    GameObject& c21 = child(a2, "C");
    GameObject& d = child(c12, "D");

    const std::pair<GameObject*, const char*> expected[] = {
        {&a1, "A"}, {&b, "B"}, {&a2, "A[2]"}, {&a3, "A[3]"}, {&odd, "Odd[2][1]"},
        {&c11, "A/C"}, {&c12, "A/C[2]"}, {&c21, "A[2]/C"}, {&d, "A/C[2]/D"},
    };
    // Checked both ways, since a path that is printed well but leads to another object would be no
    // use in a script.
    for (auto [object, path] : expected) {
        EXPECT_EQ(ScriptRunner::pathOf(*object), path);
        EXPECT_EQ(ScriptRunner::findObject(w, path), object) << path;
    }
    EXPECT_EQ(ScriptRunner::findObject(w, "A[1]/C[1]"), &c11) << "an index of 1 is the first";
    EXPECT_EQ(ScriptRunner::findObject(w, "D"), &d) << "a bare name finds the first active one anywhere";
    // One past the last A, one past the only C of a parent, an index below 1, a parent without
    // children, and a last step that fails after a good start.
    for (const char* none : {"A[4]", "A[2]/C[2]", "A[0]", "B/C", "A/C[2]/D[2]"})
        EXPECT_EQ(ScriptRunner::findObject(w, none), nullptr) << none;
}

}  // namespace
}  // namespace tl::app
