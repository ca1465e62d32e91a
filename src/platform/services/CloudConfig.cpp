/*
 * Merges a JSON settings file with environment variables into one CloudSettings. The file is read
 * first, and a problem there ends the work before the environment is looked at. After that an
 * address selects WebDAV and its absence selects a local folder. Problems travel in the result's
 * problem text rather than as exceptions, and each helper that can fail writes to that same field.
 */
#include "platform/services/CloudConfig.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/services/HttpClient.h"

namespace tl {

namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;
const char* const kKeys[] = {"url", "user", "password", "localFolder"};

struct FileValues {
    std::map<std::string, std::string> values;
    // Stays true when no file was read, so a missing file never raises the permission problem.
    bool privateToOwner = true;  // only its owner can read or change it
    unsigned mode = 0;
};

std::optional<std::string> env(const char* name) {
    const char* v = std::getenv(name);
    // A variable set to an empty text counts as unset, so it cannot blank out a value from the
    // file.
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}

std::string octal(unsigned mode) {
    char text[8];
    // The mask drops the file type bits: 0100644 is printed as "0644". Four digits at most and the
    // terminator fit in the buffer.
    std::snprintf(text, sizeof text, "%04o", mode & 07777u);
    return text;
}

// Reads the file's string values; a problem leaves the saved games off rather than guessing.
FileValues readFile(const std::string& path, CloudSettings& s) {
    FileValues out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) s.problem = "cannot open " + path + ": " + std::strerror(errno);
        return out;
    }
    struct stat st{};
    std::string text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= kMaxFileBytes) {
        text.resize(static_cast<std::size_t>(st.st_size));
        const ssize_t n = ::read(fd, text.data(), text.size());
        text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    } else {
        s.problem = path + " is not a settings file of at most " + std::to_string(kMaxFileBytes) + " bytes";
    }
    ::close(fd);
    if (!s.problem.empty()) return out;
    out.mode = st.st_mode;
    // Any group or other permission bit makes this false: 0600 passes, 0640 does not. The owner
    // must also be the user the process runs as.
    out.privateToOwner = (st.st_mode & (S_IRWXG | S_IRWXO)) == 0 && st.st_uid == ::geteuid();
    // The arguments mean no callback, no exceptions and comments allowed; a syntax error comes
    // back as a discarded value, tested next.
    auto json = nlohmann::json::parse(text, nullptr, false, true);
    if (json.is_discarded() || !json.is_object()) {
        s.problem = path + " is not a JSON object of settings; the saved games stay off until it is mended";
        return out;
    }
    for (auto& [key, value] : json.items()) {
        // An unknown key only earns a warning, whatever its type, while a known key that is not a
        // string stops the reading.
        if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys)) {
            s.warnings.push_back(path + ": \"" + key + "\" is not a setting (known: url, user, password, localFolder)");
        } else if (!value.is_string()) {
            s.problem = path + ": \"" + key + "\" must be a text";
            return out;
        } else {
            out.values[key] = value.get<std::string>();
        }
    }
    return out;
}

std::string withSlash(std::string dir) { return dir.empty() || dir.back() == '/' ? dir : dir + '/'; }

void chooseLocalFolder(const std::string& dataDir, const FileValues& file, const std::string& path, CloudSettings& s) {
    s.kind = CloudSettings::Kind::LocalFolder;
    auto it = file.values.find("localFolder");
    if (it == file.values.end() || it->second.empty()) {
        // Relies on dataDir ending in '/'.
        s.localFolder = dataDir + "saved-games/";
        return;
    }
    std::string folder = it->second;
    // substr(1) drops only the '~': with HOME at /home/p, "~/games" becomes "/home/p/games".
    if (folder.starts_with("~/")) folder = env("HOME").value_or("") + folder.substr(1);
    if (!folder.starts_with("/")) {
        s.problem = path + ": \"localFolder\" must be an absolute path (or start with ~/)";
        return;
    }
    s.localFolder = withSlash(folder);
}

}  // namespace

CloudSettings readCloudSettings(const std::string& dataDir) {
    CloudSettings s;
    if (dataDir.empty()) {
        s.problem = "there is no per-user data directory to keep the saved games in";
        return s;
    }
    const std::string path = dataDir + "config/cloud.json";
    const FileValues file = readFile(path, s);
    if (!s.problem.empty()) return s;
    auto fromFile = [&](const char* key) -> std::optional<std::string> {
        auto it = file.values.find(key);
        return it == file.values.end() ? std::nullopt : std::optional(it->second);
    };

    // A run's own address takes its own credentials only: the file's password never goes to another server.
    const std::optional<std::string> envUrl = env("TOMBLIGHT_CLOUD_URL");
    // Notes where the password came from, since the file's permissions matter only if its password
    // would be used.
    const bool passwordFromFile = !envUrl && !env("TOMBLIGHT_CLOUD_PASSWORD") && fromFile("password");
    const std::string source = envUrl ? "TOMBLIGHT_CLOUD_URL" : path;
    s.url = envUrl ? *envUrl : fromFile("url").value_or("");
    // The variable wins; the file's user is a fallback only when the address is not from the
    // environment. The password follows the same rule.
    s.user = env("TOMBLIGHT_CLOUD_USER").value_or(envUrl ? "" : fromFile("user").value_or(""));
    s.password = env("TOMBLIGHT_CLOUD_PASSWORD").value_or(envUrl ? "" : fromFile("password").value_or(""));
    // Credentials have no use without an address, so they are cleared before the local folder is
    // chosen.
    if (s.url.empty()) {
        s.user.clear();
        s.password.clear();
        chooseLocalFolder(dataDir, file, path, s);
        return s;
    }
    s.kind = CloudSettings::Kind::WebDav;
    s.url = withSlash(s.url);
    // The permission check comes before the address check, so when both would fail the problem
    // names the permissions. Either way the password is cleared, while url and user stay filled
    // in.
    if (passwordFromFile && !file.privateToOwner) {
        s.password.clear();
        s.problem = path + " holds a password but other users can read or change it (mode " + octal(file.mode) +
                    "); the password is not used until only its owner can: chmod 600 " + path;
    } else if (std::string why = HttpClient::refuseUrl(s.url); !why.empty()) {
        s.password.clear();
        s.problem = "the WebDAV address from " + source + " is not used: " + why;
    }
    return s;
}

}  // namespace tl
