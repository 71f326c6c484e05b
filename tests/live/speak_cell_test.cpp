// The speak row of the live room on the 320 x 568 screen: its kinds, their heights, the time and
// name texts, what a reused row keeps, and the per-row height cache.
#include <gtest/gtest.h>

#include "live/views/rq_live_detail_one_pic_cell.hpp"
#include "live/views/speak_look.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Builds a speak record, gives it to one cell and compares the cell's frames, hidden flags and
// texts with fixed numbers for a 320-wide table. The picture tags made here go into the text of
// the speak, so the kind of row follows from the text alone. Each test gets a fresh cell from the
// fixture and then shows several records in it, so whatever one record leaves behind can fail the
// next check. The last test leaves the cell aside and asks the height cache directly.
std::string pictures(int count)
{
    std::string html;
    for (int i = 1; i <= count; ++i) html += "<img src=\"http://p/" + std::to_string(i) + ".jpg\">";
    return html;
}

// Keys in more replace the defaults, since update overwrites: passing usertype 3 gives a record
// with usertype 3 instead of 1.
std::shared_ptr<RQLiveSpeakModel> speak(const std::string& livespeak, Json more = Json::object())
{
    Json record{{"speakid", 301},
                {"username", "林舟"},
                {"usertype", 1},
                {"speaktime", "2016-05-12 09:30:00"},
                {"livespeak", livespeak}};
    record.update(more);
    return nw::modelOfDictionary<RQLiveSpeakModel>(record);
}

class SpeakCellTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The metric is set before the cell exists and before any height is asked, so the expected
        // numbers don't depend on a real font.
        useFixedTextMetric();
        cell = UITableViewCell::withStyle<RQLiveDetailOnePicCell>(UITableViewCellStyleDefault,
                                                                   RQLiveDetailOnePicCell::kIdentifier);
    }
    // Fills the shared cell first, then asks the static height for the same model. The two results
    // come by separate ways, which lets a test compare the cell's own frame with the height the
    // table would be told.
    CGFloat show(const std::shared_ptr<RQLiveSpeakModel>& model)
    {
        cell->setModel(model);
        return RQLiveDetailOnePicCell::heightFor(*model, 320);
    }
    std::shared_ptr<RQLiveDetailOnePicCell> cell;
};

TEST_F(SpeakCellTest, EachKindOfRowHasItsHeightOnTheSmallScreen)
{
    // Guards the timeline's layout: heights from the header (S = 30), the media and the text T.
    struct Case {
        const char* name;
        std::string livespeak;
        CGFloat base;  // the height without the text
        const char* shown;
    };
    // The order matters as the cell is reused: a video row comes before picture rows, and the
    // plain row at the end must hide the pictures of the row before it. With both a video and
    // pictures in the text the video wins. Four pictures use the three-picture layout, so both
    // have base 171.
    const Case cases[] = {
        {"text", "开幕式即将开始，请大家锁定直播间", 65, "text"},
        {"video", "龙舟下水瞬间[video]http://v/a.mp4", 245, "video"},
        {"video with pictures", "视频优先" + pictures(2) + "[video]http://v/b.mp4", 245, "video"},
        {"one picture", "终点线" + pictures(1), 255, "one"},
        {"two pictures", "看台" + pictures(2), 171, "two"},
        {"three pictures", "赛道" + pictures(3), 171, "three"},
        {"four pictures", "颁奖" + pictures(4), 171, "three"},
        {"empty text", "", 65, "text"},
    };
    for (const auto& c : cases) {
        const CGFloat height = show(speak(c.livespeak));
        // The text height is read after show, because it belongs to the record just laid out.
        const CGFloat T = cell->detailLabel->frame().size.height;
        EXPECT_EQ(height, c.base + T) << c.name;
        EXPECT_EQ(cell->frame().size.height, height) << c.name;
        const std::string shown = c.shown;
        EXPECT_EQ(!cell->videoImage->hidden(), shown == "video") << c.name;
        EXPECT_EQ(!cell->imageOne->hidden(), shown == "one") << c.name;
        EXPECT_EQ(!cell->imageView1->hidden(), shown == "two") << c.name;
        EXPECT_EQ(!cell->threeImageView1->hidden(), shown == "three") << c.name;
        EXPECT_TRUE(cell->cellNewReplyView->hidden()) << c.name;
    }
    // Empty text adds nothing, so the row is exactly the base of 65; one line of text must make it
    // taller.
    EXPECT_EQ(show(speak("")), 65);
    EXPECT_GT(show(speak("一行字")), 65);
}

