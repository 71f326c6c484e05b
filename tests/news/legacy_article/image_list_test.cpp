/*
 * Drives the full-screen picture list through its real table and navigation bar, checking the page
 * counter, the row geometry and cell reuse. Screens are made by name through the registry, pushed
 * on a navigation controller and pumped so that layout settles before anything is read. The
 * numbers assume rows 320 high, so page p starts at offset 320 × p.
 */
#include <gtest/gtest.h>

#include "foundation/screens/screen_registry.hpp"
#include "news/legacy-article/nvr_news_detail_view_controller.hpp"
#include "news/legacy-article/tq_show_news_image_view_controller.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

Json imageListAddresses(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i) list.push_back("http://p.test/list/" + std::to_string(i) + ".jpg");
    return list;
}

class ImageListTest : public ApiUiTest {
protected:
    // The screens must be registered before open() asks for one by name, and the navigation
    // controller must exist before anything is pushed.
    void SetUp() override
    {
        ApiUiTest::SetUp();
        news::registerLegacyArticleScreens();
        navigation = showNavigation();
        pump();
    }

    // The registry outlives a single test, so it is emptied here to keep these screens out of the
    // next one.
    void TearDown() override
    {
        ScreenRegistry::reset();
        ApiUiTest::TearDown();
    }

    // Pushes without animation and pumps, so the page is on top and laid out on return.
    std::shared_ptr<TQShowNewsImageViewController> open(int count, long index)
    {
        auto page = std::dynamic_pointer_cast<TQShowNewsImageViewController>(ScreenRegistry::make(
            "TQShowNewsImageViewController", {{"listArray", imageListAddresses(count)}, {"currentIndex", index}}));
        navigation->pushViewController(page, false);
        pump();
        return page;
    }

    // Every picture view (tag 1213) in the table's cells, by cell.
    static std::vector<int> picturesPerCell(TQShowNewsImageViewController& page)
    {
        std::vector<int> counts;
        for (const auto& cell : page.imageTableView->visibleCells()) {
            int pictures = 0;
            for (const auto& subview : cell->subviews()) {
                // The outer view and the picture inside it carry the same tag. Counting only the
                // inner ones gives 1 for a properly reused cell; a picture added again on reuse
                // would give 2.
                if (subview->tag != TQShowNewsImageViewController::kPictureTag) continue;
                for (const auto& inner : subview->subviews())
                    if (inner->tag == TQShowNewsImageViewController::kPictureTag) ++pictures;
            }
            counts.push_back(pictures);
        }
        return counts;
    }

    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(ImageListTest, TheCounterStartsAtTheGivenPictureAndFollowsThePages)
{
    // Guards the counter: 3/8 from index 2, 1/1 for one picture; paging on to the last and back
    // page by page; one picture per cell after reuse.
    auto single = open(1, 0);
    EXPECT_EQ(single->titleLabel->text(), "1/1");
    EXPECT_TRUE(single->hidesBottomBarWhenPushed);
    EXPECT_EQ(single->numberOfRowsInSection(*single->imageTableView, 0), 1);

    auto page = open(8, 2);
    EXPECT_EQ(page->titleLabel->text(), "3/8");
    // Index 2 starts at 2 × 320 = 640.
    EXPECT_EQ(page->imageTableView->contentOffset().y, 640);
    EXPECT_EQ(*page->heightForRowAtIndexPath(*page->imageTableView, NSIndexPath::indexPathForRow(0, 0)), 320);
    for (long p : {3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1, 0}) {
        page->imageTableView->setContentOffset(CGPointMake(0, 320.0 * static_cast<CGFloat>(p)));
        pump();
        EXPECT_EQ(page->titleLabel->text(), std::to_string(p + 1) + "/8");
        for (int pictures : picturesPerCell(*page)) EXPECT_EQ(pictures, 1) << "page " << p;
    }
    // Half way back to the first page already counts the first.
    page->imageTableView->setContentOffset(CGPointMake(0, 480));
    // 300 is still nearer to page two at 320 than to page one at 0, so rounding to the nearest
    // page would show 2/8. No pump follows: the counter changes during the offset change itself.
    page->imageTableView->setContentOffset(CGPointMake(0, 300));
    EXPECT_EQ(page->titleLabel->text(), "1/8");

    page->whiteNavigationBar->backButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    // The one-picture page opened first is still on the stack, so going back must land on it.
    EXPECT_EQ(navigation->topViewController(), single);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
