/*
 * Records in memory what the client asks of the push service, and plays the system's part by
 * calling the application delegate. Client calls write into one shared PushState, and the getters
 * at the end return copies from it. Tokens and payloads travel the other way: they are posted to
 * the main run loop and handed to the delegate there. Nothing here stores them on arrival, so the
 * token is recorded only once someone calls registerDeviceToken, and registrationID stays empty
 * until then.
 */
#include "platform/vendor/push_service.hpp"

#include <openssl/sha.h>

#include "platform/core/log.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/application.hpp"

namespace {

struct PushState {
    std::vector<int> fetchResults;
    std::vector<unsigned> types;
    std::vector<Json> setups;
    std::vector<Json> handled;
    std::string token;
    std::set<std::string> tags;
    std::string alias;
    int badge = 0;
    int unregistrations = 0;
};

// The state is built on the first call, so it is ready whichever caller comes first during
// start-up.
PushState& pushState()
{
    static PushState s;
    return s;
}

}  // namespace

void PushService::registerForRemoteNotificationTypes(unsigned types, const Json&) { pushState().types.push_back(types); }

void PushService::unregisterForRemoteNotifications() { ++pushState().unregistrations; }

void PushService::setupWithOption(const Json& launchOptions) { pushState().setups.push_back(launchOptions); }

void PushService::registerDeviceToken(const std::string& deviceToken) { pushState().token = deviceToken; }

void PushService::handleRemoteNotification(const Json& payload) { pushState().handled.push_back(payload); }

std::string PushService::registrationID()
{
    // The service's id for this device: derived from the token, so it is stable for a device.
    const auto& token = pushState().token;
    if (token.empty()) return "";
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
    static const char* hex = "0123456789abcdef";
    std::string id;
    // Nine of the digest's twenty bytes give 18 digits, high half first: a byte of 0x3f appends 3
    // and then f.
    for (std::size_t i = 0; i < 9; ++i) {
        id += hex[digest[i] >> 4];
        id += hex[digest[i] & 15];
    }
    return id;
}

void PushService::setTags(const std::set<std::string>& tags, const std::string& alias, TagsCallback callback)
{
    // The new tags replace the earlier set; they are not merged with it.
    pushState().tags = tags;
    pushState().alias = alias;
    // The callback runs after setTags has returned. The lambda holds its own copies because the
    // caller's references may be gone by then.
    if (callback) nw::RunLoop::main().post([callback, tags, alias] { callback(0, tags, alias); });
}

void PushService::setBadge(int badge) { pushState().badge = badge; }

namespace nw {

void PushStandIn::grantDeviceToken(const std::string& token)
{
    RunLoop::main().post([token] {
        auto app = UIApplication::sharedApplication();
        // The delegate is looked up when the post runs, not when the token is granted. With no
        // delegate the token is dropped.
        if (auto d = app->delegate()) d->didRegisterForRemoteNotificationsWithDeviceToken(*app, token);
    });
}

void PushStandIn::deliverNotification(const Json& payload)
{
    // A payload nested deeper than any reply may be is refused before it is copied: copying and
    // walking a value recurse per level.
    if (jsonDepth(payload) > kMaxJsonDepth) {
        NSLog("Push refused: the payload nests deeper than %zu levels", kMaxJsonDepth);
        return;
    }
    RunLoop::main().post([payload] {
        auto app = UIApplication::sharedApplication();
        // The result list grows by one each time the delegate calls the handler, so a delegate
        // that never calls it leaves no entry.
        if (auto d = app->delegate())
            d->didReceiveRemoteNotification(*app, payload, [](int result) { pushState().fetchResults.push_back(result); });
    });
}

std::vector<int> PushStandIn::fetchResults() { return pushState().fetchResults; }

std::vector<unsigned> PushStandIn::registeredTypes() { return pushState().types; }
int PushStandIn::unregistrations() { return pushState().unregistrations; }
std::vector<Json> PushStandIn::setups() { return pushState().setups; }
std::vector<Json> PushStandIn::handledPayloads() { return pushState().handled; }
std::string PushStandIn::deviceToken() { return pushState().token; }
std::set<std::string> PushStandIn::tags() { return pushState().tags; }
std::string PushStandIn::alias() { return pushState().alias; }
int PushStandIn::badge() { return pushState().badge; }
void PushStandIn::reset() { pushState() = PushState{}; }

}  // namespace nw
