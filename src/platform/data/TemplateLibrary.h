#pragma once
// The templates a world has loaded, by file: each file is read once per world and kept as a
// template root (never active, only copied), shared by every scene that names it; and the
// limit on what one file may copy.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/data/DataError.h"

namespace tl {

class GameObject;
class World;

class TemplateLibrary final : public System {
public:
    /// What became of a template file.
    struct Entry {
        std::string file;          // path under the assets folder
        Ref<GameObject> root;      // set once the root exists (already while its file loads)
        bool loading = false;      // its file is being built right now
        DataErrors errors;         // the file's own errors
        std::string problem;       // why it cannot be used, in one line; "" when it can
        std::uint64_t order = 0;   // when its load finished
    };

    explicit TemplateLibrary(World& world) : world_(world) {}

    /// Most objects one file may make, its template copies' objects included. Copies of templates
    /// that copy others grow exponentially with the nesting; far above any level, this turns such
    /// data into an error instead of exhausted memory.
    std::size_t maxObjectsPerFile = 250'000;

    /// The file a template reference names: "Torch" and "test/Torch" are templates/Torch.json and
    /// templates/test/Torch.json; a reference ending in ".json" is a path under the assets folder.
    static std::string fileOf(const std::string& ref);
    /// The entry of a template, loading its file on first use (and the templates it uses).
    const Entry& get(const std::string& ref);
    /// The templates being built right now, as named, the outermost first: each copies the next.
    const std::vector<std::string>& building() const { return building_; }

private:
    void load(Entry& e);
    void evictAfter(std::uint64_t mark);

    World& world_;
    std::map<std::string, Entry> entries_;
    std::vector<std::string> building_;
    std::uint64_t finished_ = 0;
};

}  // namespace tl
