#pragma once
// What the feedback form decides, without views: the checks before sending, the call's
// parameters and the 200-character limit of the text (UTF-16 units, as the phone counts).
#include <optional>
#include <string>

#include "platform/core/json.hpp"

namespace nw::me {

inline constexpr std::size_t kFeedbackLimit = 200;

// The toast that stops a send: "请先输入反馈意见再提交" for no text, "请输入正确邮箱" for an e-mail
// the pattern refuses (an empty one is fine); none when the form may be sent.
std::optional<std::string> feedbackRefusal(const std::string& text, const std::string& email);

// The parameters of "set.mnew.feedback": "username" and "userphone" from the member record's
// "realname" and "usermobile" (each left out when the record has none), "useremail",
// "userfeedback", "images" (left out without an uploaded picture), "devive" ("苹果手机ios" and the
// system version) and "clientVer" ("TarnwickVer" and the app version).
Json feedbackParameters(const Json& infoDic, const std::string& email, const std::string& text,
                        const std::optional<std::string>& images, const std::string& systemVersion,
                        const std::string& clientVersion);

// Whether the text view takes a change: anything below the limit, only deletions at or above it.
bool feedbackTakesChange(const std::string& current, const std::string& replacement);

}  // namespace nw::me
