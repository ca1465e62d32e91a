/*
 * Keeps the game's files on a WebDAV server, using ETags as revisions. prepare finds or makes the
 * folder; get and put then address files below it. Each request goes through send, which adds the
 * user name and password, and an answer the caller did not expect goes to failure, which turns it
 * into an outcome with one log line. A missing file is an expected answer, not a failure.
 */
#include "platform/services/WebDavFolder.h"

namespace tl {

namespace {

// The status WebDAV defines for a successful PROPFIND.
constexpr long kMultiStatus = 207;

bool is(const HttpResponse& r, std::initializer_list<long> statuses) {
    // A request that got no answer matches no status, so the callers hand it on to failure.
    if (!r.answered()) return false;
    for (long s : statuses)
        if (r.status == s) return true;
    return false;
}

std::string seconds(std::chrono::milliseconds ms) {
    const long long whole = ms.count() / 1000;
    // Tenths are cut off, not rounded, and left out when zero: 2500 ms gives "2.5 s", 1990 ms "1.9
    // s" and 3000 ms "3 s".
    const long long tenths = ms.count() % 1000 / 100;
    return std::to_string(whole) + (tenths ? "." + std::to_string(tenths) : "") + " s";
}

}  // namespace

WebDavFolder::WebDavFolder(WebDavSettings settings)
    : settings_(std::move(settings)), http_(settings_.limits, cancelled_) {
    if (settings_.url.empty() || settings_.url.back() != '/') settings_.url += '/';
}

std::string WebDavFolder::where() const { return "the WebDAV server at " + HttpClient::origin(settings_.url); }

std::string WebDavFolder::folderUrl() const { return settings_.url + settings_.folder + "/"; }

HttpResponse WebDavFolder::send(std::string method, const std::string& url, std::vector<std::string> headers,
                                Bytes body) {
    HttpRequest r;
    r.method = std::move(method);
    r.url = url;
    r.headers = std::move(headers);
    r.body = std::move(body);
    r.user = settings_.user;
    r.password = settings_.password;
    return http_.perform(r);
}

Outcome WebDavFolder::failure(const HttpResponse& r, const std::string& what) const {
    const std::string prefix = where();
    using F = HttpResponse::Failure;
    // Failures of the request itself come first; the HTTP status is looked at only when there was
    // none.
    switch (r.failure) {
        case F::Refused: return Outcome::failed(RequestStatus::NetworkError, "the WebDAV address is not used: " + r.error);
        case F::TimedOut:
            return Outcome::failed(RequestStatus::TimedOut,
                                   prefix + " did not answer " + what + " within " + seconds(settings_.limits.total));
        case F::TooLarge:
            return Outcome::failed(RequestStatus::NetworkError, prefix + " answered " + what + " with more than " +
                                                                     std::to_string(settings_.limits.maxBody) +
                                                                     " bytes; the answer was dropped");
        case F::Unreachable: return Outcome::failed(RequestStatus::NetworkError, prefix + " cannot be reached: " + r.error);
        case F::Cancelled: return Outcome::failed(RequestStatus::InternalError, prefix + ": " + what + " was cancelled");
        case F::None: break;
    }
    if (r.status == 401 || r.status == 403)
        return Outcome::failed(RequestStatus::AuthenticationError,
                               prefix + " refused the user name and password (HTTP " + std::to_string(r.status) + ")");
    // The server's own refusal of a guarded write. It becomes the same Conflict that put reports
    // after its comparison, so callers handle both alike.
    if (r.status == 412)
        return Outcome::failed(RequestStatus::Conflict, prefix + ": " + what + " was refused, the file changed since it was read");
    // Whatever is left lands here, even a success status that the caller did not list.
    return Outcome::failed(RequestStatus::NetworkError,
                           prefix + " answered " + what + " with HTTP " + std::to_string(r.status));
}

Outcome WebDavFolder::prepare() {
    // An answer a WebDAV folder would not give most likely means the url is not the user's folder.
    auto notAFolder = [](const HttpResponse& r, Outcome o) {
        // Server errors and refused credentials say nothing about the url, so they get no hint. A
        // 200 to a PROPFIND does: an ordinary web page may answer like that.
        if (r.answered() && r.status < 500 && r.status != 401 && r.status != 403)
            o.problem += " (is the url the user's WebDAV folder?)";
        return o;
    };
    // Depth 0 asks about the folder itself and not about the files in it.
    HttpResponse r = send("PROPFIND", folderUrl(), {"Depth: 0"});
    if (is(r, {kMultiStatus})) return {};
    if (!is(r, {404})) return notAFolder(r, failure(r, "PROPFIND " + settings_.folder));
    // Only a 404 leads here: after another failure it is not known that the folder is missing.
    HttpResponse made = send("MKCOL", folderUrl());
    if (is(made, {201, 405})) return {};  // 405: someone made it in between
    return notAFolder(made, failure(made, "MKCOL " + settings_.folder));
}

FolderFile WebDavFolder::get(const std::string& file) {
    FolderFile out;
    HttpResponse r = send("GET", folderUrl() + file);
    // The outcome stays a success with found false, which lets a new saved game start from an
    // empty revision.
    if (is(r, {404})) return out;
    if (!is(r, {200})) {
        out.outcome = failure(r, "GET " + file);
        return out;
    }
    if (r.etag.empty()) {
        // Without a version nothing can stop one device from overwriting another's progress.
        out.outcome = Outcome::failed(RequestStatus::NetworkError,
                                      where() + " gives no ETag for " + file + "; it cannot keep saved games");
        return out;
    }
    out.found = true;
    out.bytes = std::move(r.body);
    out.revision = std::move(r.etag);
    return out;
}

FolderWrite WebDavFolder::put(const std::string& file, const Bytes& bytes, const std::optional<std::string>& expected) {
    FolderWrite out;
    const std::string url = folderUrl() + file;
    std::vector<std::string> headers;
    // Without expected there is neither a comparison nor a guard header, and the PUT replaces
    // whatever is there.
    if (expected) {
        HttpResponse now = send("HEAD", url);
        if (!is(now, {200, 404})) {
            out.outcome = failure(now, "HEAD " + file);
            return out;
        }
        // A missing file counts as the empty revision. Expecting "" with a 404 goes on to create
        // the file; expecting an ETag with a 404 is a conflict, because the file was deleted since
        // it was read.
        const std::string current = now.status == 404 ? std::string() : now.etag;
        if (current != *expected) {
            out.outcome = Outcome::failed(RequestStatus::Conflict, file + " on " + where() +
                                                                        " changed since it was read");
            return out;
        }
        // A weak ETag never matches If-Match; for such servers the comparison above is the guard.
        if (expected->empty()) headers.push_back("If-None-Match: *");
        else if (!expected->starts_with("W/")) headers.push_back("If-Match: " + *expected);
    }
    HttpResponse r = send("PUT", url, std::move(headers), bytes);
    if (!is(r, {200, 201, 204})) {
        out.outcome = failure(r, "PUT " + file);
        return out;
    }
    out.revision = r.etag;
    // Some servers answer a PUT without an ETag, so the new one is asked for. If that fails the
    // revision stays empty and the write still counts as done, since the bytes are stored.
    if (out.revision.empty()) {
        HttpResponse after = send("HEAD", url);
        if (is(after, {200})) out.revision = after.etag;
    }
    return out;
}

}  // namespace tl
