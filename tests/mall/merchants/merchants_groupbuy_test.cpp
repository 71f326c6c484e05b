// The newer group buying: records and rows, the goods page, the shop page, the review list, the
// branch list, a category's goods, the review composer and the web shop page, against the
// scripted transport; a review with two photos against the stand-in.
#include <gtest/gtest.h>

#include "api/requests/api_request_layer.hpp"
#include "api/session/member_session.hpp"
#include "app/launch/app_models.hpp"
#include "mall/catalogue/web/rq_goods_list_model.hpp"
#include "mall/merchants/groupbuy/detail_loading.hpp"
#include "mall/merchants/groupbuy/groupbuy_screens.hpp"
#include "mall/merchants/groupbuy/rq_comment_vc.hpp"
#include "mall/merchants/groupbuy/rq_commet_list_vc.hpp"
#include "mall/merchants/groupbuy/rq_detail_cells.hpp"
#include "mall/merchants/groupbuy/rq_goods_detail_vc.hpp"
#include "mall/merchants/groupbuy/rq_recoment_list_vc.hpp"
#include "mall/merchants/groupbuy/rq_shop_address_vc.hpp"
#include "mall/merchants/groupbuy/rq_shop_detail_vc.hpp"
#include "mall/merchants/groupbuy/shop_view_controller.hpp"
#include "platform/core/values.hpp"
#include "platform/device/photo_library.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/text_view.hpp"
#include "platform/ui/toast.hpp"
#include "standin/server.hpp"
#include "tests/mall/mall_test.hpp"
#include "tests/support/build_paths.hpp"
#include "tests/support/self_navigating_html.hpp"
#include "tests/support/standin_session.hpp"
#include "ui-kit/alerts/rq_alert_view.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using ScriptedReply = ScriptedTransport::Reply;

// Wraps rows in an envelope with "verification" 1 and the rows as an array under "data". A call
// with {} gives an empty list, which still counts as an accepted answer, unlike the {"data", "no"}
// reply used below for a broken envelope.
Json reply(std::vector<Json> rows) { return {{"verification", 1}, {"data", std::move(rows)}}; }

// The index goes into both the user id and the name, so rows from different pages stay distinct.
// The default showname "1" shows the name; passing "0" makes the reviewer anonymous.
Json review(int i, const char* showname = "1")
{
    return {{"userid", std::to_string(i)},
            {"username", "读者" + std::to_string(i)},
            {"showname", showname},
            {"comment", "好吃"},
            {"totalfen", "4"},
            {"commenttime", "2026-12-15 12:00"}};
}
// "from" shifts the ids so that consecutive pages do not repeat reviewers: reviews(4, 20) holds
// the users 20 to 23.
std::vector<Json> reviews(int n, int from = 0)
{
    std::vector<Json> list;
    for (int i = 0; i < n; ++i) list.push_back(review(from + i));
    return list;
}
// The whole review answer is a single data row holding both the list and the average. The total of
// 23 does not follow n, so a test can tell whether a caption uses the server's total or the number
// of reviews loaded.
Json reviewReply(int n, int from = 0, Json avg = {{"totalfen", "4.5"}, {"total", "23"}})
{
    return reply({{{"list", reviews(n, from)}, {"avg", std::move(avg)}}});
}

// A complete goods record as the starting point; a test passes just the fields that matter to it.
// With no extras there are no branches, no description and no notes.
Json goodsRecord(Json extra = Json::object())
{
    Json goods = {{"goodsid", "49001"},
                  {"goodsname", "双人招牌套餐"},
                  {"indexpic", "http://pic.test/a.jpg"},
                  {"salePirce", "98"},
                  {"marketPrice", "168"},
                  {"maxibuynum", "5"},
                  {"sid", "49100"},
                  {"sname", "江南小馆"},
                  {"simg", "http://pic.test/s.jpg"},
                  {"renjun", "68"},
                  {"goodsdescription", ""},
                  {"intro", ""},
                  {"purchaseinfo", "须知"},
                  {"url", "http://m.test/g?id=1"},
                  {"iscollection", "0"},
                  {"othershop", Json::array()}};
    // Each extra replaces the whole value under its key, nested arrays included; nothing is
    // merged. Passing null therefore leaves the key present with a null value.
    for (auto& [key, value] : extra.items()) goods[key] = value;
    return goods;
}

// Looks through the window's direct subviews and returns the detail text of the first alert found,
// or an empty string when there is none. An alert left over from an earlier step would be found
// before a newer one.
std::string alertMessage(const std::shared_ptr<UIWindow>& window)
{
    for (const auto& view : window->subviews())
        if (auto alert = std::dynamic_pointer_cast<RQAlertView>(view)) return alert->detailLab()->text();
    return "";
}

// Shared base of the page tests. The usual order is to script the replies, open the page, check
// its rows, replace the target screens by recorders, tap, and then read "opened" or sent().
class MerchantsTest : public MallTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the request layer and the screens that open()
        // makes by name. Toasts are cleared because tests compare the complete list of toast
        // texts.
        MallTest::SetUp();
        api::registerRequestLayer();
        groupbuy::registerMerchantGroupBuyScreens();
        resetToasts();
    }
    // Replaces the named screens by recording makers.
    void recordAll(std::initializer_list<const char*> names)
    {
        // The replaced name no longer makes the real screen, so a test that needs the real page
        // has to open it before recording that name.
        for (const char* name : names) record(name);
    }
    // Makes the screen through the registry, as the app's own navigation by name does, shows it
    // and pumps once so that its first requests are answered. Replies must be scripted before this
    // call. T has to match the registered class, otherwise the cast yields null.
    template <class T> std::shared_ptr<T> open(const char* className, const Json& arguments)
    {
        auto page = std::dynamic_pointer_cast<T>(ScreenRegistry::make(className, arguments));
        show(page);
        pump();
        return page;
    }
    // Parameters of the recorded calls with this name, in the order they were sent, so [0] is the
    // first call and back() the latest.
    std::vector<Json> sent(const char* call) { return sentParameters(transport(), call); }
};

