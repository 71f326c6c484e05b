// The seller's road against the stand-in on loopback, over the real HTTP transport.
#include <gtest/gtest.h>

#include <filesystem>

#include "account/login/login_view_controller.hpp"
#include "api/requests/api_request_layer.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "app/launch/app_models.hpp"
#include "mall/merchants/seller/merchant_offers.hpp"
#include "mall/merchants/seller/recommendations.hpp"
#include "mall/merchants/seller/seller_check.hpp"
#include "platform/graphics/image.hpp"
#include "standin/server.hpp"
#include "tests/mall/merchants/seller_test.hpp"
#include "tests/support/standin_session.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// The helpers of SellerTest stay at hand here, but `server` answers the requests, so the tests
// read what was sent from its call record and wait with pumpUntil instead of releasing scripted
// replies.
class SellerStandinTest : public StandinFixture<SellerTest> {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        api::registerRequestLayer();
        app::registerModelClasses();
    }

    // Signs in through the login screen itself rather than with signInMember, so the member record
    // the later screens read is the one the login wrote. It first waits for the "isLogin" flag,
    // then for the login screen to leave the top of the stack, so that a test pushes its own
    // screen onto a settled stack. Alerts are put away last, because the tests wait for the next
    // visible alert as their signal.
    void logIn(const std::string& phone)
    {
        auto login = UIViewController::make<LoginViewController>();
        navigation = show(UIViewController::make<UIViewController>());
        navigation->pushViewController(login, false);
        pump();
        login->userField->setText(phone);
        login->keyField->setText("shop2026");
        login->login();
        ASSERT_TRUE(pumpUntil([] { return NSUserDefaults::standardUserDefaults().boolForKey("isLogin"); }, 10.0));
        pumpUntil([&] { return navigation->topViewController() != login; }, 5.0);
        dismissAlerts();
    }
    // Lists the method names in the order the server recorded them; a call without "Method" shows
    // up as an empty name instead of being dropped.
    std::vector<std::string> callNames() const
    {
        std::vector<std::string> names;
        for (const Json& call : server->calls()) names.push_back(call.value("Method", ""));
        return names;
    }
    // Later matches overwrite earlier ones, so the newest call wins. The result is null when the
    // method was never called, which lets a test wait for a call to arrive.
    Json lastParams(const std::string& method) const
    {
        Json found;
        for (const Json& call : server->calls())
            if (call.value("Method", "") == method) found = call["params"];
        return found;
    }

    // Set by logIn, with a plain root under the login screen; a test must log in before it pushes
    // anything.
    std::shared_ptr<UINavigationController> navigation;
};

// The shop's owner signs in, publishes an offer, sees it listed and deletes it; every call names
// his shop and himself, and the stand-in answers them (another member would be refused).
TEST_F(SellerStandinTest, TheSellerPublishesAndDeletesAnOffer)
{
    logIn("13950000003");
    auto list = UIViewController::make<OVPreferentialViewController>();
    navigation->pushViewController(list, false);
    list->view();
    ASSERT_TRUE(pumpUntil([&] { return list->dataArray.size() == 4; }, 10.0));

    list->createPreferentialAction();
    pump();
    auto form = std::dynamic_pointer_cast<OVPublishViewController>(navigation->topViewController());
    ASSERT_TRUE(form);
    // The picture's id string leaves as "type" in the submission checked below.
    form->selectImageWithIdString("2");
    form->titleTextField->setText("冬至饺子宴八八折");
    form->contentTextView->setText("冬至当天堂食饺子宴八八折。");
    // The stand-in's list is fixed: the next list answer holds the new offer as the server would.
    Json listed = Json::array();
    // Copies the four offers already listed and adds a fifth, so the prepared answer has the size
    // 5 awaited below. Its id 50305 is the one the delete must name.
    for (const Json& offer : list->dataArray) listed.push_back(offer);
    listed.push_back({{"id", 50305}, {"title", "冬至饺子宴八八折"}, {"type", 2}});
    // Prepared before publishing, because the list is fetched again once the success alert is
    // answered.
    server->answerOnce("news", "get.merchantpreferential.list", {{"data", listed}, {"verification", 1}});
    form->publishAction();
    ASSERT_TRUE(pumpUntil([] { return !visibleAlerts().empty(); }, 10.0));
    EXPECT_EQ(alertMessages().back(), "发布成功");
    // Compares the whole object, so a missing or an extra key fails too. The title goes out twice,
    // as "title" and as "discount", and the ids are sent as text.
    EXPECT_EQ(lastParams("set.merchantpreferential.list"), (Json{{"merchantid", "50101"},
                                                                 {"userid", "50003"},
                                                                 {"type", "2"},
                                                                 {"title", "冬至饺子宴八八折"},
                                                                 {"note", "冬至当天堂食饺子宴八八折。"},
                                                                 {"discount", "冬至饺子宴八八折"}}));
    // The form stays until its success alert is answered; only then is the list back on top with
    // five offers.
    pressAlert(0);
    ASSERT_TRUE(pumpUntil([&] { return list->dataArray.size() == 5; }, 10.0));
    EXPECT_EQ(navigation->topViewController(), list);
    EXPECT_EQ(list->dataArray.back()["title"], "冬至饺子宴八八折");

    // Rows count from 0, so row 4 is the fifth offer, the one just published.
    list->commitEditingStyle(*list->myTableView, UITableViewCellEditingStyleDelete, {0, 4});
    ASSERT_TRUE(pumpUntil([&] { return list->dataArray.size() == 4; }, 10.0));
    EXPECT_EQ(lastParams("update.merchantpreferential.detail"),
              (Json{{"id", "50305"}, {"merchantid", "50101"}, {"userid", "50003"}}));
    EXPECT_TRUE(visibleAlerts().empty());

    // The stand-in refuses the shop's id for another member on every back-office call.
    for (const char* call :
         {"get.merchantpreferential.list", "update.merchantpreferential.detail", "set.merchantpreferential.list",
          "get.reservation.list", "get.merchantcommend.list", "set.merchantcommend.del", "set.shop.check"}) {
        // One set of parameters serves all seven calls: the paging keys go along even where a call
        // has no list. The shop is 50101 as before, but the member is 50004 instead of its owner
        // 50003.
        const Json reply = TQHTTPRequset::requestForPostWithbodyDictionary({{"Method", call},
                                                                            {"merchantid", "50101"},
                                                                            {"userid", "50004"},
                                                                            {"topnum", "15"},
                                                                            {"pageIndex", 1},
                                                                            {"pageSize", 20}},
                                                                           true, true);
        // A reply that is no object becomes null data, so the assertion below can print the call
        // and the reply instead of the lookup throwing.
        const Json data = reply.is_object() ? reply.value("data", Json()) : Json();
        ASSERT_TRUE(data.is_array() && !data.empty() && data[0].is_object()) << call << " " << reply.dump();
        // The fallback of -1 makes a reply without "state" fail rather than pass for a refusal,
        // which is 0.
        EXPECT_EQ(data[0].value("state", -1), 0) << call;
        EXPECT_FALSE(data[0].value("msg", "").empty()) << call;
    }
}

