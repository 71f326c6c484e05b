/*
 * Drives the institution page as its openers build it and checks what it sends, shows and opens.
 * The fixture scripts the server's answers before a page exists, because the page asks for its
 * news and questions while opening, and it replaces the neighbouring screens with empty
 * controllers whose names and arguments land in one list. A typical test shows the page, clears
 * the request record, taps a button or calls a delegate method directly, then pumps so the answer
 * is handled before the checks. The last two tests leave the page out and check the information
 * row alone.
 */
#include <gtest/gtest.h>

#include "foundation/screens/screen_blocks.hpp"
#include "foundation/screens/row_registry.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "government/hall/cells/is_affair_cell.hpp"
#include "government/hall/detail_channel_view_controller.hpp"
#include "news/legacy/cells/legacy_rows.hpp"
#include "tests/government/hall/government_screen_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// Puts the records under "data", the envelope the page reads its lists from; single-record answers
// such as the subscribe result travel in it too, as a list of one.
Json listOf(Json records) { return {{"data", std::move(records)}}; }

// Numbers run from first to first + count - 1, so questions(21, 20) is the second page with ids 21
// to 40.
Json questions(int first, int count)
{
    // Starting from an array keeps count 0 an empty list, a page that came without rows, where an
    // untouched Json would be null.
    Json rows = Json::array();
    for (int i = first; i < first + count; ++i)
        rows.push_back({{"questionid", i}, {"title", "问题" + std::to_string(i)}, {"state", 3}});
    return listOf(rows);
}

// A fresh fixture is built for each test, so the opened screens and scripted answers described
// here start anew every time.
class InstitutionPageTest : public GovernmentScreenTest {
protected:
    void SetUp() override
    {
        GovernmentScreenTest::SetUp();
        // The name is copied into the lambda as a string because it is needed later, when the page
        // opens the screen. Arguments are kept whole so that a test can look into what was handed
        // over.
        for (const char* name :
             {"LoginViewController", "TopDetailTabViewController", "OfficialReplyDetailViewController",
              "AskQuestionViewController", "ReplyProgressViewController", "RQInsititutionDetailVC"})
            ScreenBlocks::registerScreen(
                name, [this, name = std::string(name)](const Json& arguments, const ScreenBlocks::Blocks&) {
                    opened.push_back({name, arguments});
                    return UIViewController::make<UIViewController>();
                });
        // Three kinds of picture address: a full one, the bare text "http" and none at all. The
        // row test depends on this order. These answers stand for the whole test, while a once()
        // answer takes the place of one of them for a single call.
        transport().on("", "get.institutions.infolist",
                       Reply::json(listOf({{{"infoid", 1}, {"title", "有图"}, {"indeximg", "http://pic.test/a.jpg"}},
                                           {{"infoid", 2}, {"title", "只有http"}, {"indeximg", "http"}},
                                           {{"infoid", 3}, {"title", "无图"}}})));
        // Twenty questions fill a page exactly, as the page asks with pageSize "20".
        transport().on("", "get.institutions.questionlist", Reply::json(questions(1, 20)));
    }
    // The page made through the registry, as the openers make it, pushed over a root.
    std::shared_ptr<DetailChannelViewController> showPage(const Json& record, std::function<void()> then = {})
    {
        // The block is handed over only when a test wants one, so the other tests also show that
        // the page opens without it. The wrapper drops the Json the page passes to it.
        ScreenBlocks::Blocks blocks;
        if (then) blocks["block"] = [then](const Json&) { then(); };
        return push<DetailChannelViewController>(
            ScreenBlocks::make("DetailChannelViewController", {{"dataDic", record}}, blocks));
    }

    struct Opened {
        std::string className;
        Json arguments;
    };
    // Filled in the order of opening, which lets a test tap several buttons and then match screens
    // by index.
    std::vector<Opened> opened;
    // The count is text, as the server sends it, so the page has to turn it into a number before
    // it can add or take away one. With isorder 0 the member starts unsubscribed.
    const Json institution = {{"id", "12"}, {"name", "市公安局"}, {"icon", ""}, {"ordernum", "3200"}, {"isorder", 0}};
};

