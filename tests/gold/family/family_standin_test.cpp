// The family flow against the stand-in over the real HTTP transport: a family created, a member
// invited by phone, the invitation accepted as that member, then unlinked, as the stand-in
// recorded the calls.
#include <gtest/gtest.h>

#include "api/requests/api_request_layer.hpp"
#include "api/session/member_session.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "gold/family/family_adding.hpp"
#include "gold/family/family_entry.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "standin/server.hpp"
#include "tests/support/standin_session.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Fixture for a flow in which the test plays two members in turn. Screens are made by class name
// through the registry and pushed onto one navigation stack, and later steps are recognised by the
// class name of the screen on top.
class FamilyStandinTest : public StandinFixture<UiTest> {
protected:
    void SetUp() override
    {
        // The base set-up runs first and the base tear-down last, so the screens registered here
        // are gone before the base cleans up.
        StandinFixture::SetUp();
        api::registerRequestLayer();
        gold::registerFamilyScreens();
        signIn("10086");
        navigation = showNavigation();
    }
    void TearDown() override
    {
        ScreenRegistry::reset();
        StandinFixture::TearDown();
    }
    // Writes the id to the saved member record and to the "userid" default together, so a switch
    // of member in the middle of a test leaves no half of the old one behind.
    void signIn(const char* id)
    {
        RQUser::saveUserInfo({{"userid", id}, {"usersex", "1"}, {"Nolvet", "晚报读者"}, {"usermobile", "13812345678"}});
        NSUserDefaults::standardUserDefaults().setObject(id, "userid");
    }
    template <class T>
    std::shared_ptr<T> open(const char* name, const Json& arguments)
    {
        auto screen = ScreenRegistry::make(name, arguments);
        navigation->pushViewController(screen, false);
        // The cast gives null when the name is registered for another class than T, so callers
        // assert the result before using it.
        return std::dynamic_pointer_cast<T>(screen);
    }
    bool topIs(const char* name)
    {
        // Replies come over real HTTP, so the screen changes some time after the call; this keeps
        // pumping until the name matches and returns false once the limit has passed.
        return pumpUntil([&] { return ScreenRegistry::classNameOf(navigation->topViewController()) == name; }, 10.0);
    }
    std::shared_ptr<UINavigationController> navigation;
};

// Guards the whole flow's calls: who created, whom the master invited into which family, who
// accepted, and whom the master unlinked.
TEST_F(FamilyStandinTest, CreateInviteAcceptUnlink)
{
    auto entry = open<FamilyNewViewController>("FamilyNewViewController", {{"ISTwoPop", true}});
    ASSERT_TRUE(entry);
    entry->createAccount();
    ASSERT_TRUE(topIs("FamilyViewController"));

    // The family id 900 is given by hand rather than read from the screen the creation opened, and
    // the invited call is checked for it below.
    auto phone = open<addAccountViewController>(
        "addAccountViewController", {{"homeid", "900"}, {"nameID", "1"}, {"name", " + 爸爸"}, {"isMainView", true}});
    ASSERT_TRUE(phone);
    phone->phoneField->setText("13900001111");
    phone->addClicked();
    ASSERT_TRUE(topIs("SureAddViewController"));
    // The assertion just above ends the test if another screen is on top, which is what lets this
    // cast be used at once.
    std::dynamic_pointer_cast<SureAddViewController>(navigation->topViewController())->sureClicked();
    ASSERT_TRUE(topIs("AccountDetailViewController"));

    // From here the stored member is 20001, so the acceptance is sent as the invited member and
    // not as the master.
    signIn("20001");
    auto invitation = open<InvitationViewController>("InvitationViewController",
                                                     {{"inviteMsg", {{"state", 2}, {"recode", "900"}}}});
    ASSERT_TRUE(invitation);
    invitation->acceptClicked();
    ASSERT_TRUE(topIs("FamilyViewController"));

    signIn("10086");
    // Both entries are in state 1 and row 0 is the one in "dict": with 20002 still joined, taking
    // 20001 out leaves the account standing.
    auto detail = open<AccountDetailViewController>(
        "AccountDetailViewController",
        {{"isCellClick", true},
         {"homeid", "900"},
         {"arr", Json::array({{{"userid", "20001"}, {"state", "1"}}, {{"userid", "20002"}, {"state", "1"}}})},
         {"dict", {{"userid", "20001"}, {"state", "1"}}},
         {"tapped", 0}});
    ASSERT_TRUE(detail);
    detail->unlink();
    // The unlink is logged before its reply comes; the taken unlink brings the members back.
    ASSERT_TRUE(topIs("FamilyViewController"));

    // The log is read only after the last screen change, when the four calls of the flow have been
    // recorded.
    const auto created = standinCallsNamed(*server, "set.homeaccount.add");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_NE(created[0].dump().find("10086"), std::string::npos);
    const auto invited = standinCallsNamed(*server, "set.homerelation.add");
    ASSERT_EQ(invited.size(), 1u);
    EXPECT_NE(invited[0].dump().find("20001"), std::string::npos);
    EXPECT_NE(invited[0].dump().find("900"), std::string::npos);
    const auto changes = standinCallsNamed(*server, "update.homerelation.add");
    // Acceptance and unlink share one request name, so their order tells them apart: index 0 is
    // the acceptance with operation "1", index 1 the unlink with operation "3". Both must carry
    // 20001, first as the one who accepts, then as the one unlinked.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_NE(changes[0].dump().find("\"operation\":\"1\""), std::string::npos);
    EXPECT_NE(changes[0].dump().find("20001"), std::string::npos);
    EXPECT_NE(changes[1].dump().find("\"operation\":\"3\""), std::string::npos);
    EXPECT_NE(changes[1].dump().find("20001"), std::string::npos);
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
