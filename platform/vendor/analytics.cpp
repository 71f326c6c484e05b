/*
 * Keeps analytics settings and a growing list of entries in memory, in one process-wide state. The
 * Analytics calls write it, and the nw::AnalyticsStandIn accessors read it back as copies. Page
 * views and events go through record, which stores them in call order and logs a line; they are
 * kept whether or not a start came first.
 */
#include "platform/vendor/analytics.hpp"

#include "platform/core/log.hpp"

namespace {

struct AnalyticsState {
    bool started = false;
    std::string appKey;
    int policy = 0;
    std::string channel;
    std::string version;
    std::vector<nw::AnalyticsStandIn::Entry> entries;
};

AnalyticsState& analyticsState()
{
    static AnalyticsState s;
    return s;
}

void record(const char* kind, const std::string& name, const Json& attributes)
{
    analyticsState().entries.push_back({kind, name, attributes});
    NSLog("analytics: %s %s", kind, name.c_str());
}

}  // namespace

void Analytics::startWithAppkey(const std::string& appKey, int policy, const std::string& channelId)
{
    auto& s = analyticsState();
    // An empty key counts as not started, though the values below are stored all the same. A
    // second start replaces them and leaves the entries in place.
    s.started = !appKey.empty();
    s.appKey = appKey;
    s.policy = policy;
    s.channel = channelId;
    NSLog("analytics: started (key %s)", nw::maskSecret(appKey).c_str());
}

void Analytics::setAppVersion(const std::string& version) { analyticsState().version = version; }
// The nullptr is stored as JSON null, which marks an entry without attributes.
void Analytics::beginLogPageView(const std::string& pageName) { record("begin page", pageName, nullptr); }
void Analytics::endLogPageView(const std::string& pageName) { record("end page", pageName, nullptr); }
void Analytics::event(const std::string& eventId) { record("event", eventId, nullptr); }
void Analytics::event(const std::string& eventId, const Json& attributes) { record("event", eventId, attributes); }

namespace nw {

std::string AnalyticsStandIn::appKey() { return analyticsState().appKey; }
int AnalyticsStandIn::policy() { return analyticsState().policy; }
std::string AnalyticsStandIn::channelId() { return analyticsState().channel; }
std::string AnalyticsStandIn::appVersion() { return analyticsState().version; }
bool AnalyticsStandIn::started() { return analyticsState().started; }
std::vector<AnalyticsStandIn::Entry> AnalyticsStandIn::entries() { return analyticsState().entries; }
// Assigning a fresh state clears the key and version along with the entries.
void AnalyticsStandIn::reset() { analyticsState() = AnalyticsState{}; }

}  // namespace nw