// The owner's recommendations against the stand-in: the grid lists the shop's four dishes, a
// delete names the dish, and a described picture goes up and is submitted with the server's path,
// after which the upload screen closes.
TEST_F(SellerStandinTest, TheSellerUploadsARecommendation)
{
    logIn("13950000003");
    auto grid = UIViewController::make<OVRecommendViewController>();
    navigation->pushViewController(grid, false);
    grid->view();
    ASSERT_TRUE(pumpUntil([&] { return grid->dataArray.size() == 4; }, 10.0));
    EXPECT_EQ(grid->dataArray[0]["title"], "虾饺皇");

    // The action takes a delete button's tag, which is the id plus 1000: 51402 must reach the
    // server as "50402".
    grid->deleteRecommendAction(50402 + 1000);
    ASSERT_TRUE(pumpUntil([&] { return !lastParams("set.merchantcommend.del").is_null(); }, 10.0));
    EXPECT_EQ(lastParams("set.merchantcommend.del"),
              (Json{{"commendid", "50402"}, {"merchantid", "50101"}, {"userid", "50003"}}));

    grid->addRecommendAction();
    pump();
    auto upload = std::dynamic_pointer_cast<OVUploadViewController>(navigation->topViewController());
    ASSERT_TRUE(upload);
    // Puts away what the upload screen shows on opening; the picture is handed in directly below
    // instead of being chosen.
    dismissAlerts();
    auto file = seller::writeSellerPicture(UIImagePNGRepresentation(UIImage::imageWithCGImage(CGImage::create(8, 8))));
    ASSERT_TRUE(file);
    upload->addEntry(*file);
    upload->getDescribeString("白切鸡");
    upload->uploadRecommendAction();
    // The screen closes only when nothing is left to send, so its leaving marks both the picture
    // and the submission as done.
    ASSERT_TRUE(pumpUntil([&] { return navigation->topViewController() != upload; }, 10.0));
    const Json submitted = lastParams("set.merchantcommend.list");
    EXPECT_EQ(submitted.value("title", ""), "白切鸡");
    EXPECT_EQ(submitted.value("merchantid", ""), "50101");
    // rfind with position 0 tests for a prefix only. The port differs between runs, so the rest is
    // left open; a local file path would fail here.
    EXPECT_EQ(submitted.value("imgurl", "").rfind("http://127.0.0.1:", 0), 0u) << submitted.dump();
    EXPECT_FALSE(std::filesystem::exists(*file));
    EXPECT_TRUE(alertMessages().empty());
}

// A member who never applied opens the offer list: the server does not answer him as a seller, so
// no back-office call leaves the phone.
TEST_F(SellerStandinTest, ANonSellerSendsNoBackOfficeCall)
{
    logIn("13950000001");
    // Forgets the calls made while logging in, so the exact comparison below sees only what
    // opening the list caused.
    server->clearCalls();
    auto list = UIViewController::make<OVPreferentialViewController>();
    navigation->pushViewController(list, false);
    list->view();
    ASSERT_TRUE(pumpUntil([] { return !visibleAlerts().empty(); }, 10.0));
    EXPECT_EQ(alertMessages().back(), "获取商家信息失败");
    // Comparing the full list of names, not just looking for one, is what shows that nothing
    // followed the seller check.
    EXPECT_EQ(callNames(), std::vector<std::string>{"get.member.appshop"});
    EXPECT_EQ(lastParams("get.member.appshop"), (Json{{"userid", "50001"}}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
