#pragma once
// Saved games as files in a folder on this machine: by default one in the per-user data
// directory, or one the player points at a folder their own sync tool keeps. Every write is
// atomic, so a sync tool never picks up a torn file.
#include <string>

#include "platform/services/SavedGameFolder.h"

namespace tl {

class LocalFolder : public SavedGameFolder {
public:
    /// path: the folder (made at sign-in if missing).
    explicit LocalFolder(std::string path);
    Outcome prepare() override;
    FolderFile get(const std::string& file) override;
    FolderWrite put(const std::string& file, const Bytes& bytes, const std::optional<std::string>& expected) override;
    std::string where() const override { return "the folder " + path_; }

private:
    std::string path_;  // ends in '/'
};

}  // namespace tl
