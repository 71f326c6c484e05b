// The member centre, tab 4: who may tap what, which rows a member sees, the level colours, the new-
// message dot and the contact number, as the member sees them.
#include <algorithm>

#include "me/centre/me_rows.hpp"
#include "me/centre/rq_my_cell.hpp"
#include "me/centre/rq_my_view_controller.hpp"
#include "platform/ui/application.hpp"
#include "tests/me/me_test.hpp"
#include "ui-kit/controls/tq_level_view.hpp"

namespace {
namespace NW_UNITY_ID {

using namespace nw::test;

const Json kMember = {{"userid", 10086},
                      {"Nolvet", "晚报读者"},
                      {"userlevel", "3"},
                      {"type", "0"},
                      {"portrait", "http://news.test/avatar.png"},
                      {"homeid", "77"},
                      {"isMemberOfHomeAccount", "0"}};

NSIndexPath rowAt(long section, long row) { return NSIndexPath::indexPathForRow(row, section); }

class MeCentreTest : public MeTest {
protected:
    void SetUp() override
    {
        MeTest::SetUp();
        transport().on("", "get.contact.us", Reply::json(meEnvelope({{{"severtel", "0571-87654321"}}})));
        transport().on("", "get.member.messagecheck", Reply::json(meEnvelope({{{"NewMessage", 0}}})));
    }

    void openCentre() { centre = open(UIViewController::make<RQMyViewController>()); }
    // The screen shown again, as after a pushed screen pops.
    void reappear()
    {
        centre->viewWillAppear(false);
        pump();
    }
    long voucherRows()
    {
        long count = 0;
        auto& table = *centre->tableViewDefault;
        for (long s = 0; s < centre->numberOfSectionsInTableView(table); ++s)
            for (long r = 0; r < centre->numberOfRowsInSection(table, s); ++r) {
                auto cell = std::dynamic_pointer_cast<RQMyCell>(centre->cellForRowAtIndexPath(table, rowAt(s, r)));
                if (cell->labTitle->text() == "消费券") ++count;
            }
        return count;
    }
    CGFloat voucherGap() { return *centre->heightForHeaderInSection(*centre->tableViewDefault, 1); }
    void tapRow(long section, long row)
    {
        centre->didSelectRowAtIndexPath(*centre->tableViewDefault, rowAt(section, row));
    }

    std::shared_ptr<RQMyViewController> centre;
};

TEST(MeLevelColourTest, TheLevelButtonTakesTheColourOfItsTier)
{
    // Guards the tier edges: a level one past an edge must change colour.
    const std::vector<std::pair<long, std::string>> cases{
        {-4, "#2595e3"}, {-3, "fd98c2"},  {0, "fd98c2"},   {5, "fd98c2"},  {6, "ffbc00"},
        {10, "ffbc00"},  {11, "#2595e3"}, {15, "#2595e3"}, {16, "ffbc00"}, {20, "ffbc00"},
        {21, "#2595e3"}, {30, "ffbc00"},  {31, "#2595e3"},
    };
    for (const auto& [level, colour] : cases) EXPECT_EQ(TQLevelView::ringColourText(level), colour) << level;
}

TEST_F(MeCentreTest, AGuestIsSentToTheLoginScreenByEveryTapThatNeedsAMember)
{
    // Guards the login gates: each must open the login screen for a guest, nothing else.
    signOut();
    openCentre();
    EXPECT_FALSE(centre->btnLoad->hidden());
    const std::vector<std::pair<std::string, std::function<void()>>> taps{
        {"header", [&] { centre->headViewTapForLogin(); }},
        {"photo", [&] { centre->btnClickedHeadForLogin(); }},
        {"立即登录", [&] { centre->btnLoad->sendActionsForControlEvents(UIControlEventTouchUpInside); }},
        {"金币商城", [&] { centre->btnClickedForClass(50); }},
        {"我的收藏", [&] { centre->btnClickedForClass(51); }},
        {"消息通知", [&] { centre->btnClickedForClass(52); }},
        {"亲情账户", [&] { centre->btnClickedForClass(53); }},
        {"签到", [&] { centre->btnRightClicked(); }},
        {"个人动态", [&] { tapRow(0, 0); }},
        {"我的订单", [&] { tapRow(0, 1); }},
        {"我的钱包", [&] { tapRow(0, 2); }},
    };
    for (const auto& [name, tap] : taps) {
        tap();
        pump();
        EXPECT_EQ(takeOpened(), std::vector<std::string>{"LoginViewController"}) << name;
    }
    // Settings and search ask for nobody.
    centre->leftBarClicked();
    pump();
    EXPECT_EQ(takeOpened(), std::vector<std::string>{"QJSearchViewController"});
    tapRow(2, 0);
    pump();
    EXPECT_EQ(nw::ScreenRegistry::classNameOf(navigation->topViewController()), "RQSetViewController");
}

TEST_F(MeCentreTest, AMemberOpensEachShortcutAndRowsScreen)
{
    // Guards the targets: a member must reach the screen each tap names.
    signIn(kMember);
    openCentre();
    centre->headViewTapForLogin();
    centre->btnClickedHeadForLogin();
    centre->btnClickedForClass(50);
    centre->btnRightClicked();
    for (long row = 0; row < 3; ++row) tapRow(0, row);
    pump();
    EXPECT_EQ(takeOpened(), (std::vector<std::string>{"RQUserInfoVC", "RQUserInfoVC", "GoldMallViewController",
                                                      "RQSignInViewController", "RQPersonDynamicVC",
                                                      "RQMyOrderViewController", "RQWalletViewController"}));
}

TEST_F(MeCentreTest, TheMerchantsRowAndItsGapFollowTheMemberAtEveryAppearance)
{
    // Guards the decided reload for guests too: a logout above must take the merchant's row away.
    Json merchant = kMember;
    merchant["type"] = "1";
    const std::vector<std::tuple<const char*, std::optional<Json>, long>> cases{
        {"guest", std::nullopt, 0}, {"type 0", kMember, 0}, {"type 1", merchant, 1}};
    for (const auto& [who, member, rows] : cases) {
        if (member)
            signIn(*member);
        else
            signOut();
        openCentre();
        EXPECT_EQ(voucherRows(), rows) << who;
        EXPECT_EQ(voucherGap() == 10, rows == 1) << who;
    }
    // The merchant signs out on a pushed screen and comes back.
    signOut();
    reappear();
    EXPECT_EQ(voucherRows(), 0);
    EXPECT_LT(voucherGap(), 1);
    // The voucher row itself asks for no member beyond being shown.
    signIn(merchant);
    reappear();
    tapRow(1, 0);
    EXPECT_EQ(takeOpened(), std::vector<std::string>{"RQVouchersViewController"});
}

TEST_F(MeCentreTest, TheNewMessageDotFollowsTheCheckAndSurvivesAFailure)
{
    // Guards the dot: only a positive count shows it; a failed check must leave it as it was.
    signIn(kMember);
    openCentre();
    const std::vector<std::pair<Json, bool>> cases{
        {{{"NewMessage", 3}}, true},   {{{"NewMessage", 0}}, false}, {{{"NewMessage", "3"}}, true},
        {{{"NewMessage", -1}}, false}, {{{"NewPraise", 2}}, false},
    };
    for (const auto& [record, shown] : cases) {
        transport().once("", "get.member.messagecheck", Reply::json(meEnvelope(Json::array({record}))));
        reappear();
        EXPECT_EQ(!centre->imgMsgMark->hidden(), shown) << record.dump();
    }
    transport().once("", "get.member.messagecheck", Reply::json(meEnvelope({{{"NewMessage", 3}}})));
    reappear();
    for (const auto& failure : {Reply::failure(nw::HttpError::Code::NotConnectedToInternet),
                                Reply::json({{"msg", "busy"}}), Reply::json(meEnvelope(Json::array()))}) {
        transport().once("", "get.member.messagecheck", failure);
        reappear();
        EXPECT_FALSE(centre->imgMsgMark->hidden());
    }
    const auto sent = sentParameters(transport(), "get.member.messagecheck");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), (Json{{"userid", "10086"}}));
    // A guest has no dot.
    signOut();
    reappear();
    EXPECT_TRUE(centre->imgMsgMark->hidden());
}

