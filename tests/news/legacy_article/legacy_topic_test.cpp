/*
 * Opens the legacy topic page in a navigation controller and checks its request, sections, tag
 * block, tiles, header picture and reload handling. The helpers build a topic reply from columns
 * and optional header fields; open() queues that reply, makes the page through the registry,
 * pushes it and pumps until it settles. The reply has to be queued before the push, because the
 * page sends its request as part of opening. Detail screens are replaced in the registry by
 * recording pages, so a test can read which class was opened and with which arguments.
 */
#include <gtest/gtest.h>

#include "foundation/screens/screen_registry.hpp"
#include "news/legacy-article/tq_news_topic_page.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/api/api_test.hpp"
#include "tests/news/legacy/legacy_replies.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using legacy_replies::envelope;
using legacy_replies::paramsOf;

// Takes the place of a detail screen. The registry factory writes the requested class name and
// arguments into it, so a test can compare them without running the real page.
class TopicRecordedPage : public UIViewController {
public:
    std::string className;
    Json arguments;
};

// Ids count up from 700 and titles are the column name plus the index, so item 4 of "视频" is newsid
// 704 with the title "视频4". Ids restart in each column, so only the title tells two columns apart.
Json topicColumn(const std::string& name, int typeId, int items)
{
    // Starting from an array keeps "news" an empty list when items is 0, which the empty-column
    // case relies on.
    Json news = Json::array();
    for (int i = 0; i < items; ++i)
        news.push_back({{"newsid", 700 + i}, {"cellphonetlilte", name + std::to_string(i)}, {"padtlilte", name + std::to_string(i)},
                        {"breviaryimges", "http://p.test/t.jpg"}, {"clickNum", 10 + i}, {"updatetime", "2026-12-14 09:30:00"}});
    return {{"columnname", name}, {"typeid", typeId}, {"news", news}};
}

// Wraps one topic in the reply envelope. The header argument carries the extra fields that say
// what a tap on the header picture opens.
Json topicReply(const Json& columns, const Json& header = Json::object())
{
    Json topic{{"projectid", 31}, {"projectname", "塔恩威克港百年变迁"}, {"projectimage", "http://p.test/h.jpg"},
               {"column", columns}};
    // Keys in header are added, or replace those already set; the empty default leaves the topic
    // unchanged.
    topic.update(header);
    return envelope(Json::array({topic}));
}

// Names count from 1, so "栏目1" is the first column and lands in section 1. Each column has two
// items, so a jump to its first row has a target.
Json topicColumns(int count)
{
    Json columns = Json::array();
    for (int i = 0; i < count; ++i) columns.push_back(topicColumn("栏目" + std::to_string(i + 1), 1, 2));
    return columns;
}

class LegacyTopicTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        news::registerLegacyTopicScreen();
        // Each factory keeps its own string copy of the name, since it runs long after this loop
        // has ended.
        for (const char* name : {"NVRNewsDetailViewController", "TQAtlasDetailViewController", "TQInterviewViewController"})
            ScreenRegistry::registerScreen(name, [name = std::string(name)](const Json& arguments) {
                auto page = UIViewController::make<TopicRecordedPage>();
                page->className = name;
                page->arguments = arguments;
                return std::static_pointer_cast<UIViewController>(page);
            });
        navigation = showNavigation();
        pump();
    }

    void TearDown() override
    {
        // The registry is reached through static calls and shared by the tests in this program, so
        // the recording screens must not stay behind for the next one.
        ScreenRegistry::reset();
        ApiUiTest::TearDown();
    }

    // The default record's connectid 31 is what the page sends as "projectid". Pass an empty
    // object to open the page without a record.
    std::shared_ptr<TQNewsSpecialTopicViewController1> open(const Reply& reply, const Json& arguments = {{"dataDictionary", {{"connectid", 31}}}})
    {
        transport().once("", "get.project.detial", reply);
        auto page = std::dynamic_pointer_cast<TQNewsSpecialTopicViewController1>(
            ScreenRegistry::make("TQNewsSpecialTopicViewController1", arguments));
        navigation->pushViewController(page, false);
        pump();
        return page;
    }

    // Null when the top page is not a recording one, for example the topic page itself, so tests
    // assert it before reading its fields.
    std::shared_ptr<TopicRecordedPage> top() { return std::dynamic_pointer_cast<TopicRecordedPage>(navigation->topViewController()); }

    void back()
    {
        navigation->popViewControllerAnimated(false);
        pump();
    }

    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(LegacyTopicTest, TheCallAndTheTagBlockFollowTheColumns)
{
    // Guards the call (topic id, page 1 of 10; no "projectid" without a record), no sections
    // without columns, and the tag block: 50 high for 4 columns, 100 for 5, eight tags for 9 with
    // the eighth "更多" going to column 8.
    auto empty = open(Reply::json(topicReply(Json::array())));
    // The whole parameter object is compared, so an added or missing parameter fails too.
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.project.detial").back()),
              (Json{{"projectid", 31}, {"pageSize", 10}, {"pageIndex", 1}}));
    EXPECT_EQ(empty->numberOfSectionsInTableView(*empty->myTableView), 0);
    // The title comes from "projectname" and is set even when there are no columns to show.
    EXPECT_EQ(empty->navBar->titleLable->text(), "塔恩威克港百年变迁");

    open(Reply::json(topicReply(Json::array())), Json::object());
    EXPECT_FALSE(paramsOf(transport().requestsNamed("get.project.detial").back()).contains("projectid"));

    // Four tags fill one line of 50 points; the fifth starts a second line, giving 2 * 50 = 100.
    for (auto [columns, height] : {std::pair{4, 50}, std::pair{5, 100}}) {
        auto page = open(Reply::json(topicReply(topicColumns(columns))));
        // Section 0 holds the header picture and has the tag block as its footer, so column k,
        // counted from 1, is section k.
        EXPECT_EQ(page->numberOfSectionsInTableView(*page->myTableView), columns + 1);
        EXPECT_EQ(*page->heightForFooterInSection(*page->myTableView, 0), height);
    }

    auto nine = open(Reply::json(topicReply(topicColumns(9))));
    auto tags = nine->viewForFooterInSection(*nine->myTableView, 0);
    // An assertion that stops the test, because the next line reads index 7.
    ASSERT_EQ(tags->subviews().size(), 8u);
    auto eighth = std::dynamic_pointer_cast<UIButton>(tags->subviews()[7]);
    EXPECT_EQ(eighth->currentTitle(), "更多");
    // Index 7 is the fourth place on the second line: x = 77.5 * 3 + 10 = 242.5 and y = 50. The
    // width 67.5 leaves a gap of 10 within each step of 77.5.
    EXPECT_EQ(eighth->frame(), CGRectMake(77.5 * 3 + 10, 50, 67.5, 30));
    eighth->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    ASSERT_TRUE(nine->myTableView->indexPathForSelectedRow());
    // The jump is visible as a selection of the first row in section 8. The ninth column has no
    // tag of its own.
    EXPECT_EQ(*nine->myTableView->indexPathForSelectedRow(), NSIndexPath::indexPathForRow(0, 8));

    // A column without items: its tag does nothing.
    Json withEmpty = topicColumns(2);
    withEmpty.push_back(topicColumn("空栏目", 1, 0));
    auto page = open(Reply::json(topicReply(withEmpty)));
    // Tags count from kTagBase at zero, so + 2 is the third column, the empty one. Its section has
    // no row 0 to select.
    page->jump(TQNewsSpecialTopicViewController1::kTagBase + 2);
    EXPECT_FALSE(page->myTableView->indexPathForSelectedRow());
}

