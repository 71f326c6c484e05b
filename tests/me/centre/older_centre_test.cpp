// The older member centres: their sections and taps for a guest, a member and a merchant member,
// the merchant states, the family choice, the level strips and the new-item flags.
#include <algorithm>
#include <filesystem>

#include "gold/family/family_records.hpp"
#include "me/centre/admin_view_controller.hpp"
#include "me/centre/older_centre_rules.hpp"
#include "me/centre/rq_user_center_vc.hpp"
#include "me/messages/older_message_rows.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "search/weather/weather_query.hpp"
#include "tests/me/me_test.hpp"
#include "tests/support/build_paths.hpp"

namespace {
namespace NW_UNITY_ID {

using namespace nw::test;

// Type "0" gives this member no merchant rows, and the stored phone number sends "个人信息" to the
// personal details instead of the binding screen. The record holds no family id, so the "880" seen
// in the tests below comes from the reply set up in the fixture.
const Json kOlderMember = {{"userid", 10086}, {"Nolvet", "晚报读者"}, {"userlevel", "7"}, {"type", "0"},
                           {"appshopstate", "0"}, {"usermobile", "13812345678"}};

// Takes the section first, while indexPathForRow takes the row first, so at(0, 2) is the third row
// of the first section.
NSIndexPath at(long section, long row) { return NSIndexPath::indexPathForRow(row, section); }

// Cuts the rows down to their titles, keeping the nesting, so that a whole section compares in one
// check against a list of texts.
std::vector<std::vector<std::string>> titlesOf(const std::vector<std::vector<nw::me::OlderRow>>& rows)
{
    std::vector<std::vector<std::string>> titles;
    for (const auto& section : rows) {
        // The section is added before its rows are read, so one without rows stays as an empty
        // list and the later sections keep their index.
        titles.emplace_back();
        for (const auto& row : section) titles.back().push_back(row.title);
    }
    return titles;
}

TEST(OlderCentreRulesTest, SectionsFollowTheMemberAndTheMerchantState)
{
    // Guards the section rules of both centres: a guest has no merchant section, only "type" 1 has
    // three merchant rows, and the state row reads "成为商家" for -1, 3 and a missing state 0.
    const std::vector<std::string> account{"个人信息", "我的订单", "我的家庭账户", "我的红包", "我的优惠券", "新商城", "我的互动"};
    // One member record and the merchant rows wanted from the admin centre. The user centre's
    // expectation is derived from the same list, so a case is written only once.
    struct Case {
        bool signedIn;
        Json member;
        std::vector<std::string> merchantRows;  // empty: no third section
    };
    // The type counts as a merchant's both as the text "1" and as the number 1. States 1, 2 and a
    // missing one read "我是商家"; the missing state is taken as 0, not as -1.
    const std::vector<Case> cases{
        {false, Json::object(), {}},
        {true, {{"type", "0"}, {"appshopstate", "1"}}, {"我是商家"}},
        {true, {{"type", "1"}, {"appshopstate", "2"}}, {"我是商家", "订单管理", "验证消费"}},
        {true, {{"type", 1}, {"appshopstate", "-1"}}, {"成为商家", "订单管理", "验证消费"}},
        {true, {{"type", "1"}, {"appshopstate", "3"}}, {"成为商家", "订单管理", "验证消费"}},
        {true, {{"type", "1"}}, {"我是商家", "订单管理", "验证消费"}},
    };
    for (const auto& c : cases) {
        const auto admin = titlesOf(nw::me::adminRows(c.signedIn, c.member));
        // Stops the test on a wrong section count, because admin[2] below would otherwise read
        // past the end of the list.
        ASSERT_EQ(admin.size(), c.signedIn ? 3u : 2u) << c.member;
        EXPECT_EQ(admin[0], account);
        EXPECT_EQ(admin[1], std::vector<std::string>{"设置"});
        if (c.signedIn) {
            EXPECT_EQ(admin[2], c.merchantRows) << c.member;
        }
        const auto user = titlesOf(nw::me::userCenterRows(c.signedIn, c.member));
        ASSERT_EQ(user.size(), c.signedIn ? 3u : 2u);
        // The first section has six rows here against the seven account rows of the admin centre,
        // so the two lists can't share one expectation.
        EXPECT_EQ(user[0].size(), 6u);
        if (c.signedIn) {
            // The user centre has no row for the state alone. A type 0 member, with one row in the
            // admin centre, still gets a third section here, but with 0 rows; a type 1 member gets
            // all 3.
            EXPECT_EQ(user[2].size(), c.merchantRows.size() == 3 ? 3u : 0u) << c.member;
        }
    }
}

TEST(OlderCentreRulesTest, FamilyRowOpensByRelationsAndOwner)
{
    // Guards the decided owner rule: only "isowner" 1 is the master; no relations opens the entry.
    struct Case {
        std::string numRow;
        double isowner;
        std::string screen;
        bool small;
    };
    // Both an empty count and "0" mean no relations, and that is decided before the owner flag:
    // the first case is an owner and still gets the entry screen. With relations, an owner value
    // of 2 counts as not the master, the same as 0, so the small view is wanted.
    const std::vector<Case> cases{{"", 1, "FamilyNewViewController", false},
                                  {"0", 0, "FamilyNewViewController", false},
                                  {"2", 0, "FamilyViewController", true},
                                  {"2", 1, "FamilyViewController", false},
                                  {"2", 2, "FamilyViewController", true}};
    for (const auto& c : cases) {
        const auto target = nw::me::adminFamilyTarget(c.numRow, c.isowner, "880");
        EXPECT_EQ(target.className, c.screen) << c.numRow << " " << c.isowner;
        if (c.screen == "FamilyViewController") {
            EXPECT_EQ(target.arguments["homeid"], "880");
            EXPECT_EQ(target.arguments["ISSmall"], c.small) << c.isowner;
        } else {
            EXPECT_EQ(target.arguments["ISTwoPop"], true);
        }
    }
    // The first id wins unless it is "0", which counts as not set: "0" with "901" gives "901",
    // while "880" with "901" stays "880".
    EXPECT_EQ(nw::me::familyIdOf("0", "901"), "901");
    EXPECT_EQ(nw::me::familyIdOf("880", "901"), "880");
    // Without a usable family id the parameters are an empty object, not a lone user id. One
    // usable id is enough to give both entries.
    EXPECT_EQ(nw::me::homeRelationParameters("0", "", "10086"), Json::object());
    EXPECT_EQ(nw::me::homeRelationParameters("0", "901", "10086"), (Json{{"homeid", "901"}, {"userid", "10086"}}));
}

// The wanted widths grow by 24 for each level within a group of five, then start again. The strip
// begins at 37, so level 7, the second of its group, gives 37 + 48 = 85. The badge begins at 36,
// so level 7 gives 84, level 10 gives 36 + 120 = 156 and level 0 the bare 36.
TEST(OlderCentreRulesTest, LevelStripsAndBadgesTakeTheirWidths)
{
    // Guards both width rules, which differ at multiples of five and at level 0.
    for (const auto& [level, width] : std::vector<std::pair<long, double>>{{5, 157}, {10, 157}, {15, 157}, {7, 85}, {1, 61}})
        EXPECT_EQ(nw::me::adminLevelStripWidth(level), width) << level;
    for (const auto& [level, width] :
         std::vector<std::pair<long, double>>{{0, 36}, {1, 60}, {4, 132}, {5, 156}, {6, 60}, {7, 84}, {10, 156}})
        EXPECT_EQ(nw::me::userCenterBadgeWidth(level), width) << level;
}

// The result keeps a fixed order: praise, comment, notify, message. Callers read it by position,
// so a changed order would mark the wrong row.
TEST(OlderCentreRulesTest, MessageFlagsReadFourCountsAndMissingOnesAsZero)
{
    // Guards the decided rule for a flag missing from the reply, and a refused reply changing nothing.
    EXPECT_EQ(nw::me::messageFlags(meEnvelope({{{"NewPraise", 0}, {"NewComment", 3}, {"NewNotify", 0}, {"NewMessage", 3}}})),
              (std::vector<long>{0, 3, 0, 3}));
    // A count sent as text is read as a number, and the three missing ones become 0.
    EXPECT_EQ(nw::me::messageFlags(meEnvelope({{{"NewComment", "2"}}})), (std::vector<long>{0, 2, 0, 0}));
    // A reply whose data is no list, or is a list without a record, gives no value at all. That
    // differs from four zeros, which would say that nothing is new.
    EXPECT_FALSE(nw::me::messageFlags(Json{{"data", "x"}}));
    EXPECT_FALSE(nw::me::messageFlags(meEnvelope(Json::array())));
}

// Gives each test a transport with ready replies for the member, the relations and the message
// check. A test that needs another answer sets its own reply after this.
class OlderCentreTest : public MeTest {
protected:
    void SetUp() override
    {
        MeTest::SetUp();
        // The names are registered before a test opens a centre. Screens such as
        // LoginViewController are expected by the tests below too but are not in this list.
        for (const char* name :
             {"PersonalInfoViewController", "BindPhoneViewController", "MyOrdeViewController",
              "MyRedEnvelopeViewController", "MyCouponsViewController", "HuDongViewController", "SignInViewController",
              "SearchViewController1", "CollectionViewController", "PushMessageViewController", "SettingViewController",
              "RQSettingVC", "RQPushInfoVC", "RQMessageVC", "RQSignInVC", "SellerInfoViewController",
              "MerAuditViewController", "BecomeSellerViewController", "BeMerchantViewController",
              "VouchersViewController", "MerOrderListViewController"})
            standIn(name);
        // The created family's id is "0" and so counts as not set, which leaves "880" as the id
        // that the relations are asked with and the family screen opens with.
        transport().on("", "get.member.information",
                       Reply::json(meEnvelope({{{"createhomeid", "0"}, {"homeid", "880"}}})));
        // Two relations and an owner flag of "0" make the family row open the small view. An empty
        // relation list would send it to the entry screen instead.
        transport().on("", "get.homerelation.list",
                       Reply::json(meEnvelope({{{"selfinfo", {{"userid", "10086"}, {"isowner", "0"}}},
                                                {"relationlist", {{{"userid", "1"}}, {{"userid", "2"}}}}}})));
        // A positive count by default, so the user centre shows its marked message icon without a
        // reply of its own.
        transport().on("", "get.member.messagecheck", Reply::json(meEnvelope({{{"NewMessage", 2}}})));
    }

