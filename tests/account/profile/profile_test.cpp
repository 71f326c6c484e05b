#include <gtest/gtest.h>

#include "account/profile/rq_authentication_view_controller.hpp"
#include "account/profile/rq_info_cell.hpp"
#include "account/profile/rq_user_info_vc.hpp"
#include "api/requests/api_request_layer.hpp"
#include "foundation/models/rq_model.hpp"
#include "platform/device/capture.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/touch.hpp"
#include "tests/account/account_test.hpp"
#include "ui-kit/alerts/confirm_cards.hpp"
#include "ui-kit/controls/tq_level_view.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

TEST(IdentityMasking, NamesAndNumbersAreMaskedByPosition)
{
    // Guards the decided masking: a name by its last character, an ID number by position.
    const std::pair<const char*, const char*> names[] = {
        {"", ""}, {"林", "林"}, {"林晓", "**晓"}, {"欧阳娜娜", "**娜"}, {"aaa", "**a"}};
    for (const auto& [name, shown] : names) EXPECT_EQ(account::maskRealName(name), shown) << name;
    const std::pair<const char*, const char*> numbers[] = {
        {"330102199005120036", "3301**********0036"},
        {"33010219900512", "3301**********"},
        {"3301021990", "3301******"},
        {"3301", "3301"},
        {"", ""}};
    for (const auto& [number, shown] : numbers) EXPECT_EQ(account::maskIdCard(number), shown) << number;
    EXPECT_EQ(account::identityState({{"state", "1"}}), 1);
    EXPECT_EQ(account::identityState(nullptr), 0);
}

TEST(LevelBadge, IconsAndColoursFollowTheLevel)
{
    // Guards the level badge: icon count and tier, and the badge colour at the band edges.
    struct Case {
        long level;
        std::pair<int, int> icons;
        const char* colour;
    };
    const Case cases[] = {
        {0, {0, 0}, "#FD98C2"},  {5, {5, 1}, "#FD98C2"},  {6, {1, 2}, "#FFBC00"},  {11, {1, 3}, "#2595E3"},
        {30, {5, 6}, "#FFBC00"}, {31, {5, 6}, "#2595E3"}, {16, {1, 4}, "#FFBC00"}, {25, {5, 5}, "#2595E3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TQLevelView::iconsOf(c.level), c.icons) << c.level;
        EXPECT_EQ(RQInfoCell::levelColourHex(c.level), c.colour) << c.level;
    }
}

class ProfileTest : public AccountTest {
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        api::registerRequestLayer();
        registerModelClass<RQModel>();
        registerModelClass<RQUpdateInfoModel>();
        registerModelClass<RQPictureModel>();
        signIn({{"userid", 10086}, {"Nolvet", "晚报读者"}, {"usermobile", "13812345678"}, {"userlevel", "6"},
                {"referralcode", "TW10086"}});
        Camera::reset();
    }

    std::shared_ptr<RQUserInfoVC> openProfile(const Reply& identity)
    {
        transport().once("", "get.onlineshop.myidcardcheck", identity);
        auto screen = open(UIViewController::make<RQUserInfoVC>());
        pump();
        return screen;
    }

};

TEST_F(ProfileTest, TheRowsWaitForTheIdentityReply)
{
    // Guards the opening: a failed identity call leaves the screen empty; an empty "data" builds
    // the rows without a mark; a verified record shows its mark.
    auto failed = openProfile(Reply::failure(HttpError::Code::NotConnectedToInternet));
    EXPECT_FALSE(failed->myTableView);
    EXPECT_EQ(failed->titleLable()->text(), "");

    auto empty = openProfile(Reply::json(envelopeOf(Json::array())));
    ASSERT_TRUE(empty->myTableView);
    EXPECT_EQ(empty->titleLable()->text(), "个人信息");
    EXPECT_TRUE(empty->identityInfo.is_null());
    auto cell = std::dynamic_pointer_cast<RQInfoCell>(empty->cellForRowAtIndexPath(*empty->myTableView, {1, 0}));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->identityMark->hidden());

    auto verified = openProfile(Reply::json(recordReply({{"state", 1}, {"realname", "林晓"}})));
    cell = std::dynamic_pointer_cast<RQInfoCell>(verified->cellForRowAtIndexPath(*verified->myTableView, {1, 0}));
    EXPECT_FALSE(cell->identityMark->hidden());
    cell = std::dynamic_pointer_cast<RQInfoCell>(verified->cellForRowAtIndexPath(*verified->myTableView, {2, 0}));
    EXPECT_EQ(cell->infoLable->text(), "138****5678");
    cell = std::dynamic_pointer_cast<RQInfoCell>(verified->cellForRowAtIndexPath(*verified->myTableView, {0, 2}));
    EXPECT_EQ(cell->infoLable->text(), "女");  // no "usersex"
}

