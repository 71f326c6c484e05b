/*
 * Turns addresses and list entries into triples of scheme, host and port that can be compared for
 * equality. The work is done in webOriginOf(), which lowers the case of scheme and host and fills
 * in the default port, so that two spellings of one origin compare equal.
 */
#include "platform/web/web_origin.hpp"

#include <algorithm>

#include "platform/core/text.hpp"

namespace nw {

namespace {

constexpr int kHttpPort = 80;
constexpr int kHttpsPort = 443;
constexpr int kHighestPort = 65535;

int defaultPort(const std::string& scheme) { return scheme == "https" ? kHttpsPort : kHttpPort; }

}  // namespace

std::string WebOrigin::text() const { return scheme + "://" + host + ":" + std::to_string(port); }

std::optional<WebOrigin> webOriginOf(const NSURL& url)
{
    WebOrigin origin;
    origin.scheme = asciiLowercase(url.scheme());
    if (origin.scheme != "http" && origin.scheme != "https") return std::nullopt;
    origin.host = asciiLowercase(url.host());
    if (origin.host.empty()) return std::nullopt;
    origin.port = url.port() < 0 ? defaultPort(origin.scheme) : url.port();
    if (origin.port < 1 || origin.port > kHighestPort) return std::nullopt;
    return origin;
}

std::optional<WebOrigin> webOriginOf(std::string_view address)
{
    auto url = NSURL::URLWithString(address);
    return url ? webOriginOf(*url) : std::nullopt;
}

std::vector<WebOrigin> webOriginsOfEntry(std::string_view entry)
{
    if (entry.empty()) return {};
    if (entry.find("://") != std::string_view::npos) {
        auto origin = webOriginOf(entry);
        return origin ? std::vector<WebOrigin>{*origin} : std::vector<WebOrigin>{};
    }
    // With a scheme in front, the text before the colon in paper.example:8080 is read as a host
    // and not as a scheme.
    auto url = NSURL::URLWithString("http://" + std::string(entry));
    if (!url) return {};
    auto origin = webOriginOf(*url);
    if (!origin) return {};
    // A host with a port is that one http origin; a bare host is both schemes on their own ports.
    if (url->port() >= 0) return {*origin};
    WebOrigin secure = *origin;
    secure.scheme = "https";
    secure.port = kHttpsPort;
    return {*origin, secure};
}

std::vector<WebOrigin> webOriginsOfEntries(const std::vector<std::string>& entries)
{
    std::vector<WebOrigin> origins;
    for (const std::string& entry : entries)
        for (WebOrigin& origin : webOriginsOfEntry(entry))
            if (std::find(origins.begin(), origins.end(), origin) == origins.end()) origins.push_back(std::move(origin));
    return origins;
}

}  // namespace nw
