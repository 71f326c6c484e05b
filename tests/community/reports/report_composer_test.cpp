/*
 * Exercises two report composers, the photo strip they share and the topic picker, from the form
 * checks to the parameters sent. A submission passes the form check, then needs a signed-in
 * member, uploads the photos one after another and sends the report last with the collected paths.
 * The tests script those replies in that order, call commitInformation() and wait with pumpUntil()
 * for the closing alert. Alerts are closed between attempts, so that a wait cannot be satisfied by
 * an earlier message.
 */
#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "community/reports/compose/report_news_baoliao_vc.hpp"
#include "community/reports/compose/report_news_vc.hpp"
#include "platform/core/notification_center.hpp"
#include "community/reports/report_screens.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/api/api_test.hpp"
#include "tests/community/reports/report_screen_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// Makes a bitmap of the given pixel size with no drawn content; the tests depend on its dimensions
// and on its identity as an object.
std::shared_ptr<UIImage> picture(int width, int height)
{
    return UIImage::imageWithCGImage(CGImage::create(width, height));
}

// Records the frame the strip reports after layout. The optional stays empty until the first
// report, so a test can tell "never told" from a zero frame.
class StripListener : public ReportPhotosViewDelegate {
public:
    void ReportPhotosView_andDidFinishLayoutFrame(ReportPhotosView&, CGRect frame) override { last = frame; }
    std::optional<CGRect> last;
};

class ReportComposerTest : public ReportScreenTest {
protected:
    // The base set-up runs first, then the login screen is replaced by one that counts its
    // openings in logins.
    void SetUp() override
    {
        ReportScreenTest::SetUp();
        registerCountingLogin(logins);
    }

    // Stores the member dictionary, the login flag and the id under separate keys. Tests that
    // leave this out run as a guest.
    void signIn()
    {
        NSUserDefaults::standardUserDefaults().setObject(Json{{"userid", "77"}, {"userName", "王女士"}}, "infoDic");
        NSUserDefaults::standardUserDefaults().setObject(true, "isLogin");
        NSUserDefaults::standardUserDefaults().setObject("77", "userid");
    }

    // The source type 7 given here reappears as "sourcetype" in the report that is sent.
    std::shared_ptr<ReportNewsBaoLiaoVC> open()
    {
        auto screen = std::dynamic_pointer_cast<ReportNewsBaoLiaoVC>(
            ScreenRegistry::make("ReportNewsBaoLiaoVC", {{"sourceType", "7"}, {"titleString", "报料"}}));
        return pushLoaded(*navigation, screen);
    }

    // Fills in values that pass checkReportForm(), so a test using them reaches the steps after
    // the check. QQField takes the reporter's name.
    void fill(ReportNewsBaoLiaoVC& screen)
    {
        screen.agreeProtocolButton->setSelected(true);
        screen.phoneFidld->setText("13812345678");
        screen.QQField->setText("王女士");
        screen.titleField->setText("路灯不亮");
        screen.contentTextView->setText("东街路灯三天不亮了");
    }

    std::vector<Json> sent(const std::string& callName) { return sentParameters(transport(), callName); }

    int logins = 0;
};

