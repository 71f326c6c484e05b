#include <gtest/gtest.h>

#include "foundation/tools/unit.hpp"
#include "mall/catalogue/groupbuy/time_cell.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/orders/groupbuy/group_buy_order_rows.hpp"
#include "platform/core/date_format.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/ui/screen.hpp"
#include "tests/mall/mall_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using mall::hex;
using mall::screenW;

std::string at(double offset) { return serverTimeIn(offset); }

class GroupBuyCellsTest : public MallTest {
protected:
    static std::shared_ptr<PriceCell> priceCell(const Json& record)
    {
        auto cell = UITableViewCell::withStyle<PriceCell>(UITableViewCellStyleDefault, PriceCell::kIdentifier);
        cell->refershCell(record);
        return cell;
    }
    static std::string title(const UIButton& button) { return button.titleForState(UIControlStateNormal).value_or(""); }
};

// Guards the buy button by sale times: the start and end are read against the server's time, a
// difference rounded down, and a time not in the full layout counts as absent.
TEST_F(GroupBuyCellsTest, TheBuyButtonFollowsTheSaleTimes)
{
    const struct {
        std::string start, end;
        const char* title;
        bool enabled;
    } cases[] = {
        {at(3600), at(7200), "即将开始", false},
        {at(1), at(7200), "即将开始", false},
        {at(0), at(7200), "立即购买", true},
        {at(-60), at(1), "立即购买", true},
        {at(-60), at(0), "已经结束", false},
        {at(-7200), at(-3600), "已经结束", false},
        {"", at(-3600), "已经结束", false},
        {"", "", "立即购买", true},
        {at(3600).substr(0, 16), at(7200), "立即购买", true},
        {at(-60), "2026-1-1 10:00:00", "立即购买", true},
    };
    for (const auto& c : cases) {
        auto cell = priceCell({{"salePirce", "58"},
                               {"marketPrice", 128.5},
                               {"statetime", c.start},
                               {"endtime", c.end},
                               {"nowtime", at(0)}});
        EXPECT_EQ(title(*cell->buyBtn), c.title) << c.start << " / " << c.end;
        EXPECT_EQ(cell->buyBtn->enabled(), c.enabled) << c.start << " / " << c.end;
    }
    auto soon = priceCell({{"statetime", at(3600)}, {"endtime", at(7200)}, {"nowtime", at(0)}});
    EXPECT_EQ(soon->buyBtn->titleColorForState(UIControlStateNormal), hex("#E60006"));
    auto over = priceCell({{"statetime", at(-7200)}, {"endtime", at(-3600)}, {"nowtime", at(0)}});
    EXPECT_EQ(over->buyBtn->titleColorForState(UIControlStateNormal), UIColor::greenColor());
    EXPECT_EQ(over->parts[0], at(-3600).substr(0, 4));
    EXPECT_EQ(over->parts[5], at(-3600).substr(17, 2));
}

// Guards the prices: two decimals, the market price struck through and placed 2 points after the
// price, each label as wide as its text + 2.
TEST_F(GroupBuyCellsTest, ThePricesSitSideBySide)
{
    auto cell = priceCell({{"salePirce", "58"}, {"marketPrice", 128.5}, {"nowtime", at(0)}});
    EXPECT_EQ(cell->PriceLabel->text(), "￥58.00");
    ASSERT_TRUE(cell->costPriceLabel->attributedText());
    const NSAttributedString& market = *cell->costPriceLabel->attributedText();
    EXPECT_EQ(market.string(), "￥128.50");
    NSRange struck{};
    EXPECT_TRUE(market.attributesAtIndex(0, &struck).count(NSStrikethroughStyleAttributeName));
    EXPECT_EQ(struck.length, market.length());
    const CGRect price = cell->PriceLabel->frame(), cost = cell->costPriceLabel->frame();
    EXPECT_EQ(price.size.width, Unit::widthWithString("￥58.00", cell->PriceLabel->font) + 2);
    EXPECT_EQ(cost.origin.x, CGRectGetMaxX(price) + 2);
    EXPECT_EQ(cost.origin.y, 15);
}

