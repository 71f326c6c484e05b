/*
 * Checks what a list shows while loading, when empty and after a failure: a reload panel, an empty
 * view, a progress display, error toasts and an animated loading picture. Frames are compared with
 * exact numbers for a 320 by 504 area, so a change to a size or gap shows up here. Displays that
 * fade are checked after time has advanced past the fade. The reload panel also has to survive a
 * callback that releases it.
 */
#include <gtest/gtest.h>

#include "platform/graphics/image.hpp"
#include "platform/ui/progress_hud.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace {
namespace NW_UNITY_ID {

using LoadStateViewsTest = nw::test::UiTest;

CGRect rect(CGFloat x, CGFloat y, CGFloat w, CGFloat h)
{
    return CGRect{{x, y}, {w, h}};
}

TEST_F(LoadStateViewsTest, ReloaderCentresItsBlockAndReloadsOnTheButton)
{
    int reloads = 0;
    // Declared before it is assigned because the block captures it by reference; the block runs on
    // the tap, when the variable is already set.
    std::shared_ptr<XTNetReloader> reloader;
    reloader = XTNetReloader::make(rect(0, 64, 320, 504), [&] {
        ++reloads;
        reloader->dismiss();
    });
    EXPECT_EQ(reloader->subviews().size(), 3u);
    EXPECT_EQ(reloader->lb()->text(), "网络不太顺畅喔~");
    EXPECT_EQ(reloader->bt()->currentTitle(), "重新加载");
    EXPECT_EQ(reloader->subviews().size(), 3u);  // reading again adds nothing

    reloader->showInView(window);
    EXPECT_EQ(reloader->superview(), window);
    reloader->setNeedsLayout();
    reloader->layoutIfNeeded();
    // Picture 150, text 35, a gap of 10 and button 30 make a block 225 high, and (504 - 225) / 2 =
    // 139.5 is its top. The text follows at 289.5 and the button at 334.5, which leaves 139.5
    // below.
    EXPECT_EQ(reloader->nowifiImgView()->frame(), rect(60, 139.5, 200, 150));
    EXPECT_EQ(reloader->lb()->frame(), rect(10, 289.5, 300, 35));
    EXPECT_EQ(reloader->bt()->frame(), rect(110, 334.5, 100, 30));

    EXPECT_EQ(nw::tapView(reloader->bt()), reloader->bt());
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(reloader->superview(), nullptr);

    auto withoutBlock = XTNetReloader::make(rect(0, 0, 320, 504), nullptr);
    withoutBlock->reloadButtonClicked();  // nothing to run, nothing breaks

    // A block that lets go of its reloader (the only owner) runs to its end: under ASan a block
    // freed while it ran reads its captures after their release.
    auto owner = std::make_shared<std::shared_ptr<XTNetReloader>>();
    std::string after = "unset";
    *owner = XTNetReloader::make(rect(0, 64, 320, 504), [owner, &after, text = std::string("ran to its end")] {
        owner->reset();
        after = text;
    });
    std::weak_ptr<XTNetReloader> gone = *owner;
    // A raw pointer adds no owner. A shared_ptr copy would keep the reloader alive and the case
    // would no longer be tested.
    XTNetReloader* reloaderItself = owner->get();  // as a screen calls it through its own member
    reloaderItself->reloadButtonClicked();
    EXPECT_EQ(after, "ran to its end");
    EXPECT_TRUE(gone.expired());
}

TEST_F(LoadStateViewsTest, EmptyListViewCentresThePictureOverTheTextAndSizesTheTextByPhone)
{
    auto empty = RQNoDataView::make(rect(0, 64, 320, 504), 92, 102, 80);
    EXPECT_EQ(empty->labTitle->frame(), rect(0, 222, 320, 21));
    // The last three arguments are the picture's width, height and top. It is centred at (320 -
    // 92) / 2 = 114 and ends at 182, 40 points above the text.
    EXPECT_EQ(empty->imgView->frame(), rect(114, 80, 92, 102));
    EXPECT_EQ(empty->subviews(), (std::vector<std::shared_ptr<UIView>>{empty->imgView, empty->labTitle}));
    EXPECT_EQ(empty->backgroundColor(), UIColor::colorWithRGB(0xf4f4f4));
    EXPECT_EQ(empty->labTitle->textColor, UIColor::colorWithRGB(0x999999));
    EXPECT_EQ(empty->labTitle->text(), "");
    EXPECT_EQ(empty->imgView->image(), nullptr);

    struct Case {
        nw::ScreenProfile profile;
        CGFloat size;
    };
    // A screen that gives no mode size gets the smaller text.
    nw::ScreenProfile noMode = nw::ScreenProfile::phone4();
    noMode.modePixels.reset();
    for (const auto& c : {Case{nw::ScreenProfile::phone55(), 20}, Case{nw::ScreenProfile::phone55Zoomed(), 20},
                          Case{nw::ScreenProfile::phone47(), 18}, Case{noMode, 18}}) {
        // The profile is set before the view is built, because the size is read from the new view
        // straight away.
        UIScreen::setProfile(c.profile);
        EXPECT_EQ(RQNoDataView::make(rect(0, 0, 320, 504), 92, 102, 80)->labTitle->font.pointSize(), c.size);
    }
}

TEST_F(LoadStateViewsTest, HudShowsOnTheKeyWindowUntilHidden)
{
    QJNetworkHUD::showHud();
    auto hud = nw::ProgressHud::HUDForView(window);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->labelText(), "加载中");
    EXPECT_FALSE(hud->dimBackground);
    EXPECT_EQ(hud->color, UIColor::clearColor());
    EXPECT_EQ(hud->label()->textColor, UIColor::grayColor());

