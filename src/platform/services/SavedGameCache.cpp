/*
 * Keeps this device's copy of each saved game in a single file: one line of JSON with the
 * metadata, revision and pending flag, then the game's raw bytes. store() writes that layout and
 * load() checks it and takes it apart again. The separate metadata file goes through the same two
 * helpers, metadataOf() and readMetadata(), so a change there alters both formats.
 */
#include "platform/services/SavedGameCache.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/services/FileAccess.h"
#include "platform/services/SavedGameFolder.h"

namespace tl {

namespace {

using nlohmann::json;

// Descriptions come from the game; text that is not UTF-8 is replaced rather than thrown on.
std::string dumped(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

json metadataOf(const SavedGameSnapshot& s) {
    return {{"description", s.description}, {"playedTimeMs", s.playedTime.count()}};
}

// Checks both values before it sets either, so a failure leaves s as it was. A missing key counts
// as an empty description or 0 ms, while -1 or 1.5 as play time is refused. Other keys are
// ignored, which lets the cache keep its own in the same object.
bool readMetadata(const json& j, SavedGameSnapshot& s, std::string& why) {
    if (!j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    auto description = j.find("description");
    auto played = j.find("playedTimeMs");
    if (description != j.end() && !description->is_string()) {
        why = "\"description\" is not a text";
        return false;
    }
    if (played != j.end() && !(played->is_number_integer() && played->get<long long>() >= 0)) {
        why = "\"playedTimeMs\" is not a whole number of milliseconds";
        return false;
    }
    s.description = description == j.end() ? "" : description->get<std::string>();
    s.playedTime = std::chrono::milliseconds(played == j.end() ? 0 : played->get<long long>());
    return true;
}

}  // namespace

std::string metadataFileOf(const std::string& name) { return name + ".meta.json"; }

Bytes encodeMetadata(const SavedGameSnapshot& s) {
    const std::string text = dumped(metadataOf(s));
    return Bytes(text.begin(), text.end());
}

// Sets only description and play time. Parsing runs with exceptions off, so broken text gives a
// discarded value to test for.
bool decodeMetadata(const Bytes& bytes, SavedGameSnapshot& s, std::string& why) {
    json j = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (j.is_discarded()) {
        why = "not JSON";
        return false;
    }
    return readMetadata(j, s, why);
}

SavedGameCache::SavedGameCache(std::string dir) : dir_(std::move(dir)) {
    if (dir_.empty() || dir_.back() != '/') dir_ += '/';
}

std::optional<CachedGame> SavedGameCache::load(const std::string& name, std::string& problem) const {
    // The extra 64 KiB leave room for the header line in front of a game of full size.
    FileAccess::ReadResult r = FileAccess::readRegular(path(name), kMaxSavedGameBytes + 64 * 1024);
    if (r.status != FileAccess::ReadStatus::Read) {
        // Only a refused read sets problem; a game that was never cached returns empty without
        // one.
        if (r.status == FileAccess::ReadStatus::Refused) problem = "the local cache cannot be read: " + r.error;
        return std::nullopt;
    }
    // The first newline ends the header: JSON escapes those inside texts and is dumped here on one
    // line. Later ones belong to the game's bytes.
    const auto newline = std::find(r.bytes.begin(), r.bytes.end(), std::uint8_t{'\n'});
    json head = json::parse(r.bytes.begin(), newline, nullptr, false);
    CachedGame game;
    std::string why;
    // The order matters: readMetadata() proves that head is an object, and head.value() would
    // throw on anything else. A missing revision or pending yields null, fails its type test and
    // counts as damage.
    const bool ok = newline != r.bytes.end() && !head.is_discarded() && readMetadata(head, game.snapshot, why) &&
                    head.value("revision", json()).is_string() && head.value("pending", json()).is_boolean();
    if (!ok) {
        problem = "the local cache \"" + path(name) + "\" is damaged" + (why.empty() ? "" : ": " + why);
        return std::nullopt;
    }
    game.snapshot.name = name;
    game.snapshot.revision = head["revision"].get<std::string>();
    game.pending = head["pending"].get<bool>();
    game.snapshot.data.assign(newline + 1, r.bytes.end());
    return game;
}

bool SavedGameCache::store(const CachedGame& game, std::string& error) const {
    std::error_code ec;
    // The error code goes unread because a missing folder makes the write below fail, and that
    // error is reported.
    std::filesystem::create_directories(dir_, ec);
    json head = metadataOf(game.snapshot);
    head["revision"] = game.snapshot.revision;
    head["pending"] = game.pending;
    const std::string text = dumped(head) + "\n";
    Bytes bytes(text.begin(), text.end());
    bytes.insert(bytes.end(), game.snapshot.data.begin(), game.snapshot.data.end());
    const std::string file = path(game.snapshot.name);
    // The rename is durable only once the directory is synced too, so success needs both steps.
    if (FileAccess::replace(file, bytes, true, error) && FileAccess::syncDirectoryOf(file, error)) return true;
    error = "the local cache cannot be written: " + error;
    return false;
}

// Does nothing when no copy exists.
void SavedGameCache::forget(const std::string& name) const { ::unlink(path(name).c_str()); }

}  // namespace tl
