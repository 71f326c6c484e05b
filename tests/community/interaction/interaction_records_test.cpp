// The interaction post's records and layout: topic links in the text, the row frames and the
// picture grid, the link label's touches and the column bar.
#include <gtest/gtest.h>

#include <variant>

#include "community/interaction/hh_interact_model.hpp"
#include "community/interaction/wx_content_label.hpp"
#include "community/interaction/wx_data_frame_model.hpp"
#include "community/interaction/wx_data_model.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/window.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// One run of linked text flattened into plain values. Equality covers all four fields, so a wrong
// range fails a test as surely as a wrong name or id. Positions are UTF-16 units: the emoji in
// "😀老街新颜" takes two, so its link starts at 2.
struct Link {
    std::size_t location, length;
    std::string text, id;
    bool operator==(const Link&) const = default;
};

// Collects one entry per run that carries the topic text, in text order. A topic cut by a later
// one therefore shows up twice: "三号" takes characters 2 and 3 of "地铁三号线", leaving {0, 2} and {4,
// 1} to the longer name.
std::vector<Link> linksOf(const NSAttributedString& text)
{
    std::vector<Link> links;
    text.enumerateAttribute(interaction::kTopicLinkText, NSMakeRange(0, text.length()),
                            [&](const std::optional<NSAttributeValue>& value, NSRange range, bool*) {
                                // Stretches without the attribute arrive with an empty value and
                                // are not links.
                                if (!value) return;
                                // The id is read at the run's first character. A missing one
                                // becomes "" and fails the comparison, while std::get throws on an
                                // id stored as anything but a string.
                                auto id = text.attribute(interaction::kTopicLinkID, range.location);
                                links.push_back({range.location, range.length, std::get<std::string>(*value),
                                                 id ? std::get<std::string>(*id) : ""});
                            });
    return links;
}

class InteractionRecordsTest : public UiTest {};

