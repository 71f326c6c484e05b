// The account screens against the stand-in server over real HTTP: a login, a registration with
// the code the server texted, and a profile change written back.
#include <gtest/gtest.h>

#include "account/login/login_view_controller.hpp"
#include "account/login/register_view_controller.hpp"
#include "account/profile/rq_user_info_vc.hpp"
#include "api/requests/api_request_layer.hpp"
#include "foundation/models/rq_model.hpp"
#include "standin/server.hpp"
#include "tests/account/account_test.hpp"
#include "tests/support/standin_session.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class AccountStandinTest : public StandinFixture<AccountTest> {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        api::registerRequestLayer();
        registerModelClass<RQModel>();
        registerModelClass<RQUpdateInfoModel>();
    }
};

TEST_F(AccountStandinTest, ALoginARegistrationAndANicknameChange)
{
    // Guards the whole road against the server: a wrong password refused, the right one stored;
    // a registration with the code the server sent, logged in at once; a nickname written back.
    auto login = open(UIViewController::make<LoginViewController>());
    login->userField->setText("13812345678");
    login->keyField->setText("wrong");
    login->login();
    ASSERT_TRUE(pumpUntil([&] { return !visibleAlerts().empty(); }, 10.0));
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"用户名或密码错误"});
    login->keyField->setText("tw123456");
    login->login();
    ASSERT_TRUE(pumpUntil([&] { return defaults().boolForKey("isLogin"); }, 10.0));
    EXPECT_EQ(defaults().objectForKey("infoDic")["usermobile"], "13812345678");
    EXPECT_EQ(defaults().objectForKey("userid"), 10086);
    pumpUntil([&] { return top() == root; }, 5.0);
    takeAlerts();

    defaults().setBool(false, "isLogin");
    auto registration = open(RegisterViewController::initWithListType(0));
    registration->phoneFidld->setText("13912340000");
    registration->sentTelPhoneInfo();
    ASSERT_TRUE(pumpUntil([&] { return static_cast<bool>(registration->registerId); }, 10.0));
    registration->keyFidld->setText(standinSmsCodeAt(server->address(), "13912340000"));
    registration->passwordFidld->setText("xin2026");
    registration->sentInfo();
    ASSERT_TRUE(pumpUntil([&] { return registration->alert != nullptr; }, 10.0));
    EXPECT_TRUE(defaults().boolForKey("isLogin"));
    EXPECT_EQ(defaults().objectForKey("infoDic")["referralcode"], "TW60001");
    registration->backToUserCenter();
    pumpUntil([&] { return top() == root; }, 5.0);

    auto editor = open(UIViewController::make<RQUpdateInfoVC>());
    editor->textField->setText("新读者小林");
    editor->submit();
    ASSERT_TRUE(pumpUntil([&] { return top() == root; }, 10.0));
    EXPECT_EQ(defaults().objectForKey("infoDic")["Nolvet"], "新读者小林");
    auto calls = server->calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back()["params"]["nickname"], "新读者小林");
    for (const auto& call : calls) EXPECT_TRUE(call["accepted"]) << call.dump();
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
