/*
 * Runs a text search over the book's chapters, one at a time, in a web view that is never added to
 * the screen, and lists the hits. doSearch sets up a ChapterSearch and gives it callbacks. Its
 * loadChapter fills the web view, webViewDidFinishLoad lays the chapter out, and nextStep then
 * leads through markChapter, markChapterOn as often as needed, and collectChapter. These steps end
 * a chapter with chapterDone, and searchEnded gives the screen back to the user. The web view's
 * tag carries the chapter number through the chain, while the query and the hits are kept in the
 * reader, from which the table reads them.
 */
#include "reader/viewer/epub_page_search_text_view_controller.hpp"

#include <algorithm>

#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "reader/book/epub_parser.hpp"
#include "reader/viewer/epub_page_web_view.hpp"
#include "reader/viewer/epub_paging.hpp"
#include "reader/viewer/epub_read_main_view_controller.hpp"
#include "reader/viewer/epub_screen_parts.hpp"
#include "reader/viewer/epub_search.hpp"

namespace {

constexpr const char* kSearchTitle = "全文检索";
constexpr const char* kSearching = "搜索中";
constexpr CGFloat kSearchFootHeight = 20;
constexpr CGFloat kSearchBarHeight = 40;
constexpr CGFloat kSearchCountHeight = 40;
constexpr CGFloat kSearchRowHeight = 60;
constexpr CGFloat kSearchTitleInset = 80;
constexpr CGFloat kSearchStatusInset = 20;

}  // namespace

EPUBPageSearchTextViewController::~EPUBPageSearchTextViewController()
{
    // The web view is null when viewDidLoad never ran, hence the test before it is cleaned up.
    backBlock = nullptr;
    if (pageWebView) pageWebView->cleanForDealloc();
}

// ---- UIViewController

void EPUBPageSearchTextViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    makeHead();
    makeContent();
    makeFoot();
    pageWebView = UIView::make<EPUBPageWebView>();
    pageWebView->setDelegate(self<EPUBPageSearchTextViewController>());
    auto reader = epubVC.lock();
    if (reader) {
        // The hidden web view gets the size of the shown page, so that a hit's page number here
        // agrees with the page the reader will open.
        rectWeb = reader->pageWebViewRect();
        pageWebView->setFrame(rectWeb);
        // The script is built from the page size and kept in the reader, where it is built only
        // while empty. One made for a page without height would pass this test next time and stay,
        // so none is made then.
        if (reader->jsContent.empty() && rectWeb.size.height >= 1) reader->jsContent = reader->jsContentWithViewRect(rectWeb);
        searchBar->setText(reader->currentSearchText);
    }
    std::weak_ptr<EPUBPageSearchTextViewController> weak = self<EPUBPageSearchTextViewController>();
    // The detour over the global queue puts refresh behind the work already under way on the main
    // queue, and the inner dispatch brings it back there because it touches views.
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [weak] {
        dispatch_async(dispatch_get_main_queue(), nw::weakCall(weak, &EPUBPageSearchTextViewController::refresh));
    });
}

void EPUBPageSearchTextViewController::makeHead()
{
    headView = nw::reader::blackBar();
    btnBack = nw::reader::barButton(nw::reader::kChildBackTitle, nw::reader::kChildBackTag, 14);
    std::weak_ptr<EPUBPageSearchTextViewController> weak = self<EPUBPageSearchTextViewController>();
    btnBack->addTarget(shared_from_this(), "btnClick:",
                       nw::weakCall(weak, &EPUBPageSearchTextViewController::btnClick, nw::reader::kChildBackTag),
                       UIControlEventTouchUpInside);
    lbTitle = nw::reader::headTitle(kSearchTitle);
    headView->addSubview(btnBack);
    headView->addSubview(lbTitle);
    view()->addSubview(headView);
}

void EPUBPageSearchTextViewController::makeContent()
{
    contentView = UIView::make<UIView>();
    contentView->setBackgroundColor(UIColor::whiteColor());
    searchBar = UIView::make<UISearchBar>();
    searchBar->setDelegate(self<EPUBPageSearchTextViewController>());
    lbSearchResult = UIView::make<UILabel>();
    lbSearchResult->textAlignment = NSTextAlignmentCenter;
    tableView = UITableView::withStyle<UITableView>(CGRectZero, UITableViewStylePlain);
    tableView->setDataSource(self<EPUBPageSearchTextViewController>());
    tableView->setDelegate(self<EPUBPageSearchTextViewController>());
    contentView->addSubview(searchBar);
    contentView->addSubview(lbSearchResult);
    contentView->addSubview(tableView);
    view()->addSubview(contentView);
}