TEST_F(InteractionRecordsTest, TopicNamesBecomeLinksAtTheirFirstOccurrence)
{
    // Guards the link rule: first occurrence only, ids as text, later topics winning shared
    // characters, UTF-16 ranges, and no styled text without both fields.
    const struct {
        const char* name;
        Json record;
        std::optional<std::vector<Link>> links;  // none: no styled text
    } cases[] = {
        {"one topic",
         {{"details", "今天聊聊冬日暖城的供暖"}, {"topics", {{{"topicname", "冬日暖城"}, {"topicid", 12}}}}},
         std::vector<Link>{{4, 4, "冬日暖城", "12"}}},
        {"absent name",
         {{"details", "没有话题名"},
          {"topics", {{{"topicname", "地铁"}, {"topicid", 3}}, {{"topicname", "话题"}, {"topicid", 4}}}}},
         std::vector<Link>{{2, 2, "话题", "4"}}},
        {"name twice",
         {{"details", "地铁好，地铁快"}, {"topics", {{{"topicname", "地铁"}, {"topicid", "3"}}}}},
         std::vector<Link>{{0, 2, "地铁", "3"}}},
        {"overlap",
         {{"details", "地铁三号线"},
          {"topics", {{{"topicname", "地铁三号线"}, {"topicid", 3}}, {{"topicname", "三号"}, {"topicid", 9}}}}},
         std::vector<Link>{{0, 2, "地铁三号线", "3"}, {2, 2, "三号", "9"}, {4, 1, "地铁三号线", "3"}}},
        {"empty topics", {{"details", "随手拍"}, {"topics", Json::array()}}, std::vector<Link>{}},
        {"no topics", {{"details", "随手拍"}}, std::nullopt},
        {"no details", {{"topics", {{{"topicname", "地铁"}, {"topicid", 3}}}}}, std::nullopt},
        {"emoji first",
         {{"details", "😀老街新颜"}, {"topics", {{{"topicname", "老街新颜"}, {"topicid", 21}}}}},
         std::vector<Link>{{2, 4, "老街新颜", "21"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto post = WXDataModel::withDictionary(c.record);
        ASSERT_TRUE(post);
        // An empty topics array still gives styled text with no links, whereas a missing field
        // gives no text at all. The presence check comes first because the lines below dereference
        // the optional.
        ASSERT_EQ(post->attributedText().has_value(), c.links.has_value());
        if (!c.links) continue;
        EXPECT_EQ(linksOf(*post->attributedText()), *c.links);
        // The 1 pt fallback differs from the expected 15, so text without a font cannot pass by
        // accident.
        const auto font = post->attributedText()->fontAt(0, UIFont::systemFontOfSize(1));
        EXPECT_EQ(font.pointSize(), 15);
    }
}

TEST_F(InteractionRecordsTest, SettingTheFieldsInEitherOrderGivesTheSameText)
{
    // Guards the rebuild after each setter: the order of details and topics must not matter.
    const Json topics = {{{"topicname", "周末去哪儿"}, {"topicid", 15}}};
    // The two posts get the same values in opposite order, a with the details first and b with the
    // topics first.
    WXDataModel a, b;
    a.setDetails(std::string("周末去哪儿？去滨河绿道"));
    a.setTopics(topics);
    b.setTopics(topics);
    b.setDetails(std::string("周末去哪儿？去滨河绿道"));
    ASSERT_TRUE(a.attributedText() && b.attributedText());
    EXPECT_EQ(linksOf(*a.attributedText()), linksOf(*b.attributedText()));
    // Two empty lists would also be equal, so the expected link is spelled out as well. The second
    // "去" lies outside the name and stays plain.
    EXPECT_EQ(linksOf(*a.attributedText()), (std::vector<Link>{{0, 5, "周末去哪儿", "15"}}));
}

TEST_F(InteractionRecordsTest, TheGridSizeFollowsThePictureCount)
{
    // Guards the grid rule at 320 points: s = 93.33, one picture a 300 square, four in two
    // columns, ten counted as nine.
    const double s = (320.0 - 40) / 3;
    // Three squares and two gaps of 10 fill a row: 3 * 93.33 + 20 = 300. Two columns take 2 *
    // 93.33 + 10 = 196.67, the width expected for both two and four pictures.
    EXPECT_NEAR(s, 93.33, 0.01);
    const struct {
        std::size_t count;
        double width, height;
    } cases[] = {
        {1, 300, 300},        {2, 2 * s + 10, s},   {3, 300, s},   {4, 2 * s + 10, 2 * s + 10},
        {5, 300, 2 * s + 10}, {6, 300, 2 * s + 10}, {7, 300, 300}, {9, 300, 300},
        {10, 300, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const CGSize size = WXPhotosView::sizeWithPhotosCount(c.count, 320);
        EXPECT_NEAR(size.width, c.width, 1e-9);
        EXPECT_NEAR(size.height, c.height, 1e-9);
    }
}

TEST_F(InteractionRecordsTest, ListsCutLongTextsAndTheDetailShowsThemWhole)
{
    // Guards the cut at 89.475 with its 60 x 25 button, the grid 10 under it, and the frames
    // without pictures.
    std::string longText;
    // The text must be taller than the limit of 89.475, or the list and the detail would lay it
    // out alike.
    for (int i = 0; i < 12; ++i) longText += "老街改造后青石板路重新铺好，两边的老店也陆续开门了。";
    const Json record = {{"username", ""},
                         {"addtime", "2026-12-13 07:30:00"},
                         {"details", longText},
                         {"topics", Json::array()},
                         {"image", {"http://pic.test/1.jpg", "http://pic.test/2.jpg"}}};
    auto post = WXDataModel::withDictionary(record);
    WXDataFrameModel list;
    // The limit goes in before the model, because setWxDataModel works out the frames that are
    // read right after it.
    list.isLimitTextLength = true;
    list.setWxDataModel(post);
    EXPECT_EQ(list.contentLabelF.origin.y, 60);
    EXPECT_DOUBLE_EQ(list.contentLabelF.size.height, 89.475);
    EXPECT_EQ(list.lookAllTextButtonF, CGRectMake(10, 60 + 89.475, 60, 25));
    // With the text starting at 60, the button starts at 149.475 and the grid at 184.475.
    EXPECT_DOUBLE_EQ(list.photosF.origin.y, 60 + 89.475 + 25 + 10);
    EXPECT_DOUBLE_EQ(list.cellHeight, CGRectGetMaxY(list.photosF) + 10 + 1 + 30 + 10);
    // The empty author is measured as "游客".
    EXPECT_EQ(list.authorLabelF.size.width, sizeWithFont("游客", UIFont::systemFontOfSize(14)).width);

    // The same post with the limit left at its default: the cut belongs to the frame model, so one
    // record can serve both layouts.
    WXDataFrameModel detail;
    detail.setWxDataModel(post);
    EXPECT_GT(detail.contentLabelF.size.height, 89.475);
    EXPECT_EQ(detail.lookAllTextButtonF.size, CGSizeZero);

    // No image field here, so the bottom view follows 10 under the text, with no room kept for a
    // button or a grid although the limit is on.
    auto bare = WXDataModel::withDictionary({{"details", "短"}, {"topics", Json::array()}});
    WXDataFrameModel plain;
    plain.isLimitTextLength = true;
    plain.setWxDataModel(bare);
    EXPECT_EQ(plain.photosF.size, CGSizeZero);
    EXPECT_DOUBLE_EQ(plain.bottomViewF.origin.y, CGRectGetMaxY(plain.contentLabelF) + 10);
}

TEST_F(InteractionRecordsTest, TheLabelTakesOnlyTouchesOnLinksAndReportsATap)
{
    // Guards the label: plain text lets the touch through, a wrapped link has two rectangles and
    // either one reports it, and the highlight goes 0.25 s after the finger lifts.
    auto post = WXDataModel::withDictionary({{"details", "早上路过热电厂白汽腾腾冬日暖城供暖季"},
                                             {"topics", {{{"topicname", "冬日暖城"}, {"topicid", 8}}}}});
    // The host sits 100 down the window, so label and screen coordinates differ and a missed
    // conversion would show.
    auto host = UIView::make<UIView>(CGRectMake(0, 100, 320, 200));
    window->addSubview(host);
    // The width of 200 makes the link wrap: eleven characters precede it, and about thirteen
    // full-width ones fit on a line at 15 pt.
    auto label = UIView::make<WXContentLabel>(CGRectMake(0, 0, 200, 100));
    host->addSubview(label);
    label->setAttributedText(*post->attributedText());
    label->layoutIfNeeded();
    ASSERT_EQ(label->links().size(), 1u);
    const auto& link = label->links().front();
    EXPECT_EQ(link->ID, "8");
    EXPECT_EQ(link->text, "冬日暖城");
    ASSERT_EQ(link->rects.size(), 2u) << "the link should wrap at 200 points";

    EXPECT_EQ(hitTestScreen(CGPointMake(3, 105)), host) << "plain text passes the touch on";

    std::vector<Json> posted;
    // The handler writes to the local vector by reference, so it has to be removed before the test
    // body ends.
    NSNotificationCenter::defaultCenter().addObserver(
        this, [&](const NSNotification& n) { posted.push_back(n.userInfo); }, WXContentLabel::kLinkNotification);
    for (const auto& rect : link->rects) {
        // A null target view converts to window coordinates, which the finger needs.
        const CGPoint point = label->convertPointToView({CGRectGetMidX(rect), CGRectGetMidY(rect)}, nullptr);
        Finger finger(point);
        long highlights = 0;
        // Both rectangles light up whichever one is touched, hence two tagged views on each pass.
        for (const auto& view : label->subviews()) highlights += view->tag == WXContentLabel::kHighlightTag;
        EXPECT_EQ(highlights, 2);
        finger.lift();
        // The checks straddle the 0.25 s delay: at 0.2 s the highlight is still there, at 0.3 s it
        // is gone.
        advance(0.2);
        EXPECT_TRUE(label->viewWithTag(WXContentLabel::kHighlightTag));
        advance(0.1);
        EXPECT_FALSE(label->viewWithTag(WXContentLabel::kHighlightTag));
    }
    NSNotificationCenter::defaultCenter().removeObserver(this);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0], (Json{{"InteractionTopicLinkModel", {{"ID", "8"}, {"text", "冬日暖城"}}}}));
}

TEST_F(InteractionRecordsTest, TheColumnBarSizesTitlesAndCentresTheChosenOne)
{
    // Guards the title widths (w + 30, 80 past 120) and the centring clamp of a long bar.
    auto bar = UIView::make<HHColumnView>(CGRectMake(0, 64, 320, 45));
    window->addSubview(bar);
    const std::string wide = "一二三四五六七八九十";  // wider than 120 at 17 pt
    // Makes sure the sample really is past 120 in the font used; otherwise the expected 80 would
    // not apply.
    ASSERT_GT(Unit::widthWithString(wide, UIFont::systemFontOfSize(17)), 120);
    EXPECT_EQ(HHColumnView::buttonWidthFor(wide), 80);
    EXPECT_EQ(HHColumnView::buttonWidthFor("我秀"), Unit::widthWithString("我秀", UIFont::systemFontOfSize(17)) + 30);

    bar->setColumnArray({"我秀", "爆料"});
    EXPECT_LT(bar->bgSrollView()->frame().size.width, 320) << "a short bar sits at the left";

    bar->setColumnArray({"我秀", "爆料", "小记者", "直播", "城事", "身边事", "好人好事", "吐槽"});
    auto scroll = bar->bgSrollView();
    // Read after the eight titles are set, since the content width depends on them.
    const CGFloat content = scroll->contentSize().width;
    // A bar no wider than its 320 points would have no room to scroll, and the right clamp would
    // mean nothing.
    ASSERT_GT(content, 320);
    const struct {
        long index;
        double offset;
    } cases[] = {
        {1, 0},                                               // clamped at the left
        {7, content - 320},                                   // clamped at the right
        {3, CGRectGetMidX(bar->buttonAt(3)->frame()) - 160},  // centred
    };
    // The order matters: the first choice leaves the bar at 0, the second takes it to the far
    // right, and the third has to bring it back. Centring subtracts half the width, 160, from the
    // button's middle and keeps the result between 0 and content - 320.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        bar->selectColumn(c.index);
        // Gives the scroll time to settle before its offset is read.
        advance(1);
        EXPECT_NEAR(scroll->contentOffset().x, c.offset, 1e-6);
        EXPECT_TRUE(bar->buttonAt(c.index)->selected());
    }
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
