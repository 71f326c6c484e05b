/*
 * Turns a parameter dictionary into the pieces of a signed call and judges what comes back. A
 * request class first splits off the call name and picture, writes the remaining parameters as
 * JSON text and joins the finished fields into one form text. Later it passes the response through
 * the status check and the parser. The call name can be read back out of a joined text, which lets
 * the caching rule be applied to a body that is already built.
 */
#include "api/requests/request_support.hpp"

#include "platform/core/date.hpp"
#include "platform/core/date_format.hpp"
#include "platform/core/log.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/net/http.hpp"

namespace nw::api {

std::string compactJson(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string indentedJson(const Json& value) { return value.dump(2, ' ', false, Json::error_handler_t::replace); }

std::string fieldText(const Json& value)
{
    if (value.is_string()) return value.get<std::string>();
    return description(value);
}

std::string joinFields(const Json& fields)
{
    std::string text;
    if (!fields.is_object()) return text;
    // {"Method": "get.a", "Sign": "X"} becomes "Method=get.a&Sign=X". A written pair holds at
    // least its "=", so a non-empty text is enough to tell that a separator is due.
    for (const auto& [name, value] : fields.items()) {
        if (!text.empty()) text += '&';
        text += name + "=" + fieldText(value);
    }
    return text;
}

std::string callNameOfJoinedText(std::string_view text)
{
    for (const auto& pair : componentsSeparatedByString(text, "&")) {
        // The name must open the pair, so "X=Method=a" does not match; the 7 skipped characters
        // are "Method=" itself. The first match wins.
        if (hasPrefix(pair, "Method=")) return pair.substr(7);
    }
    return {};
}

// Both conditions are needed: "get.news.list" passes, "set.user.login" fails the prefix, and
// "get.order.pay" has the prefix but is excluded by name.
bool isReadCall(std::string_view callName) { return callName.starts_with("get.") && !isNeverCachedCall(callName); }

bool isNeverCachedCall(std::string_view callName)
{
    // Pay parameters carry a merchant key; payment reports, the seller check, a consumption code's
    // check and draws must reach the server every time.
    static constexpr std::string_view kNeverCachedEndings[] = {"payurl", "payuri"};
    static constexpr std::string_view kNeverCachedCalls[] = {"get.order.pay", "get.onlineshop.orderpay",
                                                             "get.member.appshop", "get.coupon.check",
                                                             "get.draw.lucky"};
    // Endings match whatever stands before them, while the names below must match in full:
    // "get.order.paylist" is not caught by "get.order.pay" and stays cacheable.
    for (std::string_view ending : kNeverCachedEndings)
        if (callName.ends_with(ending)) return true;
    for (std::string_view name : kNeverCachedCalls)
        if (callName == name) return true;
    return false;
}

std::optional<HttpError> statusFailure(const HttpResponse& response)
{
    // The comparison is exact, so a 204 is a failure too.
    if (response.status == 200) return std::nullopt;
    NSLog("Reply refused: HTTP status %d", response.status);
    return HttpError{HttpError::BadServerResponse, "HTTP status " + std::to_string(response.status)};
}

Json parseReply(const std::optional<std::string>& text)
{
    if (!text || text->empty()) return nullptr;
    bool tooDeep = false;
    auto parsed = NSJSONSerialization::JSONObjectWithData(*text, &tooDeep);
    if (tooDeep) NSLog("Reply refused: it nests deeper than %zu levels", kMaxJsonDepth);
    return parsed ? std::move(*parsed) : Json();
}

std::string uploadTimestamp()
{
    NSDateFormatter formatter;
    formatter.dateFormat = "yyyy-MM-dd-HH-mm-ss";
    return formatter.stringFromDate(NSDate::date());
}

std::string imgFileUploadBody(std::string_view bytes)
{
    MultipartFormData form(kUploadBoundary);
    form.appendFile("imgFile", "quimo.png", "image/png", bytes);
    return form.body(false);
}

HttpRequest imgFileUploadRequest(const std::string& url, std::string_view bytes, double timeout)
{
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.timeout = timeout;
    request.ignoreLocalCache = true;
    request.body = imgFileUploadBody(bytes);
    request.setHeader("Content-Type", std::string("multipart/form-data; boundary=") + kUploadBoundary);
    // The length is taken from the finished body, so this must come after the body is set. The
    // boundary announced above and the one inside the body share a constant because the receiver
    // splits the parts by it.
    request.setHeader("Content-Length", std::to_string(request.body.size()));
    return request;
}

std::string imageBytes(const Json& value)
{
    if (value.is_binary()) return std::string(value.get_binary().begin(), value.get_binary().end());
    if (value.is_string()) return value.get<std::string>();
    return {};
}

// Expects a dictionary, since erasing by key throws on other JSON types; callers replace anything
// else with an empty one first. What is left in `parameters` afterwards is what they encrypt as
// Params.
CallParts takeCallParts(Json& parameters)
{
    CallParts parts;
    if (parameters.contains("Method")) parts.callName = fieldText(parameters["Method"]);
    parameters.erase("Method");
    if (auto it = parameters.find("img"); it != parameters.end()) {
        // An "img" that is neither bytes nor text still yields a picture, an empty one, so the
        // caller takes the upload path.
        parts.image = imageBytes(*it);
        parameters.erase(it);
    }
    return parts;
}

}  // namespace nw::api
