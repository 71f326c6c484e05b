/*
 * Drives the address editor, the region wheel and the address list against scripted replies, and
 * checks what they send, post and leave on the navigation stack. The flag ISGM chooses between two
 * services with their own calls, keys and notifications, so several tests run the same steps for
 * both. The fixture signs a member in and writes a small region data set, which the wheel reads
 * and the editor's expected ids come from. A test pushes its screen over a fresh root, acts on it
 * and pumps before it looks at the result. Tests that listen for notifications share one record
 * and must remove their observer before they end.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "mall/orders/addresses/area_choose_pick_vc.hpp"
#include "mall/orders/addresses/edit_user_address_vc.hpp"
#include "mall/orders/addresses/user_address_list_vc.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/notification_center.hpp"
#include "tests/mall/mall_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using ScriptedReply = ScriptedTransport::Reply;

// Builds the services' usual answer: "data" is an array holding one object with the outcome. State
// 1 stands for done and 0 for a refusal whose "msg" is shown.
Json stateReply(long state, const char* message)
{
    return {{"verification", 1}, {"data", {{{"state", state}, {"msg", message}}}}};
}

// Only the id, the name and the default flag vary; the rest is one fixed address in 西湖区. "uaid" is
// the id plus 9000, so 502 gives 9502 and a test can tell which of the two ids was sent.
std::shared_ptr<UserAddressModel> address(std::int64_t id, const char* name, std::int64_t isdefault = 0)
{
    auto record = std::make_shared<UserAddressModel>();
    record->setValuesForKeysWithDictionary({{"addressid", id},
                                            {"uaid", id + 9000},
                                            {"isdefault", isdefault},
                                            {"receivename", name},
                                            {"mobilephone", "13905710088"},
                                            {"province", "浙江省"},
                                            {"provinceid", 330000},
                                            {"city", "杭州市"},
                                            {"cityid", 330100},
                                            {"county", "西湖区"},
                                            {"countyid", 330106},
                                            {"address", "文三路 148 号"}});
    return record;
}

class AddressesTest : public MallTest {
protected:
    void SetUp() override
    {
        MallTest::SetUp();
        addresses::registerAddressScreens();
        signIn();
        // Region data with a city that has no county.
        writeRegions("province", {{"浙江省", 330000, 0}, {"江苏省", 320000, 0}});
        // Each "headid" is the "areaid" of the row's parent. 杭州市 has two counties, 宁波市 one and 南京市
        // none, and the wheel test counts on exactly these numbers and this order.
        writeRegions("city", {{"杭州市", 330100, 330000}, {"宁波市", 330200, 330000}, {"南京市", 320100, 320000}});
        writeRegions("area", {{"上城区", 330102, 330100}, {"西湖区", 330106, 330100}, {"海曙区", 330203, 330200}});
    }

    // The ids are doubles, so the file holds them as 330100.0, while the editor must still send
    // "330100" as plain text.
    struct Region {
        const char* name;
        double areaid, headid;
    };
    // Replaces the bundle's file for `resource`. The stream is a temporary, so it is flushed and
    // closed at the end of the statement, before a screen can read the file.
    static void writeRegions(const std::string& resource, const std::vector<Region>& rows)
    {
        Json data = Json::array();
        for (const auto& row : rows)
            data.push_back({{"name", row.name}, {"areaid", row.areaid}, {"headid", row.headid}});
        std::ofstream(std::filesystem::path(NSBundle::mainBundle().resourcePath()) / (resource + ".json"))
            << Json{{"data", data}}.dump();
    }

    // Starts a new navigation controller for each screen, so the stack holds 2 controllers while
    // the screen is open and 1 once it has left. The tests read these counts.
    template <class T> std::shared_ptr<T> push(std::shared_ptr<T> screen)
    {
        navigation = show(UIViewController::make<UIViewController>());
        navigation->pushViewController(screen, false);
        pump();
        return screen;
    }

    // With a record the editor changes that address and offers deletion; without one it creates a
    // new address. All of this is set before the push, which loads the view.
    std::shared_ptr<EditUserAddressVC> editor(bool news, std::shared_ptr<UserAddressModel> record = nullptr)
    {
        auto screen = UIViewController::make<EditUserAddressVC>();
        screen->ISGM = news;
        // Must come before the move below, which leaves `record` null.
        screen->isShowDeleteAddress = record != nullptr;
        screen->userAddressModel = std::move(record);
        return push(screen);
    }

    // Names of the notifications in the order they came, added to by listen(); tests with several
    // rounds clear it at the start of each.
    std::vector<std::string> heard;
    std::shared_ptr<UINavigationController> navigation;
    // Registers the fixture itself as observer of both services' notifications. The callbacks hold
    // `this`, so a test that calls this must end with removeObserver(this).
    void listen()
    {
        for (const char* name : {"publishSucess", "WmPublishSucess"})
            NSNotificationCenter::defaultCenter().addObserver(
                this, [this, name](const NSNotification&) { heard.push_back(name); }, name);
    }
};

// Guards the editor's checks: their order, the UTF-16 limits at 9/10 and 99/100 units, names of
// spaces, and a pasted phone number of 12 digits.
TEST_F(AddressesTest, TheEditorChecksTheFormInOrder)
{
    auto form = editor(false);
    // Each row has at most one field wrong, so the message shows which check caught it; no message
    // means the form may be saved. The nine-unit name 欧阳一二三四五六七 passes and the row fails on its
    // 12-digit phone, while one more character fails on the name.
    struct Case {
        std::string name, phone;
        bool region;
        std::string street;
        std::optional<std::string> message;
    } cases[] = {
        {"", "13905710088", true, "文三路", "请输入姓名"},
        {"   ", "13905710088", true, "文三路", "请输入姓名"},
        {"欧阳一二三四五六七八", "13905710088", true, "文三路", "您的姓名过长"},
        {"欧阳一二三四五六七", "139057100881", true, "文三路", "请输入正确手机号码"},
        {"陈雨桐", "23905710088", true, "文三路", "请输入正确手机号码"},
        {"陈雨桐", "13905710088", false, "文三路", "请选择地区"},
        {"陈雨桐", "13905710088", true, "  ", "请输入详细地址"},
        {"陈雨桐", "13905710088", true, std::string(100, 'a'), "您的详细地址过长"},
        {"陈雨桐", "13905710088", true, std::string(99, 'a'), std::nullopt},
        {"a b", "13905710088", true, "路", std::nullopt},
    };
    // The form is reused, so every round sets all four inputs and nothing from the row before can
    // decide the result.
    for (const auto& c : cases) {
        form->nameField->setText(c.name);
        form->phoneField->setText(c.phone);
        form->addressField->setText(c.street);
        form->selectArea = c.region ? "浙江省 杭州市 西湖区" : EditUserAddressVC::kNoArea;
        EXPECT_EQ(form->validationMessage(), c.message) << c.name << " / " << c.phone << " / " << c.street.size();
    }
    // Typing stops at eleven characters; a paste replaces and is judged on save.
    form->phoneField->setText("1390571008");
    // Ten characters plus one typed make eleven, which is still allowed.
    EXPECT_TRUE(form->shouldChangeCharactersInRange(*form->phoneField, NSMakeRange(10, 0), "8"));
    form->phoneField->setText("13905710088");
    // A twelfth character at the end is refused.
    EXPECT_FALSE(form->shouldChangeCharactersInRange(*form->phoneField, NSMakeRange(11, 0), "8"));
    // Replacing all eleven characters is let through even though twelve arrive; the check on
    // saving rejects that number, as in the table above.
    EXPECT_TRUE(form->shouldChangeCharactersInRange(*form->phoneField, NSMakeRange(0, 11), "139057100881"));
    // A deletion must pass at full length, or a full field could not be corrected.
    EXPECT_TRUE(form->shouldChangeCharactersInRange(*form->phoneField, NSMakeRange(10, 1), ""));
}

// Guards the keys each service takes: an edited address untouched in its region sends its own
// names and ids (as decimal text) and its id; the news service takes "uid" and "isDefault".
TEST_F(AddressesTest, EachServiceGetsItsOwnKeys)
{
    for (bool news : {false, true}) {
        // Nothing is touched after opening, so the values below come from the record alone and not
        // from the wheel.
        auto form = editor(news, address(501, "陈雨桐", 1));
        EXPECT_EQ(form->nameField->text(), "陈雨桐");
        EXPECT_TRUE(form->defaultAddressSwitch->on());
        EXPECT_EQ(form->selectArea, "浙江省 杭州市 西湖区");
        const Json sent = form->saveParameters();
        // The record was filled with the number 330000; the service gets it as text.
        EXPECT_EQ(sent["provinceid"], "330000");
        EXPECT_EQ(sent["countyid"], "330106");
        EXPECT_EQ(sent["county"], "西湖区");
        EXPECT_EQ(sent["addressid"], "501");
        EXPECT_EQ(sent.contains("uid"), news);
        EXPECT_EQ(sent.contains("userid"), !news);
        // The two keys differ only in the capital D, so a mix-up between the services is easy to
        // miss.
        EXPECT_EQ(sent[news ? "isDefault" : "isdefault"], "1") << sent.dump();
        EXPECT_EQ(sent.contains("siteid"), !news);
        EXPECT_EQ(sent[news ? "uid" : "userid"], "880");
    }
}

// Guards the navigation after a save: the mall service pops, runs the opener's block and posts
// "WmPublishSucess"; the news service without a gold-goods order on the stack stays and posts
// "publishSucess"; a refusal only shows the server's message.
TEST_F(AddressesTest, ASavedAddressLeavesAsItsServiceSays)
{
    listen();
    // `stack` is 1 when the editor has left and 2 when it is still over the root; `block` tells
    // whether the opener's callback ran.
    struct Case {
        bool news;
        long state;
        std::vector<std::string> posted;
        std::size_t stack;
        bool block;
    } cases[] = {
        {false, 1, {"WmPublishSucess"}, 1, true},
        {true, 1, {"publishSucess"}, 2, false},
        {false, 0, {}, 2, false},
    };
    for (const auto& c : cases) {
        heard.clear();
        // Each round queues a single reply for the call its own service makes, so a save sent to
        // the other service would not get it.
        transport().once("", c.news ? "set.useraddress.add" : "set.onlineshop.myaddressdetail",
                         ScriptedReply::json(stateReply(c.state, c.state == 1 ? "保存成功" : "地址过多")));
        auto form = editor(c.news);
        bool ran = false;
        form->saveButtonClickBackList = [&ran] { ran = true; };
        form->nameField->setText("陈雨桐");
        form->phoneField->setText("13905710088");
        form->addressField->setText("文三路 148 号");
        // Row 2 of the first section is the region row; choosing it creates the area picker.
        form->didSelectRowAtIndexPath(*form->myTableView, NSIndexPath::indexPathForRow(2, 0));
        pump();
        ASSERT_TRUE(form->areaPicker);
        // Finishing without turning the wheel takes the first row of each column, which gives 浙江省
        // (330000), 杭州市 (330100) and 上城区 (330102). These are the ids expected in the request
        // below.
        form->areaPicker->finishButtonClick();
        EXPECT_EQ(form->selectArea, "浙江省 杭州市 上城区");
        form->saveButtonClick();
        pump();
        // Moves the clock on so that work put off by up to 0.6 seconds has run; the stack and the
        // callback are read only after that.
        advance(0.6);
        pump();
        EXPECT_EQ(heard, c.posted) << c.news << c.state;
        EXPECT_EQ(navigation->viewControllers().size(), c.stack);
        EXPECT_EQ(ran, c.block);
        // Holds for all three outcomes: after a refusal, or when the screen stays, the member must
        // be able to save again.
        EXPECT_TRUE(form->saveButton->userInteractionEnabled);
        // The record is not cleared between rounds and the first and third use the same call, so
        // only the last entry belongs to this round.
        const auto sent =
            sentParameters(transport(), c.news ? "set.useraddress.add" : "set.onlineshop.myaddressdetail");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back()["cityid"], "330100");
        EXPECT_EQ(sent.back()["countyid"], "330102");
        // A new address carries no id, unlike the edited one in the test before, which sends
        // "501".
        EXPECT_FALSE(sent.back().contains("addressid"));
    }
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

// Guards deleting: the news service by "uaid", the mall by "addressid" with the site, each
// posting its own notification and leaving.
TEST_F(AddressesTest, DeletingSendsEachServicesIdAndLeaves)
{
    listen();
    for (bool news : {true, false}) {
        heard.clear();
        const char* call = news ? "set.useraddress.list" : "set.onlineshop.myaddresslist";
        transport().once("", call, ScriptedReply::json(stateReply(1, "删除成功")));
        auto form = editor(news, address(502, "周明远"));
        // The editor has three sections here because it was opened with a record.
        EXPECT_EQ(form->numberOfSectionsInTableView(*form->myTableView), 3);
        form->deleteAddress();
        pump();
        advance(0.6);
        pump();
        const auto sent = sentParameters(transport(), call);
        ASSERT_EQ(sent.size(), 1u);
        // The ids go out as numbers here, not as text like in a save. 9502 is 502 + 9000, so
        // sending the wrong one of the two ids fails.
        if (news)
            EXPECT_EQ(sent[0]["uaid"], 9502);
        else
            EXPECT_EQ(sent[0]["addressid"], 502);
        EXPECT_EQ(heard, std::vector<std::string>{news ? "publishSucess" : "WmPublishSucess"});
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
        transport().clearRecord();
    }
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

// Guards the wheel: it opens on the first province, city and county; a new province resets city
// and county; a city without counties reports none; the cover closes without a choice.
TEST_F(AddressesTest, TheWheelResetsLowerColumnsAndReportsNoneForAnEmptyColumn)
{
    // Writes a choice as province/city/county with "-" for a null pointer, which is how the wheel
    // reports a column without rows. Closings are counted apart, since a screen can close without
    // a choice.
    struct Listener : AreaChoosePickVCDelegate {
        std::vector<std::string> chosen;
        int closed = 0;
        void didSelectProvinceModel(AreaChoosePickVC&, const WMCityBaseClass& province, const WMCityBaseClass* city,
                                    const WMCityBaseClass* area) override
        {
            chosen.push_back(province.name + "/" + (city ? city->name : "-") + "/" + (area ? area->name : "-"));
        }
        void areaChoosePickVCDidClose(AreaChoosePickVC&) override { ++closed; }
    };
    auto listener = std::make_shared<Listener>();
    auto picker = UIViewController::make<AreaChoosePickVC>();
    picker->delegate = listener;
    picker->view();
    EXPECT_TRUE(picker->finishButton->enabled());
    EXPECT_EQ(picker->myPickView->titleForRow(0, 2), "上城区");
    // Moves the county off row 0 first; otherwise the reset after the change of city could not be
    // seen. The arguments are the row, then the column.
    picker->myPickView->pickRow(1, 2);
    picker->myPickView->pickRow(1, 1);  // 宁波市
    EXPECT_EQ(picker->myPickView->selectedRowInComponent(2), 0);
    EXPECT_EQ(picker->myPickView->titleForRow(0, 2), "海曙区");
    // The city stood on row 1, so its return to row 0 shows that a new province resets it.
    picker->myPickView->pickRow(1, 0);  // 江苏省: 南京市, which has no county here
    EXPECT_EQ(picker->myPickView->selectedRowInComponent(1), 0);
    EXPECT_EQ(picker->myPickView->numberOfRowsInComponent(2), 0);
    picker->finishButtonClick();
    // The cover adds a closing but no choice: `chosen` keeps its one entry while `closed` reaches
    // 2, one for each button.
    picker->coverButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(listener->chosen, std::vector<std::string>{"江苏省/南京市/-"});
    EXPECT_EQ(listener->closed, 2);
}

// Guards the hand-back: a mall order's pick returns the id, another opener's the record, back
// from an empty list none; a "publishSucess" from elsewhere reloads the list on its own service.
TEST_F(AddressesTest, TheListHandsBackThePickAndKeepsItsService)
{
    const Json rows = {{"verification", 1},
                       {"data", {address(501, "陈雨桐", 1)->dictionary(), address(502, "周明远")->dictionary()}}};
    // Left in place for repeated use, because the list is loaded once on opening and again after
    // the notification.
    transport().on("", "get.onlineshop.myaddresslist", ScriptedReply::json(rows));
    // Made through the registry with its parameters, so the test also covers how "strType" reaches
    // the screen.
    auto made = ScreenRegistry::make("UserAddressListVC", {{"strType", "1"}});
    auto list = std::dynamic_pointer_cast<UserAddressListVC>(made);
    ASSERT_TRUE(list);
    std::int64_t picked = 0;
    list->getAddressID([&picked](std::int64_t id) { picked = id; });
    push(list);
    ASSERT_EQ(list->userAddressModelArray.size(), 2u);
    const auto sent = sentParameters(transport(), "get.onlineshop.myaddresslist");
    EXPECT_EQ(sent[0]["isdefault"], "0");
    EXPECT_EQ(sent[0]["siteid"], "10000");
    auto cell = std::dynamic_pointer_cast<UserAddressListCell>(
        list->cellForRowAtIndexPath(*list->myTableView, NSIndexPath::indexPathForRow(0, 0)));
    // The first row is the address with "isdefault" 1, so its mark shows. The detail line joins
    // the region names without spaces, unlike the editor's `selectArea`.
    EXPECT_FALSE(cell->defaultButton->hidden());
    EXPECT_EQ(cell->addressDetailLabel->text(), "浙江省杭州市西湖区文三路 148 号");

    // This is the news service's notification, sent to a list on the mall service. The second
    // request must go to the mall's call again and none to the news service's.
    NSNotificationCenter::defaultCenter().postNotificationName("publishSucess");
    pump();
    EXPECT_EQ(transport().requestsNamed("get.onlineshop.myaddresslist").size(), 2u);
    EXPECT_TRUE(transport().requestsNamed("get.useraddress.list").empty());
    // Row 1 is the second address, 502; picking it also closes the list, which leaves only the
    // root.
    list->didSelectRowAtIndexPath(*list->myTableView, NSIndexPath::indexPathForRow(1, 0));
    pump();
    EXPECT_EQ(picked, 502);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    transport().on("", "get.useraddress.list", ScriptedReply::json({{"verification", 1}, {"data", Json::array()}}));
    auto empty = UIViewController::make<UserAddressListVC>();
    empty->ISGM = true;
    // Collects each call, so that being called once with null can be told from not being called at
    // all.
    std::vector<std::shared_ptr<UserAddressModel>> returned;
    empty->backUserAddressModelData = [&returned](std::shared_ptr<UserAddressModel> record) {
        returned.push_back(std::move(record));
    };
    push(empty);
    EXPECT_EQ(sentParameters(transport(), "get.useraddress.list")[0]["pageSize"], "10");
    empty->back();
    pump();
    ASSERT_EQ(returned.size(), 1u);
    EXPECT_EQ(returned[0], nullptr);
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