TEST_F(LegacyTopicTest, PairRowsShowTilesAndOpenTheirPages)
{
    // Guards a video column of five (three rows of 150 points, the last with its left tile only,
    // play marks shown, tiles opening the article) and a gallery column (no marks, the gallery).
    auto page = open(Reply::json(topicReply(Json::array({topicColumn("视频", 9, 5), topicColumn("图集", 10, 2),
                                                          topicColumn("要闻", 1, 3)}))));
    auto& table = *page->myTableView;
    // Type 9 and 10 columns put two items in a row, rounded up: five items need 3 rows and two
    // need 1. The type 1 column keeps one row per item.
    EXPECT_EQ(page->numberOfRowsInSection(table, 1), 3);
    EXPECT_EQ(page->numberOfRowsInSection(table, 2), 1);
    EXPECT_EQ(page->numberOfRowsInSection(table, 3), 3);
    EXPECT_EQ(*page->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(2, 1)), 150);
    EXPECT_EQ(*page->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 3)), 80);
    // Section 0 has its own height for the header picture, apart from the 150 of pair rows and the
    // 80 of plain rows.
    EXPECT_EQ(*page->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0)), 180);

    // Row 2 starts at item 2 * 2 = 4, the last of five, so there is no item for the right tile and
    // it must be hidden.
    auto last = std::dynamic_pointer_cast<VideoCell>(page->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(2, 1)));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->cellHight, 150);
    EXPECT_FALSE(last->leftView->hidden());
    EXPECT_TRUE(last->rightView->hidden());
    // money() is the play mark here: shown on the tiles of a video column, hidden on those of a
    // gallery.
    EXPECT_FALSE(last->leftView->money()->hidden());
    EXPECT_EQ(last->leftView->titleLabel->text(), "视频4");
    last->leftView->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    ASSERT_TRUE(top());
    EXPECT_EQ(top()->className, "NVRNewsDetailViewController");
    // The left tile of row 2 carries item 4, hence 700 + 4.
    EXPECT_EQ(top()->arguments["newsDictionary"]["newsid"], 704);
    back();

    auto gallery = std::dynamic_pointer_cast<VideoCell>(page->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 2)));
    ASSERT_TRUE(gallery);
    EXPECT_TRUE(gallery->leftView->money()->hidden());
    EXPECT_TRUE(gallery->rightView->money()->hidden());
    // The right tile of row 0 is item 1, so "图集1" is expected. A gallery gets its item under
    // "dataDictionary", an article under "newsDictionary".
    gallery->rightView->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    ASSERT_TRUE(top());
    EXPECT_EQ(top()->className, "TQAtlasDetailViewController");
    EXPECT_EQ(top()->arguments["dataDictionary"]["padtlilte"], "图集1");
    back();

    // Plain rows have no tile buttons; they open through the table's own row selection.
    page->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(1, 3));
    pump();
    ASSERT_TRUE(top());
    EXPECT_EQ(top()->className, "NVRNewsDetailViewController");
    EXPECT_EQ(top()->arguments["newsDictionary"]["cellphonetlilte"], "要闻1");
}

