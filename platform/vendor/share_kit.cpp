/*
 * Records shares and sign-ins, pairs each with a scripted outcome and reports that outcome through
 * the caller's callback. Requests and outcomes wait in separate queues, and whichever side arrives
 * second makes the match, so an outcome may be scripted before or after the app asks. The sheets
 * feed the same queues, since their buttons call the script functions. Return addresses take
 * another path: those starting with "wx" are offered to WXApi first, then the connected platforms'
 * schemes are compared. The queues and records live in one ShareKitState, which reset replaces as
 * a whole.
 */
#include "platform/vendor/share_kit.hpp"

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <set>

#include "platform/core/run_loop.hpp"
#include "platform/device/incoming_url.hpp"
#include "platform/ui/kit_sheet.hpp"
#include "platform/vendor/wechat.hpp"

namespace {

struct WaitingShare {
    ShareType type;
    ShareKit::ShareResult result;
};

struct ScriptedShare {
    ShareResponseState state;
    std::string error;
};

struct WaitingLogin {
    ShareType type;
    ShareKit::AuthResult result;
};

struct ScriptedLogin {
    enum Kind { Success, Failure, Cancel } kind;
    ShareUser user;
    std::string error;
};

struct ShareKitState {
    std::string appKey;
    std::vector<std::pair<ShareType, Json>> connectors;
    // Holds just the platforms set explicitly; isClientInstalled treats a missing entry as
    // installed.
    std::map<int, bool> installed;
    std::vector<nw::ShareStandIn::Share> shares;
    std::deque<WaitingShare> waitingShares;
    std::deque<ScriptedShare> shareResults;
    std::vector<ShareType> logins;
    std::deque<WaitingLogin> waitingLogins;
    std::deque<ScriptedLogin> loginResults;
    // Filled by a successful login and emptied by cancelAuthWithType. A later failed or cancelled
    // login leaves an earlier authorisation in place.
    std::set<int> authorised;
    std::vector<ShareType> cancelled;
    std::vector<std::string> handled;
};

ShareKitState& shareKitState()
{
    static ShareKitState s;
    return s;
}

constexpr int kCancelledCode = -103;
constexpr int kFailedCode = -102;

// Pairs the oldest waiting share with the oldest scripted result until one queue runs out. With
// two shares waiting and one result scripted, the first share ends and the second keeps waiting.
// It has to be called after each push to either queue, or a pair could sit unmatched.
void matchShares()
{
    auto& s = shareKitState();
    while (!s.waitingShares.empty() && !s.shareResults.empty()) {
        auto waiting = std::move(s.waitingShares.front());
        s.waitingShares.pop_front();
        auto scripted = s.shareResults.front();
        s.shareResults.pop_front();
        // A share without a callback still uses up its result, which keeps later shares lined up
        // with the results meant for them.
        if (!waiting.result) continue;
        nw::RunLoop::main().post([waiting, scripted] {
            // Stays empty for a success, so the callback can tell from the error alone whether
            // something went wrong.
            std::optional<ShareError> error;
            if (scripted.state == ShareStateFail) error = ShareError{kFailedCode, scripted.error};
            if (scripted.state == ShareStateCancel) error = ShareError{kCancelledCode, scripted.error};
            // The closing true marks this as the last report of the share; the "began" report
            // passes false.
            waiting.result(waiting.type, scripted.state, Json::object(), error, true);
        });
    }
}

// Works as matchShares does, on the login queues.
void matchLogins()
{
    auto& s = shareKitState();
    while (!s.waitingLogins.empty() && !s.loginResults.empty()) {
        auto waiting = std::move(s.waitingLogins.front());
        s.waitingLogins.pop_front();
        auto scripted = s.loginResults.front();
        s.loginResults.pop_front();
        // Done at matching time and not in the posted block, so hasAuthorizedWithType already
        // answers true before the callback runs, and also when there is no callback.
        if (scripted.kind == ScriptedLogin::Success) s.authorised.insert(waiting.type);
        if (!waiting.result) continue;
        nw::RunLoop::main().post([waiting, scripted] {
            switch (scripted.kind) {
            case ScriptedLogin::Success: waiting.result(true, scripted.user, std::nullopt); break;
            case ScriptedLogin::Failure:
                waiting.result(false, std::nullopt, ShareError{kFailedCode, scripted.error});
                break;
            case ScriptedLogin::Cancel:
                // A cancelled login carries this fixed text, whereas a cancelled share passes on
                // the description it was scripted with.
                waiting.result(false, std::nullopt, ShareError{kCancelledCode, "cancelled"});
                break;
            }
        });
    }
}

std::string lowerText(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string platformName(ShareType type)
{
    switch (type) {
    case ShareTypeSinaWeibo: return "新浪微博";
    case ShareTypeTencentWeibo: return "腾讯微博";
    case ShareTypeQQSpace: return "QQ空间";
    case ShareTypeSMS: return "短信";
    case ShareTypeWeixiSession: return "微信好友";
    case ShareTypeWeixiTimeline: return "微信朋友圈";
    case ShareTypeQQ: return "QQ";
    }
    return "第三方平台";
}

}  // namespace

void ShareKit::registerApp(const std::string& appKey) { shareKitState().appKey = appKey; }

void ShareKit::connectPlatform(ShareType type, const Json& settings) { shareKitState().connectors.emplace_back(type, settings); }

// The address is recorded before it is judged, so handledURLs also lists addresses that were
// refused.
bool ShareKit::handleOpenURL(const std::string& url, const std::string&, const Json&, WXApiDelegate* wxDelegate)
{
    shareKitState().handled.push_back(url);
    const std::string scheme = nw::schemeOf(url);
    if (scheme.empty()) return false;
    // An address that WXApi declines is not refused yet: it falls through to the connectors, where
    // a platform may have registered the same scheme.
    if (scheme.rfind("wx", 0) == 0 && WXApi::handleOpenURL(url, wxDelegate)) return true;
    for (const auto& [type, settings] : shareKitState().connectors) {
        auto it = settings.find("urlScheme");
        // The configured scheme is lowered before the comparison, so "QQ05FA" in the settings
        // matches an address whose scheme reads "qq05fa". Settings without a text urlScheme are
        // passed over.
        if (it != settings.end() && it->is_string() && lowerText(it->get<std::string>()) == scheme) return true;
    }
    return false;
}

bool ShareKit::isClientInstalled(ShareType type)
{
    auto it = shareKitState().installed.find(type);
    return it == shareKitState().installed.end() ? true : it->second;
}

void ShareKit::showShareViewWithType(ShareType type, const ShareContent& content, const Json& authOptions,
                                     const Json& shareOptions, ShareResult result)
{
    shareKitState().shares.push_back({type, content, authOptions, shareOptions});
    // Posted before matchShares runs, so "began" is queued ahead of the end state even when the
    // result was scripted beforehand. The lambda copies the callback here because the push below
    // moves it away.
    if (result)
        nw::RunLoop::main().post([type, result] {
            result(type, ShareStateBegan, Json::object(), std::nullopt, false);
        });
    shareKitState().waitingShares.push_back({type, std::move(result)});
    matchShares();
    if (!nw::KitSheet::enabled()) return;
    // In the window the platform's editor asks the person; the choice ends the oldest waiting
    // share, as a scripted result would.
    const std::string& what = content.title.empty() ? content.content : content.title;
    // The sheet's second line is the title, or the content when the title is empty, and is left
    // out when both are empty.
    nw::KitSheet::show("模拟分享", "分享到" + platformName(type) + (what.empty() ? "" : "\n" + what),
                       {{"分享", [] { nw::ShareStandIn::scriptShareResult(ShareStateSuccess); }}},
                       [] { nw::ShareStandIn::scriptShareResult(ShareStateCancel); });
}

void ShareKit::getUserInfoWithType(ShareType type, const Json&, AuthResult result)
{
    shareKitState().logins.push_back(type);
    // Unlike a share, a login has no "began" report; its callback is posted once, when an outcome
    // is matched.
    shareKitState().waitingLogins.push_back({type, std::move(result)});
    matchLogins();
    if (!nw::KitSheet::enabled()) return;
    // In the window the platform asks the person to authorise; the account it answers with is
    // the platform's stand-in reader.
    nw::KitSheet::show("模拟登录", platformName(type) + "授权登录",
                       {{"授权登录",
                         [type] {
                             // The platform number is built into the uid, so QQ (24) and Sina
                             // Weibo (1) give different accounts, while repeated logins on one
                             // platform give the same one.
                             nw::ShareStandIn::scriptLogin(
                                 ShareUser{"standin-" + std::to_string(int(type)) + "-reader", "晚报读者", ""});
                         }}},
                       [] { nw::ShareStandIn::scriptLoginCancel(); });
}

// Withdraws a granted authorisation but leaves waitingLogins alone, so a sign-in still waiting can
// authorise the platform again.
void ShareKit::cancelAuthWithType(ShareType type)
{
    shareKitState().cancelled.push_back(type);
    shareKitState().authorised.erase(type);
}

bool ShareKit::hasAuthorizedWithType(ShareType type) { return shareKitState().authorised.count(type) > 0; }

namespace nw {

// With no share waiting, the result stays queued and ends the next one to be shown.
void ShareStandIn::scriptShareResult(ShareResponseState result, const std::string& errorDescription)
{
    shareKitState().shareResults.push_back({result, errorDescription});
    matchShares();
}

void ShareStandIn::scriptLogin(const ShareUser& user)
{
    shareKitState().loginResults.push_back({ScriptedLogin::Success, user, ""});
    matchLogins();
}

void ShareStandIn::scriptLoginFailure(const std::string& errorDescription)
{
    // The empty user is a filler for the struct; matchLogins passes no user on for a failure.
    shareKitState().loginResults.push_back({ScriptedLogin::Failure, {}, errorDescription});
    matchLogins();
}

void ShareStandIn::scriptLoginCancel()
{
    shareKitState().loginResults.push_back({ScriptedLogin::Cancel, {}, ""});
    matchLogins();
}

void ShareStandIn::setInstalled(ShareType type, bool installed) { shareKitState().installed[type] = installed; }

std::string ShareStandIn::appKey() { return shareKitState().appKey; }
std::vector<std::pair<ShareType, Json>> ShareStandIn::connectors() { return shareKitState().connectors; }
std::vector<ShareStandIn::Share> ShareStandIn::shares() { return shareKitState().shares; }
std::vector<ShareType> ShareStandIn::logins() { return shareKitState().logins; }
std::vector<ShareType> ShareStandIn::cancelledAuthorisations() { return shareKitState().cancelled; }
std::vector<std::string> ShareStandIn::handledURLs() { return shareKitState().handled; }
// Callbacks already posted hold their own copies and still run after a reset; shares and logins
// that are still waiting are dropped without a call.
void ShareStandIn::reset() { shareKitState() = ShareKitState{}; }

}  // namespace nw
