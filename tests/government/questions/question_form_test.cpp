// The question form: its checks in their order, the upload of the attachments, the question's
// parameters and what each answer does, against the scripted transport.
#include <gtest/gtest.h>

#include <fstream>

#include "api/requests/api_request_layer.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "community/reports/compose/report_media_views.hpp"
#include "government/questions/ask_question_view_controller.hpp"
#include "government/questions/clsaa_view_controller.hpp"
#include "government/questions/select_field_view_controller.hpp"
#include "government/questions/question_form.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/progress_hud.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/alert.hpp"
#include "tests/api/api_test.hpp"
#include "ui-kit/text/placeholder_text_views.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using nw::questions::QuestionFields;

// Wraps rows in the envelope the scripted answers share. In a call such as records({{{"state",
// 1}}}) the outer braces make the array and the next pair the one object in it.
Json records(const Json& rows) { return {{"data", rows}, {"verification", 1}}; }

// A form that passes every check; tests spoil single fields of it. The last value is the consent
// button's selected state, so false means agreed. The class and the department's class are both
// "2" here, so a test that must tell them apart needs its own values.
QuestionFields complete()
{
    return {"13812345678", "李明", "路灯不亮", "东街路灯三天不亮了", "1", "2", "21", "2", false};
}

// Gives each test a form on a navigation stack, with requests answered by the scripted transport.
// A test starts as a guest unless it calls signIn, and a login screen that opens is only counted
// in logins.
class QuestionFormTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        api::registerRequestLayer();
        // The tests read the toast log from its end, so entries from an earlier test must not
        // remain.
        resetToasts();
        registerCountingLogin(logins);
        navigation = showNavigation();
    }
    void TearDown() override
    {
        // Screens registered for this test are dropped before the base class takes down its part.
        ScreenRegistry::reset();
        ApiUiTest::TearDown();
    }

    // Stores the login flag and the member record together. The userid "58" is the one expected
    // later among the question's parameters.
    static void signIn()
    {
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.setObject(true, "isLogin");
        defaults.setObject(Json{{"userid", "58"}, {"userName", "李明"}}, "infoDic");
    }

    std::shared_ptr<AskQuestionViewController> openForm()
    {
        auto form = UIViewController::make<AskQuestionViewController>();
        return pushLoaded(*navigation, form);
    }

    // Types into the text controls but sets ID1 to ID4 directly, as no picker is opened.
    // consentSelected is not applied: on a real form the consent changes only through agreeBtn.
    static void fill(AskQuestionViewController& form, const QuestionFields& fields = complete())
    {
        form.phoneField->setText(fields.phone);
        form.nameField->setText(fields.name);
        form.titleField->setText(fields.title);
        form.contentTextView->setText(fields.notes);
        form.ID1 = fields.fieldId;
        form.ID2 = fields.classId;
        form.ID3 = fields.institutionId;
        form.ID4 = fields.departmentClassId;
    }

    // A photo file of the form's own, as the picker leaves one.
    std::string addPhoto(AskQuestionViewController& form)
    {
        form.addPicture(UIImage::imageWithCGImage(CGImage::create(8, 6)));
        // addPicture has already appended its entry when it returns, so the last one is the new
        // photo. fileName is a full path that can be passed to the file manager.
        return form.mediaArray.back().fileName;
    }

    std::shared_ptr<UINavigationController> navigation;
    int logins = 0;
};

TEST_F(QuestionFormTest, TheChecksRunInTheirOrderAndStopAtTheFirstFailure)
{
    // Guards the order of the rules and what counts as blank: only ASCII spaces are blank.
    const auto with = [](auto change) {
        QuestionFields fields = complete();
        change(fields);
        return fields;
    };
    // No value in failure means the form may go. The empty form breaks several rules and reports
    // the phone, and the last case breaks name and title and reports the name; together they pin
    // the order.
    const struct {
        const char* what;
        QuestionFields fields;
        std::optional<std::string> failure;
    } cases[] = {
        {"an empty form", QuestionFields{}, "请输入正确得手机号"},
        {"a complete form", complete(), std::nullopt},
        {"any 1 and ten digits", with([](auto& f) { f.phone = "10000000000"; }), std::nullopt},
        {"ten digits", with([](auto& f) { f.phone = "1381234567"; }), "请输入正确得手机号"},
        {"a 2 in front", with([](auto& f) { f.phone = "23812345678"; }), "请输入正确得手机号"},
        {"a blank name", with([](auto& f) { f.name = "   "; }), "请输入报料人姓名"},
        {"a blank title", with([](auto& f) { f.title = " "; }), "请输入标题"},
        {"a title of a line break", with([](auto& f) { f.title = "\n"; }), std::nullopt},
        {"a blank text", with([](auto& f) { f.notes = "  "; }), "请输入爆料内容"},
        {"no field", with([](auto& f) { f.fieldId.clear(); }), "请选择领域"},
        {"no class", with([](auto& f) { f.classId.clear(); }), "请选择分类"},
        {"no department", with([](auto& f) { f.institutionId.clear(); }), "请选择部门"},
        {"the consent withheld", with([](auto& f) { f.consentSelected = true; }), "请同意发布提问规定"},
        {"a blank name and title", with([](auto& f) { f.name = f.title = ""; }), "请输入报料人姓名"},
    };
    for (const auto& c : cases) EXPECT_EQ(questions::firstFailure(c.fields), c.failure) << c.what;
}

