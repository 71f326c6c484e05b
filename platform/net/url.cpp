/*
 * Checks and splits addresses, and turns text into percent escapes and back. URLWithString refuses
 * malformed text first, then cuts off scheme, fragment, query and authority in that order; what
 * remains is the path. An NSURL keeps path, query and fragment escaped and stores the host
 * decoded. Its decoding goes through decodeLenient, which falls back to the raw text, so a bad
 * escape in a part does not turn into an error. The helpers that edit an address set the fragment
 * aside before they look for '?', and put it back at the end.
 */
#include "platform/net/url.hpp"

#include "platform/core/text.hpp"

#include <cctype>
#include <cstring>
#include <filesystem>

namespace {

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The range test comes first, so a zero byte does not reach strchr, which would match it against
// the string's own terminator.
bool isForbidden(unsigned char c)
{
    return c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}", c) != nullptr;
}

bool isUnreserved(unsigned char c)
{
    return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

const char* kDigits = "0123456789ABCDEF";

// The high four bits choose the first digit and the low four the second: 0xC3 gives 12 and 3,
// written "%C3".
void appendEscape(std::string& out, unsigned char c)
{
    out.push_back('%');
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 0x0F]);
}

// The lead byte tells how many bytes follow and gives the first bits; each continuation byte then
// adds six. C3 A9 starts with cp 3 and ends as (3 << 6) | 0x29 = 0xE9. A continuation byte in the
// lead position matches no pattern and fails. An empty text passes.
bool validUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra;
        std::uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last byte of the sequence sits at i + extra, so one cut short by the end of the text
        // is refused before s[i + k] is read.
        if (i + extra >= s.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Refuses characters written in more bytes than they need (C0 80 gives 0 with extra 1),
        // values above 0x10FFFF, and the surrogates D800 to DFFF.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
            cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// All or nothing: "%41%zz" comes back unchanged, not as "A%zz".
std::string decodeLenient(std::string_view text)
{
    auto decoded = nw::removingPercentEncoding(text);
    return decoded ? *decoded : std::string(text);
}

// Recurses down to plain values, growing the name on the way. Escaping happens once, at the leaf,
// so the brackets are escaped too: {"a":{"b":[1,2]}} gives a%5Bb%5D%5B%5D=1&a%5Bb%5D%5B%5D=2. An
// empty object or array writes nothing.
void encodePair(std::string& out, const std::string& name, const Json& value)
{
    auto add = [&](const std::string& n, const std::string& v) {
        if (!out.empty()) out.push_back('&');
        out += nw::percentEncode(n, "?/");
        out.push_back('=');
        out += nw::percentEncode(v, "?/");
    };
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) encodePair(out, name + "[" + it.key() + "]", it.value());
    } else if (value.is_array()) {
        for (const auto& element : value) encodePair(out, name + "[]", element);
    } else if (value.is_string()) {
        add(name, value.get<std::string>());
    } else if (value.is_boolean()) {
        add(name, value.get<bool>() ? "1" : "0");
    } else if (value.is_null()) {
        add(name, "");
    } else {
        // Strings are handled above because dump() would put quotes around them.
        add(name, value.dump());
    }
}

}  // namespace

std::optional<NSURL> NSURL::URLWithString(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (isForbidden(c)) return std::nullopt;
        if (c == '%' && !(i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2]))) return std::nullopt;
    }
    NSURL url;
    url.text_ = std::string(text);
    std::string_view rest = text;

    // Scheme: a letter, then letters, digits, '+', '-', '.', up to ':'.
    if (std::isalpha(static_cast<unsigned char>(rest[0]))) {
        // The scan stops at the first character a scheme cannot hold, and the text before it is a
        // scheme only if that character is ':'. "a/b:c" stops at '/' and so has none.
        std::size_t i = 1;
        while (i < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[i])) || rest[i] == '+' ||
                                   rest[i] == '-' || rest[i] == '.')) {
            ++i;
        }
        if (i < rest.size() && rest[i] == ':') {
            url.scheme_ = std::string(rest.substr(0, i));
            rest.remove_prefix(i + 1);
        }
    }

    // The fragment goes before the query because a '?' after '#' belongs to it: "p#a?b" has the
    // fragment "a?b" and no query.
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        url.fragment_ = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (auto question = rest.find('?'); question != std::string_view::npos) {
        url.query_ = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        auto slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        // User name and password end at the last '@'; they are left out of the host and remain
        // only in text_.
        if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
        std::string_view host = authority;
        // Brackets let a host hold colons of its own: "[::1]:80" gives the host "::1" and leaves
        // ":80" for the port. After ']' comes a port or nothing.
        if (!authority.empty() && authority[0] == '[') {
            auto close = authority.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            host = authority.substr(1, close - 1);
            authority.remove_prefix(close + 1);
            if (!authority.empty() && authority[0] != ':') return std::nullopt;
        } else if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            authority.remove_prefix(colon);
        } else {
            authority = {};
        }
        if (!authority.empty() && authority[0] == ':') {
            std::string_view digits = authority.substr(1);
            if (digits.size() > 5) return std::nullopt;
            int port = 0;
            for (char d : digits) {
                if (!std::isdigit(static_cast<unsigned char>(d))) return std::nullopt;
                port = port * 10 + (d - '0');
            }
            if (!digits.empty()) url.port_ = port;
        }
        url.host_ = decodeLenient(host);
    }
    url.path_ = std::string(rest);
    return url;
}

