#include "level/LevelRules.h"

#include <functional>
#include <utility>
#include <vector>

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
    ValidationRules::instance().add(kTreasureLayoutRule, checkTreasureChambers);
    ValidationRules::instance().add(kAudioPauseRule, checkAudioPauses);
}

}  // namespace tl
