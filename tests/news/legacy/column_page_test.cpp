/*
 * Checks the legacy column page from its rules up to the whole screen. The first tests call the
 * free functions that turn a column record into slot colours, link targets and partner addresses.
 * The page tests then script the sub-column, goods and news replies with serve(), build the page
 * with open() and call its table and tap handlers directly. Screens that the page would push are
 * replaced by ones that note their name and arguments in `opened`, so a test reads there what a
 * tap led to. serve() has to come before open(), since the page loads as it appears.
 */
#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "foundation/screens/row_registry.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "news/home/dovuza_view_controller.hpp"
#include "news/legacy/cells/three_news_cell.hpp"
#include "news/legacy/column/column_slots.hpp"
#include "news/legacy/column/tq_channel_detail_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/device/location.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "tests/api/api_test.hpp"
#include "tests/news/legacy/legacy_news_test.hpp"
#include "tests/news/legacy/legacy_replies.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
namespace legacy = news::legacy;

using legacy_replies::envelope;

// The sub-column at outsideAt is marked as an outside link but has an empty address; the others
// are unmarked and do have one. The default of -1 matches no index, so nothing is marked.
Json subColumnsOf(int count, int outsideAt = -1)
{
    Json rows = Json::array();
    for (int i = 0; i < count; ++i)
        rows.push_back({{"mobilecolumnid", 60 + i}, {"mobilecolumnname", "子栏目" + std::to_string(i)},
                        {"isoutlink", i == outsideAt ? 1 : 0}, {"outlink", i == outsideAt ? "" : "http://x.example/" + std::to_string(i)}});
    return rows;
}

Json goodsFrom(int from, int count)
{
    Json rows = Json::array();
    for (int i = from; i < from + count; ++i) rows.push_back({{"goodsid", i}, {"goodsname", "商品" + std::to_string(i)}});
    return rows;
}

// The three article types differ so that each news opens a different screen, which lets the tap
// test tell them apart.
Json columnNews()
{
    return Json::array({{{"newsid", 1}, {"tlilte", "第一条"}, {"articletype", 0}},
                        {{"newsid", 2}, {"tlilte", "第二条"}, {"articletype", 10}},
                        {{"newsid", 3}, {"tlilte", "第三条"}, {"articletype", 5}}});
}

using legacy_replies::paramsOf;

// ---- slot and link rules

TEST(ColumnSlotRules, StyleColoursComeFromOffsetSixOrFallBackToTheFixedThree)
{
    // Guards the slot colours: a short or malformed style counts as empty instead of failing.
    struct Case {
        std::string style;
        std::optional<std::string> colour;
    } cases[] = {{"color:#E60006;", "#E60006"}, {"color:#e60006", "#e60006"}, {"color:#E6000", std::nullopt},
                 {"", std::nullopt}, {"colour:E600066", std::nullopt}, {"color:#GG0006;", std::nullopt}};
    // Seven characters are taken from offset six and must be "#" and six hex digits.
    // "color:#E6000" is one character short, "colour:E600066" has ":" at offset six, and G is no
    // hex digit. Letter case is kept as written.
    for (const auto& c : cases) EXPECT_EQ(legacy::slotStyleColour(c.style), c.colour) << c.style;
    // The empty fourth style does no harm, because the compact layout needs just the first three.
    EXPECT_EQ(legacy::compactSlotColours({"color:#111111", "color:#222222", "color:#333333", ""}),
              (std::vector<std::string>{"#111111", "#222222", "#333333"}));
    // One unusable style among the three discards the other two as well: the fixed colours replace
    // the whole set, so the two sources never mix.
    EXPECT_EQ(legacy::compactSlotColours({"color:#111111", "", "color:#333333"}),
              (std::vector<std::string>{"#800080", "#33CCCC", "#99CC00"}));
    EXPECT_EQ(legacy::compactSlotColours({"color:#111111", "short", "color:#333333"}),
              (std::vector<std::string>{"#800080", "#33CCCC", "#99CC00"}));
}

