#pragma once
// The seller centre tests' fixture: the mall fixture with the seller screens registered, a member
// signed in by record, and the seller answer kept as the server gives it.
#include <string>

#include "api/session/member_session.hpp"
#include "mall/merchants/seller/seller_centre.hpp"
#include "mall/merchants/seller/seller_check.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "tests/mall/mall_test.hpp"

namespace nw::test {

class SellerTest : public MallTest {
protected:
    void SetUp() override
    {
        MallTest::SetUp();
        seller::forgetSellerRecord();
        seller::registerSellerScreens();
    }
    void TearDown() override
    {
        seller::forgetSellerRecord();
        MallTest::TearDown();
    }

    // Stores the member as a sign-in does and posts "login".
    static void signInMember(long userId, long merchantState, long type = 1)
    {
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.setBool(true, api::kIsLoginKey);
        defaults.setObject(std::to_string(userId), api::kMemberIdKey);
        defaults.setObject(Json{{"userid", userId}, {"appshopstate", std::to_string(merchantState)}, {"type", type}},
                           api::kMemberRecordKey);
        NSNotificationCenter::defaultCenter().postNotificationName(api::kLoginNotification);
    }

    // Signs the member in (when not yet) and keeps the server's answer with shop 50101.
    void keepSeller(long userId)
    {
        if (!NSUserDefaults::standardUserDefaults().boolForKey(api::kIsLoginKey)) signInMember(userId, 1);
        transport().once("", "get.member.appshop",
                         ScriptedTransport::Reply::json(
                             {{"data", {{{"merchantid", 50101}, {"shopname", "老码头粤菜馆"}, {"headimg", ""}}}}}));
        seller::checkSeller(nullptr, [](std::optional<Json>) {});
        pump();
    }

    static void pressAlert(std::size_t index) { visibleAlerts().at(index)->pressButton(0); }
    void dismissAlerts()
    {
        // Alerts without buttons go by themselves on the clock.
        for (int round = 0; round < 20 && !visibleAlerts().empty(); ++round) {
            auto alert = visibleAlerts().front();
            if (alert->buttonTitles().empty())
                advance(1.5);
            else
                alert->pressButton(0);
            pump();
        }
    }
};

}  // namespace nw::test
