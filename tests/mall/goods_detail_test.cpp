/*
 * Drives the goods detail page on scripted replies and checks what it shows, asks for and stores.
 * Each test builds a goods record, opens the page through the fixture and then calls the page's
 * handlers or taps its views. The replies have to be in place before the page is shown, as showing
 * it starts the detail and review calls. Results are read from the page's views, the recorded
 * requests, the screens noted as opened, the toast log and the stored cart, which outlives a
 * single page.
 */
#include <gtest/gtest.h>

#include "mall/catalogue/cart/mall_cart_store.hpp"
#include "mall/catalogue/detail/rq_w_mall_details_vc.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/touch.hpp"
#include "tests/mall/mall_test.hpp"
#include "tests/support/self_navigating_html.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// A complete record that a test alters through changes. The update works on top-level keys, so a
// test that changes "attrs" or "hideattr" has to give the whole value, not just the part that
// differs.
Json goodsRecord(Json changes = Json::object())
{
    // Amounts and counts come partly as numbers and partly as text, such as 9.9 beside "15", so
    // the page has to read both.
    Json row = {{"goodsid", 101},
                {"name", "西湖龙井"},
                {"intro", "明前头采"},
                {"groupprice", 9.9},
                {"marketprice", "15"},
                {"stock", 80},
                {"actualbuynum", 40},
                {"virtualcount", 60},
                {"isdelivery", 2},
                {"goodstype", 1},
                {"url", "/goods/101.html"},
                {"detailimgs", "http://img.test/1.jpg,http://img.test/2.jpg,http://img.test/3.jpg"},
                {"goodsdescription", "<p>好茶</p>"},
                {"attrs", {{{"name", "规格"}, {"pvs", {{{"name", "250g"}, {"pvid", "12"}}}}}}},
                {"hideattr", {{{"sgaids", "12"}, {"price", 0}, {"stock", "30"}}}}};
    row.update(changes);
    return row;
}

// A review reply with the given number of rows. Starting from an explicit array makes zero reviews
// an empty list; a default Json would be null.
Json reviews(int count)
{
    Json rows = Json::array();
    for (int i = 0; i < count; ++i)
        rows.push_back({{"realname", "读者" + std::to_string(i)}, {"content", "不错"}, {"fen", 5}});
    return {{"data", rows}};
}

// Opens the page on a given record and review count, on top of the mall fixture.
class GoodsDetailTest : public MallTest {
protected:
    void SetUp() override
    {
        MallTest::SetUp();
        // Has the cart screen noted by name, so a test can read from opened the parameters it was
        // opened with.
        record("RQMallShopCartVC");
    }
    // Sets standing replies and then shows the page. A one-time reply queued before this call is
    // still used first, which is how the failure tests make the first load fail and the next one
    // succeed. It does not pump, so a test that needs later work done pumps itself.
    std::shared_ptr<RQWMallDetailsVC> open(const Json& row, int reviewCount)
    {
        transport().on("", "get.goods.detial", ScriptedTransport::Reply::json({{"data", {row}}}));
        transport().on("", "get.goods.comment", ScriptedTransport::Reply::json(reviews(reviewCount)));
        auto page = UIViewController::make<RQWMallDetailsVC>();
        page->setGoodId(101);
        show(page);
        return page;
    }
    // A bare button with a tag, for handlers that tell by the tag which action was chosen; it need
    // not be on the page.
    static std::shared_ptr<UIButton> tagged(long tag)
    {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->tag = tag;
        return button;
    }
};

