#pragma once
// Addresses the app hands to the system ("tel:", "telprompt:", "mailto:", other apps' schemes) and
// addresses other apps hand back to the app (payment returns, share callbacks, the app's own
// scheme).
//
// Nothing leaves this machine: every address opened is recorded, and whether an address can be
// opened is answered per scheme (the usual system schemes by default; other apps' schemes only
// once a run or a test says they are installed). An incoming address goes to the handler the app
// installs (its delegate's open-URL method), on the main queue.
#include <functional>
#include <string>
#include <vector>

namespace nw {

class URLOpener {
public:
    // `canOpenURL:`: by the address's scheme (case-insensitive).
    static bool canOpenURL(const std::string& url);
    // `openURL:`: recorded; answers canOpenURL.
    static bool openURL(const std::string& url);
    static std::vector<std::string> openedURLs();
    static void setCanOpenScheme(const std::string& scheme, bool canOpen);

    // The app's open-URL entry: (url, source application) → handled.
    using IncomingHandler = std::function<bool(const std::string& url, const std::string& sourceApplication)>;
    static void setIncomingHandler(IncomingHandler handler);
    // Another app opens `url` in this app; the handler runs on the next turn of the main loop.
    static void deliverIncomingURL(const std::string& url, const std::string& sourceApplication);
    // What the handler answered for each incoming address, in order.
    static std::vector<bool> incomingAnswers();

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
