/*
 * Takes URLs apart by plain text search, converts percent escapes, and hands URLs to the
 * application delegate. A delivery is only queued by the caller: the main run loop later asks the
 * delegate and appends the URL with its answer to a log. That log has no lock, so reading or
 * clearing it belongs on the main loop's thread.
 */
#include "platform/device/incoming_url.hpp"

#include "platform/core/text.hpp"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/core/run_loop.hpp"
#include "platform/ui/application.hpp"

namespace nw {
namespace {

std::vector<std::pair<std::string, bool>>& answerLog()
{
    static std::vector<std::pair<std::string, bool>> log;
    return log;
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}  // namespace

// Empty unless the part before the first colon starts with a letter and holds only letters,
// digits, +, - and dots; Fb12:x gives fb12.
std::string schemeOf(const std::string& url)
{
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return "";
    const std::string scheme = url.substr(0, colon);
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
    // The user part goes before the port, since it may hold a colon itself: u:p@Host:80 becomes
    // Host:80, then Host, its case kept.
    if (auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    if (auto colon = authority.find(':'); colon != std::string::npos) authority = authority.substr(0, colon);
    return authority;
}

std::string queryOf(const std::string& url)
{
    const auto q = url.find('?');
    if (q == std::string::npos) return "";
    const auto hash = url.find('#', q);
    // For a?x=1#top, q is 1 and hash is 5, so 5 - 1 - 1 = 3 characters are taken: x=1.
    return url.substr(q + 1, hash == std::string::npos ? std::string::npos : hash - q - 1);
}

std::string percentDecode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape that is cut short or has a non-hex digit stays as written, as does a plus
        // sign; %41 becomes A, from 4 * 16 + 1 = 65.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = nw::hexDigitValue(text[i + 1]), lo = nw::hexDigitValue(text[i + 2]);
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
    // Unsigned, so that bytes above 127 still give indexes 0 to 15 below. Each byte of a UTF-8
    // character gets its own escape: é becomes %C3%A9.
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

void IncomingURL::deliver(const std::string& url, const std::string& sourceApplication)
{
    // Both strings are captured by copy, as the caller's may be gone when the block runs.
    RunLoop::main().post([url, sourceApplication] {
        auto app = UIApplication::sharedApplication();
        auto delegate = app->delegate();
        const bool handled = delegate ? delegate->openURL(*app, url, sourceApplication, nullptr) : false;
        answerLog().emplace_back(url, handled);
    });
}

std::vector<std::pair<std::string, bool>> IncomingURL::answers() { return answerLog(); }

void IncomingURL::reset() { answerLog().clear(); }

}  // namespace nw