// The head shows the record; a guest's detail call carries no "userid".
TEST_F(GoodsDetailTest, TheHeadShowsTheRecordAndAGuestSendsNoUserId)
{
    auto page = open(goodsRecord(), 0);
    // Both prices are drawn with two decimals, whether sent as 9.9 or as "15".
    EXPECT_EQ(page->labDisPrice->text(), "￥9.90");
    EXPECT_EQ(page->labPrice->text(), "￥15.00");
    // The sum of real and virtual sales: 40 + 60.
    EXPECT_EQ(page->labSellNum->text(), "已售100");
    EXPECT_EQ(page->labFreight->text(), "运费：暂不支持包邮");
    // The line through the market price has to be as wide as its text, or it would strike too
    // little or too much.
    EXPECT_EQ(page->imgPriceLine->frame().size.width, page->labPrice->frame().size.width);
    // "detailimgs" is one comma-separated text; it is split into three pictures, and the first
    // also serves for sharing.
    EXPECT_EQ(page->cyclicImg->imageURLs().size(), 3u);
    EXPECT_EQ(page->shareImg, "http://img.test/1.jpg");
    const auto sent = sentParameters(transport(), "get.goods.detial");
    ASSERT_EQ(sent.size(), 1u);
    // Compares the whole parameter object, so an extra "userid" would fail the check as well as a
    // wrong value.
    EXPECT_EQ(sent[0], (Json{{"goodsid", 101}, {"siteid", "10000"}}));
    // No reviews: "暂无评价" alone in section 1 and the empty view over the reviews page.
    auto& table = *page->tableDetails;
    EXPECT_EQ(page->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 1))->textLabel()->text(), "暂无评价");
    // With no reviews the section's header is 10 high, against the 50 expected further down when
    // there are some.
    EXPECT_EQ(*page->heightForHeaderInSection(table, 1), 10);
    EXPECT_FALSE(page->NoView->hidden());

    // A second page is opened as a member, with "isdelivery" 1 instead of 2 to reach the other
    // freight text. The record now holds both detail calls, so the member's is the last.
    signIn("880");
    auto member = open(goodsRecord({{"isdelivery", 1}}), 0);
    EXPECT_EQ(member->labFreight->text(), "运费：包邮");
    EXPECT_EQ(sentParameters(transport(), "get.goods.detial").back()["userid"], "880");
}

// Guards the description against the server's HTML: a script (at once or on a timer) or a frame in
// "goodsdescription" replaced the description with an outside page, with no tap.
TEST_F(GoodsDetailTest, NothingTheDescriptionStartsItselfNavigatesItAway)
{
    for (const char* hostile : kSelfNavigatingHTML) {
        // Names the snippet in a failure message, since the same checks run for all of them.
        SCOPED_TRACE(hostile);
        transport().clearRecord();
        // The harmless paragraph comes first, so there is known text to look for once the snippet
        // has had its chance to act.
        auto page = open(goodsRecord({{"goodsdescription", std::string("<p>好茶</p>") + hostile}}), 0);
        pump();
        // The first pump lets immediate scripts act; moving the clock and pumping again does the
        // same for those on a timer.
        advance(1);
        pump();
        expectStillShows(*page->webDetails, "<p>好茶</p>", transport());
    }
}

// A failed detail call shows the reload view; its button asks again and the page fills.
TEST_F(GoodsDetailTest, AFailedDetailShowsTheReloadViewWhichAsksAgain)
{
    // The call itself succeeds here, but an empty "data" holds no goods, and the page has to treat
    // that as a failure. The reply is used up once, so the reload gets the record that open() set.
    transport().once("", "get.goods.detial", ScriptedTransport::Reply::json({{"data", Json::array()}}));
    auto page = open(goodsRecord(), 0);
    ASSERT_TRUE(page->reloader);
    EXPECT_FALSE(page->model);
    page->reloader->reloadButtonClicked();
    pump();
    EXPECT_FALSE(page->reloader);
    ASSERT_TRUE(page->model);
    EXPECT_EQ(transport().requestsNamed("get.goods.detial").size(), 2u);
}