TEST_F(MeCentreTest, TheFamilyShortcutOpensThePageOfTheMembersFamilyOrTheEntry)
{
    // Guards the family switch: a member of a family must land on its page with its id.
    const std::vector<std::tuple<std::optional<std::string>, std::string, Json>> cases{
        {"1", "FamilyViewController", {{"homeid", "77"}}},
        {"0", "FamilyNewViewController", {{"ISTwoPop", true}}},
        {std::nullopt, "FamilyNewViewController", {{"ISTwoPop", true}}},
    };
    for (const auto& [flag, screen, arguments] : cases) {
        Json member = kMember;
        if (flag)
            member["isMemberOfHomeAccount"] = *flag;
        else
            member.erase("isMemberOfHomeAccount");
        signIn(member);
        openCentre();
        opened.clear();
        centre->btnClickedForClass(53);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].first, screen);
        EXPECT_EQ(opened[0].second, arguments);
    }
}

TEST_F(MeCentreTest, TheMemberHeaderShowsNameLevelAndAContactNumberThatArrivesLate)
{
    // Guards the header and the late number: the visible contact row must update at once.
    transport().setHolding(true);
    signIn(kMember);
    openCentre();
    auto contact = std::dynamic_pointer_cast<RQMyCell>(centre->tableViewDefault->cellForRowAtIndexPath(rowAt(2, 1)));
    ASSERT_TRUE(contact);
    EXPECT_EQ(contact->labTel->text(), "");
    tapRow(2, 1);  // no number yet: no call
    transport().setHolding(false);
    transport().releaseAll();
    pump();
    EXPECT_EQ(contact->labTel->text(), "0571-87654321");
    EXPECT_EQ(centre->labName->text(), "晚报读者");
    EXPECT_EQ(centre->btnLv->currentTitle(), "Lv3");
    EXPECT_FALSE(centre->angleImgv->hidden());
    EXPECT_TRUE(centre->btnLoad->hidden());
    auto app = UIApplication::sharedApplication();
    EXPECT_TRUE(app->openedURLs.empty());
    tapRow(2, 1);
    pump();
    ASSERT_EQ(app->openedURLs.size(), 1u);
    EXPECT_EQ(app->openedURLs.back(), "tel:0571-87654321");
    // A member record without a level: "Lv0" in the lowest tier's colour.
    Json noLevel = kMember;
    noLevel.erase("userlevel");
    signIn(noLevel);
    reappear();
    EXPECT_EQ(centre->btnLv->currentTitle(), "Lv0");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
