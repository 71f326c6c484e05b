/*
 * Runs the news picture strip and the main news list against scripted data and checks what they
 * show and report. The strip tests hand JSON items straight to a view, while the list tests let
 * the view fetch its rows through the scripted transport. Taps from both views land in one
 * Listener, which the tests read back. A reply has to be scripted before the action that asks for
 * it, and pump() has to run before the outcome of a fetch is read.
 */
#include <gtest/gtest.h>

#include "foundation/stores/tq_library_sqlite.hpp"
#include "news/legacy/cells/legacy_rows.hpp"
#include "news/legacy/cells/tq_news_cell.hpp"
#include "news/legacy/main_news/tq_main_news_view.hpp"
#include "news/legacy/main_news/tq_show_news_image_view.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/net/reachability.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/screen.hpp"
#include "tests/api/api_test.hpp"
#include "tests/news/legacy/legacy_replies.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

using legacy_replies::envelope;

// Ids run from `from` to from + count - 1, so mainRows(6, 10) gives 6 to 15. The paging test
// overlaps these ranges on purpose, because the list tells known rows from new ones by them.
Json mainRows(int from, int count, int type = 0)
{
    Json rows = Json::array();
    for (int id = from; id < from + count; ++id)
        rows.push_back({{"newsid", id}, {"tlilte", "新闻" + std::to_string(id)}, {"articletype", type},
                        {"notes", "摘要"}, {"breviaryimges", "http://img.test/" + std::to_string(id) + ".jpg"}});
    return rows;
}

// Implements both delegate interfaces, so one object can serve a bare strip as well as the whole
// list. It stores copies in the order of arrival, which lets a test check the count, the order and
// the content of taps.
class Listener : public TQShowNewsImageViewDelegate, public TQMainNewsDelegate {
public:
    void tapDictionary(UIView&, const Json& item) override { tapped.push_back(item); }
    void TQNewsSelect(long kind, const Json& record) override { selected.emplace_back(kind, record); }
    std::vector<Json> tapped;
    std::vector<std::pair<long, Json>> selected;
};

class CarouselTest : public UiTest {};

TEST_F(CarouselTest, TheStripPagesItsItemsAndTheCaptionFollowsTheSwipe)
{
    // Guards the carousel's pages, its dots and the caption's key order after a swipe.
    const Json items = {{{"title", "一"}, {"breviaryimges", "http://img.test/1.jpg"}},
                        {{"title", "二题"}, {"pname", "二广告"}, {"tlilte", "二标题"}},
                        {{"pname", "三广告"}}};
    auto view = TQShowNewsImageView::make(CGRect{0, 0, 320, 160}, items);
    // Three items on a 320 wide strip give 3 * 320 = 960, one page per item.
    EXPECT_EQ(view->imageViewScrollView->contentSize(), (CGSize{960, 160}));
    EXPECT_EQ(view->imageViewScrollView->subviews().size(), 3u);
    EXPECT_EQ(view->newsPageControl->numberOfPages(), 3);
    EXPECT_EQ(view->newsTitleLabel->text(), "一");
    // The caption sits on the lower edge: 160 - 28 = 132.
    EXPECT_EQ(view->newsTitleLabel->frame(), (CGRect{5, 132, 240, 28}));
    view->imageViewScrollView->setContentOffset(CGPoint{320, 0});
    // The callback is called by hand after the offset is set, standing for the end of a swipe.
    // Page and caption come from the offset: 320 / 320 = page 1.
    view->scrollViewDidEndDecelerating(*view->imageViewScrollView);
    EXPECT_EQ(view->newsPageControl->currentPage(), 1);
    // This item holds all three keys, so "tlilte" wins over "title" and "pname". The third item
    // has just "pname", which then serves as the fallback.
    EXPECT_EQ(view->newsTitleLabel->text(), "二标题");
    view->imageViewScrollView->setContentOffset(CGPoint{640, 0});
    view->scrollViewDidEndDecelerating(*view->imageViewScrollView);
    EXPECT_EQ(view->newsTitleLabel->text(), "三广告");

    auto empty = TQShowNewsImageView::make(CGRect{0, 0, 320, 160}, Json::array());
    // Without items the width is 0 * 320 = 0, while the height stays that of the frame.
    EXPECT_EQ(empty->imageViewScrollView->contentSize(), (CGSize{0, 160}));
    EXPECT_TRUE(empty->imageViewScrollView->subviews().empty());
    EXPECT_EQ(empty->newsTitleLabel->text(), "");
}

