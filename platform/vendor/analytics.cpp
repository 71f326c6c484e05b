#include "platform/vendor/analytics.hpp"

#include "platform/core/log.hpp"

namespace {

struct State {
    bool started = false;
    std::string appKey;
    int policy = 0;
    std::string channel;
    std::string version;
    std::vector<nw::AnalyticsStandIn::Entry> entries;
};

State& state()
{
    static State s;
    return s;
}

void record(const char* kind, const std::string& name, const Json& attributes)
{
    state().entries.push_back({kind, name, attributes});
    NSLog("analytics: %s %s", kind, name.c_str());
}

}  // namespace

void Analytics::startWithAppkey(const std::string& appKey, int policy, const std::string& channelId)
{
    auto& s = state();
    s.started = !appKey.empty();
    s.appKey = appKey;
    s.policy = policy;
    s.channel = channelId;
    NSLog("analytics: started (key %s)", nw::maskSecret(appKey).c_str());
}

void Analytics::setAppVersion(const std::string& version) { state().version = version; }
void Analytics::beginLogPageView(const std::string& pageName) { record("begin page", pageName, nullptr); }
void Analytics::endLogPageView(const std::string& pageName) { record("end page", pageName, nullptr); }
void Analytics::event(const std::string& eventId) { record("event", eventId, nullptr); }
void Analytics::event(const std::string& eventId, const Json& attributes) { record("event", eventId, attributes); }

namespace nw {

std::string AnalyticsStandIn::appKey() { return state().appKey; }
int AnalyticsStandIn::policy() { return state().policy; }
std::string AnalyticsStandIn::channelId() { return state().channel; }
std::string AnalyticsStandIn::appVersion() { return state().version; }
bool AnalyticsStandIn::started() { return state().started; }
std::vector<AnalyticsStandIn::Entry> AnalyticsStandIn::entries() { return state().entries; }
void AnalyticsStandIn::reset() { state() = State{}; }

}  // namespace nw
