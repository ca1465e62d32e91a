/*
 * Validates data files by running them through their loaders in a scratch World. Paths are
 * expanded to a sorted file list, the top-level keys of each file choose the loader that checks
 * it, and errors from every stage end up in one result. A broken file therefore does not hide
 * problems in the files after it. The command-line entry prints that result and turns it into an
 * exit code.
 */
#include "platform/data/CheckFiles.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/World.h"
#include "platform/data/AssetLoaders.h"
#include "platform/data/BuildList.h"
#include "platform/data/JsonFile.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TextTable.h"

namespace tl {

namespace fs = std::filesystem;

namespace {

// The error_code overloads end the walk instead of throwing, so a missing scenes or templates
// folder adds no files.
void addJsonBelow(const fs::path& dir, bool skipTests, std::vector<std::string>& out) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::error_code kind;
        if (skipTests && it->is_directory(kind) && it->path().filename() == "test") {
            // Skipping the entry alone would not be enough: the next increment would still go down
            // into the folder.
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(kind) && it->path().extension() == ".json") out.push_back(it->path().string());
    }
}

std::vector<std::string> filesToCheck(const std::vector<std::string>& paths, DataErrors& errors) {
    std::vector<std::string> files;
    // Scenes and templates are what data builds; other .json files (animations, settings) are
    // read by their own loaders, which scenes reach through their assets.
    if (paths.empty())
        for (const char* folder : {"scenes", "templates"}) addJsonBelow(AssetLoaders::instance().root() / folder, true, files);
    for (const std::string& p : paths) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) addJsonBelow(p, false, files);
        else if (fs::exists(p, ec)) files.push_back(p);
        else errors.push_back({p, 0, 0, {}, {}, ec ? ec.message() : "no such file or folder"});
    }
    // unique removes only neighbours, so it needs the sort to drop a file given twice, or once by
    // name and once through its folder. Paths are compared as text.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

void checkOne(World& world, const std::string& file, DataErrors& errors) {
    ErrorSink sink(file, errors);
    auto text = readTextFile(file, sink);
    if (!text) return;
    auto doc = parseJson(*text, sink);
    if (!doc) return;
    DataErrors found;
    // The first matching key wins, so a file with both "objects" and "scenes" is checked as a
    // scene. The document parsed above serves to pick the loader; these first three take the text
    // itself.
    if (doc->is_object() && doc->contains("objects")) found = loadSceneText(world, *text, file, LoadMode::CheckOnly);
    else if (doc->is_object() && doc->contains("object")) found = checkTemplateText(world, *text, file);
    else if (doc->is_object() && doc->contains("scenes")) parseBuildList(*text, file, found);
    else if (TextTable::isTable(*doc)) TextTable::parse(*doc, file, sink);
    else sink.add({}, {}, "not a scene (\"objects\"), a template (\"object\"), a build list (\"scenes\") or a text table (\"texts\")");
    errors.insert(errors.end(), found.begin(), found.end());
}

}  // namespace

CheckResult checkFiles(const std::vector<std::string>& paths) {
    CheckResult result;
    const auto files = filesToCheck(paths, result.errors);
    World world;  // headless scratch world: templates load once, nothing of it is kept
    for (const std::string& file : files) {
        checkOne(world, file, result.errors);
        world.endFrame();  // frees what the check discarded
    }
    result.files = files.size();
    // A broken template shows up with every scene that uses it; say each thing once.
    DataErrors unique;
    // Equality covers all fields, so the same message in two files is kept twice. Searching the
    // result, not sorting it, keeps errors in the order they were found.
    for (auto& e : result.errors)
        if (std::find(unique.begin(), unique.end(), e) == unique.end()) unique.push_back(e);
    result.errors = std::move(unique);
    return result;
}

int runCheck(const std::vector<std::string>& paths, std::FILE* out, DataErrors setupErrors) {
    CheckResult r = checkFiles(paths);
    r.errors.insert(r.errors.begin(), setupErrors.begin(), setupErrors.end());
    for (const DataError& e : r.errors) std::fprintf(out, "%s\n", e.text().c_str());
    std::fprintf(out, "%zu file%s checked, %zu error%s\n", r.files, r.files == 1 ? "" : "s", r.errors.size(),
                 r.errors.size() == 1 ? "" : "s");
    return r.errors.empty() ? 0 : 1;
}

}  // namespace tl
