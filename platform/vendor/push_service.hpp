#pragma once
// The push service client: registration for remote notifications, the device token, the
// service's registration id, tags and alias, received payloads and the badge.
//
// There is no push service here. The run or the test plays the system's part
// (nw::PushStandIn): it grants a device token and delivers payloads, which reach the application
// delegate's token and notification entries on the main queue. Every call the client makes is
// recorded; the icon badge is UIApplication's.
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
    // The device stops receiving remote notifications until it registers again.
    static void unregisterForRemoteNotifications();
    static void setupWithOption(const Json& launchOptions);
    static void registerDeviceToken(const std::string& deviceToken);
    static void handleRemoteNotification(const Json& payload);
    // The service's id for this device (18 lower-case hex digits, stable for a token); empty until
    // a device token has been handed over.
    static std::string registrationID();
    using TagsCallback = std::function<void(int resultCode, const std::set<std::string>& tags, const std::string& alias)>;
    static void setTags(const std::set<std::string>& tags, const std::string& alias, TagsCallback callback);
    static void setBadge(int badge);
    static void resetBadge() { setBadge(0); }
};

namespace nw {

class PushStandIn {
public:
    // The system answers the registration with a token (the delegate's
    // `didRegisterForRemoteNotificationsWithDeviceToken`).
    static void grantDeviceToken(const std::string& token);
    // A notification arrives (the delegate's `didReceiveRemoteNotification`); the fetch results the
    // app reported are kept. A payload nested deeper than nw::kMaxJsonDepth is refused with a
    // console line and never reaches the app.
    static void deliverNotification(const Json& payload);
    static std::vector<int> fetchResults();

    static std::vector<unsigned> registeredTypes();
    // How often the client unregistered the device.
    static int unregistrations();
    static std::vector<Json> setups();
    static std::vector<Json> handledPayloads();
    static std::string deviceToken();
    static std::set<std::string> tags();
    static std::string alias();
    static int badge();
    static void reset();
};

}  // namespace nw
