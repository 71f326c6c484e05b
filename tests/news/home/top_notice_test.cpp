#include <gtest/gtest.h>

#include "news/home/cells/broadcast_box.hpp"
#include "news/home/cells/picture_rows.hpp"
#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

std::shared_ptr<DOVuzaPicture> notice(const std::string& type, const std::string& title)
{
    auto picture = std::make_shared<DOVuzaPicture>();
    picture->articletype = type;
    picture->title = title;
    return picture;
}

struct BoxTaps : QJBroadcastBoxDelegate {
    std::vector<std::string> titles;
    void broadcastBoxItemDidClick(const std::shared_ptr<DOVuzaPicture>& tapped) override
    {
        titles.push_back(tapped ? tapped->title : "");
    }
};

class TopNoticeTest : public UiTest {};

TEST_F(TopNoticeTest, MarksAndTitlePlacesInTheRowAndTheBoxLine)
{
    // Guards the two looks of one notice: the row's filled mark and the line's red outline, and
    // ordinary notices starting at the left edge.
    struct Case {
        const char* type;
        const char* mark;
        CGFloat rowX, lineX;
    };
    for (const auto& c : {Case{"7", "突发", 55, 40}, Case{"0", "", 10, 0}, Case{"12", "", 10, 0}}) {
        auto row = UITableViewCell::withStyle<QJTopNewsCell>(UITableViewCellStyleSubtitle, QJTopNewsCell::kIdentifier);
        row->setFrame(CGRectMake(0, 0, 320, 40));
        row->setModel(notice(c.type, "城东主干道今晚封闭施工"));
        row->layoutIfNeeded();
        EXPECT_EQ(row->lblMark->text(), c.mark) << c.type;
        EXPECT_DOUBLE_EQ(row->lblTitle->frame().origin.x, c.rowX) << c.type;
        EXPECT_DOUBLE_EQ(row->lblTitle->frame().origin.y, 10) << c.type;

        auto box = UIView::make<QJBroadcastBox>(CGRectMake(0, 0, 300, 50));
        box->setDatas({notice(c.type, "一")});
        box->layoutIfNeeded();
        EXPECT_EQ(box->firstItem->lblMark->text(), c.mark) << c.type;
        EXPECT_DOUBLE_EQ(box->firstItem->lblTitle->frame().origin.x, c.lineX) << c.type;
    }
}

TEST_F(TopNoticeTest, TheBoxShowsTheFirstAndTheLastNotice)
{
    auto box = UIView::make<QJBroadcastBox>(CGRectMake(0, 0, 300, 50));
    auto taps = std::make_shared<BoxTaps>();
    box->delegate = taps;
    box->setDatas({notice("0", "一"), notice("0", "二"), notice("0", "三")});
    EXPECT_EQ(box->firstItem->lblTitle->text(), "一");
    EXPECT_EQ(box->lastItem->lblTitle->text(), "三");
    box->setDatas({notice("0", "一")});
    EXPECT_TRUE(box->lastItem->hidden());
    box->firstItem->itemDidClick();
    EXPECT_EQ(taps->titles, (std::vector<std::string>{"一"}));
}

TEST_F(TopNoticeTest, TheRowFillsItsMarkAndTheEmptyLowerLineTakesNoTap)
{
    // Guards the two mark looks and the hidden line: the row's mark is filled with the type's
    // colour in white text, the box line's is red on white whatever the type; a finger on the
    // empty lower line of a one-notice box reports nothing.
    auto row = UITableViewCell::withStyle<QJTopNewsCell>(UITableViewCellStyleSubtitle, QJTopNewsCell::kIdentifier);
    row->setModel(notice("7", "突发"));
    EXPECT_EQ(row->lblMark->backgroundColor()->hexString(), QJArticleTypeManager::getMarkImgBgColor(7)->hexString());
    EXPECT_EQ(row->lblMark->textColor.hexString(), "#FFFFFF");
    row->setModel(notice("0", "普通"));
    EXPECT_TRUE(row->lblMark->text().empty());

    auto box = UIView::make<QJBroadcastBox>(CGRectMake(0, 100, 300, 50));
    window->addSubview(box);
    auto taps = std::make_shared<BoxTaps>();
    box->delegate = taps;
    box->setDatas({notice("7", "一")});
    box->layoutIfNeeded();
    EXPECT_EQ(box->firstItem->lblMark->textColor.hexString(), "#EE0C00");
    EXPECT_EQ(box->firstItem->lblMark->backgroundColor()->hexString(), "#FFFFFF");
    EXPECT_FALSE(box->firstItem->lblMark->hidden());
    tapAt(CGPointMake(150, 100 + 50 - 10));
    EXPECT_TRUE(taps->titles.empty());
    tapAt(CGPointMake(150, 100 + 10));
    EXPECT_EQ(taps->titles, std::vector<std::string>{"一"});
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