TEST(ColumnSlotRules, ASlotLinkOpensByItsTypeOrAsAWebAddress)
{
    // Guards the slot taps: each link type's screen and arguments, the key per tag, a missing link.
    const Json column = {{"mobilecolumnid", 31},
                         {"positionurl", R"({"type":"goodsdetail","id":700})"},
                         {"positionurl2", R"({"type":"shopdetail","id":88})"},
                         {"positionurl3", R"({"type":"goodslist","id":5})"},
                         {"positionurl4", R"({"type":"shoplist","id":9})"}};
    struct Case {
        long tag;
        std::string className;
        Json arguments;
    } cases[] = {
        {2014, "GoodsDetailViewController", {{"dataDic", {{"type", "goodsdetail"}, {"id", 700}}}}},
        {2015, "SellerDetailViewController", {{"goodID", "88"}, {"strType", "1"}}},
        {2016, "GoodsListViewController", {{"place", "5"}, {"dataDic", column}, {"strType", "1"}}},
        {2017, "SellerListViewController", {{"dataDic", {{"mobilecolumnid", 9}}}}},
    };
    // The numeric id takes a different form for each target: goods details get the whole link
    // object, shop details the string "88", the goods list the string "5" together with the
    // column, and the shop list a small record with 9 as its "mobilecolumnid". The receiving
    // screens depend on these forms, so the arguments are compared in full.
    for (const auto& c : cases) {
        auto target = legacy::slotLinkTarget(column, c.tag);
        ASSERT_TRUE(target) << c.tag;
        EXPECT_EQ(target->className, c.className);
        EXPECT_EQ(target->arguments, c.arguments) << c.tag;
    }
    auto web = legacy::slotLinkTarget({{"positionurl2", "http://shop.example/a"}}, 2015);
    ASSERT_TRUE(web);
    EXPECT_EQ(web->className, "KWAdViewController");
    EXPECT_EQ(web->arguments["URL"], "http://shop.example/a");
    // Tag 2015 reads "positionurl2"; the link under "positionurl" belongs to another slot and must
    // not be used in its place.
    EXPECT_FALSE(legacy::slotLinkTarget({{"positionurl", "x"}}, 2015));
}

