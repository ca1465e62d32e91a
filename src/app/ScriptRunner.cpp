/*
 * Plays a script of text commands against a running game and answers queries with one line of JSON
 * each. runFile opens the source, run feeds its lines to execute, and execute parses one command,
 * which changes input or the world, runs frames, or prints a report. Commands that only set input
 * show their effect in frames run later, so a key needs a wait or frames after it. Key and
 * controller presses collect in pressed_ and padPressed_ until runFrames has played one frame and
 * releases them. The first line that fails ends the script with code 2.
 */
#include "app/ScriptRunner.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <sstream>

#include "app/Game.h"
#include "app/PlayerSteering.h"
#include "dialogue/DialogueManager.h"
#include "enemies/Enemy.h"
#include "enemies/Escorpitron.h"
#include "level/PalancaTutorial.h"
#include "menus/LevelStats.h"
#include "menus/MapasoWeno.h"
#include "menus/StartMenu.h"
#include "menus/UpdateCheck.h"
#include "menus/WinPanelButtons.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WorldBounds.h"
#include "platform/render/Camera.h"
#include "platform/services/Application.h"
#include "platform/services/Browser.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "player/PlayerCanvas.h"
#include "progress/DataManager.h"
#include "progress/PuebaGP.h"

namespace tl::app {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The frame limit as seconds at 60 frames each; it bounds both wait and the time limit of walk-to.
constexpr double kMaxSeconds = double(kMaxFrames) / 60;

using nlohmann::json;

// The path given here reads back through findObject, so a script can pass it on to tap-object or
// click.
json place(GameObject& o) {
    const Vec3 p = o.position();
    return {{"path", ScriptRunner::pathOf(o)}, {"active", o.activeInHierarchy()}, {"x", p.x}, {"y", p.y}};
}

// A piece of a script line for an error message: quoted, and cut short when long.
std::string quote(std::string_view text) {
    constexpr std::size_t kShown = 60;
    if (text.size() <= kShown) return "\"" + std::string(text) + "\"";
    // Backs off while the byte at the cut continues a letter. With a two-byte letter at bytes 59
    // and 60, the cut moves from 60 to 59 and the letter is left out whole.
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 letter
    return "\"" + std::string(text.substr(0, cut)) + "...\" (" + std::to_string(text.size()) + " characters)";
}

struct Number {
    double value;
    std::string text;  // as written, for errors
};

// Reads exactly n numbers from the rest of a line; nothing else may follow. Every number must be
// finite and fit a float, the game's number. Returns what is wrong, or nothing.
std::string readNumbers(std::istringstream& in, std::size_t n, std::vector<Number>& out) {
    // Cleared first because callers may reuse the vector. On an error it keeps the numbers read
    // before the bad word.
    out.clear();
    for (std::string word; in >> word;) {
        if (out.size() == n) return "nothing may follow";
        double v = 0;
        // "+5" reads as 5, but a lone "+" and "+-5" keep their sign and are refused as not a
        // number.
        const char* begin = word.data() + (word.size() > 1 && word[0] == '+' && word[1] != '-');  // from_chars takes no '+'
        auto [end, ec] = std::from_chars(begin, word.data() + word.size(), v);
        // Stopping short of the end means trailing text: "12px" parses as 12 and is refused here.
        if (end != word.data() + word.size() || ec == std::errc::invalid_argument) return quote(word) + " is not a number";
        // from_chars accepts the words inf and nan, hence the finite test. 1e39 fits a double but
        // not a float, so it is out of range as well.
        if (ec != std::errc() || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
            return quote(word) + " is out of range";
        out.push_back({v, word});
    }
    return out.size() == n ? "" : "too few numbers";
}

std::string rest(std::istringstream& in) {
    std::string s;
    // With nothing left on the line the string stays empty, which commands without arguments use
    // to check that nothing follows them.
    std::getline(in >> std::ws, s);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    return s;
}

// Every object of the scene not being destroyed, inactive ones too (the player is, once a level ends).
void forEachObject(World& w, const std::function<void(GameObject&)>& fn) {
    // A std::function so that the lambda can call itself. Parents come before their children, and
    // an object being destroyed takes its whole subtree out of the walk.
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (o.destroying()) return;
        fn(o);
        for (auto& ch : o.children()) walk(*ch);
    };
    for (GameObject* r : w.roots()) walk(*r);
}

// A tap while a modal panel (a dialogue) is up lands on the panel, as a finger's would: a press
// and release at the point's place on the screen, seen in the next frame. Otherwise it taps the level.
void tapWorld(World& w, Vec2 point) {
    auto& ui = w.system<ui::UiSystem>();
    ui.layoutNow();
    if (!ui.modalOpen()) {
        w.system<PhysicsSystem>().tapAt(point);
        return;
    }
    constexpr int kRunnerPointer = 0;
    Camera* cam = Camera::main(w);
    // Without a main camera the press falls on screen point (0, 0).
    const Vec2 screen = cam ? cam->worldToScreenPoint({point.x, point.y, 0}).xy() : Vec2{};
    w.system<InputSystem>().pointerDown(kRunnerPointer, screen);
    w.system<InputSystem>().pointerUp(kRunnerPointer, screen);
}

// What the player hears and reads: the language, the volumes as stored and as the mixer has them,
// and the open dialogue.
void dumpSettings(World& w, json& state) {
    // Fills in its keys even when the scene lacks the source object: volumes and dialogue become
    // null, so a reader can tell missing data from a volume of 0.
    auto* d = w.findWithTag("DataManager");
    auto* data = d ? d->getComponent<DataManager>() : nullptr;
    // Spanish needs its flag set and the English one clear; both set, neither set, or no data
    // reads as "en".
    state["language"] = data && !data->english && data->spanish ? "es" : "en";
    state["volumes"] = data ? json{{"music", data->music}, {"sfx", data->sfx}} : json(nullptr);
    auto& mixer = w.system<AudioMixer>();
    // A parameter the mixer does not know is reported as 0, the same as one that is set to 0.
    state["mixer"] = {{"Music", mixer.getFloat("Music").value_or(0)}, {"SFX", mixer.getFloat("SFX").value_or(0)}};
    auto* manager = w.findObjectOfType<DialogueManager>();
    state["dialogue"] = manager ? json{{"active", manager->dialogueActive}, {"sentence", manager->shownSentence()}}
                                : json(nullptr);
    if (manager) {
        json arrows = json::array();
        for (const auto& a : manager->arrows)
            if (a && a->activeInHierarchy()) arrows.push_back(a->name());
        state["dialogue"]["arrows"] = arrows;  // the tutorial arrows on show, by name
    }
    // The tutorial's hint panel: which hint it shows, if any.
    auto shown = [](const Ref<GameObject>& o) { return o && o->activeInHierarchy(); };
    state["hint"] = nullptr;
    // The panels are tested in turn and the later one overwrites, so "lever" is reported if both
    // are on show.
    if (auto* hint = w.findObjectOfType<PalancaTutorial>()) {
        if (shown(hint->sarcofagoPanel)) state["hint"] = "sarcophagus";
        if (shown(hint->palancaPanel)) state["hint"] = "lever";
    }
}

// The objects beside o, o among them, in order: its parent's children or the scene's roots.
std::vector<GameObject*> siblingsOf(const GameObject& o) {
    if (!o.parent()) return o.world().roots();
    std::vector<GameObject*> out;
    for (auto& c : o.parent()->children()) out.push_back(c.get());
    return out;
}

// One name of a path, with the index among same-named siblings: "Sarcophagus[2]" is 2; 1 when
// the name has no index.
struct Step {
    std::string name;
    int index = 1;
    bool indexed = false;
};

// Splits off a trailing index when it is a whole number of at least 1: "Door[2]" gives the name
// Door and index 2. "Door", "Door[]", "Door[0]" and "Door[2x]" are kept whole as names with index
// 1 and indexed false. The length test comes first, so back() is not called on an empty string.
Step parseStep(const std::string& text) {
    const std::size_t open = text.rfind('[');
    if (text.size() < 3 || text.back() != ']' || open == std::string::npos || open + 2 >= text.size()) return {text};
    int index = 0;
    auto [end, ec] = std::from_chars(text.data() + open + 1, text.data() + text.size() - 1, index);
    if (ec != std::errc() || end != text.data() + text.size() - 1 || index < 1) return {text};
    return {text.substr(0, open), index, true};
}

// The object at path[at...] among candidates. A name without an index tries each object of that
// name in turn, so a path that was unique before indices existed still finds its object.
GameObject* resolve(const std::vector<GameObject*>& candidates, const std::vector<Step>& path, std::size_t at) {
    // The path must have a step at this position; findObject refuses an empty path before the
    // first call, and the recursion stops at the last step.
    const Step& step = path[at];
    int seen = 0;
    for (GameObject* o : candidates) {
        if (o->destroying() || o->name() != step.name) continue;
        // Objects being destroyed are not counted, as in pathOf, so both agree on the numbers.
        // Without an index step.index is 1, so the first match and those after it are tried.
        if (++seen < step.index) continue;
        if (at + 1 == path.size()) return o;
        std::vector<GameObject*> children;
        for (auto& c : o->children()) children.push_back(c.get());
        if (GameObject* found = resolve(children, path, at + 1)) return found;
        // An indexed step stands for one object, so the search stops if its children lack the rest
        // of the path. An unindexed one goes on: "Room/Lever" finds the lever in the second Room
        // when the first has none.
        if (step.indexed) break;
    }
    return nullptr;
}

// The menus' panels a player sees, by the components that open them: each reads true while shown.
json dumpPanels(World& w, json panels) {
    auto shown = [](const Ref<GameObject>& o) { return o && o->activeInHierarchy(); };
    // Each name starts as false, so the key exists even in a scene without its menu, and orIn
    // always finds a boolean to read. Entries already in panels, such as win and lose, are kept.
    for (const char* name : {"pause", "settings", "levels", "credits", "quitConfirm", "restartConfirm", "menuConfirm",
                             "map", "update"})
        panels[name] = false;
    // Several components can report the same panel: settings comes from StartMenu and
    // WinPanelButtons alike. Combining with "or" keeps a hidden one from wiping out one that is
    // shown.
    auto orIn = [&](const char* name, bool on) { panels[name] = panels[name].get<bool>() || on; };
    forEachObject(w, [&](GameObject& o) {
        for (auto* m : o.getComponents<StartMenu>()) {
            orIn("levels", shown(m->levelsPanel));
            orIn("settings", shown(m->settingsPanel));
            orIn("credits", shown(m->creditsPanel));
            orIn("quitConfirm", shown(m->confirmButton));
        }
        for (auto* b : o.getComponents<WinPanelButtons>()) {
            orIn("pause", shown(b->pausePanel));
            orIn("settings", shown(b->settingsPanel));
            orIn("restartConfirm", shown(b->reloadConfirmButton));
            orIn("menuConfirm", shown(b->exitConfirmButton));
        }
        if (auto* u = o.getComponent<UpdateCheck>()) orIn("update", shown(u->panel));
        if (auto* m = o.getComponent<MapasoWeno>()) orIn("map", m->mapShown());
    });
    return panels;
}

// The buttons showing this label (in a Text of their own or of a child) that a press could reach.
std::vector<GameObject*> buttonsLabelled(World& w, const std::string& label) {
    std::vector<GameObject*> found;
    auto& ui = w.system<ui::UiSystem>();
    forEachObject(w, [&](GameObject& o) {
        if (!o.activeInHierarchy() || !o.getComponent<ui::Button>() || !ui.reachable(o)) return;
        // The label must match the whole text exactly. Inactive branches and disabled texts do not
        // count, as the player does not see them.
        std::function<bool(GameObject&)> shows = [&](GameObject& g) {
            if (!g.activeInHierarchy()) return false;
            for (auto* t : g.getComponents<ui::Text>())
                if (t->enabled() && t->text == label) return true;
            for (auto& c : g.children())
                if (shows(*c)) return true;
            return false;
        };
        if (shows(o)) found.push_back(&o);
    });
    return found;
}

}  // namespace

