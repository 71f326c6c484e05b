// The shop's recommendations in the back office: the grid, deletes, the upload screen's rules, and
// the dish prompt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "mall/merchants/seller/recommendations.hpp"
#include "mall/merchants/seller/seller_cells.hpp"
#include "platform/graphics/image.hpp"
#include "tests/mall/merchants/seller_test.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

Json recommendations(long count)
{
    Json data = Json::array();
    for (long i = 0; i < count; ++i) data.push_back({{"id", 7 + i}, {"img", ""}, {"title", "菜" + std::to_string(i)}});
    return {{"data", data}, {"verification", 1}};
}

// Presses the button of the alert or sheet on screen titled `title`.
void pressTitled(const std::string& title)
{
    for (const auto& shown : visibleAlerts()) {
        const auto titles = shown->buttonTitles();
        for (std::size_t i = 0; i < titles.size(); ++i)
            if (titles[i] == title) return shown->pressButton(i);
    }
    ADD_FAILURE() << "no button " << title;
}

struct Listener : OVUploadSuccessDelegate {
    int told = 0;
    void uploadRecommendSuccess() override { ++told; }
};

class RecommendTest : public SellerTest {
protected:
    void SetUp() override
    {
        SellerTest::SetUp();
        keepSeller(50003);
    }

    std::shared_ptr<OVRecommendViewController> openGrid(long count)
    {
        transport().on("", "get.merchantcommend.list", Reply::json(recommendations(count)));
        auto grid = UIViewController::make<OVRecommendViewController>();
        show(grid);
        return grid;
    }

    // The upload screen with the source sheet put away and `count` pictures described by `titles`.
    std::shared_ptr<OVUploadViewController> openUpload(const std::vector<std::string>& titles)
    {
        auto upload = UIViewController::make<OVUploadViewController>();
        upload->delegate = listener;
        navigation = show(UIViewController::make<UIViewController>());
        navigation->pushViewController(upload, false);
        pump();
        pressTitled("取消");
        pump();
        for (const std::string& title : titles) {
            auto file =
                seller::writeSellerPicture(UIImagePNGRepresentation(UIImage::imageWithCGImage(CGImage::create(8, 8))));
            upload->addEntry(*file);
            upload->dataArray.back().fields["title"] = title;
        }
        return upload;
    }

    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
    std::shared_ptr<UINavigationController> navigation;
};

// Rows for 0, 3 and 4 items: items fill slots left to right, the first free slot is the add
// button outside "编辑" (image and title together), and in "编辑" the delete buttons show with the
// tag "id" + 1000 and no add button.
TEST_F(RecommendTest, GridRows)
{
    struct Case {
        long count;
        bool editing;
        long rows;
        long addSlot;  // in the last row; -1 for none
    };
    for (const Case& c : std::vector<Case>{{0, false, 1, 0},
                                           {0, true, 1, -1},
                                           {3, false, 2, 0},
                                           {3, true, 2, -1},
                                           {4, false, 2, 1},
                                           {4, true, 2, -1}}) {
        SCOPED_TRACE(std::to_string(c.count) + (c.editing ? " editing" : ""));
        auto grid = openGrid(c.count);
        EXPECT_EQ(sentParameters(transport(), "get.merchantcommend.list").back(),
                  (Json{{"topnum", "0"}, {"merchantid", "50101"}, {"userid", "50003"}}));
        if (c.editing) grid->editRecommendAction();
        EXPECT_EQ(grid->navBar->rightBtn->titleForState(UIControlStateNormal), c.editing ? "完成" : "编辑");
        ASSERT_EQ(grid->numberOfRowsInSection(*grid->myTableView, 0), c.rows);
        for (long row = 0; row < c.rows; ++row) {
            auto cell = std::dynamic_pointer_cast<OVRecommendCell>(grid->myTableView->cellForRowAtIndexPath({0, row}));
            ASSERT_TRUE(cell);
            for (long slot = 0; slot < 3; ++slot) {
                const long k = 3 * row + slot;
                EXPECT_EQ(cell->imageAt(slot)->hidden(), k >= c.count) << k;
                EXPECT_EQ(cell->deleteAt(slot)->hidden(), k >= c.count || !c.editing) << k;
                if (k < c.count) {
                    EXPECT_EQ(cell->titleAt(slot)->titleForState(UIControlStateNormal), "菜" + std::to_string(k));
                    EXPECT_EQ(cell->deleteAt(slot)->tag, 7 + k + 1000);
                }
            }
            const bool addHere = row == c.rows - 1 && c.addSlot >= 0;
            EXPECT_EQ(cell->addButton->hidden(), !addHere) << row;
            if (addHere) {
                const CGRect picture = cell->imageAt(c.addSlot)->frame();
                EXPECT_EQ(cell->addButton->frame().origin.x, picture.origin.x);
                EXPECT_EQ(cell->addButton->frame().size.height,
                          picture.size.height + cell->titleAt(c.addSlot)->frame().size.height);
            }
        }
    }
}