    advance(10);
    EXPECT_EQ(hud->superview(), window);  // only hideHud takes it away
    QJNetworkHUD::hideHud();
    // The hud leaves the window after its fade, so the check waits slightly longer than that.
    advance(nw::ProgressHud::kFadeDuration + 0.01);
    EXPECT_EQ(hud->superview(), nullptr);

    // show and hide are a separate pair that works with toast activity, and hide takes effect
    // without a wait.
    QJNetworkHUD::show();
    EXPECT_TRUE(nw::hasToastActivity(window));
    QJNetworkHUD::hide();
    EXPECT_FALSE(nw::hasToastActivity(window));
}

TEST_F(LoadStateViewsTest, ErrorIsAShortToastInTheMiddleOfTheWindow)
{
    // The toast log is not part of the fixture, so entries from earlier calls are cleared before
    // counting.
    nw::resetToasts();
    QJNetworkHUD::showError();
    QJNetworkHUD::showError("评论失败");
    const auto& log = nw::toastLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, "网络不给力...");
    EXPECT_EQ(log[1].text, "评论失败");
    EXPECT_EQ(log[0].duration, 0.6);
    EXPECT_EQ(log[0].position, nw::ToastPosition::center());
    EXPECT_EQ(log[0].view.lock(), window);
    // The second toast does not replace the first; both are on the window together.
    EXPECT_EQ(nw::toastsOnView(window).size(), 2u);
    advance(0.6 + nw::kToastFadeDuration + 0.01);
    EXPECT_TRUE(nw::toastsOnView(window).empty());
}

TEST_F(LoadStateViewsTest, LoadingViewShowsTheAnimatedPictureUntilClosed)
{
    auto loading = UIView::make<RQLoadingView>(rect(0, 64, 320, 504));
    window->addSubview(loading);
    // Centred in height: (504 - 210) / 2 = 147.
    EXPECT_EQ(loading->imgGif->frame(), rect(0, 147, 320, 210));
    ASSERT_NE(loading->imgGif->image(), nullptr);
    EXPECT_GT(loading->imgGif->image()->images().size(), 1u);
    EXPECT_EQ(loading->backgroundColor(), UIColor::whiteColor());

    loading->closeImgViewAnimotion();
    EXPECT_EQ(loading->imgGif->image(), nullptr);
    // Closing also takes the view out of the window; the test's own pointer keeps it alive for
    // these reads.
    EXPECT_EQ(loading->superview(), nullptr);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
