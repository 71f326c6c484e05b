#pragma once
// The push service client: registration for remote notifications, the device token, the
// service's registration id, tags and alias, received payloads and the badge.
//
// There is no push service here. The run or the test plays the system's part
// (nw::PushStandIn): it grants a device token and delivers payloads, which reach the app through
// the handlers the app installs (its delegate's token and notification entries), on the main
// queue. Every call the client makes is recorded.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

enum UIRemoteNotificationType : unsigned {
    UIRemoteNotificationTypeNone = 0,
    UIRemoteNotificationTypeBadge = 1 << 0,
    UIRemoteNotificationTypeSound = 1 << 1,
    UIRemoteNotificationTypeAlert = 1 << 2,
};

class PushService {
public:
    static void registerForRemoteNotificationTypes(unsigned types, const Json& categories);
    static void setupWithOption(const Json& launchOptions);
    static void registerDeviceToken(const std::vector<std::uint8_t>& deviceToken);
    static void handleRemoteNotification(const Json& payload);
    // Empty until a device token has been handed over.
    static std::string registrationID();
    using TagsCallback = std::function<void(int resultCode, const std::set<std::string>& tags, const std::string& alias)>;
    static void setTags(const std::set<std::string>& tags, const std::string& alias, TagsCallback callback);
    static void setBadge(int badge);
    static void resetBadge() { setBadge(0); }
};

namespace nw {

class PushStandIn {
public:
    // The app's entries: `didRegisterForRemoteNotificationsWithDeviceToken` and
    // `didReceiveRemoteNotification`.
    static void setAppHandlers(std::function<void(const std::vector<std::uint8_t>& token)> onDeviceToken,
                               std::function<void(const Json& payload)> onNotification);
    // The system answers the registration with a token.
    static void grantDeviceToken(const std::vector<std::uint8_t>& token);
    // A notification arrives.
    static void deliverNotification(const Json& payload);

    static std::vector<unsigned> registeredTypes();
    static std::vector<Json> setups();
    static std::vector<Json> handledPayloads();
    static std::vector<std::uint8_t> deviceToken();
    static std::set<std::string> tags();
    static std::string alias();
    static int badge();

    // `applicationIconBadgeNumber` of the app.
    static void setApplicationIconBadgeNumber(int number);
    static int applicationIconBadgeNumber();
    static void reset();
};

}  // namespace nw
