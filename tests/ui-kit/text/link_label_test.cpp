/*
 * Checks a label whose links can be tapped. attributedTextWithText hands text and items to a
 * background build, and pump delivers the result; until then the label keeps its old text and
 * links. A tap on a link posts a notification, which the fixture turns back into an item and keeps
 * in `posted`. The tests cover how links are marked, touches on and beside them, the highlight of
 * a pressed link, and the rule that a newer request or a directly set text beats builds still
 * under way.
 */
#include "ui-kit/text/link_label.hpp"

#include <gtest/gtest.h>

#include "platform/core/notification_center.hpp"
#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

class LinkLabelTest : public nw::test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        useFixedTextMetric();
        NSNotificationCenter::defaultCenter().addObserver(
            this, [this](const NSNotification& n) { posted.push_back(QJLinkLabelItem::fromNotification(n)); },
            kLinkItemLinkDidSelectedNotification);
    }

    // A label of 100 points at font 20: five CJK characters per line.
    std::shared_ptr<QJLinkLabel> shownLabel(const std::string& text, const QJLinkLabelItems& items)
    {
        auto label = UIView::make<QJLinkLabel>(CGRectMake(0, 100, 100, 200));
        label->font = UIFont::systemFontOfSize(20);
        label->linkItemColor = UIColor::blueColor();
        window->addSubview(label);
        label->attributedTextWithText(text, items);
        // pump delivers the finished build and the layout pass places it, so callers can read the
        // link rectangles at once.
        pump();
        label->layoutIfNeeded();
        return label;
    }

    static CGPoint screenCentre(const std::shared_ptr<UIView>& view, CGRect rect)
    {
        // A null target means window coordinates: the label starts at y 100, so a point at y 10
        // inside it lies at 110.
        return view->convertPointToView({CGRectGetMidX(rect), CGRectGetMidY(rect)}, nullptr);
    }

    std::vector<std::shared_ptr<QJLinkLabelItem>> posted;
};

// Lists the id and words of the marked stretches in text order. The words are cut from the string
// by range, not read from the attribute, so a mark over the wrong characters shows up. The id is
// read without a check, so a stretch must carry kLinkItemID as well as kLinkItemText.
std::vector<std::pair<std::int64_t, std::string>> linksOf(const NSAttributedString& text)
{
    std::vector<std::pair<std::int64_t, std::string>> found;
    text.enumerateAttribute(kLinkItemText, NSMakeRange(0, text.length()),
                            [&](const std::optional<NSAttributeValue>& value, NSRange range, bool*) {
                                if (!value) return;
                                auto id = std::get<long>(*text.attribute(kLinkItemID, range.location));
                                found.emplace_back(id, nw::substringWithRange(text.string(), range));
                            });
    return found;
}

TEST_F(LinkLabelTest, BuilderMarksTheFirstOccurrenceOfValidItems)
{
    struct Case {
        const char* name;
        QJLinkLabelItems items;
        std::vector<std::pair<std::int64_t, std::string>> links;
    };
    // An item needs a positive id and a text that occurs in the string; otherwise it leaves no
    // mark. Two items with the same text both match its first occurrence, and the later one
    // replaces the earlier.
    const Case cases[] = {
        {"valid", {QJLinkLabelItem::make(7, "#春#")}, {{7, "#春#"}}},
        {"id 0", {QJLinkLabelItem::make(0, "#春#")}, {}},
        {"id -1", {QJLinkLabelItem::make(-1, "#春#")}, {}},
        {"no text", {QJLinkLabelItem::make(3, std::nullopt)}, {}},
        {"absent", {QJLinkLabelItem::make(3, "#夏#")}, {}},
        {"same text twice: the later item wins", {QJLinkLabelItem::make(1, "#春#"), QJLinkLabelItem::make(2, "#春#")},
         {{2, "#春#"}}},
    };
    for (const auto& c : cases) {
        // The first #春# covers positions 1 to 3 and the second starts at 5, which is why index 5
        // is read below.
        auto text = QJLinkLabelItemAttributed::attributedStringOf("看#春#和#春#", UIFont::systemFontOfSize(12),
                                                                  UIColor::grayColor(), UIColor::blueColor(), c.items);
        EXPECT_EQ(linksOf(text), c.links) << c.name;
        // Only the first occurrence is a link and coloured; plain text keeps the text colour.
        EXPECT_EQ(std::get<UIColor>(*text.attribute(NSForegroundColorAttributeName, 5)), UIColor::grayColor()) << c.name;
        EXPECT_FALSE(text.attribute(kLinkItemText, 5)) << c.name;
    }
}

