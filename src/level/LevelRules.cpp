#include "level/LevelRules.h"

#include <functional>
#include <utility>
#include <vector>

#include "enemies/Escorpitron.h"
#include "level/DoorsController.h"
#include "level/RandomTrapsController.h"
#include "level/TreasuresController.h"
#include "platform/data/ValidationRules.h"
#include "player/AudioPause.h"
#include "player/MusicChanger.h"

namespace tl {

namespace {

void visit(GameObject& o, const std::function<void(GameObject&)>& fn) {
    fn(o);
    for (auto& child : o.children()) visit(*child, fn);
}

void checkTreasureChambers(const RuleInput& in, RuleReport& report) {
    // A chamber's positions are objects of its own scene; a template file has none to check.
    if (in.isTemplate) return;
    for (GameObject* root : in.roots)
        visit(*root, [&](GameObject& o) {
            for (const TreasuresController* chamber : o.getComponents<TreasuresController>())
                for (const LevelDataProblem& p : chamber->problems())
                    report.error(&o, "TreasuresController." + p.field, p.message);
        });
}

// Each component of type C in a scene reports the problems of its own data under its type's name.
template <class C>
void checkEach(const RuleInput& in, RuleReport& report, const char* type) {
    if (in.isTemplate) return;  // a template's spots and positions are the scene's to give
    for (GameObject* root : in.roots)
        visit(*root, [&](GameObject& o) {
            for (const C* c : o.getComponents<C>())
                for (const LevelDataProblem& p : c->problems()) report.error(&o, std::string(type) + "." + p.field, p.message);
        });
}

void checkDoorLevels(const RuleInput& in, RuleReport& report) { checkEach<DoorsController>(in, report, "DoorsController"); }

void checkRandomTraps(const RuleInput& in, RuleReport& report) {
    checkEach<RandomTrapsController>(in, report, "RandomTrapsController");
}

// Objects with the tag that the robot's look-up at start would find: those not under an inactive one.
std::size_t countTagged(const std::vector<GameObject*>& roots, const char* tag) {
    std::size_t n = 0;
    std::vector<const GameObject*> stack(roots.begin(), roots.end());
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf()) continue;
        n += o->tag() == tag;
        for (const auto& child : o->children()) stack.push_back(child.get());
    }
    return n;
}

void checkScorpionRobots(const RuleInput& in, RuleReport& report) {
    if (in.isTemplate) return;  // the robot's template leaves its targets to the scene
    const std::size_t targets = countTagged(in.roots, Escorpitron::kTargetTag);
    const std::size_t spots = countTagged(in.roots, Escorpitron::kHidingTag);
    for (GameObject* root : in.roots)
        visit(*root, [&](GameObject& o) {
            if (!o.getComponent<Escorpitron>()) return;
            for (const LevelDataProblem& p : Escorpitron::problems(targets, spots))
                report.error(&o, "Escorpitron." + p.field, p.message);
        });
}

void checkAudioPauses(const RuleInput& in, RuleReport& report) {
    // The music pauses these at the end of the level (and the first two around the chase); an
    // AudioPause resumes its source every frame the game runs, so that pause would last one frame.
    struct Paused {
        const AudioSource* source;
        const GameObject* music;
        const char* field;
    };
    std::vector<Paused> paused;
    std::vector<std::pair<const GameObject*, const AudioPause*>> pauses;
    for (GameObject* root : in.roots)
        visit(*root, [&](GameObject& o) {
            for (const MusicChanger* m : o.getComponents<MusicChanger>())
                for (auto [field, source] : {std::pair{"source", &m->source}, {"source2", &m->source2},
                                             {"camAudio", &m->camAudio}})
                    if (*source) paused.push_back({source->get(), &o, field});
            for (const AudioPause* p : o.getComponents<AudioPause>()) pauses.emplace_back(&o, p);
        });
    for (auto [at, pause] : pauses)
        for (const Paused& p : paused)
            if (pause->source.get() == p.source)
                report.error(at, "AudioPause.source",
                             "\"" + p.source->gameObject().path() + "\" is MusicChanger." + p.field + " of \"" +
                                 p.music->path() +
                                 "\", which pauses it; an AudioPause resumes it every frame the game runs, so that "
                                 "pause would last one frame (let it govern a source the music never pauses, such as "
                                 "its source3)");
}

}  // namespace

void registerLevelRules() {
    auto& rules = ValidationRules::instance();
    rules.add(kTreasureLayoutRule, checkTreasureChambers);
    rules.add(kAudioPauseRule, checkAudioPauses);
    rules.add(kDoorLayoutRule, checkDoorLevels);
    rules.add(kRandomTrapsRule, checkRandomTraps);
    rules.add(kScorpionRobotRule, checkScorpionRobots);
}

}  // namespace tl
