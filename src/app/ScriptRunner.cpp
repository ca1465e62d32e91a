#include "app/ScriptRunner.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <istream>
#include <ostream>
#include <sstream>

#include "app/Game.h"
#include "enemies/Enemy.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "player/PlayerCanvas.h"
#include "progress/DataManager.h"
#include "progress/PuebaGP.h"

namespace tl::app {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using nlohmann::json;

json place(GameObject& o) {
    const Vec3 p = o.position();
    return {{"path", o.path()}, {"active", o.activeInHierarchy()}, {"x", p.x}, {"y", p.y}};
}

// Reads exactly n numbers from the rest of a line; nothing else may follow.
bool numbers(std::istringstream& in, std::size_t n, std::vector<double>& out) {
    out.clear();
    double v;
    while (out.size() < n && in >> v) out.push_back(v);
    std::string extra;
    return out.size() == n && !(in >> extra) && std::all_of(out.begin(), out.end(), [](double d) { return std::isfinite(d); });
}

std::string rest(std::istringstream& in) {
    std::string s;
    std::getline(in >> std::ws, s);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    return s;
}

// Every object of the scene not being destroyed, inactive ones too (the player is, once a level ends).
void forEachObject(World& w, const std::function<void(GameObject&)>& fn) {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (o.destroying()) return;
        fn(o);
        for (auto& ch : o.children()) walk(*ch);
    };
    for (GameObject* r : w.roots()) walk(*r);
}

}  // namespace

GameObject* ScriptRunner::findObject(World& world, const std::string& pathOrName) {
    std::vector<std::string> names;
    std::stringstream ss(pathOrName);
    for (std::string part; std::getline(ss, part, '/');) names.push_back(part);
    if (names.empty()) return nullptr;
    for (GameObject* root : world.roots()) {
        if (root->name() != names[0] || root->destroying()) continue;
        GameObject* o = root;
        for (std::size_t i = 1; o && i < names.size(); ++i) o = o->findChild(names[i]);
        if (o) return o;
    }
    return world.find(pathOrName);
}

void ScriptRunner::runFrames(long frames) {
    auto& input = game_.world().system<InputSystem>();
    for (long i = 0; i < frames; ++i) {
        game_.frame(kFrame);
        ++frame_;
        for (const std::string& key : pressed_) input.keyUp(key);  // a key press lasts one frame
        pressed_.clear();
    }
}

std::string ScriptRunner::list(const std::string& component, std::string& error) {
    World& w = game_.world();
    const TypeInfo* type = Registry::instance().find(component);
    if (!type) {
        error = "unknown component type \"" + component + "\"";
        return {};
    }
    json out = json::array();
    forEachObject(w, [&](GameObject& o) {
        for (auto& c : o.components())
            if (c->type() == type) {
                out.push_back(place(o));
                break;
            }
    });
    return json{{"component", component}, {"objects", out}}.dump();
}

std::string ScriptRunner::dump() {
    World& w = game_.world();
    json state;
    state["time"] = w.clock().time();
    state["frame"] = frame_;
    state["scene"] = {{"number", w.scenes().active().number}, {"name", w.scenes().active().name}};
    state["timeScale"] = w.clock().timeScale();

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
        state["panels"] = {{"win", canvas->winPanel && canvas->winPanel->activeInHierarchy()},
                           {"lose", canvas->losePanel && canvas->losePanel->activeInHierarchy()}};
    } else {
        state["player"] = nullptr;
        state["panels"] = {{"win", false}, {"lose", false}};
    }

    GameObject* mummy = nullptr;
    for (GameObject* r : w.roots())
        if (r->tag() == "Mummy" && !r->destroying()) mummy = r;
    if (mummy) {
        auto* agent = mummy->getComponent<NavAgent>();
        state["mummy"] = {{"x", mummy->position().x}, {"y", mummy->position().y}, {"active", mummy->activeInHierarchy()},
                          {"speed", agent ? agent->speed : 0.0f}};
    } else {
        state["mummy"] = nullptr;
    }

    json levels = json::array();
    int total = 0;
    PuebaGP* cloud = nullptr;
    if (GameObject* d = w.findWithTag("DataManager")) {
        if (auto* data = d->getComponent<DataManager>()) {
            total = data->totalStars;
            for (auto& l : data->levels)
                levels.push_back(l ? json{{"stars", l->levelStats}, {"minutes", l->minTimer}, {"seconds", l->secTimer}}
                                   : json(nullptr));
        }
        cloud = d->getComponent<PuebaGP>();
    }
    state["progress"] = {{"totalStars", total}, {"levels", levels}};

    const GamesServices* client = cloud ? cloud->platform : nullptr;
    const std::string provider = client ? client->provider() : "";
    state["cloud"] = {{"signedIn", client && client->signedIn()},
                      {"provider", provider.empty() ? json(nullptr) : json(provider)},
                      {"lastText", cloud && cloud->lastText() ? json(*cloud->lastText()) : json(nullptr)}};
    return state.dump();
}

