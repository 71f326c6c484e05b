#pragma once
// Addresses other apps hand back to this one: a payment app's return, WeChat's response, a share
// platform's callback. The stand-ins of those apps deliver them here; each goes to the
// application delegate's open-URL method on the next turn of the main loop, and what it answered
// is recorded. (Addresses the app opens itself are UIApplication::openURL's.)
#include <string>
#include <vector>

namespace nw {

class IncomingURL {
public:
    // Another app opens `url` in this app.
    static void deliver(const std::string& url, const std::string& sourceApplication);
    // (url, the delegate's answer) for each delivered address, in order.
    static std::vector<std::pair<std::string, bool>> answers();
    static void reset();
};

// The scheme of an address, lower-cased ("" when it has none).
std::string schemeOf(const std::string& url);
// The host of an address ("safepay" for "xyz://safepay/?..."), "" when it has none.
std::string hostOf(const std::string& url);
// The query of an address (after the first "?", before any "#"), "" when it has none.
std::string queryOf(const std::string& url);
// Percent-decoding ("+" stays "+"); malformed escapes are kept as they are.
std::string percentDecode(const std::string& text);
// Percent-encoding of everything but unreserved characters (RFC 3986).
std::string percentEncode(const std::string& text);

}  // namespace nw
