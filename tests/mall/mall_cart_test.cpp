#include <gtest/gtest.h>

#include "mall/catalogue/cart/mall_cart_store.hpp"
#include "mall/catalogue/cart/rq_mall_shop_cart_vc.hpp"
#include "platform/ui/toast.hpp"
#include "tests/mall/mall_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

namespace cart = mall::cart;

Json item(std::int64_t goodsId, const std::string& key, std::int64_t quantity, money::Cents unit)
{
    cart::NewItem made;
    made.goodsid = goodsId;
    made.pvids = key;
    made.quantity = quantity;
    made.buyprice = unit;
    made.groupprice = unit + 1000;
    made.goodsname = "商品" + std::to_string(goodsId);
    return cart::makeItem(made);
}

class MallCartTest : public MallTest {};

// Adding merges into the last item of the same goods and key, keeps other keys and other goods
// apart, and writes real-number prices and the text "1" for a new item's selection.
TEST_F(MallCartTest, AddingMergesIntoTheLastItemOfTheSameGoodsAndKey)
{
    EXPECT_TRUE(cart::load().empty());
    auto items = cart::add(item(12, "12-40", 2, 1990));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["isSelect"], "1");
    EXPECT_EQ(items[0]["buyprice"], Json::parse("19.9"));
    EXPECT_EQ(items[0]["totalprice"], Json::parse("39.8"));
    items = cart::add(item(12, "12-40", 3, 2500));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["quantity"], 5);
    EXPECT_EQ(items[0]["totalprice"], Json::parse("99.5"));  // 5 × the stored 19.9
    items = cart::add(item(12, "12-41", 1, 1990));
    items = cart::add(item(34, "12-40", 1, 1990));
    EXPECT_EQ(items.size(), 3u);
    EXPECT_EQ(cart::unitCount(items), 7);
    // Two items of one goods and key (written elsewhere): the later one gets the quantity.
    cart::save({item(12, "7", 1, 100), item(12, "7", 1, 100)});
    items = cart::add(item(12, "7", 4, 100));
    EXPECT_EQ(items[0]["quantity"], 1);
    EXPECT_EQ(items[1]["quantity"], 5);
    // Buy now's line carries no group price.
    cart::NewItem line;
    line.quantity = 3;
    EXPECT_FALSE(cart::makeItem(line, false).contains("groupprice"));
}

// Readers take numbers and numeric texts alike, and the footer sums the selected items in cents.
TEST_F(MallCartTest, TheFooterSumsTheSelectedItemsInCents)
{
    std::vector<Json> items = {item(1, "1", 3, 10), item(2, "2", 1, 20), item(3, "3", 12, 1)};
    items[1]["isSelect"] = 0;
    items[2]["quantity"] = "12";
    items[2]["buyprice"] = "0.01";
    const auto footer = cart::footerOf(items);
    EXPECT_EQ(footer.units, 15);
    EXPECT_EQ(footer.total, 42);  // 3 × 0.10 + 12 × 0.01, exactly
    EXPECT_FALSE(cart::isSelected(items[1]));
    EXPECT_TRUE(cart::isSelected(cart::withSelect(items[1], true)));
}

// After an order of items 1 and 3 of four, those leave the cart; items changed or added meanwhile
// stay, and a larger stored quantity is lowered instead.
TEST_F(MallCartTest, OrderedItemsLeaveTheCartByTheirIdentity)
{
    const std::vector<Json> four = {item(1, "1", 1, 100), item(2, "2", 1, 100), item(3, "3", 2, 100),
                                    item(4, "4", 1, 100)};
    cart::save(four);
    cart::removeOrderedItems({four[0], four[2]});
    auto left = cart::load();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(cart::goodsIdOf(left[0]), 2);
    EXPECT_EQ(cart::goodsIdOf(left[1]), 4);

    // Meanwhile the first item was deleted, a new one came in front and item 3 grew to 5.
    cart::save({item(9, "9", 1, 100), four[1], cart::withQuantity(four[2], 5), four[3]});
    cart::removeOrderedItems({four[0], four[2]});
    left = cart::load();
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(cart::goodsIdOf(left[0]), 9);
    EXPECT_EQ(left[2]["quantity"], 3);
    EXPECT_EQ(left[2]["totalprice"], 3);
}

class CartPageTest : public MallCartTest {
protected:
    std::shared_ptr<RQMallShopCartVC> open(const std::vector<Json>& items)
    {
        cart::save(items);
        auto page = UIViewController::make<RQMallShopCartVC>();
        show(page);
        page->viewWillAppear(false);
        pump();
        return page;
    }
    static std::string texts(const RQMallShopCartVC& page)
    {
        return page.labelTitle->text() + "|" + page.labTotalPrice->text() + "|" +
               page.btnBuy->titleForState(UIControlStateNormal).value_or("");
    }
    std::shared_ptr<RQShopCartCell> row(RQMallShopCartVC& page, long index)
    {
        auto& table = *page.tableViewDefault;
        if (auto shown = std::dynamic_pointer_cast<RQShopCartCell>(
                table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0))))
            return shown;
        return std::dynamic_pointer_cast<RQShopCartCell>(
            page.cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(index, 0)));
    }
};