TEST_F(QuestionFormTest, TheConsentButtonTappedOnceStopsTheSendAndTwiceLetsItGo)
{
    // Guards the inverted consent: not selected means agreed.
    signIn();
    transport().on("", "set.institutions.questionadd", Reply::json(records({{{"state", 1}, {"msg", "好"}}})));
    auto form = openForm();
    fill(*form);
    // The first tap selects the button, which withholds the consent although everything else is
    // filled in.
    form->agreeBtn->sendActionsForControlEvents(UIControlEventTouchUpInside);
    form->submit();
    pump();
    EXPECT_EQ(lastAlert(), "请同意发布提问规定");
    EXPECT_TRUE(transport().requestsNamed("set.institutions.questionadd").empty());
    // Closes the alert so that the second send starts from the bare form.
    for (const auto& alert : visibleAlerts()) alert->pressButton(0);
    form->agreeBtn->sendActionsForControlEvents(UIControlEventTouchUpInside);
    form->submit();
    pump();
    EXPECT_EQ(transport().requestsNamed("set.institutions.questionadd").size(), 1u);
}

TEST_F(QuestionFormTest, TheConsentBoxLooksTickedExactlyWhenTheQuestionGoes)
{
    // Guards what the reader sees against what the send does: the box opens ticked (its red tick
    // drawn) and lets the question go; the finger unticks it (grey) and the send stops.
    signIn();
    transport().on("", "set.institutions.questionadd", Reply::json(records({{{"state", 1}, {"msg", "好"}}})));
    auto form = openForm();
    fill(*form);
    // Looks for one clearly red, mostly opaque pixel in the button's current image. Grey cannot
    // match, since its channels are about equal and none can be over 180 while the others stay
    // under 80. A button without an image or bitmap counts as not ticked.
    auto ticked = [&] {
        const auto image = form->agreeBtn->currentImage();
        if (!image || !image->CGImage()) return false;
        const CGImage& bitmap = *image->CGImage();
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x) {
                const auto pixel = bitmap.pixelAt(x, y);
                if (pixel[3] > 128 && pixel[0] > 180 && pixel[1] < 80 && pixel[2] < 80) return true;
            }
        return false;
    };
    EXPECT_TRUE(ticked());
    // Taps through the view instead of sending the control event, so the button must really be
    // reachable on the screen.
    tapView(form->agreeBtn);
    EXPECT_FALSE(ticked());
    form->submit();
    pump();
    EXPECT_EQ(lastAlert(), "请同意发布提问规定");
    for (const auto& alert : visibleAlerts()) alert->pressButton(0);
    tapView(form->agreeBtn);
    EXPECT_TRUE(ticked());
    form->submit();
    pump();
    EXPECT_EQ(transport().requestsNamed("set.institutions.questionadd").size(), 1u);
}