// ---- records and rows

// Guards who is shown as the reviewer and which pictures a review has.
TEST(GroupBuyRecords, ReviewerNameAndPictures)
{
    // Just the value 1, as text or as a number, reveals the name. Zero, text that is not a number
    // and null all fall back to the anonymous caption.
    for (const auto& [showname, shown] : std::vector<std::pair<Json, std::string>>{
             {"1", "读者"}, {1, "读者"}, {"0", "匿名用户"}, {"abc", "匿名用户"}, {nullptr, "匿名用户"}}) {
        RQCommentModel model;
        model.initWithDictionary({{"username", "读者"}, {"showname", showname}});
        EXPECT_EQ(model.shownName(), shown) << showname.dump();
    }
    RQCommentModel model;
    // A value without a comma yields no pictures, while a list of six names yields all six. The
    // same model is filled twice, so the second call also shows that the pictures follow the
    // newest record.
    model.initWithDictionary({{"imglist", "a.png"}});
    EXPECT_TRUE(model.images().empty());
    model.initWithDictionary({{"imglist", "a1.png,a2.png,a3.png,a4.png,a5.png,a6.png"}});
    EXPECT_EQ(model.images().size(), 6u);
}

// Guards the rows of the review and group-buy sections (goods page three reviews, shop page two).
TEST(GroupBuyRecords, SectionRows)
{
    // The expected rows are two fixed ones, then the reviews up to the shown limit, then one more
    // if there are none or more than the limit. For 4 reviews with 3 shown that is 2 + 3 + 1 = 6;
    // for 3 of 3 it is 5; for none it is 2 + 0 + 1 = 3.
    struct Case {
        std::size_t n, shown;
        long rows;
    } cases[] = {{0, 3, 3}, {1, 3, 3}, {3, 3, 5}, {4, 3, 6}, {9, 3, 6}, {0, 2, 3}, {2, 2, 4}, {3, 2, 5}};
    for (const auto& c : cases) EXPECT_EQ(groupbuy::reviewRows(c.n, c.shown), c.rows) << c.n << "/" << c.shown;
    // One heading plus at most three deals, and nothing at all without deals: 1 gives 2 rows, 3
    // gives 4, and 4 still gives 4.
    for (const auto& [m, rows] : std::vector<std::pair<std::size_t, long>>{{0, 0}, {1, 2}, {3, 4}, {4, 4}})
        EXPECT_EQ(groupbuy::groupBuyRows(m), rows) << m;
    // The arguments are row, number of reviews and shown limit. With 4 reviews and 3 shown, rows 2
    // to 4 are reviews and row 5 is the link to all of them. With exactly 3 reviews there is no
    // such row, so row 5 is refused.
    EXPECT_TRUE(groupbuy::ReviewSection::isAllReviews(5, 4, 3));
    EXPECT_FALSE(groupbuy::ReviewSection::isAllReviews(4, 4, 3));
    EXPECT_FALSE(groupbuy::ReviewSection::isAllReviews(5, 3, 3));
}

// Guards the shared link: "userid" joins with "&" when the address already has a query.
TEST(GroupBuyRecords, ShareLinkKeepsTheQuery)
{
    // The user id is appended even when it is 0, so the link has the same form for every value.
    EXPECT_EQ(RQGoodsDetailVC::shareLink("http://m.test/g", 0), "http://m.test/g?userid=0");
    EXPECT_EQ(RQGoodsDetailVC::shareLink("http://m.test/g?id=7", 880), "http://m.test/g?id=7&userid=880");
}

// One cell is reused for all types, as a table would reuse it. Type 4 comes right after 3, so its
// empty text also proves that an unknown type clears the previous caption instead of leaving it.
TEST_F(MerchantsTest, MarkTypesAndNotes)
{
    UITableView table;
    auto mark = RQMarkCell::cellWithTableView(table);
    std::vector<std::string> texts;
    for (long type : {0, 1, 2, 3, 4, -1}) {
        mark->markType(type);
        texts.push_back(mark->markLab->text());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"套餐", "须知", "评价", "其他团购", "", ""}));
    auto notes = RQIntroducCell::cellWithTableView(table);
    notes->refershCell("第一行");
    // The height follows the text currently in the cell, so the one-line height has to be taken
    // before the cell is refreshed with three lines.
    const CGFloat one = notes->cellHeigh();
    notes->refershCell("第一行<br />第二行<br />第三行");
    EXPECT_EQ(notes->contentLab->text(), "第一行\r\n第二行\r\n第三行");
    EXPECT_GT(notes->cellHeigh(), one);
}

// ---- the goods page

