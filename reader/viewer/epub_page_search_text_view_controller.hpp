#pragma once
// EPUBPageSearchTextViewController: the reader's "全文检索", opened by the search button of its
// head bar. A text searched from the bar walks the book's chapters in spine order
// (nw::reader::ChapterSearch): each chapter whose source holds the text is laid out in a hidden web
// view of the shown page's size, marked by the search script (which wraps the hits it lists and
// only counts the rest), and its hits join the list ("第 N 页 -  第 M 分页" over "...text around
// it...", at most the first 300 of a chapter, the count then "已找到N+结果") with "已找到N结果"
// above, while "搜索中" shows below and the head bar and the list take no touches. A chapter that
// is missing or fails (or takes more than 10 s on the clock: its layout, the marking of each
// stretch of its text and the reading of its hits are separate steps of the main loop, so the limit
// can end it between them) is skipped silently; one too big to lay out is skipped, and once the
// search is over the line below says so ("已跳过内容过大的第 N 页"); no hits: an empty list and
// no count. The same text
// again searches nothing; with no page shown nothing is searched. The query and the hits live in
// the reader, so reopening shows them. A chosen hit closes the screen with {"searchResultIndex"}
// and the reader opens its page with the text marked; "返回" closes it with nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/search_bar.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/web/web_view.hpp"

class EPUBReadMainViewController;
class EPUBPageWebView;
namespace nw::reader {
class ChapterSearch;
}

class EPUBPageSearchTextViewController : public UIViewController,
                                         public UITableViewDataSource,
                                         public UITableViewDelegate,
                                         public UISearchBarDelegate,
                                         public UIWebViewDelegate {
public:
    std::weak_ptr<EPUBReadMainViewController> epubVC;
    std::function<void(const Json& answer)> backBlock;
    std::shared_ptr<EPUBPageWebView> pageWebView;
    CGRect rectWeb = CGRectZero;
    std::shared_ptr<UIView> headView, contentView, footView;
    std::shared_ptr<UIButton> btnBack;
    std::shared_ptr<UILabel> lbTitle, lbSearchResult, lbSearchStatus;
    std::shared_ptr<UISearchBar> searchBar;
    std::shared_ptr<UITableView> tableView;

    ~EPUBPageSearchTextViewController() override;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // ---- UITableViewDataSource, UITableViewDelegate
    long numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override;
    void didSelectRowAtIndexPath(UITableView&, const NSIndexPath& path) override;

    // ---- UISearchBarDelegate
    void searchBarTextDidBeginEditing(UISearchBar& bar) override;
    void searchBarTextDidEndEditing(UISearchBar& bar) override;
    void searchBarSearchButtonClicked(UISearchBar& bar) override;
    void searchBarCancelButtonClicked(UISearchBar& bar) override;

    // ---- UIWebViewDelegate (the hidden web view)
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType type) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView, const nw::HttpError& error) override;

    void doSearch(const std::string& text);
    void refresh();
    void btnClick(long tag);
    // Whether a search runs (tests and the tour wait for its end).
    bool isSearching() const;

private:
    void makeHead();
    void makeContent();
    void makeFoot();
    // A loaded chapter in steps: laid out as a page, then marked a stretch of text at a time, then
    // its hits read.
    void nextStep(std::int64_t chapter, void (EPUBPageSearchTextViewController::*step)(std::int64_t));
    void markChapter(std::int64_t chapter);
    void markChapterOn(std::int64_t chapter);
    void collectChapter(std::int64_t chapter);
    void searchEnded();

    std::shared_ptr<nw::reader::ChapterSearch> search_;
    // The chapter whose steps have begun (-1: none yet in this search).
    std::int64_t chapterInSteps_ = -1;
};