TEST_F(ProfileTest, TheSexSheetNumbersTheChoiceAndStoresItOnStateOne)
{
    // Guards the sex numbering ("女" 0, "男" 1), the write-back and a refusal's toast.
    auto screen = openProfile(Reply::json(envelopeOf(Json::array())));
    auto sheet = QJActionSheet::make(std::nullopt, "取消", "男", {"女"});
    sheet->tag = RQUserInfoVC::kSexSheetTag;
    screen->didClickedItem(*sheet, -1, nullptr);
    EXPECT_TRUE(transport().requestsNamed("set.member.information").empty());
    transport().once("", "set.member.information", Reply::json(recordReply({{"state", "1"}})));
    screen->didClickedItem(*sheet, 2, nullptr);
    pump();
    EXPECT_EQ(sentParameters("set.member.information")["usersex"], 1);
    EXPECT_EQ(defaults().objectForKey("infoDic")["usersex"], 1);
    resetToasts();
    transport().once("", "set.member.information", Reply::json(recordReply({{"state", 0}, {"msg", "操作太频繁"}})));
    screen->didClickedItem(*sheet, 1, nullptr);
    pump();
    EXPECT_EQ(sentParameters("set.member.information", 1)["usersex"], 0);
    EXPECT_EQ(defaults().objectForKey("infoDic")["usersex"], 1);
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"操作太频繁"});
}

TEST_F(ProfileTest, TheCameraAlertComesForEveryChoiceWhenAccessIsDenied)
{
    // Guards the avatar sheet: without camera access even "取消" tells how to allow it.
    Camera::setAuthorization(AVAuthorizationStatus::Denied);
    auto screen = openProfile(Reply::json(envelopeOf(Json::array())));
    auto sheet = QJActionSheet::make(std::nullopt, "取消", "拍照", {"从相册中选取"});
    sheet->tag = RQUserInfoVC::kAvatarSheetTag;
    screen->didClickedItem(*sheet, -1, nullptr);
    auto alerts = visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->alertTitle(), "无法启动相机");
    EXPECT_EQ(alerts[0]->buttonTitles(), std::vector<std::string>{"确定"});
    EXPECT_FALSE(screen->presentedViewController());
}

TEST_F(ProfileTest, TheNicknameIsCheckedForBlanksAndSentAsTyped)
{
    // Guards the nickname rules: empty and blank-only refused, " 李 " sent and stored as typed.
    auto editor = open(UIViewController::make<RQUpdateInfoVC>());
    EXPECT_EQ(editor->textField->text(), "晚报读者");
    resetToasts();
    editor->textField->setText("");
    editor->submit();
    editor->textField->setText("   ");
    editor->submit();
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"请输入昵称", "请输入正确昵称"}));
    EXPECT_TRUE(transport().requestsNamed("set.member.information").empty());

    transport().once("", "set.member.information", Reply::json(recordReply({{"state", 1}})));
    editor->textField->setText(" 李 ");
    editor->submit();
    pump();
    EXPECT_EQ(sentParameters("set.member.information"), Json({{"nickname", " 李 "}, {"userid", "10086"}}));
    EXPECT_EQ(defaults().objectForKey("infoDic")["Nolvet"], " 李 ");
    EXPECT_EQ(top(), root);
}

TEST_F(ProfileTest, LogoutSignsOutAndReturnsToTheRoot)
{
    // Guards the logout card's "确定": the one sign-out and the stack at its root.
    auto screen = openProfile(Reply::json(envelopeOf(Json::array())));
    screen->btnClickedForLoginOut();
    ASSERT_TRUE(screen->logoutCard);
    loginPosts = 0;
    screen->logoutCard->btnSure()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    EXPECT_FALSE(defaults().boolForKey("isLogin"));
    EXPECT_TRUE(defaults().objectForKey("infoDic").is_null());
    EXPECT_EQ(loginPosts, 1);
    EXPECT_EQ(top(), root);
}

