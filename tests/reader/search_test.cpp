// The full-text search: the search script's "results" read into hits (wrong field counts, order,
// escaped texts), the page of a hit and the row texts; the walk over the spine on its own thread
// (missing, no match, a match only in the source, a failed load, a time-out on the clock, a
// chapter done before the walk waits, a walk stopped as the app ends); and the screen over the
// serial as a member meets it: touches off while it searches, hits in spine order with their count,
// the same query not searching again, a query without hits, a chosen hit opening its page marked
// until the search is opened again, and the query and hits shown again on reopening; a chapter of
// 2,000 hits listing its first 300, one of 26,400 wrapping only those, and a chapter whose time ran
// out skipped, also between the steps of its marking; a chapter too big to lay out saying so on its
// page and in the search's status line; hits inside and across inline elements listed
// and marked. The marking itself: hits as the page shows the text (across inline elements, not
// across blocks, blanks matching blanks) and a 256 KB paragraph marked over several steps.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/dispatch.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/work_in_flight.hpp"
#include "platform/ui/touch.hpp"
#include "reader/book/epub_parser.hpp"
#include "reader/viewer/epub_page_search_text_view_controller.hpp"
#include "reader/viewer/epub_page_view_controller.hpp"
#include "reader/viewer/epub_page_web_view.hpp"
#include "reader/viewer/epub_read_main_view_controller.hpp"
#include "reader/viewer/epub_search.hpp"
#include "tests/reader/reader_fixture.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using nw::reader::SearchHit;

