/*
 * Shows one page of one chapter: the chapter is laid out in a web view as pages side by side, and
 * the wanted one is scrolled into view. viewDidLoad builds the views, reads the chapter's HTML
 * with the reader's script and loads it. webViewDidFinishLoad then lays it out, counts its pages
 * when asked to, settles the page index, adds the marks and scrolls. A chapter that cannot be read
 * goes to showBlank instead, and both paths end by telling the reader with pageDidSettle. Page
 * counts are kept in the reader by chapter, and this object keeps its own position in
 * offYIndexInPage, counted from 0.
 */
#include "reader/viewer/epub_page_view_controller.hpp"

#include <cmath>

#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/screen.hpp"
#include "reader/book/book_files.hpp"
#include "reader/book/epub_parser.hpp"
#include "reader/viewer/epub_page_web_view.hpp"
#include "reader/viewer/epub_read_main_view_controller.hpp"
#include "reader/viewer/epub_search.hpp"

namespace {

constexpr CGFloat kLabelFontSize = 12;
constexpr CGFloat kTitleTopGap = 10;
constexpr CGFloat kNoticeFontSize = 16;

std::shared_ptr<UILabel> statusLabel(NSTextAlignment alignment)
{
    auto label = UIView::make<UILabel>();
    label->textColor = UIColor::grayColor();
    label->textAlignment = alignment;
    label->font = UIFont::systemFontOfSize(kLabelFontSize);
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

}  // namespace

// ---- UIViewController

void EPUBPageViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto reader = epubVC.lock();
    // The web view, the content view and the labels have clear backgrounds, so the theme's colour
    // set here is what shows until the chapter is loaded.
    if (reader) view()->setBackgroundColor(reader->UIColorFromRGBString(reader->currentTheme().bodycolor));
    // A page is made before its container gives it a frame: it is laid out for the screen, which
    // the reader fills, until its first layout pass.
    CGRect bounds = view()->bounds();
    if (bounds.size.width < 1 || bounds.size.height < 1) bounds = UIScreen::mainScreen()->bounds();
    view()->setFrame(bounds);
    customViewInit(bounds);
    // Stays hidden until webViewDidFinishLoad, so the text is not seen while it is loading.
    pageWebView->setHidden(true);
    addTaps();
    // A negative index stands for no chapter: the views exist, but nothing is loaded and the
    // reader is not told of a settled page.
    if (pageRefIndex < 0 || !reader) return;
    // The script depends on the web view's frame, which customViewInit has set by now, so the two
    // must stay in this order.
    if (reader->jsContent.empty()) reader->jsContent = reader->jsContentWithViewRect(pageWebView->frame());
    auto path = reader->pageURLWithPageRefIndex(pageRefIndex);
    auto parser = reader->epubParser.lock();
    std::optional<std::string> html;
    if (path && parser) html = parser->HTMLContentFromFile(*path, reader->jsContent);
    if (!html) {
        // A chapter too big to show gets a notice, while a missing or unreadable one stays empty.
        // Both are then counted as one blank page.
        if (path && EPUBParser::isChapterTooBig(*path)) {
            noticeLabel->setText(nw::reader::kChapterTooBigText);
            noticeLabel->setHidden(false);
        }
        showBlank();
        return;
    }
    pageWebView->loadHTMLString(*html, NSURL::fileURLWithPath(*path));
}

void EPUBPageViewController::viewWillLayoutSubviews() { resizeViews(view()->bounds()); }

void EPUBPageViewController::customViewInit(CGRect bounds)
{
    contentView = UIView::make<UIView>();
    contentView->setBackgroundColor(UIColor::clearColor());
    titleView = UIView::make<UIView>();
    statusView = UIView::make<UIView>();
    titleLabel = statusLabel(NSTextAlignmentLeft);
    timeStatusLabel = statusLabel(NSTextAlignmentLeft);
    pageStatusLabel = statusLabel(NSTextAlignmentRight);
    pageWebView = UIView::make<EPUBPageWebView>();
    pageWebView->parentVC = self<EPUBPageViewController>();
    pageWebView->setBackgroundColor(UIColor::clearColor());
    pageWebView->opaque = false;
    // Fingers must not scroll the web view, since the visible page is set by script in
    // gotoOffYInPageWithOffYIndex and a free scroll would leave it between two pages.
    pageWebView->scrollView()->setScrollEnabled(false);
    pageWebView->scrollView()->bounces = false;
    pageWebView->setDelegate(self<EPUBPageViewController>());
    noticeLabel = statusLabel(NSTextAlignmentCenter);
    noticeLabel->font = UIFont::systemFontOfSize(kNoticeFontSize);
    noticeLabel->numberOfLines = 0;
    noticeLabel->setHidden(true);
    titleView->addSubview(titleLabel);
    statusView->addSubview(timeStatusLabel);
    statusView->addSubview(pageStatusLabel);
    contentView->addSubview(titleView);
    contentView->addSubview(pageWebView);
    contentView->addSubview(statusView);
    contentView->addSubview(noticeLabel);
    view()->addSubview(contentView);
    // Gives the views their frames at once, without waiting for the first layout pass, because
    // viewDidLoad needs the web view's size right after this.
    resizeViews(bounds);
}

