#pragma once
// The settings the API layer was built with: the request key, the addresses of the news API, the
// mall API, the forum and the paper's web pages, and the list of the client's own hosts. Each has
// its configured value here; an environment variable overrides it for a run (the stand-in server
// reads the same request-key variable):
//   NEARWELL_REQUEST_KEY  the request key (must equal the server's)
//   NEARWELL_NEWS_API     root address of the news API   ("http://127.0.0.1:8080")
//   NEARWELL_MALL_API     root address of the mall API   ("http://127.0.0.1:8080/mall")
//   NEARWELL_FORUM_HOST   root address of the forum      ("http://127.0.0.1:8080")
//   NEARWELL_FORUM_API_KEY, NEARWELL_FORUM_API_SECRET
//                         the key and secret the forum issued for the sign-on (secrets: never
//                         logged or printed)
//   NEARWELL_READING_HOST root address of the reading channel's pages
//   NEARWELL_PAPER_SITE   the paper's web site (the share platforms' return address)
//   NEARWELL_LIVE_PUSH    IPv4 address and port of the live push socket ("127.0.0.1:5099")
//   NEARWELL_MALL_WEB     root address of the mall's web pages ("http://127.0.0.1:8080/web/mall";
//                         the launch warms the web cache with its home page)
//   NEARWELL_MOBILE_SITE  root address of the paper's mobile site ("http://127.0.0.1:8080/web/m")
//   NEARWELL_EPAPER_HOST  root address of the e-paper site ("http://127.0.0.1:8080/web/epaper")
//   NEARWELL_SIBLING_SITE root address of the sibling paper's site (its download page is
//                         "/down/pc" under it)
//   NEARWELL_INVITE_HOST  root address of the invitation server ("/download/share.aspx")
//   NEARWELL_WEB_SHOP     the paper's shop on the outside micro-shop service (its query carries
//                         the shop's "userid" and "wfr=c")
//   NEARWELL_MERCHANT_HOTLINE the group-buy hotline offered on the newer shop page
//   NEARWELL_OWN_HOSTS    the client's own origins, separated by commas or spaces
//                         ("http://127.0.0.1:8080,paper.example"; see ownOrigins)
//   NEARWELL_PARTNER_BNO, NEARWELL_PARTNER_SECRET, NEARWELL_PARTNER_SALT, NEARWELL_PARTNER_HOST
//                         the partner shop's business number, secret, signing salt and root
//                         address (its authorize page is "/m/coop/authorize" under it)
// An address without a scheme gets "http://"; a trailing "/" is dropped. The stand-in serves the
// three web roots under "/web/" of its address.
//
// The request key is a secret shared with the server: it is never sent, logged or printed.
#include <string>
#include <string_view>
#include <vector>

