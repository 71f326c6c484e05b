/*
 * Keeps the process's cookies in one list and works out which of them go with a request. A
 * Set-Cookie header is split into a cookie, which is checked against the answering host and then
 * stored or deleted; in the other direction the list is filtered by host and path and joined into
 * a Cookie header. Name, domain and path together identify a cookie. The methods that touch the
 * list take the non-recursive mutex themselves, so the two header methods call them without
 * holding it.
 */
#include "platform/net/cookies.hpp"

#include <algorithm>
#include <cctype>

#include "platform/net/url.hpp"

namespace {

// Goes through unsigned char because std::tolower is undefined for negative char values, which
// bytes above 127 can be.
std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string trim(std::string_view s)
{
    std::size_t a = 0;
    std::size_t b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return std::string(s.substr(a, b - a));
}

bool domainMatches(const std::string& host, const std::string& domain)
{
    std::string h = lower(host);
    std::string d = lower(domain);
    // A leading dot covers the bare host and its subdomains. ".a.com" matches "a.com" and
    // "x.a.com", but not "xxa.com", because the dot is part of the compared suffix. Without the
    // dot only the same host matches.
    if (!d.empty() && d[0] == '.') {
        std::string bare = d.substr(1);
        return h == bare || (h.size() > d.size() && h.compare(h.size() - d.size(), d.size(), d) == 0);
    }
    return h == d;
}

bool pathMatches(const std::string& requestPath, const std::string& cookiePath)
{
    std::string p = requestPath.empty() ? "/" : requestPath;
    if (p.compare(0, cookiePath.size(), cookiePath) != 0) return false;
    // The prefix must end at a segment boundary: "/a" covers "/a" and "/a/b" but not "/ab", where
    // the character after the prefix is 'b'.
    return p.size() == cookiePath.size() || cookiePath.back() == '/' || p[cookiePath.size()] == '/';
}

bool same(const NSHTTPCookie& a, const NSHTTPCookie& b)
{
    return a.name == b.name && lower(a.domain) == lower(b.domain) && a.path == b.path;
}

}  // namespace

NSHTTPCookieStorage& NSHTTPCookieStorage::sharedHTTPCookieStorage()
{
    // Allocated and never destroyed, so the detached network thread can still reach it while the
    // process exits.
    static NSHTTPCookieStorage* storage = new NSHTTPCookieStorage();
    return *storage;
}

void NSHTTPCookieStorage::setCookie(const NSHTTPCookie& cookie)
{
    std::lock_guard lock(mutex_);
    auto it = std::find_if(cookies_.begin(), cookies_.end(), [&](const auto& c) { return same(c, cookie); });
    if (it != cookies_.end()) {
        *it = cookie;
    } else {
        cookies_.push_back(cookie);
    }
}

void NSHTTPCookieStorage::deleteCookie(const NSHTTPCookie& cookie)
{
    std::lock_guard lock(mutex_);
    std::erase_if(cookies_, [&](const auto& c) { return same(c, cookie); });
}

std::vector<NSHTTPCookie> NSHTTPCookieStorage::cookies() const
{
    std::lock_guard lock(mutex_);
    return cookies_;
}

std::vector<NSHTTPCookie> NSHTTPCookieStorage::cookiesForURL(const NSURL& url) const
{
    std::lock_guard lock(mutex_);
    std::vector<NSHTTPCookie> out;
    for (const auto& c : cookies_) {
        if (domainMatches(url.host(), c.domain) && pathMatches(url.path(), c.path)) out.push_back(c);
    }
    return out;
}

void NSHTTPCookieStorage::removeAllCookies()
{
    std::lock_guard lock(mutex_);
    cookies_.clear();
}

std::string NSHTTPCookieStorage::cookieHeaderForURL(std::string_view text) const
{
    auto url = NSURL::URLWithString(text);
    if (!url) return "";
    std::string header;
    for (const auto& c : cookiesForURL(*url)) {
        if (!header.empty()) header += "; ";
        header += c.name + "=" + c.value;
    }
    return header;
}

void NSHTTPCookieStorage::takeSetCookieHeader(std::string_view text, std::string_view header)
{
    auto url = NSURL::URLWithString(text);
    if (!url || url->host().empty()) return;
    NSHTTPCookie cookie;
    // Without a Domain attribute the cookie stays tied to exactly this host, since the name
    // carries no leading dot.
    cookie.domain = url->host();
    bool first = true;
    bool expired = false;
    std::size_t start = 0;
    // The last part ends at header.size(), which puts start one past it and ends the loop. An
    // empty header gives one empty part, and the empty name returns below.
    while (start <= header.size()) {
        auto end = header.find(';', start);
        if (end == std::string_view::npos) end = header.size();
        std::string_view part = header.substr(start, end - start);
        auto eq = part.find('=');
        std::string key = trim(part.substr(0, eq));
        std::string value = eq == std::string_view::npos ? "" : trim(part.substr(eq + 1));
        if (first) {
            if (key.empty()) return;
            cookie.name = key;
            cookie.value = value;
            first = false;
        } else if (lower(key) == "domain" && !value.empty()) {
            std::string domain = value[0] == '.' ? value : "." + value;
            // A domain that does not cover the answering host drops the whole cookie, not just the
            // attribute.
            if (!domainMatches(url->host(), domain)) return;
            cookie.domain = domain;
        } else if (lower(key) == "path" && !value.empty() && value[0] == '/') {
            cookie.path = value;
        } else if (lower(key) == "max-age" && !value.empty() && (value[0] == '-' || value == "0")) {
            expired = true;
        }
        start = end + 1;
    }
    // Expiry is acted on after all the attributes are read, because deletion needs the final
    // domain and path to find the stored cookie.
    if (expired) {
        deleteCookie(cookie);
    } else {
        setCookie(cookie);
    }
}