// Guards the sections by what the record holds, and that the price bar appears with the goods.
TEST_F(MerchantsTest, GoodsPageSectionsFollowTheRecord)
{
    // This record has one branch and a description but an empty "intro". Its "purchaseinfo" is
    // filled, which shows that this field alone does not bring up the notes section.
    transport().on("", "get.goods.detial",
                   ScriptedReply::json(reply({goodsRecord(
                       {{"othershop", Json::array({{{"sname", "河滨店"}}})}, {"goodsdescription", "<p>套餐</p>"}})})));
    transport().on("", "get.merchantreply.list", ScriptedReply::json(reviewReply(4)));
    transport().on(
        "", "get.merchanttuan.list",
        ScriptedReply::json(reply({{{"goodsid", "2"}}, {{"goodsid", "3"}}, {{"goodsid", "4"}}, {{"goodsid", "5"}}})));
    auto page = open<RQGoodsDetailVC>("RQGoodsDetailVC", {{"goodsId", "49001"}, {"shopId", 49100}});
    auto table = page->myTableView();
    ASSERT_EQ(page->numberOfSectionsInTableView(*table), 6);
    std::vector<long> rows;
    for (long section = 0; section < 6; ++section) rows.push_back(page->numberOfRowsInSection(*table, section));
    // By section: the goods; the shop with its branch row; the description with its heading; no
    // notes, as "intro" is empty; 4 reviews with 3 shown, so 2 + 3 + 1 = 6; 4 deals cut to 3 plus
    // the heading.
    EXPECT_EQ(rows, (std::vector<long>{1, 2, 2, 0, 6, 4}));
    // Row 5 is the last of the six review rows. Its caption takes 23 from the server's average
    // record, not the 4 reviews that were loaded.
    auto more = std::dynamic_pointer_cast<RQMoreCell>(page->cellForRowAtIndexPath(*table, {4, 5}));
    ASSERT_TRUE(more);
    EXPECT_EQ(more->titleLab->text(), "查看全部23条评论 >>");
    EXPECT_EQ(page->bottomView()->leftLab()->text(), "￥98");
    EXPECT_EQ(sent("get.goods.detial")[0]["goodid"], "49001");
    // The shop id was handed over as a number and must go out as text.
    EXPECT_EQ(sent("get.merchanttuan.list")[0]["merchantid"], "49100");

    recordAll({"RQcommetListVC", "RQShopAddressVC", "RQShopDetailVC"});
    // Four taps but three screens: the link to all reviews, the branch row and the shop row each
    // open one, in this order.
    page->didSelectRowAtIndexPath(*table, {4, 5});
    page->didSelectRowAtIndexPath(*table, {4, 2});  // a review row opens nothing
    page->didSelectRowAtIndexPath(*table, {1, 1});
    page->didSelectRowAtIndexPath(*table, {1, 0});
    ASSERT_EQ(opened.size(), 3u);
    // The loaded reviews and the average travel with the tap, so the review list can show its
    // first page without asking again.
    EXPECT_EQ(opened[0].second["commentArray"].size(), 4u);
    EXPECT_EQ(opened[0].second["avg"], "4.5");
    EXPECT_EQ(opened[1].second["dataArray"][0]["sname"], "河滨店");
    // The shop page receives the shop's id under the key "goodsId"; the key name is the same as
    // for goods, but the value is 49100, not 49001.
    EXPECT_EQ(opened[2].second, (Json{{"goodsId", "49100"}, {"shopLogo", "http://pic.test/s.jpg"}}));
}

// Guards the empty forms: no branches, no package, notes by "intro", no reviews, no other deals.
TEST_F(MerchantsTest, GoodsPageWithoutExtras)
{
    // The reverse of the full record: "intro" is filled and "purchaseinfo" empty, and the notes
    // section still appears. So "intro" decides on it.
    transport().on("", "get.goods.detial",
                   ScriptedReply::json(reply({goodsRecord({{"intro", "规则"}, {"purchaseinfo", ""}})})));
    transport().on("", "get.merchantreply.list", ScriptedReply::json(reply({{{"list", Json::array()}}})));
    transport().on("", "get.merchanttuan.list", ScriptedReply::json(reply({})));
    auto page = open<RQGoodsDetailVC>("RQGoodsDetailVC", {{"goodsId", "49001"}});
    auto table = page->myTableView();
    std::vector<long> rows;
    for (long section = 0; section < 6; ++section) rows.push_back(page->numberOfRowsInSection(*table, section));
    // By section: the goods; the shop without a branch row; no description; the heading and the
    // notes; two fixed review rows plus the "no reviews" row; no deals and so no heading for them.
    EXPECT_EQ(rows, (std::vector<long>{1, 1, 0, 2, 3, 0}));
    // A section without rows must not keep its footer, or a gap would remain where the description
    // would have been.
    EXPECT_EQ(page->heightForFooterInSection(*table, 2), 0);
    auto none = std::dynamic_pointer_cast<RQMoreCell>(page->cellForRowAtIndexPath(*table, {4, 2}));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->titleLab->text(), "暂无评价");
    recordAll({"RQcommetListVC"});
    // The "no reviews" row uses the same cell class as the link to all reviews, so the tap has to
    // be told apart by the number of reviews and not by the cell.
    page->didSelectRowAtIndexPath(*table, {4, 2});
    EXPECT_TRUE(opened.empty());
}

// Guards the description against the merchant's HTML: a script (at once or on a timer) or a frame
// in "goodsdescription" replaced the description row with an outside page, with no tap.
TEST_F(MerchantsTest, NothingTheDescriptionStartsItselfNavigatesItAway)
{
    transport().on("", "get.merchantreply.list", ScriptedReply::json(reply({{{"list", Json::array()}}})));
    transport().on("", "get.merchanttuan.list", ScriptedReply::json(reply({})));
    for (const char* hostile : kSelfNavigatingHTML) {
        SCOPED_TRACE(hostile);
        // Requests of the previous pass are dropped, so the final check looks at this page's
        // traffic alone.
        transport().clearRecord();
        transport().once("", "get.goods.detial",
                         ScriptedReply::json(reply({goodsRecord({{"goodsdescription", std::string("<p>套餐</p>") + hostile}})})));
        auto page = open<RQGoodsDetailVC>("RQGoodsDetailVC", {{"goodsId", "49001"}});
        auto table = page->myTableView();
        // The description is row 1 of section 2, below its heading. The row is scrolled into view
        // because a table hands out live cells just for rows on screen, and the check needs the
        // web view that is really showing, not a fresh cell from the data source.
        table->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(1, 2), UITableViewScrollPositionTop, false);
        auto cell = std::dynamic_pointer_cast<RQGoodsWebCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 2)));
        ASSERT_TRUE(cell);
        // The first pump lets immediate scripts and frames run; moving the clock by one second and
        // pumping again gives the delayed ones their turn before the content is checked.
        pump();
        advance(1);
        pump();
        expectStillShows(*cell->webView, "<p>套餐</p>", transport());
    }
}