TEST_F(InstitutionPageTest, TheToggleFollowsTheServersStateAndTellsTheOpenerOnce)
{
    // Guards the subscribe button: its title comes from the record, an accepted change flips it,
    // counts the member in or out of 订阅量 as the lists do and runs the opener's block, and a
    // refusal only shows the message.
    struct Start {
        // isorder comes as a number, as text or not at all. The type is the change asked for, not
        // the present state: a subscribed page sends "0" to leave, an unsubscribed one "1" to
        // join.
        Json isorder;
        const char* title;
        const char* type;
    } starts[] = {{1, "-退订", "0"}, {"1", "-退订", "0"}, {0, "+订阅", "1"}, {nullptr, "+订阅", "1"}};
    // State 1 is the only accepted answer here. State 0 shows the server's message and changes
    // nothing, and 5, a state of neither kind, is passed over without even a toast.
    struct Answer {
        Json state;
        bool flips;
        bool toasts;
    } answers[] = {{1, true, true}, {0, false, true}, {5, false, false}};
    // Without a member the button would open the login screen and send nothing.
    signIn();
    for (const auto& start : starts) {
        for (const auto& answer : answers) {
            SCOPED_TRACE(start.isorder.dump() + " state " + answer.state.dump());
            Json record = institution;
            // A null start means the key is missing from the record, not present with a null
            // value.
            if (start.isorder.is_null())
                record.erase("isorder");
            else
                record["isorder"] = start.isorder;
            // Every pair of start and answer gets its own page and counter, so a flip in one round
            // cannot leak into the next.
            int reloads = 0;
            auto page = showPage(record, [&reloads] { ++reloads; });
            EXPECT_EQ(page->dingyueBtn->currentTitle(), start.title);
            EXPECT_EQ(page->countLab->text(), "订阅量：3200");
            // Drops the calls of earlier rounds and of the page's opening; otherwise the check for
            // exactly one sent request would fail from the second round on.
            transport().clearRecord();
            resetToasts();
            transport().once("", "set.institutions.memberorder",
                             Reply::json(listOf({{{"state", answer.state}, {"msg", "操作成功"}}})));
            page->dingyueBtn->sendActionsForControlEvents(UIControlEventTouchUpInside);
            pump();
            auto sent = sentParameters(transport(), "set.institutions.memberorder");
            ASSERT_EQ(sent.size(), 1u);
            // 58 is the member that signIn() sets up. Compared whole, so an added or missing
            // parameter fails as well.
            EXPECT_EQ(sent[0], (Json{{"userid", "58"}, {"institutionid", "12"}, {"type", start.type}}));
            const std::string other = std::string(start.title) == "+订阅" ? "-退订" : "+订阅";
            EXPECT_EQ(page->dingyueBtn->currentTitle(), answer.flips ? other : std::string(start.title));
            EXPECT_EQ(toastTexts(), answer.toasts ? std::vector<std::string>{"操作成功"} : std::vector<std::string>{});
            // The opener's block runs once per accepted change and not at all otherwise, which
            // spares the opener a reload after a refusal.
            EXPECT_EQ(reloads, answer.flips ? 1 : 0);
            // From 3200 a join gives 3201 and a leave gives 3199; a refused change must leave 3200
            // standing.
            const char* counted = std::string(start.type) == "1" ? "订阅量：3201" : "订阅量：3199";
            EXPECT_EQ(page->countLab->text(), answer.flips ? counted : "订阅量：3200");
        }
    }
}

// Guards the three buttons that need a member: a guest's tap must end at the login screen before
// anything is sent or changed.
TEST_F(InstitutionPageTest, AGuestGetsTheLoginScreenForTheToggleAskAndProgress)
{
    auto page = showPage(institution);
    transport().clearRecord();
    // One tap on each button, hence three login screens in the list below.
    for (const auto& button : {page->dingyueBtn, page->KWTiWenBtn, page->KWHuiFuBtn})
        button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    EXPECT_TRUE(transport().requestsNamed("set.institutions.memberorder").empty());
    ASSERT_EQ(opened.size(), 3u);
    for (const auto& screen : opened) EXPECT_EQ(screen.className, "LoginViewController");
    EXPECT_EQ(page->dingyueBtn->currentTitle(), "+订阅");

    // The same page is used on after the sign-in, so it has to look up the member at each tap and
    // not remember the guest it was opened for.
    signIn();
    opened.clear();
    page->KWTiWenBtn->sendActionsForControlEvents(UIControlEventTouchUpInside);
    page->KWHuiFuBtn->sendActionsForControlEvents(UIControlEventTouchUpInside);
    page->iconBtn->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].className, "AskQuestionViewController");
    EXPECT_EQ(opened[1].className, "ReplyProgressViewController");
    EXPECT_EQ(opened[2].className, "RQInsititutionDetailVC");
    // The profile page gets the complete record, since it fills its header from this and not from
    // its own call.
    EXPECT_EQ(opened[2].arguments["recieveDic"], institution);
}

