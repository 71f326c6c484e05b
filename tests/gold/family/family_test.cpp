/*
 * Checks the family feature at three levels: records parsed from JSON, the plain rule functions,
 * and the screens that use both. The record and rule tests call their functions directly with
 * tables of inputs and need no screen. The screen tests run on a scripted transport: a reply is
 * queued under its request name, the screen is opened or a handler called, and pumping delivers
 * the reply before the test looks at the top screen, the alerts and the recorded requests. A reply
 * therefore has to be queued before the action that asks for it.
 */
#include <gtest/gtest.h>

#include "api/session/member_session.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "gold/family/family_adding.hpp"
#include "gold/family/family_entry.hpp"
#include "gold/family/family_members.hpp"
#include "gold/family/family_records.hpp"
#include "platform/core/keyed_archive.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/touch.hpp"
#include "tests/api/api_test.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Builds one member entry as the server sends it, with the state as text. The owner is a Json
// value so that a test can pass it as text or as a number.
Json entry(const char* userid, int state, Json owner = "0")
{
    return {{"userid", userid}, {"rolename", "妈妈"}, {"usermobile", "13900001111"}, {"state", std::to_string(state)},
            {"isowner", owner}};
}

// Guards the family records: the master flag of "isowner" in its forms, the entry list as one
// object or with a member that is no dictionary, and a keyed-archive round trip.
TEST(FamilyRecordsTest, EntriesListsAndArchive)
{
    // The flag is compared by numeric value and not by its text: "1", 1, 1.0 and "1.0" all mean
    // master, while 2, an empty text and null do not.
    const struct {
        Json owner;
        bool master;
    } owners[] = {{"1", true}, {1, true}, {1.0, true}, {"1.0", true}, {2, false}, {"", false}, {Json(), false}};
    for (const auto& c : owners)
        EXPECT_EQ(Relationlist::modelObjectWithDictionary({{"isowner", c.owner}})->isMaster(), c.master) << c.owner.dump();
    // Input that is no dictionary still gives a record object, so callers can ask present()
    // without a null check.
    EXPECT_FALSE(Selfinfo::modelObjectWithDictionary("no record")->present());

    // A family with one member can arrive as a bare object instead of an array; it must read as a
    // list of one.
    auto single = FamilyModel::modelObjectWithDictionary({{"relationlist", entry("7", 1)}});
    ASSERT_EQ(single->entries().size(), 1u);
    EXPECT_EQ(single->entries()[0]->userid, "7");
    // The 5 and the "x" are dropped and the rest closes up, so member "8" moves from index 3 of
    // the input to index 1 of the entries.
    auto mixed = FamilyModel::modelObjectWithDictionary({{"relationlist", Json::array({entry("7", 1), 5, "x", entry("8", 2)})}});
    ASSERT_EQ(mixed->entries().size(), 2u);
    EXPECT_EQ(mixed->entries()[1]->userid, "8");

    gold::registerFamilyModels();
    auto family = FamilyModel::modelObjectWithDictionary(
        {{"state", "1"}, {"msg", "ok"}, {"selfinfo", entry("10086", 1, "1")}, {"relationlist", Json::array({entry("7", 2)})}});
    auto back = NSKeyedUnarchiver::unarchiveObjectOfClass<FamilyModel>(NSKeyedArchiver::archivedDataWithRootObject(family));
    ASSERT_TRUE(back);
    // Comparing the dictionaries covers the nested own entry and the list too. The two checks
    // after it make sure that the texts "1" come back as the number 1.0.
    EXPECT_EQ(back->dictionary(), family->dictionary());
    EXPECT_DOUBLE_EQ(back->state, 1.0);
    EXPECT_DOUBLE_EQ(back->ownEntry()->isowner, 1.0);
}

