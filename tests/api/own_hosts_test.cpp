#include <gtest/gtest.h>

#include <cstdlib>

#include "api/config/api_config.hpp"
#include "api/session/member_session.hpp"
#include "app/launch/own_hosts.hpp"
#include "platform/net/url.hpp"
#include "platform/web/web_view.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using OwnHostsTest = ApiTest;

// The two rules that read the own hosts, side by side: the member-id token and the web views'
// script allow-list as the launch fills it. They must agree on every address.
TEST_F(OwnHostsTest, TheTokenAndTheScriptAllowListAgreeOnEveryHost)
{
    app::allowScriptsOnOwnHosts();
    const std::pair<const char*, bool> cases[] = {
        {"http://news.test/page.aspx", true},
        {"http://NEWS.Test/page.aspx", true},                     // case ignored
        {"http://news.test:8080/page.aspx", true},                // a port is no other host
        {"https://mall.test/goods?id=1", true},
        {"http://bbs.test/", true},
        {"http://read.test/book", true},
        {"http://shop.test?isapp=1&siteid=10000", true},          // the mall's web pages
        {"http://m.test/down/download.html", true},               // the mobile site
        {"http://epaper.test/enewstqvb/", true},                  // the e-paper site
        {"http://evilnews.test/page.aspx", false},                // a longer name ending in an own one
        {"http://www.news.test/", false},                         // a subdomain is another host
        {"http://news.test.outside.example/", false},
        {"http://reader@outside.example/news.test", false},
        {"http://outside.example/?next=http://news.test/", false},
        {"news.test/page.aspx", false},                           // no host
        {"/page.aspx", false},
    };
    for (const auto& [address, own] : cases) {
        SCOPED_TRACE(address);
        auto url = NSURL::URLWithString(address);
        ASSERT_TRUE(url);
        EXPECT_EQ(api::isOwnHostName(url->host()), own);
        EXPECT_EQ(UIWebView::isScriptHostAllowed(url->host()), own);
        EXPECT_EQ(api::isOwnHost(address), own);
        auto withToken = TQUser::webURl(address);
        ASSERT_TRUE(withToken);
        EXPECT_EQ(*withToken != address, own);
    }
}

TEST_F(OwnHostsTest, TheListComesFromTheAddressSettingsOrItsOwnOverride)
{
    EXPECT_EQ(api::ownHosts(),
              (std::vector<std::string>{"news.test", "mall.test", "bbs.test", "read.test", "shop.test", "m.test",
                                        "epaper.test"}));
    // Hosts shared by several addresses count once; without overrides the configured addresses
    // give the list.
    const char* const addresses[] = {"NEARWELL_NEWS_API",     "NEARWELL_MALL_API", "NEARWELL_FORUM_HOST",
                                     "NEARWELL_READING_HOST", "NEARWELL_MALL_WEB", "NEARWELL_MOBILE_SITE",
                                     "NEARWELL_EPAPER_HOST"};
    for (const char* variable : addresses) setenv(variable, "http://127.0.0.1:8080/x", 1);
    EXPECT_EQ(api::ownHosts(), std::vector<std::string>{"127.0.0.1"});
    for (const char* variable : addresses) unsetenv(variable);
    EXPECT_EQ(api::ownHosts(),
              (std::vector<std::string>{"api.tarnwick.example", "mall.tarnwick.example", "bbs.tarnwick.example",
                                        "read.tarnwick.example", "shop.tarnwick.example", "m.tarnwick.example",
                                        "epaper.tarnwick.example"}));

    // The override replaces the list: host names or addresses, separated by commas or spaces.
    setenv("NEARWELL_OWN_HOSTS", " Paper.Example,127.0.0.1:8080  https://web.paper.example/path,,", 1);
    EXPECT_EQ(api::ownHosts(), (std::vector<std::string>{"paper.example", "127.0.0.1", "web.paper.example"}));
    EXPECT_FALSE(api::isOwnHost("http://api.tarnwick.example/"));
    EXPECT_TRUE(api::isOwnHost("http://127.0.0.1:9999/page"));
    app::allowScriptsOnOwnHosts();
    EXPECT_TRUE(UIWebView::isScriptHostAllowed("PAPER.example"));
    EXPECT_FALSE(UIWebView::isScriptHostAllowed("api.tarnwick.example"));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
