// The vote and survey screens as a reader meets them: the list's tabs and rows, the cards, the web
// pages' functions by host, the comment bar's layouts and the survey question view.
#include <gtest/gtest.h>

#include "activities/list/activity_square_class.hpp"
#include "activities/list/rq_activity_cell.hpp"
#include "activities/list/rq_activity_view_controller.hpp"
#include "activities/votes/cast_vote_view_controller.hpp"
#include "activities/votes/cells/vote_cards.hpp"
#include "activities/votes/older_vote_pages.hpp"
#include "activities/votes/sign_up_reply_view.hpp"
#include "activities/votes/tq_survey_view.hpp"
#include "activities/votes/vote_screens.hpp"
#include "activities/votes/vote_view_controller.hpp"
#include "activities/votes/cells/vote_cell.hpp"
#include "platform/ui/touch.hpp"
#include "platform/graphics/image.hpp"
#include "tests/activities/draws/draws_test.hpp"
#include "tests/support/self_navigating_html.hpp"

namespace {
namespace NW_UNITY_ID {

using namespace nw::test;

// The screen-size tests start on the default screen (the fixture resets it).
class VoteViewsTest : public UiTest {};

// The cells are made and filled directly, without a table, so each expectation depends on the row
// passed in and on what an earlier row left in the same cell.
TEST_F(VoteViewsTest, VoteCardsHeightsTextsAndStates)
{
    EXPECT_DOUBLE_EQ(CastVoteViewController::rowHeight(), 164);
    auto cell = UITableViewCell::withStyle<CastVoteTableViewCell>(UITableViewCellStyleDefault, "voteCell1");
    EXPECT_EQ(cell->backImgView->frame().size, (CGSize{300, 120}));
    // An empty name gets the placeholder text and a zero count is still written out. The row does
    // have a date, so the label is hidden because of the other fields and not because the date is
    // missing.
    cell->refershCell(Json{{"votename", ""}, {"votecount", 0}, {"voteDate", "12-20"}, {"activestate", "已结束"}});
    EXPECT_EQ(cell->nameLabel->text(), "暂无人投票");
    EXPECT_EQ(cell->countLabel->text(), "已有0人参与投票");
    EXPECT_TRUE(cell->dateLabel->hidden());
    EXPECT_EQ(cell->stateImgView->image(), UIImage::imageNamed("mark@2_05"));
    // Fills the same cell a second time, as a table does when it reuses one. The date hidden by
    // the row before has to be shown again, so the hidden state must be set both ways on each
    // fill.
    cell->refershCell(Json{{"votename", "评选"}, {"voteDate", "12-20"}, {"activestate", "进行中"}});
    EXPECT_FALSE(cell->dateLabel->hidden());
    EXPECT_EQ(cell->stateImgView->image(), UIImage::imageNamed("mark@2_01"));

    auto survey = UITableViewCell::withStyle<SurveyTableViewCell>(UITableViewCellStyleDefault, "voteCell2");
    // This row has neither a name nor dates. The labels must then be empty and zero points wide,
    // instead of keeping a size or failing on the absent keys. Surveys carry their state in
    // "stateinfo", votes in "activestate".
    survey->refershCell(Json{{"ThemeCount", 5}, {"stateinfo", "未开始"}});
    EXPECT_EQ(survey->nameLabel->text(), "");
    EXPECT_EQ(survey->nameLabel->frame().size.width, 0);
    EXPECT_EQ(survey->dateLabel->frame().size.width, 0);
    EXPECT_EQ(survey->stateImgView->image(), UIImage::imageNamed("mark@2_03"));
}

// The first argument is the tab, 0 for votes and 1 for surveys. A row with an address opens the
// web page of its tab and passes on just that address, under "jumpUrl" with a capital U. Any other
// row here opens the older page, which for the survey is given the whole row as "dicContent".
TEST(VoteList, WhereARowLeads)
{
    const Json withAddress{{"jumpurl", "http://m.test/v"}, {"voteid", 3}};
    // An empty address and an absent one are separate cases, and both must lead to the older page.
    const Json withoutAddress{{"jumpurl", ""}, {"voteid", 3}};
    const Json missing{{"ThemeID", 7}};
    EXPECT_EQ(CastVoteViewController::targetOf(0, withAddress).first, "NewCastVoteDetailViewController");
    EXPECT_EQ(CastVoteViewController::targetOf(0, withAddress).second, (Json{{"jumpUrl", "http://m.test/v"}}));
    EXPECT_EQ(CastVoteViewController::targetOf(0, withoutAddress).first, "VoteDetailsViewController");
    EXPECT_EQ(CastVoteViewController::targetOf(1, withAddress).first, "NewSurveyDetailViewController");
    EXPECT_EQ(CastVoteViewController::targetOf(1, missing).first, "SurveyViewController");
    EXPECT_EQ(CastVoteViewController::targetOf(1, missing).second, (Json{{"dicContent", missing}}));
}

class VoteScreensTest : public DrawsTest {
protected:
    // The vote screens are registered after the base set-up, so that the tests can make them by
    // class name through ScreenRegistry.
    void SetUp() override
    {
        DrawsTest::SetUp();
        nw::votes::registerVoteScreens();
    }
};

TEST_F(VoteScreensTest, AnOverTakenReplyOfATabIsDropped)
{
    // The vote tab is answered with no rows, which is why its empty view is expected to be visible
    // at the end while the survey tab has a row.
    transport().on("", "get.vote.list", Reply::json(drawEnvelope({})));
    auto list = open(UIViewController::make<CastVoteViewController>());
    // Two loads of the survey tab overlap: only the newer one's rows count.
    transport().once("", "get.survey.list", Reply::json(drawEnvelope({{{"ThemeName", "旧"}}}), 1.0));
    list->requeset(1);
    transport().once("", "get.survey.list", Reply::json(drawEnvelope({{{"ThemeName", "新"}}})));
    list->refresh(1);
    pump();
    // Two seconds take the clock past the delayed reply, so the old rows do arrive before the
    // check. Without this step the test would pass even if they were accepted.
    loop().advance(2.0);
    pump();
    // One row means that the late reply was neither added to the newer rows nor put in their
    // place.
    ASSERT_EQ(list->surveyArr.size(), 1u);
    EXPECT_EQ(list->surveyArr[0]["ThemeName"], "新");
    EXPECT_FALSE(list->emptyViews[0]->hidden());
}

TEST_F(VoteScreensTest, OlderPagesAskWithTheirKeys)
{
    struct Case {
        const char* className;
        Json arguments;
        bool member;
        Json sent;
    };
    // A page can be opened with the bare id in "str" or with the list's row in "dicContent".
    // Either way the id is sent as text, so the number 31 becomes "31". A guest's "userid" is sent
    // empty and not left out.
    const std::vector<Case> cases{
        {"VoteDetailsViewController", {{"str", "12"}}, true,
         {{"voteid", "12"}, {"userid", "57"}, {"picheight", "80"}, {"picwidth", "80"}}},
        {"VoteDetailsViewController", {{"dicContent", {{"voteid", 31}, {"votename", "菜场"}}}}, false,
         {{"voteid", "31"}, {"userid", ""}, {"picheight", "80"}, {"picwidth", "80"}}},
        {"SurveyViewController", {{"str", "7"}}, false, {{"themeid", "7"}, {"userid", ""}}},
        {"SurveyViewController", {{"dicContent", {{"ThemeID", 9}, {"ThemeName", "供暖"}}}}, true,
         {{"themeid", "9"}, {"userid", "57"}}},
    };
    for (const auto& c : cases) {
        // The login state has to be right before the parameters are asked for, since "userid" is
        // taken from it. Each row sets it, as the rows alternate between member and guest.
        if (c.member) signIn(kPhoneMember);
        else signOut();
        // The registry hands back a general screen. The cast checks that the name leads to one of
        // the older vote pages, and the assertion stops the test before a null page is used.
        auto page = std::dynamic_pointer_cast<nw::votes::OlderVotePage>(nw::ScreenRegistry::make(c.className, c.arguments));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->detailParameters(), c.sent) << c.className;
    }
}

// Guards a vote's introduction against the server's HTML: a script (at once or on a timer) or a frame
// in "institute" replaced the introduction with an outside page, with no tap.
TEST_F(VoteScreensTest, NothingTheIntroductionStartsItselfNavigatesItAway)
{
    for (const char* hostile : kSelfNavigatingHTML) {
        SCOPED_TRACE(hostile);
        // Forgets the requests of the round before, because the transport is handed to the final
        // check and should show this round's traffic alone.
        transport().clearRecord();
        // The harmless paragraph stands in front of the hostile markup, so the check has a known
        // text that must still be there afterwards.
        transport().on("", "get.vote.detail",
                       Reply::json(drawEnvelope({{{"voteid", 12}, {"institute", std::string("<p>投票说明</p>") + hostile}}})));
        auto page = std::dynamic_pointer_cast<nw::votes::OlderVotePage>(
            nw::ScreenRegistry::make("VoteDetailsViewController", {{"str", "12"}}));
        ASSERT_TRUE(page);
        open(page);
        pump();
        // Moves the clock on so that a script waiting on a timer gets its turn before the check,
        // and not just one that runs at once.
        advance(1);
        pump();
        expectStillShows(*page->contentWeb, "<p>投票说明</p>", transport());
    }
}

// The older single vote list as a reader meets it: a page of rows with their counts and state
// marks, a failed later page asked again, a push past the end that keeps the rows, a pull that
// asks page 1 again, and a tapped row that opens its older vote page.
TEST_F(VoteScreensTest, TheOlderVoteListPagesAndOpensARowsPage)
{
    // One count is a number and the other is text, since the cell has to cope with both: "6" must
    // come out as "6人参与".
    const Json running{{"voteid", 31}, {"votename", "最美菜场"}, {"votecount", 128}, {"activestate", "进行中"}};
    const Json ended{{"voteid", 32}, {"votename", "年度好街坊"}, {"votecount", "6"}, {"activestate", "已结束"}};
    // This is the standing answer to the call; the replies set with `once` further down are used
    // up first. That is how a later pull gets rows again after the failed and the empty page.
    transport().on("", "get.vote.list", Reply::json(drawEnvelope({running, ended})));
    auto list = std::dynamic_pointer_cast<VoteViewController>(nw::ScreenRegistry::make("VoteViewController", {}));
    ASSERT_TRUE(list);
    open(list);
    EXPECT_EQ(list->labelTitle->text(), "投票");
    EXPECT_EQ(sentParameters(transport(), "get.vote.list").back(), (Json{{"pageIndex", 1}, {"pageSize", 10}}));
    ASSERT_EQ(list->arrTable.size(), 2u);
    // The table has to be laid out before a cell is asked for, because cellForRowAtIndexPath gives
    // null for a row that has no visible cell.
    list->view()->layoutIfNeeded();
    list->myTableView->layoutIfNeeded();
    auto second = std::dynamic_pointer_cast<VoteCell>(list->myTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->labTitle->text(), "年度好街坊");
    EXPECT_EQ(second->labNum->text(), "6人参与");
    EXPECT_EQ(second->imgState->image(), UIImage::imageNamed("toupiao_zhuangtai02"));

    // A failed page 2 is asked for again; an empty one is not.
    transport().once("", "get.vote.list", Reply::failure(nw::HttpError::TimedOut));
    list->loadMore();
    pump();
    transport().once("", "get.vote.list", Reply::json(drawEnvelope({})));
    list->loadMore();
    pump();
    EXPECT_EQ(list->arrTable.size(), 2u);
    // The failed load did not use up its number: the second loadMore asked for page 2 again and
    // not for page 3.
    EXPECT_EQ(sentParameters(transport(), "get.vote.list").back()["pageIndex"], 2);
    // The empty answer, unlike the failed one, counts as page 2 having been loaded, and the two
    // rows of page 1 are still there.
    EXPECT_EQ(list->pageIndex, 2);

    advance(1.0);  // the loading HUD has gone
    pump();
    // Drags the list down by 280 points, from 120 to 400, which is the pull that starts it again
    // from page 1.
    nw::drag(CGPointMake(160, 120), CGPointMake(160, 400), 0.5, 10);
    pump();
    advance(2);
    pump();
    EXPECT_EQ(sentParameters(transport(), "get.vote.list").back()["pageIndex"], 1);

    advance(1.0);
    pump();
    // The tap lands half a row height below 69, inside the first row, so the page that opens must
    // hold vote 31 and not 32.
    nw::tapAt(CGPointMake(160, 69 + VoteCell::rowHeight() / 2));
    pump();
    auto page = std::dynamic_pointer_cast<VoteDetailsViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->dicContent["voteid"], 31);
}