TEST_F(QuestionFormTest, PhotosUploadInOrderAndTheQuestionCarriesTheElevenValuesAsTyped)
{
    // Guards the joined paths, the file name sent, the deleted files and the parameters as typed.
    signIn();
    // Replies given with once are used up in order, so the first photo gets P1 and the second P2.
    // The joined "P1P2" below therefore also proves the upload order.
    transport().once("", "set.picture.add", Reply::json(records({{{"spath", "P1"}}})));
    transport().once("", "set.picture.add", Reply::json(records({{{"spath", "P2"}}})));
    transport().on("", "set.institutions.questionadd", Reply::json(records({{{"state", 1}, {"msg", "提问成功"}}})));
    auto form = openForm();
    // The spaces around name and title and the line break in the text must arrive untouched. The
    // class is "2" and the department's class "7", so swapping questclassid and cid would show.
    fill(*form, {"13812345678", " 李明 ", " 路灯 ", "三天\n不亮", "3", "2", "21", "7", false});
    const std::string first = addPhoto(*form), second = addPhoto(*form);
    form->submit();
    pump();
    const auto uploads = sentParameters(transport(), "set.picture.add");
    ASSERT_EQ(uploads.size(), 2u);
    // The name sent is not the file's name on disk, which is built from photoStamp.
    EXPECT_EQ(uploads[0].value("picturename", ""), "123456.png");
    EXPECT_FALSE(uploads[0].contains("img"));
    const auto question = sentParameters(transport(), "set.institutions.questionadd");
    ASSERT_EQ(question.size(), 1u);
    // Compares the whole object, so an extra or missing parameter fails too. The image paths are
    // joined without a separator, and audios is sent as an empty text when there is no recording.
    EXPECT_EQ(question[0], (Json{{"userid", "58"},
                                 {"title", " 路灯 "},
                                 {"fieldid", "3"},
                                 {"cid", "7"},
                                 {"questclassid", "2"},
                                 {"institutionid", "21"},
                                 {"notes", "三天\n不亮"},
                                 {"images", "P1P2"},
                                 {"audios", ""},
                                 {"username", " 李明 "},
                                 {"userphone", "13812345678"}}));
    // An uploaded photo is deleted locally; from then on only its server path stands for it.
    EXPECT_FALSE(NSFileManager::defaultManager().fileExistsAtPath(first));
    EXPECT_FALSE(NSFileManager::defaultManager().fileExistsAtPath(second));
}

TEST_F(QuestionFormTest, TheUploadHandlesEachAnswerOfTheServer)
{
    // Guards the upload's answers: an empty list leaves a photo out and keeps its file, a refused
    // recording tells its message and the send goes on, no list stops the send.
    signIn();
    const std::string folder = scratch() / "media";
    NSFileManager::defaultManager().createDirectoryAtPath(folder, true);
    // Writes a few bytes that are no real picture or recording, enough for an upload that only
    // needs a file to exist and be read.
    const auto file = [&](const std::string& name) {
        const std::string path = folder + "/" + name;
        std::ofstream(path) << "bytes";
        return path;
    };
    using questions::QuestionMedia;
    // One answer for each of the three attachments below. Kind 0 goes to set.picture.add and kind
    // 1 to set.audio.add, so c.png takes the second picture reply.
    transport().once("", "set.picture.add", Reply::json(records(Json::array())));
    transport().once("", "set.audio.add", Reply::json(records({{{"state", 0}, {"msg", "录音太短"}}})));
    transport().once("", "set.picture.add", Reply::json(records({{{"spath", "P3"}}})));
    std::vector<std::string> refused;
    auto result = questions::uploadAttachments(
        {QuestionMedia{file("a.png"), 0, {}}, QuestionMedia{file("b.wav"), 1, {}}, QuestionMedia{file("c.png"), 0, {}}},
        [&](const std::string& message) { refused.push_back(message); });
    // An empty failure means the send may go on, even though only one of three attachments got
    // through. The photo with the empty list is skipped without a message, while the recording's
    // refusal reaches the callback.
    EXPECT_EQ(result.failure, "");
    EXPECT_EQ(result.images, (std::vector<std::string>{"P3"}));
    EXPECT_TRUE(result.audios.empty());
    EXPECT_EQ(refused, (std::vector<std::string>{"录音太短"}));
    EXPECT_TRUE(NSFileManager::defaultManager().fileExistsAtPath(folder + "/a.png"));
    EXPECT_FALSE(NSFileManager::defaultManager().fileExistsAtPath(folder + "/c.png"));

    // A recording's path comes back under url, a picture's under spath. The second reply has no
    // data at all, which is a failure, unlike the empty data list above.
    transport().once("", "set.audio.add", Reply::json(records({{{"state", 1}, {"url", "V1"}}})));
    transport().once("", "set.picture.add", Reply::json({{"msg", "no list"}}));
    result =
        questions::uploadAttachments({QuestionMedia{file("d.wav"), 1, {}}, QuestionMedia{file("e.png"), 0, {}}}, {});
    EXPECT_EQ(result.failure, "上传图片失败");
    // What was uploaded before the failure is still returned. The path stored in media is what
    // lets a later send skip that attachment.
    EXPECT_EQ(result.audios, (std::vector<std::string>{"V1"}));
    EXPECT_EQ(result.media[0].serverPath, "V1");

    // Through the form: the failed upload alerts and sends no question.
    transport().on("", "set.picture.add", Reply::json({{"msg", "no list"}}));
    auto form = openForm();
    fill(*form);
    addPhoto(*form);
    form->submit();
    pump();
    EXPECT_EQ(lastAlert(), "上传图片失败");
    EXPECT_TRUE(transport().requestsNamed("set.institutions.questionadd").empty());
    // The progress display must be gone after a failed upload too, or it would stay over a form
    // the reader has to use again.
    EXPECT_FALSE(ProgressHud::HUDForView(form->view()));
}