namespace nw::api {

inline constexpr const char* kConfiguredRequestKey = "abcd1234";
inline constexpr const char* kConfiguredNewsAPI = "http://api.tarnwick.example";
inline constexpr const char* kConfiguredMallAPI = "http://mall.tarnwick.example";
inline constexpr const char* kConfiguredForumHost = "http://bbs.tarnwick.example";
// The forum's sign-on key and secret, as the forum issued them (the stand-in's until a release
// sets the real ones).
inline constexpr const char* kConfiguredForumApiKey = "7c1e5a9f3b2d4c8e6a0f9b1d3e5c7a2b";
inline constexpr const char* kConfiguredForumApiSecret = "e4a2c6b8d0f1a3c5e7b9d2f4a6c8e0b1";
inline constexpr const char* kConfiguredReadingHost = "http://read.tarnwick.example";
inline constexpr const char* kConfiguredPaperSite = "http://www.tarnwick.example";
// The live push server is one fixed IPv4 address (a documentation address until a release sets it).
inline constexpr const char* kConfiguredLivePushHost = "203.0.113.59";
inline constexpr unsigned kConfiguredLivePushPort = 5099;
inline constexpr const char* kConfiguredMallWeb = "http://shop.tarnwick.example";
inline constexpr const char* kConfiguredMobileSite = "http://m.tarnwick.example";
inline constexpr const char* kConfiguredEpaperHost = "http://epaper.tarnwick.example";
inline constexpr const char* kConfiguredSiblingSite = "http://www.tarnwick-morning.example";
inline constexpr const char* kConfiguredInvitationHost = "http://invite.tarnwick.example";
// Placeholders until a release sets the real shop address and hotline.
inline constexpr const char* kConfiguredWebShop = "https://shop.weidian.example/?userid=1000&wfr=c";
inline constexpr const char* kConfiguredMerchantHotline = "0571-8888 0000";
// Placeholders of the partner shop's account binding; a release sets the real ones.
inline constexpr const char* kConfiguredPartnerBusinessNumber = "20180001";
inline constexpr const char* kConfiguredPartnerSecret = "5f2b8c3e9a1d4e7f6b0c2d8e1f3a5b7c";
inline constexpr const char* kConfiguredPartnerSalt = "tarnwick#coop1";
inline constexpr const char* kConfiguredPartnerHost = "http://coop.tarnwick.example";
// The paper's service telephone that the seller centre's group-buy notice names.
inline constexpr const char* kConfiguredServiceTelephone = "0731-84326666";

std::string requestKey();

std::string newsAPIRoot();
// The news API base address: the root followed by "/?".
std::string newsAPIBase();
std::string mallAPIRoot();
// The mall API base address: the root followed directly by "?".
std::string mallAPIBase();
// The forum's sign-on page: "<forum root>/services/resetUserServer.aspx?".
std::string forumSignOnPage();
std::string forumRoot();
std::string forumApiKey();
std::string forumApiSecret();
std::string readingRoot();
std::string paperWebSite();
// The live push socket: NEARWELL_LIVE_PUSH as "HOST:PORT", else the configured host and port. A
// setting that does not read as IPv4-ADDRESS:PORT (dotted decimal, a port from 1 to 65535) leaves
// both configured.
std::string livePushHost();
unsigned livePushPort();
std::string mallWebRoot();
std::string mobileSiteRoot();
std::string epaperRoot();
// Shared texts name these two; neither is one of the client's own hosts.
std::string siblingSiteRoot();
// The web shop page's address (not one of the client's own hosts) and the group-buy hotline.
std::string webShopAddress();
std::string merchantHotline();
std::string invitationRoot();
// The paper's service telephone (NEARWELL_SERVICE_TEL).
std::string serviceTelephone();

// The partner shop's account binding. The secret and the salt are never logged or shown; the
// authorize address holds the business number under "bno" and the secret under "bsecret".
std::string partnerBusinessNumber();
std::string partnerSecret();
std::string partnerSigningSalt();
std::string partnerAuthorizeAddress();

// The client's own origins, as "scheme://host:port" texts, each once: the only origins whose
// addresses get the member-id token and whose pages get the web views' native functions. An
// origin is a scheme (http or https), an exact host (case ignored) and a port (the scheme's
// default when none is written); another port or the other scheme on an own host is not own.
// Configured: the origins of the seven addresses above (news API, mall API, forum, reading
// channel, mall web pages, mobile site, e-paper site). NEARWELL_OWN_HOSTS replaces the list; its
// entries are read as platform/web/web_origin.hpp says: an address counts for its origin, a host
// with a port ("paper.example:8080") for http at that port, a bare host ("paper.example") for
// http on 80 and https on 443.
std::vector<std::string> ownOrigins();
// Whether `address` is on one of them. Neither another port, the other scheme, a subdomain nor a
// longer name that ends in an own host ("evilpaper.test" for "paper.test") counts, nor an address
// that is not http or https.
bool isOwnOrigin(std::string_view address);

// The start-up check: true when single DES works in this process. Otherwise it writes a loud
// console line and answers false; the app refuses to run without it, since every call would go
// out with an empty Params.
bool verifyRequestCipher();

}  // namespace nw::api
