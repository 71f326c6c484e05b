/*
 * Checks the star row, the picture-carrying review row and the review input row by calling their
 * methods directly, without a page around them. Stars are tapped through selectStar; what they
 * light is read from litCount, and what they report arrives through the delegate in a listener
 * that keeps the scores in order. Review rows are fed JSON records through refershCell, and one
 * cell is filled several times so that leftovers of an earlier record would show.
 */
#include <gtest/gtest.h>

#include "mall/catalogue/reviews/rq_mall_comment.hpp"
#include "mall/catalogue/reviews/wm_discuss_cell.hpp"
#include "mall/catalogue/reviews/wm_star_view.hpp"
#include "platform/ui/photo_browser.hpp"
#include "tests/mall/mall_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class GoodsReviewsTest : public MallTest {};

// Keeps the scores in the order they arrive. The vector is never emptied here, so a test that
// shares one listener between rows has to clear it before the taps it wants to check.
struct StarListener : WMStarViewDelegate {
    std::vector<long> scores;
    void selectIndex(WMStarView&, long score) override { scores.push_back(score); }
};

// Taps light up to the tapped star or put it out; setStar tells nobody; a display-only row takes
// no taps.
TEST_F(GoodsReviewsTest, StarTapsLightOrPutOutAndReportTheScore)
{
    auto listener = std::make_shared<StarListener>();
    struct Case {
        std::vector<long> taps;  // positions, from five lit
        long lit;
        std::vector<long> scores;
    };
    // A tap on a lit star puts out that star and those after it; a tap on an unlit one lights up
    // to and including it. For {1, 2, 2}, position 1 is lit and leaves 1, position 2 is then unlit
    // and gives 3, and the same star again leaves 2.
    const Case cases[] = {{{4}, 4, {4}}, {{0}, 0, {0}}, {{0, 0}, 1, {0, 1}}, {{1, 2, 2}, 2, {1, 3, 2}}};
    for (const auto& c : cases) {
        auto stars = WMStarView::make(CGRectMake(0, 0, 100, 20), 1);
        EXPECT_EQ(stars->litCount(), 5);
        stars->delegate = listener;
        listener->scores.clear();
        for (long tap : c.taps) stars->selectStar(stars->stars[static_cast<std::size_t>(tap)]);
        EXPECT_EQ(stars->litCount(), c.lit);
        EXPECT_EQ(listener->scores, c.scores);
    }
    auto shown = WMStarView::make(CGRectMake(0, 0, 100, 20), 0);
    shown->delegate = listener;
    listener->scores.clear();
    // A count above the five stars lights all five: 7 gives 5.
    for (const auto& [n, lit] : {std::pair{0L, 0L}, std::pair{3L, 3L}, std::pair{7L, 5L}}) {
        shown->setStar(n);
        EXPECT_EQ(shown->litCount(), lit);
    }
    EXPECT_FALSE(shown->userInteractionEnabled);
    EXPECT_TRUE(listener->scores.empty());
}

// A review row: no pictures leaves the strip flat; six show four and open the browser on all six;
// a reused row drops the earlier pictures.
TEST_F(GoodsReviewsTest, AReviewRowShowsUpToFourPicturesAndBrowsesThemAll)
{
    std::string six;
    for (int i = 1; i <= 6; ++i)
        six += (i > 1 ? "," : "") + std::string("http://img.test/") + std::to_string(i) + ".jpg";
    // "fen" is a number here and a text in the plain record; the row has to read both.
    const Json withPictures = {{"realname", "小李"}, {"content", "好茶"}, {"fen", 4}, {"commentimgs", six}};
    const Json plain = {{"realname", "王阿姨"}, {"content", "一般"}, {"fen", "0"}};
    auto cell =
        UITableViewCell::withStyle<RQMallDetailsCell>(UITableViewCellStyleDefault, RQMallDetailsCell::kIdentifier);
    window->addSubview(cell);

    cell->refershCell(std::any(plain));
    // This text frame also serves the picture row's height check below, so both contents must take
    // the same height; each is two characters long.
    const CGRect text = cell->labTitle->frame();
    EXPECT_EQ(cell->imgMoreView->subviews().size(), 0u);
    EXPECT_NEAR(cell->cellHeight, text.origin.y + text.size.height + 11, 0.001);
    EXPECT_EQ(cell->starView->litCount(), 0);

    cell->refershCell(std::any(withPictures));
    EXPECT_EQ(cell->imgMoreView->subviews().size(), 4u);
    EXPECT_EQ(cell->starView->litCount(), 4);
    // On a 320-point screen a side is 281 / 4 = 70.25, so the strip adds 80.25 points to the row,
    // its 10-point gap included.
    const CGFloat side = (320 - 39) / 4.0;
    EXPECT_NEAR(cell->cellHeight, text.origin.y + text.size.height + side + 10 + 11, 0.001);
    // The browser records are static, so openings from earlier tests would otherwise count here.
    PhotoBrowser::resetRecords();
    cell->imgClickedForPreview(2);
    ASSERT_EQ(PhotoBrowser::openedBrowsers().size(), 1u);
    EXPECT_EQ(PhotoBrowser::openedBrowsers()[0].urls.size(), 6u);
    EXPECT_EQ(PhotoBrowser::openedBrowsers()[0].startIndex, 2u);

    cell->refershCell(std::any(plain));
    EXPECT_EQ(cell->imgMoreView->subviews().size(), 0u);
}

// The review input row: five lit stars that report taps, and the hint while the text is empty.
TEST_F(GoodsReviewsTest, TheReviewInputRowTakesAScoreAndShowsItsHint)
{
    auto cell = UITableViewCell::withStyle<WMDiscussCell>(UITableViewCellStyleDefault, WMDiscussCell::kIdentifier);
    auto listener = std::make_shared<StarListener>();
    cell->starView->delegate = listener;
    EXPECT_EQ(cell->starView->litCount(), 5);
    cell->starView->selectStar(cell->starView->stars[2]);
    // All five are lit at first, so a tap on position 2 puts out the third star and reports 2, not
    // 3.
    EXPECT_EQ(listener->scores, std::vector<long>{2});
    EXPECT_EQ(cell->textView->placehoder(), WMDiscussCell::kHint);
    EXPECT_EQ(cell->textView->frame(), CGRectMake(20, 91, 280, 100));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
