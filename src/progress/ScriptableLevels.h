#pragma once
// The level record: one level's best result. Each level has exactly one record per run of the
// game, shared by everything that lists it (the game data's `levels`, the level select's `level`),
// so a change made through one list shows through every other at once. Scene data names records
// as assets of kind "level record"; LevelRecords hands out the one instance of each name.
#include <memory>

#include "platform/core/FieldType.h"
#include "platform/core/GameObject.h"  // FieldType.h needs GameObject complete by the end of the file

namespace tl {

struct ScriptableLevels {
    int levelStats = 0;   // stars won, 0 until the level is won
    int minTimer = 0;     // best time, whole minutes
    float secTimer = 0;   // best time, seconds part (stored whole)

    /// A record at 0:00 holds no time (the level select shows "--:--").
    bool hasTime() const { return minTimer != 0 || secTimer != 0; }
};

template <>
struct AssetKind<ScriptableLevels> {
    static constexpr const char* name = "level record";
};

namespace detail {

/// Fields hold records as shared, writable assets: copies share the record, never duplicate it.
/// setAsset takes a record made by LevelRecords (made writable, handed out as an asset).
class LevelRecordType final : public FieldType {
public:
    using Ptr = std::shared_ptr<ScriptableLevels>;
    FieldKind kind() const override { return FieldKind::Asset; }
    std::string name() const override { return AssetKind<ScriptableLevels>::name; }
    void copy(void* d, const void* s, const RefRemap&) const override {
        *static_cast<Ptr*>(d) = *static_cast<const Ptr*>(s);
    }
    const char* assetKind() const override { return AssetKind<ScriptableLevels>::name; }
    void setAsset(void* d, std::shared_ptr<const void> a) const override {
        *static_cast<Ptr*>(d) = std::const_pointer_cast<ScriptableLevels>(std::static_pointer_cast<const ScriptableLevels>(a));
    }
};

template <>
struct FieldTypeOf<std::shared_ptr<ScriptableLevels>> {
    static const FieldType& get() {
        static LevelRecordType t;
        return t;
    }
};

}  // namespace detail

}  // namespace tl
