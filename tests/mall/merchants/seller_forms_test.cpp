// The seller centre's forms: the shop application with its pickers, and the licence certification.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "mall/merchants/seller/application.hpp"
#include "mall/merchants/seller/certification.hpp"
#include "platform/graphics/image.hpp"
#include "tests/mall/merchants/seller_test.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// Builds a class list reply from pairs of id and name. No pairs give an empty "data" array, which
// is how a class without sub-classes answers.
Json classes(const std::vector<std::pair<std::string, std::string>>& rows)
{
    Json data = Json::array();
    for (const auto& [cid, name] : rows) data.push_back({{"cid", cid}, {"cname", name}});
    return {{"data", data}, {"verification", 1}};
}

// Tests the application form without the scripted transport: the form's own fetch function is
// replaced by one that notes each call and answers from the tables below.
class ApplicationTest : public SellerTest {
protected:
    std::shared_ptr<BecomeSellerViewController> open()
    {
        signInMember(50001, -1, 0);
        auto form = UIViewController::make<BecomeSellerViewController>();
        // Set before the form is pushed, so whatever it asks for while loading is answered here
        // too. The function holds a pointer to the fixture and must not be called after the test
        // has ended.
        form->fetch = [this](const std::string& method, const Json& parameters) -> Json {
            calls.emplace_back(method, parameters);
            if (method == "get.shopclass.list") {
                // The "headid" is the id of the parent class, "0" for the top level. A parent that
                // isn't in the tree, such as "2", gets an empty list and not an error.
                const std::string head = parameters.value("headid", "");
                auto found = tree.find(head);
                return found == tree.end() ? classes({}) : found->second;
            }
            if (method == "get.business.circle")
                return {{"data", {{{"id", 7}, {"name", "滨江商圈"}}}}, {"verification", 1}};
            // A method without a prepared answer gets a null reply, because the map's index
            // operator adds an empty entry for it.
            return answers[method];
        };
        show(UIViewController::make<UIViewController>())->pushViewController(form, false);
        pump();
        return form;
    }
    // Fills everything the form checks. The class and circle ids are set directly, without their
    // pickers, and the contact name is a single blank, which has to pass as text.
    static void fill(BecomeSellerViewController& form)
    {
        form.sellerName->setText("老码头");
        form.sellerPhone->setText("0731-1");
        form.address->setText("滨江路");
        form.timeField->setText("8-18");
        form.classid = "1";
        form.bscirlceid = "7";
        form.nameField->setText(" ");
        form.phoneField->setText("139");
    }
    // Looks for an open picker among the subviews of the window's root view. A null result is how
    // the tests see that the picker has closed.
    std::shared_ptr<TQCustomPickerView> picker() const
    {
        for (const auto& sub : window->rootViewController()->view()->subviews())
            if (auto found = std::dynamic_pointer_cast<TQCustomPickerView>(sub)) return found;
        return nullptr;
    }

    // Class 1 leads down to 11 and on to 111 and 112, so the picker opens with 2, 1 and 2 rows.
    // Class 2 has no branch on purpose.
    std::map<std::string, Json> tree{{"0", classes({{"1", "美食"}, {"2", "丽人"}})},
                                     {"1", classes({{"11", "中餐"}})},
                                     {"11", classes({{"111", "粤菜"}, {"112", "川菜"}})}};
    std::map<std::string, Json> answers;
    std::vector<std::pair<std::string, Json>> calls;
};

// Fields are checked in order (blanks count as text); without a photo no "headimg" is sent; a
// refusal shows its message and keeps the form; an accepted reply closes it.
TEST_F(ApplicationTest, Submission)
{
    auto form = open();
    fill(*form);
    // Only the shop's phone is missing now, so the form stops there and nothing may be fetched.
    form->sellerPhone->setText("");
    form->submitAction();
    EXPECT_TRUE(calls.empty());
    fill(*form);
    answers["set.member.appshop"] = {{"data", {{{"state", 0}, {"msg", "您已提交过申请"}}}}};
    form->submitAction();
    pump();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].second.contains("headimg"));
    EXPECT_EQ(calls[0].second["shopadminname"], " ");
    EXPECT_EQ(calls[0].second["userid"], "50001");
    EXPECT_EQ(calls[0].second.size(), 9u);
    EXPECT_EQ(alertMessages().back(), "您已提交过申请");
    EXPECT_EQ(form->sellerName->text(), "老码头");
    // Taken while the form is still on the stack, because a form that has been closed can no
    // longer lead to its navigation controller.
    auto navigation = form->navigationController();
    ASSERT_TRUE(navigation);
    EXPECT_EQ(navigation->topViewController(), form);
    answers["set.member.appshop"] = {{"data", {{{"state", 1}, {"msg", "申请已提交"}}}}};
    form->submitAction();
    pump();
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults().boolForKey("buiness"));
    EXPECT_NE(navigation->topViewController(), form);
}

