#pragma once
// Web origins: what a page is trusted by. An origin is a scheme (http or https), an exact host
// (case ignored) and a port (the scheme's default, 80 or 443, when the address names none). Two
// addresses share an origin only when all three are equal: another port or the other scheme on the
// same host is another origin, and so is a subdomain or a longer name ending in the host.
//
// Lists of origins (the web views' script allow-list, the client's own hosts) are written as
// entries of text, each one of:
//   "https://paper.example:8443/any/path"  an address: its origin;
//   "paper.example:8080"                   a host with a port, no scheme: http at that port;
//   "paper.example"                        a bare host: http on 80 and https on 443.
// An entry with another scheme, without a host or with a port outside 1-65535 names nothing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/url.hpp"

namespace nw {

struct WebOrigin {
    std::string scheme;  // "http" or "https"
    std::string host;    // lower case
    int port = 0;

    bool operator==(const WebOrigin&) const = default;
    // "scheme://host:port".
    std::string text() const;
};

// The origin of an http or https address with a host; none for any other address.
std::optional<WebOrigin> webOriginOf(const NSURL& url);
std::optional<WebOrigin> webOriginOf(std::string_view address);

// The origins an entry names (none, one, or two for a bare host).
std::vector<WebOrigin> webOriginsOfEntry(std::string_view entry);

// The origins of a list of entries, each once, in order.
std::vector<WebOrigin> webOriginsOfEntries(const std::vector<std::string>& entries);

}  // namespace nw