void EPUBPageViewController::resizeViews(CGRect bounds)
{
    // contentView is null until customViewInit has made it, so an early layout pass does nothing.
    if (bounds.size.width < 1 || bounds.size.height < 1 || !contentView) return;
    const CGRect content = CGRectMake(kSideInset, 0, bounds.size.width - 2 * kSideInset, bounds.size.height);
    contentView->setFrame(content);
    const CGFloat w = content.size.width;
    titleView->setFrame(CGRectMake(0, 0, w, kTitleHeight));
    titleLabel->setFrame(CGRectMake(0, kTitleTopGap, w, kTitleHeight - kTitleTopGap));
    statusView->setFrame(CGRectMake(0, content.size.height - kStatusHeight, w, kStatusHeight));
    timeStatusLabel->setFrame(CGRectMake(0, 0, w / 2, kStatusHeight));
    pageStatusLabel->setFrame(CGRectMake(w / 2, 0, w / 2, kStatusHeight));
    // The web view gets the height that the title and status lines leave, and the notice lies
    // exactly over it.
    pageWebView->setFrame(CGRectMake(0, kTitleHeight, w, content.size.height - kTitleHeight - kStatusHeight));
    noticeLabel->setFrame(pageWebView->frame());
}

void EPUBPageViewController::addTaps()
{
    // The view holds the recognizers and this object holds the view, so a strong pointer in their
    // handlers would close a cycle and keep the page alive.
    std::weak_ptr<EPUBPageViewController> weak = self<EPUBPageViewController>();
    doubleTap_ = UIGestureRecognizer::make<UITapGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& r) {
        auto self = weak.lock();
        // The point is taken in the web view's coordinates because it goes to elementFromPoint in
        // the page. The single tap below uses the whole view's, as its band is cut from the view's
        // bounds.
        if (self && r->state() == UIGestureRecognizerStateEnded) self->doubleTaped(r->locationInView(self->pageWebView));
    });
    doubleTap_->numberOfTapsRequired = 2;
    singleTap_ = UIGestureRecognizer::make<UITapGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& r) {
        auto self = weak.lock();
        if (self && r->state() == UIGestureRecognizerStateEnded) self->singleTaped(r->locationInView(self->view()));
    });
    // A single tap counts only once a double tap is ruled out. Otherwise the first tap on a
    // picture would also show or hide the bars.
    singleTap_->requireGestureRecognizerToFail(doubleTap_);
    for (const std::shared_ptr<UIGestureRecognizer>& r : {std::static_pointer_cast<UIGestureRecognizer>(singleTap_),
                                                          std::static_pointer_cast<UIGestureRecognizer>(doubleTap_)}) {
        r->delegate = self<EPUBPageViewController>();
        view()->addGestureRecognizer(r);
    }
}

// ---- UIWebViewDelegate

bool EPUBPageViewController::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest&, UIWebViewNavigationType)
{
    // Refuses navigation the chapter starts itself, such as a followed link, so the web view keeps
    // the chapter that pageRefIndex names.
    return !webView.navigationStartedByPage();
}

void EPUBPageViewController::webViewDidFinishLoad(UIWebView& webView)
{
    auto reader = epubVC.lock();
    if (!reader || pageRefIndex < 0) return;
    webView.setHidden(false);
    nw::reader::layOutAsPage(webView, reader->currentTextSize);
    // Pages are counted only on request, and after the layout, since scrollWidth depends on it.
    // The request is cleared afterwards, so a later load uses the stored count.
    if (calcPageOffy != 0) {
        const auto scrollWidth = nw::integerValue(webView.stringByEvaluatingJavaScriptFromString("document.documentElement.scrollWidth"));
        // A chapter that lays out no page still counts one (blank), so turning passes it.
        reader->setPageCount(pageRefIndex, std::max<std::int64_t>(1, nw::reader::pageCount(scrollWidth, webView.bounds().size.width)));
        calcPageOffy = 0;
    }
    const std::int64_t count = storedCount();
    // Needs the count stored just above. The result replaces the wanted index, so the marks, the
    // scroll and the status line work with the settled page.
    offYIndexInPage = nw::reader::settledPage(offYIndexInPage, count, isPrePage != 0);
    // With a count of 0 the last page would be -1 and the scroll offset negative, so marking and
    // scrolling are left out.
    if (count >= 1) {
        // The search's marks while its hits are shown, and every note of the chapter.
        if (reader->pageIsShowSearchResultText != 0 && !reader->currentSearchText.empty())
            pageWebView->highlightInSteps(reader->currentSearchText, nw::reader::kMarkingStepCharacters);
        for (const auto& note : reader->arrNotes)
            if (nw::integerValueOfJson(&note["PageRefIndex"]) == pageRefIndex)
                pageWebView->highlightInSteps(note.value("NoteContent", ""), nw::reader::kMarkingStepCharacters);
        gotoOffYInPageWithOffYIndex(offYIndexInPage, count);
    }
    // Set before the reader is told, so that it finds the page marked as laid out when
    // pageDidSettle runs.
    laidOut_ = true;
    reader->pageDidSettle(*this);
}

