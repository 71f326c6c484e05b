/*
 * Sends one signed call without blocking and hands the outcome to a block. The parameters become a
 * table of signed fields, which goes out either as a form body or, with a picture, as the query of
 * an upload. The joined form text is also the key under which replies are kept in the file cache,
 * so the saving and the later lookup depend on identical text. Replies come back as raw text, and
 * post() decodes and parses them, cached ones included, before it judges them.
 */
#include "api/requests/tq_http_request.hpp"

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

constexpr double kCallTimeout = 6.0;
constexpr double kCallUploadTimeout = 10.0;

// Used for the console line of a refused reply; a missing name gives "".
std::string callNameOf(const Json& parameters)
{
    const Json* name = nw::objectForKey(parameters, "Method");
    return name ? nw::api::fieldText(*name) : std::string();
}

}  // namespace

void TQHTTPRequest::post(const Json& parameters, const std::string& value, const std::string& key, Block block)
{
    Json copy = parameters.is_object() ? parameters : Json::object();
    copy[key] = value;
    // The request outlives this function, so the closure owns its own copy of the parameters and
    // the block.
    requestForPostWithBodyDictionary(
        copy, true, true,
        [copy, block = std::move(block)](const std::optional<std::string>& text, const std::optional<nw::HttpError>& error) {
            // Parsing comes before the error check because a failed read call may bring a cached
            // text along. When "get.news.list" times out with a cached reply, the block gets that
            // dictionary and the error together.
            Json reply = encypt(true, text);
            if (error) return block(reply, error);
            // Only a dictionary is the server speaking (an accepted envelope or its own refusal);
            // no body, a page of HTML (a proxy's error, a Wi-Fi login page) or any other JSON
            // value failed on the way, like a transport error.
            if (!reply.is_object()) {
                NSLog("Reply refused: the body of %s is not a reply envelope", callNameOf(copy).c_str());
                return block(reply, nw::HttpError{nw::HttpError::UnacceptableReply, "The reply is not a reply envelope."});
            }
            block(reply, std::nullopt);
        });
}

void TQHTTPRequest::requestForPostWithBodyDictionary(const Json& parameters, bool DESencypt, bool sign, TextBlock block)
{
    Json copy = parameters.is_object() ? parameters : Json::object();
    // Pages 0 and 1 both count as the first page, and so does a call without "pageIndex"; page 2
    // is already not stored. The value stays in the parameters and is sent within Params.
    const bool firstPage = nw::integerValue(nw::objectForKey(copy, "pageIndex")) < 2;
    // From here on `copy` holds business parameters only, which is what the emptiness test below
    // relies on. With {"Method": "get.news.list"} nothing remains, so the call carries just Method
    // and Sign.
    const auto [callName, image] = nw::api::takeCallParts(copy);
    const bool store = firstPage && nw::api::isReadCall(callName);

    Json fields = {{"Method", callName}};

    const std::string key = nw::api::requestKey();
    if (!copy.empty() && DESencypt) {
        fields["Params"] = nw::uppercaseString(TQ3DESEncrypt::encrypt(nw::api::compactJson(copy), key));
    }
    if (sign) {
        std::optional<std::string> params;
        // An empty encrypted text is signed as if there were no Params. Otherwise the signature
        // covers the uppercased text, so the case change has to happen before signing.
        if (fields.contains("Params") && !fields["Params"].get<std::string>().empty()) {
            params = fields["Params"].get<std::string>();
        }
        fields["Sign"] = nw::uppercaseString(nw::api::signature(key, callName, params));
    }

    if (image) {
        // The picture fills the request body, so the signed fields move into the address. The page
        // flag is not passed on, as uploads take no part in the cache.
        requestForPostWithURLString_bodyImageData_withBlock(nw::api::newsAPIBase() + createPostURL(fields), *image,
                                                            std::move(block));
    } else {
        requestForPostWithURLString_bodyDictionary_withStore_withBlock(nw::api::newsAPIBase(), fields, store,
                                                                       std::move(block));
    }
}