TEST_F(ReportComposerTest, ThePhotoStripLaysFourTilesARowAndClosesGaps)
{
    // Four tiles with three gaps of 5 share the width of 300: (300 - 15) / 4 = 71.25 per tile, and
    // 76.25 from one tile to the next.
    auto strip = UIView::make<ReportPhotosView>(CGRectMake(10, 452, 300, 100));
    auto listener = std::make_shared<StripListener>();
    strip->delegate = listener;
    std::vector<std::shared_ptr<UIImage>> photos;
    for (int i = 0; i < 5; ++i) photos.push_back(picture(10 + i, 10));
    for (const auto& photo : photos) strip->addImage(photo);
    strip->layoutIfNeeded();
    // Five photos plus the tile for adding one, which stays last. The fifth photo starts the
    // second row at y 76.25 and the add tile follows it.
    ASSERT_EQ(strip->subviews().size(), 6u);
    EXPECT_EQ(strip->subviews()[4]->frame(), CGRectMake(0, 76.25, 71.25, 71.25));
    EXPECT_EQ(strip->subviews().back(), strip->lastView());
    EXPECT_EQ(strip->lastView()->frame(), CGRectMake(76.25, 76.25, 71.25, 71.25));
    ASSERT_TRUE(listener->last);
    // The strip keeps its origin and width and grows from 100 to 76.25 + 71.25 = 147.5, the bottom
    // of its second row. The delegate gets this frame so that the form can move what lies below.
    EXPECT_EQ(*listener->last, CGRectMake(10, 452, 300, 147.5));
    const auto& tile = strip->subviews()[0]->subviews();
    // Inside a tile the delete button is 26 wide at the right edge (71.25 - 26 = 45.25). The
    // picture starts half a button lower, at 13, and is 71.25 - 13 = 58.25 on each side, so the
    // button overlaps its corner.
    EXPECT_EQ(tile.back()->frame(), CGRectMake(45.25, 0, 26, 26));
    EXPECT_EQ(tile.front()->frame(), CGRectMake(0, 13, 58.25, 58.25));

    // Deleting the second photo moves the third into its place.
    strip->deleteButtonClick(std::dynamic_pointer_cast<UIButton>(strip->subviews()[1]->subviews().back()));
    strip->layoutIfNeeded();
    EXPECT_EQ(strip->images(), (std::vector<std::shared_ptr<UIImage>>{photos[0], photos[2], photos[3], photos[4]}));
    EXPECT_EQ(strip->subviews()[1]->frame().origin, CGPointMake(76.25, 0));
    // Deletes from the front while a photo is left beside the add tile. The last deletion takes
    // the count from 2 to 0, because the add tile goes together with the last photo.
    while (strip->subviews().size() > 1)
        strip->deleteButtonClick(std::dynamic_pointer_cast<UIButton>(strip->subviews()[0]->subviews().back()));
    EXPECT_TRUE(strip->subviews().empty());
}