NSURL NSURL::fileURLWithPath(std::string_view path)
{
    // A relative path is taken against the current folder, so that its first component never
    // reads as a host and a ':' in it never as a port.
    std::string absolute(path);
    if (absolute.empty() || absolute.front() != '/') {
        std::error_code error;
        std::string folder = std::filesystem::current_path(error).string();
        // When the current folder cannot be read, the root stands in, so the path is absolute in
        // either case.
        if (error || folder.empty() || folder.front() != '/') folder = "/";
        if (folder.back() != '/') folder.push_back('/');
        absolute.insert(0, folder);
    }
    // Escaped, the text is "file://" and a path of allowed characters: it always parses.
    NSURL url;
    url.scheme_ = "file";
    // '?' and '#' are not in the kept set, so in a file name they become escapes instead of
    // starting a query or fragment: "/a b?.txt" gives "/a%20b%3F.txt".
    url.path_ = nw::percentEncode(absolute, "/!$&'()*+,;=:@");
    url.text_ = "file://" + url.path_;
    return url;
}

std::string NSURL::path() const { return decodeLenient(path_); }

std::vector<std::pair<std::string, std::string>> NSURL::queryItems() const
{
    if (!query_) return {};
    return nw::parseQuery(*query_);
}

// Trailing slashes are dropped first, so "/a/b/" gives "b". A lone "/" is its own last component,
// and an empty path gives "".
std::string NSURL::lastPathComponent() const
{
    std::string p = path();
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    if (p == "/") return p;
    auto slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

namespace nw {

// A second run changes nothing, since escapes already there are recognized: "100% %41" gives
// "100%25%20%41".
std::string addingPercentEscapes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        bool escapeStart = c == '%' && i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2]);
        if (isForbidden(c) || (c == '%' && !escapeStart)) {
            appendEscape(out, c);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::string percentEncode(std::string_view text, std::string_view keep)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        // A zero byte is escaped whatever `keep` holds.
        if (isUnreserved(c) || (c != 0 && keep.find(ch) != std::string_view::npos)) {
            out.push_back(ch);
        } else {
            appendEscape(out, c);
        }
    }
    return out;
}

std::optional<std::string> removingPercentEncoding(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return std::nullopt;
        out.push_back(static_cast<char>(nw::hexDigitValue(text[i + 1]) * 16 + nw::hexDigitValue(text[i + 2])));
        i += 2;
    }
    // Checked on the whole result, because one character may span several escapes, as in "%C3%A9".
    if (!validUtf8(out)) return std::nullopt;
    return out;
}

// Parameters that are not an object give an empty text.
std::string formEncode(const Json& parameters)
{
    std::string out;
    if (!parameters.is_object()) return out;
    for (auto it = parameters.begin(); it != parameters.end(); ++it) encodePair(out, it.key(), it.value());
    return out;
}

std::string withoutQueryItems(std::string_view address, std::initializer_list<std::string_view> names)
{
    const std::size_t hash = address.find('#');
    const std::string_view fragment = hash == std::string_view::npos ? std::string_view() : address.substr(hash);
    const std::string_view beforeFragment = address.substr(0, hash);
    const std::size_t mark = beforeFragment.find('?');
    if (mark == std::string_view::npos) return std::string(address);
    std::string kept;
    std::size_t from = mark + 1;
    while (from <= beforeFragment.size()) {
        std::size_t end = beforeFragment.find('&', from);
        if (end == std::string_view::npos) end = beforeFragment.size();
        const std::string_view item = beforeFragment.substr(from, end - from);
        const std::string_view name = item.substr(0, item.find('='));
        bool dropped = false;
        for (std::string_view unwanted : names) dropped = dropped || name == unwanted;
        // Empty items, as between the signs of "a=1&&b=2", are dropped along with the unwanted
        // ones.
        if (!item.empty() && !dropped) {
            if (!kept.empty()) kept += '&';
            kept += item;
        }
        from = end + 1;
    }
    std::string out(beforeFragment.substr(0, mark));
    if (!kept.empty()) out += "?" + kept;
    out += fragment;
    return out;
}

std::string appendingQuery(std::string_view address, std::string_view query)
{
    std::string out(address);
    if (query.empty()) return out;
    auto hash = out.find('#');
    std::string fragment;
    if (hash != std::string::npos) {
        fragment = out.substr(hash);
        out.resize(hash);
    }
    out += out.find('?') != std::string::npos ? "&" : "?";
    out += query;
    return out + fragment;
}

std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view query, bool plusAsSpace)
{
    std::vector<std::pair<std::string, std::string>> items;
    auto decode = [&](std::string_view part) {
        std::string s(part);
        // Done before decoding, so that an escaped "%2B" still comes out as a real '+'.
        if (plusAsSpace) {
            for (char& c : s) {
                if (c == '+') c = ' ';
            }
        }
        return decodeLenient(s);
    };
    std::size_t start = 0;
    while (start <= query.size()) {
        auto end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        std::string_view pair = query.substr(start, end - start);
        if (!pair.empty()) {
            // The first '=' splits the pair, so "a=b=c" gives "a" and "b=c". An item without '='
            // gets an empty value.
            auto eq = pair.find('=');
            if (eq == std::string_view::npos) {
                items.emplace_back(decode(pair), "");
            } else {
                items.emplace_back(decode(pair.substr(0, eq)), decode(pair.substr(eq + 1)));
            }
        }
        start = end + 1;
    }
    return items;
}

}  // namespace nw