TEST_F(LinkLabelTest, TapOnALinkPostsItsItemAndElsewherePassesThrough)
{
    auto behind = UIView::make(CGRectMake(0, 100, 100, 200));
    // This view has the label's frame and is added first, so it lies beneath and receives the
    // touches the label lets through.
    window->addSubview(behind);
    auto label = shownLabel("你好#春#天气", {QJLinkLabelItem::make(42, "#春#")});
    ASSERT_EQ(label->links().size(), 1u);
    const auto& link = label->links().front();
    EXPECT_EQ(link->Id, 42);
    EXPECT_EQ(link->range.location, 2u);
    ASSERT_EQ(link->rects.size(), 1u);

    EXPECT_EQ(nw::hitTestScreen(screenCentre(label, link->rects[0])), label);
    EXPECT_EQ(nw::tapAt(screenCentre(label, link->rects[0])), label);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]->itemId, 42);
    EXPECT_EQ(posted[0]->itemValue, "#春#");

    // On plain text of the label, and below the text: the view behind takes the touch.
    EXPECT_EQ(nw::tapAt(label->convertPointToView({10, 10}, nullptr)), behind);
    EXPECT_EQ(nw::tapAt(label->convertPointToView({50, 150}, nullptr)), behind);
    EXPECT_EQ(posted.size(), 1u);
}

TEST_F(LinkLabelTest, WrappedLinkHighlightsBothPiecesAndFades)
{
    auto label = shownLabel("你好世界啊中文", {QJLinkLabelItem::make(5, "界啊中")});
    label->linkItemHigtlightedBackgroundColor = UIColor::lightGrayColor();
    label->linkItemCornerRadius = 3;
    ASSERT_EQ(label->links().size(), 1u);
    // Five characters fit on a line, so the break falls after 啊 and the link lies in two pieces,
    // 界啊 and 中, with a rectangle each.
    auto rects = label->links().front()->rects;
    ASSERT_EQ(rects.size(), 2u);

    {
        // Creating the finger presses the screen; the touch is over before the second finger goes
        // down further on.
        nw::Finger finger(screenCentre(label, rects[1]));
        std::vector<std::shared_ptr<UIView>> pieces;
        for (const auto& view : label->subviews())
            if (view->tag == QJLinkLabel::kHighlightTag) pieces.push_back(view);
        ASSERT_EQ(pieces.size(), 2u);
        // The text view stays last among the subviews, so the highlight pieces lie beneath the
        // text.
        EXPECT_EQ(label->subviews().back(), label->textView());
        for (std::size_t i = 0; i < 2; ++i) {
            CGRect expected = rects[i];
            expected.origin.y += 1;
            EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [&](const auto& p) { return p->frame() == expected; }));
            EXPECT_EQ(pieces[i]->layer()->cornerRadius, 3);
        }
        // Lifted over plain text: nothing is posted.
        finger.moveTo(label->convertPointToView({10, 10}, nullptr));
        finger.lift();
    }
    EXPECT_TRUE(posted.empty());
    advance(0.25);
    for (const auto& view : label->subviews()) EXPECT_NE(view->tag, QJLinkLabel::kHighlightTag);

    // Pressing the first piece and lifting over the second posts the item.
    nw::Finger finger(screenCentre(label, rects[0]));
    // Both pieces belong to one link, so moving between them does not cancel the tap.
    finger.moveTo(screenCentre(label, rects[1]));
    finger.lift();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]->itemId, 5);
}

TEST_F(LinkLabelTest, EmptyTextKeepsTheShownContentAndOlderBuildsAreDropped)
{
    auto label = shownLabel("你好#春#", {QJLinkLabelItem::make(1, "#春#")});
    // An empty text is not a request to clear: the label goes on showing what it has.
    label->attributedTextWithText("", {});
    pump();
    EXPECT_EQ(label->attributedText().string(), "你好#春#");

    // From here builds run when the test calls runNext or runAll, so a finished build can wait
    // undelivered while a newer request is made.
    auto& background = manualBackground();
    label->attributedTextWithText("旧的#夏#", {QJLinkLabelItem::make(2, "#夏#")});
    ASSERT_TRUE(background.runNext());  // the older build finishes...
    label->attributedTextWithText("新的#秋#", {QJLinkLabelItem::make(3, "#秋#")});
    pump();  // ...but a newer request exists: its result is dropped
    EXPECT_EQ(label->attributedText().string(), "你好#春#");
    EXPECT_EQ(label->links().front()->Id, 1);  // the links follow the text on screen

    background.runAll();
    pump();
    EXPECT_EQ(label->attributedText().string(), "新的#秋#");
    EXPECT_EQ(label->textView()->attributedText()->string(), "新的#秋#");
    ASSERT_EQ(label->links().size(), 1u);
    EXPECT_EQ(label->links().front()->Id, 3);

    // A text set directly wins over builds still under way, finished or not.
    label->attributedTextWithText("旧的#冬#", {QJLinkLabelItem::make(4, "#冬#")});
    // One build is finished but undelivered and the next has not run. The direct text has to
    // outlast both, and it brings no links.
    ASSERT_TRUE(background.runNext());
    label->attributedTextWithText("更旧#雪#", {QJLinkLabelItem::make(5, "#雪#")});
    label->setAttributedText(NSAttributedString("直接设置"));
    background.runAll();
    pump();
    EXPECT_EQ(label->attributedText().string(), "直接设置");
    EXPECT_EQ(label->textView()->attributedText()->string(), "直接设置");
    EXPECT_TRUE(label->links().empty());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