TEST_F(SpeakCellTest, PictureRowsSplitTheWidthAndOnlyMoreThanThreeShowTheBadge)
{
    show(speak("看台" + pictures(2)));
    // Margins of 10 at both sides and a gap of 10 leave 320 - 30 = 290, so each picture is 145
    // wide and the second starts at 10 + 145 + 10 = 165.
    EXPECT_EQ(cell->imageView1->frame(), CGRectMake(10, 55, 145, 96));
    EXPECT_EQ(cell->imageView2->frame(), CGRectMake(165, 55, 145, 96));

    show(speak("颁奖" + pictures(4)));
    EXPECT_FALSE(cell->moreBadge()->hidden());
    // Three pictures have two gaps: 320 - 20 - 20 = 280, shared by three. The thirds aren't exact
    // in binary, hence the tolerance. The last one must end at 310, the right margin.
    EXPECT_NEAR(cell->threeImageView1->frame().size.width, 280.0 / 3, 1e-9);
    EXPECT_NEAR(cell->threeImageView2->frame().size.width, 280.0 / 3, 1e-9);
    EXPECT_NEAR(cell->threeImageView3->frame().origin.x, 310 - 280.0 / 3, 1e-9);
    EXPECT_EQ(cell->detailLabel->frame().origin.x, 10);
    // The same row reused for exactly three pictures: no badge.
    show(speak("赛道" + pictures(3)));
    EXPECT_TRUE(cell->moreBadge()->hidden());
}

TEST_F(SpeakCellTest, NameTimeAndTheLastReplyOfATextRow)
{
    // The first reply has no usertype and the second has 2, so the label checked below shows that
    // the last entry was taken with its own role.
    const Json replies = Json::array({{{"username", "读者甲"}, {"livespeak", "第一条"}},
                                      {{"username", "周宁"}, {"usertype", 2}, {"livespeak", "加油！"}}});
    const CGFloat height = show(speak("比赛开始", {{"nextreply", replies}}));
    EXPECT_EQ(cell->nameLabel()->text(), "[ 主持人 ] 林舟");
    EXPECT_EQ(cell->timeLabel()->text(), "05/12 09:30");
    ASSERT_FALSE(cell->cellNewReplyView->hidden());
    EXPECT_EQ(cell->cellNewReplyView->nameLabel->text(), "[ 嘉宾 ] 周宁");
    const CGRect reply = cell->cellNewReplyView->frame();
    EXPECT_EQ(reply.origin.x, 20);
    EXPECT_EQ(reply.size.width, 285);
    // The reply sits 10 below the text and the row ends 10 below the reply, so its position moves
    // with the text height.
    EXPECT_EQ(reply.origin.y, CGRectGetMaxY(cell->detailLabel->frame()) + 10);
    EXPECT_EQ(height, CGRectGetMaxY(reply) + 10);

    // The reused row shows a picture speak: no reply; a user type 3 has no role label.
    show(speak("终点线" + pictures(1), {{"nextreply", replies}, {"usertype", 3}}));
    EXPECT_TRUE(cell->cellNewReplyView->hidden());
    EXPECT_EQ(cell->nameLabel()->text(), "林舟");

    struct Time {
        const char* speaktime;
        const char* shown;
    };
    // A date without a time, or one with slashes, gives an empty text rather than a partly cut
    // one.
    const Time times[] = {{"2016-05-12 09:30:00", "05/12 09:30"}, {"2016-01-05 08:07:00", "01/05 08:07"},
                          {"", ""}, {"2016-05-12", ""}, {"2016/05/12 09:30:00", ""}};
    for (const auto& t : times) EXPECT_EQ(live::speakTimeText(t.speaktime), t.shown) << t.speaktime;
}

TEST_F(SpeakCellTest, RowHeightsAreMeasuredOncePerRowUntilTheListReloads)
{
    live::SpeakRowHeights heights;
    auto text = speak("短");
    auto picture = speak("图" + pictures(1));
    // This is 65 plus the text height, while the picture record would give 255 plus its own, so a
    // second measurement of row 0 would show up as a different number.
    const CGFloat first = heights.heightFor(0, *text, 320);
    // Row 0 keeps its height even when asked with another record, until the reload.
    EXPECT_EQ(heights.heightFor(0, *picture, 320), first);
    EXPECT_EQ(heights.cachedCount(), 1u);
    // The cache goes by row number, not by record. Whoever changes the records must reload it, or
    // rows keep the heights of the former ones.
    heights.reload();
    EXPECT_EQ(heights.heightFor(0, *picture, 320), RQLiveDetailOnePicCell::heightFor(*picture, 320));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