TEST_F(InstitutionPageTest, TheQuestionsPageOnAndAFailedPageIsAskedAgain)
{
    // Guards the question list's page number: numbers count up only with pages that came, and a
    // failed pull-up keeps rows, number and toasts.
    auto page = showPage(institution);
    // Opening the page is enough to send the first question request; no pull is needed.
    auto first = sentParameters(transport(), "get.institutions.questionlist");
    ASSERT_EQ(first.size(), 1u);
    // The page number goes out as a number but the page size as text, and the comparison tells the
    // two apart. A guest's userid is sent empty, not left out.
    EXPECT_EQ(first[0], (Json{{"isrecommend", ""},
                              {"institutionid", "12"},
                              {"userid", ""},
                              {"ischecked", "1"},
                              {"pageIndex", 1},
                              {"pageSize", "20"}}));
    ASSERT_EQ(page->questionArray.size(), 20u);

    // The steps build on each other. Page 2 brings 40 rows; page 3 then fails twice, once on the
    // network and once with a "data" that is no list, so asked stays 3 and the rows stay 40. The
    // third try brings 3 rows, making 43. A short page does not end the paging: the next pull asks
    // for 4, and its empty answer leaves 43 without a toast.
    struct Step {
        std::optional<Reply> reply;
        int asked;
        std::size_t rows;
        bool toast;
    } steps[] = {
        {Reply::json(questions(21, 20)), 2, 40, false},
        {Reply::failure(HttpError::NotConnectedToInternet), 3, 40, true},
        {Reply::json({{"data", "none"}}), 3, 40, true},
        {Reply::json(questions(41, 3)), 3, 43, false},
        {Reply::json(questions(1, 0)), 4, 43, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.asked);
        transport().clearRecord();
        resetToasts();
        transport().once("", "get.institutions.questionlist", *step.reply);
        // Puts the table into the state a real pull leaves it in, so the check at the end of the
        // step proves that the page takes the spinner away, after failures too.
        page->questionTable->setPullTableIsLoadingMore(true);
        page->pullTableViewDidTriggerLoadMore(*page->questionTable);
        pump();
        auto sent = sentParameters(transport(), "get.institutions.questionlist");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["pageIndex"], step.asked);
        // Rows are appended, so the size is the sum of the pages that came.
        EXPECT_EQ(page->questionArray.size(), step.rows);
        EXPECT_EQ(toastTexts(), step.toast ? std::vector<std::string>{"数据请求失败"} : std::vector<std::string>{});
        EXPECT_FALSE(page->questionTable->pullTableIsLoadingMore());
    }
    // A pull-down starts again from page 1 and replaces the rows.
    transport().clearRecord();
    // No once() answer is set here, so the standing first page of 20 replies.
    page->pullTableViewDidTriggerRefresh(*page->questionTable);
    pump();
    EXPECT_EQ(sentParameters(transport(), "get.institutions.questionlist").at(0)["pageIndex"], 1);
    // 43 rows become 20; had the refresh appended, there would be 63.
    EXPECT_EQ(page->questionArray.size(), 20u);
}

// Guards the page number while nothing has arrived: it must still name page 1, or the first twenty
// questions would be skipped.
TEST_F(InstitutionPageTest, APullUpBeforeTheFirstQuestionsAsksForPageOne)
{
    // Answers are held back from before the page opens, which keeps its first request open during
    // the pull-up.
    transport().setHolding(true);
    auto page = showPage(institution);
    page->pullTableViewDidTriggerLoadMore(*page->questionTable);
    auto sent = sentParameters(transport(), "get.institutions.questionlist");
    // The opening request and the pull-up, both unanswered at this point.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["pageIndex"], 1);
    // Lets both held answers reach the page while it still exists, so the test also runs through
    // two answers for the same page number.
    transport().releaseAll();
    pump();
}