void EPUBPageSearchTextViewController::makeFoot()
{
    footView = nw::reader::blackBar();
    lbSearchStatus = UIView::make<UILabel>();
    lbSearchStatus->textColor = UIColor::whiteColor();
    lbSearchStatus->textAlignment = NSTextAlignmentCenter;
    lbSearchStatus->setBackgroundColor(UIColor::clearColor());
    footView->addSubview(lbSearchStatus);
    view()->addSubview(footView);
}

void EPUBPageSearchTextViewController::viewWillLayoutSubviews()
{
    const CGSize size = view()->bounds().size;
    if (size.width < 1 || size.height < 1 || !headView) return;
    const CGFloat w = size.width;
    const CGFloat head = nw::reader::kChildHeadHeight;
    headView->setFrame(CGRectMake(0, 0, w, head));
    btnBack->setFrame(CGRectMake(10, 20, 60, 44));
    lbTitle->setFrame(CGRectMake(kSearchTitleInset, 20, w - 2 * kSearchTitleInset, head - 20));
    footView->setFrame(CGRectMake(0, size.height - kSearchFootHeight, w, kSearchFootHeight));
    lbSearchStatus->setFrame(CGRectMake(kSearchStatusInset, 0, w - 2 * kSearchStatusInset, kSearchFootHeight));
    // The search bar and the count line take 40 each, so the table starts at 80 in the content
    // view. A content height of 400 leaves it 320, and one of 60 leaves it 0 instead of -20.
    const CGFloat content = std::max<CGFloat>(0, size.height - head - kSearchFootHeight);
    contentView->setFrame(CGRectMake(0, head, w, content));
    searchBar->setFrame(CGRectMake(0, 0, w, kSearchBarHeight));
    lbSearchResult->setFrame(CGRectMake(0, kSearchBarHeight, w, kSearchCountHeight));
    const CGFloat top = kSearchBarHeight + kSearchCountHeight;
    tableView->setFrame(CGRectMake(0, top, w, std::max<CGFloat>(0, content - top)));
}

// ---- UITableViewDataSource, UITableViewDelegate

long EPUBPageSearchTextViewController::numberOfRowsInSection(UITableView&, long)
{
    auto reader = epubVC.lock();
    return reader ? static_cast<long>(reader->arrSearchResult.size()) : 0;
}

std::shared_ptr<UITableViewCell> EPUBPageSearchTextViewController::cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path)
{
    auto cell = table.dequeueOrMakeCell<UITableViewCell>("Cell", UITableViewCellStyleSubtitle);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    auto reader = epubVC.lock();
    // doSearch empties the list, so a row asked for may no longer exist. It then gets the cell
    // without new text.
    if (!reader || path.row < 0 || static_cast<std::size_t>(path.row) >= reader->arrSearchResult.size()) return cell;
    const Json& record = reader->arrSearchResult[static_cast<std::size_t>(path.row)];
    cell->textLabel()->setText(nw::reader::searchRowTitle(record));
    cell->detailTextLabel()->setText(nw::reader::searchRowSubtitle(record));
    return cell;
}

std::optional<CGFloat> EPUBPageSearchTextViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return kSearchRowHeight;
}

void EPUBPageSearchTextViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& path)
{
    // The row is the hit's position in the reader's arrSearchResult, sent as a decimal string: the
    // fifth row answers "4".
    if (backBlock) backBlock({{"searchResultIndex", std::to_string(path.row)}});
}

// ---- UISearchBarDelegate

void EPUBPageSearchTextViewController::searchBarTextDidBeginEditing(UISearchBar& bar) { bar.setShowsCancelButton(true, true); }

void EPUBPageSearchTextViewController::searchBarTextDidEndEditing(UISearchBar& bar) { bar.setShowsCancelButton(false, true); }

void EPUBPageSearchTextViewController::searchBarSearchButtonClicked(UISearchBar& bar)
{
    bar.resignFirstResponder();
    const std::string text = bar.text();
    if (!text.empty()) doSearch(text);
}