TEST(ColumnSlotRules, AnEditorsLinkWithAMissingOrMistypedKeyOpensNothingAndSaysSo)
{
    // Guards hand-typed object links: a missing "id" once read past the end of the parsed link.
    struct Case {
        const char* link;
        const char* opens;  // nullptr: nothing
    } cases[] = {
        {R"({"type":"shoplist"})", nullptr},
        {R"({"type":"shopdetail"})", nullptr},
        {R"({"type":"goodslist"})", nullptr},
        {R"({"type":"goodsdetail"})", nullptr},
        {R"({"type":"shoplist","ID":9})", nullptr},
        {R"({"type":"shoplist","id":null})", nullptr},
        {R"({"type":"shoplist","id":"9a"})", nullptr},
        {R"({"type":"shoplist","id":9.5})", nullptr},
        {R"({"type":"shoplist","id":[9]})", nullptr},
        {R"({"tpye":"shoplist","id":9})", nullptr},
        {R"({"type":"shoplsit","id":9})", nullptr},
        {R"({"type":9,"id":9})", nullptr},
        {R"({})", nullptr},
        {R"({"type":"shoplist","id":"9"})", "SellerListViewController"},
        {R"({"type":"shopdetail","id":"88"})", "SellerDetailViewController"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so that a message from an earlier link cannot satisfy the
        // check.
        LogCapture log;
        auto target = legacy::slotLinkTarget({{"positionurl", c.link}}, 2014);
        if (!c.opens) {
            // A link that parses as an object is not treated as a web address when its type or id
            // is unusable. It opens nothing, and the log names the slot so that the editor's
            // mistake can be found.
            EXPECT_FALSE(target) << c.link;
            EXPECT_TRUE(log.contains("slot 2014's link")) << c.link;
        } else {
            ASSERT_TRUE(target) << c.link;
            EXPECT_EQ(target->className, c.opens) << c.link;
            // Ids written as digit strings are accepted, and without a complaint in the log.
            EXPECT_TRUE(log.messages().empty()) << c.link;
        }
    }
    EXPECT_EQ(legacy::slotLinkTarget({{"positionurl", R"({"type":"shopdetail","id":"88"})"}}, 2014)->arguments["goodID"], "88");
}

TEST(ColumnSlotRules, SlotLinkKeysFollowTheTag)
{
    // The first slot's key has no number; after that the suffix is the tag minus 2013, so 2017
    // gives 4.
    EXPECT_EQ(legacy::slotLinkKey(2014), "positionurl");
    EXPECT_EQ(legacy::slotLinkKey(2017), "positionurl4");
}

class ColumnLinkTest : public UiTest {};

TEST_F(ColumnLinkTest, ThePartnerLinkIsSignedOverTheRawNicknameAndEscapesIt)
{
    // Guards the partner link: password and sign as md5sum computes them, the nickname escaped only
    // in the address. Expected digests come from md5sum, not from our own code.
    EXPECT_EQ(legacy::partnerPassword("1024"), "02EA38BC335E25F83637EB8EFD2162FF");
    const std::string link = legacy::partnerLink("1024", "晚报 读者", "13800001111");
    // The nickname is escaped as UTF-8 bytes, with the space as %20 and not as a plus sign. The
    // sign is computed before that escaping, so signing the escaped form would give another
    // digest. The password in the address is the same value that partnerPassword returns for this
    // user id.
    EXPECT_EQ(link, "http://coop.tarnwick.example/m/coop/authorize?bno=20180001&bsecret=5f6592af6232037e0f31f2f513ede061"
                    "&userid=1024&username=%E6%99%9A%E6%8A%A5%20%E8%AF%BB%E8%80%85&mobile=13800001111"
                    "&password=02EA38BC335E25F83637EB8EFD2162FF&sign=BF9F02115A2C5D4C54900985031B019A");
}

TEST_F(ColumnLinkTest, AnOutsideTileAsksForLoginThenPhoneThenOpens)
{
    // Guards the outside-link order: guest, member without phone, own address, partner link.
    auto& defaults = NSUserDefaults::standardUserDefaults();
    // Counts on nothing being stored yet: without "isLogin" the visitor is a guest.
    EXPECT_EQ(legacy::outsideLinkStep("http://a.example").kind, legacy::OutsideLinkStep::Kind::AskLogin);
    defaults.setObject(true, "isLogin");
    defaults.setObject(Json{{"userid", "1024"}, {"Nolvet", "晚报 读者"}}, "infoDic");
    // Signed in but without "usermobile", so the phone is asked for before any address is
    // considered.
    EXPECT_EQ(legacy::outsideLinkStep("http://a.example").kind, legacy::OutsideLinkStep::Kind::AskPhone);
    defaults.setObject(Json{{"userid", "1024"}, {"Nolvet", "晚报 读者"}, {"usermobile", "13800001111"}}, "infoDic");
    auto own = legacy::outsideLinkStep("abcd");
    EXPECT_EQ(own.kind, legacy::OutsideLinkStep::Kind::Open);
    EXPECT_EQ(own.address, "abcd");
    // Length alone decides: the four characters of "abcd" count as an address of its own, while
    // "abc" and the empty string fall back to the partner link.
    EXPECT_EQ(legacy::outsideLinkStep("abc").address, legacy::partnerLink("1024", "晚报 读者", "13800001111"));
    EXPECT_EQ(legacy::outsideLinkStep("").address, legacy::partnerLink("1024", "晚报 读者", "13800001111"));
}

// ---- the page

class ColumnPageTest : public LegacyNewsTest {
protected:
    void SetUp() override
    {
        LegacyNewsTest::SetUp();
        LocationSimulator::reset();
        // Location stays off unless a test turns it on, so no fix arrives unasked and causes a
        // second goods request.
        LocationSimulator::setServicesEnabled(false);
        // The column page itself is not in this list, so open() still gets the real screen while
        // those it pushes are replaced.
        registerNotingScreens({"MoreChannelViewController", "SellerListViewController", "OutWebViewController",
                               "NVRNewsDetailViewController", "TQAtlasDetailViewController",
                               "TQInterviewViewController", "NewsListViewController", "LoginViewController",
                               "GoodsDetailViewController"},
                              opened);
    }
    void TearDown() override
    {
        // Row makers registered by a test may refer to its local variables, so they are dropped
        // here, even when the test stopped early at an assertion.
        RowRegistry::reset();
        LocationSimulator::reset();
        LegacyNewsTest::TearDown();
    }
    // These are standing replies, used again for each reload. A later on() for the same call takes
    // over, and once() steps in for a single request.
    void serve(const Json& subColumns, const Json& goods, const Json& news)
    {
        transport().on("", "get.nextcolumn.list", Reply::json(envelope(subColumns)));
        transport().on("", "get.goods.list", Reply::json(envelope(goods)));
        transport().on("", "get.news.list", Reply::json(envelope(news)));
    }
    std::shared_ptr<TQChannelDetailController> open(const std::string& type)
    {
        Json arguments = {{"dataDic", {{"mobilecolumnid", 31}, {"mobilecolumnname", "生活服务"}, {"bbsid", 12},
                                       {"bbscolumnname", "生活论坛"}}}};
        // An empty type leaves the argument out altogether, which selects the standard layout; "1"
        // selects the compact one.
        if (!type.empty()) arguments["typeStr"] = type;
        auto page = std::dynamic_pointer_cast<TQChannelDetailController>(ScreenRegistry::make("TQChannelDetailController", arguments));
        showAsRoot(page);
        return page;
    }
    // The label texts of the grid's tiles, in tile order.
    std::vector<std::string> tileTitles(TQChannelDetailController& page)
    {
        // The grid is made while its cell is being built, so the cell has to be asked for first.
        // Some callers ignore the titles and call this just to have the grid in place.
        page.cellForRowAtIndexPath(*page.myTableView, NSIndexPath::indexPathForRow(0, 0));
        std::vector<std::string> titles;
        if (!page.gridView) return titles;
        for (const auto& view : page.gridView->subviews())
            if (auto label = std::dynamic_pointer_cast<UILabel>(view)) titles.push_back(label->text());
        return titles;
    }
    // Class name and arguments of each screen, in the order they were opened.
    std::vector<std::pair<std::string, Json>> opened;
};

TEST_F(ColumnPageTest, TheGridEndsWithTheAllTileOnlyWhenMoreSubColumnsCome)
{
    // Guards the grid's last tile: 6 vs 7 (compact) and 8 vs 9 (standard) sub-columns.
    struct Case {
        std::string type;
        int count;
        std::size_t tiles;
        std::string last;
    } cases[] = {{"1", 6, 6, "子栏目5"}, {"1", 7, 6, "全部"}, {"", 8, 8, "子栏目7"}, {"2", 9, 8, "更多"}};
    // The last place is given up only when the sub-columns do not fit. In the compact layout six
    // fill six tiles, while seven show five and "全部"; in the standard layout eight fill eight,
    // while nine show seven and "更多".
    for (const auto& c : cases) {
        serve(subColumnsOf(c.count), goodsFrom(1, 2), columnNews());
        auto page = open(c.type);
        auto titles = tileTitles(*page);
        ASSERT_EQ(titles.size(), c.tiles) << c.count;
        EXPECT_EQ(titles.back(), c.last) << c.count;
        // The extra tile has no address of its own, so the list is one shorter than the tiles when
        // that tile is there.
        EXPECT_EQ(page->outsideAddresses.size(), c.last == "全部" || c.last == "更多" ? c.tiles - 1 : c.tiles);
        opened.clear();
        page->showChannelDetail(static_cast<long>(c.tiles - 1));
        ASSERT_EQ(opened.size(), 1u);
        // The index of the last tile leads to the full grid when sub-columns were left out, and
        // otherwise to that sub-column's own list.
        EXPECT_EQ(opened[0].first, c.count > static_cast<int>(c.tiles) ? "MoreChannelViewController" : "SellerListViewController");
    }
}

TEST_F(ColumnPageTest, SectionsAndHeightsFollowTheLayout)
{
    // Guards the two layouts: strip or none, the grid row by sub-column count, the news block only
    // in the compact layout, goods rows by screen height.
    serve(subColumnsOf(3), goodsFrom(1, 2), columnNews());
    auto compact = open("1");
    auto& table = *compact->myTableView;
    EXPECT_EQ(compact->stripView->frame().size.height, 0);
    // With no strip the table starts at 64; the standard layout's 36-point strip moves it to 100.
    EXPECT_EQ(table.frame().origin.y, 64);
    EXPECT_EQ(*compact->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0)), 62);
    EXPECT_EQ(*compact->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 1)), 103);
    EXPECT_EQ(*compact->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 2)), 216);
    EXPECT_EQ(*compact->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 3)), 80);
    EXPECT_EQ(*compact->heightForFooterInSection(table, 2), 12);
    tileTitles(*compact);
    // The grid view is two rows of 62 high even here, where three sub-columns need a table row of
    // just 62.
    EXPECT_EQ(compact->gridView->frame().size.height, 124);

    serve(subColumnsOf(5), Json::array(), columnNews());
    // Must come after serve(), whose standing goods reply it replaces. The table is made only once
    // goods have arrived, so the failure leaves the page without one.
    transport().on("", "get.goods.list", Reply::failure(HttpError::Code::TimedOut));
    auto standard = open("");
    ASSERT_FALSE(standard->myTableView) << "no table before a good goods reply";
    EXPECT_EQ(standard->stripView->frame().size.height, 36);
    auto strip = std::dynamic_pointer_cast<UIButton>(standard->stripView->viewWithTag(1316));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->titleForState(UIControlStateNormal), "生活论坛");
    transport().once("", "get.goods.list", Reply::json(envelope(goodsFrom(1, 1))));
    // The page has no table of its own yet, so a throwaway one stands in as the argument of the
    // refresh.
    standard->pullTableViewDidTriggerRefresh(*PullTableView::withStyle<PullTableView>(CGRect{}, UITableViewStylePlain));
    pump();
    ASSERT_TRUE(standard->myTableView);
    auto& plain = *standard->myTableView;
    EXPECT_EQ(plain.frame().origin.y, 100);
    EXPECT_EQ(*standard->heightForRowAtIndexPath(plain, NSIndexPath::indexPathForRow(0, 0)), 200);
    // News was served here too, so the height of 0 comes from the layout and not from missing
    // data.
    EXPECT_EQ(*standard->heightForRowAtIndexPath(plain, NSIndexPath::indexPathForRow(0, 2)), 0);
    EXPECT_EQ(*standard->heightForFooterInSection(plain, 2), 0);
    UIScreen::setProfile(ScreenProfile::phone55());
    // Only the 60-point part grows with the screen while the 20 stays fixed: 736 / 568 * 60 + 20
    // is about 97.7, against 80 on a 568-point screen.
    EXPECT_DOUBLE_EQ(*standard->heightForRowAtIndexPath(plain, NSIndexPath::indexPathForRow(0, 3)), 736.0 / 568 * 60 + 20);
}