bool ScriptRunner::execute(const std::string& line, std::ostream& out, std::string& error, bool& quit) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::string cmd;
    if (!(in >> cmd)) return true;  // blank or comment
    World& w = game_.world();
    std::vector<double> n;
    auto need = [&](std::size_t count, const char* usage) {
        if (numbers(in, count, n)) return true;
        error = std::string("expected ") + usage;
        return false;
    };
    if (cmd == "wait") {
        if (!need(1, "wait SECONDS") || n[0] < 0) return error = "expected wait SECONDS (0 or more)", false;
        runFrames(std::lround(n[0] * 60));
    } else if (cmd == "frames") {
        if (!need(1, "frames N") || n[0] < 0 || n[0] != std::floor(n[0])) return error = "expected frames N (a whole number)", false;
        runFrames(static_cast<long>(n[0]));
    } else if (cmd == "axis") {
        if (!need(2, "axis H V")) return false;
        w.system<InputSystem>().setAxis("Horizontal", float(n[0]));
        w.system<InputSystem>().setAxis("Vertical", float(n[1]));
    } else if (cmd == "joystick") {
        if (!need(2, "joystick H V")) return false;
        const Vec2 v{float(std::clamp(n[0], -1.0, 1.0)), float(std::clamp(n[1], -1.0, 1.0))};
        w.system<InputSystem>().setMovement(v == Vec2{} ? std::nullopt : std::optional<Vec2>(v));
    } else if (cmd == "key") {
        const std::string key = rest(in);
        if (key.empty() || key.find(' ') != std::string::npos) return error = "expected key NAME", false;
        w.system<InputSystem>().keyDown(key);
        pressed_.push_back(key);
    } else if (cmd == "tap") {
        if (!need(2, "tap X Y")) return false;
        w.system<PhysicsSystem>().tapAt({float(n[0]), float(n[1])});
    } else if (cmd == "tap-object" || cmd == "click") {
        const std::string path = rest(in);
        GameObject* o = path.empty() ? nullptr : findObject(w, path);
        if (!o) return error = "no object \"" + path + "\"", false;
        if (cmd == "tap-object") {
            w.system<PhysicsSystem>().tapAt(o->position().xy());
        } else {
            auto* button = o->getComponent<ui::Button>();
            if (!button) return error = "\"" + path + "\" has no Button", false;
            if (button->interactable && o->activeInHierarchy()) button->click();
        }
    } else if (cmd == "teleport") {
        if (!need(2, "teleport X Y")) return false;
        GameObject* player = w.findWithTag("Player");
        if (!player) return error = "no active player to teleport", false;
        // Switching the body off and on puts it down at the new place instead of sweeping it there.
        auto* body = player->getComponent<Rigidbody>();
        if (body) body->setEnabled(false);
        player->setPosition({float(n[0]), float(n[1]), player->position().z});
        if (body) body->setEnabled(true);
    } else if (cmd == "list") {
        const std::string type = rest(in);
        std::string text = list(type, error);
        if (!error.empty()) return false;
        out << text << '\n';
    } else if (cmd == "dump") {
        if (!rest(in).empty()) return error = "dump takes nothing after it", false;
        out << dump() << '\n';
    } else if (cmd == "quit") {
        quit = true;
    } else {
        error = "unknown command \"" + cmd + "\"";
        return false;
    }
    return true;
}

int ScriptRunner::run(std::istream& in, std::ostream& out, std::ostream& err) {
    std::string line;
    for (long number = 1; std::getline(in, line); ++number) {
        std::string error;
        bool quit = false;
        if (!execute(line, out, error, quit)) {
            err << "script line " << number << ": " << error << '\n';
            return 2;
        }
        out.flush();
        if (quit) break;
    }
    return 0;
}

}  // namespace tl::app