// The title, total and checkout count follow every change of selection and quantity.
TEST_F(CartPageTest, TheFooterFollowsSelectionStepperAndTyping)
{
    auto page = open({item(1, "1", 2, 1990), item(2, "2", 1, 500)});
    EXPECT_EQ(texts(*page), "购物车（3）|合计：￥44.80|结算（3）");
    EXPECT_TRUE(page->btnAllSelect->selected());
    auto first = row(*page, 0);
    ASSERT_TRUE(first);
    page->btnClickedForSelect(first->btnSelect);
    EXPECT_EQ(texts(*page), "购物车（1）|合计：￥5.00|结算（1）");
    EXPECT_FALSE(page->btnAllSelect->selected());
    EXPECT_EQ(cart::load()[0]["isSelect"], 0);
    first->btnClickedForCart(first->btnAdd);  // an unselected row: the footer stays
    EXPECT_EQ(texts(*page), "购物车（1）|合计：￥5.00|结算（1）");
    page->btnClickedForSelect(first->btnSelect);
    EXPECT_EQ(texts(*page), "购物车（4）|合计：￥64.70|结算（4）");
    EXPECT_TRUE(page->btnAllSelect->selected());
    page->btnClickedForAllSelect();
    EXPECT_EQ(texts(*page), "购物车（0）|合计：￥0.00|结算（0）");
    page->btnClickedForAllSelect();

    resetToasts();
    auto second = row(*page, 1);
    for (const auto& [typed, stored] : {std::pair{"0", 1}, std::pair{"12", 12}}) {
        second->filedNum->setText(typed);
        page->textFieldDidEndEditing(*second->filedNum);
        EXPECT_EQ(cart::load()[1]["quantity"], stored);
    }
    ASSERT_EQ(toastLog().size(), 1u);
    EXPECT_EQ(toastLog()[0].text, RQMallShopCartVC::kMinimumToast);
    EXPECT_EQ(texts(*page), "购物车（15）|合计：￥119.70|结算（15）");
}

// Deleting rows, and deleting or checking out the selection.
TEST_F(CartPageTest, DeletesAndCheckoutWorkOnTheSelectedItems)
{
    auto page = open({item(1, "1", 1, 100), item(2, "2", 1, 100), item(3, "3", 1, 100), item(4, "4", 1, 100)});
    page->btnClickedForSelect(row(*page, 1)->btnSelect);
    page->btnClickedForSelect(row(*page, 3)->btnSelect);
    page->btnClickedForPushOrderVC();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "WMVerifyOrderViewController");
    EXPECT_EQ(opened[0].second["shopCartIndex"], (Json{2, 0}));
    ASSERT_EQ(opened[0].second["goodsArr"].size(), 2u);
    EXPECT_EQ(cart::goodsIdOf(opened[0].second["goodsArr"][1]), 3);

    page->btnClickedForEdit();
    EXPECT_FALSE(page->editView->hidden());
    page->btnClickedForDeleteGoods();
    EXPECT_EQ(cart::load().size(), 2u);
    EXPECT_FALSE(page->editView->hidden());
    auto last = row(*page, 1);
    last->btnClickedForCart(last->btnDelete);
    EXPECT_TRUE(page->editView->hidden());
    EXPECT_EQ(cart::load().size(), 1u);
    opened.clear();  // the item left is not selected: checkout does nothing
    page->btnClickedForPushOrderVC();
    EXPECT_TRUE(opened.empty());
    auto only = row(*page, 0);
    only->btnClickedForCart(only->btnDelete);
    EXPECT_FALSE(page->NoView->hidden());
    EXPECT_TRUE(page->btnRight->hidden());
}

// Moving to the favourites sends the selected ids; a guest gets the login screen and nothing goes.
TEST_F(CartPageTest, MovingToTheFavouritesSendsTheSelectedIds)
{
    transport().on("", "set.goods.morecollection",
                   ScriptedTransport::Reply::json({{"data", {{{"state", 1}, {"msg", "已移入收藏夹"}}}}}));
    auto page = open({item(12, "1", 1, 100), item(20, "2", 1, 100), item(34, "3", 1, 100)});
    page->btnClickedForSelect(row(*page, 1)->btnSelect);
    page->btnClickedForCollectGoods();
    pump();
    EXPECT_TRUE(transport().requestsNamed("set.goods.morecollection").empty());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "LoginViewController");

    signIn("880");
    page->btnClickedForCollectGoods();
    pump();
    const auto sent = sentParameters(transport(), "set.goods.morecollection");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["goodsids"], "12,34");
    EXPECT_EQ(sent[0]["userid"], "880");
    EXPECT_EQ(sent[0]["siteid"], "10000");
    const auto left = cart::load();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(cart::goodsIdOf(left[0]), 20);
    EXPECT_TRUE(page->btnCollect->enabled());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