TEST_F(CarouselTest, TheAdVariantHasNoDotsReportsTapsAndAlwaysLoadsPictures)
{
    // Guards the ad banner: no dots, a hidden caption, taps by picture, pictures even off Wi-Fi.
    NSUserDefaults::standardUserDefaults().setObject(true, "isHavePicture");
    // On cellular with "isHavePicture" set, the plain strip further down requests nothing. The
    // same conditions hold for the banner, so its requests come from the ad rule.
    NetworkMonitor::shared().simulate(NetworkConditions::cellular());
    const Json ads = {{{"imgurl", "http://img.test/a.jpg"}, {"pname", "甲"}},
                      {{"imgurl", "http://img.test/b.jpg"}, {"pname", "乙"}},
                      {{"imgurl", "http://img.test/c.jpg"}, {"pname", "丙"}}};
    auto listener = std::make_shared<Listener>();
    auto banner = UIView::make<TQShowNewsImageView1>(CGRect{0, 0, 320, 100});
    // The flag and the delegate are set before the items, so both are in force when setNewsArray
    // runs.
    banner->isAD = true;
    banner->delegate = listener;
    banner->setNewsArray(ads);
    EXPECT_FALSE(banner->newsPageControl);
    EXPECT_EQ(banner->newsTitleLabel->frame().size.height, 0);
    // Picture indexes count from 0, so 2 is the third ad.
    banner->tapImageView(2);
    ASSERT_EQ(listener->tapped.size(), 1u);
    EXPECT_EQ(listener->tapped[0]["pname"], "丙");
    pump();
    EXPECT_EQ(WebImageManager::shared().requestedURLs().size(), 3u);

    // Clears the banner's three requests, which would otherwise still be listed when the plain
    // strip is checked.
    WebImageManager::shared().reset();
    auto news = TQShowNewsImageView::make(CGRect{0, 0, 320, 160}, {{{"breviaryimges", "http://img.test/1.jpg"}}});
    pump();
    EXPECT_TRUE(WebImageManager::shared().requestedURLs().empty());
    auto single = TQShowNewsImageView1::make(CGRect{0, 0, 320, 100}, {{{"breviaryimges", "http://img.test/1.jpg"}, {"title", "单图"}}}, 1);
    // The caption of a single picture spans the full width at 100 - 28 = 72, and a content width
    // of 0 leaves nothing to scroll.
    EXPECT_EQ(single->newsTitleLabel->frame(), (CGRect{0, 72, 320, 28}));
    EXPECT_EQ(single->newsTitleLabel->text(), "单图");
    EXPECT_EQ(single->imageViewScrollView->contentSize().width, 0);
}

TEST_F(CarouselTest, TheCaptionFontFollowsThePhone)
{
    // Guards the caption's font: bold 15 on Plus, regular 14 on 750 x 1334, bold 13 elsewhere.
    struct Case {
        ScreenProfile profile;
        CGFloat size;
        bool bold;
    } cases[] = {{ScreenProfile::phone55(), 15, true}, {ScreenProfile::phone47(), 14, false}, {ScreenProfile::phone4(), 13, true}};
    for (const auto& c : cases) {
        UIScreen::setProfile(c.profile);
        // A new view is made after each profile change with the same frame, so a difference in
        // font can come just from the profile.
        auto view = TQShowNewsImageView::make(CGRect{0, 0, 320, 160}, Json::array());
        EXPECT_EQ(view->newsTitleLabel->font.pointSize(), c.size);
        EXPECT_EQ(view->newsTitleLabel->font.bold(), c.bold);
    }
}

class MainNewsTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        useTestHosts();
        NSUserDefaults::standardUserDefaults().setObject(1, "checkIosKeytq");
        // Replies set with on() stand for the whole test until replaced; one queued with once()
        // goes ahead of them for a single request.
        transport().on("", "get.news.picture", Reply::json(envelope({{{"title", "焦点"}, {"articletype", 11}}})));
        transport().on("", "get.news.list", Reply::json(envelope(mainRows(1, 10))));
    }
    std::shared_ptr<TQMainNewsView> make()
    {
        // The view asks for the top rows first and the news rows second, both through
        // get.news.list. The one-off reply therefore fills topList with ids 900 to 902, and the
        // standing reply fills newsList with ids 1 to 10.
        transport().once("", "get.news.list", Reply::json(envelope(mainRows(900, 3, 11))));
        auto view = UIView::make<TQMainNewsView>(CGRect{0, 100, 320, 468});
        view->delegate = listener;
        window->addSubview(view);
        pump();
        return view;
    }
    // GoogleTest builds a new fixture for each test, so the recorded taps start out empty.
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(MainNewsTest, PagesAddUnseenNewsAndOnlyAPageWithNewsMovesTheNumber)
{
    // Guards the list's paging and its sections.
    auto view = make();
    ASSERT_EQ(view->newsList.size(), 10u);
    EXPECT_EQ(view->topList.size(), 3u);
    EXPECT_EQ(view->focusPictures.size(), 1u);
    EXPECT_EQ(*view->heightForRowAtIndexPath(*view->tableView, NSIndexPath::indexPathForRow(0, 0)), 160);
    // The steps build on one another in the same view. Ids 6 to 15 overlap 1 to 10 in five rows,
    // so 10 + 5 = 15 and the page becomes 2. The failure and the empty page change neither number.
    // Ids 20 and 21 then give 17 rows and page 3.
    struct Step {
        Reply reply;
        std::size_t rows;
        std::int64_t page;
    } steps[] = {
        {Reply::json(envelope(mainRows(6, 10))), 15, 2},
        {Reply::failure(HttpError::Code::TimedOut), 15, 2},
        {Reply::json(envelope(Json::array())), 15, 2},
        {Reply::json(envelope(mainRows(20, 2, 10))), 17, 3},
    };
    for (auto& step : steps) {
        transport().once("", "get.news.list", step.reply);
        view->pullTableViewDidTriggerLoadMore(*view->tableView);
        pump();
        EXPECT_EQ(view->newsList.size(), step.rows);
        EXPECT_EQ(view->pageIndex, step.page);
    }
    // Section 2 shows newsList, so row 16 is its last entry, id 21 of type 10, which gets the
    // three-picture cell.
    EXPECT_EQ(*view->heightForRowAtIndexPath(*view->tableView, NSIndexPath::indexPathForRow(16, 2)), 115);
    EXPECT_TRUE(std::dynamic_pointer_cast<TQAtlasForThreePictureCell>(
        view->cellForRowAtIndexPath(*view->tableView, NSIndexPath::indexPathForRow(16, 2))));

    transport().on("", "get.news.picture", Reply::json({{"data", "none"}}));
    // A refresh repeats the two list requests, so the top rows need their one-off reply again;
    // otherwise the first request would take the standing ten rows.
    transport().once("", "get.news.list", Reply::json(envelope(mainRows(900, 3, 11))));
    view->pullTableViewDidTriggerRefresh(*view->tableView);
    pump();
    EXPECT_EQ(view->pageIndex, 1);
    // Back from 17 rows to 10: a refresh replaces the list where loading more appends to it.
    EXPECT_EQ(view->newsList.size(), 10u);
    EXPECT_EQ(view->focusPictures.size(), 1u) << "a reply without an array keeps the pictures";
}

