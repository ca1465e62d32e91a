// Animation files: the test files under assets/anim/ played end to end, and a table of broken
// snippets that must each be rejected with the file, the JSON path and what was expected.
#include "platform/anim/AnimLoader.h"

#include <filesystem>

#include "AnimFixture.h"

namespace tl::animtest {
namespace {

// The build has to define TOMBLIGHT_SOURCE_DIR as a string literal. The closing slash lets file
// names be appended directly.
const std::string kDir = std::string(TOMBLIGHT_SOURCE_DIR) + "/assets/anim/";

// Supplies the loaders with one resolver for both asset kinds: a controller file can name a clip,
// whose file is loaded on request, and that clip can name sprites in turn.
class Loader : public AnimTest {
protected:
    // The lambda holds the fixture's pointer and reads the resolver member when called, not when
    // created. That lets it pass itself on to nested loads, and it must not be used after the
    // fixture is gone.
    Loader() {
        // Sprites whose name starts with "missing" do not exist; clips come from the folder.
        resolver = [this](std::string_view kind, std::string_view name) -> std::shared_ptr<const void> {
            // A name such as "missing_frame" falls through to the null at the end, which is how
            // the table below gets its unknown sprite.
            if (kind == "testsprite" && !name.starts_with("missing")) return sprites.get(std::string(name));
            if (kind == "animation") {
                // An absent file gives null without a log line. The parser that asked then reports
                // "no animation named" in its own result, and the broken-file test can demand an
                // empty log.
                if (!std::filesystem::exists(kDir + std::string(name) + ".json")) return nullptr;
                auto clip = loadAnimationClip(kDir + std::string(name) + ".json", resolver);
                // The returned pointer cannot carry a reason, so a clip file that exists but fails
                // to load has its error logged here.
                if (!clip) logError(clip.error);
                return clip.asset;
            }
            return nullptr;
        };
    }
    // Loads a controller from the test folder. It returns a value, so it cannot use a fatal
    // ASSERT; a failed load is recorded and the asset returned all the same. A test that cannot go
    // on without the controller has to assert on the result.
    std::shared_ptr<const AnimatorController> controller(const std::string& file) {
        auto loaded = loadAnimatorController(kDir + file, resolver);
        EXPECT_TRUE(loaded) << loaded.error;
        return loaded.asset;
    }
    AssetResolver resolver;
};

TEST_F(Loader, ASarcophagusOpensFromItsFiles) {
    GameObject& box = world.createObject("Sarcophagus");
    GameObject& lid = world.createObject("Lid", &box);
    // The lid starts inactive and the test itself does not activate it, so finding it active later
    // shows the animation at work.
    lid.setActive(false);
    auto& hitbox = world.createObject("Hitbox", &box).addComponent<TestBox>();
    Painter& p = box.addComponent<Painter>();
    Animator& a = box.addComponent<Animator>();
    a.controller = controller("test_sarcophagus.json");
    ASSERT_TRUE(a.controller);

    // Half a second without the parameter shows that "Closed" does not leave by itself.
    run(0.5f);
    EXPECT_EQ(a.stateName(), "Closed");
    EXPECT_EQ(p.sprite->name, "closed");
    a.setBool("Open", true);
    // The times count from the moment "Open" is set, not from the start of the test. The hitbox is
    // on only at the 0.15 s check, while the lid, once active, stays so.
    struct Step {
        float until;
        const char* sprite;
        bool lidActive, hitboxOn;
    } steps[] = {{0.05f, "lid_0", false, false},
                 {0.15f, "lid_1", false, true},
                 {0.25f, "lid_2", true, false},
                 {0.5f, "open", true, false}};
    float now = 0;
    for (auto s : steps) {
        // Only the time since the last check is run: 0.05, 0.1, 0.1 and 0.25 s.
        run(s.until - now);
        now = s.until;
        EXPECT_EQ(p.sprite->name, s.sprite) << s.until;
        EXPECT_EQ(lid.activeSelf(), s.lidActive) << s.until;
        EXPECT_EQ(hitbox.enabled(), s.hitboxOn) << s.until;
    }
    EXPECT_EQ(a.stateName(), "Opened");
    // Comparing the whole list also shows that the event fired just once and that no other
    // operation was called.
    EXPECT_EQ(p.calls, std::vector<std::string>{"Note 7"});
    EXPECT_TRUE(errors.empty());
}

TEST_F(Loader, MenuFadesAndTheClosingCirclePlayWhilePaused) {
    GameObject& fade = world.createObject("fadePrin");
    Painter& image = fade.addComponent<Painter>();
    Animator& a = fade.addComponent<Animator>();
    a.controller = controller("test_menu_fade.json");
    // With the time scale at 0 an animator on scaled time would stand still and take no trigger,
    // so none of the checks below could be met.
    a.unscaledTime = true;
    world.clock().setTimeScale(0);

    // Before any trigger the image must be fully transparent, so the later values come from the
    // fade.
    run(0.1f);
    EXPECT_EQ(image.color.a, 0.0f);
    a.setTrigger("fade");
    run(0.25f);
    // A value in motion depends on where the frames fall, hence the tolerance. The end values are
    // held keys and are compared exactly.
    EXPECT_NEAR(image.color.a, 0.5f, 0.02f);
    run(0.5f);
    EXPECT_EQ(image.color.a, 1.0f);
    // The way back starts from full opacity and must have reached 0 exactly after half a second.
    a.setTrigger("desfade");
    run(0.5f);
    EXPECT_EQ(image.color.a, 0.0f);

    a.setTrigger("Activar");
    run(0.25f);
    EXPECT_NEAR(fade.transform().scale.x, 0.5f, 0.02f);
    // Halfway through the shrinking nothing has been called yet, so the single "Collect" found
    // below belongs to the later part of the animation.
    EXPECT_TRUE(image.calls.empty());
    run(0.5f);
    EXPECT_EQ(fade.transform().scale.x, 0.0f);
    EXPECT_EQ(image.calls, std::vector<std::string>{"Collect"});
}

TEST_F(Loader, AMissingFileIsNamed) {
    // The loader does not throw or return a bare null: the result tests false and its error names
    // the file.
    auto clip = loadAnimationClip(kDir + "no_such_clip.json", resolver);
    EXPECT_FALSE(clip);
    EXPECT_NE(clip.error.find("no_such_clip.json: cannot be read"), std::string::npos) << clip.error;
}

// Runs each snippet through the clip or controller parser and checks two parts of the error: the
// start, which must be the file and the path, and a telling piece of the message. The helpers
// supply everything valid around a fault, so the parser cannot stumble over something else first.
TEST_F(Loader, BrokenFilesAreRejectedWithPathAndExpectation) {
    // Helpers to keep each snippet to its fault.
    auto track = [](const std::string& body) {
        // The body becomes the only track of a valid one-second clip, so its errors lie under
        // /tracks/0.
        return R"({"length": 1, "tracks": [)" + body + "]}";
    };
    // Takes the whole key array as text, brackets included, so that an empty list can be passed as
    // well.
    auto weight = [&](const std::string& keys) {
        return track(R"({"component": "Painter", "field": "weight", "keys": )" + keys + "}");
    };
    auto states = [](const std::string& params, const std::string& transitions) {
        // Both arguments are the contents of an array and may be empty. The two states are fixed,
        // which is why the message for a wrong name can be expected to list "Idle, Walk".
        return R"({"parameters": [)" + params + R"(], "states": [{"name": "Idle"}, {"name": "Walk"}], "transitions": [)" +
               transitions + "]}";
    };
    // Used twice in a row, this snippet also makes the duplicate parameter, which is reported at
    // the second one, /parameters/1.
    const std::string open = R"({"name": "Open", "type": "bool"})";
    const std::string count = R"({"name": "Int", "type": "int"})";
    // Declares a bool and an int so that a condition can be wrong for either type. The order
    // matters: the message for an unknown name is expected to list "Open, Int".
    auto when = [&](const std::string& cond) {
        return states(open + "," + count, R"({"from": "Idle", "to": "Walk", "when": [)" + cond + "]}");
    };

    struct Case {
        // Chooses the parser: true for a controller, false for a clip.
        bool controller;
        std::string text;
        // An empty path means that the text is not JSON at all, so there is no place in it to
        // name. "/" stands for the top-level object, as when "length" is missing.
        std::string path, says;
    } cases[] = {
        // Clips.
        {false, R"({"length": 1,})", "", "not valid JSON"},
        {false, R"({"length": 1, "lop": true})", "/lop", "unknown key \"lop\"; expected one of length, loop"},
        {false, R"({"loop": true})", "/", "missing \"length\""},
        {false, R"({"length": -1})", "/length", "0 or more seconds"},
        {false, R"({"length": "1"})", "/length", "expected a number, found a string"},
        {false, track(R"({"component": "Nope", "field": "x", "keys": [[0, 1]]})"), "/tracks/0",
         "no component type \"Nope\" is registered"},
        {false, track(R"({"component": "Painter", "field": "wieght", "keys": [[0, 1]]})"), "/tracks/0",
         "Painter has no field \"wieght\""},
        {false, track(R"({"component": "Painter", "field": "color.q", "keys": [[0, 1]]})"), "/tracks/0",
         "no channel \"q\" (channels: rgba)"},
        {false, track(R"({"component": "Painter", "field": "label", "keys": [[0, 1]]})"), "/tracks/0", "is a string"},
        {false, track(R"({"field": "enabled", "keys": [[0, true]]})"), "/tracks/0", "the only property is \"active\""},
        {false, track(R"({"path": "Hitbox//Inner", "field": "active", "keys": [[0, true]]})"), "/tracks/0",
         "single '/'"},
        {false, track(R"({"component": "Transform", "field": "size", "keys": [[0, 1]]})"), "/tracks/0",
         "position, rotation and scale"},
        {false, weight("[[0, true]]"), "/tracks/0/keys/0/1", "expected a number, found a bool"},
        {false, weight("[]"), "/tracks/0/keys", "at least one key"},
        {false, weight("[[0]]"), "/tracks/0/keys/0", "expected a key [time, value]"},
        {false, weight("[[2, 1]]"), "/tracks/0/keys/0/0", "from 0 to the clip's length"},
        {false, weight("[[0.5, 1], [0.2, 0]]"), "/tracks/0/keys/1/0", "time order"},
        {false, track(R"({"component": "Painter", "field": "color", "keys": [[0, [1, 1, 1]]]})"), "/tracks/0/keys/0/1",
         "expected [r, g, b, a]"},
        {false, track(R"({"component": "Painter", "field": "frame", "keys": [[0, 1.5]]})"), "/tracks/0/keys/0/1",
         "expected a whole number"},
        {false, track(R"({"component": "Painter", "field": "sprite", "keys": [[0, "missing_frame"]]})"),
         "/tracks/0/keys/0/1", "no testsprite named \"missing_frame\""},
        {false, R"({"length": 1, "events": [{"time": 1.5, "op": "Collect"}]})", "/events/0/time",
         "from 0 to the clip's length"},
        {false, R"({"length": 1, "events": [{"time": 0.5}]})", "/events/0", "missing \"op\""},
        {false, R"({"length": 1, "events": [{"time": 0.5, "op": "Note", "arg": null}]})", "/events/0/arg",
         "expected an int, a number, a bool or a string, found null"},
        // Controllers.
        {true, R"({})", "/", "missing \"states\""},
        {true, R"({"states": []})", "/states", "at least one state"},
        {true, R"({"states": [{"name": "A"}, {"name": "A"}]})", "/states/1", "state \"A\" is declared twice"},
        {true, R"({"states": [{"name": "any"}]})", "/states/0", "\"any\" names transitions from any state"},
        {true, R"({"states": [{"name": "A", "speed": -1}]})", "/states/0", "speed of 0 or more"},
        {true, R"({"states": [{"name": "A", "clip": "nope"}]})", "/states/0/clip", "no animation named \"nope\""},
        {true, R"({"states": [{"name": "A", "clip": {"length": 1, "tracks": [{"component": "Painter", "field": "weight", "keys": [[0, "x"]]}]}}]})",
         "/states/0/clip/tracks/0/keys/0/1", "expected a number, found a string"},
        {true, R"({"states": [{"name": "A"}], "default": "B"})", "/default", "no state \"B\""},
        {true, states(R"({"name": "Int", "type": "integer"})", ""), "/parameters/0/type",
         "expected bool, int, float or trigger, found \"integer\""},
        {true, states(R"({"name": "Open", "type": "bool", "default": 1})", ""), "/parameters/0/default",
         "expected true or false, found an integer"},
        {true, states(R"({"name": "go", "type": "trigger", "default": true})", ""), "/parameters/0/default",
         "a trigger takes no value"},
        {true, states(open + "," + open, ""), "/parameters/1", "parameter \"Open\" is declared twice"},
        {true, when(R"({"if": "Opne", "equals": true})"), "/transitions/0/when/0/if",
         "no parameter \"Opne\" (parameters: Open, Int)"},
        {true, when(R"({"if": "Open", "greater": true})"), "/transitions/0/when/0", "is a bool: it takes equals"},
        {true, when(R"({"if": "Open"})"), "/transitions/0/when/0", "is a bool: give a comparison"},
        {true, when(R"({"if": "Int", "equals": 1.5})"), "/transitions/0/when/0/equals", "expected a whole number"},
        {true, when(R"({"if": "Int", "equals": 1, "less": 3})"), "/transitions/0/when/0", "expected one comparison"},
        {true, when(R"({"if": "Int", "above": 1})"), "/transitions/0/when/0/above", "unknown key \"above\""},
        {true, states("", R"({"from": "Idel", "to": "Walk", "exitTime": 1})"), "/transitions/0/from",
         "no state \"Idel\" (states: Idle, Walk, or \"any\")"},
        {true, states("", R"({"from": "any", "to": "Run", "exitTime": 1})"), "/transitions/0/to", "no state \"Run\""},
        {true, states("", R"({"from": "Idle", "to": "Walk"})"), "/transitions/0",
         "needs a condition or an exit time"},
    };
    for (const Case& c : cases) {
        const std::string error = c.controller ? parseAnimatorController(c.text, "broken.json", resolver).error
                                               : parseAnimationClip(c.text, "broken.json", resolver).error;
        // The path "/lop" gives "broken.json: /lop: ", and an empty path just "broken.json: ".
        const std::string where = c.path.empty() ? "broken.json: " : "broken.json: " + c.path + ": ";
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test. A path that appears later in the message does not count.
        EXPECT_EQ(error.rfind(where, 0), 0u) << c.text << "\n  gave: " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << "\n  gave: " << error;
    }
    EXPECT_TRUE(errors.empty());  // parsing reports through its result, not the log
}

TEST_F(Loader, CommentsAndEveryKeyKindAreAccepted) {
    // The text goes beyond strict JSON with both styles of comment. Its events are listed out of
    // time order, "Say" at 0.5 s before "Scale" at 0.25 s, and must still fire by time.
    const char* text = R"(// every kind of value a track can hold
    {
      "length": 1, "loop": true,
      "tracks": [
        { "component": "Painter", "field": "flag", "keys": [[0, true]] },
        { "component": "Painter", "field": "frame", "keys": [[0, 3]] },
        { "component": "Painter", "field": "offset", "step": true, "keys": [[0, [1, 2]]] },
        { "component": "Painter", "field": "color", "keys": [[0, [0.1, 0.2, 0.3, 0.4]]] },
        { "component": "Transform", "field": "position", "keys": [[0, [5, 6, 7]]] },
        { "component": "Painter", "field": "sprite", "keys": [[0, "frame_0"]] } /* last */
      ],
      "events": [ { "time": 0.5, "op": "Say", "arg": "hi" }, { "time": 0.25, "op": "Scale", "arg": 0.5 } ]
    })";
    // No file is read here. The path only labels the text, and the clip's name comes from it
    // without folder and extension.
    auto loaded = parseAnimationClip(text, "dir/every_kind.json", resolver);
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.asset->name, "every_kind");
    Animator& a = animated(single(loaded.asset));
    // Long enough to pass both events, at 0.25 s and 0.5 s, but short of the loop at 1 s, so
    // neither can fire twice.
    run(0.6f);
    Painter& p = painter(a);
    // Every track has a single key, so its value is the same at any time and can be compared
    // exactly.
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.frame, 3);
    EXPECT_EQ(p.offset, (Vec2{1, 2}));
    EXPECT_EQ(p.color, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(a.gameObject().transform().position, (Vec3{5, 6, 7}));
    EXPECT_EQ(p.sprite->name, "frame_0");
    // "Scale" comes first although the file lists it last.
    EXPECT_EQ(p.calls, (std::vector<std::string>{"Scale 0.500000", "Say hi"}));
}

}  // namespace
}  // namespace tl::animtest