TEST_F(ProfileTest, TheIdentityPageShowsOnlyWhatItsStateAllows)
{
    // Guards the identity page: state 1 shows the masked rows, 2 the hint only, others nothing.
    struct Case {
        Json record;
        bool rows;
        bool hint;
    };
    const Case cases[] = {
        {{{"state", 1}, {"realname", "林晓"}, {"IdCard", "330102199005120036"}}, true, false},
        {{{"state", 2}, {"realname", "林晓"}}, false, true},
        {{{"state", 3}}, false, false},
        {nullptr, false, false},
    };
    for (const auto& c : cases) {
        auto page = UIViewController::make<RQAuthenticationViewController>();
        page->infoDic = c.record;
        open(page);
        EXPECT_EQ(!page->userInfoTable->hidden(), c.rows);
        EXPECT_EQ(!page->promptLabel->hidden(), c.hint);
        EXPECT_EQ(page->numberOfRowsInSection(*page->userInfoTable, 0), c.rows ? 2 : 0);
    }
}

TEST_F(ProfileTest, ShareOnTheReferralRowShowsTheInvitationPopUp)
{
    // Guards the referral row's "分享": it brings the share pop-up over a dimmed screen with the
    // invitation (nickname, referral code), shares it from the pop-up, and a tap on the dimmed
    // area or the pop-up's close takes both away.
    auto screen = openProfile(Reply::json(envelopeOf(Json::array())));
    screen->myTableView->scrollToRowAtIndexPath({3, 0}, UITableViewScrollPositionNone, false);
    auto cell = std::dynamic_pointer_cast<RQInfoCell>(screen->myTableView->cellForRowAtIndexPath({3, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->infoLable->text(), "TW10086");
    ASSERT_FALSE(cell->shareButton->hidden());

    auto shownPop = [&]() -> std::shared_ptr<XXSharePop> {
        for (const auto& view : window->subviews())
            if (auto pop = std::dynamic_pointer_cast<XXSharePop>(view)) return pop;
        return nullptr;
    };
    tapView(cell->shareButton);
    advance(XXSharePop::kFade);
    auto pop = shownPop();
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->alpha(), 1);
    EXPECT_EQ(pop->frame(), XXSharePop::standardFrame());
    ASSERT_TRUE(cell->bgView);
    EXPECT_EQ(cell->bgView->superview(), window);
    EXPECT_FLOAT_EQ(cell->bgView->alpha(), 0.4f);
    EXPECT_EQ(cell->bgView->frame(), window->bounds());
    EXPECT_EQ(pop->shareTitle, "Tarnwick《Nearwell》客户端喊你来收礼");
    EXPECT_EQ(pop->shareString, "晚报读者喊你一起来领金币，快来下载吧");
    EXPECT_TRUE(pop->image);
    EXPECT_NE(pop->url.find("/download/share.aspx?yqcode=TW10086&username=%E6%99%9A%E6%8A%A5%E8%AF%BB%E8%80%85"),
              std::string::npos)
        << pop->url;

    // A tap on the dimmed area closes both.
    tapAt({160, 40});
    advance(XXSharePop::kFade);
    EXPECT_FALSE(shownPop());
    EXPECT_FALSE(cell->bgView);

    // Again, and an icon: the pop-up closes and the invitation goes to the platform.
    tapView(cell->shareButton);
    advance(XXSharePop::kFade);
    pop = shownPop();
    ASSERT_TRUE(pop);
    auto wechat = pop->viewWithTag(3);
    ASSERT_TRUE(wechat);
    tapView(wechat);
    advance(XXSharePop::kFade);
    pump();
    EXPECT_FALSE(shownPop());
    auto shares = ShareStandIn::shares();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].type, ShareTypeWeixiSession);
    EXPECT_EQ(shares[0].content.title, "Tarnwick《Nearwell》客户端喊你来收礼");
    EXPECT_EQ(shares[0].content.url, pop->url);
}

TEST_F(ProfileTest, TheIdentityPageTitleIsTwentyPointsOrLarger)
{
    // Guards the identity page's own title size over the mall bar's 18: 20, 21 on the 4.7-inch
    // phone, 22 on the large ones.
    const std::pair<ScreenProfile, CGFloat> cases[] = {
        {ScreenProfile::phone4(), 20}, {ScreenProfile::phone47(), 21}, {ScreenProfile::phone55(), 22},
        {ScreenProfile::phone55Zoomed(), 22}};
    for (const auto& [profile, size] : cases) {
        UIScreen::setProfile(profile);
        auto page = UIViewController::make<RQAuthenticationViewController>();
        page->infoDic = {{"state", 2}};
        open(page);
        EXPECT_EQ(page->labelTitle->text(), "身份认证");
        EXPECT_EQ(page->labelTitle->font.pointSize(), size) << size;
        EXPECT_FALSE(page->labelTitle->hidden());
    }
    UIScreen::setProfile(ScreenProfile::phone4());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
