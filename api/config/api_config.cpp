/*
 * Supplies the app's hosts, keys and telephone numbers, each from an environment variable or else
 * from its configured default. Values are read again on each call and nothing is cached, so
 * callers see the environment as it is at that moment. The host settings also feed ownOrigins,
 * which isOwnOrigin uses to decide whether an address belongs to the app. A last check tries the
 * request cipher itself.
 */
#include "api/config/api_config.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <optional>
#include <utility>

#include "api/cipher/request_signing.hpp"
#include "platform/core/log.hpp"
#include "platform/core/text.hpp"
#include "platform/net/url.hpp"
#include "platform/web/web_origin.hpp"

namespace nw::api {

namespace {

std::string setting(const char* variable, const char* configured)
{
    const char* value = std::getenv(variable);
    // An empty variable counts as unset, so it cannot be used to blank out a configured value.
    return value && *value ? value : configured;
}

std::string address(const char* variable, const char* configured)
{
    std::string root = setting(variable, configured);
    if (root.find("://") == std::string::npos) root = "http://" + root;
    while (!root.empty() && root.back() == '/') root.pop_back();
    return root;
}

}  // namespace

std::string requestKey() { return setting("NEARWELL_REQUEST_KEY", kConfiguredRequestKey); }

std::string newsAPIRoot() { return address("NEARWELL_NEWS_API", kConfiguredNewsAPI); }

std::string newsAPIBase() { return newsAPIRoot() + "/?"; }

std::string mallAPIRoot() { return address("NEARWELL_MALL_API", kConfiguredMallAPI); }

// Unlike newsAPIBase this adds no slash, so the query follows the mall root's own path.
std::string mallAPIBase() { return mallAPIRoot() + "?"; }

std::string forumSignOnPage()
{
    // Uses the same setting as forumRoot, so the sign-on page moves together with the forum.
    return address("NEARWELL_FORUM_HOST", kConfiguredForumHost) + "/services/resetUserServer.aspx?";
}

std::string forumApiKey() { return setting("NEARWELL_FORUM_API_KEY", kConfiguredForumApiKey); }
std::string forumApiSecret() { return setting("NEARWELL_FORUM_API_SECRET", kConfiguredForumApiSecret); }
std::string forumRoot() { return address("NEARWELL_FORUM_HOST", kConfiguredForumHost); }

std::string readingRoot() { return address("NEARWELL_READING_HOST", kConfiguredReadingHost); }

std::string paperWebSite() { return address("NEARWELL_PAPER_SITE", kConfiguredPaperSite); }

std::string serviceTelephone() { return setting("NEARWELL_SERVICE_TEL", kConfiguredServiceTelephone); }

std::string partnerBusinessNumber() { return setting("NEARWELL_PARTNER_BNO", kConfiguredPartnerBusinessNumber); }

std::string partnerSecret() { return setting("NEARWELL_PARTNER_SECRET", kConfiguredPartnerSecret); }

std::string partnerSigningSalt() { return setting("NEARWELL_PARTNER_SALT", kConfiguredPartnerSalt); }

std::string partnerAuthorizeAddress()
{
    // Both values are encoded because a "&", "=" or "+" inside them would change how the query is
    // split.
    return address("NEARWELL_PARTNER_HOST", kConfiguredPartnerHost) + "/m/coop/authorize?bno=" +
           percentEncode(partnerBusinessNumber()) + "&bsecret=" + percentEncode(partnerSecret());
}

namespace {

// NEARWELL_LIVE_PUSH read as host and port; none when unset or malformed.
std::optional<std::pair<std::string, unsigned>> livePushSetting()
{
    std::string value = setting("NEARWELL_LIVE_PUSH", "");
    // Splits at the last colon; a value with no colon, such as the empty default, or with nothing
    // before it gives none.
    auto colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    std::string port = value.substr(colon + 1);
    // Must come before stoul, which throws when there are no digits to read. At most five digits
    // also keeps the number within range of unsigned; 99999 gets through here and is refused by
    // the range check below.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    unsigned number = static_cast<unsigned>(std::stoul(port));
    if (number == 0 || number > 65535) return std::nullopt;
    const std::string host = value.substr(0, colon);
    in_addr address{};
    // inet_pton with AF_INET takes only dotted IPv4 text, so a host name makes the whole setting
    // invalid.
    if (inet_pton(AF_INET, host.c_str(), &address) != 1) return std::nullopt;
    return std::make_pair(host, number);
}

}  // namespace

std::string livePushHost()
{
    // Host and port are judged together: a bad port drops the host as well, so a configured host
    // is not paired with the default port.
    auto configured = livePushSetting();
    return configured ? configured->first : kConfiguredLivePushHost;
}

unsigned livePushPort()
{
    auto configured = livePushSetting();
    return configured ? configured->second : kConfiguredLivePushPort;
}

std::string mallWebRoot() { return address("NEARWELL_MALL_WEB", kConfiguredMallWeb); }

std::string mobileSiteRoot() { return address("NEARWELL_MOBILE_SITE", kConfiguredMobileSite); }

std::string epaperRoot() { return address("NEARWELL_EPAPER_HOST", kConfiguredEpaperHost); }

std::string siblingSiteRoot() { return address("NEARWELL_SIBLING_SITE", kConfiguredSiblingSite); }

std::string invitationRoot() { return address("NEARWELL_INVITE_HOST", kConfiguredInvitationHost); }

// Read as a plain setting, so the text is returned as written, with no scheme added and no
// trailing slash removed.
std::string webShopAddress() { return setting("NEARWELL_WEB_SHOP", kConfiguredWebShop); }

std::string merchantHotline() { return setting("NEARWELL_MERCHANT_HOTLINE", kConfiguredMerchantHotline); }

std::vector<std::string> ownOrigins()
{
    std::vector<std::string> entries;
    // A non-empty list replaces the built-in hosts rather than adding to them.
    if (const char* listed = std::getenv("NEARWELL_OWN_HOSTS"); listed && *listed) {
        std::string text = listed;
        std::size_t start = 0;
        // For "a, b" the comma ends "a"; the space is then found at once, so end equals start and
        // nothing is added; "b" runs to the end of the text.
        while (start < text.size()) {
            std::size_t end = text.find_first_of(", \t\n", start);
            if (end == std::string::npos) end = text.size();
            if (end > start) entries.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    } else {
        // Taken from the accessors, so a host changed by its own variable is included in its new
        // form. The partner, paper, sibling, invitation and web shop addresses are not listed and
        // count as own only if they share an origin with one that is.
        entries = {newsAPIRoot(), mallAPIRoot(), forumRoot(),  readingRoot(),
                   mallWebRoot(), mobileSiteRoot(), epaperRoot()};
    }
    std::vector<std::string> origins;
    for (const WebOrigin& origin : webOriginsOfEntries(entries)) origins.push_back(origin.text());
    return origins;
}

bool isOwnOrigin(std::string_view address)
{
    const auto origin = webOriginOf(address);
    // An address from which no origin can be read is never own.
    if (!origin) return false;
    const std::vector<WebOrigin> own = webOriginsOfEntries(ownOrigins());
    // Compares whole origins, not text prefixes, so a host name that merely begins like an own one
    // does not match.
    return std::find(own.begin(), own.end(), *origin) != own.end();
}

bool verifyRequestCipher()
{
    // Encrypts a tiny fixed text as a trial. The key is always brought to 8 bytes, so its length
    // cannot be the reason for a failure.
    if (encryptParams("{}", requestKey())) return true;
    NSLog("[ERROR] single DES is not available (OpenSSL legacy provider missing): signed calls cannot be made");
    return false;
}

}  // namespace nw::api