    std::shared_ptr<AdminViewController> openAdmin() { return open(UIViewController::make<AdminViewController>()); }
    // Asks the controller as the table would and joins the sections into one list from top to
    // bottom. The last title is therefore the last row of the last section that has rows.
    std::vector<std::string> titles(const std::shared_ptr<AdminViewController>& admin)
    {
        std::vector<std::string> shown;
        auto& table = *admin->tableView;
        for (long s = 0; s < admin->numberOfSectionsInTableView(table); ++s)
            for (long r = 0; r < admin->numberOfRowsInSection(table, s); ++r)
                shown.push_back(admin->cellForRowAtIndexPath(table, at(s, r))->textLabel()->text());
        return shown;
    }
};

TEST_F(OlderCentreTest, EveryRowShortcutAndButtonOpensItsScreenForGuestAndMember)
{
    // Guards the login gates and each tap's target as one table: a guest gets the login screen for
    // all but "设置" and search; "新商城" and "我的消息" open nothing for a member.
    struct Case {
        // The name shown when a case fails; the two wanted screens follow the tap, and an empty
        // one means that nothing may open.
        std::string what;
        std::function<void(AdminViewController&)> tap;
        std::string guest, member;
    };
    // The inner function copies the section and row, since it runs long after this call has
    // returned.
    const auto row = [](long s, long r) {
        return [s, r](AdminViewController& a) { a.didSelectRowAtIndexPath(*a.tableView, at(s, r)); };
    };
    // The handler takes 1314 plus the position, so shortcut(2), "消息推送", sends 1316.
    const auto shortcut = [](long i) { return [i](AdminViewController& a) { a.selectView->StoreAndMarket(1314 + i); }; };
    const std::vector<Case> cases{
        {"个人信息", row(0, 0), "LoginViewController", "PersonalInfoViewController"},
        {"我的订单", row(0, 1), "LoginViewController", "MyOrdeViewController"},
        {"我的家庭账户", row(0, 2), "LoginViewController", "FamilyViewController"},
        {"我的红包", row(0, 3), "LoginViewController", "MyRedEnvelopeViewController"},
        {"我的优惠券", row(0, 4), "LoginViewController", "MyCouponsViewController"},
        {"新商城", row(0, 5), "LoginViewController", ""},
        {"我的互动", row(0, 6), "LoginViewController", "HuDongViewController"},
        {"设置", row(1, 0), "SettingViewController", "SettingViewController"},
        {"金币商城", shortcut(0), "LoginViewController", "GoldMallViewController"},
        {"我的收藏", shortcut(1), "LoginViewController", "CollectionViewController"},
        {"消息推送", shortcut(2), "LoginViewController", "PushMessageViewController"},
        {"我的消息", shortcut(3), "LoginViewController", ""},
        {"search", [](AdminViewController& a) { a.searchButton->sendActionsForControlEvents(UIControlEventTouchUpInside); },
         "SearchViewController1", "SearchViewController1"},
        {"签到", [](AdminViewController& a) { a.signInButton->sendActionsForControlEvents(UIControlEventTouchUpInside); },
         "LoginViewController", "SignInViewController"},
        {"header login", [](AdminViewController& a) { a.login(); }, "LoginViewController", ""},
    };
    // The guest goes first, so the last relations request on record after the loop is the
    // member's, which the check at the end reads.
    for (const bool member : {false, true}) {
        if (member)
            signIn(kOlderMember);
        else
            signOut();
        auto admin = openAdmin();
        // Empties the record of opened screens, so that the first case sees only what its own tap
        // opened. Each later case starts empty because the one before it took its names.
        takeOpened();
        for (const auto& c : cases) {
            c.tap(*admin);
            pump();
            const auto names = takeOpened();
            const std::string& want = member ? c.member : c.guest;
            // An empty name must become an empty list. A list holding one empty name would instead
            // demand that a screen without a name had opened.
            EXPECT_EQ(names, want.empty() ? std::vector<std::string>{} : std::vector<std::string>{want})
                << c.what << (member ? " member" : " guest");
        }
    }
    // The user id goes out as text although the member record holds it as a number.
    EXPECT_EQ(sentParameters(transport(), "get.homerelation.list").back(),
              (Json{{"homeid", "880"}, {"userid", "10086"}}));
}

TEST_F(OlderCentreTest, ALoginBelowTheCentreShowsTheMemberAndTheMerchantSectionAtOnce)
{
    // Guards the "login" observation: the sections change without the screen being shown again.
    signOut();
    // The centre must be open before the sign-in. Opened afterwards, it would show the member
    // anyway and the notification would prove nothing.
    auto admin = openAdmin();
    EXPECT_FALSE(admin->topView->guestView->hidden());
    EXPECT_EQ(admin->numberOfSectionsInTableView(*admin->tableView), 2);
    // Type "0" leaves the state row as the only merchant row, so it is the last title, and state
    // "-1" makes it "成为商家". Level 5 fills its group of five, hence the strip width of 157 below.
    signIn({{"userid", 10086}, {"type", "0"}, {"appshopstate", "-1"}, {"userlevel", "5"}});
    NSNotificationCenter::defaultCenter().postNotificationName("login");
    pump();
    EXPECT_TRUE(admin->topView->guestView->hidden());
    EXPECT_EQ(admin->numberOfSectionsInTableView(*admin->tableView), 3);
    EXPECT_EQ(titles(admin).back(), "成为商家");
    EXPECT_EQ(admin->topView->levelStrip->frame().size.width, 157);
}

TEST_F(OlderCentreTest, AMemberWithoutAPhoneBindsOneAndTheFamilyFollowsTheLastReply)
{
    // Guards "个人信息" by the stored phone and the family row reading the relations fetched at
    // appearance (two relations, not the master: the small family view).
    Json member = kOlderMember;
    // The phone is present but empty, and that is enough to lead to the binding screen.
    member["usermobile"] = "";
    signIn(member);
    auto admin = openAdmin();
    // Both rows are tapped before the pump, so the record must hold them in the order of the taps.
    admin->didSelectRowAtIndexPath(*admin->tableView, at(0, 0));
    admin->didSelectRowAtIndexPath(*admin->tableView, at(0, 2));
    pump();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].first, "BindPhoneViewController");
    // The binding screen receives the member record under "dicBind", with the user id still a
    // number.
    EXPECT_EQ(opened[0].second["dicBind"]["userid"], 10086);
    EXPECT_EQ(opened[1].first, "FamilyViewController");
    EXPECT_EQ(opened[1].second["homeid"], "880");
    EXPECT_EQ(opened[1].second["ISSmall"], true);
}