// Guards buying: a guest logs in; a limit of "0", "" or none is sold out; else the order screen.
TEST_F(MerchantsTest, BuyingByLimitAndSignIn)
{
    recordAll({"RQOrderInfoVC"});
    // Text zero, empty text and null must all count as sold out; just "5" leads on to the order
    // screen.
    for (const Json& limit : {Json("0"), Json(""), Json(nullptr), Json("5")}) {
        SCOPED_TRACE(limit.dump());
        opened.clear();
        transport().once("", "get.goods.detial", ScriptedReply::json(reply({goodsRecord({{"maxibuynum", limit}})})));
        auto page = open<RQGoodsDetailVC>("RQGoodsDetailVC", {{"goodsId", "49001"}});
        // The sign-in check comes before the limit: a guest is sent to the login even for goods
        // that are sold out. The same page is then used again after signing in.
        page->goBuy();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].first, "LoginViewController");
        signIn();
        opened.clear();
        page->goBuy();
        if (limit == Json("5")) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].first, "RQOrderInfoVC");
            // The order screen gets the goods record itself, as the first entry of an array.
            EXPECT_EQ(opened[0].second["infoArray"][0]["goodsid"], "49001");
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(alertMessage(window), "此商品已经售完");
        }
        // Every pass has to start as a guest. Without the logout and the cleared flag the next
        // goBuy() would skip the login and the first assertion of that pass would fail.
        RQUser::logout();
        NSUserDefaults::standardUserDefaults().setObject(false, "isLogin");
        advance(3);
    }
}

// Guards the favourite: "state" 1 toggles the button; another state shows the server's "msg".
TEST_F(MerchantsTest, FavouriteTogglesOnAcceptance)
{
    signIn();
    transport().on("", "get.goods.detial", ScriptedReply::json(reply({goodsRecord()})));
    auto page = open<RQGoodsDetailVC>("RQGoodsDetailVC", {{"goodsId", "49001"}});
    transport().once("", "set.member.collection", ScriptedReply::json(reply({{{"state", 1}}})));
    page->collectGoods();
    pump();
    EXPECT_TRUE(page->otherBtn()->selected());
    // The second tap would switch the favourite off, but state 0 refuses it, so the button must
    // stay selected.
    transport().once("", "set.member.collection",
                     ScriptedReply::json(reply({{{"state", 0}, {"msg", "收藏已达上限"}}})));
    page->collectGoods();
    pump();
    EXPECT_TRUE(page->otherBtn()->selected());
    // The first toast is the page's own text, since that reply carries no "msg"; the second is the
    // server's message word for word.
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"收藏成功", "收藏已达上限"}));
    EXPECT_EQ(sent("set.member.collection")[0]["connectid"], "49001");
}

// ---- the review list

// Guards the paging: 10 handed over, 10 then 4 from the server, a pull back to the first page,
// and a failed page (transport or envelope) that keeps the index and shows no end.
TEST_F(MerchantsTest, ReviewListPages)
{
    // Ten reviews are exactly one full page, so the list assumes there may be more: it keeps its
    // refresh footer and will ask for page 2 next.
    Json handed = Json::array();
    for (const auto& one : reviews(10)) handed.push_back(one);
    auto list = open<RQcommetListVC>(
        "RQcommetListVC", {{"commentArray", handed}, {"isShop", false}, {"commentId", "49001"}, {"avg", "4.8"}});
    auto table = list->myTableView();
    EXPECT_EQ(list->headView()->commentLab->text(), "4.8分");
    EXPECT_TRUE(table->refreshFooter());

    // Two kinds of failure follow each other: no connection, then an answer whose envelope is not
    // valid. Neither may move the index or be taken for an empty last page.
    transport().once("", "get.merchantreply.list", ScriptedReply::failure(HttpError::NotConnectedToInternet));
    list->loadData();
    pump();
    transport().once("", "get.merchantreply.list", ScriptedReply::json({{"data", "no"}}));
    list->loadData();
    pump();
    EXPECT_EQ(list->pageIndex, 2);
    EXPECT_NE(table->tableFooterView(), list->lastView());

    transport().once("", "get.merchantreply.list", ScriptedReply::json(reviewReply(10, 10)));
    list->loadData();
    pump();
    transport().once("", "get.merchantreply.list", ScriptedReply::json(reviewReply(4, 20)));
    list->loadData();
    pump();
    // 10 handed over + 10 + 4 = 24. The index moves on after each accepted page, from 2 to 3 to 4,
    // and the last page having fewer than ten rows is what ends the list.
    EXPECT_EQ(list->numberOfRowsInSection(*table, 0), 24);
    EXPECT_EQ(list->pageIndex, 4);
    EXPECT_EQ(table->tableFooterView(), list->lastView());
    EXPECT_FALSE(table->refreshFooter());
    const auto pages = sent("get.merchantreply.list");
    // Both failed attempts are among the four calls. The third call still asks for page 2, because
    // the failures did not advance the index, and the fourth asks for page 3. The goods id fills
    // "goodsid" and leaves "merchantid" empty.
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[2], (Json{{"goodsid", "49001"}, {"merchantid", ""}, {"pageindex", "2"}, {"pagesize", "10"}}));
    EXPECT_EQ(pages[3]["pageindex"], "3");

    // No new reply is scripted and nothing is pumped, so the ten rows can be shown at once from
    // the reviews handed over. The index goes back to 2 to match them.
    list->refershData();
    EXPECT_EQ(list->numberOfRowsInSection(*table, 0), 10);
    EXPECT_EQ(list->pageIndex, 2);
}