TEST_F(QuestionFormTest, EachAnswerToTheQuestionEndsTheSendItsWay)
{
    // Guards the three outcomes: a failure and a refusal keep the form, an acceptance toasts on the
    // window, pops the form and runs the opener's block once.
    signIn();
    // A refusal and an empty list both give the fixed "提问失败"; the server's "重复提问" is not shown.
    // Only an acceptance shows the server's own message.
    const struct {
        const char* what;
        Reply reply;
        std::string toast;
        bool accepted;
    } cases[] = {
        {"a failure on the way", Reply::failure(HttpError::Code::TimedOut), "数据请求失败", false},
        {"a refusal", Reply::json(records({{{"state", 0}, {"msg", "重复提问"}}})), "提问失败", false},
        {"an empty list", Reply::json(records(Json::array())), "提问失败", false},
        {"an acceptance", Reply::json(records({{{"state", 1}, {"msg", "提问成功，请等待审核"}}})),
         "提问成功，请等待审核", true},
    };
    for (const auto& c : cases) {
        // Cleared on each pass, so that back() cannot find the toast of the case before.
        resetToasts();
        transport().once("", "set.institutions.questionadd", c.reply);
        auto form = openForm();
        int blocks = 0;
        form->block = [&] { ++blocks; };
        fill(*form);
        form->submit();
        pump();
        advance(1);
        ASSERT_FALSE(toastLog().empty()) << c.what;
        EXPECT_EQ(toastLog().back().text, c.toast) << c.what;
        // An accepted form leaves the screen, so its toast has to sit on the window to stay
        // visible. The cast gives both branches of the choice the same pointer type.
        EXPECT_EQ(toastLog().back().view.lock(), c.accepted ? std::static_pointer_cast<UIView>(window) : form->view())
            << c.what;
        EXPECT_EQ(blocks, c.accepted ? 1 : 0) << c.what;
        EXPECT_EQ(navigation->topViewController() == form, !c.accepted) << c.what;
        // Holds for the accepted form as well: it is popped but kept alive by the local pointer,
        // and its text is not cleared.
        EXPECT_EQ(form->titleField->text(), "路灯不亮") << c.what;
        EXPECT_FALSE(form->sending) << c.what;
        // Takes a form that was kept off the stack, so each case opens its own from the root.
        navigation->popToRootViewControllerAnimated(false);
        pump();
    }
}

TEST_F(QuestionFormTest, AGuestIsSentToTheLoginScreenAndKeepsTheForm)
{
    // Guards a question without a member id: nothing goes out, the login screen opens.
    auto form = openForm();
    fill(*form);
    // The photo shows that the member check comes before the uploads: neither the picture call nor
    // the question goes out, and the file stays for a send after login.
    const std::string photo = addPhoto(*form);
    form->submit();
    pump();
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(transport().requestsNamed("set.picture.add").empty());
    EXPECT_TRUE(transport().requestsNamed("set.institutions.questionadd").empty());
    EXPECT_EQ(form->nameField->text(), "李明");
    EXPECT_EQ(form->mediaArray.size(), 1u);
    EXPECT_TRUE(NSFileManager::defaultManager().fileExistsAtPath(photo));
}

TEST_F(QuestionFormTest, APhotoUploadedBeforeAFailedQuestionIsNotUploadedAgain)
{
    // Guards the second send: the first photo's server path is reused, its missing file not read.
    signIn();
    // The first send gets its photo through and then loses the question to a timeout, which leaves
    // an entry with a server path but no local file.
    transport().once("", "set.picture.add", Reply::json(records({{{"spath", "P1"}}})));
    transport().once("", "set.institutions.questionadd", Reply::failure(HttpError::Code::TimedOut));
    auto form = openForm();
    fill(*form);
    addPhoto(*form);
    form->submit();
    pump();
    // The rest of the test depends on this path, so it stops here if the path was not stored.
    ASSERT_EQ(form->mediaArray[0].serverPath, "P1");
    // Meant for the new photo. If the first were uploaded again, it would take P2 itself and
    // "P1P2" could not come out.
    transport().once("", "set.picture.add", Reply::json(records({{{"spath", "P2"}}})));
    transport().once("", "set.institutions.questionadd", Reply::json(records({{{"state", 1}, {"msg", "好"}}})));
    addPhoto(*form);
    form->submit();
    pump();
    // The record is not cleared between the sends, so two uploads means one for each. For the same
    // reason the retried question is at index 1.
    EXPECT_EQ(transport().requestsNamed("set.picture.add").size(), 2u);
    const auto question = sentParameters(transport(), "set.institutions.questionadd");
    ASSERT_EQ(question.size(), 2u);
    EXPECT_EQ(question[1].value("images", ""), "P1P2");
}