TEST_F(VoteViewsTest, CommentBarLayoutsByType)
{
    // The profile is set before a bar is made, because the bars take their size from the screen at
    // that moment. All the frames below are for a width of 375.
    UIScreen::setProfile(nw::ScreenProfile::phone47());
    auto closed = SignUpReplyView::make(CGRectMake(0, 300, 10, 10), 0);
    // The origin that was passed in is kept but the size is not: 10 by 10 becomes the screen's
    // width by 49.
    EXPECT_EQ(closed->frame(), CGRectMake(0, 300, 375, 49));
    // The field's background is 250 wide on a 320 point screen and grows with the width, here to
    // 292.96875.
    EXPECT_DOUBLE_EQ(closed->replyTextFieldBackgroundImageView->frame().size.width, 250.0 * 375 / 320);
    EXPECT_TRUE(closed->sendButton->hidden());
    EXPECT_TRUE(closed->sendPlaceImageView->hidden());
    EXPECT_FALSE(closed->markLabel->hidden());
    closed->markLabel->setText("1234");
    EXPECT_EQ(closed->markLabel->text(), "1234");
    auto input = SignUpReplyView::make(CGRectZero, 2);
    EXPECT_TRUE(input->commentsButton->hidden());
    EXPECT_TRUE(input->markLabel->hidden());
    EXPECT_FALSE(input->sendButton->hidden());
    auto one = SignUpReplyView::make(CGRectZero, 1);
    EXPECT_EQ(one->replyTextField->frame(), CGRectMake(13, 12, 295, 25));
    auto three = SignUpReplyView::make(CGRectZero, 3);
    EXPECT_FALSE(three->faceButton->hidden());
    EXPECT_EQ(three->replyTextFieldBackgroundImageView->frame(), CGRectMake(50, 11, 202, 27));
}