// ---- the page's own

std::int64_t EPUBPageViewController::storedCount() const
{
    auto reader = epubVC.lock();
    return reader ? reader->pageCountOfChapter(pageRefIndex) : 0;
}

void EPUBPageViewController::showBlank()
{
    auto reader = epubVC.lock();
    if (!reader) return;
    // The count is stored before refresh, which reads it back for the status line: a blank page
    // shows "1 / 1".
    reader->setPageCount(pageRefIndex, 1);
    calcPageOffy = 0;
    offYIndexInPage = 0;
    refresh();
    laidOut_ = true;
    reader->pageDidSettle(*this);
}

void EPUBPageViewController::refresh()
{
    auto reader = epubVC.lock();
    if (!reader) return;
    if (auto item = reader->catalogWithPageRef(pageRefIndex)) titleLabel->setText(item->value("text", ""));
    // The index counts from 0 and the label from 1, so index 2 of 10 pages reads "3 / 10". A
    // negative index is shown as the first page.
    pageStatusLabel->setText(std::to_string(std::max<std::int64_t>(offYIndexInPage, 0) + 1) + " / " +
                             std::to_string(storedCount()));
    timeStatusLabel->setText(reader->getTimeStringWithFormat("HH:mm"));
}

bool EPUBPageViewController::gotoOffYInPageWithOffYIndex(std::int64_t page, std::int64_t count)
{
    auto reader = epubVC.lock();
    // Pages lie side by side, each as wide as the web view: page 2 at a width of 320 starts at
    // 640. An index past the end is held to the last page, so 9 in a chapter of 4 pages gives 3 *
    // 320 = 960.
    const double x = static_cast<float>(static_cast<double>(std::min(page, count - 1)) * pageWebView->bounds().size.width);
    pageWebView->stringByEvaluatingJavaScriptFromString(" function pageScroll(xOffset){ window.scroll(xOffset,0); } ");
    pageWebView->stringByEvaluatingJavaScriptFromString("pageScroll(" + nw::reader::shortestNumber(x) + ")");
    if (reader) {
        const auto theme = reader->currentTheme();
        // The colours are applied on every call, so going to a page again also brings in a changed
        // theme. addCSSRule is not defined here and must already exist in the loaded page.
        pageWebView->stringByEvaluatingJavaScriptFromString("addCSSRule('body', 'background-color: " + theme.bodycolor + ";')");
        pageWebView->stringByEvaluatingJavaScriptFromString("addCSSRule('h1', 'color: " + theme.textcolor + ";')");
        pageWebView->stringByEvaluatingJavaScriptFromString("addCSSRule('p', 'color: " + theme.textcolor + ";')");
    }
    refresh();
    return true;
}

std::optional<std::string> EPUBPageViewController::getContentFromPoint(CGPoint point)
{
    auto reader = epubVC.lock();
    if (!reader) return std::nullopt;
    const std::string at = nw::reader::shortestNumber(point.x) + ", " + nw::reader::shortestNumber(point.y);
    const std::string tag = pageWebView->stringByEvaluatingJavaScriptFromString("document.elementFromPoint(" + at + ").tagName");
    // The tag name is put in upper case first because an XHTML document reports it as written,
    // "img", and an HTML one as "IMG". Anything but a picture gives no path.
    if (nw::uppercaseString(tag) != "IMG") return std::nullopt;
    const std::string src = pageWebView->stringByEvaluatingJavaScriptFromString("document.elementFromPoint(" + at + ").src");
    // Turns the picture's address into a file of the book folder. When that gives nothing, the
    // double tap has no effect.
    auto file = nw::reader::fileInsideBook(reader->bookFolder(), reader->bookFolder(), src);
    if (!file) return std::nullopt;
    return file->string();
}

void EPUBPageViewController::addNote(const std::string& text)
{
    auto reader = epubVC.lock();
    if (!reader) return;
    // The note is kept with its chapter and page as strings, and webViewDidFinishLoad finds it
    // again by the chapter number to mark its text.
    reader->keepNote({{"PageRefIndex", std::to_string(pageRefIndex)},
                      {"OffYIndexInPage", std::to_string(offYIndexInPage)},
                      {"NoteContent", text}});
    reader->refreshPageViewController();
}

void EPUBPageViewController::singleTaped(CGPoint location)
{
    // The band leaves out kTapMargin at the left and right edges but keeps the full height. Taps
    // in those side strips do not touch the bars.
    const CGRect band = CGRectInset(view()->bounds(), kTapMargin, 0);
    if (!CGRectContainsPoint(band, location)) return;
    if (auto reader = epubVC.lock()) reader->showOrHideHeadAndFoot();
}

void EPUBPageViewController::doubleTaped(CGPoint location)
{
    auto path = getContentFromPoint(location);
    if (!path) return;
    if (auto reader = epubVC.lock()) reader->showImagePreView({{"imgFileFullPath", *path}});
}