// Guards the texts and rules the family screens share: state texts of rows and detail, the masked
// phone, the check's routing, the mail dot and the outcome of a reply.
TEST(FamilyRulesTest, TextsRoutesAndStates)
{
    // The detail text is optional because no text and an empty text are different results: state 3
    // gives none, state 1 gives an empty one. The unlisted state 7 shows that the two functions
    // also fall back differently, the row to the refusal text and the detail to an empty one.
    const struct {
        long state;
        const char* row;
        std::optional<std::string> detail;
    } states[] = {{1, "", ""},
                  {2, "等待对方确认", "等待对方确认"},
                  {3, "对方已拒绝", std::nullopt},
                  {4, "对方已拒绝", "对方已拒绝"},
                  {5, "对方已退出", "对方已退出"},
                  {7, "对方已拒绝", ""}};
    for (const auto& c : states) {
        EXPECT_EQ(gold::rowStateText(c.state), c.row) << c.state;
        EXPECT_EQ(gold::detailStateText(c.state), c.detail) << c.state;
    }
    // The first three digits stay, the next four become stars and the rest follows. With 7 digits
    // nothing is left after the stars, with 5 there are still four stars, and a text of 3 is
    // returned as it is.
    const std::pair<const char*, const char*> phones[] = {
        {"13812345678", "138****5678"}, {"1381234", "138****"}, {"13812", "138****"}, {"138", "138"}};
    for (const auto& [phone, shown] : phones) EXPECT_EQ(gold::maskedPhone(phone), shown) << phone;

    using gold::CheckPage;
    // The states form no ranges: -2 counts as no invitation while -1 opens nothing, and 5 opens
    // nothing although 4 and 6 on either side have a page.
    const std::pair<long, CheckPage> routes[] = {{0, CheckPage::NoInvitation}, {1, CheckPage::NoInvitation},
                                                 {4, CheckPage::NoInvitation}, {-2, CheckPage::NoInvitation},
                                                 {2, CheckPage::Invitation},   {3, CheckPage::Dissolved},
                                                 {6, CheckPage::Removed},      {5, CheckPage::None},
                                                 {-1, CheckPage::None}};
    for (const auto& [state, page] : routes) EXPECT_EQ(gold::checkPage(state), page) << state;
    // An empty list is a readable reply and counts as state 0, a state sent as text is converted,
    // and "data" that is no list gives no state at all. Callers can so tell a refusal from a reply
    // they could not read.
    EXPECT_EQ(gold::replyState({{"data", Json::array()}}), 0);
    EXPECT_EQ(gold::replyState({{"data", Json::array({{{"state", "-3"}}})}}), -3);
    EXPECT_EQ(gold::replyState({{"data", "x"}}), std::nullopt);
    EXPECT_EQ(gold::mailImage(0), "news_dian");
    EXPECT_EQ(gold::mailImage(1), "news");
}

// Guards the unlink decision on the tapped entry and the other entries, whichever row is tapped,
// and entries out of range.
TEST(FamilyRulesTest, UnlinkOrDissolve)
{
    // The account dissolves when the tapped entry is in state 1 and no other entry is. In {1, 4,
    // 5} row 0 is the only joined one, so it dissolves; in {1, 4, 1} row 2 is joined too, so row 0
    // is merely unlinked. A tapped entry that is still waiting, as row 0 of {2, 1}, does not
    // dissolve, and neither does row 5 of a list of two.
    const struct {
        std::vector<int> states;
        std::size_t tapped;
        bool dissolve;
    } cases[] = {
        {{1}, 0, true},          {{2}, 0, false},        {{1, 2}, 0, true},      {{2, 1}, 1, true},
        {{1, 1}, 1, false},      {{2, 1}, 0, false},     {{1, 4, 5}, 0, true},   {{4, 5, 1}, 2, true},
        {{1, 4, 1}, 0, false},   {{1, 2}, 5, false},
    };
    for (const auto& c : cases) {
        Json entries = Json::array();
        // The entries all carry userid "1", so the decision can rest only on the row and the
        // states, never on matching ids.
        for (int state : c.states) entries.push_back(entry("1", state));
        EXPECT_EQ(gold::dissolvesAccount(entries, c.tapped), c.dissolve) << entries.dump() << " row " << c.tapped;
    }
}

