#include "platform/vendor/push_service.hpp"

#include "platform/core/run_loop.hpp"

namespace {

struct State {
    std::function<void(const std::vector<std::uint8_t>&)> onToken;
    std::function<void(const Json&)> onNotification;
    std::vector<unsigned> types;
    std::vector<Json> setups;
    std::vector<Json> handled;
    std::vector<std::uint8_t> token;
    std::set<std::string> tags;
    std::string alias;
    int badge = 0;
    int appBadge = 0;
};

State& state()
{
    static State s;
    return s;
}

}  // namespace

void PushService::registerForRemoteNotificationTypes(unsigned types, const Json&) { state().types.push_back(types); }

void PushService::setupWithOption(const Json& launchOptions) { state().setups.push_back(launchOptions); }

void PushService::registerDeviceToken(const std::vector<std::uint8_t>& deviceToken) { state().token = deviceToken; }

void PushService::handleRemoteNotification(const Json& payload) { state().handled.push_back(payload); }

std::string PushService::registrationID()
{
    // The service's id for this device: derived from the token, so it is stable for a device.
    const auto& token = state().token;
    if (token.empty()) return "";
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (std::size_t i = 0; i < token.size() && i < 9; ++i) {
        id += hex[token[i] >> 4];
        id += hex[token[i] & 15];
    }
    return id;
}

void PushService::setTags(const std::set<std::string>& tags, const std::string& alias, TagsCallback callback)
{
    state().tags = tags;
    state().alias = alias;
    if (callback) nw::RunLoop::main().post([callback, tags, alias] { callback(0, tags, alias); });
}

void PushService::setBadge(int badge) { state().badge = badge; }

namespace nw {

void PushStandIn::setAppHandlers(std::function<void(const std::vector<std::uint8_t>&)> onDeviceToken,
                                 std::function<void(const Json&)> onNotification)
{
    state().onToken = std::move(onDeviceToken);
    state().onNotification = std::move(onNotification);
}

void PushStandIn::grantDeviceToken(const std::vector<std::uint8_t>& token)
{
    RunLoop::main().post([token] {
        if (auto handler = state().onToken) handler(token);
    });
}

void PushStandIn::deliverNotification(const Json& payload)
{
    RunLoop::main().post([payload] {
        if (auto handler = state().onNotification) handler(payload);
    });
}

std::vector<unsigned> PushStandIn::registeredTypes() { return state().types; }
std::vector<Json> PushStandIn::setups() { return state().setups; }
std::vector<Json> PushStandIn::handledPayloads() { return state().handled; }
std::vector<std::uint8_t> PushStandIn::deviceToken() { return state().token; }
std::set<std::string> PushStandIn::tags() { return state().tags; }
std::string PushStandIn::alias() { return state().alias; }
int PushStandIn::badge() { return state().badge; }
void PushStandIn::setApplicationIconBadgeNumber(int number) { state().appBadge = number < 0 ? 0 : number; }
int PushStandIn::applicationIconBadgeNumber() { return state().appBadge; }
void PushStandIn::reset() { state() = State{}; }

}  // namespace nw