TEST_F(ColumnPageTest, TheNewsBlockShowsNewsZeroTwoOneAndEmptyPanesTakeNoTap)
{
    // Guards the panes' order and a block of fewer than three news.
    serve(subColumnsOf(2), goodsFrom(1, 1), columnNews());
    auto page = open("1");
    auto cell = std::dynamic_pointer_cast<ThreeNewsCell>(page->cellForRowAtIndexPath(*page->myTableView, NSIndexPath::indexPathForRow(0, 2)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel1->text(), "第一条");
    EXPECT_EQ(cell->titleLabel2->text(), "第三条");
    EXPECT_EQ(cell->titleLabel3->text(), "第二条");
    ASSERT_TRUE(cell->leftTopLabel && cell->rightLabel);
    EXPECT_EQ(cell->leftTopLabel->superview(), cell->backImage1);
    // The argument is the place in the news list, not the pane: 2 opens the third news, although
    // the second pane shows it.
    page->openNews(2);
    page->openNews(1);
    page->openNews(0);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].first, "TQInterviewViewController");
    EXPECT_EQ(opened[0].second["stuioDictionary"]["newsid"], 3);
    EXPECT_EQ(opened[1].first, "TQAtlasDetailViewController");
    EXPECT_EQ(opened[2].first, "NVRNewsDetailViewController");

    transport().on("", "get.news.list", Reply::json(envelope(Json::array({columnNews()[0]}))));
    page->getNewsList();
    pump();
    // The cell is asked for again because the panes are filled while it is being built.
    cell = std::dynamic_pointer_cast<ThreeNewsCell>(page->cellForRowAtIndexPath(*page->myTableView, NSIndexPath::indexPathForRow(0, 2)));
    EXPECT_EQ(cell->titleLabel2->text(), "");
    EXPECT_FALSE(cell->backImage2->userInteractionEnabled);
    EXPECT_TRUE(cell->backImage1->userInteractionEnabled);
    opened.clear();
    // The handler checks the index as well, so a missing news opens nothing even if the call gets
    // past the disabled pane.
    page->openNews(2);
    EXPECT_TRUE(opened.empty());
}

