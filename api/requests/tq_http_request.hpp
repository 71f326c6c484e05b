#pragma once
// The asynchronous request class: one signed call to the news API, answered on the main queue.
//
// The signed fields (Method, Params only when business parameters remain, Sign) are joined as
// "Method=...&Params=...&Sign=..." (sorted names, so always in that order) and posted as a form
// body to the news API base address, time-out 6 s. A joined text that begins with "Sign" (only a
// hand-made one can) goes as a GET with the text as the query. A parameter "img" holding bytes
// turns the call into a multipart upload (signed fields in the query, time-out 10 s).
//
// A reply counts only with the status 200: any other status is a failure like a transport error
// (BadServerResponse), whatever the body says.
//
// Reply file cache: a read call ("get.") whose "pageIndex" is below 2 (missing counts as 0) keeps
// its reply under the joined text; when such a call then fails (in transport or by its status),
// its block gets the cached reply together with the error, and an empty or non-UTF-8 reply is
// replaced by the cached one without error. Actions are never cached nor answered from the cache.
// Uploads never touch it.
//
// Blocks run exactly once, on the main queue, with (reply, error): the parsed reply or null, and
// the transport error or none.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/json.hpp"
#include "platform/net/http.hpp"

class TQHTTPRequest {
public:
    using Block = std::function<void(const Json& reply, const std::optional<nw::HttpError>& error)>;
    using TextBlock =
        std::function<void(const std::optional<std::string>& text, const std::optional<nw::HttpError>& error)>;

    // Copies the parameters (null counts as empty), sets `value` under `key` (the call name under
    // "Method") and sends the call. The block gets (the reply, none) when a dictionary came back
    // without error: an accepted envelope (TQTool::checkData) or the server's own refusal, which
    // the caller judges. A transport error gives (the cached reply or null, the error); a body that
    // is no dictionary (none at all, HTML, an array, a bare value) is a failure on the way too:
    // (the parsed value or null, an UnacceptableReply error).
    static void post(const Json& parameters, const std::string& value, const std::string& key, Block block);

    // The core: builds the signed field table and sends it as an ordinary call or an upload.
    static void requestForPostWithBodyDictionary(const Json& parameters, bool DESencypt, bool sign, TextBlock block);
    static void requestForPostWithURLString_bodyDictionary_withStore_withBlock(const std::string& url,
                                                                               const Json& fields, bool store,
                                                                               TextBlock block);
    static void requestForPostWithURLString_bodyString_withStore_withBlock(const std::string& url,
                                                                           const std::string& body, bool store,
                                                                           TextBlock block);
    static void requestForPostWithURLString_bodyImageData_withBlock(const std::string& url,
                                                                    const std::string& imageData, TextBlock block);

    // "name=value" pairs joined by "&", not escaped; "" for an empty dictionary.
    static std::string createPostURL(const Json& fields);
    // With `decode`, passes the text through the reply decoder (identity); then the parsed JSON or null.
    static Json encypt(bool decode, const std::optional<std::string>& text);
};
