// Two launches on one home against the stand-in server over real HTTP: the first run (the guide)
// stores the ads the server announces, the second shows the stored splash ad with its picture.
#include <gtest/gtest.h>

#include "app/launch/app_delegate.hpp"
#include "app/launch/hh_ad_view.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/http.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/ui_reset.hpp"
#include "standin/server.hpp"
#include "tests/app/app_test.hpp"
#include "tests/support/standin_session.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

NSUserDefaults& defaults() { return NSUserDefaults::standardUserDefaults(); }

class StandinLaunchTest : public StandinFixture<AppTest> {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        setenv("NEARWELL_MALL_WEB", (server->base() + "/web/mall").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("NEARWELL_MALL_WEB");
        StandinFixture::TearDown();
    }
    bool answered(const std::string& callName, std::size_t count = 1)
    {
        return pumpUntil([&] { return callsNamed(callName).size() >= count; }, 10.0);
    }
};

TEST_F(StandinLaunchTest, TheSecondLaunchShowsTheSplashAdTheFirstStored)
{
    const std::string picture = server->address() + "static/pixel.png";
    const Json splash = {{"imgurl", picture}, {"url", R"({"type": "livelist"})"}, {"isshowhead", 0},
                         {"title", "晚报客户端全新上线"}};
    server->script("news", "get.ad.list", envelope(Json::array({splash})));

    launch();
    ASSERT_TRUE(pumpUntil([] { return defaults().objectForKey("tanchuangad").is_array(); }, 10.0));
    EXPECT_TRUE(delegate->guide);
    EXPECT_EQ(defaults().objectForKey("adqidong"), splash);
    for (const char* name : {"get.other.openset", "get.shopclass.list", "get.mobile.version"})
        EXPECT_TRUE(answered(name)) << name;
    // Its picture is kept with it for the next launch.
    ASSERT_TRUE(pumpUntil([&] { return WebImageManager::shared().imageFromDiskCache(picture) != nullptr; }, 10.0));
    WebImageManager::shared().clearMemory();
    defaults().setBool(true, "firstLaunch");  // the member went through the guide

    // The app ends and starts again on the same home.
    delegate.reset();
    resetUserInterface();
    launch();
    // The splash shows the kept picture at once, asking the network for nothing first.
    ASSERT_TRUE(delegate->backView);
    ASSERT_TRUE(delegate->skipView);
    ASSERT_TRUE(delegate->adImageView->image());
    EXPECT_EQ(delegate->adImageView->image()->size(), CGSizeMake(2, 2));
    advance(3.0 + 2.0);
    EXPECT_FALSE(delegate->backView->superview());
    EXPECT_EQ(delegate->TanADView()->superview(), delegate->window);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