// Walks from the object up to its root, putting each name in front of the path so far. The index
// counts same-named siblings up to the object, leaving out those being destroyed: the third Coin
// becomes "Coin[3]", while the first stays "Coin".
std::string ScriptRunner::pathOf(const GameObject& o) {
    std::string path;
    for (const GameObject* at = &o; at; at = at->parent()) {
        int index = 1;
        for (GameObject* s : siblingsOf(*at)) {
            if (s == at) break;
            if (!s->destroying() && s->name() == at->name()) ++index;
        }
        // A name that itself ends like an index gets one, so that it reads back as it is.
        const bool indexed = index > 1 || parseStep(at->name()).indexed;
        // A first object named "Box[2]" is written "Box[2][1]", which parseStep splits back into
        // the name "Box[2]" and index 1.
        std::string step = indexed ? at->name() + "[" + std::to_string(index) + "]" : at->name();
        path = path.empty() ? step : step + "/" + path;
    }
    return path;
}

GameObject* ScriptRunner::findObject(World& world, const std::string& path) {
    std::vector<Step> steps;
    std::stringstream ss(path);
    for (std::string part; std::getline(ss, part, '/');) steps.push_back(parseStep(part));
    // An empty path yields no steps, and resolve needs at least one.
    if (steps.empty()) return nullptr;
    // Tried first because it understands indexes and also finds inactive objects; the world's own
    // lookup gets the unsplit path only when this fails.
    if (GameObject* o = resolve(world.roots(), steps, 0)) return o;
    return world.find(path);
}

