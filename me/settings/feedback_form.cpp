/*
 * Checks a feedback form, builds the parameters of its call and limits the typed text, all from
 * plain values without touching a view.
 */
#include "me/settings/feedback_form.hpp"

#include "foundation/tools/unit.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"

namespace nw::me {

std::optional<std::string> feedbackRefusal(const std::string& text, const std::string& email)
{
    // The text is checked first, so a form with both faults asks for the text.
    if (text.empty()) return "请先输入反馈意见再提交";
    if (!email.empty() && !Unit::isEmail(email)) return "请输入正确邮箱";
    return std::nullopt;
}

Json feedbackParameters(const Json& infoDic, const std::string& email, const std::string& text,
                        const std::optional<std::string>& images, const std::string& systemVersion,
                        const std::string& clientVersion)
{
    Json parameters = Json::object();
    const auto copy = [&](const char* from, const char* to) {
        // A record that is no object, or a missing or null value, leaves the parameter out; a
        // number is sent as text.
        const Json* value = infoDic.is_object() ? nw::objectForKey(infoDic, from) : nullptr;
        if (value && !value->is_null()) parameters[to] = nw::description(*value);
    };
    copy("realname", "username");
    copy("usermobile", "userphone");
    parameters["useremail"] = email;
    parameters["userfeedback"] = text;
    if (images) parameters["images"] = *images;
    parameters["devive"] = "苹果手机ios" + systemVersion;
    parameters["clientVer"] = "TarnwickVer" + clientVersion;
    return parameters;
}

bool feedbackTakesChange(const std::string& current, const std::string& replacement)
{
    // At 199 units an insertion is still taken; from 200 on only an empty replacement, a deletion,
    // passes, so a full text can be shortened.
    return nw::length(current) < kFeedbackLimit || replacement.empty();
}

}  // namespace nw::me