// A first load that failed on the network: "重新加载", tapped, brings back the goods and their
// reviews.
TEST_F(GoodsDetailTest, ReloadingAfterAFailedFirstLoadBringsTheReviewsToo)
{
    // Both first calls time out. Each failure is good for one call, so the reload finds the
    // standing replies.
    transport().once("", "get.goods.detial", ScriptedTransport::Reply::failure(HttpError::TimedOut));
    transport().once("", "get.goods.comment", ScriptedTransport::Reply::failure(HttpError::TimedOut));
    auto page = open(goodsRecord(), 3);
    pump();
    ASSERT_TRUE(page->reloader);
    EXPECT_TRUE(page->arrComment.empty());
    // The reload view has to be laid out before a touch can be aimed at its button.
    page->reloader->layoutIfNeeded();
    tapView(page->reloader->bt());
    pump();
    EXPECT_FALSE(page->reloader);
    ASSERT_TRUE(page->model);
    // One failed review call and one from the reload: the button must repeat the reviews too, not
    // the goods alone.
    EXPECT_EQ(transport().requestsNamed("get.goods.comment").size(), 2u);
    EXPECT_EQ(page->arrComment.size(), 3u);
}

// Filters and tabs act once: a tap on the chosen one sends nothing; "有图" without pictured reviews
// shows the empty view; the preview shows the first review.
TEST_F(GoodsDetailTest, FiltersAndTabsActOnlyOnAChange)
{
    auto page = open(goodsRecord(), 2);
    EXPECT_EQ(page->arrComment.size(), 2u);
    EXPECT_EQ(*page->heightForHeaderInSection(*page->tableDetails, 1), 50);
    const auto calls = [this] { return transport().requestsNamed("get.goods.comment").size(); };
    // "All comments" and the details tab are already chosen when the page opens, so the count
    // stays at the one call of the first load.
    page->btnClickedForComment(page->btnAllComments);
    page->btnClickedForDetails(page->btnDetails);
    pump();
    EXPECT_EQ(calls(), 1u);
    // Queued ahead of the standing reply of two reviews, so the filter for pictures finds none.
    transport().once("", "get.goods.comment", ScriptedTransport::Reply::json(reviews(0)));
    page->btnClickedForComment(page->btnWithPictures);
    pump();
    EXPECT_EQ(calls(), 2u);
    EXPECT_EQ(sentParameters(transport(), "get.goods.comment").back()["isimg"], 1);
    EXPECT_TRUE(page->arrComment.empty());
    EXPECT_FALSE(page->NoView->hidden());
    // Looking at all comments moves to page 1, one 320-wide page to the right.
    page->btnClickedForLookAllComment();
    EXPECT_EQ(page->currentPage, 1);
    EXPECT_EQ(page->scrView->contentOffset().x, 320);
    // A failed page is asked for again.
    transport().once("", "get.goods.comment", ScriptedTransport::Reply::failure(HttpError::NotConnectedToInternet));
    // The page number may advance only on success: the first call for page 2 fails, so the second
    // must ask for page 2 again and not for 3.
    page->loadMoreData();
    pump();
    page->loadMoreData();
    pump();
    const auto sent = sentParameters(transport(), "get.goods.comment");
    EXPECT_EQ(sent[sent.size() - 2]["pageindex"], 2);
    EXPECT_EQ(sent.back()["pageindex"], 2);
}