// Guards the role grid: rows of four, scaled above 480 points and not at 480; the role rows of the
// members screen by the list size; the phone check; the bare role name.
TEST(FamilyRulesTest, RoleGridRowsAndPhone)
{
    // The count rounds up: 4 roles fill one row, a fifth opens the second, and 8 fill two.
    EXPECT_EQ(gold::roleRowCount(4), 1u);
    EXPECT_EQ(gold::roleRowCount(5), 2u);
    EXPECT_EQ(gold::roleRowCount(8), 2u);
    // Button 5 is column 1 of row 1, counted from 0. One column step of 76 after the margin of 16
    // gives x 92; the top 64, the margin 20 and one row step of 55 give y 139. At a height of 480
    // the size stays the plain 60 by 30.
    const auto small = gold::roleButtonFrame(5, 64, 320, 480);
    EXPECT_DOUBLE_EQ(small.x, 16 + 76);
    EXPECT_DOUBLE_EQ(small.y, 64 + 20 + 55);
    EXPECT_DOUBLE_EQ(small.width, 60);
    EXPECT_DOUBLE_EQ(small.height, 30);
    // Above 480 the two sides scale separately, the width by 414/320 to 77.625 and the height by
    // 736/568 to about 38.87. The height is measured against 568, not against the 480 that
    // switches the scaling on.
    const auto large = gold::roleButtonFrame(0, 64, 414, 736);
    EXPECT_DOUBLE_EQ(large.width, 60 * 414.0 / 320);
    EXPECT_DOUBLE_EQ(large.height, 30 * 736.0 / 568);

    // Free places are 3 minus the members in the list. The third button turns into the "more"
    // button only at 2 members; at 3 both rows go, since nobody can be added.
    const struct {
        long n;
        bool first, second, more;
        long free;
    } rows[] = {{0, true, true, false, 3}, {1, true, true, false, 2}, {2, true, false, true, 1}, {3, false, false, false, 0}};
    for (const auto& c : rows) {
        const auto r = gold::roleRows(c.n);
        EXPECT_EQ(r.firstRow, c.first) << c.n;
        EXPECT_EQ(r.secondRow, c.second) << c.n;
        EXPECT_EQ(r.thirdIsMore, c.more) << c.n;
        EXPECT_EQ(r.freePlaces, c.free) << c.n;
    }
    // Only the leading " + " of a button title is taken off; a name without it passes unchanged.
    EXPECT_EQ(gold::bareRoleName(" + 爸爸"), "爸爸");
    EXPECT_EQ(gold::bareRoleName("外婆"), "外婆");
    // States -3 and -2 have fixed texts that win over the server's message "x"; another state,
    // here 5, shows the message it came with.
    EXPECT_EQ(SureAddViewController::failureMessage(-3, "x"), "该账号正被他人邀请中,对方须解除邀请后方可再次被邀请");
    EXPECT_EQ(SureAddViewController::failureMessage(-2, "x"), "该账号已是家庭账户");
    EXPECT_EQ(SureAddViewController::failureMessage(5, "上限"), "上限");
}