TEST_F(VoteViewsTest, SurveyQuestionChoosingAndUnchoosing)
{
    // Each option is an object whose value is the text to show, and the title is measured when the
    // view is made.
    auto question = TQSurveyView::make(CGRectMake(0, 0, 320, 10), "多久读一次晚报？", {Json{{"", "每天"}}, Json{{"", "偶尔"}}});
    EXPECT_EQ(question->userChoosedAnswerMutableString, "");
    EXPECT_FALSE(question->isChoosed);
    // The options are tapped in reverse on purpose. The answer still lists them in the order of
    // the question, "每天" before "偶尔", and not in the order of the taps.
    question->tapOption(1);
    question->tapOption(0);
    EXPECT_TRUE(question->isChoosed);
    EXPECT_EQ(question->userChoosedAnswerMutableString, "{'id':'10093','value':'每天,偶尔'}");
    // A second tap takes an option back, so once both are tapped again nothing is chosen and the
    // flag must fall back to false.
    question->tapOption(0);
    question->tapOption(1);
    EXPECT_FALSE(question->isChoosed);
    // A longer title keeps the options under it.
    question->setTitleString("多久读一次晚报？\n第二行\n第三行");
    // The first option must start below the title's bottom edge, so setting a title of three lines
    // has to move the buttons too and not just the label.
    EXPECT_GT(question->optionButtons[0]->frame().origin.y,
              question->titleLabel->frame().origin.y + question->titleLabel->frame().size.height);
    // A question without options is still a valid view with its title and no buttons.
    auto empty = TQSurveyView::make(CGRectMake(0, 0, 320, 10), "题目", {});
    EXPECT_TRUE(empty->optionButtons.empty());
}