// A delete sends the item's id as "commendid" at once, one at a time; done reloads, a refusal
// shows its "msg", a broken reply "删除失败"; a list reply without an array "获取列表失败".
TEST_F(RecommendTest, DeletesAndFailures)
{
    auto grid = openGrid(2);
    grid->editRecommendAction();
    auto cell = std::dynamic_pointer_cast<OVRecommendCell>(grid->myTableView->cellForRowAtIndexPath({0, 0}));
    transport().on("", "set.merchantcommend.del", Reply::json({{"data", {{{"state", 1}, {"msg", "删除成功"}}}}}));
    transport().on("", "get.merchantcommend.list", Reply::json(recommendations(1)));
    transport().setHolding(true);
    cell->delete_mid->sendActionsForControlEvents(UIControlEventTouchUpInside);
    cell->delete_left->sendActionsForControlEvents(UIControlEventTouchUpInside);
    transport().setHolding(false);
    transport().releaseAll();
    pump();
    const auto deletes = sentParameters(transport(), "set.merchantcommend.del");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0], (Json{{"commendid", "8"}, {"merchantid", "50101"}, {"userid", "50003"}}));
    EXPECT_EQ(grid->dataArray.size(), 1u);
    EXPECT_TRUE(alertMessages().empty());

    struct Case {
        const char* call;
        Json reply;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{
             {"set.merchantcommend.del",
              {{"data", {{{"state", 0}, {"msg", "该商家不属于当前会员"}}}}},
              "该商家不属于当前会员"},
             {"set.merchantcommend.del", {{"data", "x"}}, "删除失败"},
             {"get.merchantcommend.list", {{"verification", 0}}, "获取列表失败"},
             {"get.merchantcommend.list",
              {{"data", {{{"state", 0}, {"msg", "该商家不属于当前会员"}}}}},
              "该商家不属于当前会员"},
         }) {
        SCOPED_TRACE(c.message);
        dismissAlerts();
        transport().on("", c.call, Reply::json(c.reply));
        if (std::string(c.call) == "set.merchantcommend.del")
            grid->deleteRecommendAction(1007);
        else
            grid->getRecommentList();
        pump();
        EXPECT_EQ(alertMessages(), std::vector<std::string>{c.message});
        EXPECT_EQ(grid->dataArray.size(), 1u);
    }
}

// "上传" while a description is left at "点击添加描述" sends nothing; an empty description passes.
// With nothing to send the listener is told and the screen closes.
TEST_F(RecommendTest, UploadNeedsDescriptions)
{
    auto upload = openUpload({"虾饺皇", OVUploadViewController::kNoDescription});
    upload->uploadRecommendAction();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"请添加商品描述"});
    EXPECT_TRUE(transport().requestsNamed("set.picture.add").empty());
    dismissAlerts();

    // The description screen hands over what was typed, the empty text too, into the tapped entry.
    auto title =
        std::dynamic_pointer_cast<OVRecommendCell>(upload->myTableView->cellForRowAtIndexPath({0, 0}))->title_mid;
    EXPECT_EQ(title->tag, 101);
    title->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    auto describe = std::dynamic_pointer_cast<OVEditTitleViewController>(navigation->topViewController());
    ASSERT_TRUE(describe);
    describe->submitDetailAction();
    pump();
    EXPECT_EQ(upload->dataArray[1].fields["title"], "");
    EXPECT_EQ(navigation->topViewController(), upload);

    upload->dataArray.clear();
    upload->uploadRecommendAction();
    pump();
    EXPECT_EQ(listener->told, 1);
    EXPECT_TRUE(transport().requestsNamed("set.merchantcommend.list").empty());
}