// Fixture for the screens on the scripted transport. It stores member 10086 in both places the app
// keeps the id, and leaves one navigation stack on which the tests open their screens.
class FamilyScreenTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        gold::registerFamilyScreens();
        RQUser::saveUserInfo({{"userid", "10086"}, {"usersex", "1"}, {"Nolvet", "晚报读者"}, {"usermobile", "13812345678"}});
        NSUserDefaults::standardUserDefaults().setObject("10086", "userid");
        navigation = showNavigation();
    }
    void TearDown() override
    {
        ScreenRegistry::reset();
        UiTest::TearDown();
    }
    // Pumps after the push, so that what the screen asks for on opening is answered by the time
    // this returns. Replies for that first load must be scripted before the call. The caller casts
    // the result to the class it needs.
    std::shared_ptr<UIViewController> open(const char* name, const Json& arguments)
    {
        auto screen = ScreenRegistry::make(name, arguments);
        navigation->pushViewController(screen, false);
        pump();
        return screen;
    }
    // Presses the first button with this title on a visible alert and returns at once, because the
    // press may change the list being walked. Time is advanced and the loop pumped first, so the
    // caller sees the outcome. False means that no such button was found and nothing was pressed.
    bool press(const std::string& title)
    {
        for (const auto& alert : visibleAlerts()) {
            const auto titles = alert->buttonTitles();
            for (std::size_t i = 0; i < titles.size(); ++i)
                if (titles[i] == title) {
                    alert->pressButton(i);
                    advance(1);
                    pump();
                    return true;
                }
        }
        return false;
    }
    std::string top() { return ScreenRegistry::classNameOf(navigation->topViewController()); }
    std::shared_ptr<UINavigationController> navigation;
};

// Guards the creation: one request for a double tap, a refused creation that stays with its
// message, and a created one that opens the new family.
TEST_F(FamilyScreenTest, CreatingAnAccountNeedsStateOneAndSendsOnce)
{
    auto entry = std::dynamic_pointer_cast<FamilyNewViewController>(open("FamilyNewViewController", {{"ISTwoPop", true}}));
    ASSERT_TRUE(entry);
    // While replies are held the first request stays open, so the second call meets a creation
    // still under way and must not send another.
    transport().setHolding(true);
    entry->createAccount();
    entry->createAccount();
    EXPECT_EQ(transport().requestsNamed("set.homeaccount.add").size(), 1u);
    // The held request has to finish before the next creation, which would otherwise be swallowed
    // as a double tap. Clearing the record then keeps it out of the later look at the calls.
    transport().setHolding(false);
    transport().releaseAll();
    pump();
    transport().clearRecord();

    // The reply itself arrives well, but its state is 0: the screen must go by the state and stay,
    // not by the success of the request or the presence of "recode".
    transport().once("", "set.homeaccount.add",
                     ScriptedTransport::Reply::json({{"data", Json::array({{{"state", 0}, {"recode", "0"}, {"msg", "已有家庭账户"}}})}}));
    entry->createAccount();
    pump();
    EXPECT_EQ(top(), "FamilyNewViewController");
    transport().once("", "set.homeaccount.add",
                     ScriptedTransport::Reply::json({{"data", Json::array({{{"state", 1}, {"recode", "900"}, {"msg", "开通成功"}}})}}));
    // This takes the longer way through the confirmation, whose text is built from the stored
    // member: "usersex" 1 reads as 男 and the phone is shown in full. The creation goes on when 确定
    // is pressed.
    entry->joinClicked();
    pump();
    ASSERT_TRUE(findAlert("昵称:晚报读者   性别:男\n电话:13812345678"));
    ASSERT_TRUE(press("确定"));
    EXPECT_EQ(top(), "FamilyViewController");
    auto members = std::dynamic_pointer_cast<FamilyViewController>(navigation->topViewController());
    ASSERT_TRUE(members);
    // The family id comes from "recode" of the reply, which is why the members screen can open
    // without asking for it.
    EXPECT_EQ(members->homeid, "900");
    EXPECT_TRUE(members->ISNew);
    const auto calls = transport().requestsNamed("set.homeaccount.add");
    ASSERT_FALSE(calls.empty());
}