// Presses end after the first frame, not the last: "key Space" followed by "frames 10" holds Space
// for one frame of the ten. With 0 frames nothing is released, and the presses wait for the next
// call.
void ScriptRunner::runFrames(long frames) {
    auto& input = game_.world().system<InputSystem>();
    for (long i = 0; i < frames; ++i) {
        game_.frame(kFrame);
        // Counted here alone, so the number in dump is of frames the script ran.
        ++frame_;
        for (const std::string& key : pressed_) input.keyUp(key);  // a key press lasts one frame
        pressed_.clear();
        for (ControllerButton b : padPressed_) input.controllerButton(kRunnerPad, b, false);
        padPressed_.clear();
    }
}

// Leaves error untouched on success; execute tells failure by whether it has become non-empty.
std::string ScriptRunner::list(const std::string& component, std::string& error) {
    World& w = game_.world();
    const TypeInfo* type = Registry::instance().find(component);
    if (!type) {
        error = "unknown component type " + quote(component);
        return {};
    }
    json out = json::array();
    forEachObject(w, [&](GameObject& o) {
        // Types are compared by identity, so only components of exactly the named type match. The
        // break lists an object once even if it has two of them.
        for (auto& c : o.components())
            if (c->type() == type) {
                out.push_back(place(o));
                break;
            }
    });
    return json{{"component", component}, {"objects", out}}.dump();
}

