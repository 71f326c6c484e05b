// The questions to officials against the stand-in on loopback, over the real HTTP transport: a
// question with two photos, the member's questions, a question's page and a comment.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "api/requests/api_request_layer.hpp"
#include "foundation/screens/screen_blocks.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "government/hall/rq_affair_column_view.hpp"
#include "government/questions/ask_question_view_controller.hpp"
#include "government/questions/official_reply_detail_view_controller.hpp"
#include "government/questions/question_screens.hpp"
#include "government/questions/reply_progress_view_controller.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "standin/server.hpp"
#include "tests/api/api_test.hpp"
#include "tests/support/standin_session.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// A file that is missing or malformed throws nothing: parsing gives a discarded value, which is
// not an object. Callers therefore have to check is_object() before reading from it.
Json readJson(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return Json::parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), nullptr,
                       false);
}

// The real screens are registered here, so a tap that opens a page by its name gets the real one,
// and its requests go to the server.
class QuestionsStandinTest : public StandinFixture<ApiUiTest> {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        api::registerRequestLayer();
        questions::registerQuestionScreens();
        resetToasts();
        // The stand-in's member.
        auto& defaults = NSUserDefaults::standardUserDefaults();
        // Stored before any screen is opened, because the question and the comment are both
        // expected to carry this member's id.
        defaults.setObject(true, "isLogin");
        defaults.setObject(Json{{"userid", "10086"}, {"userName", "塔恩威克读者"}}, "infoDic");
        navigation = showNavigation();
    }
    void TearDown() override
    {
        ScreenRegistry::reset();
        StandinFixture::TearDown();
    }

    // Builds the screen through its registered name, as the app's own callers do, and loads its
    // view after the push. A screen that is not of the type asked for comes back as null, which
    // the tests assert on before using it.
    template <class Screen>
    std::shared_ptr<Screen> open(const std::string& className, const Json& arguments = Json::object(),
                                 const ScreenBlocks::Blocks& blocks = {})
    {
        auto screen = std::dynamic_pointer_cast<Screen>(ScreenBlocks::make(className, arguments, blocks));
        if (!screen) return nullptr;
        navigation->pushViewController(screen, false);
        screen->view();
        return screen;
    }

    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(QuestionsStandinTest, AQuestionWithTwoPhotosIsFollowedToItsPageAndCommented)
{
    int reloads = 0;
    auto form = open<AskQuestionViewController>("AskQuestionViewController", Json::object(),
                                                {{"block", [&](const Json&) { ++reloads; }}});
    ASSERT_TRUE(form);
    form->phoneField->setText("13812345678");
    form->nameField->setText("李明");
    form->titleField->setText("东湖路口的红绿灯时间太短");
    form->contentTextView->setText("行人绿灯只有十五秒。");
    // The ids are set directly, without going through a picker; the question must arrive with
    // "cid" 2.
    form->ID1 = "2";
    form->ID2 = "2";
    form->ID3 = "21";
    form->ID4 = "2";
    for (int i = 0; i < 2; ++i) form->addPicture(UIImage::imageWithCGImage(CGImage::create(16, 12)));
    form->submit();
    // The requests really travel over HTTP, so the test waits on a condition and not on a fixed
    // number of pumps. The block runs after the question is accepted, so by then both uploads and
    // the question are on record.
    ASSERT_TRUE(pumpUntil([&] { return reloads == 1; }, 10.0));
    const auto uploads = callsNamed("set.picture.add");
    ASSERT_EQ(uploads.size(), 2u);
    const auto questions = callsNamed("set.institutions.questionadd");
    ASSERT_EQ(questions.size(), 1u);
    // Each photo is kept under an address of its own.
    const std::string images = questions[0]["params"].value("images", "");
    // "images" holds the addresses one after the other with nothing between them. Joining the kept
    // ones again must give exactly the text that was sent, so nothing was lost or added.
    const auto kept = keptPictures(*server, images);
    ASSERT_EQ(kept.size(), 2u) << images;
    EXPECT_NE(kept[0], kept[1]);
    EXPECT_EQ(images, kept[0] + kept[1]);
    for (const auto& picture : kept) EXPECT_TRUE(picture.ends_with(".png")) << picture;
    EXPECT_EQ(questions[0]["params"].value("userid", ""), "10086");
    EXPECT_EQ(questions[0]["params"].value("cid", ""), "2");
    EXPECT_EQ(toastLog().back().text, "提问成功，请等待审核");
    EXPECT_NE(navigation->topViewController(), form);

    auto progress = open<ReplyProgressViewController>("ReplyProgressViewController");
    ASSERT_TRUE(progress);
    // The paper's four questions, then the one just asked.
    ASSERT_TRUE(pumpUntil([&] { return progress->rows.size() == 5; }, 10.0));
    EXPECT_FALSE(progress->nullView()->superview());
    // The fourth row is the last of the paper's own questions, number 703, as the "infoid" of the
    // comment below confirms.
    progress->didSelectRowAtIndexPath(*progress->tableView, {0, 3});
    auto page = std::dynamic_pointer_cast<OfficialReplyDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(page);
    page->view();
    // Ten comments are one full page. The count of 12 checked below comes from the question's
    // detail, not from the comments loaded so far.
    ASSERT_TRUE(pumpUntil([&] { return page->commentArray.size() == 10; }, 10.0));
    EXPECT_EQ(page->titleLab->text(), "孩子转学到实验小学需要准备哪些材料？");
    EXPECT_EQ(page->dataArray.size(), 2u);
    EXPECT_EQ(page->replyView->markLabel->text(), "12");

    page->commentView->textView()->setText("希望材料清单能公布在网上。");
    page->sendReply();
    // The count goes from 12 to 13 only when the comment is accepted, so waiting for it also waits
    // for the server's answer.
    ASSERT_TRUE(pumpUntil([&] { return page->replyView->markLabel->text() == "13"; }, 10.0));
    const auto sent = callsNamed("set.institutions.comment");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["params"].value("infoid", ""), "703");
    EXPECT_EQ(sent[0]["params"].value("infotype", ""), "2");
    EXPECT_EQ(sent[0]["params"].value("userid", ""), "10086");
}

class QuestionFixturesTest : public PlatformTest {};

TEST_F(QuestionFixturesTest, EveryListedQuestionOpensItsOwnPage)
{
    // Every question a list offers has a detail answer of the same title.
    const auto news = standin::defaultDataFolder() / "news";
    std::size_t checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(news / "get.institutions.questionlist")) {
        const Json list = readJson(entry.path());
        for (const auto& row : list.value("data", Json::array())) {
            const std::string id = row.value("questionid", "");
            const Json answer = readJson(news / "get.institutions.questiondetail" / ("questionid=" + id + ".json"));
            // Fails for a detail file that is missing or cannot be parsed. The next check rules
            // out an empty "data" before its first record is read.
            ASSERT_TRUE(answer.is_object()) << entry.path() << " " << id;
            ASSERT_FALSE(answer.value("data", Json::array()).empty()) << id;
            EXPECT_EQ(answer["data"][0].value("title", ""), row.value("title", "")) << id;
            ++checked;
        }
    }
    // Keeps the test from passing on an empty or misplaced folder, where the loop would check
    // nothing. Rows are counted, so a question offered by two lists counts twice.
    EXPECT_GE(checked, 44u);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