// Guards the members screen as the master sees it, the detail's unlink or dissolve choice from the
// tapped row, and a quit that only leaves on state 1.
TEST_F(FamilyScreenTest, MembersDetailAndQuit)
{
    // These two lists are scripted with on instead of once, so they still answer when the members
    // screen is shown again later in the test.
    transport().on("", "get.homerelationrole.list",
                   ScriptedTransport::Reply::json({{"data", Json::array({{{"rolename", "爸爸"}, {"roleid", "1"}},
                                                                          {{"rolename", "妈妈"}, {"roleid", "2"}}})}}));
    transport().on("", "get.homerelation.list",
                   ScriptedTransport::Reply::json(
                       {{"data", Json::array({{{"selfinfo", {{"userid", "10086"}, {"isowner", "1"}, {"homescore", "1280"}}},
                                               {"relationlist", Json::array({entry("20001", 2), entry("20002", 1)})}}})}}));
    auto members = std::dynamic_pointer_cast<FamilyViewController>(open("FamilyViewController", {{"homeid", "901"}}));
    ASSERT_TRUE(members);
    // The waiting member counts as well as the joined one, so n is 2. By the row rule above the
    // third role button then reads "more" and the second row is gone.
    EXPECT_EQ(members->n(), 2);
    EXPECT_EQ(members->goldButton->titleForState(UIControlStateNormal).value_or(""), " 家庭金币: 1280 金币");
    EXPECT_EQ(members->roleButtons[2]->titleForState(UIControlStateNormal).value_or(""), " + 更多");
    // The fourth button may be out of sight by itself or through its hidden row; either satisfies
    // the rule.
    EXPECT_TRUE(members->roleButtons[3]->hidden() || members->secondRow->hidden());

    // The joined second entry, the other waiting: dissolve.
    members->didSelectRowAtIndexPath(*members->tableView, {0, 1});
    pump();
    auto detail = std::dynamic_pointer_cast<AccountDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->dissolves());
    detail->unlinkClicked();
    pump();
    // This message belongs to the dissolve choice. Cancelling it leaves the detail on top, so the
    // test goes back by hand before it taps the other row.
    EXPECT_TRUE(findAlert("当前帐户不足两人"));
    ASSERT_TRUE(press("取消"));
    detail->backClicked();
    pump();
    EXPECT_EQ(top(), "FamilyViewController");
    // The waiting first entry: unlink with operation "3".
    members->didSelectRowAtIndexPath(*members->tableView, {0, 0});
    pump();
    detail = std::dynamic_pointer_cast<AccountDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_FALSE(detail->dissolves());
    EXPECT_EQ(detail->statusLabel->text(), "等待对方确认");
    transport().once("", "update.homerelation.add", ScriptedTransport::Reply::json({{"data", Json::array({{{"state", 1}}})}}));
    detail->unlinkClicked();
    pump();
    ASSERT_TRUE(press("确定"));
    EXPECT_EQ(top(), "FamilyViewController");
    // Exactly one call proves that the cancelled dissolve sent nothing. The count has to be taken
    // here, because the quit below goes out under the same request name.
    const auto unlinks = transport().requestsNamed("update.homerelation.add");
    ASSERT_EQ(unlinks.size(), 1u);

    // A state of -1 is a refusal: the members screen stays on top and shows the server's message
    // instead of leaving.
    transport().once("", "update.homerelation.add",
                     ScriptedTransport::Reply::json({{"data", Json::array({{{"state", -1}, {"msg", "请稍后再试"}}})}}));
    members->quitClicked();
    pump();
    EXPECT_TRUE(findAlert("确定退出当前家庭账户?"));
    ASSERT_TRUE(press("确定"));
    EXPECT_EQ(top(), "FamilyViewController");
    EXPECT_TRUE(findAlert("请稍后再试"));
}