void TQHTTPRequest::requestForPostWithURLString_bodyDictionary_withStore_withBlock(const std::string& url,
                                                                                   const Json& fields, bool store,
                                                                                   TextBlock block)
{
    requestForPostWithURLString_bodyString_withStore_withBlock(url, createPostURL(fields), store, std::move(block));
}

void TQHTTPRequest::requestForPostWithURLString_bodyString_withStore_withBlock(const std::string& url,
                                                                               const std::string& body, bool store,
                                                                               TextBlock block)
{
    nw::HttpRequest request;
    const std::string address = nw::addingPercentEscapes(url);
    if (nw::hasPrefix(body, "Sign")) {
        request.method = "GET";
        request.url = address + body;
    } else {
        request.method = "POST";
        request.url = address;
        request.setHeader("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
        request.body = body;
    }
    request.timeout = kCallTimeout;
    request.ignoreLocalCache = true;

    // Decided again from the text itself, because this method can be called directly with any
    // `store` value. `store` governs writing alone: a failed read call for page 3 still looks in
    // the cache under its own text, though its replies are not saved here.
    const bool cacheable = nw::api::isReadCall(nw::api::callNameOfJoinedText(body));
    nw::startRequest(std::move(request), [body, store, cacheable, block = std::move(block)](nw::HttpResult result) {
        // Called only on the failing paths, so a good reply costs no cache lookup. It captures by
        // reference, which is fine as long as it is used within this callback and not kept.
        auto cached = [&]() -> std::optional<std::string> {
            if (!cacheable) return std::nullopt;
            return TQFileCache::dataForKeyString(body);
        };
        // Must come first: the response is dereferenced right after, and a transport failure need
        // not have one.
        if (result.failed()) {
            block(cached(), result.error);
            return;
        }
        // Any status but 200 failed on the way, whatever the body says (a 500 with a success body
        // is no sign-in).
        if (auto refused = nw::api::statusFailure(*result.response)) {
            block(cached(), refused);
            return;
        }
        const std::string& reply = result.response->body;
        if (!reply.empty() && nw::isValidUTF8(reply)) {
            // The text is saved as received, before decoding, so a cached reply can take the same
            // way through encypt() as a fresh one.
            if (store && cacheable) TQFileCache::storeData(reply, body);
            block(reply, std::nullopt);
        } else {
            // No error is reported here even if nothing was cached. For a "set." call with an
            // empty body the block gets neither text nor error, and post() then turns the null
            // reply into an UnacceptableReply.
            block(cached(), std::nullopt);
        }
    });
}

void TQHTTPRequest::requestForPostWithURLString_bodyImageData_withBlock(const std::string& url,
                                                                        const std::string& imageData,
                                                                        TextBlock block)
{
    nw::HttpRequest request = nw::api::imgFileUploadRequest(url, imageData, kCallUploadTimeout);
    nw::startRequest(std::move(request), [block = std::move(block)](nw::HttpResult result) {
        if (result.failed()) {
            block(std::nullopt, result.error);
            return;
        }
        if (auto refused = nw::api::statusFailure(*result.response)) {
            block(std::nullopt, refused);
            return;
        }
        const std::string& reply = result.response->body;
        // Bytes that are not UTF-8 become a missing text without an error; here too post() reports
        // the failure once parsing yields null.
        block(nw::isValidUTF8(reply) ? std::optional<std::string>(reply) : std::nullopt, std::nullopt);
    });
}

std::string TQHTTPRequest::createPostURL(const Json& fields) { return nw::api::joinFields(fields); }

Json TQHTTPRequest::encypt(bool decode, const std::optional<std::string>& text)
{
    // Takes a missing text as well, so callers can pass on whatever the transport gave them; the
    // result is then null.
    if (decode) return nw::api::parseReply(TQ3DESEncrypt::decrypt(text, nw::api::requestKey()));
    return nw::api::parseReply(text);
}
