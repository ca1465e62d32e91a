/*
 * Works out the per-user folder afresh on each call: a stored override wins, otherwise SDL's
 * preference path is used. Both routes give a path ending in '/' or, after logging, an empty
 * string, and dataFile passes that empty result on, so callers must test for it. Asking for the
 * data folder creates it, while the cache folder is only named.
 */
#include "platform/services/AppPaths.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace tl {

namespace {

constexpr const char* kAppName = "Tomblight";

std::string& overrideDir() {
    static std::string dir;
    return dir;
}

std::string fromOverride(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);  // SDL creates its own directory; do the same here
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        logError("data directory \"" + dir + "\" (--data-dir) cannot be used: " +
                 (ec ? ec.message() : std::string("it is not a directory")));
        return {};
    }
    // back() needs a non-empty string; dataDir sees to that by sending an empty override to
    // fromSystem.
    return dir.back() == '/' ? dir : dir + '/';
}

std::string fromSystem() {
    // An empty organisation: the directory is the game's own (~/.local/share/Tomblight/ here).
    char* path = SDL_GetPrefPath("", kAppName);
    if (!path) {
        logError(std::string("no per-user data directory: ") + SDL_GetError());
        return {};
    }
    std::string dir = path;
    // SDL allocated the path, so it is copied first and then handed back to SDL_free.
    SDL_free(path);
    return dir;
}

}  // namespace

void AppPaths::setOverride(std::string dir) { overrideDir() = std::move(dir); }

std::string AppPaths::dataDir() {
    const std::string& dir = overrideDir();
    return dir.empty() ? fromSystem() : fromOverride(dir);
}

std::string AppPaths::cacheDir() {
    auto under = [](const char* base, const char* sub) { return std::string(base) + sub + kAppName + "/"; };
    if (!overrideDir().empty()) return dataFile("cache/");
    // A relative value is passed over; /tmp/c gives /tmp/c/Tomblight/.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return under(xdg, "/");
#ifdef __linux__
    if (const char* home = std::getenv("HOME"); home && *home == '/') return under(home, "/.cache/");
#endif
    return dataFile("cache/");
}

std::string AppPaths::dataFile(std::string_view name) {
    std::string dir = dataDir();
    return dir.empty() ? dir : dir + std::string(name);
}

}  // namespace tl
