// The feedback form: its checks, the parameters it sends, the 200-unit limit and what a reply does
// to the form.
#include "me/settings/feedback_form.hpp"
#include "me/settings/tq_feed_back_view_controller.hpp"
#include "platform/graphics/image.hpp"
#include "tests/me/me_test.hpp"

namespace {
namespace NW_UNITY_ID {

using namespace nw::test;

TEST(MeFeedbackFormTest, TheChecksRefuseInTheirOrder)
{
    // Guards the order: an empty text is refused before a bad e-mail is looked at.
    const std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> cases{
        {"", "bad", "请先输入反馈意见再提交"},
        {"", "", "请先输入反馈意见再提交"},
        {"好", "reader-at-example.com", "请输入正确邮箱"},
        {"好", "", std::nullopt},
        {"好", "reader@tarnwick.cn", std::nullopt},
        {"好", "reader@tarnwick.example", "请输入正确邮箱"},  // the pattern takes 2 to 4 letters after the dot
    };
    for (const auto& [text, email, refusal] : cases)
        EXPECT_EQ(nw::me::feedbackRefusal(text, email), refusal) << text << email;
}

TEST(MeFeedbackFormTest, TheParametersCarryWhatTheFormAndTheMemberHave)
{
    // Guards the optional keys: a guest sends no name or phone, no picture sends no "images".
    const Json member = {{"realname", "林晓"}, {"usermobile", "13812345678"}};
    const Json guest = nw::me::feedbackParameters(Json(), "", "字太小", std::nullopt, "9.3", "3.1");
    EXPECT_EQ(guest, (Json{{"useremail", ""},
                           {"userfeedback", "字太小"},
                           {"devive", "苹果手机ios9.3"},
                           {"clientVer", "TarnwickVer3.1"}}));
    const Json full = nw::me::feedbackParameters(member, "a@b.cn", "字太小", "/upload/1.png", "9.3", "3.1");
    EXPECT_EQ(full, (Json{{"username", "林晓"},
                          {"userphone", "13812345678"},
                          {"useremail", "a@b.cn"},
                          {"userfeedback", "字太小"},
                          {"images", "/upload/1.png"},
                          {"devive", "苹果手机ios9.3"},
                          {"clientVer", "TarnwickVer3.1"}}));
}

TEST(MeFeedbackFormTest, TheTextStopsAtTwoHundredUnitsButDeletesAndTakesAPasteWhole)
{
    // Guards the limit in UTF-16 units: 200 Chinese characters are 600 bytes but 200 units.
    const auto repeat = [](const std::string& unit, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += unit;
        return text;
    };
    const std::vector<std::tuple<std::string, std::string, bool>> cases{
        {repeat("字", 200), "多", false},
        {repeat("字", 200), "", true},
        {repeat("字", 199), repeat("贴", 30), true},
        {repeat("a", 199), "b", true},
    };
    for (const auto& [current, replacement, taken] : cases)
        EXPECT_EQ(nw::me::feedbackTakesChange(current, replacement), taken) << replacement;
}

class MeFeedbackTest : public MeTest {
protected:
    void SetUp() override
    {
        MeTest::SetUp();
        form = open(UIViewController::make<TQFeedBackViewController>());
        form->contentTextView->setText("建议增加夜间模式");
        form->imgSelect = UIImage::imageWithCGImage(CGImage::create(4, 4));
    }
    std::shared_ptr<TQFeedBackViewController> form;
};

TEST_F(MeFeedbackTest, OnlyAnAcceptedSendEmptiesTheFormAndASecondSendUploadsNothingNew)
{
    // Guards the form's life: a refusal keeps it, a success empties it and drops the picture.
    transport().on("", "set.picture.add", Reply::json(meEnvelope({{{"state", 1}, {"path", "/upload/fb.png"}}})));
    transport().once("", "set.mnew.feedback", Reply::json(meEnvelope({{{"state", 0}, {"msg", "内容过短"}}})));
    form->sendFeedBackToSever();
    pump();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"内容过短"});
    EXPECT_EQ(form->contentTextView->text(), "建议增加夜间模式");
    transport().once("", "set.mnew.feedback", Reply::json(meEnvelope({{{"state", 1}, {"msg", "反馈成功"}}})));
    form->sendFeedBackToSever();
    pump();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"反馈成功"});
    EXPECT_EQ(form->contentTextView->text(), "");
    EXPECT_FALSE(form->imgSelect);
    EXPECT_EQ(transport().requestsNamed("set.picture.add").size(), 2u);
    const auto sent = sentParameters(transport(), "set.mnew.feedback");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].value("images", ""), "/upload/fb.png");
    form->contentTextView->setText("再提一条");
    transport().once("", "set.mnew.feedback", Reply::json(meEnvelope({{{"state", 1}, {"msg", "反馈成功"}}})));
    form->sendFeedBackToSever();
    pump();
    EXPECT_EQ(transport().requestsNamed("set.picture.add").size(), 2u);
    EXPECT_FALSE(sentParameters(transport(), "set.mnew.feedback").back().contains("images"));
}

TEST_F(MeFeedbackTest, AFailedUploadStopsTheSendAndAFailedSendOnlyEndsTheWait)
{
    // Guards the failures: nothing is posted after a refused upload, and the form stays.
    transport().once("", "set.picture.add", Reply::json(meEnvelope({{{"state", 0}}})));
    form->sendFeedBackToSever();
    pump();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"上传图片失败"});
    EXPECT_TRUE(transport().requestsNamed("set.mnew.feedback").empty());
    transport().once("", "set.picture.add", Reply::json(meEnvelope({{{"state", 1}, {"path", "/upload/fb.png"}}})));
    transport().once("", "set.mnew.feedback", Reply::failure(nw::HttpError::Code::NotConnectedToInternet));
    form->sendFeedBackToSever();
    pump();
    EXPECT_TRUE(toastTexts().empty());
    EXPECT_EQ(form->contentTextView->text(), "建议增加夜间模式");
    EXPECT_TRUE(form->imgSelect);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