// Gathers the state into one JSON object without running a frame. A missing player, mummy, robot
// or door is written as null instead of being left out, so a reader can rely on those keys.
std::string ScriptRunner::dump() {
    World& w = game_.world();
    json state;
    state["time"] = w.clock().time();
    state["frame"] = frame_;
    state["scene"] = {{"number", w.scenes().active().number}, {"name", w.scenes().active().name}};
    state["timeScale"] = w.clock().timeScale();

    // Searches the whole scene, inactive objects included, so that the player's final state can
    // still be read after it is switched off. The first tagged object that has a PlayerCanvas is
    // used.
    PlayerCanvas* canvas = nullptr;
    forEachObject(w, [&](GameObject& o) {
        if (!canvas && o.tag() == "Player") canvas = o.getComponent<PlayerCanvas>();
    });
    if (canvas) {
        GameObject& p = canvas->gameObject();
        state["player"] = {{"x", p.position().x}, {"y", p.position().y}, {"angle", p.rotation()},
                           {"active", p.activeInHierarchy()}, {"health", canvas->health}, {"dead", canvas->dead},
                           {"oil", canvas->oilAmount}, {"torches", canvas->torchCount},
                           {"treasures", canvas->collectedTreasures}, {"minutes", canvas->minTimer},
                           {"seconds", canvas->secTimer}};
        state["player"]["slowed"] = canvas->slowed;
        state["player"]["canPlaceTorch"] = canvas->canPlaceTorch;
        state["panels"] = {{"win", canvas->winPanel && canvas->winPanel->activeInHierarchy()},
                           {"lose", canvas->losePanel && canvas->losePanel->activeInHierarchy()}};
        int stars = 0;  // the win panel's stars on show
        for (const auto& star : canvas->treasuresCollectedImg) stars += star && star->activeInHierarchy() ? 1 : 0;
        state["panels"]["stars"] = stars;
    } else {
        state["player"] = nullptr;
        // The stars entry is written only when there is a player; win and lose are there either
        // way.
        state["panels"] = {{"win", false}, {"lose", false}};
    }

    GameObject* mummy = nullptr;
    // Only roots are looked at, and with several mummies the last one is reported; the robot and
    // door below take the first.
    for (GameObject* r : w.roots())
        if (r->tag() == "Mummy" && !r->destroying()) mummy = r;
    if (mummy) {
        auto* agent = mummy->getComponent<NavAgent>();
        // A speed of 0 can also mean that the mummy has no NavAgent.
        state["mummy"] = {{"x", mummy->position().x}, {"y", mummy->position().y}, {"active", mummy->activeInHierarchy()},
                          {"speed", agent ? agent->speed : 0.0f}};
        auto* enemy = mummy->getComponent<Enemy>();
        state["mummy"]["stunned"] = enemy && enemy->flashed();
    } else {
        state["mummy"] = nullptr;
    }

    state["robot"] = nullptr;
    state["door"] = nullptr;
    for (GameObject* r : w.roots()) {
        if (r->destroying()) continue;
        if (auto* robot = r->getComponent<Escorpitron>(); robot && state["robot"].is_null())
            state["robot"] = {{"x", r->position().x}, {"y", r->position().y}, {"hidden", robot->hidden()}};
        if (r->tag() == "Door" && state["door"].is_null()) {
            auto* anim = r->getComponent<Animator>();
            state["door"] = {{"x", r->position().x}, {"y", r->position().y}, {"open", anim && anim->getBool("Open")}};
        }
    }

    json levels = json::array();
    int total = 0;
    PuebaGP* cloud = nullptr;
    if (GameObject* d = w.findWithTag("DataManager")) {
        if (auto* data = d->getComponent<DataManager>()) {
            total = data->totalStars;
            std::vector<int> stars;
            // The full list is built before the loop below because the unlocking rule is given
            // every level's stars along with the total. A missing record counts as 0 stars.
            for (auto& l : data->levels) stars.push_back(l ? l->levelStats : 0);
            for (std::size_t i = 0; i < data->levels.size(); ++i) {
                auto& l = data->levels[i];
                // The level map's rule: the first level and the further group are open from the start.
                const bool unlocked = i == 0 || i > 10 || LevelStats::opens(int(i), total, stars);
                // A missing record becomes null instead of being skipped, so positions in the
                // array still match level indexes.
                levels.push_back(l ? json{{"stars", l->levelStats}, {"minutes", l->minTimer}, {"seconds", l->secTimer},
                                          {"unlocked", unlocked}}
                                   : json(nullptr));
            }
        }
        cloud = d->getComponent<PuebaGP>();
    }
    state["progress"] = {{"totalStars", total}, {"levels", levels}};
    // Has to follow the player section: it is handed the win, lose and stars entries made there
    // and adds the menu panels to them.
    state["panels"] = dumpPanels(w, state["panels"]);
    GameObject* focused = w.system<ui::UiSystem>().focused();
    state["focus"] = focused ? json(pathOf(*focused)) : json(nullptr);
    state["browser"] = w.system<Browser>().opened();
    state["quit"] = w.system<Application>().quitRequested();
    dumpSettings(w, state);

    // Without a PuebaGP component or a platform behind it, the cloud section reads as signed out
    // with a null provider.
    const GamesServices* client = cloud ? cloud->platform : nullptr;
    const std::string provider = client ? client->provider() : "";
    state["cloud"] = {{"signedIn", client && client->signedIn()},
                      {"provider", provider.empty() ? json(nullptr) : json(provider)},
                      {"lastText", cloud && cloud->lastText() ? json(*cloud->lastText()) : json(nullptr)}};
    return state.dump();
}