TEST(SearchResultsTest, ReadsEntriesOfThreeFieldsInPageOrder)
{
    struct Case {
        const char* results;
        std::vector<SearchHit> hits;
    };
    const Case cases[] = {
        {"", {}},
        {"0,10,a;", {{0, 10, "a"}}},
        // Two and four fields are ignored; a trailing ";" is harmless.
        {"1,2;3,4,5,6;7,8,c;", {{7, 8, "c"}}},
        // Ordered by the offset, then by field 0.
        {"3,960,x;1,960,y;0,1000,z;5,10,w", {{5, 10, "w"}, {1, 960, "y"}, {3, 960, "x"}, {0, 1000, "z"}}},
        {"0,abc,%u6CB3;", {{0, 0, "%u6CB3"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(nw::reader::parseSearchResults(c.results), c.hits) << c.results;
}

TEST(SearchResultsTest, RestoresTheTextsTheScriptEscaped)
{
    // Published examples of escape(): Latin-1 as %XX, other UTF-16 units as %uXXXX, the
    // unreserved set as it stands.
    const std::pair<const char*, const char*> cases[] = {
        {"abc123@*_+-./", "abc123@*_+-./"},
        {"%E4%F6%FC", "äöü"},
        {"%u0107", "ć"},
        {"%u6CB3%u57E0%u5934%20%u7684", "河埠头 的"},
        {"%uD83D%uDE00", "😀"},
        {"50%25%zz%u12", "50%%zz%u12"},
    };
    for (const auto& [escaped, text] : cases) EXPECT_EQ(nw::reader::unescapeScriptText(escaped), text) << escaped;
}

TEST(SearchResultsTest, PagesAndRowTexts)
{
    EXPECT_EQ(nw::reader::pageOfOffset(1000, 480), 2);
    EXPECT_EQ(nw::reader::pageOfOffset(479, 480), 0);
    EXPECT_EQ(nw::reader::pageOfOffset(480, 480), 1);
    EXPECT_EQ(nw::reader::pageOfOffset(1000, 0), 0) << "no page height divides nothing";
    const Json first = nw::reader::searchRecord(0, 0, "阿婆一早", "阿婆");
    EXPECT_EQ(nw::reader::searchRowTitle(first), "第 1 页 -  第 1 分页");
    EXPECT_EQ(nw::reader::searchRowTitle(nw::reader::searchRecord(3, 6, "", "x")), "第 4 页 -  第 7 分页");
    EXPECT_EQ(nw::reader::searchRowSubtitle(first), "...阿婆一早...");
    EXPECT_EQ(first["PageRefIndex"], "0");
    EXPECT_EQ(first["QueryText"], "阿婆");
    EXPECT_EQ(nw::reader::searchCountText(0), "");
    EXPECT_EQ(nw::reader::searchCountText(12), "已找到12结果");
    const std::pair<std::vector<std::int64_t>, const char*> skipped[] = {
        {{}, ""},
        {{1}, "已跳过内容过大的第 2 页"},
        {{0, 4, 6}, "已跳过内容过大的第 1、5、7 页"},
        {{0, 4, 6, 9, 11}, "已跳过内容过大的第 1、5、7 页等 5 页"},
    };
    for (const auto& [chapters, text] : skipped) EXPECT_EQ(nw::reader::skippedChaptersText(chapters), text);
    EXPECT_TRUE(nw::reader::containsIgnoringCase("<p class=\"Ferry\">", "fERRY"));
    EXPECT_FALSE(nw::reader::containsIgnoringCase("<p>", ""));
    EXPECT_TRUE(nw::reader::sourceMayHold("<p>Lan<em class=\"x\">tern</em></p>", "lantern"));
    EXPECT_TRUE(nw::reader::sourceMayHold("<p>river\n   <b>lantern</b></p>", "River  Lantern"));
    EXPECT_TRUE(nw::reader::sourceMayHold("<p class=\"ferry\">", "ferry")) << "the source as written";
    EXPECT_FALSE(nw::reader::sourceMayHold("<p>lan tern</p>", "lantern"));
}

class ChapterWalkTest : public UiTest {
protected:
    std::string write(const std::string& name, const std::string& text)
    {
        const auto path = scratch() / name;
        std::ofstream(path) << text;
        return path.string();
    }
};

TEST_F(ChapterWalkTest, WalksTheSpineOneChapterAtATimeAndSkipsWhatFails)
{
    // Guards a walk that loads chapters without the query, waits for ever on a load that never
    // ends, or misses a chapter that was done before it began to wait.
    auto search = std::make_shared<nw::reader::ChapterSearch>();
    search->chapterPaths = {std::nullopt,
                            (scratch() / "gone.xhtml").string(),
                            write("plain.xhtml", "<p>没有要找的字</p>"),
                            write("class.xhtml", "<p class=\"lantern\">灯</p>"),
                            write("fails.xhtml", "<p>lantern</p>"),
                            write("stalls.xhtml", "<p>LANTERN</p>"),
                            write("quick.xhtml", "<p>Lantern</p>")};
    search->query = "lantern";
    search->jsContent = "<script>x</script>";
    search->readChapter = [](const std::string& path, const std::string& script) -> std::optional<std::string> {
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return script + text;
    };
    std::vector<std::int64_t> loaded;
    std::vector<std::int64_t> timedOut;
    bool finished = false;
    search->loadChapter = [&](std::int64_t chapter, const std::string& html, const std::string&) {
        loaded.push_back(chapter);
        EXPECT_EQ(html.rfind("<script>x</script>", 0), 0u) << "loaded with the reader's script";
        // The class-only and the failing chapter end at once; the quick one before the walk can wait.
        if (chapter == 3 || chapter == 4 || chapter == 6) search->chapterDone(chapter);
    };
    search->chapterTimedOut = [&](std::int64_t chapter) { timedOut.push_back(chapter); };
    search->finished = [&] { finished = true; };
    search->start();
    EXPECT_TRUE(search->running());
    ASSERT_TRUE(pumpUntil([&] { return loaded.size() == 3; }));
    EXPECT_EQ(loaded, (std::vector<std::int64_t>{3, 4, 5}));
    EXPECT_TRUE(search->awaits(5));
    // The stalled chapter is given 10 s on the clock.
    advance(9.9);
    pump();
    EXPECT_EQ(loaded.size(), 3u);
    EXPECT_TRUE(timedOut.empty());
    advance(0.2);
    ASSERT_TRUE(pumpUntil([&] { return finished; }));
    EXPECT_EQ(timedOut, (std::vector<std::int64_t>{5}));
    EXPECT_EQ(loaded, (std::vector<std::int64_t>{3, 4, 5, 6}));
    EXPECT_FALSE(search->running());
    EXPECT_EQ(nw::workInFlight(), 0);
    // A late answer for a chapter that is no longer out changes nothing.
    search->chapterDone(5);
    EXPECT_FALSE(search->awaits(5));
}

TEST_F(ChapterWalkTest, AStoppedWalkReadsAndPostsNothingMore)
{
    // Guards a walk that outlives the app: once stopped (as at the app's end) its thread is over
    // and nothing reaches the main queue from it.
    auto search = std::make_shared<nw::reader::ChapterSearch>();
    search->chapterPaths = {write("first.xhtml", "<p>lantern</p>"), write("second.xhtml", "<p>lantern</p>")};
    search->query = "lantern";
    std::atomic<int> reads{0};
    search->readChapter = [&](const std::string& path, const std::string&) -> std::optional<std::string> {
        ++reads;
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    std::vector<std::int64_t> loaded;
    bool finished = false;
    search->loadChapter = [&](std::int64_t chapter, const std::string&, const std::string&) {
        loaded.push_back(chapter);
    };
    search->finished = [&] { finished = true; };
    search->start();
    ASSERT_TRUE(pumpUntil([&] { return loaded.size() == 1; }));
    const int readsBefore = reads;
    nw::reader::stopChapterSearches();
    EXPECT_EQ(search.use_count(), 1) << "the walk's thread has let go of it: it is over";
    // The first chapter's time limit passes; no further chapter is read, loaded or finished.
    advance(20);
    pump();
    EXPECT_EQ(reads, readsBefore);
    EXPECT_EQ(loaded.size(), 1u);
    EXPECT_FALSE(finished);
    EXPECT_EQ(nw::workInFlight(), 0);
}

class SearchScreenTest : public ReaderFixture {
protected:
    std::shared_ptr<EPUBPageSearchTextViewController> openSearch()
    {
        reader->btnClick(205);
        settle();
        return std::dynamic_pointer_cast<EPUBPageSearchTextViewController>(reader->presentedViewController());
    }
    void searchFor(EPUBPageSearchTextViewController& screen, const std::string& text)
    {
        screen.searchBar->setText(text);
        screen.searchBarSearchButtonClicked(*screen.searchBar);
    }
    bool waitForEnd(EPUBPageSearchTextViewController& screen)
    {
        return pumpUntil([&] { return !screen.isSearching(); }, 20.0);
    }
    std::vector<std::int64_t> chaptersOfHits()
    {
        std::vector<std::int64_t> chapters;
        for (const auto& record : reader->arrSearchResult) chapters.push_back(std::stoll(record["PageRefIndex"].get<std::string>()));
        return chapters;
    }
    std::int64_t marksOnShownPage()
    {
        auto page = shownPage();
        return page ? std::stoll("0" + page->pageWebView->stringByEvaluatingJavaScriptFromString(
                                           "document.getElementsByTagName('highlight').length"))
                    : -1;
    }
};

TEST_F(SearchScreenTest, FindsHitsInSpineOrderAndOpensOneMarked)
{
    openBook("serial.epub");
    auto screen = openSearch();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->lbTitle->text(), "全文检索");
    EXPECT_GT(screen->rectWeb.size.height, 100);

    searchFor(*screen, "阿婆");
    EXPECT_TRUE(screen->isSearching());
    EXPECT_EQ(screen->lbSearchStatus->text(), "搜索中");
    EXPECT_FALSE(screen->headView->userInteractionEnabled) << "no way out while it searches";
    EXPECT_FALSE(screen->contentView->userInteractionEnabled);
    ASSERT_TRUE(waitForEnd(*screen));
    EXPECT_EQ(screen->lbSearchStatus->text(), "");
    EXPECT_TRUE(screen->headView->userInteractionEnabled);
    EXPECT_TRUE(screen->contentView->userInteractionEnabled);
    EXPECT_EQ(chaptersOfHits(), (std::vector<std::int64_t>{0, 1, 2, 3}));
    EXPECT_EQ(screen->lbSearchResult->text(), "已找到4结果");
    EXPECT_EQ(screen->tableView->numberOfRowsInSection(0), 4);
    const Json summer = reader->arrSearchResult[1];
    EXPECT_GT(std::stoll(summer["OffYIndexInPage"].get<std::string>()), 0) << "the long chapter's hit is on a later page";
    EXPECT_NE(summer["NeighboringText"].get<std::string>().find("阿婆在樟树下"), std::string::npos);
    auto cell = screen->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(), "第 1 页 -  第 1 分页");

    // The same text again searches nothing and keeps the list.
    searchFor(*screen, "阿婆");
    EXPECT_FALSE(screen->isSearching());
    EXPECT_EQ(reader->arrSearchResult.size(), 4u);

    // Only in a class name: the chapter is laid out, no hit is added, no count shows.
    searchFor(*screen, "ferry");
    ASSERT_TRUE(waitForEnd(*screen));
    EXPECT_TRUE(reader->arrSearchResult.empty());
    EXPECT_EQ(screen->lbSearchResult->text(), "");

    searchFor(*screen, "汤圆");
    ASSERT_TRUE(waitForEnd(*screen));
    EXPECT_EQ(chaptersOfHits(), (std::vector<std::int64_t>{3}));

    // A chosen hit opens its chapter and page with the text marked.
    searchFor(*screen, "阿婆");
    ASSERT_TRUE(waitForEnd(*screen));
    screen->didSelectRowAtIndexPath(*screen->tableView, NSIndexPath::indexPathForRow(1, 0));
    settle();
    EXPECT_FALSE(reader->presentedViewController());
    EXPECT_EQ(reader->pageIsShowSearchResultText, 1);
    ASSERT_TRUE(shownPage());
    EXPECT_EQ(shownPage()->pageRefIndex, 1);
    EXPECT_EQ(shownPage()->offYIndexInPage, std::stoll(summer["OffYIndexInPage"].get<std::string>()));
    EXPECT_GE(marksOnShownPage(), 1);

    // The marks stay on later pages (chapter 3 holds the text too) until the search is opened again.
    for (int turn = 0; turn < 12 && shownPage()->pageRefIndex == 1; ++turn) {
        drag(CGPointMake(280, 300), CGPointMake(40, 300));
        settle();
    }
    ASSERT_EQ(shownPage()->pageRefIndex, 2);
    EXPECT_GE(marksOnShownPage(), 1);

    // Reopening shows the query and its hits; no page is marked from then on.
    screen.reset();
    auto again = openSearch();
    ASSERT_TRUE(again);
    EXPECT_EQ(reader->pageIsShowSearchResultText, 0);
    EXPECT_EQ(again->searchBar->text(), "阿婆");
    EXPECT_EQ(again->tableView->numberOfRowsInSection(0), 4);
    EXPECT_EQ(again->lbSearchResult->text(), "已找到4结果");
    tapView(again->btnBack);
    settle();
    EXPECT_FALSE(reader->presentedViewController());
    EXPECT_EQ(shownPage()->pageRefIndex, 2) << "back keeps the page";
}

TEST_F(SearchScreenTest, AChapterFullOfHitsListsItsFirstHundredsAndSaysSo)
{
    // Guards a search that holds the app for minutes on an ordinary chapter with 2,000 hits.
    makeReaderCases(scratch() / "books", scratch() / "none.png");
    openBook("manyhits.epub");
    auto screen = openSearch();
    ASSERT_TRUE(screen);
    searchFor(*screen, "的");
    ASSERT_TRUE(waitForEnd(*screen));
    ASSERT_EQ(reader->arrSearchResult.size(), 300u);
    EXPECT_EQ(screen->lbSearchResult->text(), "已找到300+结果");
    EXPECT_EQ(screen->tableView->numberOfRowsInSection(0), 300);
    std::int64_t page = 0;
    for (const auto& record : reader->arrSearchResult) {
        const auto at = std::stoll(record["OffYIndexInPage"].get<std::string>());
        EXPECT_GE(at, page) << "in page order";
        page = at;
        EXPECT_NE(record["NeighboringText"].get<std::string>().find("的"), std::string::npos);
    }
    EXPECT_GT(page, 0) << "the hits run over several pages";

    // Under the cap the count is the plain one.
    searchFor(*screen, "满篇文字");
    ASSERT_TRUE(waitForEnd(*screen));
    EXPECT_EQ(screen->lbSearchResult->text(), "已找到1结果");
}

TEST_F(SearchScreenTest, AChapterOfTensOfThousandsOfHitsMarksOnlyTheListedOnes)
{
    // Guards a search (and a page opened from it) that wraps every hit of a chapter: 26,400 marks
    // in 800 paragraphs laid out for minutes, where the list shows 300.
    makeReaderCases(scratch() / "books", scratch() / "none.png");
    openBook("nights.epub");
    auto screen = openSearch();
    ASSERT_TRUE(screen);
    // 33 hits a paragraph: the 300th falls in the tenth, whose last 30 hits stay plain text.
    searchFor(*screen, "夜夜夜");
    ASSERT_TRUE(waitForEnd(*screen));
    EXPECT_EQ(reader->arrSearchResult.size(), 300u);
    EXPECT_EQ(screen->lbSearchResult->text(), "已找到300+结果");
    auto& page = *screen->pageWebView;
    EXPECT_EQ(page.markedCount(), 26400) << "every hit counted";
    EXPECT_EQ(page.stringByEvaluatingJavaScriptFromString("document.getElementsByTagName('highlight').length"), "300");
    EXPECT_EQ(page.stringByEvaluatingJavaScriptFromString("document.getElementsByTagName('p')[9].children.length"),
              "3");
    EXPECT_EQ(page.stringByEvaluatingJavaScriptFromString("document.getElementsByTagName('p')[9].innerText.length"),
              "100")
        << "the text around the marks kept whole";

    tapView(screen->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    settle();
    ASSERT_TRUE(shownPage());
    EXPECT_EQ(reader->pageIsShowSearchResultText, 1);
    EXPECT_EQ(marksOnShownPage(), 300);
}

TEST_F(SearchScreenTest, TheTimeLimitStopsAChaptersMarkingBetweenItsSteps)
{
    // Guards a chapter marked in one step of the main loop, which its 10 s limit cannot end: here
    // the clock passes the limit after the first stretch of the 800 paragraphs is marked, and the
    // chapter is marked no further and lists nothing.
    makeReaderCases(scratch() / "books", scratch() / "none.png");
    openBook("nights.epub");
    auto screen = openSearch();
    ASSERT_TRUE(screen);
    std::int64_t markedWhenLate = -1;
    // Runs between any two steps of the main loop while the search runs: once the chapter's
    // marking has begun and found hits, its time runs out.
    std::function<void()> watch = [&] {
        if (!screen->isSearching() || markedWhenLate >= 0) return;
        auto& page = *screen->pageWebView;
        if (page.stringByEvaluatingJavaScriptFromString("typeof MyApp_Marking == 'object' && MyApp_Marking != null") ==
                "true" &&
            page.markedCount() > 0) {
            markedWhenLate = page.markedCount();
            RunLoop::main().useVirtualClock(RunLoop::main().now() + 10.5);
            return;
        }
        dispatch_after(0, dispatch_get_main_queue(), [&] { watch(); });
    };
    searchFor(*screen, "夜");
    dispatch_after(0, dispatch_get_main_queue(), [&] { watch(); });
    ASSERT_TRUE(waitForEnd(*screen));
    pump();
    ASSERT_GT(markedWhenLate, 0);
    EXPECT_LT(markedWhenLate, 80000) << "the limit came between steps";
    EXPECT_EQ(screen->pageWebView->markedCount(), markedWhenLate) << "nothing marked after the limit";
    EXPECT_TRUE(reader->arrSearchResult.empty());
    EXPECT_EQ(screen->lbSearchResult->text(), "");
}

TEST_F(SearchScreenTest, AChapterTooBigToShowSaysSoOnItsPageAndTheSearchSaysItSkippedIt)
{
    // Before: the page of a chapter past the size cap was blank with no word, and the search
    // passed it in silence.
    makeReaderCases(scratch() / "books", scratch() / "none.png");
    openBook("oversize.epub");
    ASSERT_TRUE(shownPage());
    EXPECT_EQ(shownPage()->pageRefIndex, 0);
    EXPECT_TRUE(shownPage()->noticeLabel->hidden()) << "a chapter that shows says nothing";
    drag(CGPointMake(280, 300), CGPointMake(40, 300));
    settle();
    auto page = shownPage();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->pageRefIndex, 1);
    EXPECT_FALSE(page->noticeLabel->hidden());
    EXPECT_EQ(page->noticeLabel->text(), "本章内容过大，无法显示");
    EXPECT_TRUE(CGRectIntersectsRect(page->noticeLabel->convertRectToView(page->noticeLabel->bounds(), nullptr),
                                     window->bounds()));
    EXPECT_EQ(page->pageStatusLabel->text(), "1 / 1");
    // Turning passes it.
    drag(CGPointMake(280, 300), CGPointMake(40, 300));
    settle();
    ASSERT_TRUE(shownPage());
    EXPECT_EQ(shownPage()->pageRefIndex, 2);
    EXPECT_TRUE(shownPage()->noticeLabel->hidden());

    auto screen = openSearch();
    ASSERT_TRUE(screen);
    searchFor(*screen, "灯笼");
    ASSERT_TRUE(waitForEnd(*screen));
    EXPECT_EQ(chaptersOfHits(), (std::vector<std::int64_t>{0, 2}));
    EXPECT_EQ(screen->lbSearchStatus->text(), "已跳过内容过大的第 2 页");
    EXPECT_TRUE(screen->contentView->userInteractionEnabled);
}

TEST_F(SearchScreenTest, HitsInsideAndAcrossInlineElementsAreListedAndMarked)
{
    // Guards a marking that reads only elements without child elements: a hit in a paragraph that
    // holds an <em> or a link, or one that runs into one, was neither listed nor marked, and a
    // chapter whose only hit runs across an <em> was not even searched.
    makeReaderCases(scratch() / "books", scratch() / "none.png");
    openBook("inline.epub");
    auto screen = openSearch();
    ASSERT_TRUE(screen);
    searchFor(*screen, "灯笼");
    ASSERT_TRUE(waitForEnd(*screen));
    EXPECT_EQ(chaptersOfHits(), (std::vector<std::int64_t>{0, 0, 0, 0, 1}));
    EXPECT_EQ(screen->lbSearchResult->text(), "已找到5结果");
    std::vector<std::string> around;
    for (const auto& record : reader->arrSearchResult) around.push_back(record["NeighboringText"].get<std::string>());
    ASSERT_EQ(around.size(), 5u);
    EXPECT_NE(around[1].find("他提着灯笼走过石桥"), std::string::npos) << around[1];
    EXPECT_NE(around[2].find("老周说灯笼要挂"), std::string::npos) << around[2];
    EXPECT_NE(around[4].find("一盏灯笼，红得"), std::string::npos) << around[4];

    // Each chapter opened from a hit shows every hit of its page marked, whole.
    const std::pair<int, const char*> opened[] = {{1, "灯笼灯笼灯笼灯笼"}, {4, "灯笼"}};
    for (const auto& [row, marked] : opened) {
        if (!reader->presentedViewController()) screen = openSearch();
        ASSERT_TRUE(screen);
        screen->didSelectRowAtIndexPath(*screen->tableView, NSIndexPath::indexPathForRow(row, 0));
        settle();
        ASSERT_TRUE(shownPage());
        std::string yellow;
        for (const auto& box : shownPage()->pageWebView->pageLayout()->boxes)
            for (const auto& span : box.spans)
                if (span.background == "yellow") yellow += box.text.substr(span.start, span.end - span.start);
        EXPECT_EQ(yellow, marked) << "row " << row;
    }
}

class MarkingTest : public UiTest {
protected:
    std::shared_ptr<EPUBPageWebView> load(const std::string& body)
    {
        useReaderBundle(scratch() / "bundle");
        auto webView = UIView::make<EPUBPageWebView>();
        webView->setFrame(CGRectMake(0, 0, 280, 400));
        window->addSubview(webView);
        webView->loadHTMLString("<html><head></head><body>" + body + "</body></html>", std::nullopt);
        pump();
        return webView;
    }
    // The marked texts, one per occurrence ("|" between them), in document order.
    static std::string markedTexts(EPUBPageWebView& webView)
    {
        return webView.stringByEvaluatingJavaScriptFromString(
            "(function () { var marks = document.getElementsByTagName('highlight'), out = [];"
            " for (var i = 0; i < marks.length; i++) {"
            "   if (marks[i].MyApp_around !== undefined || !out.length) out.push('');"
            "   out[out.length - 1] += marks[i].textContent; }"
            " return out.join('|'); })()");
    }
    // Marks `keyword` in steps of the search's size; the number of steps.
    static int markInSteps(EPUBPageWebView& webView, const std::string& keyword)
    {
        webView.beginHighlights(keyword);
        int steps = 1;
        while (!webView.markSomeHighlights(nw::reader::kMarkingStepCharacters) && steps < 1000) ++steps;
        return steps;
    }
};

TEST_F(MarkingTest, MarksHitsAsThePageShowsTheText)
{
    struct Case {
        const char* body;
        const char* keyword;
        const char* marked;
        std::int64_t hits;
    };
    const Case cases[] = {
        {"<p>foo<em>bar</em>baz</p>", "obarb", "obarb", 1},
        {"<p>a <em>foo</em> b <a href='#x'>x foo</a> foo</p>", "foo", "foo|foo|foo", 3},
        {"<div>ab<span>c<b>d</b></span>e</div>", "bcde", "bcde", 1},
        {"<p>foo</p><p>bar</p>", "foobar", "", 0},
        {"<p>foo<br/>bar</p>", "foobar", "", 0},
        {"<p>one\n   two</p>", "one two", "one\n   two", 1},
        {"<p>(1)\tx and a.b*c</p>", "(1) x", "(1)\tx", 1},
        {"<p>a.b*c a.b*c</p>", "a.b*c", "a.b*c|a.b*c", 2},
        {"<style>p.hit { color: red; }</style><p class='hit'>hit</p>", "hit", "hit", 1},
    };
    for (const auto& c : cases) {
        auto webView = load(c.body);
        markInSteps(*webView, c.keyword);
        EXPECT_EQ(markedTexts(*webView), c.marked) << c.body;
        EXPECT_EQ(webView->markedCount(), c.hits) << c.body;
        EXPECT_EQ(nw::reader::parseSearchResults(webView->collectResults(c.keyword)).size(),
                  static_cast<std::size_t>(c.hits))
            << c.body;
        webView->removeFromSuperview();
    }
    // The words around a hit that spans elements are the paragraph's.
    auto webView = load("<p>walking along the foo<em>bar</em>baz river bank</p>");
    markInSteps(*webView, "obarb");
    const auto hits = nw::reader::parseSearchResults(webView->collectResults("obarb"));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(nw::reader::unescapeScriptText(hits[0].escapedText), "along the foobarbaz river ban");
    // Taken away, the marks leave the paragraph as it was.
    webView->removeAllHighlights();
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("document.body.innerHTML"),
              "<p>walking along the foo<em>bar</em>baz river bank</p>");
}

TEST_F(MarkingTest, ALongParagraphIsMarkedOverSeveralSteps)
{
    // Guards a marking that reads one element in one step however long it is: a paragraph of
    // 256 KB in one element held the main loop (and the search's time limit) for its whole length.
    std::string text;
    std::int64_t hits = 0;
    while (text.size() < 256 * 1024) {
        text += hits % 2 ? "needle " : "hay needle ";
        ++hits;
    }
    auto webView = load("<p>" + text + "</p>");
    const int steps = markInSteps(*webView, "needle");
    EXPECT_GE(steps, static_cast<int>(text.size() / nw::reader::kMarkingStepCharacters)) << "one step per stretch";
    EXPECT_EQ(webView->markedCount(), hits) << "every hit counted once, those across a step's end too";
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("document.getElementsByTagName('highlight').length"),
              "300");
    EXPECT_EQ(
        webView->stringByEvaluatingJavaScriptFromString("document.getElementsByTagName('p')[0].textContent.length"),
        std::to_string(text.size()))
        << "the text kept whole";
}

// Forwards to the search screen, the chapter's load having taken 10.5 s on the clock.
class SlowLoads : public UIWebViewDelegate {
public:
    explicit SlowLoads(std::shared_ptr<UIWebViewDelegate> screen) : screen_(std::move(screen)) {}
    bool shouldStartLoadWithRequest(UIWebView& view, const NSURLRequest& request, UIWebViewNavigationType type) override
    {
        return screen_->shouldStartLoadWithRequest(view, request, type);
    }
    void webViewDidFinishLoad(UIWebView& view) override
    {
        RunLoop::main().useVirtualClock(RunLoop::main().now() + 10.5);
        screen_->webViewDidFinishLoad(view);
    }
    void didFailLoadWithError(UIWebView& view, const nw::HttpError& error) override
    {
        screen_->didFailLoadWithError(view, error);
    }

private:
    std::shared_ptr<UIWebViewDelegate> screen_;
};

TEST_F(SearchScreenTest, AChapterWhoseTimeRanOutGoesNoFurther)
{
    // Guards a chapter's work run in one go after its time limit passed: the limit acts between
    // the steps, and the chapter is skipped.
    openBook("serial.epub");
    auto screen = openSearch();
    ASSERT_TRUE(screen);
    auto slow = std::make_shared<SlowLoads>(screen);
    screen->pageWebView->setDelegate(slow);
    searchFor(*screen, "汤圆");
    ASSERT_TRUE(waitForEnd(*screen));
    EXPECT_TRUE(reader->arrSearchResult.empty());
    EXPECT_EQ(screen->lbSearchResult->text(), "");
    screen->pageWebView->setDelegate(screen);
}

TEST_F(SearchScreenTest, WithoutAPageNothingIsSearched)
{
    // Guards a division by a zero page height: a book that did not open shows no page.
    openBook("broken.epub");
    ASSERT_TRUE(reader->openFailed());
    auto screen = openSearch();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->rectWeb.size.height, 0);
    searchFor(*screen, "阿婆");
    EXPECT_FALSE(screen->isSearching());
    EXPECT_EQ(screen->lbSearchStatus->text(), "");
    EXPECT_TRUE(screen->headView->userInteractionEnabled);
    EXPECT_TRUE(reader->arrSearchResult.empty());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
