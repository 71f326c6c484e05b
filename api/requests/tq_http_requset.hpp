#pragma once
// The synchronous request class: one signed call to the news API that blocks the calling thread
// until the reply or the time-out. It never waits on the main run loop, so it works on background
// threads and on the main thread alike.
//
// The form "Method=...&Params=...&Sign=..." (Params always, "{}" encrypted for no parameters) is
// posted to the news API base address, time-out 10 s; a reply counts only with the status 200. A
// parameter "img" holding bytes makes it a multipart upload (signed fields in the query, 60 s).
// A read call ("get.") whose "pageIndex" is below 2 keeps a UTF-8 reply in the reply file cache
// under the form text (an empty reply too), and a read call whose reply is missing (a transport
// failure or another status) or not UTF-8 is answered from there; any other call then gives an
// empty dictionary.
// The result is always a dictionary: the reply's entries, or empty.
//
// The console line of a call names the address and the call, never the form text.
#include <optional>
#include <string>

#include "platform/core/json.hpp"
#include "platform/net/http.hpp"

class TQHTTPRequset {
public:
    static Json requestForPostWithbodyDictionary(const Json& parameters, bool DESencypt, bool sign);
    // The same; an upload goes to the mall API base address instead.
    static Json requestForMallPostWithbodyDictionary(const Json& parameters, bool DESencypt, bool sign);
    static std::optional<std::string> requestForPostWithURLString_bodyDictionary_withStore(const std::string& url,
                                                                                           const Json& fields,
                                                                                           bool store);
    static std::optional<std::string> requestForPostWithURLString_bodyString_withStore(const std::string& url,
                                                                                       const std::string& body,
                                                                                       bool store);
    // The reply text, "" when nothing (or no UTF-8 text) came back.
    static std::string requestForPostWithURLString_bodyImageData(const std::string& url,
                                                                 const std::string& imageData);
    static std::string createPostURL(const Json& fields);

    // One wrapper per call: copies the parameters, sets "Method" to the wrapper's call name and
    // calls the core with both flags on.
#define NW_TQ_CALL(selector, callName) static Json selector(const Json& parameters);
#include "api/requests/tq_http_requset_calls.inc"
#undef NW_TQ_CALL
};