TEST_F(QuestionFormTest, PhotosOfOneSecondGetNamesOfTheirOwnAndARowDeletesOnlyItsFile)
{
    // Guards the file names: a second photo in the same second never shares the first's file.
    auto form = openForm();
    const std::string first = addPhoto(*form), second = addPhoto(*form), third = addPhoto(*form);
    const std::string stamp = questions::photoStamp();
    // The first photo takes the bare stamp; later ones in that second add a counter, so stamp.png
    // is followed by stamp-1.png and stamp-2.png.
    EXPECT_EQ(std::filesystem::path(first).filename(), stamp + ".png");
    EXPECT_EQ(std::filesystem::path(second).filename(), stamp + "-1.png");
    EXPECT_EQ(std::filesystem::path(third).filename(), stamp + "-2.png");
    EXPECT_EQ(std::filesystem::path(first).parent_path().filename(), "image");

    // The second row's cross removes exactly that entry and its file.
    form->myTableView->layoutIfNeeded();
    // The table is laid out first because a cell can only be fetched once its row has been
    // created. Row 1 is the second photo, as rows follow mediaArray.
    auto row = std::dynamic_pointer_cast<TQMediaCell>(
        form->myTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    ASSERT_TRUE(row);
    row->deleteButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_EQ(form->mediaArray.size(), 2u);
    EXPECT_EQ(form->mediaArray[0].fileName, first);
    // The third photo moves up into the gap, so a row's position is no lasting key to its entry.
    EXPECT_EQ(form->mediaArray[1].fileName, third);
    EXPECT_FALSE(NSFileManager::defaultManager().fileExistsAtPath(second));
    EXPECT_TRUE(NSFileManager::defaultManager().fileExistsAtPath(first));

    // A form that goes away unsent takes its photo files with it.
    navigation->popToRootViewControllerAnimated(false);
    // Popping alone does not end the form while the test still points to it. Both the form and the
    // row taken from its table are let go before the files are checked.
    form.reset();
    row.reset();
    pump();
    EXPECT_FALSE(NSFileManager::defaultManager().fileExistsAtPath(first));
    EXPECT_FALSE(NSFileManager::defaultManager().fileExistsAtPath(third));
}

TEST_F(QuestionFormTest, ThePickersFillTheirButtonsAndTheDepartmentReplacesAllThree)
{
    // Guards the choices the pickers hand back: ids kept, titles shown, a second department
    // replacing the first whole.
    auto form = openForm();
    form->pickField(0);
    auto field = std::dynamic_pointer_cast<ClsaaViewController>(navigation->topViewController());
    ASSERT_TRUE(field);
    // Calls the block as the picker would after a choice. The id is the number 4 here, and the
    // form keeps it as the text "4".
    field->block({{"fieldid", 4}, {"classname", "教育"}});
    form->pickDepartment();
    auto department = std::dynamic_pointer_cast<SelectFieldViewController>(navigation->topViewController());
    ASSERT_TRUE(department);
    EXPECT_EQ(department->strNavTitle, "选择部门");
    department->block({{"id", "21"}, {"name", "市交通运输局"}}, {{"cid", 2}, {"classname", "交通出行"}});
    // The second choice overwrites id, class and title together: "21" becomes "31", 2 becomes "3",
    // and the title is built again as class name, bullet, institution name. The class id comes
    // once as a number and once as text, and both forms must be accepted.
    department->block({{"id", "31"}, {"name", "市教育局"}}, {{"cid", "3"}, {"classname", "教育体育"}});
    EXPECT_EQ(form->ID1, "4");
    EXPECT_EQ(form->fieldButton->currentTitle(), "教育");
    EXPECT_EQ(form->ID3, "31");
    EXPECT_EQ(form->ID4, "3");
    EXPECT_EQ(form->departmentButton->currentTitle(), "教育体育•市教育局");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