// One review is less than a page of ten, so the end is shown without a request. With "isShop" set
// the id must travel as "merchantid" and "goodsid" stays empty.
TEST_F(MerchantsTest, ShortHandedPageEndsAtOnceAndShopIdsGoAsMerchant)
{
    Json handed = Json::array({review(1, "0")});
    auto list =
        open<RQcommetListVC>("RQcommetListVC", {{"commentArray", handed}, {"isShop", true}, {"commentId", "49100"}});
    auto table = list->myTableView();
    EXPECT_EQ(table->tableFooterView(), list->lastView());
    EXPECT_FALSE(table->refreshFooter());
    // Without an "avg" argument the heading falls back to 0.0 rather than staying blank.
    EXPECT_EQ(list->headView()->commentLab->text(), "0.0分");
    auto row = std::dynamic_pointer_cast<RQCommentCell>(list->cellForRowAtIndexPath(*table, {0, 0}));
    EXPECT_EQ(row->goodsNameLab->text(), "匿名用户");
    // Called directly, loading still sends a request although the end is shown; that is used here
    // to read the parameters.
    list->loadData();
    pump();
    EXPECT_EQ(sent("get.merchantreply.list")[0]["merchantid"], "49100");
    EXPECT_EQ(sent("get.merchantreply.list")[0]["goodsid"], "");
}

// ---- the shop page

// Guards the shop page: no id asks for nothing; an id asks for it, and its deals open with it.
TEST_F(MerchantsTest, ShopPageByItsId)
{
    // This has to run before the replies are scripted and the second page is opened, because it
    // checks that the transport has recorded no request at all.
    auto none = open<RQShopDetailVC>("RQShopDetailVC", Json::object());
    EXPECT_TRUE(transport().requests().empty());

    transport().on("", "get.merchant.detial",
                   ScriptedReply::json(reply(
                       {{{"list", {{"name", "江南小馆"}, {"renjun", "68"}, {"bewrite", ""}}}, {"shopcount", "3"}}})));
    transport().on("", "get.merchantreply.list", ScriptedReply::json(reviewReply(3)));
    transport().on("", "get.merchanttuan.list", ScriptedReply::json(reply({{{"goodsid", "49002"}}})));
    auto page = open<RQShopDetailVC>("RQShopDetailVC", {{"goodsId", "49100"}});
    auto table = page->myTableView();
    std::vector<long> rows;
    for (long section = 0; section < 4; ++section) rows.push_back(page->numberOfRowsInSection(*table, section));
    // By section: three rows for the shop, the last leading to its branches; none for section 1,
    // with "bewrite" empty; one deal plus its heading; 3 reviews with 2 shown here, so 2 + 2 + 1 =
    // 5.
    EXPECT_EQ(rows, (std::vector<long>{3, 0, 2, 5}));
    EXPECT_EQ(sent("get.merchant.detial")[0]["merchantid"], "49100");
    recordAll({"RQGoodsDetailVC", "RQShopAddressVC", "RQcommetListVC"});
    // Row 1 is the first deal, as row 0 is the heading. The last tap, on row 4 of the reviews, is
    // the link to all of them, since rows 2 and 3 hold the two reviews shown.
    page->didSelectRowAtIndexPath(*table, {2, 1});
    page->didSelectRowAtIndexPath(*table, {0, 2});
    page->didSelectRowAtIndexPath(*table, {3, 4});
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].second, (Json{{"goodsId", "49002"}, {"shopId", "49100"}}));
    // No list of branches is handed over here, unlike from the goods page; "isAllShop" with the
    // shop id makes the branch list ask for them itself.
    EXPECT_EQ(opened[1].second, (Json{{"isAllShop", true}, {"shopId", "49100"}}));
    EXPECT_EQ(opened[2].second["commentArray"].size(), 3u);
    EXPECT_EQ(opened[2].second["isShop"], true);
}

// ---- the branch list

