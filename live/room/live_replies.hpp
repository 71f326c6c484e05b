#pragma once
// What the live screens read from an action's reply and send for the member.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/json.hpp"
#include "platform/net/http.hpp"

namespace nw::live {

// No transport error and a reply whose "data" is an array.
bool accepted(const Json& reply, const std::optional<nw::HttpError>& error);
// The first record of "data", or null.
const Json* firstRecord(const Json& reply);
// "state" of the first record as an integer; 0 without one.
std::int64_t stateOf(const Json& reply);
// "msg" of the first record (or of the reply itself); "" without one.
std::string messageOf(const Json& reply);
// The signed-in member's id as text; none for a guest.
std::optional<std::string> memberIdText();
// The member's id as text, or the number 0 for a guest.
Json memberIdOrZero();
// Answers the speak `speakid` with `text`: `call` ("set.live.speak", or "set.live.masterspeak" for a
// host) {"content", "liveid", "headid", "userid" (memberIdOrZero)} by "Method". An accepted answer
// ("state" 1) calls `answered`, a refused one alerts the server's "msg"; a failed call says nothing,
// and so does every answer once `screen` is gone.
void answerSpeak(std::weak_ptr<void> screen, const char* call, const std::string& liveID, std::int32_t speakid,
                 const std::string& text, std::function<void()> answered);

}  // namespace nw::live
