/*
 * Performs one signed call while the calling thread waits, and returns the reply as a dictionary.
 * The generated wrappers fill in the call name and hand over to a shared core, which encrypts,
 * signs, sends and parses. Ordinary calls go through the form path, which may save the reply to
 * the file cache or fall back on it, while uploads bypass the cache. Failures are not reported
 * separately: they surface as an empty dictionary unless a cached reply stands in.
 */
#include "api/requests/tq_http_requset.hpp"

#include <cstring>

#include "api/caches/tq_file_cache.hpp"
#include "api/cipher/request_signing.hpp"
#include "api/cipher/tq_3des_encrypt.hpp"
#include "api/config/api_config.hpp"
#include "api/requests/request_support.hpp"
#include "platform/core/log.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/net/url.hpp"

namespace {

constexpr double kPostTimeout = 10.0;
constexpr double kPostUploadTimeout = 60.0;

// `uploadBase` matters only when there is a picture; every other call goes to the news API base,
// whichever public method was used.
Json core(const Json& parameters, bool DESencypt, bool sign, const std::string& uploadBase)
{
    Json copy = parameters.is_object() ? parameters : Json::object();
    const bool firstPage = nw::integerValue(nw::objectForKey(copy, "pageIndex")) < 2;
    const auto [callName, image] = nw::api::takeCallParts(copy);

    Json fields = {{"Method", callName}};
    const std::string key = nw::api::requestKey();
    // Unlike TQHTTPRequest, this encrypts an empty dictionary too. A call without business
    // parameters therefore has a different joined text in the two classes, and so a different
    // cache key.
    if (DESencypt) fields["Params"] = nw::uppercaseString(TQ3DESEncrypt::encrypt(nw::api::compactJson(copy), key));
    if (sign) {
        std::optional<std::string> params;
        if (fields.contains("Params")) params = fields["Params"].get<std::string>();
        // The signature takes in the Params text exactly as sent, so Params must be complete, case
        // change included, before this line.
        fields["Sign"] = nw::uppercaseString(nw::api::signature(key, callName, params));
    }

    std::optional<std::string> text;
    if (image) {
        text = TQHTTPRequset::requestForPostWithURLString_bodyImageData(
            uploadBase + TQHTTPRequset::createPostURL(fields), *image);
    } else {
        text = TQHTTPRequset::requestForPostWithURLString_bodyDictionary_withStore(nw::api::newsAPIBase(), fields,
                                                                                   firstPage);
    }
    Json reply = nw::api::parseReply(TQ3DESEncrypt::decrypt(text, key));
    // Lets callers look up entries without checking the type first. The price is that a reply such
    // as "[1,2]", a page of HTML and a failed call all look like an empty dictionary.
    return reply.is_object() ? reply : Json::object();
}

}  // namespace

Json TQHTTPRequset::requestForPostWithbodyDictionary(const Json& parameters, bool DESencypt, bool sign)
{
    return core(parameters, DESencypt, sign, nw::api::newsAPIBase());
}

Json TQHTTPRequset::requestForMallPostWithbodyDictionary(const Json& parameters, bool DESencypt, bool sign)
{
    return core(parameters, DESencypt, sign, nw::api::mallAPIBase());
}

std::optional<std::string> TQHTTPRequset::requestForPostWithURLString_bodyDictionary_withStore(const std::string& url,
                                                                                               const Json& fields,
                                                                                               bool store)
{
    return requestForPostWithURLString_bodyString_withStore(url, createPostURL(fields), store);
}

std::optional<std::string> TQHTTPRequset::requestForPostWithURLString_bodyString_withStore(const std::string& url,
                                                                                           const std::string& body,
                                                                                           bool store)
{
    // Read back from the form text because the method receives no parameters; the name serves both
    // the console line and the cache decision.
    const std::string callName = nw::api::callNameOfJoinedText(body);
    NSLog("地址：  %s Method=%s", url.c_str(), callName.c_str());

    nw::HttpRequest request;
    request.method = "POST";
    request.url = nw::addingPercentEscapes(url);
    request.setHeader("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
    request.body = body;
    request.timeout = kPostTimeout;
    request.ignoreLocalCache = true;
    // Holds the calling thread until the reply or the time-out, which is up to 10 seconds for a
    // form and 60 for an upload.
    nw::HttpResult result = nw::sendSynchronousRequest(request);

    const bool cacheable = nw::api::isReadCall(callName);
    // An empty body is a reply like any other (it stands for an empty dictionary and replaces the
    // cached one); only a transport failure, a status other than 200 (a 500 with a success body
    // is no sign-in) or bytes that are no UTF-8 text read the cache.
    if (!result.failed() && !nw::api::statusFailure(*result.response) && nw::isValidUTF8(result.response->body)) {
        // `store` is true for pages 0 and 1 only, so later pages do not add files. "set." calls
        // are held back by `cacheable` even on the first page.
        if (store && cacheable) TQFileCache::storeData(result.response->body, body);
        return result.response->body;
    }
    // A failed action must not be answered with an old reply, so it ends here as no text, which
    // the core turns into an empty dictionary.
    if (!cacheable) return std::nullopt;
    return TQFileCache::dataForKeyString(body);
}

std::string TQHTTPRequset::requestForPostWithURLString_bodyImageData(const std::string& url,
                                                                     const std::string& imageData)
{
    nw::HttpRequest request = nw::api::imgFileUploadRequest(url, imageData, kPostUploadTimeout);
    nw::HttpResult result = nw::sendSynchronousRequest(request);
    // Transport failure, wrong status and unreadable bytes all collapse into "", which parses to
    // null and reaches the caller as an empty dictionary.
    if (result.failed() || nw::api::statusFailure(*result.response) || !nw::isValidUTF8(result.response->body))
        return {};
    return TQ3DESEncrypt::decrypt(result.response->body, nw::api::requestKey());
}

std::string TQHTTPRequset::createPostURL(const Json& fields) { return nw::api::joinFields(fields); }

// Defines one method for each entry of the included list. The header expands the same list into
// declarations, so a new call needs only a new entry there. The wrapper overwrites any "Method"
// the caller passed. The selector's own name is compared as text to pick the route:
// setMallPictureAdd uploads to the mall base, and the other selectors use the news base.
#define NW_TQ_CALL(selector, callName)                                     \
    Json TQHTTPRequset::selector(const Json& parameters)                   \
    {                                                                      \
        Json copy = parameters.is_object() ? parameters : Json::object();  \
        copy["Method"] = callName;                                         \
        if (std::strcmp(#selector, "setMallPictureAdd") == 0) {            \
            return requestForMallPostWithbodyDictionary(copy, true, true); \
        }                                                                  \
        return requestForPostWithbodyDictionary(copy, true, true);         \
    }
#include "api/requests/tq_http_requset_calls.inc"
#undef NW_TQ_CALL