// Photos wider than 320 points go up 320 wide (half the height for 640); narrower ones unscaled.
TEST_F(ApplicationTest, PhotoScale)
{
    // The width sets the scale: 640 has to shrink to 320, a factor of 0.5, so 400 becomes 200. At
    // 300 the picture is under the limit and keeps its size.
    for (const auto& [width, height, sentWidth, sentHeight] :
         std::vector<std::tuple<int, int, double, double>>{{640, 400, 320, 200}, {300, 200, 300, 200}}) {
        auto picture = UIImage::imageWithCGImage(CGImage::create(width, height));
        auto sent = BecomeSellerViewController::uploadPicture(picture);
        ASSERT_TRUE(sent);
        EXPECT_DOUBLE_EQ(sent->size().width, sentWidth);
        EXPECT_DOUBLE_EQ(sent->size().height, sentHeight);
    }
}

// The class picker: three levels from the top; changing column 0 to a class without sub-classes
// empties the columns below; "完成" joins the names by blanks and keeps the first id; "取消" keeps
// the earlier choice.
TEST_F(ApplicationTest, ClassPicker)
{
    auto form = open();
    form->getShopclassList();
    pump();
    auto wheel = picker();
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->firstArray.size(), 2u);
    EXPECT_EQ(wheel->thirdArray.size(), 2u);
    // Confirmed without turning a wheel, so the first row of each column counts. All three names
    // are shown, but the id that is kept is the top one, "1", not "111".
    wheel->selectPicker();
    EXPECT_EQ(form->typeLab->text(), "美食 中餐 粤菜");
    EXPECT_EQ(form->classid, "1");
    EXPECT_FALSE(picker());

    form->getShopclassList();
    pump();
    wheel = picker();
    // Moving the wheel and telling its delegate are two steps, and the test does both to play a
    // user's turn. Class 2 answers with no sub-classes, so both lower columns must be emptied, not
    // only the next one.
    wheel->addressPicker->selectRow(1, 0);
    wheel->didSelectRow(*wheel->addressPicker, 1, 0);
    pump();
    EXPECT_TRUE(wheel->secondArray.empty());
    EXPECT_TRUE(wheel->thirdArray.empty());
    wheel->hiddenPicker();
    EXPECT_EQ(form->typeLab->text(), "美食 中餐 粤菜");

    form->getShopclassList();
    pump();
    wheel = picker();
    wheel->addressPicker->selectRow(1, 0);
    wheel->didSelectRow(*wheel->addressPicker, 1, 0);
    pump();
    wheel->selectPicker();
    // The two blanks at the end are expected: the names are joined even where a column is empty,
    // so "丽人" is followed by two separators with nothing after them.
    EXPECT_EQ(form->typeLab->text(), "丽人  ");
    EXPECT_EQ(form->classid, "2");

    // An empty circle list closes without a choice.
    form->getBusinessCirclet();
    pump();
    wheel = picker();
    // Emptied by hand to play a list without circles. Confirming must then close the picker
    // without reading a row that isn't there.
    wheel->dataArray.clear();
    wheel->selectPicker();
    EXPECT_EQ(form->circletLab->text(), "");
    EXPECT_FALSE(picker());
}

class CertificationTest : public SellerTest {
protected:
    // Shows the screen and gives it a real 8 by 8 PNG in the scratch folder. The stream is a
    // temporary that closes at the end of its statement, so the file is complete before its path
    // is handed over.
    std::shared_ptr<BeMerchantViewController> openWithPicture()
    {
        auto screen = UIViewController::make<BeMerchantViewController>();
        show(screen);
        const auto file = scratch() / "licence.png";
        std::ofstream(file, std::ios::binary)
            << UIImagePNGRepresentation(UIImage::imageWithCGImage(CGImage::create(8, 8)));
        screen->pathStr = file.string();
        // False stands for a picture that has been chosen, and the outcome checks expect it to be
        // still false after a send.
        screen->isSelectImage = false;
        return screen;
    }
};