TEST_F(MerchantsTest, BranchesHandedOverOrAskedFor)
{
    // Two branches handed over, one with a number and one whose "tel" has no digits. The second
    // must not offer a phone button.
    Json shops =
        Json::array({{{"sname", "中山路店"}, {"tel", "0571-8765 1180"}}, {{"sname", "河滨店"}, {"tel", "call me"}}});
    auto goods = open<RQShopAddressVC>("RQShopAddressVC", {{"dataArray", shops}});
    auto table = goods->myTableView();
    EXPECT_EQ(goods->headView()->titleLab->text(), "2店通用");
    // A list that was handed over is complete, so no request may go out.
    EXPECT_TRUE(transport().requests().empty());
    auto first = std::dynamic_pointer_cast<RQTShopAddressCell>(goods->cellForRowAtIndexPath(*table, {0, 0}));
    auto second = std::dynamic_pointer_cast<RQTShopAddressCell>(goods->cellForRowAtIndexPath(*table, {0, 1}));
    EXPECT_EQ(first->nameLab->text(), "中山路店");
    EXPECT_FALSE(first->phoneBtn->hidden());
    EXPECT_TRUE(second->phoneBtn->hidden());

    auto application = UIApplication::sharedApplication();
    application->openableSchemes.insert("telprompt");
    // The tapped number is kept until the sheet is answered. Index -1 opens nothing; index 1
    // dials. The space is dropped and the hyphen kept: "0571-8765 1180" becomes "0571-87651180".
    goods->shopAddressCellClickPhone("0571-8765 1180");
    QJActionSheet sheet;
    goods->didClickedItem(sheet, -1, nullptr);
    EXPECT_TRUE(application->openedURLs.empty());
    goods->didClickedItem(sheet, 1, nullptr);
    EXPECT_EQ(application->openedURLs, (std::vector<std::string>{"telprompt://0571-87651180"}));

    // Records from the server name a branch under "name", not "sname", and the title uses another
    // wording than for a list handed over.
    transport().on("", "get.square.shopbrandname",
                   ScriptedReply::json(reply({{{"name", "一店"}}, {{"name", "二店"}}, {{"name", "三店"}}})));
    auto brand = open<RQShopAddressVC>("RQShopAddressVC", {{"isAllShop", true}, {"shopId", "49100"}});
    EXPECT_EQ(brand->headView()->titleLab->text(), "共3家分店");
    EXPECT_EQ(sent("get.square.shopbrandname")[0], (Json{{"shopid", "49100"}}));
    // Asked for all branches but without a shop id, the page sends nothing, so the count stays at
    // the one call made before.
    open<RQShopAddressVC>("RQShopAddressVC", {{"isAllShop", true}});
    EXPECT_EQ(sent("get.square.shopbrandname").size(), 1u);
}

// ---- a category's goods

TEST_F(MerchantsTest, CategoryGoodsPages)
{
    // Ten goods fill one page, so after opening the index stands at 2.
    std::vector<Json> page;
    for (int i = 0; i < 10; ++i) page.push_back({{"goodsid", std::to_string(i)}, {"msid", "31"}});
    transport().once("", "get.goods.list", ScriptedReply::json(reply(page)));
    auto list = open<RQRecomentListVC>("RQRecomentListVC", {{"goodsListId", 1}, {"titleName", "美食"}});
    auto table = list->myTableView();
    EXPECT_EQ(list->numberOfRowsInSection(*table, 0), 10);
    EXPECT_EQ(list->pageIndex, 2);
    transport().once("", "get.goods.list", ScriptedReply::failure(HttpError::TimedOut));
    list->loadMoreData();
    pump();
    // An empty but accepted page is different from the timeout before it: it adds no rows yet
    // moves the index from 2 to 3.
    transport().once("", "get.goods.list", ScriptedReply::json(reply({})));
    list->loadMoreData();
    pump();
    EXPECT_EQ(list->numberOfRowsInSection(*table, 0), 10);
    EXPECT_EQ(list->pageIndex, 3);
    const auto calls = sent("get.goods.list");
    // A plain category id goes out as "coulmntype" with "place" empty, turned from a number into
    // text.
    EXPECT_EQ(calls[0], (Json{{"coulmntype", "1"},
                              {"place", ""},
                              {"pageIndex", "1"},
                              {"pageSize", "10"},
                              {"picwidth", "600"},
                              {"picheight", "280"}}));
    // The call after the timeout repeats page 2, so no page is skipped by a failure.
    EXPECT_EQ(calls[1]["pageIndex"], "2");
    EXPECT_EQ(calls[2]["pageIndex"], "2");
    recordAll({"RQGoodsDetailVC"});
    list->didSelectRowAtIndexPath(*table, {0, 3});
    // The goods id comes from the tapped row, and the shop id from that record's "msid".
    EXPECT_EQ(opened.back().second, (Json{{"goodsId", "3"}, {"shopId", "31"}}));

    // With "recomment" set the same argument goes out as "place" instead, and "coulmntype" stays
    // empty.
    auto recommended = open<RQRecomentListVC>("RQRecomentListVC", {{"goodsListId", "5"}, {"recomment", true}});
    EXPECT_EQ(sent("get.goods.list").back()["place"], "5");
    EXPECT_EQ(sent("get.goods.list").back()["coulmntype"], "");
}

// ---- the review composer

Json order(Json extra = Json::object())
{
    // The order as the composer gets it: its id, the shop and one line of goods. Extras replace
    // whole values, so an empty "OrderItem" removes the line entirely.
    Json record = {{"orderid", "TG49001"},
                   {"mshopid", "49100"},
                   {"OrderItem", Json::array({{{"ProductID", "49001"}, {"ProductName", "双人招牌套餐"}}})}};
    for (auto& [key, value] : extra.items()) record[key] = value;
    return record;
}

// Adds a way to open the composer on an order and to load sample photos; the tests then fill in
// text, stars and photos as a member would and call submit().
class ComposerTest : public MerchantsTest {
protected:
    std::shared_ptr<RQCommentVC> composer(const Json& record = order())
    {
        auto page = open<RQCommentVC>("RQCommentVC", {{"model", record}});
        // Touches on the stars are placed by the star width, so the table is laid out before the
        // page is handed to the test.
        page->myTableView()->layoutIfNeeded();
        return page;
    }
    static std::shared_ptr<UIImage> photo(const char* file)
    {
        // The path starts from the source directory, so the photos are found whatever directory
        // the tests run from.
        return UIImage::imageWithContentsOfFile(std::string(build::kSourceDir) + "/standin/data/pictures/" + file);
    }
};

