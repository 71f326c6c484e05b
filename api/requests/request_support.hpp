#pragma once
// Pieces the request classes share: how parameters are written as JSON text, how the signed
// fields are joined, which calls may be answered from a cache, the upload time stamp.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/json.hpp"
#include "platform/net/http.hpp"

namespace nw::api {

// Compact JSON text with non-ASCII characters as themselves ("{}" for an empty dictionary).
// Keys are sorted, so the same parameters always give the same text. Bytes that are not UTF-8
// are written as U+FFFD instead of failing.
std::string compactJson(const Json& value);
// The same, indented by two spaces.
std::string indentedJson(const Json& value);

// A parameter value as the form texts write it: texts as they stand, numbers in decimal.
std::string fieldText(const Json& value);

// "name=value" pairs joined by "&" in the dictionary's (sorted) order, not escaped; "" when empty.
std::string joinFields(const Json& fields);

// The "Method" value of a joined field text ("" when it has none).
std::string callNameOfJoinedText(std::string_view text);

// A read call ("get.news.list"): the only kind whose replies the reply file cache keeps and
// answers. Actions ("set.", "update.") that fail are reported as failures, never answered with an
// earlier reply; so are the calls that are never cached.
bool isReadCall(std::string_view callName);

// Calls that read like "get." calls but never enter or come from a reply cache: the payment
// parameters of an order (names ending "payurl" or "payuri", such as "get.reporter.alipayurl"),
// which are new for every order and carry a signing key, the payment reports ("get.order.pay",
// "get.onlineshop.orderpay"), the seller check ("get.member.appshop", which opens the seller's back
// office) and a consumption code's check ("get.coupon.check"), whose answer must be the server's word
// of the moment, and a lottery draw ("get.draw.lucky"): each is a new draw, whose earlier outcome
// must never pass for a new one.
bool isNeverCachedCall(std::string_view callName);

// The bytes of a picture parameter: a data value or a text; "" for anything else.
std::string imageBytes(const Json& value);

// A request's call name and picture, taken out of its parameters ("Method" and "img"); no
// picture without an "img".
struct CallParts {
    std::string callName;
    std::optional<std::string> image;
};
CallParts takeCallParts(Json& parameters);

// The older request classes take a reply only with the status 200: any other status is this
// failure (BadServerResponse, with a console line), whatever the body holds; none for a 200.
std::optional<HttpError> statusFailure(const HttpResponse& response);

// Parses a reply text as JSON; null when there is none, it is not JSON or it nests deeper than
// nw::kMaxJsonDepth (with a console line).
Json parseReply(const std::optional<std::string>& text);

// The local time as "yyyy-MM-dd-HH-mm-ss", the name of uploaded files.
std::string uploadTimestamp();

// The multipart body of the older uploads: one part "imgFile", file name "quimo.png", labelled
// "image/png" whatever the bytes are, boundary "AABBCC", nothing after the closing boundary.
inline constexpr const char* kUploadBoundary = "AABBCC";
std::string imgFileUploadBody(std::string_view bytes);
// The POST of such an upload to `url`, past the local cache, with its content headers.
HttpRequest imgFileUploadRequest(const std::string& url, std::string_view bytes, double timeout);

}  // namespace nw::api