TEST_F(OlderCentreTest, AFailedSellerCheckSaysSoAndStoresNothing)
{
    // Guards the header's seller check for "type" 1: one writer, the failure alert, no stored flag.
    transport().on("", "get.member.appshop", Reply::failure(nw::HttpError::Code::NotConnectedToInternet));
    // The type must be "1" for the check to be sent, and the failing reply is set before the
    // centre opens because opening it starts the check.
    signIn({{"userid", 50003}, {"type", "1"}, {"appshopstate", "1"}});
    auto admin = openAdmin();
    pump();
    // Shows that the check really went out. Without this, a centre that never asked would also
    // leave the flag unset and pass the next line.
    EXPECT_FALSE(sentParameters(transport(), "get.member.appshop").empty());
    EXPECT_FALSE(defaults().boolForKey("sellerLogin"));
    EXPECT_TRUE(nw::findAlert("获取商家信息失败"));
}

TEST_F(OlderCentreTest, TheWeatherIsAskedForTheLocatedCityAndAFailureSaysSo)
{
    // Guards the weather query: without a location "Tarnbury" names no city of the list and nothing
    // is asked; the located "塔恩伯里市" asks for its last prefix match; a failed transfer says so.
    const auto asked = [&](const std::string& address) {
        // Counts whole addresses that are equal, so a forecast for another city is not counted.
        const auto urls = transport().requestedURLs();
        return std::count(urls.begin(), urls.end(), address);
    };
    // The city list has to be in the bundle before a centre opens. Overwriting matters because a
    // plain copy throws when an earlier run has left the file there.
    std::filesystem::copy_file(std::filesystem::path(NEARWELL_SOURCE) / "resources/bundle/citys.xml",
                               std::filesystem::path(NSBundle::mainBundle().resourcePath()) / "citys.xml",
                               std::filesystem::copy_options::overwrite_existing);
    signIn(kOlderMember);
    openAdmin();
    // The first opening runs without a located city, and not one request may carry the forecast
    // path.
    for (const auto& url : transport().requestedURLs()) EXPECT_EQ(url.find("/v1/public/yql"), std::string::npos) << url;
    // Both settings are written only now, after the check without a location, and take effect with
    // the second opening below.
    defaults().setBool(true, "dingwei");
    defaults().setObject(Json("塔恩伯里市"), "city");
    const auto address = nw::weather::forecastAddressForPlace("塔恩伯里市");
    // A place that matches no city gives no address, so this must hold before the value is read.
    ASSERT_TRUE(address);
    // The located name ends in "市" and the list entry does not; both must lead to the same
    // address.
    EXPECT_EQ(*address, nw::weather::forecastAddress("塔恩伯里"));
    transport().onURL(*address, Reply::failure(nw::HttpError::Code::NotConnectedToInternet));
    openAdmin();
    pump();
    // Exactly one request: the first opening asked for nothing, and the failed transfer is not
    // tried again.
    EXPECT_EQ(asked(*address), 1);
    EXPECT_TRUE(nw::findAlert("获取天气失败"));
}

