/*
 * Splits addresses into scheme, host and query, converts percent escapes, and keeps one
 * process-wide record of addresses going out and coming in. Outgoing addresses are logged first
 * and then judged by scheme, with the schemes set at run time taking precedence over the built-in
 * table. Incoming ones are posted to the main loop, where the installed handler is called and its
 * answer stored.
 */
#include "platform/device/url_opener.hpp"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/core/run_loop.hpp"

namespace nw {
namespace {

struct OpenerState {
    std::map<std::string, bool> schemes;
    std::vector<std::string> opened;
    URLOpener::IncomingHandler handler;
    std::vector<bool> answers;
};

// Built on first use, so it is ready even for calls made during static initialization.
OpenerState& state()
{
    static OpenerState s;
    return s;
}

const std::map<std::string, bool>& systemSchemes()
{
    static const std::map<std::string, bool> table = {
        {"http", true}, {"https", true}, {"tel", true}, {"telprompt", true}, {"mailto", true}, {"sms", true},
    };
    return table;
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Returns -1 for a non-hex character; percentDecode relies on that to tell a malformed escape from
// a zero digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string schemeOf(const std::string& url)
{
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return "";
    const std::string scheme = url.substr(0, colon);
    // A scheme starts with a letter, so "1a:x" has none. The colon check above ensures that there
    // is a first character to test.
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return "";
    for (unsigned char c : scheme)
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
    return lower(scheme);
}

std::string hostOf(const std::string& url)
{
    const auto start = url.find("://");
    if (start == std::string::npos) return "";
    const auto from = start + 3;
    const auto end = url.find_first_of("/?#", from);
    std::string authority = url.substr(from, end == std::string::npos ? std::string::npos : end - from);
    // Drops user information before looking for the port, since "user:pw@host:80" has a colon in
    // both parts. The result here is "host".
    if (auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    if (auto colon = authority.find(':'); colon != std::string::npos) authority = authority.substr(0, colon);
    return authority;
}

std::string queryOf(const std::string& url)
{
    const auto q = url.find('?');
    if (q == std::string::npos) return "";
    const auto hash = url.find('#', q);
    return url.substr(q + 1, hash == std::string::npos ? std::string::npos : hash - q - 1);
}

std::string percentDecode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Decoded output is not scanned again: "%2541" becomes "%41", not "A". A "%" without two
        // hex digits after it is copied alone, and the scan goes on with the next character.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += char(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string percentEncode(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Bytes are taken as unsigned so that the shift below gives an index from 0 to 15. Byte 0xC3
    // becomes "%C3".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool URLOpener::canOpenURL(const std::string& url)
{
    const std::string scheme = schemeOf(url);
    if (scheme.empty()) return false;
    auto& s = state();
    // An explicit setting wins either way, so setCanOpenScheme("tel", false) turns off a scheme
    // that the system table allows.
    if (auto it = s.schemes.find(scheme); it != s.schemes.end()) return it->second;
    auto it = systemSchemes().find(scheme);
    return it != systemSchemes().end() && it->second;
}

bool URLOpener::openURL(const std::string& url)
{
    // Recorded before the check, so refused addresses appear in openedURLs() too.
    state().opened.push_back(url);
    return canOpenURL(url);
}

std::vector<std::string> URLOpener::openedURLs() { return state().opened; }

void URLOpener::setCanOpenScheme(const std::string& scheme, bool canOpen) { state().schemes[lower(scheme)] = canOpen; }

void URLOpener::setIncomingHandler(IncomingHandler handler) { state().handler = std::move(handler); }

void URLOpener::deliverIncomingURL(const std::string& url, const std::string& sourceApplication)
{
    RunLoop::main().post([url, sourceApplication] {
        // Read when the turn runs, so a handler installed after the delivery was posted still gets
        // the address. The copy stays valid if the handler installs another one while it runs.
        // With no handler, false is recorded.
        auto handler = state().handler;
        const bool handled = handler ? handler(url, sourceApplication) : false;
        state().answers.push_back(handled);
    });
}

std::vector<bool> URLOpener::incomingAnswers() { return state().answers; }

void URLOpener::reset() { state() = OpenerState{}; }

}  // namespace nw
