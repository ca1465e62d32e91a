#pragma once
// The game's folder on a WebDAV server (Nextcloud, ownCloud, Apache mod_dav, rclone...). Files
// are read with GET and written with PUT guarded by their ETag (If-Match, or If-None-Match for a
// new file); a 412 is a conflict. Some servers (rclone) ignore If-Match, so a write first asks
// for the current ETag and refuses itself when it moved: the guard then holds except for the
// moment between the two requests.
#include <atomic>
#include <string>

#include "platform/services/HttpClient.h"
#include "platform/services/SavedGameFolder.h"

namespace tl {

struct WebDavSettings {
    std::string url;  // the user's WebDAV root, e.g. https://cloud.example.org/remote.php/dav/files/anna/
    std::string user;
    std::string password;
    std::string folder = "Tomblight";  // the game's folder under url
    HttpLimits limits;
};

class WebDavFolder : public SavedGameFolder {
public:
    explicit WebDavFolder(WebDavSettings settings);
    Outcome prepare() override;
    FolderFile get(const std::string& file) override;
    FolderWrite put(const std::string& file, const Bytes& bytes, const std::optional<std::string>& expected) override;
    void cancel() override { cancelled_ = true; }
    std::string where() const override;

private:
    HttpResponse send(std::string method, const std::string& url, std::vector<std::string> headers = {},
                      Bytes body = {});
    /// The one log line for a request that did not give an expected answer.
    Outcome failure(const HttpResponse& r, const std::string& what) const;
    std::string folderUrl() const;

    WebDavSettings settings_;
    std::atomic<bool> cancelled_{false};
    HttpClient http_;
};

}  // namespace tl
