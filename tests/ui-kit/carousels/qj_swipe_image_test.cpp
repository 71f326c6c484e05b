/*
 * Runs the swipe banner on a test clock and checks the caption band, the paging, the taps and the
 * return to the first item on layout. The fixture builds each banner from title and mark pairs,
 * puts it in the test window and holds the delegate that records taps. Tests move time with
 * advance and then read the labels and the records. The counter text starts at 1, while the
 * reported index starts at 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"
#include "ui-kit/carousels/qj_swipe_image.hpp"

namespace {
namespace NW_UNITY_ID {

class Owner : public QJSwipeImageDelegate {
public:
    void swipeImageDidClick(long index, const std::shared_ptr<QJSwipeImageModel>& obj) override
    {
        taps.emplace_back(index, obj ? obj->title : "");
    }
    std::vector<std::pair<long, std::string>> taps;
};

class QJSwipeImageTest : public nw::test::UiTest {
protected:
    // Layout is forced here so that a test can read frames and the counter at once, without
    // waiting for the run loop.
    std::shared_ptr<QJSwipeImage> banner(const std::vector<std::pair<std::string, std::string>>& items)
    {
        QJSwipeImage::Data data;
        for (const auto& [title, mark] : items) {
            auto model = std::make_shared<QJSwipeImageModel>();
            model->title = title;
            model->articletypeMark = mark;
            model->breviaryimges = "http://pic.example/" + title + ".jpg";
            data.push_back(model);
        }
        auto view = QJSwipeImage::initWithFrame({{0, 64}, {320, 180}}, data);
        view->delegate = owner;
        window->addSubview(view);
        view->layoutIfNeeded();
        return view;
    }
    std::string counter(const QJSwipeImage& view) { return view.lblIndex()->text() + view.lblTotal()->text(); }

    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
};

TEST_F(QJSwipeImageTest, BandShowsMarkTitleAndCounter)
{
    auto view = banner({{"头条", "专题"}, {"要闻", "普通"}});
    EXPECT_EQ(view->lblMark()->text(), "专题");
    EXPECT_DOUBLE_EQ(view->lblMark()->layer()->borderWidth, 1.0);
    // The three labels meet edge to edge: 54 + 216 = 270, 270 + 25 = 295, and 295 + 25 = 320, the
    // full width.
    EXPECT_EQ(view->lblTitle()->frame(), (CGRect{{54, 8}, {216, 20}}));
    EXPECT_EQ(view->lblIndex()->frame(), (CGRect{{270, 8}, {25, 20}}));
    EXPECT_EQ(view->lblTotal()->frame(), (CGRect{{295, 13}, {25, 15}}));
    EXPECT_EQ(view->packView()->frame(), (CGRect{{0, 148}, {320, 30}}));
    EXPECT_EQ(view->cover()->frame(), (CGRect{{0, 100}, {320, 80}}));
    EXPECT_EQ(counter(*view), "1/2");

    // 3.5 s covers one 3 s interval and the 0.3 s move. The mark 普通 is shown as no mark, so the
    // border goes and the title starts at 10 instead of 54.
    advance(3.5);
    EXPECT_EQ(view->lblTitle()->text(), "要闻");
    EXPECT_EQ(view->lblMark()->text(), "");
    EXPECT_DOUBLE_EQ(view->lblMark()->layer()->borderWidth, 0);
    EXPECT_EQ(view->lblTitle()->frame().origin.x, 10);
    EXPECT_EQ(counter(*view), "2/2");
}

TEST_F(QJSwipeImageTest, PagesAroundTheEndAndTapsReportTheItemOnShow)
{
    auto view = banner({{"一", "普通"}, {"二", "普通"}, {"三", "普通"}});
    std::vector<std::string> seen;
    advance(0.5);  // off the fire times, past each 0.3 s move
    for (int k = 0; k < 3; ++k) {
        advance(3.0);
        seen.push_back(counter(*view));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"2/3", "3/3", "1/3"}));
    // This fourth turn leads from item 0 to item 1. The tap is in window coordinates: the banner
    // starts at y 64, so 120 is 56 points down, above the band at 148.
    advance(3.0);
    nw::tapAt({160, 120});
    ASSERT_EQ(owner->taps.size(), 1u);
    EXPECT_EQ(owner->taps[0], (std::pair<long, std::string>{1, "二"}));

    // A layout pass returns the banner to item 0 and reloads its pictures.
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(counter(*view), "1/3");
    EXPECT_EQ(view->cirImage()->currentIndex, 0);
}

TEST_F(QJSwipeImageTest, OneItemHasNoTimer)
{
    auto view = banner({{"唯一", "普通"}});
    EXPECT_EQ(counter(*view), "1/1");
    EXPECT_FALSE(view->cirImage()->timer());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