TEST_F(MainNewsTest, TapsReportTheirKindAndANewsTapWritesOneReadMark)
{
    // Guards the taps: kinds by type, the read mark written once, the gallery row unmarked.
    auto view = make();
    EXPECT_EQ(TQMainNewsView::tapKind(11), 3);
    EXPECT_EQ(TQMainNewsView::tapKind(4), 1);
    EXPECT_EQ(TQMainNewsView::tapKind(5), 2);
    EXPECT_EQ(TQMainNewsView::tapKind(10), 4);
    auto& table = *view->tableView;
    table.layoutIfNeeded();
    // Section 1 shows topList, whose rows have type 11, hence kind 3.
    view->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 1));
    ASSERT_EQ(listener->selected.size(), 1u);
    EXPECT_EQ(listener->selected[0].first, 3);
    // The row is tapped twice to show that a row already marked as read still reports its tap: 1 +
    // 2 = 3 records.
    for (int i = 0; i < 2; ++i) {
        table.scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 2), UITableViewScrollPositionTop, false);
        view->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 2));
    }
    ASSERT_EQ(listener->selected.size(), 3u);
    EXPECT_EQ(listener->selected[2].first, 1);
    EXPECT_EQ(listener->selected[2].second["isReaded_tq_tq_tq"], true);
    {
        // The inner scope ends the database session before the refresh below consults the same
        // store.
        auto session = TQLibrarySqlite::sharedLibrarySqlite().openDataBase();
        EXPECT_TRUE(session.queryExistID(1, 0, 0));
    }
    // A fresh first page carries the mark from the store.
    transport().once("", "get.news.list", Reply::json(envelope(mainRows(900, 3, 11))));
    view->pullTableViewDidTriggerRefresh(table);
    pump();
    EXPECT_EQ(view->newsList[0]["isReaded_tq_tq_tq"], true);
    // Id 2 was not tapped and stays unread, so the mark follows the id and is not put on the whole
    // page.
    EXPECT_EQ(view->newsList[1]["isReaded_tq_tq_tq"], false);
    // A focus picture takes the same path as a row: its type 11 gives kind 3.
    view->tapDictionary(*view, view->focusPictures[0]);
    EXPECT_EQ(listener->selected.back().first, 3);
}

TEST_F(MainNewsTest, ASummaryIsCutAtTwentyEightCharacters)
{
    // Guards the summary cut: 28 characters stay whole, 29 are cut to 28.
    const std::string s28(28, 'a');
    // Replaces the standing reply from SetUp, so it has to come before make(), which triggers the
    // fetch. The rows carry no "articletype" and still get the ordinary news cell.
    transport().on("", "get.news.list", Reply::json(envelope({{{"newsid", 1}, {"tlilte", "甲"}, {"notes", s28}},
                                                             {{"newsid", 2}, {"tlilte", "乙"}, {"notes", s28 + "b"}}})));
    auto view = make();
    auto first = std::dynamic_pointer_cast<TQNewsCell>(view->cellForRowAtIndexPath(*view->tableView, NSIndexPath::indexPathForRow(0, 2)));
    auto second = std::dynamic_pointer_cast<TQNewsCell>(view->cellForRowAtIndexPath(*view->tableView, NSIndexPath::indexPathForRow(1, 2)));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->contentLabel->text(), s28);
    // The 29th character, "b", is dropped and no ellipsis is added.
    EXPECT_EQ(second->contentLabel->text(), s28);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