// Guards the choice of row class by the record's picture, the news list's lack of paging, and
// where a tap on either table leads.
TEST_F(InstitutionPageTest, NewsRowsByTheirPictureAndAPullUpAsksTheSameList)
{
    signIn();
    auto page = showPage(institution);
    auto table = page->newsTable;
    ASSERT_EQ(page->numberOfRowsInSection(*table, 0), 3);
    // Asks the page as data source directly, so no row depends on what the table has laid out.
    auto row = [&](long index) { return page->cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(index, 0)); };
    auto picture = std::dynamic_pointer_cast<IsAffairCell>(row(0));
    ASSERT_TRUE(picture);
    // Width and height of the picture in a row that has one.
    EXPECT_EQ(picture->imgView->frame().size, (CGSize{80, 60}));
    auto httpOnly = std::dynamic_pointer_cast<IsAffairCell>(row(1));
    ASSERT_TRUE(httpOnly);  // "http" counts as a picture address for the row, but is laid out as text
    EXPECT_EQ(httpOnly->imgView->frame().size, (CGSize{0, 0}));
    // No indeximg key at all leads to a different row class, not to the same row with an empty
    // picture.
    EXPECT_TRUE(std::dynamic_pointer_cast<NOPictureCell>(row(2)));

    const auto reload = sentParameters(transport(), "get.institutions.infolist");
    ASSERT_EQ(reload.size(), 1u);
    // There is no page number among the parameters, so a later call can only bring the same list
    // again.
    EXPECT_EQ(reload[0], (Json{{"userid", "58"}, {"institutionid", "12"}, {"picwidth", "320"}, {"picheight", "160"}}));
    transport().once("", "get.institutions.infolist", Reply::json(listOf({{{"infoid", 9}, {"title", "新"}}})));
    page->pullTableViewDidTriggerLoadMore(*table);
    pump();
    // The pull-up repeats the opening request to the letter.
    EXPECT_EQ(sentParameters(transport(), "get.institutions.infolist").back(), reload[0]);
    // The new answer replaces the three old items instead of joining them; appending would give 4.
    EXPECT_EQ(page->newsArray.size(), 1u);

    // One delegate serves both tables and goes by the table passed in. News row 0 now holds item 9
    // from the second answer, and question row 1 is question 2, because rows count from 0 and the
    // scripted ids from 1.
    page->didSelectRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 0));
    page->didSelectRowAtIndexPath(*page->questionTable, NSIndexPath::indexPathForRow(1, 0));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].className, "TopDetailTabViewController");
    EXPECT_EQ(opened[0].arguments["dataDic"]["infoid"], 9);
    EXPECT_EQ(opened[1].className, "OfficialReplyDetailViewController");
    EXPECT_EQ(opened[1].arguments["dataDic"]["questionid"], 2);
}

// Guards the ask and progress buttons, which belong to the questions column alone: they follow
// both a tap on a column and a swipe.
TEST_F(InstitutionPageTest, TheFloatingButtonsShowOnlyWhileTheQuestionsRest)
{
    auto page = showPage(institution);
    // One column fills the screen's width, so column 1 begins at x = 320.
    const CGFloat width = 320;
    // True only with both buttons visible. Its opposite would already hold with one of them
    // hidden, which is why the hidden state is also checked on a button by itself.
    auto shown = [&] { return !page->KWTiWenBtn->hidden() && !page->KWHuiFuBtn->hidden(); };
    EXPECT_TRUE(page->KWTiWenBtn->hidden());
    // Finds the column's button by its tag, base plus index. The ASSERT leaves only this lambda,
    // not the test. Time is moved on after the tap so that the scrolling it starts is over before
    // the checks.
    auto tapColumn = [&](long index) {
        auto button = std::dynamic_pointer_cast<UIButton>(
            page->columnView->viewWithTag(RQAffairColumnView::kButtonTagBase + index));
        ASSERT_TRUE(button);
        button->sendActionsForControlEvents(UIControlEventTouchUpInside);
        advance(1);
    };
    tapColumn(1);
    EXPECT_TRUE(shown());
    EXPECT_EQ(page->bgScrollView->contentOffset().x, width);
    // The marked column has to move together with the scroll position.
    EXPECT_EQ(page->columnView->selectedBtn->tag, RQAffairColumnView::kButtonTagBase + 1);
    tapColumn(0);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(page->KWHuiFuBtn->hidden());

    // A swipe that comes to rest on the questions.
    page->bgScrollView->setContentOffset(CGPoint{width, 0}, false);
    // Setting the offset does not by itself report the end of a swipe, so the delegate call is
    // made by hand; the buttons were hidden by the tap on column 0 just before.
    page->scrollViewDidEndDecelerating(*page->bgScrollView);
    EXPECT_TRUE(shown());
    // The tables' own scrolling moves nothing.
    page->scrollViewDidEndDecelerating(*page->newsTable);
    // The page is delegate to the tables as well, so it must check which scroll view came to rest.
    EXPECT_TRUE(shown());
}

