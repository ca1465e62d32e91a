#pragma once
// The games-services client: sign-in, the achievements with their earned flags, and saved games
// opened by name, read and committed. One per world: world.system<GamesServices>().
//
// Every call returns at once and never waits on the network: the work runs on the backend's own
// thread. Every completion runs on the main thread, in the frame loop, when the client is pumped
// (at the start of each frame, as the engine's input step; also while the game is paused), and
// never inside the call that asked for it. A completion may capture a component: keep a weak
// reference, the component may be gone by the time it runs. With a local folder the pump first
// waits for the requests asked so far (file work, no network), so their completions run at the
// first pump after the request in every run, and a recorded play replays frame for frame.
//
// Where the saved games go
//   With no server configured, to a local folder: files written atomically (temporary file,
//   flush, rename), so the player may point it at a folder their own sync tool keeps.
//   With a server, to a WebDAV server (Nextcloud, ownCloud, Apache mod_dav, rclone serve
//   webdav...): each saved game is a file in the game's folder there, and this device keeps a
//   cache that answers when the server does not.
//
// The per-user configuration file: config/cloud.json in the per-user data directory
// (~/.local/share/Tomblight/config/cloud.json on Linux, or <folder>/config/cloud.json with
// --data-dir <folder>). A JSON object whose keys are all texts and all optional:
//   "url"          the player's WebDAV folder, e.g.
//                  "https://cloud.example.org/remote.php/dav/files/anna/". https, or plain http to
//                  this machine only (localhost, 127.x.x.x, [::1]); no user or password inside it.
//                  Set: the saved games go to that server, into its folder "Tomblight".
//                  Unset: they go to the local folder.
//   "user"         the WebDAV user name.
//   "password"     the WebDAV password (an app password where the server offers them). The file
//                  must then be readable and writable by its owner only (chmod 600); otherwise
//                  the password is refused, sign-in fails and the log says why.
//   "localFolder"  without "url": the folder for the saved games, an absolute path or one that
//                  starts with "~/"; by default saved-games/ in the per-user data directory.
// For one run, the environment variables TOMBLIGHT_CLOUD_URL, TOMBLIGHT_CLOUD_USER and
// TOMBLIGHT_CLOUD_PASSWORD take the place of "url", "user" and "password". While
// TOMBLIGHT_CLOUD_URL is set the file's user and password are not used at all, so the file's
// password never goes to another server.
// No credential is ever logged, printed or put in a web address; certificates are verified.
//
// Shipped settings (assets/config/services.json, overridable key by key per user):
//   "cloudFolder"     the game's folder on the server ("Tomblight").
//   "achievementIds"  the game's achievement ids, separated by commas.
//
// On the server, or in the local folder, beside each saved game NAME: NAME.meta.json with its
// description and play time, and achievements.json with the earned achievements. This device's
// cache of a server: cloud-cache/<one folder per server>/ in the per-user data directory.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/System.h"
#include "platform/services/GamesBackend.h"
#include "platform/services/GamesTypes.h"

namespace tl {

struct GamesConfiguration {
    bool savedGames = false;  // open, read and commit may be used
};

class GamesServices : public System {
public:
    explicit GamesServices(World&);
    ~GamesServices() override;
    GamesServices(const GamesServices&) = delete;
    GamesServices& operator=(const GamesServices&) = delete;

    /// Uses this backend instead of the configured one (tests, tools). Before initialize.
    void setBackend(std::unique_ptr<GamesBackend> backend);
    /// Sets the client up once: reads the configuration and picks the backend it names.
    void initialize(const GamesConfiguration& configuration);
    /// On: one log line for every request and its status (never credentials or bytes).
    void setDebugLog(bool on) { debug_ = on; }

    /// initialize has run (it sets the client up once per world).
    bool initialized() const { return initialized_; }
    bool signedIn() const { return signedIn_; }
    /// Where the saved games go ("webdav", "local folder"; see GamesBackend::provider); empty
    /// when there is nowhere (before initialize, or a configuration that cannot be used).
    std::string provider() const { return backend_ ? backend_->provider() : std::string(); }
    /// Checks the server (or the folder) and the credentials; done(true) once they work.
    void signIn(std::function<void(bool success)> done);

    /// Every achievement of the game with its earned flag, for the game's own panel.
    void loadAchievements(std::function<void(RequestStatus, std::vector<Achievement>)> done);
    void unlockAchievement(const std::string& id, std::function<void(RequestStatus)> done = {});

    /// Opens the saved game of that name (see validSavedGameName); a game never written opens empty.
    void open(const std::string& name, DataSource source, ConflictResolutionStrategy strategy,
              std::function<void(RequestStatus, SavedGame)> done);
    /// The bytes of an open saved game, as opened.
    void read(const SavedGame& game, std::function<void(RequestStatus, Bytes)> done);
    /// Replaces an open saved game's bytes and applies update; closes game. done receives the
    /// saved game as stored. Conflict: it changed elsewhere since the open; this copy then waits
    /// in the cache and the next open settles it with its strategy.
    void commit(const SavedGame& game, Bytes data, const SavedGameUpdate& update,
                std::function<void(RequestStatus, SavedGame)> done = {});

    /// Runs the completions that have arrived since the last pump. Main thread.
    void pump();
    void input(World&) override { pump(); }

private:
    struct Mailbox;
    /// Wraps fn so that calling it, from any thread, runs fn at the next pump.
    template <class... Args>
    std::function<void(Args...)> onPump(std::type_identity_t<std::function<void(Args...)>> fn);
    void later(std::function<void()> fn);
    /// Logs the request's line, and its status in debug mode.
    void report(const std::string& what, const Outcome& outcome) const;
    bool ready(const std::string& what, bool forSavedGames, RequestStatus& status) const;
    void chooseBackend();
    SavedGame remember(SavedGameSnapshot snapshot);
    using OpenGames = std::map<std::uint64_t, SavedGameSnapshot>;
    /// The open saved game behind game; end() (status set, the line logged) when it cannot be used now.
    OpenGames::iterator findOpen(const SavedGame& game, const std::string& what, RequestStatus& status);

    std::shared_ptr<Mailbox> mailbox_;
    std::unique_ptr<GamesBackend> backend_;  // after the mailbox: its thread may post until it is gone
    OpenGames open_;
    std::uint64_t nextHandle_ = 1;
    std::vector<std::string> achievementIds_;
    std::string unavailable_;  // why there is no backend
    bool initialized_ = false;
    bool savedGames_ = false;
    bool signedIn_ = false;
    bool debug_ = false;
};

}  // namespace tl
