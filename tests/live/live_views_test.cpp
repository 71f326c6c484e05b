// The hosts' posting bar, the title strip and the older speak rows on the 320 x 568 screen.
#include <gtest/gtest.h>

#include "live/views/older_speak_rows.hpp"
#include "live/views/rq_bottom_view.hpp"
#include "live/views/rq_live_title_column_view.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// The fixed text metric goes in after the base set-up, so the exact row heights, text frames and
// title widths compared below do not depend on an installed font.
class LiveViewsTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        useFixedTextMetric();
    }
};

// Keeps each index it is told, in order, so a test can check both how often the strip spoke and
// what it said. The test holds its own shared_ptr while it clicks.
struct Listener : TitleDelegete {
    std::vector<long> told;
    bool TitleSelected(long index) override
    {
        told.push_back(index);
        return true;
    }
};

TEST_F(LiveViewsTest, WebSpeakRowsKeepTheirHeightAndRunNoScriptAndFollowNoLink)
{
    // Guards member-written HTML: its script must not run and its link must not open.
    const Json speak = {{"username", "老李"}, {"speaktime", "2026-12-15 14:00"}, {"speakimage", "http://img.test/u.png"},
                        {"livespeak", "<p id='t'>桥下积水</p><script>document.getElementById('t').innerHTML = '改了';"
                                      "location.href = 'http://evil.test/';</script><a id='a' href='http://evil.test/'>看这里</a>"}};
    auto speakRow = UITableViewCell::withStyle<LiveSpeakCell>(UITableViewCellStyleDefault, LiveSpeakCell::kIdentifier);
    auto bubbleRow = UITableViewCell::withStyle<LiveDetailCell>(UITableViewCellStyleDefault, "");
    speakRow->cellFrame(speak);
    bubbleRow->cellFrame(speak);
    // Both heights are read before the loop runs, so they must come from cellFrame itself and not
    // wait for the web page to load.
    EXPECT_EQ(speakRow->cellHeight(), 92);
    EXPECT_EQ(bubbleRow->cellHeight(), 75);
    EXPECT_EQ(speakRow->userNameLabel->text(), "老李");
    EXPECT_EQ(speakRow->dateLabel->text(), "2026-12-15 14:00");
    // 320 - 77 leaves 243 points, so the web view ends at 67 + 243 = 310, ten points short of the
    // screen's edge.
    EXPECT_EQ(bubbleRow->webView->frame(), CGRectMake(67, 5, 320 - 77, 50));
    pump();
    for (const auto& web : {speakRow->webView, bubbleRow->webView}) {
        EXPECT_NE(web->loadedHTML().find("*{font-size:14.000000px; }"), std::string::npos);
        // A missing link stops the test here, before a null element is handed to clickElement.
        ASSERT_TRUE(web->document()->elementById("a"));
        // The script would have replaced this text, so finding the member's own words shows it did
        // not run.
        EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.getElementById('t').innerHTML"), "桥下积水");
        web->clickElement(web->document()->elementById("a"));
        pump();
        // A web view without a request counts as not having moved.
        const bool away = web->request() && web->request()->URL().absoluteString().find("evil") != std::string::npos;
        EXPECT_FALSE(away) << "the link was not followed";
        EXPECT_NE(web->loadedHTML().find("桥下积水"), std::string::npos);
    }
}

TEST_F(LiveViewsTest, TheNibSpeakRowStripsTagsColoursNamesByRoleAndMeasuresItsText)
{
    struct Row {
        Json usertype;
        const char* colour;
    };
    // Only types 1 and 2 have a colour of their own. One row serves the five cases in order, so
    // black after blue also shows that a reused row drops its earlier colour.
    const Row rows[] = {{1, "#B6292F"}, {2, "#036EB8"}, {3, "#000000"}, {5, "#000000"}, {nullptr, "#000000"}};
    auto row = UITableViewCell::withStyle<LiveUserCell>(UITableViewCellStyleDefault, "");
    row->setFrame(CGRectMake(0, 0, 320, 100));
    for (const auto& r : rows) {
        SCOPED_TRACE(r.colour);
        Json speak = {{"username", "网友"}, {"speaktime", "14:00"}, {"livespeak", " <b>路口</b>拥堵\n"}, {"supportnum", 12}};
        // A null type leaves the key out of the speak altogether, which covers a record that lacks
        // it.
        if (!r.usertype.is_null()) speak["usertype"] = r.usertype;
        row->setCellDetailWithAttribute(speak);
        EXPECT_EQ(row->userNameLabel->textColor, UIColor::colorWithHexString(r.colour));
    }
    EXPECT_EQ(row->testLabel->text(), "路口拥堵");
    EXPECT_EQ(row->zanLabel->text(), "12");
    // The frame's height is checked against detailTextHeight for the stripped text, so the row and
    // its measuring function have to agree.
    EXPECT_EQ(row->testLabel->frame(), CGRectMake(65, 51, 245, LiveUserCell::detailTextHeight("路口拥堵")));
    EXPECT_EQ(row->zanView->frame(), CGRectMake(320 - 50, 5, 50, 20));
}

