// The comment row of the source items: its frames at 320 pt (text from the left edge under the
// picture, the row growing with the text), the reply fields of citizen-report comments, and the
// report sheet sending the comment's id with type 2.
#include <gtest/gtest.h>

#include "app/launch/app_models.hpp"
#include "comments/views/wx_detail_comment_cell.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/alert.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

class CommentRowTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        app::registerModelClasses();
    }

    std::shared_ptr<WXDeatilCommentFrameModel> frameOf(const Json& record)
    {
        auto frame = std::make_shared<WXDeatilCommentFrameModel>();
        frame->setWxDeatilCommentDataModel(QJModel::modelOfDictionary<WXDeatilCommentModel>(record));
        return frame;
    }
};

TEST_F(CommentRowTest, FramesFollowTheTextAndTheName)
{
    // Guards the row's layout: a long comment is never cut (the line and the row follow the text
    // measured at 300 pt), an empty name is measured as "游客", the time sits under the name.
    std::string longText;
    for (int i = 0; i < 200; ++i) longText += "河堤路的积水终于清了，";
    struct Case {
        const char* name;
        Json record;
        std::string shownName;
    };
    const std::vector<Case> cases = {
        {"plain", {{"username", "老街坊"}, {"commenttime", "2026-12-14 09:10"}, {"comment", "路修好了"}}, "老街坊"},
        {"guest", {{"username", ""}, {"commenttime", "刚刚"}, {"comment", longText}}, "游客"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = frameOf(c.record);
        EXPECT_EQ(frame->iconViewF, CGRectMake(10, 10, 30, 30));
        const CGSize name = nw::sizeWithFont(c.shownName, UIFont::systemFontOfSize(14));
        EXPECT_EQ(frame->authorLabelF, CGRectMake(50, 10, name.width, name.height));
        EXPECT_EQ(frame->timeLabelF.origin.y, CGRectGetMaxY(frame->authorLabelF));
        const CGSize text = nw::boundingRectWithSize(frame->wxDeatilCommentDataModel()->commentAttributedText(),
                                                     CGSizeMake(300, 1e9), NSStringDrawingUsesLineFragmentOrigin)
                                .size;
        EXPECT_EQ(frame->contentLabelF, CGRectMake(10, 45, text.width, text.height));
        EXPECT_EQ(frame->bottomViewF, CGRectMake(10, CGRectGetMaxY(frame->contentLabelF) + 10, 300, 1));
        EXPECT_DOUBLE_EQ(frame->cellHeight, CGRectGetMaxY(frame->bottomViewF));
    }
    EXPECT_GT(frameOf(cases[1].record)->cellHeight, 568) << "a comment taller than the screen grows the row";
}

TEST_F(CommentRowTest, ACitizenReportCommentShowsItsReplyFields)
{
    // Guards the reply fields: the report comments carry their id, author, time and text there.
    auto model = QJModel::modelOfDictionary<WXDeatilCommentModel>({{"replyid", "77"},
                                                                   {"replyusername", "热心市民"},
                                                                   {"replytime", "2026-12-15 18:00"},
                                                                   {"replycontent", "已经有人来修了"}});
    model->setIsBaoLiao(true);
    EXPECT_EQ(model->commentid, "77");
    EXPECT_EQ(model->username, "热心市民");
    EXPECT_EQ(model->commenttime, "2026-12-15 18:00");
    EXPECT_EQ(model->commentAttributedText().string(), "已经有人来修了");
}

TEST_F(CommentRowTest, TheReportButtonReportsTheComment)
{
    // Guards the row's report: "举报" offers the reasons and sends the comment's id with type 2.
    auto table = UITableView::withStyle(CGRectMake(0, 0, 320, 400), UITableViewStylePlain);
    window->addSubview(table);
    auto cell = WXDetailCommentCell::cellWithTableView(*table);
    cell->setWxDeatilCommentFrameModel(frameOf({{"commentid", "9001"}, {"username", "读者"}, {"comment", "广告"}}));
    window->addSubview(cell);
    EXPECT_EQ(cell->reportButton->frame(), CGRectMake(266, 10, 44, 20));
    resetAlerts();
    transport().once("", "set.discussreport.add", Reply::json({{"verification", 1}, {"data", {{{"state", 1}}}}}));
    cell->reportButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    auto sheet = findAlert("选择举报理由");
    ASSERT_TRUE(sheet);
    sheet->pressButton(3);  // "其他理由"
    pump();
    const auto sent = sentParameters(transport(), "set.discussreport.add");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("headid", Json()).dump(), "9001");
    EXPECT_EQ(sent[0].value("reporttype", Json()).dump(), "2");
    EXPECT_EQ(sent[0].value("comment", ""), "其他理由");
    EXPECT_TRUE(findAlert("感谢您的举报"));
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