TEST_F(VoteViewsTest, ActivityListRecordsKindsAndHeights)
{
    // The type is the text "2", as a server may send it, and has to end up as the number 2 in the
    // record.
    const Json row{{"id", 901},       {"newsid", 5601},  {"type", "2"},        {"name", "长跑"},
                   {"jumpurl", "j"},  {"stateinfo", "进行中"}, {"images", "i"},  {"totalcount", "12"},
                   {"begintime", "b"}, {"endtime", "e"},  {"surveyDate", "s"}};
    const auto record = ActivitySquareClass::modelObjectWithDictionary(row);
    EXPECT_EQ(record.type, 2);
    // Archiving and reading back must give an equal record, so a field added to the class has to
    // be added to both directions.
    EXPECT_EQ(ActivitySquareClass::unarchived(record.archived()), record);
    // A null counts as absent: the type falls back to 0, and the name is left out of the
    // dictionary instead of being written as null. Input that is not an object, like the array
    // below, gives a default record.
    const auto nulls = ActivitySquareClass::modelObjectWithDictionary(Json{{"name", nullptr}, {"type", nullptr}});
    EXPECT_EQ(nulls.type, 0);
    EXPECT_FALSE(nulls.dictionaryRepresentation().contains("name"));
    EXPECT_EQ(ActivitySquareClass::modelObjectWithDictionary(Json::array()), ActivitySquareClass());

    // Type 2 opens its page by "newsid", passed on as "newsId", even though this row has an
    // address as well. Type 1 goes to the vote's web page, and a row without a type goes to the
    // survey's.
    EXPECT_EQ(RQActivityViewController::targetOf(row).first, "DOVuzaDetailViewController");
    EXPECT_EQ(RQActivityViewController::targetOf(row).second, (Json{{"newsId", 5601}}));
    EXPECT_EQ(RQActivityViewController::targetOf(Json{{"type", 1}, {"jumpurl", "v"}}).first, "NewCastVoteDetailViewController");
    EXPECT_EQ(RQActivityViewController::targetOf(Json{{"jumpurl", "s"}}).first, "NewSurveyDetailViewController");
    EXPECT_EQ(RQActivityCell::kindText(1), "投票");
    EXPECT_EQ(RQActivityCell::kindText(2), "报名");
    EXPECT_EQ(RQActivityCell::kindText(3), "调查");
    // An unknown kind reads as a survey, which matches the row without a type that opens the
    // survey page above.
    EXPECT_EQ(RQActivityCell::kindText(0), "调查");
    EXPECT_DOUBLE_EQ(RQActivityCell::cellHeight(), 211);
    UIScreen::setProfile(nw::ScreenProfile::phone47());
    // The gain over 211 is 25.78125, which fits 150 points growing by 375/320 to 175.78125 and 61
    // points that stay fixed.
    EXPECT_DOUBLE_EQ(RQActivityCell::cellHeight(), 236.78125);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
