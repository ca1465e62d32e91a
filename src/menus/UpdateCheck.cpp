/*
 * Fetches a version string at start and, when it differs from the running one, shows a notice with
 * the game clock stopped. LoadTxtData() waits for the answer, cleans it with versionIn() and hands
 * over to CheckVersion(); CloseNotice() sets the clock running again. A failed fetch or an
 * unusable answer is only logged, and play goes on.
 */
#include "menus/UpdateCheck.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/AppVersion.h"
#include "platform/services/GameConfig.h"
#include "platform/services/TextFetch.h"

namespace tl {

void UpdateCheck::describe(TypeBuilder<UpdateCheck>& t) {
    t.field("panel", &UpdateCheck::panel).field("URL", &UpdateCheck::URL).field("testing", &UpdateCheck::testing)
        .field("timeout", &UpdateCheck::timeout);
    t.op("LoadTxtData", &UpdateCheck::LoadTxtData)
        .op("CheckVersion", &UpdateCheck::CheckVersion)
        .op("CloseNotice", &UpdateCheck::CloseNotice);
}

// Trims blanks at both ends, then accepts the rest whole or not at all: " 1.2.0\n" gives "1.2.0",
// while "<html>" gives an empty string.
std::string UpdateCheck::versionIn(const std::string& answer) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const auto first = std::find_if_not(answer.begin(), answer.end(), space);
    const auto last = std::find_if_not(answer.rbegin(), answer.rend(), space).base();
    // For an all-blank answer first is the end and last the beginning, a range no string may be
    // built from.
    if (first >= last) return {};
    const std::string v(first, last);
    const bool plain = std::all_of(v.begin(), v.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == '_';
    });
    return plain ? v : std::string();
}

void UpdateCheck::start() {
    if (!testing) startSequence(LoadTxtData());
}

Sequence UpdateCheck::LoadTxtData() {
    // An address set on the component takes precedence over the configured one.
    const std::string url = URL.empty() ? GameConfig::get("services.versionUrl") : URL;
    if (url.empty()) co_return;
    HttpLimits limits;
    // Seconds to milliseconds, held between 100 and 60000: a timeout of 0 becomes 100, and 5
    // becomes 5000.
    const auto total = std::chrono::milliseconds(static_cast<long>(std::clamp(timeout, 0.1f, 60.0f) * 1000));
    limits.connect = std::min(limits.connect, total);
    limits.total = total;
    limits.maxBody = kMaxAnswer;
    fetch_ = TextFetch::start(url, limits);
    checking_ = true;
    // The condition reads fetch_ at each poll, so fetch_ must stay set until the wait ends; the
    // response is copied out before the reset.
    co_await waitUntil([this] { return fetch_->done(); });
    checking_ = false;
    const HttpResponse r = fetch_->response();
    fetch_.reset();
    if (!r.answered() || r.status != 200) {
        logInfo("update check: no answer from " + HttpClient::origin(url) +
                (r.answered() ? " (status " + std::to_string(r.status) + ")" : ": " + r.error));
        co_return;
    }
    newestVer_ = versionIn(std::string(r.body.begin(), r.body.end()));
    if (newestVer_.empty()) {
        logInfo("update check: the answer from " + HttpClient::origin(url) + " is not a version string");
        co_return;
    }
    currentVer_ = appVersion();
    CheckVersion();
}

void UpdateCheck::CheckVersion() {
    // Tests for difference only, without ordering: "1.2" and "1.2.0" count as different.
    if (newestVer_.empty() || newestVer_ == currentVer_) return;
    if (panel) panel->setActive(true);
    world().clock().setTimeScale(0);
}

void UpdateCheck::CloseNotice() {
    if (panel) panel->setActive(false);
    world().clock().setTimeScale(1);
}

}  // namespace tl
