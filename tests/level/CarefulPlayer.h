#pragma once
// A careful first-time player of Level01, as a test plays it. Knowing nothing of the deal, it
// walks the navigation mesh to the nearest sarcophagus it has not opened, walks into it, opens it
// with the key and waits for a treasure that rises; it turns and flashes whenever the mummy comes
// close and the flash is ready; with all three treasures it walks out. It plays at a walker's
// pace: the keys held in one direction at a time, no teleports, no taps.
#include <algorithm>
#include <limits>
#include <optional>

#include "level/Level01Fixture.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavigationSystem.h"
#include "player/Flash.h"
#include "player/PlayerCanvas.h"

namespace tl::test {

/// What one careful game came to.
struct CarefulRun {
    bool won = false;
    int stars = 0;
    float seconds = 0;  // game time from the start to the end of the level
    float oil = 0;      // left at the end
    int health = 0;
    int flashes = 0;
    int opened = 0;     // sarcophagi opened
};

class CarefulPlayer {
public:
    /// The mummy is flashed once it comes this near.
    static constexpr float kFlashRange = 2.6f;

    explicit CarefulPlayer(Level01Test& game) : game_(game) {}

    /// Plays one game from its start; gives up after maxSeconds of game time.
    CarefulRun play(float maxSeconds = 400) {
        limit_ = maxSeconds;
        player_ = game_.world().findWithTag("Player");
        canvas_ = player_->getComponent<PlayerCanvas>();
        flash_ = player_->getComponent<Flash>();
        std::vector<Vec2> unopened;
        for (const auto& p : game_.objects("TreasurePos")) unopened.push_back({p["x"].get<float>(), p["y"].get<float>()});
        while (canvas_->collectedTreasures < 2 && !unopened.empty() && playing()) {
            auto next = std::min_element(unopened.begin(), unopened.end(),
                                         [&](Vec2 a, Vec2 b) { return pathLength(a) < pathLength(b); });
            const Vec2 at = *next;
            unopened.erase(next);
            open(at);
        }
        walkTo({23.5f, 2.5f});
        CarefulRun r;
        r.won = game_.state()["panels"]["win"].get<bool>();
        r.stars = r.won ? canvas_->collectedTreasures : 0;
        r.seconds = static_cast<float>(canvas_->minTimer * 60) + canvas_->secTimer;
        r.oil = canvas_->oilAmount;
        r.health = canvas_->health;
        r.flashes = flashes_;
        r.opened = opened_;
        return r;
    }

private:
    bool playing() const { return player_->activeInHierarchy() && time() < limit_; }
    float time() const { return static_cast<float>(game_.world().clock().time()); }
    Vec2 at() const { return player_->position().xy(); }

    float pathLength(Vec2 to) const {
        const NavPath p = game_.world().system<NavigationSystem>().findPath({at().x, at().y, 0}, {to.x, to.y, 0});
        return p.points.empty() ? std::numeric_limits<float>::max() : p.length();
    }

    /// Walks into the sarcophagus at place, presses the key, and waits for what rises.
    void open(Vec2 place) {
        walkTo(place, true);
        if (!playing()) return;
        face(place);
        const int before = canvas_->collectedTreasures;
        game_.run("key F\nframes 1\n");
        ++opened_;
        if (!holdsTreasure(place)) {
            hold({}, 0.5f);
            return;
        }
        for (float waited = 0; waited < 3.5f && canvas_->collectedTreasures == before && playing(); waited += 0.05f)
            hold({}, 0.05f);
    }

    bool holdsTreasure(Vec2 place) {
        for (const auto& box : game_.objects("TreasureBox"))
            if (std::hypot(box["x"].get<float>() - place.x, box["y"].get<float>() - place.y) < 0.01f) return true;
        return false;
    }

    /// Follows the mesh path to goal until there, or, for the last stretch into a sarcophagus,
    /// until it stops the player. Whatever else stops them (a sarcophagus the mesh does not keep
    /// off) they step round, to one side and then the other, and go on.
    void walkTo(Vec2 goal, bool into = false) {
        for (int attempt = 0; attempt < 8 && playing(); ++attempt) {
            const NavPath path =
                game_.world().system<NavigationSystem>().findPath({at().x, at().y, 0}, {goal.x, goal.y, 0});
            std::vector<Vec2> corners;
            for (std::size_t i = 1; i < path.points.size(); ++i) corners.push_back(path.points[i].xy());
            corners.push_back(goal);
            std::optional<Vec2> blocked;
            for (Vec2 corner : corners) {
                if (!reach(corner)) {
                    blocked = corner;
                    break;
                }
            }
            if (!blocked || (into && (goal - at()).length() < 1.4f)) break;
            const Vec2 ahead = (*blocked - at()).normalized();
            const float side = attempt % 2 ? -1.0f : 1.0f;
            hold({-ahead.y * side, ahead.x * side}, 0.4f);
        }
        hold({}, 0);
    }

    /// Walks straight at point; false when stopped short of it.
    bool reach(Vec2 point) {
        float lastProgress = time();
        float best = (point - at()).length();
        while (playing() && (point - at()).length() > 0.12f) {
            hold((point - at()).normalized(), 0.05f);
            const float d = (point - at()).length();
            if (d < best - 0.02f) {
                best = d;
                lastProgress = time();
            } else if (time() - lastProgress > 0.3f) {
                return false;
            }
        }
        return true;
    }

    void face(Vec2 point) { hold((point - at()).normalized(), 1.0f / 60); }

    /// Holds a walking direction for seconds of game time, flashing at the mummy when it is near.
    void hold(Vec2 direction, float seconds) {
        auto& input = game_.world().system<InputSystem>();
        input.setMovement(direction == Vec2{} ? std::nullopt : std::optional<Vec2>(direction));
        const float until = time() + seconds;
        do {
            game_.run("frames 1\n");
            defend();
            input.setMovement(direction == Vec2{} ? std::nullopt : std::optional<Vec2>(direction));
        } while (time() < until - 1e-4f && playing());
    }

    void defend() {
        GameObject* mummy = game_.world().findWithTag("Mummy");
        if (!mummy || !player_->activeInHierarchy() || !flash_->armed() || !flash_->enoughOil()) return;
        const Vec2 toMummy = mummy->position().xy() - at();
        if (toMummy.length() > kFlashRange) return;
        game_.world().system<InputSystem>().setMovement(toMummy.normalized());
        game_.run("frames 1\nkey Space\nframes 1\n");
        ++flashes_;
    }

    Level01Test& game_;
    GameObject* player_ = nullptr;
    PlayerCanvas* canvas_ = nullptr;
    Flash* flash_ = nullptr;
    float limit_ = 0;
    int flashes_ = 0;
    int opened_ = 0;
};

}  // namespace tl::test
