// The reader's child screens that its bars and pages open: the catalogue, the full-text search, the
// book information and the picture preview, with what the reader does with each one's answer.
#include "platform/core/values.hpp"
#include "platform/ui/page_view_controller.hpp"
#include "reader/book/epub_parser.hpp"
#include "reader/viewer/epub_file_info.hpp"
#include "reader/viewer/epub_page_catalog_view_controller.hpp"
#include "reader/viewer/epub_page_search_text_view_controller.hpp"
#include "reader/viewer/epub_page_view_controller.hpp"
#include "reader/viewer/epub_page_web_view.hpp"
#include "reader/viewer/epub_read_main_view_controller.hpp"

// Measures the web view of the page now on display, the pager's first controller. The result is
// CGRectZero while there is no pager, no page or no web view, so callers have to expect an empty
// size.
CGRect EPUBReadMainViewController::pageWebViewRect() const
{
    if (!pageViewController || pageViewController->viewControllers().empty()) return CGRectZero;
    auto page = std::dynamic_pointer_cast<EPUBPageViewController>(pageViewController->viewControllers().front());
    if (!page || !page->pageWebView) return CGRectZero;
    return page->pageWebView->bounds();
}

bool EPUBReadMainViewController::isFileExist(const std::string& path) { return EPUBParser::isFileExist(path); }

void EPUBReadMainViewController::showCatalog()
{
    showOrHideHeadAndFoot();
    auto screen =
        makeChildScreen<EPUBPageCatalogViewController>([](EPUBReadMainViewController& reader, const Json& answer) {
            // An answer without "pageRefIndex", such as an empty Json, leaves the reader where it
            // is. The 0 takes the place of the offset that a search result brings along, so the
            // jump goes to the start of the entry.
            if (answer.is_object() && answer.contains("pageRefIndex"))
                reader.gotoPageWithPageRefIndex(nw::integerValueOfJson(&answer["pageRefIndex"]), 0);
        });
    screen->view()->setBackgroundColor(UIColor::whiteColor());
    showDetailViewController(screen);
    // refresh comes last because the view() call above has loaded the screen's views by then.
    screen->refresh();
}

void EPUBReadMainViewController::showSearchText()
{
    showOrHideHeadAndFoot();
    // Cleared on opening; only a chosen result sets it to 1 again, so leaving the search without a
    // choice keeps it at 0.
    pageIsShowSearchResultText = 0;
    auto screen =
        makeChildScreen<EPUBPageSearchTextViewController>([](EPUBReadMainViewController& reader, const Json& answer) {
            if (!answer.is_object() || !answer.contains("searchResultIndex")) return;
            // The index comes from the answer and is checked against the list as it is now: with 3
            // results, -1 and 3 are both dropped.
            const auto index = nw::integerValueOfJson(&answer["searchResultIndex"]);
            std::optional<Json> record;
            {
                // The lock covers only the check and the copy. The jump below works on the copy,
                // so it does not run with the lock held and a change to the list cannot affect it.
                std::lock_guard lock(reader.searchResultLock);
                if (index >= 0 && static_cast<std::size_t>(index) < reader.arrSearchResult.size())
                    record = reader.arrSearchResult[static_cast<std::size_t>(index)];
            }
            if (record) {
                reader.pageIsShowSearchResultText = 1;
                reader.gotoPageWithPageRefIndex(nw::integerValueOfJson(&(*record)["PageRefIndex"]),
                                                nw::integerValueOfJson(&(*record)["OffYIndexInPage"]));
            }
        });
    screen->view()->setBackgroundColor(UIColor::whiteColor());
    showViewController(screen);
}

void EPUBReadMainViewController::showFileInfo()
{
    auto screen = makeChildScreen<EPUBFileInfoViewController>();
    screen->view()->setBackgroundColor(UIColor::whiteColor());
    screen->modalPresentationStyle = UIModalPresentationFormSheet;
    screen->modalTransitionStyle = UIModalTransitionStyleCrossDissolve;
    // The completion block holds the screen weakly and fills in its text once it is presented.
    std::weak_ptr<EPUBFileInfoViewController> shown = screen;
    presentViewController(screen, true, [shown] {
        if (auto info = shown.lock()) info->refresh();
    });
}

void EPUBReadMainViewController::showImagePreView(const Json& info)
{
    auto screen = makeChildScreen<EPUBImagePreViewController>();
    // Must be set before anything touches the screen's view, because its viewDidLoad reads info to
    // find the picture. That is why no background colour is set here through view(). Anything but
    // an object is replaced by an empty one, which shows no picture.
    screen->info = info.is_object() ? info : Json::object();
    screen->modalTransitionStyle = UIModalTransitionStyleCrossDissolve;
    presentViewController(screen, true);
}