// Guards the checks in order: a guest logs in, then the text, then the score (a drag counts).
TEST_F(ComposerTest, ChecksBeforeSending)
{
    auto page = composer();
    // Each submit stops at the first check that fails: login for the guest, then missing text,
    // then missing score. The toast list at the end proves this order and that each one spoke
    // once.
    page->submit();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "LoginViewController");
    signIn();
    page->submit();
    // Two spaces pass the text check, as just an empty text is refused, and they are later sent
    // unchanged.
    page->textView->setText("  ");
    page->submit();
    // Two and a half star widths lie within the third star, so the score is rounded up to 3.
    page->headView()->starView->dragAt(page->headView()->starView->starWidth * 2.5);
    transport().on("", "set.merchantreply.list", ScriptedReply::json(reply({{{"state", 1}}})));
    page->submit();
    pump();
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"请输入评论内容", "请打分", "评论成功"}));
    const auto sentReview = sent("set.merchantreply.list");
    ASSERT_EQ(sentReview.size(), 1u);
    EXPECT_EQ(sentReview[0]["totalfen"], "3");
    EXPECT_EQ(sentReview[0]["comment"], "  ");
    EXPECT_EQ(sentReview[0]["imglist"], "");
    EXPECT_EQ(sentReview[0]["showname"], "1");
}

// Guards an order without its first line: nothing is sent.
TEST_F(ComposerTest, IncompleteOrderSendsNothing)
{
    signIn();
    auto page = composer(order({{"OrderItem", Json::array()}}));
    // Text and score are filled in first so that the earlier checks pass and just the missing
    // order line can stop the sending.
    page->textView->setText("好");
    page->headView()->starView->tapAt(1);
    page->submit();
    pump();
    EXPECT_TRUE(sent("set.merchantreply.list").empty());
}

// Guards the uploads: paths in photo order whatever order they finish in; one review, and a
// second submit while it runs is ignored; a failed upload keeps the input and allows a retry.
TEST_F(ComposerTest, PhotosUploadInOrderAndFailuresKeepTheInput)
{
    signIn();
    auto page = composer();
    page->textView->setText("好吃");
    // Three and a half widths fall in the fourth star, giving 4. selectName() then switches the
    // name off, which is why "showname" is "0" below.
    page->headView()->starView->tapAt(page->headView()->starView->starWidth * 3.5);
    page->selectName();
    page->photoArray = {photo("goods-cake.jpg"), photo("goods-mug.jpg")};
    transport().once("", "set.picture.add", ScriptedReply::json(reply({{{"path", "/up/1.jpg"}}})));
    transport().once("", "set.picture.add", ScriptedReply::json(reply({{{"path", "/up/2.jpg"}}})));
    transport().on("", "set.merchantreply.list", ScriptedReply::json(reply({{{"state", 0}, {"msg", "已评价"}}})));
    // Replies are held back so that both uploads are still running when the second submit comes.
    // If that one were not ignored, four uploads would be seen instead of two.
    transport().setHolding(true);
    page->submit();
    page->submit();
    pump();
    ASSERT_EQ(transport().requestsNamed("set.picture.add").size(), 2u);
    // Holding ends before the releases, so the review call that follows the uploads is answered
    // without being released itself.
    transport().setHolding(false);
    // The second photo finishes first. The review must wait for the other one, and its paths must
    // follow the photo order, not the order of arrival.
    transport().release(1);
    pump();
    EXPECT_TRUE(sent("set.merchantreply.list").empty());
    transport().release(0);
    pump();
    const auto reviewSent = sent("set.merchantreply.list");
    ASSERT_EQ(reviewSent.size(), 1u);
    EXPECT_EQ(reviewSent[0]["imglist"], "/up/1.jpg,/up/2.jpg");
    EXPECT_EQ(reviewSent[0]["totalfen"], "4");
    EXPECT_EQ(reviewSent[0]["showname"], "0");
    // State 0 shows the server's message instead of success and ends the submitting state, so the
    // same page can send again.
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"已评价"}));
    EXPECT_FALSE(page->isSubmitting());

    // The upload answer now has a state of 0 and no path. One failed upload is enough to stop the
    // review, while text and both photos stay for another try.
    transport().on("", "set.picture.add", ScriptedReply::json(reply({{{"state", 0}}})));
    page->submit();
    pump();
    EXPECT_EQ(toastTexts().back(), "图片上传失败");
    EXPECT_EQ(page->textView->text(), "好吃");
    EXPECT_EQ(page->photoArray.size(), 2u);
    EXPECT_FALSE(page->isSubmitting());
}

// ---- the web shop page

TEST_F(MerchantsTest, WebShopReloadsAfterAFailure)
{
    // The address comes from the environment and has to be set before the page is made. The
    // scripted reply further down is registered for exactly the same address, query included.
    setenv("NEARWELL_WEB_SHOP", "http://shop.outside.test/?userid=1000&wfr=c", 1);
    // The first load runs without a network, which is what brings up the reload button.
    transport().setNetworkAvailable(false);
    auto shop = open<ShopViewController>("ShopViewController", Json::object());
    pump();
    ASSERT_TRUE(shop->reloadBtn);
    EXPECT_TRUE(shop->reloadBtn->superview());
    EXPECT_EQ(shop->reloadBtn->titleForState(UIControlStateNormal), "点击重新加载");
    transport().setNetworkAvailable(true);
    transport().onURL("http://shop.outside.test/?userid=1000&wfr=c",
                      ScriptedReply::text("<html><body>晚报微店</body></html>", "text/html"));
    // The old web view is kept to compare: reloading replaces it with a new one instead of reusing
    // the failed one.
    auto first = shop->webView;
    shop->clikedReloadButton();
    // The button goes away at the tap, before the answer arrives, and must still be gone once the
    // page has loaded.
    EXPECT_FALSE(shop->reloadBtn->superview());
    pump();
    EXPECT_NE(shop->webView, first);
    EXPECT_FALSE(shop->reloadBtn->superview());
    EXPECT_TRUE(shop->reloadBtn->selected());
    unsetenv("NEARWELL_WEB_SHOP");
}