TEST_F(ColumnPageTest, GoodsCarryThePositionAndOnlyAPageWithGoodsMovesTheNumber)
{
    // Guards the goods call: 0.000000 before the fix, the fix's position after it, and paging.
    LocationSimulator::setServicesEnabled(true);
    LocationSimulator::setAuthorization(CLAuthorizationStatus::AuthorizedWhenInUse);
    serve(subColumnsOf(2), goodsFrom(1, 10), columnNews());
    auto page = open("1");
    // The page does not wait for a position: the first request goes out with zeros, written with
    // six decimals like a real fix.
    auto first = paramsOf(transport().requestsNamed("get.goods.list").at(0));
    EXPECT_EQ(first["lat"], "0.000000");
    EXPECT_EQ(first["lng"], "0.000000");
    EXPECT_EQ(first["coulmntype"], "31");
    EXPECT_EQ(first["place"], "5");
    LocationSimulator::scheduleFix(1, CLLocation(32.455, 119.923));
    // Runs past the fix scheduled one second ahead, so that the repeated goods request has been
    // made before it is read.
    advance(1.5);
    pump();
    auto afterFix = paramsOf(transport().requestsNamed("get.goods.list").back());
    EXPECT_EQ(afterFix["lat"], "32.455000");
    EXPECT_EQ(afterFix["lng"], "119.923000");
    // One fix is enough; the page stops the updates after it.
    EXPECT_FALSE(page->locationManager->isUpdating());
    // The request repeated after the fix leaves ten goods and not twenty.
    ASSERT_EQ(page->goodsList.size(), 10u);

    struct Step {
        Reply reply;
        std::size_t goods;
        std::int64_t page;
    } steps[] = {
        {Reply::json(envelope(goodsFrom(11, 10))), 20, 2},
        {Reply::json(envelope(Json::array())), 20, 2},
        {Reply::failure(HttpError::Code::TimedOut), 20, 2},
        {Reply::json(envelope(goodsFrom(21, 3))), 23, 3},
    };
    // Starting from 10 goods on page 1, ten more make 20 on page 2. The empty and the failed reply
    // keep that state, and three more goods make 23 on page 3. The loading sign has to go away
    // after each outcome, including the failure.
    for (auto& step : steps) {
        transport().once("", "get.goods.list", step.reply);
        page->pullTableViewDidTriggerLoadMore(*page->myTableView);
        pump();
        EXPECT_EQ(page->goodsList.size(), step.goods);
        EXPECT_EQ(page->pageIndex, step.page);
        EXPECT_FALSE(page->myTableView->pullTableIsLoadingMore());
    }
    // The number advances only with goods, so the page that came back empty and then failed is
    // asked for again as 3, not skipped.
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.goods.list").back())["pageIndex"], 3);
    page->pullTableViewDidTriggerRefresh(*page->myTableView);
    pump();
    EXPECT_EQ(page->goodsList.size(), 10u);
    EXPECT_EQ(page->pageIndex, 1);
}

