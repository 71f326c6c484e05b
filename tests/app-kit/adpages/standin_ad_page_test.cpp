// The ad page and its share against the stand-in server over real HTTP: the member's page loads
// with the token, the stand-in records the ad read and the page shows its gold; a share through
// the kit stand-in is reported to the stand-in.
#include <gtest/gtest.h>

#include "api/config/api_config.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/adpages/kw_ad_view_controller.hpp"
#include "app-kit/share/share_view.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/net/http.hpp"
#include "platform/vendor/share_kit.hpp"
#include "standin/server.hpp"
#include "tests/app-kit/share/share_test_support.hpp"
#include "tests/support/standin_session.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class StandinAdPageTest : public StandinFixture<ShareTest> {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        root = server->base();
        setenv("NEARWELL_MOBILE_SITE", (root + "/web/m").c_str(), 1);
        UIWebView::setScriptOriginAllowList(api::ownOrigins());
    }
    std::string root;
};

TEST_F(StandinAdPageTest, MemberReadsTheAdGetsGoldAndSharesIt)
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(Json{{"userid", "10086"}}, "infoDic");
    defaults.setBool(true, "isLogin");
    defaults.setObject("10086", "userid");

    const std::string address = root + "/static/ad-page.html";
    auto page = KWAdViewController::make(address);
    navigation->pushViewController(page, false);
    ASSERT_TRUE(pumpUntil([&] { return page->UrlTitle == "塔恩威克周末购物节"; }, 10.0));
    EXPECT_EQ(page->webView->request()->URL().absoluteString(), *api::appendMemberToken(address, "10086"));
    EXPECT_EQ(page->shareImageURL, root + "/static/ad-share-weekend.jpg");
    ASSERT_TRUE(pumpUntil([&] { return page->strGold.has_value(); }, 10.0));
    auto reads = callsNamed("set.adread.add");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0]["params"], (Json{{"userid", "10086"}}));
    advance(KWAdViewController::kGoldDelay);
    auto toast = find<GoldViewAlert>(page->view());
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->infoLab()->text(), "+5金币");

    // The page's own share line hands its texts to the panel; the share is reported.
    page->webView->clickElement(page->webView->document()->elementById("urlshare"));
    ASSERT_TRUE(pumpUntil([&] { return find<ShareView>(window) != nullptr; }, 10.0));
    auto panel = find<ShareView>(window);
    EXPECT_EQ(panel->title, "周末购物节，满百减二十");
    panel->tapImageView(1);
    ShareStandIn::scriptShareResult(ShareStateSuccess);
    ASSERT_TRUE(pumpUntil([&] { return !callsNamed("set.member.collection").empty(); }, 10.0));
    EXPECT_EQ(ShareStandIn::shares().back().content.url, address);
    EXPECT_EQ(ShareStandIn::shares().back().content.content,
              "晚报读者专享满减券\n（来自：Tarnwick客户端" + root + "/web/m/down/download.html）");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