// Draws the navigation grid as text, '.' for walkable and '#' for blocked, with the highest y
// first. Row r, column c is cell x = c, y = height - 1 - r: in a grid 20 high, row 0 is y 19 and
// row 19 is y 0, the row nearest the origin.
std::string ScriptRunner::map() {
    const NavGrid& g = game_.world().system<NavigationSystem>().grid();
    json rows = json::array();
    for (int y = g.height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < g.width; ++x) row += g.isWalkable(x, y) ? '.' : '#';
        rows.push_back(row);
    }
    return json{{"map", {{"origin", {g.origin.x, g.origin.y}}, {"cellSize", g.cellSize}, {"rows", rows}}}}.dump();
}

// Runs one command. A false return comes with error filled in; many branches do both in one
// statement with the comma operator, where the last operand, false, is what is returned. Blank
// lines succeed and do nothing.
bool ScriptRunner::execute(const std::string& line, std::ostream& out, std::string& error, bool& quit) {
    // A '#' starts a comment wherever it stands, so no argument can contain one. Without a '#',
    // find returns npos and substr takes the whole line.
    std::istringstream in(line.substr(0, line.find('#')));
    std::string cmd;
    if (!(in >> cmd)) return true;  // blank or comment
    World& w = game_.world();
    std::vector<Number> args;
    std::vector<double> n;
    // Reads the command's numbers into args, which keeps their spelling for messages, and copies
    // the values to n. The branches may index n only after it has returned true.
    auto need = [&](std::size_t count, const char* usage) {
        const std::string wrong = readNumbers(in, count, args);
        n.clear();
        for (const Number& a : args) n.push_back(a.value);
        if (wrong.empty()) return true;
        error = std::string("expected ") + usage + ": " + wrong;
        return false;
    };
    if (cmd == "wait") {
        if (!need(1, "wait SECONDS")) return false;
        if (!(n[0] >= 0 && n[0] <= kMaxSeconds))
            return error = "wait SECONDS takes 0 to " + std::to_string(long(kMaxSeconds)) + " (a day of game time), not " +
                           quote(args[0].text), false;
        // Rounds to the nearest frame: 0.5 s is 30 frames, 0.01 s is 0.6 and becomes 1, and 0.005
        // s is 0.3 and runs none.
        runFrames(std::lround(n[0] * 60));
    } else if (cmd == "frames") {
        if (!need(1, "frames N")) return false;
        // The floor comparison turns away fractions such as 2.5, which the cast below would
        // silently cut to 2.
        if (!(n[0] >= 0 && n[0] <= double(kMaxFrames) && n[0] == std::floor(n[0])))
            return error = "frames N takes a whole number from 0 to " + std::to_string(kMaxFrames) +
                           " (a day of game time), not " + quote(args[0].text), false;
        runFrames(static_cast<long>(n[0]));
    } else if (cmd == "axis") {
        if (!need(2, "axis H V")) return false;
        w.system<InputSystem>().setAxis("Horizontal", float(n[0]));
        w.system<InputSystem>().setAxis("Vertical", float(n[1]));
    } else if (cmd == "joystick") {
        if (!need(2, "joystick H V")) return false;
        // Each part is clamped on its own, so "joystick 1 1" is passed on with a length of about
        // 1.41. Zero in both lets go of the stick.
        const Vec2 v{float(std::clamp(n[0], -1.0, 1.0)), float(std::clamp(n[1], -1.0, 1.0))};
        w.system<InputSystem>().setMovement(v == Vec2{} ? std::nullopt : std::optional<Vec2>(v));
    } else if (cmd == "key") {
        const std::string key = rest(in);
        if (key.empty() || key.find(' ') != std::string::npos) return error = "expected key NAME", false;
        w.system<InputSystem>().keyDown(key);
        // Remembered so that runFrames can send the matching release.
        pressed_.push_back(key);
    } else if (cmd == "tap") {
        if (!need(2, "tap X Y")) return false;
        tapWorld(w, {float(n[0]), float(n[1])});
    } else if (cmd == "tap-object" || cmd == "click") {
        const std::string path = rest(in);
        GameObject* o = path.empty() ? nullptr : findObject(w, path);
        // A path that leads to a Button wins. Otherwise the text is tried as a label; if no label
        // matches but the path did find an object, that object stays and is refused below for
        // having no Button.
        if (cmd == "click" && !path.empty() && !(o && o->getComponent<ui::Button>())) {
            // A button by the label it shows, as a player would name it.
            std::vector<GameObject*> labelled = buttonsLabelled(w, path);
            // Guessing between equal labels could press the wrong one, so the error lists their
            // paths, and the script can name one of those instead.
            if (labelled.size() > 1) {
                std::string all;
                for (GameObject* b : labelled) all += (all.empty() ? "" : ", ") + pathOf(*b);
                return error = "more than one button shows " + quote(path) + ": " + all, false;
            }
            if (!labelled.empty()) o = labelled.front();
            else if (!o) return error = "no object " + quote(path) + " and no button showing it", false;
        }
        if (!o) return error = "no object " + quote(path), false;
        if (cmd == "tap-object") {
            // Taps the place where the object stands, not the object itself: whatever takes a tap
            // there receives it, or the panel does while a modal one is open.
            tapWorld(w, o->position().xy());
        } else {
            // A button that cannot be pressed just now is left alone without an error, so the
            // command still succeeds.
            auto* button = o->getComponent<ui::Button>();
            if (!button) return error = quote(path) + " has no Button", false;
            // As a finger's press would: not through a widget group that says no, nor past a modal panel.
            if (button->interactable && w.system<ui::UiSystem>().reachable(*o)) button->click();
        }
    } else if (cmd == "pad") {
        // A controller button pressed for one frame, on a controller that joins at its first use.
        const std::string name = rest(in);
        const auto b = controllerButtonFromName(name);
        if (!b) return error = "pad NAME takes a controller button (A, B, Start, DPadUp...), not " + quote(name), false;
        auto& input = w.system<InputSystem>();
        if (!padJoined_) input.controllerAdded(kRunnerPad);
        padJoined_ = true;
        input.controllerButton(kRunnerPad, *b, true);
        // Released by runFrames after one frame, like a key.
        padPressed_.push_back(*b);
    } else if (cmd == "focus-lost") {
        if (!rest(in).empty()) return error = "focus-lost takes nothing after it", false;
        w.system<InputSystem>().releaseAll();
    } else if (cmd == "walk-to") {
        // Reads its own arguments because the third is optional, which need cannot express.
        return walkTo(in, out, error);
    } else if (cmd == "face") {
        if (!need(2, "face X Y")) return false;
        std::string why;
        // Steps through runFrames instead of calling the game directly, so the frame count stays
        // right and pending presses are released.
        PlayerSteering steering(w, [this] { runFrames(1); });
        const std::optional<float> angle = steering.face({float(n[0]), float(n[1])}, why);
        if (!angle) return error = "face " + args[0].text + " " + args[1].text + ": " + why, false;
        out << json{{"face", {{"angle", *angle}}}}.dump() << '\n';
    } else if (cmd == "teleport") {
        if (!need(2, "teleport X Y")) return false;
        if (!insideWorld(n[0], n[1])) return error = "teleport: cannot stand at " + outsideWorldReason(n[0], n[1]), false;
        GameObject* player = w.findWithTag("Player");
        if (!player) return error = "no active player to teleport", false;
        // Switching the body off and on puts it down at the new place instead of sweeping it there.
        auto* body = player->getComponent<Rigidbody>();
        if (body) body->setEnabled(false);
        player->setPosition({float(n[0]), float(n[1]), player->position().z});
        if (body) body->setEnabled(true);
    } else if (cmd == "list") {
        const std::string type = rest(in);
        // Relies on error being empty on entry; run makes a new string for each line.
        std::string text = list(type, error);
        if (!error.empty()) return false;
        out << text << '\n';
    } else if (cmd == "map") {
        if (!rest(in).empty()) return error = "map takes nothing after it", false;
        out << map() << '\n';
    } else if (cmd == "dump") {
        if (!rest(in).empty()) return error = "dump takes nothing after it", false;
        out << dump() << '\n';
    } else if (cmd == "quit") {
        quit = true;
    } else {
        error = "unknown command " + quote(cmd);
        return false;
    }
    return true;
}

