/*
 * Shows toasts and the activity box on views and steps the test clock past the durations to see
 * the toasts go. Toasts that were shown are also looked up in a log with their view, text,
 * duration and position.
 */
#include "platform/ui/toast.hpp"

#include <gtest/gtest.h>

#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

using nw::ToastPosition;
using nw::test::UiTest;

class ToastTest : public UiTest {};

TEST_F(ToastTest, ShowsForItsDurationAtItsPositionAndIsRecorded)
{
    auto page = UIView::make(CGRectMake(0, 0, 320, 500));
    window->addSubview(page);
    auto first = nw::makeToast(window, "网络不给力...", 0.6, ToastPosition::center());
    auto second = nw::makeToast(page, "已无更多数据", 0.7, ToastPosition::at({160, 350}));
    // Returns null and adds no log entry, which is why the log below holds two toasts after three
    // calls.
    EXPECT_EQ(nw::makeToast(page, "", 1.0), nullptr);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->center(), CGPointMake(160, 284));
    EXPECT_EQ(second->center(), CGPointMake(160, 350));
    EXPECT_EQ(second->label()->text(), "已无更多数据");

    ASSERT_EQ(nw::toastLog().size(), 2u);
    EXPECT_EQ(nw::toastLog()[0].text, "网络不给力...");
    EXPECT_EQ(nw::toastLog()[0].duration, 0.6);
    EXPECT_EQ(nw::toastLog()[0].view.lock(), window);
    EXPECT_EQ(nw::toastLog()[1].position, ToastPosition::at({160, 350}));

    page->removeFromSuperview();  // the screen goes; the window's toast stays
    advance(0.59);
    EXPECT_EQ(nw::toastsOnView(window).size(), 1u);
    // Completes the first toast's 0.6 seconds (0.59 + 0.01) and adds the fade time before the
    // toast must be gone.
    advance(0.01 + nw::kToastFadeDuration);
    EXPECT_TRUE(nw::toastsOnView(window).empty());
    advance(0.1 + nw::kToastFadeDuration);
    EXPECT_TRUE(nw::toastsOnView(page).empty());
}

TEST_F(ToastTest, ActivityShowsOnceUntilHidden)
{
    nw::makeToastActivity(window);
    nw::makeToastActivity(window);
    std::size_t boxes = 0;
    // The comparison adds 1 for each subview of the box's size, so a second box would give 2.
    for (auto& sub : window->subviews()) boxes += sub->bounds().size == CGSizeMake(100, 100);
    EXPECT_EQ(boxes, 1u);
    EXPECT_TRUE(nw::hasToastActivity(window));
    nw::hideToastActivity(window);
    EXPECT_FALSE(nw::hasToastActivity(window));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
