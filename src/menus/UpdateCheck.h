#pragma once
// The new-version notice: fetches the published version text (a GET off the main thread) and,
// when it names another version than this build's, shows the notice and freezes the game.
// The answer counts only when the server said 200 and sent one short version string (letters,
// digits, ".", "-", "+", "_"); white space and a line end around it are not part of it. Anything
// else (no answer, an error status, an empty, oversized or odd answer) shows nothing.
// CloseNotice hides the notice and lets the game go on.
//
// Callbacks: start begins the fetch unless `testing` is set; the fetch's answer is handled in the
// frame it arrives. Deactivating the object ends the sequence and cancels the request.
#include <memory>
#include <string>

#include "platform/core/GameObject.h"

namespace tl {

class TextFetch;

class UpdateCheck : public Component {
public:
    static constexpr std::size_t kMaxAnswer = 64;  // bytes; a version string is far shorter

    Ref<GameObject> panel;
    std::string URL;       // the version text's address; empty: services.versionUrl of the configuration
    bool testing = false;  // no check at all
    float timeout = 8;     // seconds the whole request may take; a silent server ends here

    void start() override;
    Sequence LoadTxtData();
    /// Shows the notice and sets the time scale to 0 when the versions differ.
    void CheckVersion();
    /// Hides the notice and sets the time scale back to 1.
    void CloseNotice();

    const std::string& newestVersion() const { return newestVer_; }
    /// The request is under way.
    bool checking() const { return checking_; }
    /// The version string an answer holds, or empty when the answer holds none.
    static std::string versionIn(const std::string& answer);

    static void describe(TypeBuilder<UpdateCheck>& t);

private:
    std::string currentVer_, newestVer_;
    bool checking_ = false;
    std::shared_ptr<TextFetch> fetch_;  // the request under way; dropping it cancels it
};

}  // namespace tl
