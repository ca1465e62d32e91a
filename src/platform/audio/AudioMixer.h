#pragma once
// The game's audio mixer: a tree of groups under "Master", each with a volume in decibels, and
// named decibel parameters that expose a group's volume to game code. One per world, made by
// World::system<AudioMixer>(); it lives as long as the world, so settings survive scene loads.
//
// Built in: groups "Master", "Music" and "SFX" (both under Master), parameters "Music" and "SFX".
// A source's gain is its volume x its group's gain x the gains of the group's parents.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/System.h"

namespace tl {

class AudioMixer final : public System {
public:
    explicit AudioMixer(World&);

    /// Adds a group under parent; logs an error and returns false if it exists or parent does not.
    bool addGroup(std::string name, std::string_view parent = "Master");
    /// Exposes a group's volume as a decibel parameter; logs an error and returns false when the
    /// group is unknown or the name is taken.
    bool expose(std::string parameter, std::string_view group);

    /// Sets an exposed parameter in decibels; -80 or below (and -inf) is silence. An unknown
    /// name or a NaN logs an error, changes nothing and returns false.
    bool setFloat(std::string_view parameter, float dB);
    /// The parameter's decibels, or nullopt (and an error in the log) for an unknown name.
    std::optional<float> getFloat(std::string_view parameter) const;

    bool hasGroup(std::string_view group) const { return find(group) != nullptr; }
    /// Linear gain of a group times its parents' gains; nullopt for an unknown group.
    std::optional<float> gain(std::string_view group) const;

private:
    struct Group {
        std::string name;
        int parent = -1;  // index into groups_; -1 for Master
        float decibels = 0;
        float gain = 1;  // of decibels, kept so a source's gain costs no pow()
    };
    struct Parameter {
        std::string name;
        int group = 0;
    };
    const Group* find(std::string_view group) const;
    const Parameter* parameter(std::string_view name) const;
    void unknown(std::string_view name) const;

    std::vector<Group> groups_;
    std::vector<Parameter> parameters_;
};

}  // namespace tl