void EPUBPageSearchTextViewController::searchBarCancelButtonClicked(UISearchBar& bar)
{
    bar.resignFirstResponder();
    // Clears the field alone. The reader's query and hits stay, so the list still shows the last
    // search.
    bar.setText("");
}

// ---- UIWebViewDelegate

bool EPUBPageSearchTextViewController::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest&, UIWebViewNavigationType)
{
    // Only the chapters the search loads itself; nothing a chapter's page asks for.
    return !webView.navigationStartedByPage();
}

void EPUBPageSearchTextViewController::webViewDidFinishLoad(UIWebView& webView)
{
    // loadChapter sets the tag before it loads, so it names the chapter this page belongs to. A
    // page that arrives after its chapter was given up fails the awaits test and is dropped.
    const std::int64_t chapter = webView.tag;
    // The chapter's steps start once, however often its page says it has loaded.
    if (!search_ || !search_->awaits(chapter) || chapterInSteps_ == chapter) return;
    chapterInSteps_ = chapter;
    auto reader = epubVC.lock();
    if (!reader) {
        // Without a reader there is no text size or query to work with. The chapter is still
        // reported as done, so the search does not go on waiting for it.
        search_->chapterDone(chapter);
        return;
    }
    // The chapter must be laid out in the reader's text size before marking starts, since the
    // positions of the hits, and with them the page numbers, depend on it.
    nw::reader::layOutAsPage(webView, reader->currentTextSize);
    nextStep(chapter, &EPUBPageSearchTextViewController::markChapter);
}

void EPUBPageSearchTextViewController::didFailLoadWithError(UIWebView& webView, const nw::HttpError&)
{
    // A failed load ends the chapter at once, without waiting for its time limit.
    if (search_) search_->chapterDone(webView.tag);
}

// ---- the search

void EPUBPageSearchTextViewController::nextStep(std::int64_t chapter,
                                                void (EPUBPageSearchTextViewController::*step)(std::int64_t))
{
    // Each step of a chapter as a timed entry of its own, due at once: the main loop serves what
    // is queued and what fell due before it, the chapter's time limit among them, so a chapter whose
    // time ran out in the step before goes no further.
    std::weak_ptr<EPUBPageSearchTextViewController> weak = self<EPUBPageSearchTextViewController>();
    dispatch_after(0, dispatch_get_main_queue(), [weak, chapter, step] {
        auto screen = weak.lock();
        // The steps use search_ without a test of their own and rely on this one. It runs when the
        // step is due and not when it is queued, because the screen may have gone or the chapter
        // may have ended in between.
        if (screen && screen->search_ && screen->search_->awaits(chapter)) ((*screen).*step)(chapter);
    });
}

void EPUBPageSearchTextViewController::markChapter(std::int64_t chapter)
{
    auto reader = epubVC.lock();
    if (!reader) {
        search_->chapterDone(chapter);
        return;
    }
    pageWebView->beginHighlights(reader->currentSearchText);
    nextStep(chapter, &EPUBPageSearchTextViewController::markChapterOn);
}

void EPUBPageSearchTextViewController::markChapterOn(std::int64_t chapter)
{
    // markSomeHighlights works through a limited stretch of text and returns false while some is
    // left. The method then queues itself again, so a long chapter does not hold the main loop in
    // one go.
    if (!pageWebView->markSomeHighlights(nw::reader::kMarkingStepCharacters)) {
        nextStep(chapter, &EPUBPageSearchTextViewController::markChapterOn);
        return;
    }
    if (pageWebView->markedCount() > 0) {
        nextStep(chapter, &EPUBPageSearchTextViewController::collectChapter);
        return;
    }
    // A chapter without marks has no hits to read, so it ends here and skips collectChapter.
    search_->chapterDone(chapter);
    refresh();
}

void EPUBPageSearchTextViewController::collectChapter(std::int64_t chapter)
{
    auto reader = epubVC.lock();
    if (reader) {
        const std::string query = reader->currentSearchText;
        // The positions of one chapter's first few hundred marks, all read from one layout.
        const auto hits = nw::reader::parseSearchResults(pageWebView->collectResults(query));
        const auto marks = pageWebView->markedCount();
        // The page height was read once, before the search started.
        const CGFloat height = rectWeb.size.height;
        std::lock_guard lock(reader->searchResultLock);
        // More marks than listed hits means the list is incomplete: 450 marks with 300 hits set
        // the flag. It is never cleared here, so one cut chapter marks the whole search until
        // doSearch starts another.
        if (marks > static_cast<std::int64_t>(hits.size())) reader->searchResultCut = true;
        for (const auto& hit : hits)
            reader->arrSearchResult.push_back(
                nw::reader::searchRecord(chapter, nw::reader::pageOfOffset(hit.offset, height),
                                         nw::reader::unescapeScriptText(hit.escapedText), query));
    }
    search_->chapterDone(chapter);
    refresh();
}