// A picture that did not go up is never submitted (no phone path leaves) and stays marked
// "上传失败"; a refused submission shows its "msg" and stays; what went up leaves the screen and its
// file. A second "上传" sends only what is left, without sending a picture twice, and closes.
TEST_F(RecommendTest, UploadKeepsWhatFailed)
{
    auto upload = openUpload({"虾饺皇", "蜜汁叉烧", "烧鹅饭"});
    const std::vector<std::string> files{upload->dataArray[0].file, upload->dataArray[1].file,
                                         upload->dataArray[2].file};
    const Json picture{{"data", {{{"state", 1}, {"spath", "http://p.test/a.png"}}}}, {"verification", 1}};
    transport().once("", "set.picture.add", Reply::json(picture));
    transport().once("", "set.picture.add", Reply::json({{"data", Json::array()}, {"verification", 0}}));
    transport().once("", "set.picture.add", Reply::json(picture));
    transport().once("", "set.merchantcommend.list", Reply::json({{"data", {{{"state", 1}, {"msg", "上传成功"}}}}}));
    transport().once("", "set.merchantcommend.list",
                     Reply::json({{"data", {{{"state", 0}, {"msg", "该商家不属于当前会员"}}}}}));
    transport().setHolding(true);
    upload->uploadRecommendAction();
    upload->uploadRecommendAction();
    transport().setHolding(false);
    transport().releaseAll();
    pump();
    EXPECT_EQ(transport().requestsNamed("set.picture.add").size(), 3u);
    const auto submitted = sentParameters(transport(), "set.merchantcommend.list");
    ASSERT_EQ(submitted.size(), 2u);
    EXPECT_EQ(
        submitted[0],
        (Json{{"imgurl", "http://p.test/a.png"}, {"merchantid", "50101"}, {"title", "虾饺皇"}, {"userid", "50003"}}));
    EXPECT_EQ(submitted[1]["title"], "烧鹅饭");
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"该商家不属于当前会员"});
    ASSERT_EQ(upload->dataArray.size(), 2u);
    EXPECT_EQ(upload->dataArray[0].fields["title"], "蜜汁叉烧");
    EXPECT_EQ(upload->dataArray[0].fields["imgurl"], files[1]);
    EXPECT_EQ(upload->dataArray[1].fields["imgurl"], "http://p.test/a.png");
    auto cell = std::dynamic_pointer_cast<OVRecommendCell>(upload->myTableView->cellForRowAtIndexPath({0, 0}));
    EXPECT_FALSE(cell->failed_left->hidden());
    EXPECT_EQ(cell->failed_left->text(), "上传失败");
    EXPECT_FALSE(std::filesystem::exists(files[0]));
    EXPECT_TRUE(std::filesystem::exists(files[1]) && std::filesystem::exists(files[2]));
    EXPECT_EQ(listener->told, 1);
    EXPECT_EQ(navigation->topViewController(), upload);

    dismissAlerts();
    transport().clearRecord();
    transport().on("", "set.picture.add", Reply::json(picture));
    transport().on("", "set.merchantcommend.list", Reply::json({{"data", {{{"state", 1}}}}}));
    upload->uploadRecommendAction();
    pump();
    EXPECT_EQ(transport().requestsNamed("set.picture.add").size(), 1u);
    EXPECT_EQ(sentParameters(transport(), "set.merchantcommend.list").size(), 2u);
    EXPECT_TRUE(upload->dataArray.empty());
    EXPECT_FALSE(std::filesystem::exists(files[1]) || std::filesystem::exists(files[2]));
    EXPECT_EQ(listener->told, 2);
    EXPECT_NE(navigation->topViewController(), upload);
}

// The dish prompt posts "cai" with the typed name on "确定" and closes; "取消" only closes the alert.
// Its field asks for the name as the grey placeholder, on the ASCII keyboard, with a clear button.
TEST_F(RecommendTest, DishPrompt)
{
    std::vector<Json> heard;
    auto token = NSNotificationCenter::defaultCenter().addObserverForName(
        "cai", nullptr, [&](const NSNotification& note) { heard.push_back(note.userInfo); });
    auto root = UIViewController::make<UIViewController>();
    auto nav = show(root);
    auto prompt = UIViewController::make<RecommendViewController>();
    nav->pushViewController(prompt, false);
    pump();
    ASSERT_TRUE(prompt->alert);
    EXPECT_EQ(prompt->alert->title, "推荐菜");
    auto field = prompt->alert->textFieldAtIndex(0);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->placeholder(), "请输入您推荐的菜名");
    EXPECT_EQ(field->keyboardType, UIKeyboardTypeASCIICapable);
    EXPECT_EQ(field->clearButtonMode, UITextFieldViewModeWhileEditing);
    EXPECT_FALSE(field->secureTextEntry);
    EXPECT_TRUE(field->isFirstResponder());
    pressTitled("取消");
    pump();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(nav->topViewController(), prompt);
    prompt->alert->show();
    field->typeText("白切鸡");
    pressTitled("确定");
    pump();
    EXPECT_EQ(heard, std::vector<Json>{Json("白切鸡")});
    EXPECT_EQ(nav->topViewController(), root);
    NSNotificationCenter::defaultCenter().removeObserver(token);
}

// The information screen's "商家推荐" row opens the grid.
TEST_F(RecommendTest, InformationRow)
{
    record("OVRecommendViewController");
    auto info = UIViewController::make<SellerInfoViewController>();
    show(info);
    ASSERT_TRUE(info->myTableView);
    auto cell = std::dynamic_pointer_cast<HeadCell>(info->cellForRowAtIndexPath(*info->myTableView, {4, 1}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLab->text(), "商家推荐");
    info->didSelectRowAtIndexPath(*info->myTableView, {4, 1});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "OVRecommendViewController");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