TEST_F(ReportComposerTest, TheFormIsCheckedInOrder)
{
    const std::string full(2000, 'a');
    // Form values in the order agreement, phone, name, title, text. The first row has everything
    // wrong and gets the agreement message, which shows that the first failing check decides.
    // Phones starting 138, 159 and 180 pass; those starting 154 and 170 and a ten-digit number do
    // not. A text of only blanks counts as empty, and 2000 characters are still allowed.
    const struct {
        reports::ReportForm form;
        std::optional<std::string> refusal;
    } cases[] = {
        {{false, "", "", "", ""}, "您尚未同意报料协议"},
        {{true, "15412345678", "王", "题", "文"}, "请输入正确得手机号"},
        {{true, "17012345678", "王", "题", "文"}, "请输入正确得手机号"},
        {{true, "1381234567", "王", "题", "文"}, "请输入正确得手机号"},
        {{true, "13812345678", "", "题", "文"}, "请输入姓名"},
        {{true, "13812345678", "王", "", "文"}, "请输入标题"},
        {{true, "13812345678", "王", "题", "  \t "}, "请输入内容"},
        {{true, "13812345678", "王", "题", full}, std::nullopt},
        {{true, "13812345678", "王", "题", full + "b"}, "您输入的内容长度超过2000"},
        {{true, "15912345678", "王", "题", "文"}, std::nullopt},
        {{true, "18012345678", "王", "题", "文"}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(reports::checkReportForm(c.form), c.refusal) << c.form.phone;
    // Counted in UTF-16 units: 2,000 CJK characters pass.
    std::string cjk;
    // Each of these characters takes three bytes in UTF-8, so the string has 6000 bytes; a limit
    // counted in bytes would refuse it.
    for (int i = 0; i < 2000; ++i) cjk += "报";
    EXPECT_EQ(reports::checkReportForm({true, "13812345678", "王", "题", cjk}), std::nullopt);
}

TEST_F(ReportComposerTest, AGuestGetsTheLoginAlertAndKeepsTheForm)
{
    // No signIn() here: the valid form passes the check and the login alert is the next obstacle.
    auto screen = open();
    fill(*screen);
    screen->commitInformation();
    auto alert = findAlert("此功能需要登录使用");
    ASSERT_TRUE(alert);
    alert->pressButton(0);
    // Button 0 only closes the alert; button 1 opens the login. The form has to survive both.
    EXPECT_EQ(logins, 0);
    screen->commitInformation();
    findAlert("此功能需要登录使用")->pressButton(1);
    pump();
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(screen->titleField->text(), "路灯不亮");
    // The login does not resume the submission by itself, so nothing has been sent.
    EXPECT_TRUE(sent("set.source.add").empty());
}

TEST_F(ReportComposerTest, PicturesAreNarrowedAndATenthIsRefused)
{
    auto screen = open();
    screen->addPickedImage(picture(3000, 2000));
    const auto first = screen->photosView->images().at(0);
    // Scaled to a width of 800, 2000 * 800 / 3000 gives 533.33; the bitmap below has whole pixels
    // and ends up 534 high.
    EXPECT_NEAR(reports::composerSize(CGSizeMake(3000, 2000)).height, 533.33, 0.01);
    // Only the width decides: a picture exactly 800 wide is left alone however tall it is.
    EXPECT_EQ(reports::composerSize(CGSizeMake(800, 2000)), CGSizeMake(800, 2000));
    EXPECT_EQ(first->size(), CGSizeMake(800, 534));
    // Eight more after the large one make nine, the most the strip accepts; the next is refused
    // with an alert and not added.
    for (int i = 0; i < 8; ++i) screen->addPickedImage(picture(100, 80));
    EXPECT_EQ(screen->photosView->images().size(), 9u);
    screen->addPickedImage(picture(100, 80));
    EXPECT_EQ(lastAlert(), "最多可以选择九张图片");
    EXPECT_EQ(screen->photosView->images().size(), 9u);
}

TEST_F(ReportComposerTest, ASubmissionUploadsEachPhotoThenSendsTheReport)
{
    // Guards the run: a failed second photo sends no report and keeps the form; a refusal keeps
    // it too; an accepted report is told and pops the composer.
    signIn();
    auto screen = open();
    fill(*screen);
    for (int i = 0; i < 3; ++i) screen->addPickedImage(picture(40, 30));
    // An accepted upload. Only "path" goes into the report; the "spath" beside it does not appear
    // in the expected images.
    auto path = [](const std::string& p) {
        return Reply::json({{"verification", 1}, {"data", Json::array({{{"state", 1}, {"path", p}, {"spath", "x"}}})}});
    };
    transport().once("", "set.picture.add", path("/up/1.png"));
    // verification 0 makes the second upload fail. No third reply is scripted, because the run
    // must stop here.
    transport().once("", "set.picture.add", Reply::json({{"verification", 0}, {"data", Json::array()}}));
    screen->commitInformation();
    ASSERT_TRUE(pumpUntil([&] { return lastAlert() == "上传失败"; }));
    // Two calls for three photos: the first failure ends the run, and neither the third photo nor
    // the report is sent.
    EXPECT_EQ(sent("set.picture.add").size(), 2u);
    EXPECT_TRUE(sent("set.source.add").empty());
    EXPECT_EQ(screen->photosView->images().size(), 3u);
    EXPECT_EQ(screen->titleField->text(), "路灯不亮");
    closeAlerts();

    // The retry uploads all three photos again, including the first, which had already succeeded.
    for (const char* p : {"/up/1.png", "/up/2.png", "/up/3.png"}) transport().once("", "set.picture.add", path(p));
    // A refused report gives the general failure message, not the "重复" from the reply.
    transport().once("", "set.source.add", Reply::json({{"data", Json::array({{{"state", 0}, {"msg", "重复"}}})}}));
    screen->commitInformation();
    ASSERT_TRUE(pumpUntil([&] { return lastAlert() == "数据提交失败"; }));
    const auto report = sent("set.source.add").back();
    // The paths are joined by commas in the order of the strip. The comparison covers every key,
    // so an extra parameter fails as well.
    EXPECT_EQ(report, Json({{"userid", "77"}, {"sourceway", "1"}, {"username", "王女士"}, {"title", "路灯不亮"},
                            {"details", "东街路灯三天不亮了"}, {"phone", "13812345678"},
                            {"images", "/up/1.png,/up/2.png,/up/3.png"}, {"sourcetype", "7"}, {"provideway", "1"}}));
    const auto pictures = sent("set.picture.add");
    // Two uploads from the failed attempt and three from the retry.
    ASSERT_EQ(pictures.size(), 5u);
    const std::string name = pictures.back()["picturename"];
    // The third photo has the zero-based index 02. Only the length of the time part is compared,
    // since its value depends on the clock: 19 characters plus ":02.png" make 26.
    EXPECT_EQ(name.substr(name.size() - 7), ":02.png");
    EXPECT_EQ(name.size(), std::string("2026-12-14-08-00-00:02.png").size());
    closeAlerts();

    screen->photosView->deleteButtonClick(
        std::dynamic_pointer_cast<UIButton>(screen->photosView->subviews()[0]->subviews().back()));
    // Removes the remaining photos as in the strip test, so the next report goes out without any.
    while (screen->photosView->subviews().size() > 1)
        screen->photosView->deleteButtonClick(
            std::dynamic_pointer_cast<UIButton>(screen->photosView->subviews()[0]->subviews().back()));
    transport().once("", "set.source.add", Reply::json({{"data", Json::array({{{"state", 1}, {"msg", "报料成功"}}})}}));
    screen->commitInformation();
    ASSERT_TRUE(pumpUntil([&] { return lastAlert() == "提交成功，请等待审核"; }));
    // Without photos the images key is left out entirely, not sent empty, and the number of
    // uploads stays at 5.
    EXPECT_FALSE(sent("set.source.add").back().contains("images"));
    EXPECT_EQ(sent("set.picture.add").size(), 5u);
    // The composer leaves once the success alert has been answered.
    findAlert("提交成功，请等待审核")->pressButton(0);
    pump();
    EXPECT_NE(navigation->topViewController(), screen);
}

TEST_F(ReportComposerTest, ThePostComposerChecksByPageType)
{
    using reports::PostForm;
    // Values in the order page type, phone, name, title, text, number of photos. Type 0 accepts
    // photos without a text, but blanks alone do not count as one. Types 1 and 3 need a title and
    // a text, and photos do not replace either. Type 2 also checks phone and name. 2001 characters
    // are refused on type 2, while 2000 pass on type 1.
    const struct {
        PostForm form;
        std::optional<std::string> refusal;
    } cases[] = {
        {{0, "", "", "", "", 2}, std::nullopt},                   // a show post of photos alone
        {{0, "", "", "", "   ", 0}, "请输入内容"},
        {{0, "", "", "", "", 0}, "请输入内容"},
        {{1, "", "", "", "文", 2}, "请输入标题"},
        {{1, "", "", "题", "   ", 0}, std::nullopt},              // spaces are a text here
        {{3, "", "", "题", "", 1}, "请输入内容"},
        {{2, "17012345678", "王", "题", "文", 0}, "请输入正确得手机号"},
        {{2, "13812345678", "", "题", "文", 0}, "请输入姓名"},
        {{2, "13812345678", "王", "", "文", 0}, "请输入标题"},
        {{2, "13812345678", "王", "题", std::string(2001, 'a'), 0}, "您输入的内容长度超过2000"},
        {{1, "", "", "题", std::string(2000, 'a'), 0}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(reports::checkPostForm(c.form), c.refusal) << c.form.pageType << " " << c.form.details;
}

TEST_F(ReportComposerTest, ThePostComposerSendsByPageType)
{
    signIn();
    // The parameters shared by all page types; the extra ones of each case are merged into a copy
    // before comparing.
    const Json member = {{"userid", "77"}, {"sourceway", "1"}, {"details", "东街路灯三天不亮了"},
                         {"images", "/up/1.png"}, {"sourcetype", "4"}};
    // Type 2 goes to the source call with the typed name, the phone and "provideway"; the others
    // go to the interact call under the member's stored name. Type 0 sends an empty title.
    const struct {
        long type;
        const char* call;
        Json extra;
    } cases[] = {
        {0, "set.interact.add", {{"username", "王女士"}, {"title", ""}}},
        {1, "set.interact.add", {{"username", "王女士"}, {"title", "路灯不亮"}}},
        {2, "set.source.add", {{"username", "李先生"}, {"title", "路灯不亮"}, {"phone", "13812345678"}, {"provideway", "1"}}},
        {3, "set.interact.add", {{"username", "王女士"}, {"title", "路灯不亮"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto screen = std::dynamic_pointer_cast<ReportNewsVC>(ScreenRegistry::make(
            "ReportNewsVC", {{"currentPageType", c.type}, {"sourceType", "4"}, {"titleString", "互动"}}));
        ASSERT_TRUE(screen);
        navigation->pushViewController(screen, false);
        screen->view();
        // The phone row shows on type 2 only, the title row on every type but 0, and the topic
        // button on type 0 only.
        EXPECT_EQ(screen->phoneFidld->superview()->hidden(), c.type != 2);
        EXPECT_EQ(screen->titleField->superview()->hidden(), c.type == 0);
        EXPECT_EQ(screen->toolBar->topicBtn->hidden(), c.type != 0);
        // Fills hidden fields too, so the comparison proves that a page type does not send what it
        // does not show.
        screen->phoneFidld->setText("13812345678");
        screen->QQField->setText("李先生");
        screen->titleField->setText("路灯不亮");
        screen->contentTextView->setText("东街路灯三天不亮了");
        screen->addPickedImage(picture(40, 30));
        transport().once("", "set.picture.add", Reply::json({{"data", Json::array({{{"state", 1}, {"path", "/up/1.png"}}})}}));
        transport().once("", c.call, Reply::json({{"data", Json::array({{{"state", 1}, {"msg", "发布成功"}}})}}));
        screen->commitInformation();
        ASSERT_TRUE(pumpUntil([&] { return lastAlert() == "提交成功，请等待审核"; }));
        Json expected = member;
        expected.update(c.extra);
        EXPECT_EQ(sent(c.call).back(), expected);
        closeAlerts();
        // Clears the recorded calls, so the next case reads only its own.
        transport().clearRecord();
    }
}

TEST_F(ReportComposerTest, OnlyTheReportPageScrollsToTheInputThatStartsEditing)
{
    // The report composer (and the post composer on its report page, type 2) puts the title at 110
    // and the text box at 165; other types stay where they are.
    const struct {
        const char* screen;
        long type;
        CGFloat title, text;
    } cases[] = {
        {"ReportNewsBaoLiaoVC", -1, 110, 165},
        {"ReportNewsVC", 2, 110, 165},
        {"ReportNewsVC", 1, 0, 0},
        {"ReportNewsVC", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + std::to_string(c.type));
        Json arguments = {{"sourceType", "7"}, {"titleString", "报料"}};
        if (c.type >= 0) arguments["currentPageType"] = c.type;
        // One cast serves both names, because the post composer derives from the report composer.
        auto screen = std::dynamic_pointer_cast<ReportNewsBaoLiaoVC>(ScreenRegistry::make(c.screen, arguments));
        ASSERT_TRUE(screen);
        navigation->pushViewController(screen, false);
        screen->view();
        pump();
        screen->titleField->becomeFirstResponder();
        advance(1);  // past the scroll's animation
        EXPECT_EQ(screen->scrollView->contentOffset().y, c.title);
        // Goes back to the top without animation, so the second offset is the text box's own and
        // not left over from the title.
        screen->scrollView->setContentOffset(CGPointMake(0, 0), false);
        screen->contentTextView->becomeFirstResponder();
        advance(1);
        EXPECT_EQ(screen->scrollView->contentOffset().y, c.text);
        screen->endAllEditing();
        navigation->popViewControllerAnimated(false);
        pump();
    }
}

TEST_F(ReportComposerTest, TopicChipsCarryTheirIdsWhileTheyAreInTheText)
{
    signIn();
    auto screen = std::dynamic_pointer_cast<ReportNewsVC>(ScreenRegistry::make(
        "ReportNewsVC", {{"currentPageType", 0}, {"sourceType", "4"}, {"titleString", "发布我秀"},
                         {"wxListTopicModel", {{"id", 3}, {"title", "地铁三号线"}}}}));
    navigation->pushViewController(screen, false);
    screen->view();
    // The topic passed on opening is already in the text as a chip; realText() gives its title
    // back as plain characters.
    EXPECT_EQ(screen->contentTextView->realText(), "地铁三号线");
    // A picked topic arrives by the picker's notification; the same topic again, or one whose
    // title is typed, adds nothing.
    auto pick = [](std::int64_t id, const char* title) {
        // The topic travels in the user info under a key equal to the notification's name; both
        // sides have to use the same one.
        NSNotificationCenter::defaultCenter().postNotificationName(
            HotTopicListVC::kChooseTopicFinishNotification, nullptr,
            {{HotTopicListVC::kChooseTopicFinishNotification, {{"id", id}, {"title", title}}}});
    };
    pick(8, "冬日暖城");
    pick(8, "冬日暖城");
    ASSERT_TRUE(screen->contentTextView->becomeFirstResponder());
    screen->contentTextView->insertText("老街新颜真好看");
    // "老街新颜" already occurs in the typed sentence, so no chip is added and the list stays at the
    // two topics 3 and 8.
    pick(12, "老街新颜");
    EXPECT_EQ(screen->contentTextView->realText(), "地铁三号线冬日暖城老街新颜真好看");
    EXPECT_EQ(screen->chooseTopicModelArray.size(), 2u);

    // A typed title blocks the chip; a deleted chip drops its id; a retry sends the same ids.
    screen->contentTextView->setSelectedRange(NSMakeRange(2, 0));
    // One backspace removes the whole chip "冬日暖城", not just its last character.
    screen->contentTextView->deleteBackward();
    EXPECT_EQ(screen->contentTextView->realText(), "地铁三号线老街新颜真好看");
    transport().once("", "set.interact.add", Reply::json({{"verification", 0}}));
    screen->commitInformation();
    ASSERT_TRUE(pumpUntil([&] { return lastAlert() == "数据提交失败"; }));
    closeAlerts();
    transport().once("", "set.interact.add", Reply::json({{"data", Json::array({{{"state", 1}, {"msg", "发布成功"}}})}}));
    screen->commitInformation();
    ASSERT_TRUE(pumpUntil([&] { return lastAlert() == "提交成功，请等待审核"; }));
    const auto posts = sent("set.interact.add");
    ASSERT_EQ(posts.size(), 2u);
    // Only the id of the chip still in the text is sent; 8 went with its chip. The failed first
    // attempt must not alter the list, so the second post carries the same id.
    EXPECT_EQ(posts[0]["topicid"], "3");
    EXPECT_EQ(posts[1]["topicid"], "3");
    EXPECT_EQ(posts[1]["details"], "地铁三号线老街新颜真好看");
    // A type 0 page sends the title empty and has no phone key at all.
    EXPECT_EQ(posts[1]["title"], "");
    EXPECT_FALSE(posts[1].contains("phone"));
}

TEST_F(ReportComposerTest, TheTopicPickerHandsTheTappedTopicToTheComposerAndLeaves)
{
    auto screen = std::dynamic_pointer_cast<ReportNewsVC>(
        ScreenRegistry::make("ReportNewsVC", {{"currentPageType", 0}, {"titleString", "发布我秀"}}));
    navigation->pushViewController(screen, false);
    screen->view();
    // Opens the picker as the topic button would; the composer stays below it and listens for the
    // choice.
    screen->chooseTopic();
    pump();
    auto picker = std::dynamic_pointer_cast<HotTopicListVC>(navigation->topViewController());
    ASSERT_TRUE(picker);
    picker->view();
    // Hands the reply to the picker directly, without the transport. The second id is text, to
    // check that it is read as the number 8.
    picker->showTopics({{"data", Json::array({{{"id", 3}, {"title", "地铁三号线"}}, {{"id", "8"}, {"title", "冬日暖城"}}})}});
    picker->didSelectRowAtIndexPath(*picker->myTableView, NSIndexPath::indexPathForRow(1, 0));
    pump();
    // The picker has left by itself after the tap, and the composer has the topic both in its list
    // and in its text.
    EXPECT_EQ(navigation->topViewController(), screen);
    ASSERT_EQ(screen->chooseTopicModelArray.size(), 1u);
    EXPECT_EQ(screen->chooseTopicModelArray[0]->id, 8);
    EXPECT_EQ(screen->contentTextView->realText(), "冬日暖城");
}

TEST_F(ReportComposerTest, TheHotlineDialsThroughTelpromptAndTheAgreementShowsTheContract)
{
    auto screen = open();
    screen->callHotline();
    EXPECT_EQ(UIApplication::sharedApplication()->openedURLs.back(), "telprompt://" + reports::reportHotline());
    // The contract text is set by hand before the agreement opens, since that page shows what the
    // composer holds at that moment.
    screen->baoLiaoPublicModel = BaoLiaoPublicModel::withDictionary({{"contract", "一、报料人应保证线索真实。"}});
    screen->openProtocol();
    pump();
    auto agreement = std::dynamic_pointer_cast<BaoLiaoProtocolVC>(navigation->topViewController());
    ASSERT_TRUE(agreement);
    agreement->view();
    EXPECT_EQ(agreement->myTextView->text(), "一、报料人应保证线索真实。");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
