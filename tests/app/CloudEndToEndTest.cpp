// The cloud copy of the progress, end to end on a real WebDAV server (rclone) and in a synced
// folder: a win on one device is stored there, and a first run on another device, its data
// folder empty but for the player's settings, gets that progress back in the menu's first load. With the server
// down the splash still opens the menu, one line says why, and the progress on the device stays.
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "LevelRun.h"
#include "platform/core/Log.h"
#include "platform/services/WebDavServer.h"

namespace tl::app {
namespace {

using test::TempDir;
using test::WebDavServer;

constexpr int kLevel01 = 1;  // its level record: scene 3 - 2

class CloudEndToEnd : public LevelRun {
protected:
    std::unique_ptr<WebDavServer> server;

    void SetUp() override {
        REQUIRE_RCLONE();
        server = std::make_unique<WebDavServer>();
        ASSERT_TRUE(server->running());
    }
    void TearDown() override {
        runner.reset();
        game.reset();
        AppPaths::setOverride("");
    }

    /// A device's data folder holding nothing but the player's cloud settings, as the README
    /// tells them to write them: the file readable by its owner only.
    static void configure(const TempDir& device, const json& settings) {
        std::filesystem::create_directories(device.file("config"));
        const std::string file = device.file("config/cloud.json");
        std::ofstream(file) << settings.dump(2);
        ::chmod(file.c_str(), 0600);
    }
    json onTheServer() const {
        return {{"url", server->url()}, {"user", WebDavServer::kUser}, {"password", WebDavServer::kPassword}};
    }
    /// Starts the game on device at scene ("" for the splash).
    void startOn(const TempDir& device, const std::string& scene) {
        runner.reset();
        game.reset();
        Options o;
        o.headless = true;
        o.scene = scene;
        o.seed = 11;
        o.seedGiven = true;
        o.dataDir = device.path;
        game = std::make_unique<Game>(o);
        ASSERT_TRUE(game->ok());
        runner = std::make_unique<ScriptRunner>(*game);
    }
    /// Runs frames until done holds for the dumped state, or 20 s of wall-clock time go by: the
    /// server answers on its own time, the frames never wait for it.
    bool waitFor(const std::function<bool(const json&)>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done(state())) {
            if (std::chrono::steady_clock::now() > end) return false;
            run("frames 1\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string onServer() const { return readFile(server->root() + "/Tomblight/SaveGame"); }
    /// Level01 won with all three treasures.
    void winLevel01() {
        run("wait 0.5\n");
        for (const json& box : list("TreasureBox")) {
            const Point b = at(box);
            ASSERT_TRUE(openSarcophagus(b, {b.x + 1, b.y})) << "the treasure at " << b.x << "," << b.y;
        }
        ASSERT_TRUE(walkOut({23.5, 3.5}));
    }
};

TEST_F(CloudEndToEnd, AWinOnOneDeviceComesBackInTheFirstMenuOfAnother) {
    const TempDir synced("cloud-synced");  // a folder the player's sync tool keeps on both machines
    struct Place {
        const char* provider;
        json settings;
        std::string copy;  // the saved game's file
    };
    const std::vector<Place> places = {
        {"webdav", onTheServer(), server->root() + "/Tomblight/SaveGame"},
        {"local folder", {{"localFolder", synced.path}}, synced.file("SaveGame")},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.provider);
        TempDir phone("cloud-phone");
        configure(phone, place.settings);
        startOn(phone, "Level01");
        ASSERT_TRUE(waitFor([](const json& s) { return s["cloud"]["signedIn"].get<bool>(); }))
            << "a level started directly signs in too";
        EXPECT_EQ(state()["cloud"]["provider"], place.provider);
        winLevel01();
        ASSERT_TRUE(waitFor([](const json& s) { return !s["cloud"]["lastText"].is_null(); }))
            << "the win's save stores the cloud copy";
        const std::string text = state()["cloud"]["lastText"];
        EXPECT_EQ(readFile(place.copy), text);
        EXPECT_EQ(text.rfind("3|1|1|0|3|", 0), 0u) << "three stars in all, full volumes, Level01's three: " << text;

        // A new machine: through the splash, or with the menu started directly.
        for (const std::string scene : {"", "Menu"}) {
            SCOPED_TRACE(scene.empty() ? "the splash" : "the menu started directly");
            TempDir tablet("cloud-tablet");
            configure(tablet, place.settings);
            startOn(tablet, scene);
            if (scene.empty()) {
                run("wait 10.9\n");
                EXPECT_EQ(state()["scene"]["name"], "Splash");
                run("wait 0.2\n");
            }
            EXPECT_EQ(state()["scene"]["name"], "Menu");
            ASSERT_TRUE(waitFor([](const json& s) { return s["progress"]["levels"][kLevel01]["stars"] == 3; }))
                << "the menu's first load found no save file and fetched the saved game";
            json back = state();
            EXPECT_EQ(back["progress"]["totalStars"], 3);
            EXPECT_EQ(back["cloud"]["lastText"], text);
            EXPECT_FALSE(std::filesystem::exists(tablet.file("playerInfo.gd"))) << "the next save writes the file";
        }
    }
}

TEST_F(CloudEndToEnd, WithTheServerDownTheSplashStillOpensTheMenuAndNothingIsLost) {
    TempDir phone("cloud-phone");
    configure(phone, onTheServer());
    startOn(phone, "Level01");
    winLevel01();  // the save file holds Level01's three stars
    ASSERT_TRUE(waitFor([](const json& s) { return !s["cloud"]["lastText"].is_null(); }));
    const std::string stored = onServer();
    server->stop();

    std::vector<std::string> lines;
    LogSink previous = setLogSink([&](LogLevel level, std::string_view m) {
        if (level >= LogLevel::Warning) lines.emplace_back(m);
    });
    startOn(phone, "");
    run("wait 11.2\n");
    EXPECT_EQ(state()["scene"]["name"], "Menu");
    EXPECT_TRUE(waitFor([&](const json&) { return !lines.empty(); })) << "the failed sign-in says so";
    run("frames 30\nkey N\nframes 30\n");  // a save: its cloud copy goes nowhere, quietly
    setLogSink(std::move(previous));

    json s = state();
    EXPECT_FALSE(s["cloud"]["signedIn"].get<bool>());
    EXPECT_EQ(s["progress"]["levels"][kLevel01]["stars"], 3) << "the save file's progress";
    ASSERT_EQ(lines.size(), 1u) << "one line: " << (lines.empty() ? "" : lines[0]);
    EXPECT_EQ(lines[0].find(WebDavServer::kPassword), std::string::npos);
    EXPECT_EQ(lines[0].find(WebDavServer::kUser), std::string::npos);
    EXPECT_EQ(onServer(), stored) << "the server folder is as the win left it";
}

}  // namespace
}  // namespace tl::app
