/*
 * Keeps the group tree in a flat vector where each group stores its parent's index, and parameters
 * store the index of the group they expose. Groups are only ever appended, and after their parent,
 * so indices stay valid and every parent comes before its children. setFloat writes a group's
 * decibels and its linear gain together; gain multiplies the linear values up to Master.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

#include "platform/audio/Decibels.h"
#include "platform/core/Log.h"

namespace tl {

AudioMixer::AudioMixer(World&) {
    // Master must come first: it is the root at index 0, and the addGroup calls below look it up
    // as their default parent.
    groups_.push_back({"Master", -1, 0, 1});
    addGroup("Music");
    addGroup("SFX");
    expose("Music", "Music");
    expose("SFX", "SFX");
}

const AudioMixer::Group* AudioMixer::find(std::string_view group) const {
    for (const Group& g : groups_)
        if (g.name == group) return &g;
    return nullptr;
}

const AudioMixer::Parameter* AudioMixer::parameter(std::string_view name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

void AudioMixer::unknown(std::string_view name) const {
    std::string known;
    for (const Parameter& p : parameters_) known += (known.empty() ? "" : ", ") + p.name;
    logError("audio mixer: no exposed parameter \"" + std::string(name) + "\"; expected one of " + known);
}

bool AudioMixer::addGroup(std::string name, std::string_view parent) {
    const Group* up = find(parent);
    if (find(name) || !up) {
        logError("audio mixer: cannot add group \"" + name + "\": " +
                 (up ? "it exists already" : "no parent group \"" + std::string(parent) + "\""));
        return false;
    }
    // The index is worked out before push_back runs, which may move the vector and leave up
    // dangling.
    groups_.push_back({std::move(name), static_cast<int>(up - groups_.data()), 0, 1});
    return true;
}

bool AudioMixer::expose(std::string name, std::string_view group) {
    const Group* g = find(group);
    if (!g || parameter(name)) {
        logError("audio mixer: cannot expose \"" + name + "\": " +
                 (g ? "the name is taken" : "no group \"" + std::string(group) + "\""));
        return false;
    }
    parameters_.push_back({std::move(name), static_cast<int>(g - groups_.data())});
    return true;
}

bool AudioMixer::setFloat(std::string_view name, float dB) {
    const Parameter* p = parameter(name);
    if (!p) {
        unknown(name);
        return false;
    }
    // A NaN would otherwise spread through the product in gain to every group below this one.
    if (std::isnan(dB)) {
        logError("audio mixer: parameter \"" + std::string(name) + "\" set to NaN; expected decibels");
        return false;
    }
    // Several parameters may expose one group; they then share its value, and the last one set
    // wins.
    Group& g = groups_[static_cast<std::size_t>(p->group)];
    g.decibels = dB;
    g.gain = decibelsToGain(dB);
    return true;
}

std::optional<float> AudioMixer::getFloat(std::string_view name) const {
    const Parameter* p = parameter(name);
    if (!p) {
        unknown(name);
        return std::nullopt;
    }
    return groups_[static_cast<std::size_t>(p->group)].decibels;
}

std::optional<float> AudioMixer::gain(std::string_view group) const {
    const Group* g = find(group);
    if (!g) return std::nullopt;
    float out = 1;
    // Climbs from the group to Master, whose parent -1 ends the loop. With gains of 0.5 on SFX and
    // 0.5 on Master, SFX yields 0.25.
    for (int i = static_cast<int>(g - groups_.data()); i >= 0; i = groups_[static_cast<std::size_t>(i)].parent)
        out *= groups_[static_cast<std::size_t>(i)].gain;
    return out;
}

}  // namespace tl