TEST_F(OlderCentreTest, UserCentreReloadsAtEveryAppearanceAndMarksNewMessages)
{
    // Guards the decided reload: a logout above the centre takes the merchant rows with it.
    signIn({{"userid", 10086}, {"type", "1"}, {"appshopstate", "0"}});
    auto centre = open(UIViewController::make<RQUserCenterVC>());
    EXPECT_EQ(centre->numberOfRowsInSection(*centre->myTableView, 2), 3);
    auto icon = std::dynamic_pointer_cast<UIImageView>(centre->middleView->viewWithTag(521317));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->image(), UIImage::imageNamed("user_news_xin"));
    // The three taps are a shortcut, a button of the top view and a table row. The wanted names
    // stand in that same order, so a swapped target fails as well as a missing one.
    centre->selectMarkaAtIndex(3);
    centre->topViewClickedTyep(3);
    centre->didSelectRowAtIndexPath(*centre->myTableView, at(1, 0));
    EXPECT_EQ(takeOpened(), (std::vector<std::string>{"RQMessageVC", "RQSignInVC", "RQSettingVC"}));
    signOut();
    // Signing out posts nothing here, so the appearance is called by hand, as when a pushed screen
    // closes; it is what reloads the table.
    centre->viewWillAppear(false);
    pump();
    EXPECT_EQ(centre->numberOfSectionsInTableView(*centre->myTableView), 2);
    // For a guest the shortcut leads to the login screen, while search opens without a member.
    centre->selectMarkaAtIndex(1);
    centre->topViewClickedTyep(2);
    EXPECT_EQ(takeOpened(), (std::vector<std::string>{"LoginViewController", "SearchViewController1"}));
}