bool ScriptRunner::walkTo(std::istringstream& in, std::ostream& out, std::string& error) {
    const std::string text = rest(in);
    // Two streams over the same text: one is used up counting the words, the other is parsed.
    std::istringstream words(text), numbers(text);
    std::size_t count = 0;
    for (std::string word; words >> word;) ++count;
    std::vector<Number> args;
    // Any count other than 3 is read as two numbers, which gives fitting messages: one word is
    // "too few numbers", four words are "nothing may follow".
    if (const std::string wrong = readNumbers(numbers, count == 3 ? 3 : 2, args); !wrong.empty())
        return error = "expected walk-to X Y [SECONDS]: " + wrong, false;
    std::optional<double> limit;
    if (args.size() == 3) {
        // Zero is refused here, unlike in wait, since a walk needs some time to get anywhere.
        if (!(args[2].value > 0 && args[2].value <= kMaxSeconds))
            return error = "walk-to X Y SECONDS takes more than 0 and at most " + std::to_string(long(kMaxSeconds)) +
                           " seconds, not " + quote(args[2].text), false;
        limit = args[2].value;
    }
    PlayerSteering steering(game_.world(), [this] { runFrames(1); });
    const Vec2 target{float(args[0].value), float(args[1].value)};
    const WalkResult r = steering.walkTo(target, limit);
    if (r.end == WalkEnd::Blocked)
        return error = "walk-to " + args[0].text + " " + args[1].text + ": blocked: " + r.why, false;
    // Indexed by the value of WalkEnd, so the names must keep the order of that enum.
    static constexpr const char* kEnds[] = {"arrived", "walking", "ended", "blocked"};
    // offMesh is how far the target lies from the mesh point walked to: a target of (3, 4) with a
    // goal of (3, 4.5) gives 0.5.
    out << json{{"walkTo", {{"status", kEnds[int(r.end)]}, {"x", r.at.x}, {"y", r.at.y}, {"goalX", r.goal.x},
                            {"goalY", r.goal.y}, {"offMesh", (target - r.goal).length()},
                            {"seconds", r.seconds}}}}.dump()
        << '\n';
    return true;
}

