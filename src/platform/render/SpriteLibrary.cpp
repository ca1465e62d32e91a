/*
 * Resolves names such as "file#frame" to shared sprites, reading a sprite file when it is first
 * asked for. find splits the name and asks sheet for the file; sheet answers from its cache, or
 * checks the name, loads the text file from under the root and stores the result. A failure
 * returns nullptr, with the reason in error if the caller passed one.
 */
#include "platform/render/SpriteSheet.h"

namespace tl {

namespace {

/// Sprite names come from data: keep them inside the sprite folder.
bool safeName(std::string_view file) {
    if (file.empty() || file.front() == '/' || file.find('\\') != std::string_view::npos ||
        file.find(':') != std::string_view::npos)
        return false;
    // Running on to pos == size gives a trailing slash its empty last part: "a/" yields "a", then
    // "", and is refused.
    for (std::size_t pos = 0; pos <= file.size();) {
        std::size_t end = file.find('/', pos);
        if (end == std::string_view::npos) end = file.size();
        const std::string_view part = file.substr(pos, end - pos);
        if (part.empty() || part == "." || part == "..") return false;
        pos = end + 1;
    }
    return true;
}

void setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

}  // namespace

SpriteLibrary::SpriteLibrary(std::string root) : root_(std::move(root)) {}

void SpriteLibrary::setRoot(std::string root) {
    root_ = std::move(root);
    // Sheets read under the old root must not answer for the new one. Pointers that sheet returned
    // earlier dangle after this.
    sheets_.clear();
}

const SpriteSheet* SpriteLibrary::sheet(std::string_view file, std::string* error) {
    if (auto it = sheets_.find(file); it != sheets_.end()) return &it->second;
    if (!safeName(file)) {
        setError(error, "sprite file '" + std::string(file) +
                            "' must be a relative path under the sprite folder, without '.' or '..' parts");
        return nullptr;
    }
    const std::string name(file);
    SpriteSheetResult r = loadSpriteSheet(root_ + "/" + name + ".txt", name);
    if (!r) {
        setError(error, r.error->text());
        return nullptr;
    }
    // Only a successful load is stored, so a file that failed is read again at the next request.
    return &sheets_.emplace(name, std::move(*r.sheet)).first->second;
}

SpriteHandle SpriteLibrary::find(std::string_view name, std::string* error) {
    const std::size_t hash = name.find('#');
    const std::string_view file = name.substr(0, hash);
    const SpriteSheet* s = sheet(file, error);
    if (!s) return nullptr;
    // Without a '#' the first frame stands for the file; the parser refuses a file that has no
    // frames.
    if (hash == std::string_view::npos) return s->frames.front();
    if (SpriteHandle f = s->frame(name.substr(hash + 1))) return f;
    std::string known;
    for (const SpriteHandle& f : s->frames) known += (known.empty() ? "" : ", ") + f->name.substr(file.size() + 1);
    setError(error, "sprite file '" + std::string(file) + "' has no frame '" + std::string(name.substr(hash + 1)) +
                        "' (it has " + known + ")");
    return nullptr;
}

}  // namespace tl