// Guards the countdown reaching the rows: the page's countdown on the virtual clock opens the sale
// in every price row that exists, then ends it, replacing the button.
TEST_F(GroupBuyCellsTest, TheCountdownTurnsEveryPriceRow)
{
    const Json record = {{"statetime", at(2)}, {"endtime", at(40)}, {"nowtime", at(0)}};
    auto first = priceCell(record), second = priceCell(record);
    auto countdown = UITableViewCell::withStyle<TimeCell>(UITableViewCellStyleDefault, TimeCell::kIdentifier);
    countdown->refershDic(record);
    ASSERT_EQ(title(*first->buyBtn), "即将开始");
    advance(4);
    for (const auto& cell : {first, second}) {
        EXPECT_EQ(title(*cell->buyBtn), "立即购买");
        EXPECT_TRUE(cell->buyBtn->enabled());
    }
    const auto opened = first->buyBtn;
    advance(60);
    for (const auto& cell : {first, second}) {
        EXPECT_EQ(title(*cell->buyBtn), "已经结束");
        EXPECT_FALSE(cell->buyBtn->enabled());
        EXPECT_EQ(cell->buyBtn->superview(), cell->contentView());
        EXPECT_EQ(cell->buyBtn->frame(), CGRectMake(screenW() - 110, 9, 90, 32));
    }
    EXPECT_EQ(opened->superview(), nullptr);
    // A notification without a known phase changes nothing.
    second->change("2");
    NSNotificationCenter::defaultCenter().postNotificationName(TimeCell::kNotification);
    EXPECT_EQ(title(*second->buyBtn), "已经结束");
}

// Guards the notes row: hidden until filled, "暂无信息" (or "暂无优惠信息") when empty, placed at
// (15, 5) and as high as its text, the row h + 11.
TEST_F(GroupBuyCellsTest, TheNotesRowIsItsTextPlusEleven)
{
    auto cell = UITableViewCell::withStyle<TotalPriceCell>(UITableViewCellStyleDefault, TotalPriceCell::kIdentifier);
    EXPECT_TRUE(cell->contentLab->hidden());
    const CGFloat w = screenW() - 30;
    const struct {
        Json record;
        bool other;
        std::string shown;
    } cases[] = {
        {Json::object(), false, "暂无信息"},
        {{{"purchaseinfo", ""}}, true, "暂无优惠信息"},
        {{{"purchaseinfo", "有效期：30 天\n无需预约"}}, false, "有效期：30 天\n无需预约"},
    };
    for (const auto& c : cases) {
        if (c.other)
            cell->refershOtherContentUI(c.record);
        else
            cell->refershContentUI(c.record);
        const CGFloat h = Unit::heightWithString(c.shown, UIFont::systemFontOfSize(14), w);
        EXPECT_FALSE(cell->contentLab->hidden());
        EXPECT_EQ(cell->contentLab->text(), c.shown);
        EXPECT_EQ(cell->contentLab->frame(), CGRectMake(15, 5, w, h));
        EXPECT_EQ(cell->cellHiegh(), h + 11) << c.shown;
    }
    const CGFloat oneLine = Unit::heightWithString("暂无信息", UIFont::systemFontOfSize(14), w);
    EXPECT_LT(oneLine, Unit::heightWithString("暂\n无", UIFont::systemFontOfSize(14), w));
}

// Guards the description: the styles and the merchant's text to the byte; the merchant's scripts
// do not run while the cell's height query does, and the view takes the page's height + 5.
TEST_F(GroupBuyCellsTest, TheDescriptionLoadsStyledAndFitsItsHeight)
{
    useFixedTextMetric();
    EXPECT_EQ(OrderDetailCell::styledDescription("<p>礼盒</p>"),
              "<style type=\"text/css\">img{max-width:100%;height:auto;} </style>"
              "<style type=\"text/css\">*{font-size:14.000000px; } </style><p>礼盒</p>");
    const struct {
        std::string description;
        CGFloat height;
    } cases[] = {
        {"<img src=\"a.png\" width=\"100\" height=\"120\">"
         "<script>window.ran = 1;</script>",
         125},
        // A picture wider than the screen keeps to the view's width.
        {"<img src=\"a.png\" width=\"1000\" height=\"500\">", (screenW() - 20 - 16) / 2 + 5},
    };
    for (const auto& c : cases) {
        auto cell =
            UITableViewCell::withStyle<OrderDetailCell>(UITableViewCellStyleDefault, OrderDetailCell::kIdentifier);
        cell->setHeigh(30);
        EXPECT_EQ(cell->webView->frame(), CGRectMake(10, 5, screenW() - 20, 30));
        cell->refershUI({{"description", c.description}});
        pump();
        EXPECT_EQ(cell->webView->loadedHTML(), OrderDetailCell::styledDescription(c.description));
        EXPECT_NEAR(cell->webView->frame().size.height, c.height, 0.5) << c.description;
        EXPECT_FALSE(cell->webView->opaque);
        EXPECT_EQ(cell->webView->stringByEvaluatingJavaScriptFromString("String(window.ran)"), "undefined");
    }
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