// Guards a master's own family after the app started anew: the member record names it in
// "createhomeid" and leaves "homeid" 0, which the me tab hands over; the members screen asked for
// family 0 and showed nobody's.
TEST_F(FamilyScreenTest, AMastersRecordOpensItsOwnFamily)
{
    // Replaces the record the fixture stored. "homeid" is the text "0", which is not empty, so a
    // check for a missing value alone would not lead to "createhomeid".
    RQUser::saveUserInfo({{"userid", "10086"},
                          {"isMemberOfHomeAccount", "1"},
                          {"isHomeAccountMaster", "1"},
                          {"homeid", "0"},
                          {"createhomeid", "9001"}});
    auto members = std::dynamic_pointer_cast<FamilyViewController>(open("FamilyViewController", {{"homeid", "0"}}));
    ASSERT_TRUE(members);
    // The last request counts, since the list may be asked for more than once; it must name 9001
    // although the screen was opened with "0".
    const auto asked = sentParameters(transport(), "get.homerelation.list");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back()["homeid"], "9001");
}

// Guards the invitation: accepting on 2 joins as a sub account, another state says "加入失败".
TEST_F(FamilyScreenTest, AcceptingAnInvitation)
{
    // "recode" is the id of the inviting family and comes back below as the members screen's
    // homeid.
    const Json invite = {{"state", 2}, {"recode", "880"}, {"masterPhone", "13955551234"}, {"relativerole", "女儿"},
                         {"addtime", "2026/12/15 19:20:00"}};
    auto page = std::dynamic_pointer_cast<InvitationViewController>(open("InvitationViewController", {{"inviteMsg", invite}}));
    ASSERT_TRUE(page);
    // The phone is masked by the shared rule, 13955551234 to 139****1234. The time loses its hour
    // and its slashes become dashes.
    EXPECT_EQ(page->noticeLabel->text(), "加入女儿(139****1234)的家庭账户");
    EXPECT_EQ(page->timeLabel->text(), "邀请时间：2026-12-15");
    // A refused acceptance leaves the page usable, so the same page can accept again below.
    transport().once("", "update.homerelation.add", ScriptedTransport::Reply::json({{"data", Json::array({{{"state", 5}}})}}));
    page->acceptClicked();
    pump();
    EXPECT_TRUE(findAlert("加入失败"));
    // Here 2 is the state of success, unlike the 1 that creation and unlinking wait for, so the
    // checks cannot be merged.
    transport().once("", "update.homerelation.add", ScriptedTransport::Reply::json({{"data", Json::array({{{"state", 2}}})}}));
    page->acceptClicked();
    pump();
    auto members = std::dynamic_pointer_cast<FamilyViewController>(navigation->topViewController());
    ASSERT_TRUE(members);
    EXPECT_TRUE(members->ISSmall);
    EXPECT_EQ(members->homeid, "880");
}

// Guards the invitation of a found member against "(null)": a record or an opening without a
// value showed it and sent it as the member, role or family to the server.
TEST_F(FamilyScreenTest, AnInvitationShowsAndSendsNoNullText)
{
    // The name is an explicit null, while the member id, family id and role id are missing
    // altogether, so both ways of having no value are covered. The label keeps its brackets with
    // nothing between them.
    auto add = std::dynamic_pointer_cast<SureAddViewController>(
        open("SureAddViewController", {{"dataArray", Json::array({{{"usermobile", "13900001111"}, {"Nolvet", nullptr}}})},
                                       {"nameStr", "妈妈"}}));
    ASSERT_TRUE(add);
    EXPECT_EQ(add->infoLabel->text(), "139****1111()");
    transport().once("", "set.homerelation.add",
                     ScriptedTransport::Reply::json({{"data", Json::array({{{"state", 0}, {"msg", "未找到该用户"}}})}}));
    // A real touch on the button also checks that it is wired to the sending, which a direct call
    // of the handler would skip.
    tapView(add->sureButton);
    pump();
    // The request still goes out with empty texts for the missing ids, and the refusal is left to
    // the server, whose message is then shown because state 0 has no fixed text.
    const auto sent = sentParameters(transport(), "set.homerelation.add");
    ASSERT_EQ(sent.size(), 1u);
    for (const char* key : {"userid", "homeid", "roleid"}) EXPECT_EQ(sent[0][key], "") << key;
    EXPECT_TRUE(findAlert("未找到该用户"));
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