TEST_F(ColumnPageTest, AnOutsideTileAsksAGuestToSignInAndOpensTheAddressForAMember)
{
    // Guards the tile's alerts and the address it opens, the tile index lining up with the list.
    serve(subColumnsOf(4, 2), goodsFrom(1, 1), columnNews());
    auto page = open("1");
    tileTitles(*page);
    ASSERT_EQ(page->outsideAddresses.size(), 4u);
    // The outside tile keeps its place even with an empty address; leaving it out would shift tile
    // 3 to the wrong entry.
    EXPECT_EQ(page->outsideAddresses[2], "");
    page->showDetailUrl(3);
    auto alert = std::dynamic_pointer_cast<UIAlertView>(visibleAlerts().empty() ? nullptr : visibleAlerts().back());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->tag, 101);
    EXPECT_EQ(alert->message, "您还未登陆，请先登录");
    // Calls the handler directly, which does not close the alert, so it is dismissed by hand
    // further down.
    page->clickedButtonAtIndex(*alert, 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "LoginViewController");
    alert->dismissWithClickedButtonIndex(0, false);
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(true, "isLogin");
    // No nickname is stored, so the partner link expected below is built with an empty one.
    defaults.setObject(Json{{"userid", "1024"}, {"usermobile", "13800001111"}}, "infoDic");
    page->showDetailUrl(3);
    page->showDetailUrl(2);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[1].second["OutUrl"], "http://x.example/3");
    // Tile 2 has no address and gets the partner link, while tile 3 opens its own.
    EXPECT_EQ(opened[2].second["OutUrl"], legacy::partnerLink("1024", "", "13800001111"));
}

TEST_F(ColumnPageTest, GoodsRowsComeFromTheRowRegistryOrStandInAsTitleRows)
{
    // Guards the borrowed goods row: a registered maker gets the record, none gives a title row.
    serve(subColumnsOf(2), goodsFrom(1, 2), columnNews());
    auto page = open("");
    auto plain = page->cellForRowAtIndexPath(*page->myTableView, NSIndexPath::indexPathForRow(1, 3));
    EXPECT_EQ(plain->textLabel()->text(), "商品2");
    Json filled;
    RowRegistry::registerRow("GoodsCell", [&filled](UITableView&, const RowRequest& request) {
        filled = request.record;
        // The reuse identifier belongs to the goods section, number 3.
        EXPECT_EQ(request.identifier, "cell3");
        return UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, request.identifier);
    });
    page->cellForRowAtIndexPath(*page->myTableView, NSIndexPath::indexPathForRow(0, 3));
    EXPECT_EQ(filled["goodsid"], 1);
    // The tap on row 1 has to pass on the second goods record, whichever kind of row was drawn for
    // it.
    page->didSelectRowAtIndexPath(*page->myTableView, NSIndexPath::indexPathForRow(1, 3));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].second["dataDic"]["goodsid"], 2);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