TEST_F(OlderCentreTest, TheMessageMenuMarksOnlyTheRowsWithNewItems)
{
    // Guards the menu: empty before a reply, then flags 0, 3, 0 mark only "评论".
    signIn(kOlderMember);
    // Replies are held before the menu opens, so that its state ahead of the first answer can be
    // seen; otherwise the rows could already be there.
    transport().setHolding(true);
    auto menu = open(UIViewController::make<RQMessageVC>());
    EXPECT_EQ(menu->numberOfRowsInSection(*menu->myTableView, 0), 0);
    transport().setHolding(false);
    transport().on("", "get.member.messagecheck",
                   Reply::json(meEnvelope({{{"NewPraise", 0}, {"NewComment", 3}, {"NewNotify", 0}, {"NewMessage", 3}}})));
    transport().releaseAll();
    // Asks again once the new reply is in place, so the last answer to arrive carries the wanted
    // counts whatever the held one carried.
    menu->requestNetWork();
    pump();
    // Four counts but three rows: the message count has no row of its own, so its 3 must not mark
    // one.
    ASSERT_EQ(menu->numberOfRowsInSection(*menu->myTableView, 0), 3);
    // The icons stand in row order. Only the second count is above zero, so only that name has the
    // "_xin" ending.
    const std::vector<std::string> icons{"news_zan", "news_pinglun_xin", "news_tongzhi"};
    for (long r = 0; r < 3; ++r) {
        auto cell = std::dynamic_pointer_cast<RQMessageCell>(menu->cellForRowAtIndexPath(*menu->myTableView, at(0, r)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->photoView->image(), UIImage::imageNamed(icons[static_cast<std::size_t>(r)])) << r;
    }
}

}  // namespace NW_UNITY_ID
}  // namespace
