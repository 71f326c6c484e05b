#pragma once
// The analytics client: started with an app key, told the app's version, and given page views and
// events. The stand-in records every call; its console lines name the page or the event and
// nothing else (no attributes, no key), since attributes may carry member data.
#include <string>
#include <vector>

#include "platform/core/json.hpp"

class Analytics {
public:
    // `policy`: the report policy (1 sends at launch); `channelId` empty for the default channel.
    static void startWithAppkey(const std::string& appKey, int policy, const std::string& channelId);
    static void setAppVersion(const std::string& version);
    static void beginLogPageView(const std::string& pageName);
    static void endLogPageView(const std::string& pageName);
    static void event(const std::string& eventId);
    static void event(const std::string& eventId, const Json& attributes);
};

namespace nw {

class AnalyticsStandIn {
public:
    struct Entry {
        std::string kind;  // "begin page", "end page", "event"
        std::string name;
        Json attributes;
    };
    static std::string appKey();
    static int policy();
    static std::string channelId();
    static std::string appVersion();
    static bool started();
    static std::vector<Entry> entries();
    static void reset();
};

}  // namespace nw
