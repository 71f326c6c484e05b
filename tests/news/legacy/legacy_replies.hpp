#pragma once
// Reply helpers of the older lists' tests: the list envelope and the decrypted parameters of a
// signed call (also read by other screens' tests that sign their calls the same way).
#include <string>
#include <vector>

#include "api/cipher/request_signing.hpp"
#include "platform/core/json.hpp"
#include "platform/net/http.hpp"
#include "platform/net/scripted_transport.hpp"

namespace nw::test::legacy_replies {

inline Json envelope(const Json& rows) { return {{"data", rows}, {"total", rows.size()}, {"verification", 1}}; }

// The business parameters of a signed call.
inline Json paramsOf(const HttpRequest& request)
{
    for (const std::string& text : {request.url, request.body}) {
        auto at = text.find("Params=");
        if (at == std::string::npos) continue;
        auto end = text.find('&', at);
        auto decoded = api::decryptParams(text.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7),
                                          "abcd1234");
        if (decoded) return Json::parse(*decoded, nullptr, false);
    }
    return Json::object();
}

// The business parameters of every call of that name the transport saw, in order.
inline std::vector<Json> paramsOfCalls(const ScriptedTransport& transport, const std::string& callName)
{
    std::vector<Json> all;
    for (const auto& request : transport.requestsNamed(callName)) all.push_back(paramsOf(request));
    return all;
}

}  // namespace nw::test::legacy_replies