void EPUBPageSearchTextViewController::doSearch(const std::string& text)
{
    auto reader = epubVC.lock();
    // Both refusals come before anything is changed. The steps read the query from the reader's
    // currentSearchText, so it must not change while a search is running.
    if (!reader || text.empty() || text == reader->currentSearchText) return;
    if (search_ && search_->running()) return;
    reader->currentSearchText = text;
    {
        std::lock_guard lock(reader->searchResultLock);
        reader->arrSearchResult = Json::array();
        reader->searchResultCut = false;
    }
    // Without this reset a new search could stall. In a book of one chapter the last search left 0
    // here, and webViewDidFinishLoad would take the new chapter 0 for one already begun.
    chapterInSteps_ = -1;
    refresh();
    // Without a page shown there is no page size to lay the chapters out in.
    if (rectWeb.size.width < 1 || rectWeb.size.height < 1) {
        lbSearchStatus->setText("");
        return;
    }
    lbSearchStatus->setText(kSearching);
    // Blocks the back button, the search bar and the list. searchEnded is what turns them on
    // again, so a started search must reach its finished callback.
    headView->userInteractionEnabled = false;
    contentView->userInteractionEnabled = false;

    auto search = std::make_shared<nw::reader::ChapterSearch>();
    // A path's place in the list is its chapter number, so every page reference adds an entry,
    // whatever pageURLWithPageRefIndex returns for it.
    for (std::size_t i = 0; i < reader->epubPageRefs.size(); ++i)
        search->chapterPaths.push_back(reader->pageURLWithPageRefIndex(static_cast<std::int64_t>(i)));
    search->query = text;
    search->jsContent = reader->jsContent;
    // The parser is held weakly. If it goes away during the search, readChapter returns nothing
    // instead of using a dead object.
    std::weak_ptr<EPUBParser> parser = reader->epubParser;
    search->readChapter = [parser](const std::string& path, const std::string& script) -> std::optional<std::string> {
        auto held = parser.lock();
        return held ? held->HTMLContentFromFile(path, script) : std::nullopt;
    };
    // The search keeps the screen until it ends.
    auto screen = self<EPUBPageSearchTextViewController>();
    search->loadChapter = [screen](std::int64_t chapter, const std::string& html, const std::string& path) {
        // The tag has to be set before loading, since webViewDidFinishLoad and
        // didFailLoadWithError read the chapter number from it. The file URL is the base against
        // which the chapter's relative links are resolved.
        screen->pageWebView->tag = chapter;
        screen->pageWebView->loadHTMLString(html, NSURL::fileURLWithPath(path));
    };
    search->chapterTimedOut = [screen](std::int64_t) { screen->pageWebView->stopLoading(); };
    search->finished = [screen] { screen->searchEnded(); };
    // Stored before start(), so that callbacks made from within it already find the new search in
    // search_.
    search_ = search;
    search->start();
}

void EPUBPageSearchTextViewController::searchEnded()
{
    // The status line says which chapters the search could not look into.
    lbSearchStatus->setText(search_ ? nw::reader::skippedChaptersText(search_->tooBigChapters()) : "");
    headView->userInteractionEnabled = true;
    contentView->userInteractionEnabled = true;
    refresh();
}

// False also before the first search, when search_ is null.
bool EPUBPageSearchTextViewController::isSearching() const { return search_ && search_->running(); }

void EPUBPageSearchTextViewController::refresh()
{
    // Called after a chapter ends as well as at the end of the search, so the list and the count
    // grow while the search is still running.
    tableView->reloadData();
    auto reader = epubVC.lock();
    lbSearchResult->setText(
        reader ? nw::reader::searchCountText(reader->arrSearchResult.size(), reader->searchResultCut) : "");
}

void EPUBPageSearchTextViewController::btnClick(long tag)
{
    if (tag == nw::reader::kChildBackTag && backBlock) backBlock(Json());
}
