#pragma once
// A device for the games-services tests: a world whose frame loop pumps its own client, the
// per-user data directory in a fresh temporary folder, and blocking helpers that step frames
// until a completion arrives. Every completion is checked to run on the test's thread inside a
// frame.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/AppPaths.h"
#include "platform/services/GameConfig.h"
#include "platform/services/GamesServices.h"

namespace tl::test {

inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }
inline std::string textOf(const Bytes& b) { return std::string(b.begin(), b.end()); }

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
inline void writeText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

/// The per-user data directory in a temporary folder for the test's length.
struct DataDirScope {
    TempDir dir;
    DataDirScope() {
        AppPaths::setOverride(dir.path);
        GameConfig::reload();
    }
    ~DataDirScope() {
        AppPaths::setOverride("");
        GameConfig::reload();
    }
    DataDirScope(const DataDirScope&) = delete;
    DataDirScope& operator=(const DataDirScope&) = delete;
};

/// One player's machine: a world with its games-services client.
class Device {
public:
    World world;
    GamesServices& services = world.system<GamesServices>();
    int framesWaited = 0;  // frames stepped by the last wait

    /// backend null: the one the configuration names.
    explicit Device(std::unique_ptr<GamesBackend> backend, GamesConfiguration configuration = {true}) {
        if (backend) services.setBackend(std::move(backend));
        services.initialize(configuration);
    }

    /// One frame of the world.
    void step() {
        inFrame_ = true;
        world.step(1.0f / 60);
        inFrame_ = false;
    }
    /// Steps frames until done() or 20 s of wall-clock time; false if it never came.
    bool stepUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        framesWaited = 0;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            step();
            ++framesWaited;
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    /// Wraps a completion: records that it ran, on this thread, inside a frame.
    template <class... A>
    std::function<void(A...)> checked(std::type_identity_t<std::function<void(A...)>> fn) {
        return [this, fn](A... a) {
            EXPECT_TRUE(inFrame_) << "a completion ran outside the frame loop";
            EXPECT_EQ(std::this_thread::get_id(), thread_) << "a completion ran off the main thread";
            fn(std::move(a)...);
        };
    }

    bool signIn() {
        std::optional<bool> r;
        services.signIn(checked<bool>([&](bool ok) { r = ok; }));
        EXPECT_TRUE(stepUntil([&] { return r.has_value(); })) << "sign-in never completed";
        return r.value_or(false);
    }
    std::pair<RequestStatus, SavedGame> open(const std::string& name,
                                             DataSource source = DataSource::ReadCacheOrNetwork) {
        std::optional<std::pair<RequestStatus, SavedGame>> r;
        services.open(name, source, ConflictResolutionStrategy::UseLongestPlaytime,
                      checked<RequestStatus, SavedGame>([&](RequestStatus s, SavedGame g) { r.emplace(s, g); }));
        EXPECT_TRUE(stepUntil([&] { return r.has_value(); })) << "open never completed";
        return r.value_or(std::pair{RequestStatus::InternalError, SavedGame{}});
    }
    std::pair<RequestStatus, std::string> read(const SavedGame& game) {
        std::optional<std::pair<RequestStatus, std::string>> r;
        services.read(game, checked<RequestStatus, Bytes>([&](RequestStatus s, Bytes b) { r.emplace(s, textOf(b)); }));
        EXPECT_TRUE(stepUntil([&] { return r.has_value(); })) << "read never completed";
        return r.value_or(std::pair{RequestStatus::InternalError, std::string()});
    }
    RequestStatus commit(const SavedGame& game, std::string_view text, SavedGameUpdate update = {}) {
        std::optional<RequestStatus> r;
        services.commit(game, bytesOf(text), update,
                        checked<RequestStatus, SavedGame>([&](RequestStatus s, SavedGame) { r = s; }));
        EXPECT_TRUE(stepUntil([&] { return r.has_value(); })) << "commit never completed";
        return r.value_or(RequestStatus::InternalError);
    }
    /// Opens name and reads it: the text a fetch would give, or the failed status.
    std::pair<RequestStatus, std::string> fetch(const std::string& name,
                                                DataSource source = DataSource::ReadCacheOrNetwork) {
        auto [status, game] = open(name, source);
        if (status != RequestStatus::Success) return {status, ""};
        return read(game);
    }
    /// Opens name and commits text over it.
    RequestStatus store(const std::string& name, std::string_view text, SavedGameUpdate update = {}) {
        auto [status, game] = open(name);
        return status == RequestStatus::Success ? commit(game, text, update) : status;
    }

private:
    bool inFrame_ = false;
    std::thread::id thread_ = std::this_thread::get_id();
};

inline SavedGameUpdate playedFor(int minutes) {
    SavedGameUpdate u;
    u.playedTime = std::chrono::minutes(minutes);
    return u;
}

}  // namespace tl::test