TEST_F(InstitutionPageTest, AnInformationRowsTimeMeetsThePicturesBottom)
{
    // Guards the information row's two layouts: with a 60-point picture beside a short title the
    // time line ends level with the picture; text-only rows put it 8 under the title; a row that
    // showed a text-only item gets its picture back.
    useFixedTextMetric();
    // One cell takes all the cases in turn, as a reused row would. They alternate between picture
    // and text, so a frame left over from the case before shows up as a failure.
    auto cell = UITableViewCell::withStyle<IsAffairCell>(UITableViewCellStyleDefault, "isAffairCell");
    // A timeBottom of -1 marks the text-only layout, where the time is placed from the title. The
    // 70 of the picture layout is the picture's own bottom edge, 60 high from a top of 10.
    struct Case {
        Json record;
        bool subscriptions;
        CGFloat timeBottom;
        const char* time;
        CGFloat pictureWidth;
    } cases[] = {
        {{{"title", "短标题"}, {"indeximg", "http://pic.test/a.jpg"}, {"releasetime", "今天"}}, false, 70, "今天", 80},
        {{{"title", "短标题"}, {"indeximg", "http"}, {"releasetime", "昨天"}}, false, -1, "昨天", 0},
        {{{"infoname", "短标题"}, {"indeximg", "http://pic.test/b.jpg"}, {"times", "12-01"}, {"releasetime", "x"}},
         true,
         70,
         "12-01",
         80},
        {{{"infoname", "短标题"}, {"indeximg", ""}, {"times", "12-02"}}, true, -1, "12-02", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.dump());
        // The two fillers read different keys: refershCell takes title and releasetime,
        // refershCell1 takes infoname and times. The third record carries a releasetime of "x" to
        // show that it is ignored there.
        if (c.subscriptions)
            cell->refershCell1(c.record);
        else
            cell->refershCell(c.record);
        const CGRect time = cell->addressLab->frame();
        EXPECT_EQ(cell->addressLab->text(), c.time);
        EXPECT_EQ(cell->imgView->frame().size.width, c.pictureWidth);
        if (c.timeBottom > 0)
            EXPECT_EQ(CGRectGetMaxY(time), c.timeBottom);
        else
            EXPECT_EQ(time.origin.y, CGRectGetMaxY(cell->titleLab->frame()) + 8);
        // The separator keeps 10 below the time in both layouts.
        EXPECT_EQ(cell->lineView->frame().origin.y, CGRectGetMaxY(time) + 10);
        // The bool counts as a number: one extra point for a picture row filled by refershCell,
        // none for text-only rows or for refershCell1. The row height thus depends on the filler
        // as well as on the picture.
        EXPECT_EQ(cell->cellHeigh(), CGRectGetMaxY(cell->lineView->frame()) + (c.pictureWidth > 0 && !c.subscriptions));
    }
}

TEST_F(InstitutionPageTest, TheRegisteredInformationRowFillsByItsOptionAndComesAtItsHeight)
{
    // Guards the row other lists ask for by name, also with no options at all.
    auto table = UITableView::withStyle(CGRectMake(0, 0, 320, 400), UITableViewStylePlain);
    // Title and infoname differ, so the label's text tells which filler ran.
    const Json record = {{"title", "标题"}, {"infoname", "名称"}, {"indeximg", "http://pic.test/a.jpg"}};
    // Null and empty options both fall back to refershCell; only a "fill" naming refershCell1
    // changes the filler.
    struct Case {
        Json options;
        const char* title;
    } cases[] = {{nullptr, "标题"}, {Json::object(), "标题"}, {{{"fill", "refershCell1"}}, "名称"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.dump());
        auto row = std::dynamic_pointer_cast<IsAffairCell>(
            RowRegistry::row("IsAffairCell", *table, RowRequest{"isAffairCell1", record, c.options, {}}));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->titleLab->text(), c.title);
        // The row must come back already set to its height, so the asking list can read it from
        // the frame.
        EXPECT_EQ(row->frame().size.height, row->cellHeigh());
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
