/*
 * Covers the older report detail page and the older composer that attaches pictures and
 * recordings. The detail is opened with a list row and completed by one scripted reply;
 * favourites, comments and paging are then driven by calling the page's own methods. The composer
 * keeps each attachment as a file on disk, uploads them in list order and sends the report with
 * the returned paths. File names are therefore copied before a step that may delete, and checked
 * on disk afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "api/cipher/request_signing.hpp"
#include "community/reports/compose/report_news_view_controller.hpp"
#include "community/reports/detail/report_detail_controller.hpp"
#include "community/reports/report_screens.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/render.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "tests/api/api_test.hpp"
#include "tests/community/reports/report_screen_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// Wraps one set of fields as the first record of an accepted reply, the shape the screens read
// both details and outcomes from.
Reply record(const Json& fields) { return Reply::json({{"verification", 1}, {"data", Json::array({fields})}}); }

class OlderReportScreensTest : public ReportScreenTest {
protected:
    void SetUp() override
    {
        ReportScreenTest::SetUp();
        // An empty screen stands in for the login page, so a guest's action has something to open
        // and the test can see the page change.
        ScreenRegistry::registerScreen("LoginViewController", [](const Json&) { return UIViewController::make<UIViewController>(); });
    }

    // Stores the member's display name under "Nolvet", which comes back as "username" when a
    // comment is sent.
    void signIn()
    {
        NSUserDefaults::standardUserDefaults().setObject(Json{{"userid", "77"}, {"Nolvet", "晚报读者"}}, "infoDic");
        NSUserDefaults::standardUserDefaults().setObject(true, "isLogin");
    }

    // Returns after the page has loaded, so the detail call has gone out; a test has to script the
    // reply beforehand.
    std::shared_ptr<ReportDetailController> openDetail(const Json& row)
    {
        auto screen = std::dynamic_pointer_cast<ReportDetailController>(
            ScreenRegistry::make("ReportDetailController", {{"newsDictionary", row}}));
        return pushLoaded(*navigation, screen);
    }

    std::vector<Json> sent(const std::string& callName) { return sentParameters(transport(), callName); }
};

TEST_F(OlderReportScreensTest, TheRowIsKeptWithArticleTypesOneAndTwoAsZero)
{
    // Types 1 and 2 become the text "0" whether they arrive as number or text. Other values keep
    // their own type, so the number 0 stays a number.
    const struct {
        Json given, stored;
    } cases[] = {{1, "0"}, {2, "0"}, {"2", "0"}, {3, 3}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ReportDetailController::initWithNewsDictionary({{"articletype", c.given}})->dataDictionary["articletype"], c.stored)
            << c.given;
    // A row without the key does not gain one.
    EXPECT_FALSE(ReportDetailController::initWithNewsDictionary({{"title", "t"}})->dataDictionary.contains("articletype"));
}

TEST_F(OlderReportScreensTest, TheDetailIsReadOnlyFromAReplyThatPassesTheEnvelopeCheck)
{
    // Guards the detail: a reply without a first record is an empty detail, not a crash.
    const struct {
        const char* name;
        Reply reply;
        const char* count;
        bool picture;
    } cases[] = {
        {"full", record({{"plnum", 12}, {"details", "北门垃圾桶满了"}, {"image", "http://img.test/a.jpg"}, {"audio", "a.wav"},
                         {"iscollection", 1}}), "12", true},
        {"no data", Reply::json({{"verification", 0}}), "0", false},
        {"empty data", Reply::json({{"verification", 1}, {"data", Json::array()}}), "0", false},
        {"a list of texts", Reply::json({{"verification", 1}, {"data", Json::array({"x"})}}), "0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        transport().once("", "get.source.detial", c.reply);
        auto screen = openDetail({{"sourceid", "621"}, {"title", "公园北门垃圾桶满了没人清"}, {"addtime", "2026-12-15 09:20"}});
        // A guest's call still has the userid key, with an empty value.
        EXPECT_EQ(sent("get.source.detial").back(), Json({{"sourceid", "621"}, {"userid", ""}}));
        EXPECT_EQ(screen->navBar->commentButton->titleForState(UIControlStateNormal), c.count);
        EXPECT_EQ(static_cast<bool>(screen->imgview), c.picture);
        EXPECT_EQ(static_cast<bool>(screen->videoBtn), c.picture);
        EXPECT_EQ(screen->replyView->markButton->selected(), c.picture);
        if (c.picture) {
            // Image and audio button follow the text with gaps of 10 points, and the scroll height
            // ends 10 points below the button.
            EXPECT_EQ(screen->imgview->frame().origin.y, CGRectGetMaxY(screen->contentLab->frame()) + 10);
            EXPECT_EQ(screen->videoBtn->frame(), CGRectMake(10, CGRectGetMaxY(screen->imgview->frame()) + 10, 25, 25));
            EXPECT_EQ(screen->gambitScrollView->contentSize().height, CGRectGetMaxY(screen->videoBtn->frame()) + 10);
        }
        navigation->popToRootViewControllerAnimated(false);
        // Clears the recorded calls before the next case opens its page.
        transport().clearRecord();
    }
}

TEST_F(OlderReportScreensTest, TheFavouriteButtonAddsAndRemoves)
{
    // Guards the favourite: only an add with state 1 selects; a removal of a row without "newsid"
    // tells the lists and leaves the page.
    auto guest = openDetail({{"sourceid", "621"}, {"title", "公园北门"}, {"newsid", "88"}});
    // Without a member the button opens the login page and sends no collection call.
    guest->markThisGambit();
    pump();
    EXPECT_NE(navigation->topViewController(), guest);
    EXPECT_TRUE(sent("set.member.collection").empty());
    navigation->popToRootViewControllerAnimated(false);

    signIn();
    // The button's state before the press decides the call: unselected adds, selected removes. A
    // refused add and a missing answer both leave it unselected, but the first shows the server's
    // message and the second the page's own.
    const struct {
        const char* name;
        Json row;
        bool selectedBefore;
        const char* call;
        Reply reply;
        bool selectedAfter;
        const char* message;
        bool leaves;
    } cases[] = {
        {"added", {{"id", "5"}, {"newsid", "88"}, {"title", "公园北门"}}, false, "set.member.collection",
         record({{"state", 1}, {"msg", "收藏成功"}}), true, "收藏成功", false},
        {"add refused", {{"newsid", "88"}, {"title", "公园北门"}}, false, "set.member.collection",
         record({{"state", 0}, {"msg", "已收藏过"}}), false, "已收藏过", false},
        {"no answer", {{"newsid", "88"}}, false, "set.member.collection", Reply::json({{"verification", 0}}), false,
         ReportDetailController::kNoAnswer, false},
        {"removed, row with newsid", {{"newsid", "88"}}, true, "set.delete.collection", record({{"state", 1}, {"msg", "已取消"}}),
         false, "已取消", false},
        {"removed, row without newsid", {{"connectid", "9"}}, true, "set.delete.collection",
         record({{"state", 1}, {"msg", "已取消"}}), false, "已取消", true},
    };
    int told = 0;
    // Counts the notification that tells the lists about a removal. The block refers to the local
    // counter, so the observer has to be removed before the test ends.
    NSNotificationCenter::defaultCenter().addObserver(this, [&](const NSNotification&) { ++told; }, "shanchu");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        told = 0;
        auto screen = openDetail(c.row);
        // Sets the mark by hand in place of a detail reply that would report the row as a
        // favourite.
        screen->replyView->markButton->setSelected(c.selectedBefore);
        transport().once("", c.call, c.reply);
        screen->markThisGambit();
        pump();
        EXPECT_EQ(screen->replyView->markButton->selected(), c.selectedAfter);
        EXPECT_EQ(lastAlert(), c.message);
        // Only the removed row without "newsid" is announced and closes the page; a removal with
        // "newsid" stays where it is.
        EXPECT_EQ(told, c.leaves ? 1 : 0);
        EXPECT_EQ(navigation->topViewController() != screen, c.leaves);
        closeAlerts();
        navigation->popToRootViewControllerAnimated(false);
    }
    NSNotificationCenter::defaultCenter().removeObserver(this);
    const auto added = sent("set.member.collection");
    ASSERT_FALSE(added.empty());
    // The calls were not cleared between cases, so the first entry belongs to "added". Its row has
    // both an id and a newsid, and the id 5 is the one sent.
    EXPECT_EQ(added[0], Json({{"userid", "77"}, {"type", 2}, {"connecttype", 0}, {"connectid", "5"}, {"connectname", "公园北门"},
                              {"breviaryimges", ""}}));
    // The last removal belongs to the row without "newsid", whose "connectid" 9 becomes the
    // "collectionid".
    EXPECT_EQ(sent("set.delete.collection").back(), Json({{"userid", "77"}, {"collectionid", "9"}}));
}

TEST_F(OlderReportScreensTest, CommentsAndRepliesGoOutInTheWritersOwnName)
{
    // Guards the reply: it names the answered comment but carries the writer's own id, never that
    // of the comment's author; a guest writes as "游客" without an id.
    transport().on("", "get.source.detial", record({{"plnum", 12}, {"details", "北门垃圾桶满了"}}));
    auto screen = openDetail({{"sourceid", "621"}, {"newsid", "88"}, {"title", "公园北门"}});
    // Nothing has been chosen to answer, so this goes out as a comment on the article, with headid
    // "0".
    screen->trueReplyView->replyTextField->setText("同感");
    transport().once("", "set.discuss.list", record({{"state", 1}, {"msg", "评论成功"}}));
    screen->sendReply();
    EXPECT_EQ(sent("set.discuss.list").back(), Json({{"newsid", "88"}, {"username", "游客"}, {"headid", "0"}, {"comment", "同感"}}));
    // An accepted comment raises the count from 12 to 13 on the page itself and empties the field.
    EXPECT_EQ(screen->navBar->commentButton->titleForState(UIControlStateNormal), "13");
    EXPECT_EQ(screen->trueReplyView->replyTextField->text(), "");
    closeAlerts();

    // The member signs in while the page is open, so the next comment has to pick up the name and
    // id at the time of sending.
    signIn();
    // The chosen comment belongs to user 501. Its id 4021 must become the headid, while the userid
    // sent is the writer's 77.
    screen->commentViewControllerSelectDataDictionary(*screen->commentViewController,
                                                      {{"newsid", "88"}, {"commentid", "4021"}, {"userid", "501"}});
    screen->replayComment();
    // Choosing to reply shows the input and sets isPress; sending clears the flag even when the
    // reply is refused.
    EXPECT_TRUE(screen->isPress);
    EXPECT_FALSE(screen->trueReplyView->hidden());
    screen->trueReplyView->replyTextField->setText("已经有人去清了");
    transport().once("", "set.discuss.list", record({{"state", 0}, {"msg", "评论太频繁"}}));
    screen->sendReply();
    EXPECT_EQ(sent("set.discuss.list").back(), Json({{"newsid", "88"}, {"username", "晚报读者"}, {"headid", "4021"},
                                                     {"userid", "77"}, {"comment", "已经有人去清了"}}));
    EXPECT_EQ(lastAlert(), "评论太频繁");
    // A refusal leaves the count at 13 and keeps the text, so the writer can send it again.
    EXPECT_EQ(screen->navBar->commentButton->titleForState(UIControlStateNormal), "13");
    EXPECT_EQ(screen->trueReplyView->replyTextField->text(), "已经有人去清了");
    EXPECT_FALSE(screen->isPress);
    closeAlerts();

    // Paging: the comment button turns to page 2, back returns to page 1 before it leaves.
    screen->showComment();
    advance(1);
    // The two pages lie side by side, 320 points each, so the comments start at x 320.
    EXPECT_EQ(screen->allViewScrollView->contentOffset().x, 320);
    EXPECT_TRUE(screen->navBar->commentButton->hidden());
    screen->backLastViewController();
    advance(1);
    EXPECT_EQ(screen->allViewScrollView->contentOffset().x, 0);
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(OlderReportScreensTest, TheOlderDetailAsTheMemberSeesIt)
{
    transport().on("", "get.source.detial", record({{"plnum", 12}, {"iscollection", 0}, {"audio", "a.wav"},
                                                   {"details", "人民公园北门的三个垃圾桶从周末起就满了，塑料袋被风吹得到处都是，早上晨练的人都绕着走。"},
                                                   {"image", "http://img.test/park.png"}}));
    // Serves a real encoded PNG for the picture's address, so the image is loaded and decoded
    // along the usual way.
    transport().onURL("http://img.test/park.png",
                      Reply::text(UIImagePNGRepresentation(UIImage::imageWithCGImage(CGImage::create(300, 150), 1)), "image/png"));
    auto screen = openDetail({{"sourceid", "621"}, {"newsid", "88"}, {"title", "公园北门垃圾桶满了没人清"}, {"addtime", "2026-12-15 09:20"}});
    advance(1);
    EXPECT_EQ(screen->titleLab->text(), "公园北门垃圾桶满了没人清");
    EXPECT_EQ(screen->timeLab->text(), "2026-12-15 09:20");
    // Saves the rendered page in the working directory for viewing; the checks themselves cover
    // only the title and the time.
    writeScreenshot(std::filesystem::current_path() / "report_older_detail.png");
}

TEST_F(OlderReportScreensTest, TheAttachmentFormChecksInOrder)
{
    // Values in the order phone, name, title, text. This form has no agreement, and a single blank
    // passes as a text, unlike in checkReportForm().
    const struct {
        reports::MediaForm form;
        std::optional<std::string> refusal;
    } cases[] = {
        {{"17012345678", "王", "题", "文"}, "请输入正确得手机号"},
        {{"13812345678", "", "题", "文"}, "请输入报料人姓名"},
        {{"13812345678", "王", "", "文"}, "请输入标题"},
        {{"13812345678", "王", "题", ""}, "请输入爆料内容"},
        {{"13812345678", "王", "题", " "}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(reports::checkMediaForm(c.form), c.refusal) << c.form.phone << c.form.name;
}

TEST_F(OlderReportScreensTest, AttachmentsAreListedKeptAndDeleted)
{
    // Guards the files: two pictures picked in one second keep a file each; a deletion takes the
    // row and its file and keeps the others in order.
    auto screen = std::dynamic_pointer_cast<ReportNewsViewController>(ScreenRegistry::make("ReportNewsViewController"));
    navigation->pushViewController(screen, false);
    screen->view();
    // The attachment list stays hidden until there is something to show.
    EXPECT_TRUE(screen->myTableView->hidden());
    const auto photo = UIImage::imageWithCGImage(CGImage::create(40, 30), 1);
    screen->addPicture(photo);
    screen->addPicture(photo);
    ASSERT_EQ(screen->mediaArray.size(), 2u);
    // The same picture added twice still gets two file names; with a shared name, deleting one row
    // would take the other's file too.
    EXPECT_NE(screen->mediaArray[0].fileName, screen->mediaArray[1].fileName);
    EXPECT_EQ(std::filesystem::path(screen->mediaArray[0].fileName).parent_path(), ReportNewsViewController::pictureFolder());
    const std::string voice = (scratch() / "2026-12-14-08-00-00.wav").string();
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the recorder's callback names it.
    std::ofstream(voice) << "RIFF";
    // A recording reported as not finished is not listed; the same path reported as finished is
    // added, with media type 1.
    screen->finishedRecoderFilePath(voice, false);
    EXPECT_EQ(screen->mediaArray.size(), 2u);
    screen->finishedRecoderFilePath(voice, true);
    ASSERT_EQ(screen->mediaArray.size(), 3u);
    EXPECT_EQ(screen->mediaArray[2].mediaType, 1);

    // Asks the data source for the cell directly, so the row need not be laid out on the screen.
    auto cell = [&](long row) {
        return std::dynamic_pointer_cast<TQMediaCell>(
            screen->cellForRowAtIndexPath(*screen->myTableView, NSIndexPath::indexPathForRow(row, 0)));
    };
    // The label shows the last part of the path only.
    EXPECT_EQ(cell(2)->nameLabel->text(), "2026-12-14-08-00-00.wav");
    EXPECT_EQ(cell(2)->nameLabel->frame().size.width, 200);
    // Names are copied first, because the deletion shifts the later entries forward by one.
    const std::string second = screen->mediaArray[1].fileName;
    const auto first = screen->mediaArray[0], third = screen->mediaArray[2];
    screen->deleteOneMedia(1);
    EXPECT_FALSE(std::filesystem::exists(second));
    ASSERT_EQ(screen->mediaArray.size(), 2u);
    EXPECT_EQ(screen->mediaArray[0].fileName, first.fileName);
    EXPECT_EQ(screen->mediaArray[1].fileName, third.fileName);

    // Four rows: a 200-point list, and the form scrolled by as much.
    screen->addPicture(photo);
    screen->addPicture(photo);
    // Four rows of 50 points make the list 200 high. It starts at 362, where the form ends, so the
    // content reaches 362 + 200 = 562.
    EXPECT_EQ(screen->myTableView->frame(), CGRectMake(0, 362, 320, 200));
    EXPECT_EQ(screen->scrollView->contentSize().height, 562);
    EXPECT_EQ(screen->scrollView->contentOffset().y, 200);
    pump();
    window->layoutIfNeeded();
    EXPECT_EQ(screen->myTableView->visibleCells().size(), 4u);
    writeScreenshot(std::filesystem::current_path() / "report_media_composer.png");

    // The title puts the form at 110 and the text box at 165, at once.
    screen->titleField->becomeFirstResponder();
    // Read without advancing the clock, since this composer jumps to the offset without an
    // animation.
    EXPECT_EQ(screen->scrollView->contentOffset().y, 110);
    screen->contentTextView->becomeFirstResponder();
    EXPECT_EQ(screen->scrollView->contentOffset().y, 165);
}

TEST_F(OlderReportScreensTest, TheAttachmentRunUploadsEachThenSendsTheReport)
{
    // Guards the run: paths are joined by ","; a failed upload keeps the form and every file for
    // another try; the files go only once the report is accepted; a guest may send.
    auto screen = std::dynamic_pointer_cast<ReportNewsViewController>(ScreenRegistry::make("ReportNewsViewController"));
    navigation->pushViewController(screen, false);
    screen->view();
    const auto photo = UIImage::imageWithCGImage(CGImage::create(40, 30), 1);
    screen->addPicture(photo);
    const std::string voice = (scratch() / "voice.wav").string();
    std::ofstream(voice) << "RIFF";
    screen->finishedRecoderFilePath(voice, true);
    screen->addPicture(photo);
    screen->phoneFidld->setText("13812345678");
    screen->QQField->setText("王女士");
    screen->titleField->setText("公园北门垃圾桶满了");
    screen->contentTextView->setText("三个桶都满了");
    // Remembers the files in list order, picture, recording, picture, to look for them on disk
    // after each attempt.
    std::vector<std::string> files;
    for (const auto& item : screen->mediaArray) files.push_back(item.fileName);

    // The key is a parameter because the two uploads answer differently: a picture with "path", a
    // recording with "url".
    auto path = [](const char* key, const char* value) { return record({{"state", 1}, {key, value}}); };
    transport().once("", "set.picture.add", path("path", "/up/A.png"));
    // The recording fails in second place. The run ends there, so the second picture has no reply
    // scripted and no report is sent.
    transport().once("", "set.audio.add", Reply::json({{"verification", 0}}));
    screen->sentReport();
    ASSERT_TRUE(pumpUntil([&] { return lastAlert() == "上传音频失败"; }));
    EXPECT_TRUE(sent("set.source.add").empty());
    for (const auto& file : files) EXPECT_TRUE(std::filesystem::exists(file)) << file;
    closeAlerts();

    // The retry begins again with the first picture. Here the uploads all succeed and the report
    // itself is refused.
    transport().once("", "set.picture.add", path("path", "/up/A.png"));
    transport().once("", "set.audio.add", path("url", "http://media.test/v.wav"));
    transport().once("", "set.picture.add", path("path", "/up/B.png"));
    transport().once("", "set.source.add", record({{"state", 0}, {"msg", "标题重复"}}));
    screen->sentReport();
    ASSERT_TRUE(pumpUntil([&] { return lastAlert() == "标题重复"; }));
    // No member is signed in, so there is no userid. Pictures and recordings go into separate
    // keys, each joined in list order.
    EXPECT_EQ(sent("set.source.add").back(), Json({{"username", "王女士"}, {"phone", "13812345678"}, {"provideway", "1"},
                                                   {"title", "公园北门垃圾桶满了"}, {"details", "三个桶都满了"},
                                                   {"images", "/up/A.png,/up/B.png"}, {"audios", "http://media.test/v.wav"}}));
    // The upload names are fixed and do not come from the files' own names.
    EXPECT_EQ(sent("set.picture.add").back()["picturename"], "123456.png");
    EXPECT_EQ(sent("set.audio.add").back()["audioname"], "123456.wav");
    // The uploads succeeded, but the refused report keeps the files and the page for another try.
    for (const auto& file : files) EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(navigation->topViewController(), screen);
    closeAlerts();

    // A picture answered with state 0 is skipped: its message is shown and the run goes on,
    // whereas the recording's verification 0 ended it.
    transport().once("", "set.picture.add", record({{"state", 0}, {"msg", "图片太大"}}));
    transport().once("", "set.audio.add", path("url", "http://media.test/v.wav"));
    transport().once("", "set.picture.add", path("path", "/up/B.png"));
    transport().once("", "set.source.add", record({{"state", 1}, {"msg", "报料成功"}}));
    screen->sentReport();
    ASSERT_TRUE(pumpUntil([&] { return lastAlert() == "报料成功"; }));
    EXPECT_TRUE(findAlert("图片太大"));
    // Only the second picture is in the report, without a leading comma for the skipped one.
    EXPECT_EQ(sent("set.source.add").back()["images"], "/up/B.png");
    // The skipped picture's file stays on disk; the two that were uploaded are deleted once the
    // report is accepted.
    EXPECT_TRUE(std::filesystem::exists(files[0]));
    EXPECT_FALSE(std::filesystem::exists(files[1]));
    EXPECT_FALSE(std::filesystem::exists(files[2]));
    EXPECT_NE(navigation->topViewController(), screen);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
