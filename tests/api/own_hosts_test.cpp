#include <gtest/gtest.h>

#include <cstdlib>

#include "api/config/api_config.hpp"
#include "api/session/member_session.hpp"
#include "app/launch/own_hosts.hpp"
#include "platform/web/web_view.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using OwnHostsTest = ApiTest;

struct TrustCase {
    std::string address;
    bool own;
};

// The two rules that read the own origins, side by side: the member-id token, and the web views'
// script allow-list as the launch fills it (native functions, "gologin", "goback", the bridges).
// They must agree on every address.
void expectBothRules(const std::vector<TrustCase>& cases)
{
    app::allowScriptsOnOwnHosts();
    for (const auto& [address, own] : cases) {
        SCOPED_TRACE(address);
        EXPECT_EQ(api::isOwnOrigin(address), own);
        EXPECT_EQ(api::isOwnHost(address), own);
        EXPECT_EQ(UIWebView::isScriptOriginAllowed(address), own);
        auto withToken = TQUser::webURl(address);
        ASSERT_TRUE(withToken);
        EXPECT_EQ(*withToken != address, own);
    }
}

TEST_F(OwnHostsTest, TheTokenAndTheScriptAllowListTrustTheSameOrigins)
{
    // Guards trust by origin: scheme, exact host and port. Another service on an own host (another
    // port) or the other scheme got the token and the page functions while only the host was read.
    expectBothRules({
        {"http://news.test/page.aspx", true},
        {"http://NEWS.Test/page.aspx", true},                     // case ignored
        {"HTTP://news.test/page.aspx", true},
        {"http://news.test:80/page.aspx", true},                  // the scheme's default, written out
        {"http://news.test:8080/page.aspx", false},               // another port is another service
        {"http://news.test:443/page.aspx", false},
        {"https://news.test/page.aspx", false},                   // the configured address is http
        {"https://news.test:80/page.aspx", false},
        {"http://mall.test/goods?id=1", true},
        {"http://bbs.test/", true},
        {"http://read.test/book", true},
        {"http://shop.test?isapp=1&siteid=10000", true},          // the mall's web pages
        {"http://m.test/down/download.html", true},               // the mobile site
        {"http://epaper.test/enewstqvb/", true},                  // the e-paper site
        {"http://evilnews.test/page.aspx", false},                // a longer name ending in an own one
        {"http://www.news.test/", false},                         // a subdomain is another host
        {"http://news.test.outside.example/", false},
        {"http://reader@outside.example/news.test", false},
        {"http://news.test@outside.example/", false},
        {"http://outside.example/?next=http://news.test/", false},
        {"http://news.test:0/", false},
        {"http://news.test:99999/", false},
        {"file:///etc/hostname", false},
        {"ftp://news.test/page.aspx", false},
        {"news.test/page.aspx", false},                           // no host
        {"/page.aspx", false},
    });
}

TEST_F(OwnHostsTest, TheStandInsAddressIsAnOwnOriginAndItsNeighboursAreNot)
{
    // Guards runs against the stand-in: its pages at the configured API root stay trusted, another
    // port on the loopback address does not.
    const char* const addresses[] = {"NEARWELL_NEWS_API", "NEARWELL_MALL_WEB", "NEARWELL_MOBILE_SITE",
                                     "NEARWELL_EPAPER_HOST"};
    for (const char* variable : addresses) setenv(variable, "http://127.0.0.1:40123/web", 1);
    setenv("NEARWELL_MALL_API", "http://127.0.0.1:40123/mall", 1);
    expectBothRules({
        {"http://127.0.0.1:40123/web/m/news/1.html", true},
        {"http://127.0.0.1:40123/?Method=x", true},
        {"http://127.0.0.1:40124/web/m/news/1.html", false},
        {"http://127.0.0.1/web/m/news/1.html", false},
        {"https://127.0.0.1:40123/web/m/news/1.html", false},
        {"http://localhost:40123/web/m/news/1.html", false},
    });
}

TEST_F(OwnHostsTest, TheSettingListsOriginsAndABareHostMeansItsDefaultPorts)
{
    // Guards the override: origins, addresses (their origin counts), a host with a port (http),
    // bare hosts (http on 80 and https on 443); it replaces the configured list.
    setenv("NEARWELL_OWN_HOSTS",
           " Paper.Example,127.0.0.1:8080  https://web.paper.example:8443/path,,ftp://files.example,bad:port", 1);
    EXPECT_EQ(api::ownOrigins(),
              (std::vector<std::string>{"http://paper.example:80", "https://paper.example:443",
                                        "http://127.0.0.1:8080", "https://web.paper.example:8443"}));
    expectBothRules({
        {"http://paper.example/a", true},
        {"https://PAPER.example/a", true},
        {"https://paper.example:443/a", true},
        {"http://paper.example:8080/a", false},
        {"https://paper.example:80/a", false},
        {"http://127.0.0.1:8080/page", true},
        {"http://127.0.0.1:9999/page", false},
        {"https://127.0.0.1:8080/page", false},
        {"https://web.paper.example:8443/other", true},
        {"https://web.paper.example/other", false},
        {"http://web.paper.example:8443/other", false},
        {"http://news.test/page.aspx", false},                    // no longer on the list
    });
}

TEST_F(OwnHostsTest, TheListComesFromTheAddressSettings)
{
    // Origins shared by several addresses count once; without overrides the configured addresses
    // give the list.
    EXPECT_EQ(api::ownOrigins(),
              (std::vector<std::string>{"http://news.test:80", "http://mall.test:80", "http://bbs.test:80",
                                        "http://read.test:80", "http://shop.test:80", "http://m.test:80",
                                        "http://epaper.test:80"}));
    const char* const addresses[] = {"NEARWELL_NEWS_API",     "NEARWELL_MALL_API", "NEARWELL_FORUM_HOST",
                                     "NEARWELL_READING_HOST", "NEARWELL_MALL_WEB", "NEARWELL_MOBILE_SITE",
                                     "NEARWELL_EPAPER_HOST"};
    for (const char* variable : addresses) setenv(variable, "http://127.0.0.1:8080/x", 1);
    EXPECT_EQ(api::ownOrigins(), std::vector<std::string>{"http://127.0.0.1:8080"});
    for (const char* variable : addresses) unsetenv(variable);
    EXPECT_EQ(api::ownOrigins(),
              (std::vector<std::string>{"http://api.tarnwick.example:80", "http://mall.tarnwick.example:80",
                                        "http://bbs.tarnwick.example:80", "http://read.tarnwick.example:80",
                                        "http://shop.tarnwick.example:80", "http://m.tarnwick.example:80",
                                        "http://epaper.tarnwick.example:80"}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