TEST_F(LegacyTopicTest, TheHeaderPictureOpensByItsType)
{
    // An empty className means that the tap must open nothing. The arguments are compared only for
    // recording pages; a second topic page is checked by its own record.
    struct Case {
        Json header;
        std::string className;
        Json arguments;
    };
    // The type picks the page, and each page takes the id under a different key, such as albumId
    // or LiveID. The last two cases open nothing: one has id 0, the other an id but no type.
    const std::vector<Case> cases{
        {{{"imgtonewsid", 32}, {"imgtonewstype", 13}}, "TQNewsSpecialTopicViewController1", {}},
        {{{"imgtonewsid", 30}, {"imgtonewstype", 10}}, "TQAtlasDetailViewController", {{"dataDictionary", {{"albumId", 30}}}}},
        {{{"imgtonewsid", 8}, {"imgtonewstype", 5}}, "TQInterviewViewController", {{"stuioDictionary", {{"LiveID", 8}}}}},
        {{{"imgtonewsid", 300}, {"imgtonewstype", 1}}, "NVRNewsDetailViewController", {{"newsDictionary", {{"newsid", 300}}}}},
        {{{"imgtonewsid", 0}, {"imgtonewstype", 1}}, "", {}},
        {{{"imgtonewsid", 300}}, "", {}},
    };
    for (const auto& c : cases) {
        // Set again in each round, because the round before may have left the badge at -1.
        UIApplication::sharedApplication()->applicationIconBadgeNumber = 3;
        auto page = open(Reply::json(topicReply(topicColumns(1), c.header)));
        auto cell = page->cellForRowAtIndexPath(*page->myTableView, NSIndexPath::indexPathForRow(0, 0));
        std::shared_ptr<TQShowSpecialTopicImageView> header;
        for (const auto& subview : cell->contentView()->subviews())
            if (auto found = std::dynamic_pointer_cast<TQShowSpecialTopicImageView>(subview)) header = found;
        ASSERT_TRUE(header);
        // A type 13 picture opens another topic page, which asks for its own detail, so a second
        // reply must be waiting before the tap.
        if (c.className == "TQNewsSpecialTopicViewController1")
            transport().once("", "get.project.detial", Reply::json(topicReply(topicColumns(1))));
        header->tapImage(0);
        pump();
        // Compared with the page rather than through top(), which is null when the opened page is
        // another topic.
        const bool opened = navigation->topViewController() != page;
        EXPECT_EQ(opened, !c.className.empty()) << c.header.dump();
        const bool hasId = nw::integerValue(nw::objectForKey(c.header, "imgtonewsid")) > 0;
        // The badge depends on the id alone: id 300 without a type sets it to -1 though nothing
        // opens, while id 0 leaves it at 3.
        EXPECT_EQ(UIApplication::sharedApplication()->applicationIconBadgeNumber, hasId ? -1 : 3) << c.header.dump();
        // Nothing was pushed in this case, so back() would pop the topic page itself.
        if (!opened) continue;
        if (auto topic = std::dynamic_pointer_cast<TQNewsSpecialTopicViewController1>(navigation->topViewController())) {
            EXPECT_EQ(c.className, "TQNewsSpecialTopicViewController1");
            // Both topic pages have the same class, so the record tells them apart: 32 from the
            // picture, not the 31 that open() passed.
            EXPECT_EQ(topic->dataDictionary, (Json{{"connectid", 32}}));
        } else {
            ASSERT_TRUE(top());
            EXPECT_EQ(top()->className, c.className);
            EXPECT_EQ(top()->arguments, c.arguments);
        }
        back();
    }
}

TEST_F(LegacyTopicTest, PullsAskPageOneAgainAndAFailedFirstLoadOffersAReload)
{
    auto page = open(Reply::failure(HttpError::NotConnectedToInternet));
    ASSERT_TRUE(page->reloader);
    EXPECT_EQ(page->reloader->lb()->text(), "网络不太顺畅喔~");
    // A failed load must also end the refresh state, or the table would go on showing it.
    EXPECT_FALSE(page->myTableView->pullTableIsRefreshing());
    transport().once("", "get.project.detial", Reply::json(topicReply(topicColumns(2))));
    page->reloader->reloadButtonClicked();
    pump();
    EXPECT_FALSE(page->reloader);
    // Two columns plus section 0.
    EXPECT_EQ(page->numberOfSectionsInTableView(*page->myTableView), 3);

    // Later failures leave the topic as it was; pulling up asks page 1 again.
    transport().once("", "get.project.detial", Reply::failure(HttpError::TimedOut));
    page->pullTableViewDidTriggerRefresh(*page->myTableView);
    pump();
    EXPECT_FALSE(page->reloader);
    EXPECT_EQ(page->numberOfSectionsInTableView(*page->myTableView), 3);
    transport().once("", "get.project.detial", Reply::json(topicReply(topicColumns(2))));
    // Set by hand, as a pull in the table would do, so that finding it false later shows that the
    // page cleared it.
    page->myTableView->setPullTableIsLoadingMore(true);
    page->pullTableViewDidTriggerLoadMore(*page->myTableView);
    pump();
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.project.detial").back())["pageIndex"], 1);
    EXPECT_FALSE(page->myTableView->pullTableIsLoadingMore());
    // Still 3 and not 5: the answer replaces the columns instead of adding to them.
    EXPECT_EQ(page->numberOfSectionsInTableView(*page->myTableView), 3);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
