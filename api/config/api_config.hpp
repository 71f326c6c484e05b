#pragma once
// The settings the API layer was built with: the request key and the addresses of the news API,
// the mall API and the forum. Each has its configured value here; an environment variable
// overrides it for a run (the stand-in server reads the same request-key variable):
//   NEARWELL_REQUEST_KEY  the request key (must equal the server's)
//   NEARWELL_NEWS_API     root address of the news API   ("http://127.0.0.1:8080")
//   NEARWELL_MALL_API     root address of the mall API   ("http://127.0.0.1:8080/mall")
//   NEARWELL_FORUM_HOST   root address of the forum      ("http://127.0.0.1:8080")
//   NEARWELL_READING_HOST root address of the reading channel's pages
//   NEARWELL_MALL_WEB     address of the web mall's home page (the launch warms the web cache
//                         with it; a stand-in page in a run against the stand-in)
//   NEARWELL_PAPER_SITE   the paper's web site (the share platforms' return address)
//   NEARWELL_LIVE_PUSH    host and port of the live push socket ("127.0.0.1:5099")
// An address without a scheme gets "http://"; a trailing "/" is dropped.
//
// The request key is a secret shared with the server: it is never sent, logged or printed.
#include <string>

namespace nw::api {

inline constexpr const char* kConfiguredRequestKey = "abcd1234";
inline constexpr const char* kConfiguredNewsAPI = "http://api.tarnwick.example";
inline constexpr const char* kConfiguredMallAPI = "http://mall.tarnwick.example";
inline constexpr const char* kConfiguredForumHost = "http://bbs.tarnwick.example";
inline constexpr const char* kConfiguredReadingHost = "http://read.tarnwick.example";
inline constexpr const char* kConfiguredMallWeb = "http://m.tarnwick.example";
inline constexpr const char* kConfiguredPaperSite = "http://www.tarnwick.example";
inline constexpr const char* kConfiguredLivePushHost = "push.tarnwick.example";
inline constexpr unsigned kConfiguredLivePushPort = 5099;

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
std::string readingRoot();
std::string mallWebRoot();
std::string paperWebSite();
// The live push socket: NEARWELL_LIVE_PUSH as "HOST:PORT", else the configured host and port. A
// setting that does not read as HOST:PORT (a port from 1 to 65535) leaves both configured.
std::string livePushHost();
unsigned livePushPort();

// The start-up check: true when single DES works in this process. Otherwise it writes a loud
// console line and answers false; the app refuses to run without it, since every call would go
// out with an empty Params.
bool verifyRequestCipher();

}  // namespace nw::api
