/*
 * Looks the game data up once into the caller's own reference and routes a slider value to both
 * the mixer and that data.
 */
#include "menus/MenuVolumes.h"

#include "platform/core/World.h"
#include "progress/DataManager.h"
#include "progress/ProgressPorts.h"

namespace tl {

DataManager* gameData(World& w, Ref<DataManager>& data) {
    if (!data)
        if (GameObject* o = w.findWithTag("DataManager")) data = Ref<DataManager>(o->getComponent<DataManager>());
    return data.get();
}

void setVolume(World& w, Ref<DataManager>& data, std::string_view parameter, float volume) {
    DataManager* d = gameData(w, data);
    w.system<ProgressPorts>().setMixer(parameter, DataManager::mixerDecibels(volume));
    // The mixer is already set, so the sound follows the slider even without game data.
    if (!d) return;
    if (parameter == "Music") d->music = volume;
    else d->sfx = volume;
}

}  // namespace tl