TEST_F(LiveViewsTest, TheBottomBarSplitsTheScreenWidthWhateverItsOwnFrame)
{
    auto bar = UIView::make<RQBottomView>(CGRectMake(0, 500, 200, 50));
    ASSERT_EQ(bar->subviews().size(), 3u);
    const std::shared_ptr<UIButton> buttons[] = {bar->imageButton(), bar->videoButton(), bar->faceButton()};
    for (int i = 0; i < 3; ++i) {
        const CGRect frame = buttons[i]->frame();
        // The thirds fall at 0, 106.67 and 213.33 although the bar is 200 wide. They have no exact
        // binary value, hence the tolerance.
        EXPECT_NEAR(frame.origin.x, i * 320 / 3.0, 1e-9);
        EXPECT_NEAR(frame.size.width, 320 / 3.0, 1e-9);
        EXPECT_EQ(frame.origin.y, 8);
        EXPECT_EQ(frame.size.height, 35);
    }
    // The line lies in the coordinates around the bar: its y is the bar's own 500, and the bar
    // does not add it as a subview.
    EXPECT_EQ(bar->lineView()->frame(), CGRectMake(0, 500, 320, 0.5));
    EXPECT_FALSE(bar->lineView()->superview());
    EXPECT_EQ(bar->imageButton(), bar->imageButton());
}

TEST_F(LiveViewsTest, TheTitleStripCentresShortTitlesAndScrollsLongOnesToTheMiddle)
{
    auto strip = UIView::make<RQLiveTitleColumnView>(CGRectMake(0, 0, 320, 44));
    strip->setColumnArray({"直播", "互动", "嘉宾"});
    auto scroll = strip->bgSrollView();
    // A title's button has tag 100 plus its index, so 102 is the third title.
    auto last = std::dynamic_pointer_cast<UIButton>(scroll->viewWithTag(102));
    ASSERT_TRUE(last);
    const CGFloat right = CGRectGetMaxX(last->frame());
    EXPECT_EQ(scroll->frame().size.width, right + 20);
    // With a last title ending at 200, the strip would be 220 wide and start at 50.
    EXPECT_EQ(scroll->frame().origin.x, (320 - right - 20) / 2);
    EXPECT_TRUE(strip->midBtn->selected());
    EXPECT_EQ(strip->midBtn->tag, 100);

    auto listener = std::make_shared<Listener>();
    strip->delegete = listener;
    strip->clicked(strip->midBtn);
    EXPECT_TRUE(listener->told.empty());
    strip->clicked(last);
    EXPECT_EQ(listener->told, std::vector<long>{2});
    EXPECT_EQ(strip->midView->tag, 202);
    // Selecting from code moves the mark but does not tell the delegate, so the count stays at
    // one.
    strip->selectTitle(1);
    EXPECT_EQ(listener->told.size(), 1u);
    EXPECT_EQ(strip->midBtn->tag, 101);
    EXPECT_FALSE(last->selected());

    auto many = UIView::make<RQLiveTitleColumnView>(CGRectMake(0, 0, 320, 44));
    std::vector<std::string> titles;
    for (int i = 0; i < 8; ++i) titles.push_back("频道" + std::to_string(i));
    // Sixty wide letters make a title that must be held to the 80-point limit.
    titles.push_back(std::string(60, 'W'));
    many->setColumnArray(titles);
    auto wide = std::dynamic_pointer_cast<UIButton>(many->bgSrollView()->viewWithTag(108));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->frame().size.width, 80);
    const CGFloat content = many->bgSrollView()->contentSize().width;
    EXPECT_GT(content, 320);
    many->clicked(wide);
    loop().advance(1);
    // The clicked title goes to the middle, 160 points in, unless that scrolls past the end: a
    // centre at 640 in 700 points of content gives min(480, 380) = 380.
    EXPECT_EQ(many->bgSrollView()->contentOffset().x, std::min(wide->center().x - 160, content - 320));

    auto none = UIView::make<RQLiveTitleColumnView>(CGRectMake(0, 0, 320, 44));
    none->setColumnArray({});
    // Without titles only the 20-point margin remains, centred at (320 - 20) / 2 = 150.
    EXPECT_EQ(none->bgSrollView()->frame().size.width, 20);
    EXPECT_EQ(none->bgSrollView()->frame().origin.x, 150);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