int ScriptRunner::run(std::istream& in, std::ostream& out, std::ostream& err) {
    std::string line;
    // Blank and comment lines are counted too, so the number in an error matches the script as an
    // editor shows it.
    for (long number = 1; std::getline(in, line); ++number) {
        std::string error;
        bool quit = false;
        if (!execute(line, out, error, quit)) {
            err << "script line " << number << ": " << error << '\n';
            return 2;
        }
        // Flushed after each command so that a program driving the game through a pipe can read
        // the answer before it sends the next line.
        out.flush();
        if (quit) break;
    }
    return 0;
}

int ScriptRunner::runFile(const std::string& path, std::ostream& out, std::ostream& err) {
    if (path == "-") return run(std::cin, out, err);
    std::error_code ec;
    // Asked first because on some systems a directory opens as a stream and would then pass for an
    // empty script. The error_code form does not throw; a missing path goes on to fail at the open
    // below.
    if (std::filesystem::is_directory(path, ec)) {
        err << "script " << quote(path) << " is a directory, not a file of commands\n";
        return 2;
    }
    std::ifstream file(path);
    if (!file) {
        err << "cannot read script " << quote(path) << ": " << std::generic_category().message(errno) << '\n';
        return 2;
    }
    return run(file, out, err);
}

}  // namespace tl::app
