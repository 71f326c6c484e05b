/*
 * Reads the outcome of an action from its reply and posts a member's answer to a speak. The record
 * readers go through firstRecord(), so a reply of another shape yields 0 or an empty text.
 * answerSpeak() uses them in order: accepted(), then stateOf(), then messageOf() for a refusal.
 */
#include "live/room/live_replies.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/values.hpp"

namespace nw::live {

bool accepted(const Json& reply, const std::optional<nw::HttpError>& error) { return !error && TQTool::checkData(reply); }

// The pointer leads into `reply`, so it must not be used after that reply is changed or destroyed.
const Json* firstRecord(const Json& reply)
{
    if (!reply.is_object()) return nullptr;
    auto data = reply.find("data");
    if (data == reply.end() || !data->is_array() || data->empty() || !(*data)[0].is_object()) return nullptr;
    return &(*data)[0];
}

std::int64_t stateOf(const Json& reply)
{
    const Json* record = firstRecord(reply);
    return record ? nw::integerValue(nw::objectForKey(*record, "state")) : 0;
}

std::string messageOf(const Json& reply)
{
    const Json* record = firstRecord(reply);
    // A null "msg" in the record counts as absent, and the reply's own "msg" is tried next.
    if (const Json* msg = record ? nw::objectForKey(*record, "msg") : nullptr; msg && !msg->is_null()) return nw::description(msg);
    if (const Json* msg = reply.is_object() ? nw::objectForKey(reply, "msg") : nullptr; msg && !msg->is_null())
        return nw::description(msg);
    return "";
}

std::optional<std::string> memberIdText()
{
    if (!UserInfoToolHB::userIsLogin()) return std::nullopt;
    auto user = TQUser::sharedUser();
    // An empty userid makes the member a guest here, even while userIsLogin() is true.
    if (!user || user->userid.empty()) return std::nullopt;
    return user->userid;
}

Json memberIdOrZero()
{
    auto id = memberIdText();
    return id ? Json(*id) : Json(0);
}

void answerSpeak(std::weak_ptr<void> screen, const char* call, const std::string& liveID, std::int32_t speakid,
                 const std::string& text, std::function<void()> answered)
{
    const Json parameters = {{"content", text}, {"liveid", liveID}, {"headid", speakid}, {"userid", memberIdOrZero()}};
    // The callback holds the screen weakly, so a request under way does not keep a closed screen
    // alive.
    TQHTTPRequest::post(parameters, call, "Method",
                        [screen = std::move(screen),
                         answered = std::move(answered)](const Json& reply, const std::optional<nw::HttpError>& error) {
                            if (screen.expired() || !accepted(reply, error)) return;
                            // A reply without a usable first record has state 0 and counts as
                            // refused; the alert then shows the reply's own "msg" or an empty
                            // text.
                            if (stateOf(reply) != 1) {
                                Unit::showAlert(messageOf(reply));
                                return;
                            }
                            if (answered) answered();
                        });
}

}  // namespace nw::live
