#pragma once
// The cookie store: in memory, per host, shared by every request of the process (thread-safe).
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class NSURL;

struct NSHTTPCookie {
    std::string name;
    std::string value;
    // Host the cookie belongs to; a leading '.' also matches its subdomains.
    std::string domain;
    std::string path = "/";
};

class NSHTTPCookieStorage {
public:
    static NSHTTPCookieStorage& sharedHTTPCookieStorage();

    // Replaces a cookie of the same name, domain and path.
    void setCookie(const NSHTTPCookie& cookie);
    void deleteCookie(const NSHTTPCookie& cookie);
    std::vector<NSHTTPCookie> cookies() const;
    std::vector<NSHTTPCookie> cookiesForURL(const NSURL& url) const;
    void removeAllCookies();

    // The Cookie header for an address ("" when none applies).
    std::string cookieHeaderForURL(std::string_view url) const;
    // Takes the cookies of one Set-Cookie header received from `url`. Cookies for another domain
    // than the answering host or one of its parents are ignored.
    void takeSetCookieHeader(std::string_view url, std::string_view header);

private:
    mutable std::mutex mutex_;
    std::vector<NSHTTPCookie> cookies_;
};