// "发送" without a picture reminds each time and sends nothing.
TEST_F(CertificationTest, NoPictureNoSend)
{
    keepSeller(50004);
    auto screen = UIViewController::make<BeMerchantViewController>();
    show(screen);
    screen->btn_sendClick();
    screen->btn_sendClick();
    EXPECT_EQ(alertMessages(), (std::vector<std::string>{"亲，请选择图片再发送😊", "亲，请选择图片再发送😊"}));
    EXPECT_TRUE(transport().requestsNamed("set.picture.add").empty());
}

// The outcomes of a send: success stays in review; a failed upload or filing goes back with the
// picture kept and "发送" on. The filing names the kept answer's shop, not the member record's.
TEST_F(CertificationTest, SendOutcomes)
{
    // A null check marks a row whose upload already fails, so there is no filing to compare. The
    // state is 0 while the shop is in review and -1 when the screen has gone back.
    struct Case {
        const char* name;
        Json upload;
        Json check;
        const char* message;
        long state;
    };
    const Json goodUpload{{"data", {{{"spath", "http://p.test/licence.png"}}}}, {"verification", 1}};
    // A refused filing shows the server's own message. A filing whose "data" is no list has none
    // to show and falls back to the upload's failure text.
    const std::vector<Case> cases{
        {"filed", goodUpload, {{"data", {{{"state", 1}, {"msg", "ok"}}}}}, "上传商家认证成功", 0},
        {"upload refused", {{"data", Json::array()}, {"verification", 0}}, Json(), "上传商家认证图片失败", -1},
        {"upload without record", {{"data", Json::array()}, {"verification", 1}}, Json(), "上传商家认证图片失败", -1},
        {"filing refused",
         goodUpload,
         {{"data", {{{"state", 0}, {"msg", "该商家不属于当前会员"}}}}},
         "该商家不属于当前会员",
         -1},
        {"filing failed", goodUpload, {{"data", "x"}}, "上传商家认证图片失败", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dismissAlerts();
        transport().clearRecord();
        seller::forgetSellerRecord();
        signInMember(50004, 2);
        // The member's record gets a different merchant id, "999", so the filing would give itself
        // away if it took the shop from there and not from the seller check.
        NSUserDefaults::standardUserDefaults().setObject(Json{{"userid", 50004}, {"merchantid", "999"}},
                                                         api::kMemberRecordKey);
        keepSeller(50004);
        auto screen = openWithPicture();
        // The send asks the seller check again: it never comes from the reply cache.
        transport().on("", "get.member.appshop",
                       Reply::json({{"data", {{{"merchantid", 50101}, {"shopname", "老码头粤菜馆"}}}}}));
        transport().on("", "set.picture.add", Reply::json(c.upload));
        transport().on("", "set.shop.check", Reply::json(c.check));
        screen->btn_sendClick();
        pump();
        EXPECT_EQ(alertMessages().back(), c.message);
        EXPECT_EQ(screen->beMerchantType, c.state);
        // The send button is off only while the shop is in review. After any failure it is on
        // again, so the same picture can be sent once more.
        EXPECT_EQ(screen->navBar->rightBtn->enabled(), c.state == -1);
        EXPECT_EQ(screen->isSelectImage, false);
        const auto filed = sentParameters(transport(), "set.shop.check");
        if (!c.check.is_null()) {
            ASSERT_EQ(filed.size(), 1u);
            EXPECT_EQ(
                filed[0],
                (Json{{"checkimages", "http://p.test/licence.png"}, {"merchantid", "50101"}, {"userid", "50004"}}));
        }
    }
}

// Opened for a certified shop: "认证已通过" and "修改".
TEST_F(CertificationTest, CertifiedView)
{
    auto screen = UIViewController::make<BeMerchantViewController>();
    // Set before the screen is shown, so that its first texts are already those of the certified
    // view.
    screen->isChecked = true;
    show(screen);
    EXPECT_EQ(screen->lbl_bigMark->text(), "认证已通过");
    EXPECT_EQ(screen->lbl_smallMark->text(), "恭喜您\n已通过商家认证");
    EXPECT_EQ(screen->navBar->rightBtn->titleForState(UIControlStateNormal), "修改");
    EXPECT_TRUE(screen->btn_addImg);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
