/*
 * Turns JSON text into clips and controllers, giving back an error message for malformed data. The
 * load functions read a whole file and pass its text to the matching parse function, with the path
 * as source. Both parse functions share one template, which parses the JSON and hands its root to
 * readClip or readController.
 */
#include "platform/anim/AnimLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/anim/ClipReader.h"
#include "platform/anim/ControllerReader.h"

namespace tl {

namespace {

using animjson::DataError;
using animjson::Json;
using animjson::Node;

// For "assets/anim/mummy_walk.json" this gives "mummy_walk".
std::string stem(const std::string& source) { return std::filesystem::path(source).stem().string(); }

template <class T, class Read>
Loaded<T> parse(std::string_view text, const std::string& source, Read read) {
    // Declared outside the try blocks because the Node made from it is read in the second one.
    Json doc;
    try {
        // The last two arguments turn parse exceptions on and let comments through.
        doc = Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        if (auto cut = what.find("] "); cut != std::string::npos) what = what.substr(cut + 2);  // drop the library's id
        return {nullptr, source + ": not valid JSON: " + what};
    }
    // Only DataError becomes a message here; another exception from read goes on to the caller.
    try {
        return {read(Node(doc, ""), stem(source)), {}};
    } catch (const DataError& e) {
        // An empty path stands for the document's root and is shown as "/".
        return {nullptr, source + ": " + (e.path.empty() ? "/" : e.path) + ": " + e.message};
    }
}

template <class T, class Parse>
Loaded<T> load(const std::string& path, Parse parseText) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {nullptr, path + ": cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    return parseText(text.str(), path);
}

}  // namespace

Loaded<AnimationClip> parseAnimationClip(std::string_view text, const std::string& source, const AssetResolver& resolver) {
    return parse<AnimationClip>(text, source,
                                [&](const Node& n, std::string name) { return animjson::readClip(n, std::move(name), resolver); });
}

Loaded<AnimatorController> parseAnimatorController(std::string_view text, const std::string& source,
                                                   const AssetResolver& resolver) {
    return parse<AnimatorController>(text, source, [&](const Node& n, std::string name) {
        return animjson::readController(n, std::move(name), resolver);
    });
}

Loaded<AnimationClip> loadAnimationClip(const std::string& path, const AssetResolver& resolver) {
    return load<AnimationClip>(path, [&](const std::string& text, const std::string& source) {
        return parseAnimationClip(text, source, resolver);
    });
}

Loaded<AnimatorController> loadAnimatorController(const std::string& path, const AssetResolver& resolver) {
    return load<AnimatorController>(path, [&](const std::string& text, const std::string& source) {
        return parseAnimatorController(text, source, resolver);
    });
}

}  // namespace tl