// ---- against the stand-in

class MerchantsStandinTest : public StandinFixture<MerchantsTest> {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        app::registerModelClasses();
    }
};

// A review with two photos: two uploads, then the review with both paths, as the stand-in
// recorded the calls; the composer returns to the root.
// A used group-buy order of the stand-in's fixture member (a review names an order the member holds).
constexpr const char* kHeldOrder = "TG2026121642103";

TEST_F(MerchantsStandinTest, ReviewWithTwoPhotos)
{
    signIn();
    // The review is sent under the stored user's id, so the stored user is set to 10086, which is
    // checked again in the recorded call.
    RQUser::saveUserInfo({{"userid", "10086"}});
    // The composer is pushed onto a root page, so its return after a successful review can be seen
    // as one remaining controller.
    auto root = UIViewController::make<UIViewController>();
    auto navigation = show(root);
    auto page = std::dynamic_pointer_cast<RQCommentVC>(
        ScreenRegistry::make("RQCommentVC", {{"model", order({{"orderid", kHeldOrder}})}}));
    navigation->pushViewController(page, false);
    pump();
    page->textView->setText("醋鱼酸甜适中");
    page->headView()->starView->tapAt(page->headView()->starView->starWidth * 4.5);
    // The photos go in through the picker's callback, not straight into photoArray, so that taking
    // over a picked image is covered as well.
    for (const char* file : {"goods-cake.jpg", "goods-mug.jpg"}) {
        ImagePickerInfo info;
        info.originalImage = PickedImage{std::string(build::kSourceDir) + "/standin/data/pictures/" + file};
        auto picker = UIViewController::make<UIImagePickerController>();
        page->didFinishPickingMediaWithInfo(*picker, info);
    }
    ASSERT_EQ(page->photoArray.size(), 2u);
    page->submit();
    // The answers come from a running server, so the test waits up to ten seconds for the composer
    // to leave.
    ASSERT_TRUE(pumpUntil([&] { return navigation->viewControllers().size() == 1; }, 10.0));
    std::vector<std::string> methods;
    Json params;
    for (const auto& call : server->calls()) {
        methods.push_back(call.value("Method", ""));
        if (methods.back() == "set.merchantreply.list") params = call.value("params", Json::object());
    }
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "set.picture.add"), 2);
    // The parameters stay null if no review call was recorded; stopping here keeps the lookups
    // below from running on a value that is not an object.
    ASSERT_TRUE(params.is_object());
    // Each photo is kept under an address of its own (the two travel side by side, in either order).
    const std::string imglist = params.value("imglist", "");
    const auto kept = keptPictures(*server, imglist);
    ASSERT_EQ(kept.size(), 2u) << imglist;
    EXPECT_NE(kept[0], kept[1]);
    // Compares the whole string, so the two paths must be joined by one comma with nothing before,
    // between or after them.
    EXPECT_EQ(imglist, kept[0] + "," + kept[1]);
    for (const auto& picture : kept) EXPECT_TRUE(picture.ends_with(".jpg")) << picture;
    // Four and a half star widths fall in the fifth star, hence 5.
    EXPECT_EQ(params.value("totalfen", ""), "5");
    EXPECT_EQ(params.value("orderid", ""), kHeldOrder);
    EXPECT_EQ(params.value("userid", ""), "10086");
    EXPECT_EQ(toastTexts().back(), "评论成功");
}

// Every goods the recommend page shows as a tile or a row (its places "204" and "205") opens a
// goods page filled with that goods, not an empty one.
TEST_F(MerchantsStandinTest, RecommendedGoodsOpenTheirOwnDetail)
{
    auto navigation = show(UIViewController::make<UIViewController>());
    for (const char* place : {"204", "205"}) {
        std::vector<std::shared_ptr<RQGoodsListModel>> goods;
        RQModel::postParames<RQGoodsListModel>({{"place", place}}, "get.goods.list",
                                               [&](auto records, auto) { goods = std::move(records); });
        // An empty list also fails here, after the wait, so a place without goods cannot pass by
        // having nothing to check.
        ASSERT_TRUE(pumpUntil([&] { return !goods.empty(); }, 10.0)) << place;
        for (const auto& tile : goods) {
            SCOPED_TRACE(tile->goodsid);
            auto page = std::dynamic_pointer_cast<RQGoodsDetailVC>(
                ScreenRegistry::make("RQGoodsDetailVC", {{"goodsId", tile->goodsid}, {"shopId", tile->msid}}));
            navigation->pushViewController(page, false);
            // The page has no goods until its own request is answered, so the comparison with the
            // tile has to wait for that.
            ASSERT_TRUE(pumpUntil([&] { return page->goods() != nullptr; }, 10.0));
            EXPECT_EQ(page->goods()->goodsid, tile->goodsid);
            EXPECT_EQ(page->goods()->goodsname, tile->goodsname);
            EXPECT_EQ(page->goods()->salePirce, tile->salePirce);
            EXPECT_FALSE(page->goods()->indexpic.empty());
            // Each page is popped before the next is pushed, so the root stays the only page
            // beneath and pages do not pile up over the loop.
            navigation->popViewControllerAnimated(false);
            pump();
        }
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