// The cart's struck-out price is the market price of the choice put in, above what it costs.
TEST_F(GoodsDetailTest, TheCartStrikesOutTheMarketPriceOfTheChosenOption)
{
    // An option's "price" is a surcharge on the goods' own: 0 for 250g and 150 for 500g.
    Json row = goodsRecord({{"groupprice", 168},
                            {"marketprice", "218.5"},
                            {"attrs", {{{"name", "规格"}, {"pvs", {{{"name", "250g"}, {"pvid", "12"}}, {{"name", "500g"}, {"pvid", "13"}}}}}}},
                            {"hideattr", {{{"sgaids", "12"}, {"price", 0}, {"stock", "30"}}, {{"sgaids", "13"}, {"price", 150}, {"stock", "9"}}}}});
    auto page = open(row, 0);
    signIn();
    // The surcharge goes on both prices. Option 0 costs 168 against 218.5; option 1 costs 168 +
    // 150 = 318 against 218.5 + 150 = 368.5.
    const struct {
        std::size_t value;
        double paid, struck;
    } cases[] = {{0, 168, 218.5}, {1, 318, 368.5}};
    for (const auto& c : cases) {
        // Emptied for each option, or the second would be stored beside the first and the count of
        // one would fail.
        mall::cart::save({});
        auto& choices = *page->attView->rows[0];
        choices.btnClickedForPvs(choices.buttons[c.value]);
        page->btnClickedForBuyGoods(tagged(RQAttributeView::kAddToCartTag));
        const auto stored = mall::cart::load();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_DOUBLE_EQ(stored[0]["buyprice"].get<double>(), c.paid);
        // In a stored cart line "groupprice" holds the struck-out price, not the group price of
        // the goods record; "buyprice" is what is paid.
        EXPECT_DOUBLE_EQ(stored[0]["groupprice"].get<double>(), c.struck);
    }
}

// Purchases: guests get the login screen; members add to the stored cart (the badge counts units)
// or buy one line at once; the favourite answers with its message.
TEST_F(GoodsDetailTest, MembersAddToTheCartOrBuyAndGuestsSignInFirst)
{
    transport().on("", "set.goods.collection",
                   ScriptedTransport::Reply::json({{"data", {{{"state", 1}, {"msg", "收藏成功"}}}}}));
    auto page = open(goodsRecord(), 0);
    EXPECT_TRUE(page->btnCartNum->hidden());
    page->btnClickedForBuyGoods(tagged(RQAttributeView::kBuyNowTag));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "LoginViewController");
    EXPECT_TRUE(mall::cart::load().empty());

    // The page opened as a guest stays in use, so the sign-in has to be looked up when the button
    // is pressed, not when the page loads.
    signIn();
    opened.clear();
    // Two units added twice with the same option merge into one line of quantity 4, which is also
    // what the badge shows.
    page->attView->goodsNum = 2;
    page->btnClickedForBuyGoods(tagged(RQAttributeView::kAddToCartTag));
    page->btnClickedForBuyGoods(tagged(RQAttributeView::kAddToCartTag));
    const auto stored = mall::cart::load();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["quantity"], 4);
    EXPECT_EQ(stored[0]["pvids"], "12");
    EXPECT_EQ(stored[0]["attrname"], "规格:250g");
    EXPECT_EQ(page->btnCartNum->titleForState(UIControlStateNormal), "4");
    EXPECT_FALSE(page->btnCartNum->hidden());
    EXPECT_EQ(toastLog().back().text, RQWMallDetailsVC::kAddedToast);

    // Buying at once hands its own line of 3 to the order screen and leaves the cart as it was,
    // with one line.
    page->attView->goodsNum = 3;
    page->btnClickedForBuyGoods(tagged(RQAttributeView::kBuyNowTag));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "WMVerifyOrderViewController");
    const Json line = opened[0].second["goodsArr"][0];
    EXPECT_EQ(line["quantity"], 3);
    // Unlike a cart line, this one carries no struck-out price.
    EXPECT_FALSE(line.contains("groupprice"));
    EXPECT_EQ(mall::cart::load().size(), 1u);

    page->btnClickedForGoodsDetails(tagged(RQWMallDetailsVC::kCartTag));
    EXPECT_EQ(opened.back().second, (Json{{"isDetailsPush", 1}}));
    page->btnClickedForGoodsDetails(tagged(RQWMallDetailsVC::kFavouriteTag));
    // The favourite is a server call, so its toast, the "msg" of the reply, comes after the pump.
    pump();
    EXPECT_EQ(toastLog().back().text, "收藏成功");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
