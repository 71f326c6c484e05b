/*
 * Loads pages, draws them, and carries taps, typing and scripts between the client, the page and
 * the screen. A load runs from navigate(), which asks the delegate on a later turn of the run
 * loop, to finishLoad(), which replaces the page, and ends in completeLoad() or failLoad(). A
 * generation number marks the current load, so that callbacks of an earlier one drop out.
 * WebDocumentView paints the boxes of the page's layout and fetches their pictures. After scripts,
 * resizes and new picture sizes, syncScrollView() brings the scroll view and the control editor
 * back in line with the layout.
 */
#include "platform/core/weak_call.hpp"
#include "platform/web/web_view.hpp"

#include <cmath>

#include "platform/core/text.hpp"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/context.hpp"
#include "platform/graphics/image_cache.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/menu.hpp"
#include "platform/ui/pasteboard.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/text_view.hpp"
#include "platform/ui/window.hpp"
#include "platform/web/form_controls.hpp"
#include "platform/web/script_engine.hpp"
#include "platform/web/select_sheet.hpp"
#include "platform/web/web_origin.hpp"
#include "platform/web/web_page.hpp"

namespace {

// The selection's light blue behind the selected text.
constexpr double kWebSelectionAlpha = 0.35;
// A text box longer than this (UTF-16 units) is drawn a part at a time: the lines being drawn.
constexpr std::size_t kLongWebText = 4000;

std::mutex allowListMutex;
// Gives out the list without locking: the caller holds allowListMutex for as long as it uses the
// reference.
std::vector<nw::WebOrigin>& allowList()
{
    static std::vector<nw::WebOrigin> origins;
    return origins;
}

// Replaces the characters that could end a text or a double-quoted attribute. Going byte by byte
// is enough for UTF-8, whose longer sequences have no ASCII bytes in them. Single quotes stay, so
// the result does not fit a single-quoted attribute.
std::string escapeHTML(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

}  // namespace

// ---- scroll view and page drawing

namespace nw {

void WebScrollView::didScroll()
{
    // The page hears of the offset first, so that code run by the base class finds the page's own
    // scroll offset up to date.
    if (offsetChanged_) offsetChanged_(contentOffset());
    UIScrollView::didScroll();
}

// The largest width and the largest height at which the page shows the picture, each taken by
// itself: boxes of 100 by 50 and 60 by 80 give 100 by 80, so that one decoded picture serves both.
// Zero asks for the whole picture; it also comes back when there is no layout or no box shows this
// source.
CGSize WebDocumentView::drawnSize(const std::string& src) const
{
    auto webView = webView_.lock();
    const PageLayout* layout = webView ? webView->pageLayout() : nullptr;
    if (!layout) return CGSizeZero;
    CGSize drawn = CGSizeZero;
    for (const LayoutBox& box : layout->boxes) {
        if (box.kind != LayoutBox::Kind::Image || box.src != src) continue;
        // Laid out before its own size is known: the picture is needed whole to give that size.
        if (box.rect.size.width <= 0 || box.rect.size.height <= 0) return CGSizeZero;
        drawn = CGSizeMake(std::max(drawn.width, box.rect.size.width), std::max(drawn.height, box.rect.size.height));
    }
    return drawn;
}

bool WebDocumentView::onScreen(const std::string& src) const
{
    auto webView = webView_.lock();
    const PageLayout* layout = webView ? webView->pageLayout() : nullptr;
    auto shownIn = window();
    // When the place cannot be told the answer is yes, so that the picture is decoded at once and
    // not put off.
    if (!layout || !shownIn) return true;
    // The page may lie in a scroll view of its own or, laid out whole, in the screen's.
    const CGRect shown = shownIn->bounds();
    for (const LayoutBox& box : layout->boxes)
        if (box.kind == LayoutBox::Kind::Image && box.src == src &&
            CGRectIntersectsRect(convertRectToView(box.rect, shownIn), shown))
            return true;
    return false;
}

void WebDocumentView::decode(const std::string& src, Picture& entry, CGSize drawn)
{
    entry.image = entry.bytes.empty() ? nullptr : DecodedImageCache::shared().imageForData(src, entry.bytes, drawn);
    // A size of zero here marks a picture decoded whole, which picture() has no need to decode
    // again for a larger box.
    entry.decodedFor = drawn;
    // Bytes that gave no picture are dropped, so that picture() does not try them again at each
    // drawing. The entry itself stays, and keeps the address from being loaded once more.
    if (!entry.image) entry.bytes.clear();
}

// Gives the picture as far as it is in, or null while it is on its way or when it failed. The
// first call for an address makes its entry and starts the load; later calls find the entry and
// load nothing, whatever became of the first.
std::shared_ptr<UIImage> WebDocumentView::picture(const std::string& src, CGSize drawn)
{
    auto found = pictures_.find(src);
    if (found != pictures_.end()) {
        Picture& kept = found->second;
        // In, and put off until it is drawn.
        if (!kept.image && kept.settled && !kept.bytes.empty()) {
            decode(src, kept, drawn);
            return kept.image;
        }
        // Kept smaller than it is now drawn (the page laid out again wider): decoded afresh.
        const CGSize was = kept.decodedFor;
        // The half unit of slack keeps rounding from causing a new decode. A picture kept for 100
        // by 80 and now drawn at 150 by 60 is decoded for 150 by 80, so that two boxes of
        // different shape do not make it go back and forth between their sizes.
        if (kept.image && was.width > 0 && was.height > 0 &&
            (drawn.width > was.width + 0.5 || drawn.height > was.height + 0.5))
            decode(src, kept, CGSizeMake(std::max(drawn.width, was.width), std::max(drawn.height, was.height)));
        return kept.image;
    }
    Picture& entry = pictures_[src];
    auto url = NSURL::URLWithString(src);
    const std::string scheme = url ? nw::asciiLowercase(url->scheme()) : "";
    // A file is read on the spot, so its entry is settled before this returns and pictureSettled()
    // is not called for it. A file that does not open leaves no bytes, which decode() turns into
    // no picture.
    if (url && url->isFileURL()) {
        std::ifstream file(url->path(), std::ios::binary);
        std::ostringstream content;
        if (file) content << file.rdbuf();
        entry.bytes = content.str();
        entry.settled = true;
        decode(src, entry, drawn);
        return entry.image;
    }
    if (scheme != "http" && scheme != "https") {
        // Settled without a picture, so that naturalSize() can answer zero by zero and the page
        // does not wait for this address.
        entry.settled = true;
        return nullptr;
    }
    // Through the web image loader; drawn once it is in, and the web view hears of it either way.
    // It is decoded at the size the page lays it out, when the page gives that size.
    std::weak_ptr<WebDocumentView> weak = sharedAs<WebDocumentView>();
    WebImageManager::shared().loadImage({}, src, [weak, src, page = page_](const WebImageRef& loaded, const std::optional<WebImageError>&,
                                                                           ImageCacheType, const std::string&) {
        auto self = weak.lock();
        // page_ counts the pages shown in this view. Without the comparison, an answer for the
        // former page would put its picture among those of the present one.
        if (!self || self->page_ != page) return;
        Picture& in = self->pictures_[src];
        in.bytes = loaded ? loaded->data : std::string();
        in.settled = true;
        // One the page still waits on for its own size is decoded at once; one off the screen when
        // it is first drawn (a long article's later pictures may never be).
        const CGSize drawn = self->drawnSize(src);
        if (drawn.width <= 0 || drawn.height <= 0 || self->onScreen(src)) self->decode(src, in, drawn);
        if (!in.bytes.empty()) self->setNeedsDisplay();
        // Told last, since the layout made there asks naturalSize(), which needs the entry
        // settled. A failed load is told as well, so that the page stops waiting for it.
        if (auto webView = self->webView_.lock()) webView->pictureSettled(src);
    });
    return nullptr;
}

void WebDocumentView::ask(const std::string& src, CGSize drawn)
{
    auto found = pictures_.find(src);
    // An entry without a picture is on its way, has failed, or is put off until it is drawn. It is
    // left alone, since picture() would decode a put-off one too early. One with a picture goes
    // through, and may be decoded larger.
    if (found == pictures_.end() || found->second.image) picture(src, drawn);
}

// Called from the page's layout. No value means that the picture is still on its way and the box
// has to wait; zero by zero means that none will come. Asking also starts the load, since
// picture() makes the entry that the next lines read.
std::optional<CGSize> WebDocumentView::naturalSize(const std::string& src)
{
    auto image = picture(src);
    if (!pictures_[src].settled) return std::nullopt;
    // Laid out at its own size: kept whole, so that the size it gives is the picture's.
    Picture& entry = pictures_[src];
    if (image && entry.decodedFor.width > 0 && entry.decodedFor.height > 0) {
        decode(src, entry, CGSizeZero);
        image = entry.image;
    }
    return image ? image->size() : CGSizeMake(0, 0);
}

void WebDocumentView::forgetPictures()
{
    pictures_.clear();
    // Raised together with the clearing, so that the answers still on their way are recognised in
    // picture() as belonging to a former page.
    ++page_;
}

void WebDocumentView::drawRect(CGRect rect)
{
    auto webView = webView_.lock();
    CGContextRef context = UIGraphicsGetCurrentContext();
    const PageLayout* layout = webView ? webView->pageLayout() : nullptr;
    if (!context || !layout) return;
    std::optional<UIColor> canvas = parseCssColor(layout->backgroundColor);
    // Without a background colour of its own the page is white, but a web view that is not opaque
    // lets what lies behind it show through.
    if (!canvas && webView->opaque) canvas = UIColor::whiteColor();
    if (canvas) {
        context->setFillColor(*canvas);
        context->fillRect(rect);
    }
    // Only what lies in the part being drawn (the scroll view clips to what it shows).
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(context->cairo(), &x1, &y1, &x2, &y2);
    const CGRect visible = CGRectIntersection(rect, CGRectMake(x1, y1, x2 - x1, y2 - y1));
    // Boxes are painted in the layout's order, so a later box covers an earlier one where they
    // overlap.
    for (const LayoutBox& box : layout->boxes) {
        if (!CGRectIntersectsRect(box.rect, visible)) continue;
        switch (box.kind) {
        case LayoutBox::Kind::Block:
            if (auto colour = parseCssColor(box.background)) {
                context->setFillColor(*colour);
                context->fillRect(box.rect);
            }
            break;
        case LayoutBox::Kind::Image:
            // A picture put off because it was off the screen is decoded here, when its box is
            // first drawn. Until a picture is in, and also when it failed, its box is a light
            // grey.
            if (auto image = picture(box.src, box.rect.size)) {
                context->drawUIImage(*image, box.rect);
            } else {
                context->setFillColor(UIColor::colorWithWhite(0.9, 1));
                context->fillRect(box.rect);
            }
            break;
        case LayoutBox::Kind::Control:
            // The last argument is true for the control whose text the native editor is showing at
            // the same place.
            drawFormControl(*context, box, box.node && box.node == webView->editing_);
            break;
        case LayoutBox::Kind::Text: {
            NSMutableAttributedString text = attributedTextOf(box);
            // The range was measured on the text as it was when selected. A script may have
            // shortened the text since, and a range reaching past the end is left undrawn.
            if (const auto& selection = webView->selection_; selection && selection->block == box.node &&
                                                              selection->range.location + selection->range.length <= text.length())
                text.addAttribute(NSBackgroundColorAttributeName,
                                  UIColor::colorWithRed(0.2, 0.5, 1.0, kWebSelectionAlpha), selection->range);
            TextLayoutOptions options;
            options.font = box.font;
            options.width = std::max<CGFloat>(1, box.wrapWidth);
            // A text cut by a column shows its lines from `firstLine` on: the text is placed so that
            // that line starts at the box's top, and cut to the box. A line taller than its font has
            // the room to spare half above and half below the text.
            const CGFloat natural = realTextEngine().metrics(box.font).lineHeight;
            // A line height of 30 over a font's own 20 gives a lift of 5, by which the text is
            // drawn higher. A line tighter than its font gets none.
            const CGFloat lift = box.lineHeight > natural ? (box.lineHeight - natural) / 2 : 0;
            CGFloat skipped = 0, from = 0;
            std::optional<NSMutableAttributedString> part;
            // Laying the text out here costs a pass of its own, so a short text that starts at its
            // first line goes straight to the drawing.
            if (box.firstLine > 0 || text.length() > kLongWebText) {
                const TextLayoutResult laid = realTextEngine().layout(text, options);
                const auto first = static_cast<std::size_t>(box.firstLine);
                if (first < laid.lines.size()) skipped = laid.lines[first].rect.origin.y;
                // A long text hands the engine only its lines in the part being drawn, and one more
                // on each side (Pango paints each run of each line it is given a colour for from
                // the start of the colours' list, so a paragraph of many colours drawn whole costs
                // the square of them).
                const CGFloat top = box.rect.origin.y - skipped - lift;
                std::size_t a = laid.lines.size(), b = first;
                for (std::size_t k = first; text.length() > kLongWebText && k < laid.lines.size(); ++k) {
                    const CGRect& line = laid.lines[k].rect;
                    if (top + line.origin.y > CGRectGetMaxY(visible)) break;
                    if (top + line.origin.y + line.size.height < CGRectGetMinY(visible)) continue;
                    a = std::min(a, k);
                    b = k + 1;
                }
                if (a < b) {
                    // The extra line above is taken only within this box: what comes before its
                    // first line belongs to an earlier column.
                    a = a > first ? a - 1 : a;
                    b = std::min(b + 1, laid.lines.size());
                    const std::size_t start = laid.lines[a].range.location;
                    const TextLine& last = laid.lines[b - 1];
                    part = NSMutableAttributedString(
                        text.attributedSubstringFromRange({start, last.range.location + last.range.length - start}));
                    from = laid.lines[a].rect.origin.y;
                    // The part's first line is no paragraph's first line: no first-line indent.
                    if (a > 0 && part->length() > 0)
                        if (auto style = part->attribute(NSParagraphStyleAttributeName, 0))
                            if (auto* paragraph = std::get_if<NSParagraphStyle>(&*style);
                                paragraph && paragraph->firstLineHeadIndent != 0) {
                                NSParagraphStyle flush = *paragraph;
                                flush.firstLineHeadIndent = 0;
                                part->addAttribute(NSParagraphStyleAttributeName, flush, {0, part->length()});
                            }
                }
            }
            context->saveGState();
            // One unit of slack at the sides leaves room for glyphs that reach a little over the
            // edge. Above and below the cut is exact, since the neighbouring lines of a text split
            // over columns must not show.
            context->clipToRect(CGRectMake(box.wrapX - 1, box.rect.origin.y, options.width + 2, box.rect.size.height));
            drawText(*context, part ? *part : text,
                     CGRectMake(box.wrapX, box.rect.origin.y - skipped + from - lift, options.width,
                                skipped - from + lift + box.rect.size.height + 1),
                     options);
            context->restoreGState();
            break;
        }
        }
    }
}

}  // namespace nw

// These settings are shared by the web views. After this no origin is on the script allow-list. A
// page already in keeps the script budget and the permission it was given in finishLoad().
void nw::resetWebViewSettings()
{
    UIWebView::setScriptOriginAllowList({});
    setDefaultScriptStepBudget(kDefaultScriptStepBudget);
    setScriptClock({});
}

// ---- requests

std::optional<NSURLRequest> NSURLRequest::requestWithString(std::string_view text)
{
    auto url = NSURL::URLWithString(text);
    if (!url) return std::nullopt;
    return NSURLRequest(*url);
}

void NSURLRequest::setValue(std::string value, std::string field)
{
    // Names are compared without regard to case, so setting content-type replaces the value of
    // Content-Type, which keeps its place and its spelling. There is thus no second header added
    // for the same name.
    for (auto& [name, old] : allHTTPHeaderFields)
        if (nw::asciiLowercase(name) == nw::asciiLowercase(field)) {
            old = std::move(value);
            return;
        }
    allHTTPHeaderFields.emplace_back(std::move(field), std::move(value));
}

// ---- the web view

UIWebView::UIWebView() = default;

UIWebView::~UIWebView()
{
    // The timer, the request and the script context can each outlive the view, so they are cut off
    // from it here.
    if (pictureLimit_) nw::RunLoop::main().cancel(pictureLimit_);
    if (task_) task_->cancel();
    if (context_) context_->detach();
}

void UIWebView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    scrollView_ = UIView::make<nw::WebScrollView>(CGRectMake(0, 0, frame.size.width, frame.size.height));
    scrollView_->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    // The closures made here are kept by objects that this view owns, so strong pointers in them
    // would form cycles.
    std::weak_ptr<UIWebView> weak = weakSelf();
    scrollView_->offsetChanged_ = [weak](CGPoint offset) {
        // The member's scrolling reaches the page here; a script's scrolling goes the other way,
        // in syncScrollView(). scrollTo() clamps, so while the scroll view bounces past its edge
        // the page stays at its limit.
        if (auto self = weak.lock(); self && self->page_) self->page_->scrollTo(offset);
    };
    addSubview(scrollView_);
    documentView_ = UIView::make<nw::WebDocumentView>(CGRectZero);
    documentView_->webView_ = weak;
    scrollView_->addSubview(documentView_);
    scrollView_->setDelegate(std::static_pointer_cast<UIWebView>(shared_from_this()));
    std::string registered = NSUserDefaults::standardUserDefaults().stringForKey("UserAgent");
    // Read once, when the view is made: a later change of the registered default does not reach
    // this view.
    userAgent_ = registered.empty() ? systemUserAgent() : registered;
    selectPress_ = UIGestureRecognizer::make<UILongPressGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& r) {
        auto self = weak.lock();
        // A long press goes on reporting as the finger moves and lifts; its beginning alone
        // selects, so one press opens one menu.
        if (self && r->state() == UIGestureRecognizerStateBegan) self->selectSentenceAtPoint(r->locationInView(self));
    });
    addGestureRecognizer(selectPress_);
}

std::weak_ptr<UIWebView> UIWebView::weakSelf() { return std::static_pointer_cast<UIWebView>(shared_from_this()); }

std::string UIWebView::systemUserAgent()
{
    return "Mozilla/5.0 (Linux; Nearwell) AppleWebKit/605.1.15 (KHTML, like Gecko) Mobile";
}

void UIWebView::setScriptOriginAllowList(const std::vector<std::string>& entries)
{
    // Parsed before the lock is taken, so that the lock is held just for the move.
    std::vector<nw::WebOrigin> origins = nw::webOriginsOfEntries(entries);
    std::lock_guard lock(allowListMutex);
    allowList() = std::move(origins);
}

bool UIWebView::isScriptOriginAllowed(std::string_view address)
{
    // Scheme, host and port must all match: the entry paper.example covers http on 80 and https on
    // 443, but not the same host on 8080. An address without an origin, such as about:blank or a
    // file, is not allowed.
    auto origin = nw::webOriginOf(address);
    if (!origin) return false;
    std::lock_guard lock(allowListMutex);
    return std::find(allowList().begin(), allowList().end(), *origin) != allowList().end();
}

void UIWebView::loadRequest(const NSURLRequest& request)
{
    Navigation navigation;
    navigation.request = request;
    navigate(std::move(navigation));
}

void UIWebView::loadHTMLString(const std::string& html, const std::optional<NSURL>& baseURL)
{
    Navigation navigation;
    // Without a base address the request stays empty, and navigate() puts about:blank in its
    // place.
    if (baseURL) navigation.request = NSURLRequest(*baseURL);
    navigation.html = html;
    navigate(std::move(navigation));
}

void UIWebView::reload()
{
    if (history_.empty()) return;
    Navigation navigation;
    navigation.request = history_[historyIndex_].request;
    navigation.html = history_[historyIndex_].html;
    navigation.type = UIWebViewNavigationTypeReload;
    // With its own index the entry is shown again in place, where finishLoad() would otherwise add
    // a new one. The stored text goes along, so a page loaded from a string comes back from that
    // string.
    navigation.historyIndex = historyIndex_;
    navigate(std::move(navigation));
}

void UIWebView::stopLoading()
{
    // Raised first: whatever is still queued or fetched for the old load compares its own number
    // with this one and does nothing.
    ++generation_;
    clientLoadPending_ = false;
    if (task_) {
        // Moved out before cancel(), so that a callback run from there finds no current task. The
        // delegate is not told of a stop.
        auto task = std::move(task_);
        task->cancel();
    }
    finishPending_.reset();
    if (pictureLimit_) nw::RunLoop::main().cancel(std::exchange(pictureLimit_, 0));
    loading_ = false;
}

bool UIWebView::canGoBack() const { return !history_.empty() && historyIndex_ > 0; }

bool UIWebView::canGoForward() const { return !history_.empty() && historyIndex_ + 1 < history_.size(); }

void UIWebView::goBack()
{
    if (!canGoBack()) return;
    Navigation navigation;
    navigation.request = history_[historyIndex_ - 1].request;
    navigation.html = history_[historyIndex_ - 1].html;
    navigation.type = UIWebViewNavigationTypeBackForward;
    // The view's own index moves in finishLoad(), once the page is in. A load that is refused or
    // fails therefore leaves the history where it was.
    navigation.historyIndex = historyIndex_ - 1;
    navigate(std::move(navigation));
}

void UIWebView::goForward()
{
    if (!canGoForward()) return;
    Navigation navigation;
    navigation.request = history_[historyIndex_ + 1].request;
    navigation.html = history_[historyIndex_ + 1].html;
    navigation.type = UIWebViewNavigationTypeBackForward;
    navigation.historyIndex = historyIndex_ + 1;
    navigate(std::move(navigation));
}

// Checks what the page may ask for, then posts the rest to the main run loop. So neither the
// delegate nor the end of the old load runs inside the caller, which may be a script of the very
// page that is to go.
void UIWebView::navigate(Navigation navigation)
{
    std::weak_ptr<UIWebView> weak = weakSelf();
    const std::string scheme = navigation.request ? nw::asciiLowercase(navigation.request->URL().scheme()) : "about";
    if (navigation.fromPage) {
        if (scheme == "javascript") {
            NSLog("web: a page address with a script was not run");
            return;
        }
        // A page that is itself a file may go on to other files; what counts is the current
        // request.
        if (scheme == "file" && !(current_ && current_->URL().isFileURL())) {
            NSLog("web: a page that is not a file asked for a file address; refused");
            return;
        }
    }
    // The page's own navigations replace one another until one starts, and one of the client's
    // drops those still waiting: a handler that sends a form a thousand times sends it once. The
    // client's load wins: once it is asked, the page on its way out navigates no more until the
    // client's page is in (or its load is refused, fails or is stopped). A frame's address only
    // asks the delegate (a message bridge rings through one): it replaces nothing and is not
    // replaced.
    const bool byClient = !navigation.fromPage && !navigation.frame;
    if (navigation.fromPage && !navigation.frame && (clientNavigationsWaiting_ > 0 || clientLoadPending_)) {
        NSLog("web: the page asked for a navigation while the client's load was on its way; dropped");
        return;
    }
    std::uint64_t asked = 0;
    if (!navigation.frame) {
        // Each request gets the next number, and a page's request starts just if its number is
        // still the latest. Of three asked in one script, numbered 1 to 3, the first two find the
        // count at 3 and drop out. The client's requests raise the count too, but keep 0 for
        // themselves and so are not dropped by this test.
        ++navigationsAsked_;
        if (navigation.fromPage) asked = navigationsAsked_;
    }
    // Counts the client's requests still in the queue; each is taken off as its closure starts.
    // Once the delegate has agreed, clientLoadPending_ takes over, until the load is in, fails or
    // is stopped.
    if (byClient) ++clientNavigationsWaiting_;
    nw::RunLoop::main().post([weak, asked, byClient, scheme, navigation = std::move(navigation)]() mutable {
        auto self = weak.lock();
        if (!self) return;
        if (byClient) --self->clientNavigationsWaiting_;
        if (asked != 0 && asked != self->navigationsAsked_) return;  // replaced before it started
        NSURLRequest request = navigation.request.value_or(NSURLRequest(*NSURL::URLWithString("about:blank")));
        if (auto delegate = self->delegate()) {
            // The former value is put back afterwards and not simply false, so that one question
            // asked inside another leaves the outer one's flag right.
            const bool asking = std::exchange(self->askingForPage_, navigation.fromPage);
            const bool proceed = delegate->shouldStartLoadWithRequest(*self, request, navigation.type);
            self->askingForPage_ = asking;
            if (!proceed) return;
        }
        if (navigation.frame) return;  // frames show nothing here; asking the delegate was the point
        // Handed to the application before stopLoading() is reached, so the page shown and a load
        // under way are left as they are.
        if (scheme == "tel" || scheme == "sms" || scheme == "mailto") {
            if (auto application = UIApplication::sharedApplication())
                application->openURL(request.URL().absoluteString());
            return;
        }
        bool loadsText = navigation.html.has_value();
        // Text given by the client is shown whatever the scheme of its base address, so the test
        // is for pages that must be fetched.
        if (!loadsText && scheme != "http" && scheme != "https" && scheme != "file" && scheme != "about") {
            unsigned generation = self->generation_;
            self->failLoad(generation, nw::HttpError{kUnsupportedURL, "unsupported URL: " + request.URL().absoluteString()});
            return;
        }
        // A new main-frame load replaces whatever was loading.
        self->stopLoading();
        // Read after stopLoading(), which raises it. The later callbacks of this load carry this
        // number.
        unsigned generation = self->generation_;
        self->loading_ = true;
        self->clientLoadPending_ = byClient;
        self->current_ = request;
        if (auto delegate = self->delegate()) delegate->webViewDidStartLoad(*self);
        // The delegate may have called stopLoading() from its callback; this load is then over
        // before anything was fetched.
        if (self->generation_ != generation) return;
        std::string url = request.URL().absoluteString();
        if (loadsText) {
            std::string html = *navigation.html;
            // Posted although the text is at hand, so that the delegate does not hear of the
            // finish from within the call that told it of the start.
            nw::RunLoop::main().post(nw::weakCall(weak, &UIWebView::finishLoad, generation, navigation, html, url));
            return;
        }
        if (scheme == "about") {
            nw::RunLoop::main().post(nw::weakCall(weak, &UIWebView::finishLoad, generation, navigation, "", url));
            return;
        }
        if (scheme == "file") {
            std::ifstream file(request.URL().path(), std::ios::binary);
            std::ostringstream content;
            // Tells whether the file opened. The state of content is not asked, because streaming
            // an empty file sets its fail bit; an empty file thus counts as read and gives an
            // empty page.
            bool read = file && (content << file.rdbuf(), true);
            nw::RunLoop::main().post([weak, generation, navigation, url, read, html = content.str()] {
                auto self = weak.lock();
                if (!self) return;
                if (read) {
                    self->finishLoad(generation, navigation, html, url);
                } else {
                    self->failLoad(generation, nw::HttpError{kFileDoesNotExist, "file does not exist: " + url});
                }
            });
            return;
        }
        nw::HttpRequest http;
        http.method = request.HTTPMethod;
        http.url = url;
        http.headers = request.allHTTPHeaderFields;
        http.body = request.HTTPBody;
        http.timeout = request.timeoutInterval;
        // A User-Agent that the request names itself is kept.
        if (http.header("User-Agent").empty()) http.setHeader("User-Agent", self->userAgent_);
        self->task_ = nw::startRequest(std::move(http), [weak, generation, navigation](nw::HttpResult result) {
            auto self = weak.lock();
            // Compared before task_ is touched, which by now may hold the request of a newer load.
            if (!self || self->generation_ != generation) return;
            self->task_.reset();
            if (result.failed()) {
                self->failLoad(generation, *result.error);
                return;
            }
            const nw::HttpResponse& response = *result.response;
            std::string mime = response.mimeType();
            std::string html;
            // A picture or a plain text is wrapped in a small page. What goes into it is escaped,
            // so that markup in a text shows as text and is not parsed.
            if (mime.rfind("image/", 0) == 0) {
                html = "<html><body><img src=\"" + escapeHTML(response.url) + "\"></body></html>";
            } else if (mime == "text/plain") {
                html = "<html><body><pre>" + escapeHTML(response.body) + "</pre></body></html>";
            } else {
                html = response.body;
            }
            // The address that the response reports is preferred to the one asked for, since
            // relative addresses and the permission to run scripts are worked out from it.
            self->finishLoad(generation, navigation, html, response.url.empty() ? navigation.request->URL().absoluteString() : response.url);
        });
    });
}

void UIWebView::failLoad(unsigned generation, nw::HttpError error)
{
    if (generation != generation_) return;
    loading_ = false;
    clientLoadPending_ = false;
    // A load that had started set current_ to its own request, so this goes back to that of the
    // page still shown. Before any page is in there is nothing to go back to.
    if (!history_.empty()) current_ = history_[historyIndex_].request;
    NSLog("web: load failed (%d): %s", error.code, error.description.c_str());
    if (auto delegate = this->delegate()) delegate->didFailLoadWithError(*this, error);
}

// Puts the new page in place in a fixed order. The old page's editor, context, engine, pictures
// and selection go first; the new page, its context and its history entry follow; its scripts run
// after that, when all they may call on is there.
void UIWebView::finishLoad(unsigned generation, Navigation navigation, const std::string& html, const std::string& url)
{
    if (generation != generation_) return;
    clientLoadPending_ = false;
    // A control edited on the old page goes with it, without its events.
    if (auto editor = std::exchange(editor_, nullptr)) {
        // Both members are empty before the editor gives up the focus. Resigning calls
        // endControlEditing(), which would otherwise fire a change event into the page that is
        // leaving.
        editing_.reset();
        if (editor->isFirstResponder()) editor->resignFirstResponder();
        editor->removeFromSuperview();
    }
    // The old page goes first: its engine refers to it.
    if (context_) context_->detach();
    engine_.reset();
    documentView_->forgetPictures();
    selection_.reset();
    auto document = nw::HtmlDocument::parse(html, url == "about:blank" ? "" : url);
    page_ = std::make_unique<nw::WebPage>(document, bounds().size);
    // The height override and the selected text are kept in the view as well, so that what the
    // client set before the load holds for the new page.
    page_->contentHeightOverride = heightOverride_;
    page_->selection = selectedText_;
    if (imageSizeProvider) {
        // Copied for this page: a provider set later counts from the next load on.
        auto provider = imageSizeProvider;
        page_->imageSize = [provider](const nw::HtmlNode&, const std::string& src) { return provider(src); };
    }
    std::weak_ptr<nw::WebDocumentView> documentView = documentView_;
    page_->naturalImageSize = [documentView](const std::string& src) -> std::optional<CGSize> {
        auto view = documentView.lock();
        // With the view gone the answer is zero by zero and not no value, which would leave the
        // layout waiting for a picture.
        return view ? view->naturalSize(src) : CGSizeMake(0, 0);
    };
    loadedHTML_ = html;

    std::string host;
    if (auto parsed = NSURL::URLWithString(url)) host = parsed->host();
    // Settled once for the page and handed to its context as a plain flag, so a later change of
    // the allow-list does not reach a page already in.
    const bool allowed = isScriptOriginAllowed(url);

    std::weak_ptr<UIWebView> weak = weakSelf();
    engineHost_ = {};
    engineHost_.userAgent = userAgent_;
    engineHost_.pageScripts = pageScriptsEnabled;
    engineHost_.navigate = [weak](const std::string& target, bool frame) {
        if (auto self = weak.lock()) self->pageNavigation(target, frame, UIWebViewNavigationTypeOther);
    };
    engineHost_.submitForm = [weak](int formId) {
        auto self = weak.lock();
        if (!self || !self->page_) return;
        // The flag is set while clickElement() or fireMemberEvent() runs the page's handlers. A
        // script that sends a form while the page loads finds it false and is refused.
        if (!self->memberAction_) {
            NSLog("web: a page's script sent a form without the member's action; not sent");
            return;
        }
        if (auto form = self->page_->document()->node(formId)) self->submitForm(form, nullptr);
    };
    engineBudget_ = nw::defaultScriptStepBudget();
    auto context = std::make_shared<JSContext>(host, allowed, [weak](const std::string& script, std::string* error) {
        auto self = weak.lock();
        nw::PageScriptEngine* engine = self ? self->scriptEngine() : nullptr;
        if (!engine) return JSValue();
        nw::ScriptOutcome outcome = engine->evaluate(script, nw::PageScriptEngine::Source::Client);
        // Done for a failed script too, since it may have changed the document before it threw.
        self->syncScrollView();
        if (!outcome.ok) {
            if (error) *error = outcome.error.toString();
            if (self->context_) self->context_->reportException(outcome.error);
            return JSValue();
        }
        return outcome.value;
    });
    // Weak, so that the host's functions do not keep the context alive after its page has gone.
    std::weak_ptr<JSContext> weakContext = context;
    engineHost_.callNative = [weakContext](const std::string& name, std::vector<JSValue> arguments) {
        auto context = weakContext.lock();
        return context && context->callFromPage(name, std::move(arguments));
    };
    engineHost_.reportError = [weakContext](const JSValue& error) {
        if (auto context = weakContext.lock()) context->reportException(error);
    };
    // The engine is made when the page or the client first runs a script (see scriptEngine()); a
    // function set before then is defined when it is made.
    context->onFunctionAdded = [weak](const std::string& name) {
        if (auto self = weak.lock(); self && self->engine_) self->engine_->defineNativeFunction(name);
    };
    context_ = context;

    // History.
    HistoryEntry entry{navigation.request, navigation.html};
    // Reload, back and forward bring an index and move to it, with the list left as it is. The
    // bound is tested again, since another load may have shortened the list after the index was
    // taken.
    if (navigation.historyIndex && *navigation.historyIndex < history_.size()) {
        historyIndex_ = *navigation.historyIndex;
    } else {
        // A new page drops the entries ahead of the one shown: with A, B and C in the list and B
        // shown, loading D leaves A, B and D.
        if (!history_.empty()) history_.resize(historyIndex_ + 1);
        history_.push_back(std::move(entry));
        historyIndex_ = history_.size() - 1;
    }

    std::vector<std::string> pageScripts;
    // The texts are taken before the first of them runs, so script elements added by a script are
    // not run here.
    if (pageScriptsEnabled) pageScripts = document->inlineScripts();
    for (const auto& script : pageScripts) {
        // A script may lead the client to stop the load, so the number is compared before each
        // script and once more after the last.
        if (generation != generation_) return;
        nw::PageScriptEngine* engine = scriptEngine();
        if (!engine) return;
        nw::ScriptOutcome outcome = engine->evaluate(script, nw::PageScriptEngine::Source::Page);
        // The error is reported and the loop goes on: one failing script does not keep the later
        // ones from running.
        if (!outcome.ok) context_->reportException(outcome.error);
    }
    if (generation != generation_) return;
    // Lays the page out with whatever the scripts changed, and asks for its pictures.
    // awaitsPictures() below judges by the state this leaves.
    syncScrollView();
    scrollView_->setContentOffset(CGPoint{0, 0});
    if (awaitsPictures()) {
        // The finish is held back while a picture's own size is needed for the layout. Either
        // pictureSettled() completes the load when the last such picture is in, or the timer does
        // when the limit is reached.
        finishPending_ = generation;
        pictureLimit_ = nw::RunLoop::main().schedule(kPictureWaitLimit, [weak, generation] {
            auto self = weak.lock();
            if (!self || self->finishPending_ != generation) return;
            // This timer has fired, so its number is cleared before completeLoad() would cancel
            // it.
            self->pictureLimit_ = 0;
            NSLog("web: the page's pictures did not all come in time; the load finishes without them");
            self->completeLoad(generation);
        });
        return;
    }
    completeLoad(generation);
}

bool UIWebView::awaitsPictures()
{
    if (!page_) return false;
    const auto& boxes = page_->layout().boxes;
    return std::any_of(boxes.begin(), boxes.end(), [](const nw::LayoutBox& box) {
        return box.kind == nw::LayoutBox::Kind::Image && box.awaitsNaturalSize;
    });
}

void UIWebView::pictureSettled(const std::string& src)
{
    if (!page_) return;
    const auto& boxes = page_->layout().boxes;
    const bool awaited = std::any_of(boxes.begin(), boxes.end(), [&src](const nw::LayoutBox& box) {
        return box.kind == nw::LayoutBox::Kind::Image && box.awaitsNaturalSize && box.src == src;
    });
    // A picture whose box does not wait for its size moves nothing on the page; the repaint asked
    // for by the document view is enough for it.
    if (!awaited) return;
    // layout() compares document, styles and width, and a picture's arrival changes none of them,
    // so the kept layout has to be dropped by hand.
    page_->invalidateLayout();
    syncScrollView();
    // An empty finishPending_ equals no generation, so a picture that comes in after the load was
    // finished changes the layout without telling the delegate a second time.
    if (finishPending_ == generation_ && !awaitsPictures()) completeLoad(generation_);
}

void UIWebView::completeLoad(unsigned generation)
{
    if (generation != generation_) return;
    finishPending_.reset();
    if (pictureLimit_) nw::RunLoop::main().cancel(std::exchange(pictureLimit_, 0));
    loading_ = false;
    // Called last, with the state already cleared, since the delegate may ask whether the view is
    // loading or start another load from here.
    if (auto delegate = this->delegate()) delegate->webViewDidFinishLoad(*this);
}

// Links, forms, scripts and frames of the page come through here, and fromPage marks them so that
// navigate() holds them to the limits set for a page.
void UIWebView::pageNavigation(const std::string& url, bool frame, UIWebViewNavigationType type, const nw::HttpRequest* form)
{
    std::string text = url;
    // Escaped just when it does not parse as it stands, so an address already in order goes on
    // unchanged.
    if (!NSURL::URLWithString(text)) text = nw::addingPercentEscapes(text);
    auto request = NSURLRequest::requestWithString(text);
    if (!request) {
        NSLog("web: the page asked for an address that is none: %s", url.c_str());
        return;
    }
    if (form) {
        request->HTTPMethod = form->method;
        request->HTTPBody = form->body;
        request->allHTTPHeaderFields = form->headers;
    }
    Navigation navigation;
    navigation.request = std::move(*request);
    navigation.type = type;
    navigation.fromPage = true;
    navigation.frame = frame;
    navigate(std::move(navigation));
}

// Makes the engine when it is first needed, and gives null while there is no page. Native
// functions already known to the context are defined here; those added later come through
// onFunctionAdded. The engine refers to the page, so a caller must not keep the pointer across
// anything that may load another.
nw::PageScriptEngine* UIWebView::scriptEngine()
{
    if (engine_ || !page_ || !context_) return engine_.get();
    engine_ = nw::makeDuktapeEngine(*page_, engineHost_);
    engine_->setStepBudget(engineBudget_);
    for (const auto& name : context_->functionNames()) engine_->defineNativeFunction(name);
    return engine_.get();
}

std::string UIWebView::stringByEvaluatingJavaScriptFromString(const std::string& script)
{
    nw::PageScriptEngine* engine = scriptEngine();
    if (!engine) return "";
    nw::ScriptOutcome outcome = engine->evaluate(script, nw::PageScriptEngine::Source::Client);
    syncScrollView();
    if (!outcome.ok) {
        // The caller gets an empty string for a failed script, the same as for one with an empty
        // result; the context's report is what tells them apart.
        if (context_) context_->reportException(outcome.error);
        return "";
    }
    return outcome.text;
}

std::string UIWebView::evaluateScriptResource(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        NSLog("web: script resource %s cannot be read", path.c_str());
        return "";
    }
    std::ostringstream content;
    content << file.rdbuf();
    return stringByEvaluatingJavaScriptFromString(content.str());
}

void UIWebView::syncScrollView()
{
    if (!page_) return;
    CGSize size = CGSizeMake(page_->scrollWidth(), page_->scrollHeight());
    scrollView_->setContentSize(size);
    // As large as the whole page, so that a box's rectangle in the layout is also its place in
    // this view, both for drawing and for the control editor.
    documentView_->setFrame(CGRectMake(0, 0, size.width, size.height));
    documentView_->setNeedsDisplay();
    // The page's pictures are asked for once it is laid out, not when they are first drawn.
    for (const nw::LayoutBox& box : page_->layout().boxes)
        if (box.kind == nw::LayoutBox::Kind::Image) documentView_->ask(box.src, documentView_->drawnSize(box.src));
    // The page's own scrolling (window.scroll) moves the scroll view; the page is held within its
    // range, so a scroll view that bounced past the edge stays where it is.
    placeControlEditor();
    // Read after placeControlEditor(), which may end an editing and so fire a change event whose
    // handler scrolls the page.
    CGPoint offset = page_->scrollOffset();
    CGPoint shown = scrollView_->contentOffset();
    // Compares the page's offset with the scroll view's, once that is brought within range. In a
    // bounce to -30 the held value is 0, as is the page's, and the bounce goes on undisturbed. If
    // a script scrolled the page to 250 while the view shows 0, the two differ and the view moves
    // to 250.
    CGPoint held{std::clamp<CGFloat>(shown.x, 0, std::max<CGFloat>(0, size.width - page_->viewport().width)),
                 std::clamp<CGFloat>(shown.y, 0, std::max<CGFloat>(0, size.height - page_->viewport().height))};
    if (offset != held) scrollView_->setContentOffset(offset);
}

CGSize UIWebView::sizeThatFits(CGSize /*size*/) const
{
    CGFloat width = bounds().size.width;
    if (!page_) return CGSizeMake(width, 0);
    // Measured at the page's present viewport width and not at the size passed in, so the width
    // must be set before the height is asked for.
    return CGSizeMake(width, page_->contentHeight());
}

void UIWebView::boundsSizeChanged(CGSize oldSize)
{
    UIView::boundsSizeChanged(oldSize);
    if (page_) {
        page_->setViewport(bounds().size);
        syncScrollView();
    }
}

std::shared_ptr<nw::HtmlDocument> UIWebView::document() const { return page_ ? page_->document() : nullptr; }

// Points into the page's kept layout, which a change to the page replaces: use it at once and do
// not store it.
const nw::PageLayout* UIWebView::pageLayout() const { return page_ ? &page_->layout() : nullptr; }

void UIWebView::setSelectedText(std::string text)
{
    selectedText_ = std::move(text);
    if (page_) page_->selection = selectedText_;
}

void UIWebView::setContentHeightOverride(std::optional<CGFloat> height)
{
    heightOverride_ = height;
    if (page_) {
        page_->contentHeightOverride = height;
        syncScrollView();
    }
}

bool UIWebView::tapAtPoint(CGPoint point)
{
    if (!page_) return false;
    // Found before the editing ends, as the change event fired then may rearrange the page. The
    // tap goes to what lay under the finger when it came, and clickElement() turns down an element
    // that has left the document since.
    auto element = page_->elementFromPoint(point);
    // A tap elsewhere ends the editing of a control, as the page's focus moves.
    if (editing_ && element != editing_) endControlEditing();
    return clickElement(element);
}

namespace {

bool endsSentence(char16_t c)
{
    // The ASCII full stop is not among these, so 3.5 does not break a sentence, and sentences that
    // end in ASCII full stops are taken together.
    return c == u'。' || c == u'！' || c == u'？' || c == u'；' || c == u'…' || c == u'!' || c == u'?' || c == u';';
}

bool closesQuote(char16_t c)
{
    return c == u'”' || c == u'’' || c == u'」' || c == u'』' || c == u'）' || c == u'"' || c == u'\'' || c == u')';
}

// The sentence of `text` around unit `at`: [start, end) without the blanks at its ends.
NSRange sentenceAround(const std::u16string& text, std::size_t at)
{
    // The text must not be empty, or the subtraction would wrap round; selectSentenceAtPoint()
    // sees to that.
    at = std::min(at, text.size() - 1);
    std::size_t start = at;
    // Goes back to just behind the end of the sentence before, whose closing quote is counted with
    // it. In 甲。”乙丙。 with at on 丙, unit 4, the start moves to 3 and stops, as unit 2 is a quote
    // behind a sentence's end. The end then moves to 6, which gives 乙丙。
    while (start > 0 && !endsSentence(text[start - 1]) && !(closesQuote(text[start - 1]) && start > 1 && endsSentence(text[start - 2])))
        --start;
    // A run of end marks is taken whole, and the closing quotes behind it too, so that ！？” stays
    // with its sentence.
    std::size_t end = at;
    while (end < text.size() && !endsSentence(text[end])) ++end;
    while (end < text.size() && endsSentence(text[end])) ++end;
    while (end < text.size() && closesQuote(text[end])) ++end;
    while (start < end && (text[start] == u' ' || text[start] == u'　')) ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'　')) --end;
    return NSRange{start, end - start};
}

// The caret index of a line nearest to x (0 .. range.length).
std::size_t unitAtX(const nw::TextLine& line, CGFloat x)
{
    // Gives the unit under x, the first whose right edge lies beyond it: with carets at 0, 10 and
    // 20, an x of 12 gives unit 1. Past the line's end the loop finds nothing and the last unit is
    // taken.
    for (std::size_t k = 0; k + 1 < line.carets.size(); ++k)
        if (x < (line.carets[k] + line.carets[k + 1]) / 2 || x < line.carets[k + 1]) return k;
    return line.range.length == 0 ? 0 : line.range.length - 1;
}

}  // namespace

bool UIWebView::selectSentenceAtPoint(CGPoint point)
{
    if (!page_) return false;
    const nw::PageLayout& layout = page_->layout();
    const CGPoint at{point.x + page_->scrollOffset().x, point.y + page_->scrollOffset().y};
    for (const nw::LayoutBox& box : layout.boxes) {
        if (box.kind != nw::LayoutBox::Kind::Text || !box.node) continue;
        // The hit area takes the full width in which the text wraps, so a press to the right of a
        // short line still finds that line.
        if (!CGRectContainsPoint(CGRectMake(box.wrapX, box.rect.origin.y, box.wrapWidth, box.rect.size.height), at)) continue;
        const NSAttributedString text = nw::attributedTextOf(box);
        if (text.length() == 0) return false;
        nw::TextLayoutOptions options;
        options.font = box.font;
        options.width = std::max<CGFloat>(1, box.wrapWidth);
        const nw::TextLayoutResult laid = nw::layoutText(text, options);
        const auto first = static_cast<std::size_t>(std::max(0, box.firstLine));
        if (first >= laid.lines.size()) return false;
        // Where the whole text would start, which lies above the box when the box shows it from a
        // later line on. If that line is 100 down in the text and the box is at 300, the text
        // starts at 200.
        const CGFloat top = box.rect.origin.y - laid.lines[first].rect.origin.y;
        // The line under the finger, else the last of the box above it.
        std::size_t lineIndex = first;
        for (std::size_t k = first; k < laid.lines.size(); ++k) {
            if (top + laid.lines[k].rect.origin.y > at.y) break;
            lineIndex = k;
        }
        const nw::TextLine& line = laid.lines[lineIndex];
        const std::size_t unit = line.range.location + unitAtX(line, at.x - box.wrapX);
        const NSRange range = sentenceAround(text.utf16(), unit);
        if (range.length == 0) return false;
        // The selection is kept twice: as a range in the box's element, from which drawRect()
        // paints it, and as text, which is what gets copied and what the page is given.
        selection_ = Selection{box.node, range};
        setSelectedText(nw::utf8(std::u16string_view(text.utf16()).substr(range.location, range.length)));
        // The menu points at the selected lines of this box.
        CGRect target = CGRectNull;
        for (std::size_t k = first; k < laid.lines.size(); ++k) {
            const nw::TextLine& l = laid.lines[k];
            const CGFloat y = top + l.rect.origin.y;
            // The lines from here on lie below the box, in another column; the half unit allows
            // for rounding.
            if (y >= box.rect.origin.y + box.rect.size.height - 0.5) break;
            // The part of the sentence on this line. A sentence over units 5 to 12 and a line over
            // 0 to 8 give from 5 to 8, and the carets at these two places are its left and right
            // edges.
            const std::size_t from = std::max(range.location, l.range.location);
            const std::size_t to = std::min(range.location + range.length, l.range.location + l.range.length);
            if (from >= to || l.carets.size() <= to - l.range.location) continue;
            const CGFloat x1 = l.carets[from - l.range.location], x2 = l.carets[to - l.range.location];
            target = CGRectUnion(target, CGRectMake(box.wrapX + x1 - page_->scrollOffset().x, y - page_->scrollOffset().y,
                                                    std::max<CGFloat>(1, x2 - x1), l.rect.size.height));
        }
        if (CGRectIsNull(target)) target = CGRectMake(point.x, point.y, 1, 1);
        documentView_->setNeedsDisplay();
        becomeFirstResponder();
        auto menu = UIMenuController::sharedMenuController();
        menu->setTargetRect(target, std::static_pointer_cast<UIView>(shared_from_this()));
        menu->setMenuVisible(true, true);
        return true;
    }
    return false;
}

void UIWebView::clearSelection()
{
    selection_.reset();
    setSelectedText("");
    documentView_->setNeedsDisplay();
    auto menu = UIMenuController::sharedMenuController();
    // The menu is shared by the whole application, so it is hidden only if it is pointing at this
    // view.
    if (menu->menuVisible() && menu->targetView().get() == this) menu->setMenuVisible(false);
    if (isFirstResponder()) resignFirstResponder();
}

bool UIWebView::canPerformAction(const std::string& action, const std::shared_ptr<void>& sender) const
{
    // Goes by the text and not by selection_, so a text set through setSelectedText() can be
    // copied too.
    if (action == "copy:") return !selectedText_.empty();
    return UIView::canPerformAction(action, sender);
}

bool UIWebView::performAction(const std::string& action, const std::shared_ptr<void>& sender)
{
    if (action == "copy:" && !selectedText_.empty()) {
        UIPasteboard::generalPasteboard()->setString(selectedText_);
        return true;
    }
    return UIView::performAction(action, sender);
}

void UIWebView::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    if (selection_) clearSelection();
    touchStart_.reset();
    // A touch that begins with several fingers leaves no start, and its end is then not taken for
    // a tap.
    if (touches.size() == 1) touchStart_ = touches.front()->locationInView(std::static_pointer_cast<UIView>(shared_from_this()));
    UIView::touchesBegan(touches, event);
}

void UIWebView::touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    constexpr CGFloat kTapSlop = 10;
    auto start = touchStart_;
    touchStart_.reset();
    if (start && touches.size() == 1) {
        CGPoint end = touches.front()->locationInView(std::static_pointer_cast<UIView>(shared_from_this()));
        // A finger that moved 8 across and 10 down still taps; one that moved 11 either way does
        // not, and its touch goes on to the base class.
        if (std::abs(end.x - start->x) <= kTapSlop && std::abs(end.y - start->y) <= kTapSlop) {
            tapAtPoint(end);
            return;
        }
    }
    UIView::touchesEnded(touches, event);
}

namespace {

// The control a tap on a label (or on a line holding one label) works: its "for" element, else the
// control inside it.
std::shared_ptr<nw::HtmlNode> labelledControl(const nw::HtmlDocument& document, const std::shared_ptr<nw::HtmlNode>& element)
{
    auto label = element->closest("label");
    if (!label) {
        auto labels = element->elementsByTagName("label");
        // With several labels in the element there is no telling which one was meant, so the tap
        // works none of them.
        if (labels.size() != 1) return nullptr;
        label = labels.front();
    }
    if (auto target = label->attribute("for"); target && !target->empty()) {
        auto control = document.elementById(*target);
        // A label that names its control is held to it: when the name leads to no control, the
        // ones inside the label are not tried.
        return control && nw::formControlOf(*control) != nw::FormControl::None ? control : nullptr;
    }
    for (const auto& inside : label->elementsByTagName("*")) {
        const nw::FormControl kind = nw::formControlOf(*inside);
        if (kind != nw::FormControl::None && kind != nw::FormControl::Hidden) return inside;
    }
    return nullptr;
}

}  // namespace

// Passes the events of the native text field or text view on to the web view, and holds typed text
// to the control's maxlength. It asks the web view for the control being edited each time, so one
// object serves one control after another. The web view keeps it, so it points back weakly.
class UIWebView::FormEditing : public UITextFieldDelegate, public UITextViewDelegate {
public:
    explicit FormEditing(std::weak_ptr<UIWebView> webView) : webView_(std::move(webView)) {}

    bool textFieldShouldReturn(UITextField& field) override
    {
        // Giving up the focus is what ends the editing, through textFieldDidEndEditing(). The
        // return key itself sends no form.
        field.resignFirstResponder();
        return false;
    }
    void textFieldDidEndEditing(UITextField&) override { ended(); }
    bool shouldChangeCharactersInRange(UITextField& field, NSRange range, const std::string& replacement) override
    {
        return fits(field.text(), range, replacement);
    }
    void textViewDidChange(UITextView&) override
    {
        if (auto webView = webView_.lock()) webView->controlEdited();
    }
    void textViewDidEndEditing(UITextView&) override { ended(); }
    bool shouldChangeTextInRange(UITextView& view, NSRange range, const std::string& text) override
    {
        return fits(view.text(), range, text);
    }

private:
    void ended()
    {
        if (auto webView = webView_.lock()) webView->endControlEditing();
    }
    // A control's maxlength (UTF-16 units) holds insertions; deletions always go.
    bool fits(const std::string& text, NSRange range, const std::string& replacement) const
    {
        auto webView = webView_.lock();
        if (!webView || !webView->editing_ || replacement.empty()) return true;
        const auto limit = webView->editing_->attribute("maxlength");
        if (!limit) return true;
        char* end = nullptr;
        const long most = std::strtol(limit->c_str(), &end, 10);
        // A maxlength that does not start with a number, or a negative one, sets no limit.
        if (end == limit->c_str() || most < 0) return true;
        // With a limit of 5, replacing 2 units of abcd by xyz keeps 2 and adds 3, which fits; a
        // fourth new unit would not. The minimum keeps a range longer than the text from wrapping
        // the subtraction round.
        const std::size_t kept = nw::length(text) - std::min(range.length, nw::length(text));
        return kept + nw::length(replacement) <= static_cast<std::size_t>(most);
    }

    std::weak_ptr<UIWebView> webView_;
};

// Runs the page's click handlers first and the default action after them, unless a handler
// prevented it. True means that the tap was taken, also when a handler stopped it or the control
// is disabled; false means that there was no page, no engine or no element of this page to take
// it.
bool UIWebView::clickElement(const std::shared_ptr<nw::HtmlNode>& element)
{
    if (!page_ || !element) return false;
    // The page's handlers can call the client, which may let go of the web view; this holds it
    // until the tap is done.
    auto keep = shared_from_this();
    auto document = page_->document();
    if (!document->root()->isInclusiveAncestorOf(*element)) return false;
    nw::PageScriptEngine* engine = scriptEngine();
    if (!engine) return false;
    const nw::FormControl kind = nw::formControlOf(*element);
    if (kind != nw::FormControl::None && nw::isDisabled(*element)) return true;
    // A radio button or check box changes before its click handlers run (they read the new
    // state), and back when one of them prevents it.
    const bool checkable = kind == nw::FormControl::Radio || kind == nw::FormControl::Checkbox;
    const bool wasChecked = checkable && nw::controlChecked(*element);
    std::shared_ptr<nw::HtmlNode> wasOn;  // the radio button of the group that was on
    // Turning on a radio button takes over from the one that was on in its group, so that one is
    // looked up beforehand, in case a handler prevents the click. The group is the buttons of the
    // same name in the same form, or in the whole document when there is no form.
    if (kind == nw::FormControl::Radio && !wasChecked) {
        const std::string group = element->attributeValue("name");
        auto form = nw::formOf(*document, *element);
        for (const auto& other : (form ? *form : *document->root()).elementsByTagName("input"))
            if (nw::formControlOf(*other) == nw::FormControl::Radio && !group.empty() && other->attributeValue("name") == group &&
                nw::controlChecked(*other))
                wasOn = other;
    }
    // A radio button goes on whatever it was; a check box turns over.
    if (checkable) nw::setControlChecked(*document, *element, kind == nw::FormControl::Radio || !wasChecked);
    // Marks what the handlers do as following from the member's tap, which lets a script send a
    // form. The former value is put back, since one tap can run inside another.
    const bool was = std::exchange(memberAction_, true);
    bool proceed = engine->dispatchClick(element->id());
    memberAction_ = was;
    syncScrollView();
    // A handler may have led to another page being put in place. The element and the engine
    // pointer then belong to the old one, and the default action is dropped.
    if (!engine_ || page_->document() != document) return true;
    if (checkable) {
        if (!proceed) {
            nw::setControlChecked(*document, *element, wasChecked);
            if (wasOn) nw::setControlChecked(*document, *wasOn, true);
        } else if (nw::controlChecked(*element) != wasChecked) {
            // Not reached for a radio button that was on before, nor when a handler has set the
            // state back itself.
            fireMemberEvent(element, "change");
        }
        documentView_->setNeedsDisplay();
        return true;
    }
    if (!proceed) return true;
    if (auto link = element->closest("a")) {
        auto href = link->attribute("href");
        // An empty address, or one that starts with a fragment sign, leads nowhere, though the tap
        // still counts as taken. Others are resolved against the page's own address.
        if (href && !href->empty() && (*href)[0] != '#') pageNavigation(document->resolve(*href), false, UIWebViewNavigationTypeLinkClicked);
        return true;
    }
    if (nw::takesTyping(kind)) {
        beginControlEditing(element);
        return true;
    }
    if (kind == nw::FormControl::Select) {
        chooseOption(element);
        return true;
    }
    if (kind == nw::FormControl::Button) {
        // The form hears "submit" first: its handlers may check what it holds and stop the send.
        if (auto form = nw::isSubmitControl(*element) ? nw::formOf(*document, *element) : nullptr)
            if (fireMemberEvent(form, "submit") && page_ && page_->document() == document)
                submitForm(form, element.get());
        return true;
    }
    // The control gets a click of its own, with its handlers. This goes one step deep, since
    // labelledControl() returns elements that are controls and this branch is for those that are
    // not.
    if (kind == nw::FormControl::None)
        if (auto control = labelledControl(*document, element)) return clickElement(control);
    return true;
}

void UIWebView::submitForm(const std::shared_ptr<nw::HtmlNode>& form, const nw::HtmlNode* submitter)
{
    if (!page_ || !form || form->name != "form") return;
    auto document = page_->document();
    const std::string query = nw::encodeFormFields(nw::formFields(*form, submitter));
    // The button's own address (formaction) before the form's: a javascript: one is a page address
    // with a script, which navigate() runs not, so the form goes nowhere.
    std::string target = submitter ? submitter->attributeValue("formaction") : std::string();
    if (target.empty()) target = form->attributeValue("action");
    // A form that names no address is sent to the page's own.
    std::string action = document->resolve(target.empty() ? document->url() : target);
    if (nw::asciiLowercase(form->attributeValue("method")) == "post") {
        nw::HttpRequest post;
        post.method = "POST";
        post.body = query;
        post.setHeader("Content-Type", "application/x-www-form-urlencoded");
        pageNavigation(action, false, UIWebViewNavigationTypeFormSubmitted, &post);
    } else {
        // For a form that is not a post, the fields replace the query in the address, and a
        // fragment is cut off: an action of /find?a=1 with the field q=tea goes to /find?q=tea.
        // With no fields the bare address is asked for.
        std::string base = action.substr(0, action.find('#'));
        base = base.substr(0, base.find('?'));
        pageNavigation(query.empty() ? base : base + "?" + query, false, UIWebViewNavigationTypeFormSubmitted);
    }
}

// Tells whether the default action may go ahead. With no engine or no element there is no handler
// to object, so the answer is yes. A handler may have changed the page by the time this returns,
// so a caller that goes on using the page has to look again.
bool UIWebView::fireMemberEvent(const std::shared_ptr<nw::HtmlNode>& element, const std::string& type)
{
    nw::PageScriptEngine* engine = scriptEngine();
    if (!engine || !element) return true;
    auto keep = shared_from_this();
    const bool was = std::exchange(memberAction_, true);
    const bool proceed = engine->dispatchEvent(element->id(), type);
    memberAction_ = was;
    syncScrollView();
    return proceed;
}

void UIWebView::beginControlEditing(const std::shared_ptr<nw::HtmlNode>& control)
{
    if (!page_) return;
    if (editing_ == control && editor_) {
        editor_->becomeFirstResponder();
        return;
    }
    const bool handOver = editing_ != nullptr;
    // From here on each way out must call endHandOver(), also the one taken when the control has
    // no box.
    if (handOver) nw::Keyboard::beginHandOver();
    endControlEditing();
    if (!formEditing_) formEditing_ = std::make_shared<FormEditing>(weakSelf());
    // Looked up after the former editing has ended, as its change event may have altered the page
    // and moved or hidden this control.
    const nw::LayoutBox* box = nullptr;
    for (const auto& laid : page_->layout().boxes)
        if (laid.kind == nw::LayoutBox::Kind::Control && laid.node == control) box = &laid;
    if (!box) {
        if (handOver) nw::Keyboard::endHandOver();
        return;
    }
    const UIFont font = box->font;
    const UIColor ink = nw::parseCssColor(box->color).value_or(UIColor::blackColor());
    editing_ = control;
    // Remembered for endControlEditing(), which compares it with the value at the end to decide on
    // a change event.
    valueAtFocus_ = nw::controlValue(*control);
    std::weak_ptr<UIWebView> weak = weakSelf();
    if (nw::formControlOf(*control) == nw::FormControl::TextArea) {
        // Made at its place: a text view lays out its text at its width, and a long text laid out at
        // no width at all (a character a line) costs many times what it does at the control's.
        auto view = UIView::make<UITextView>(nw::controlTextRect(*box));
        view->setFont(font);
        view->textColor = ink;
        view->setBackgroundColor(UIColor::clearColor());
        view->setTextContainerInset(UIEdgeInsetsZero);
        view->setText(valueAtFocus_);
        view->setDelegate(formEditing_);
        editor_ = view;
    } else {
        // Made without a size; placeControlEditor() below gives it the control's place.
        auto field = UIView::make<UITextField>(CGRectZero);
        field->font = font;
        field->textColor = ink;
        field->setText(valueAtFocus_);
        field->setPlaceholder(control->attributeValue("placeholder"));
        const std::string type = nw::asciiLowercase(control->attributeValue("type"));
        field->secureTextEntry = type == "password";
        field->keyboardType = type == "tel"      ? UIKeyboardTypePhonePad
                              : type == "number" ? UIKeyboardTypeNumberPad
                              : type == "email"  ? UIKeyboardTypeEmailAddress
                              : type == "url"    ? UIKeyboardTypeURL
                                                 : UIKeyboardTypeDefault;
        field->returnKeyType = UIReturnKeyDone;
        field->autocapitalizationType = UITextAutocapitalizationTypeNone;
        field->setDelegate(formEditing_);
        // A text field tells of its edits through this action, a text view through
        // textViewDidChange(); both lead to controlEdited().
        field->addTarget(nullptr, "controlEdited:", [weak](const std::shared_ptr<UIControl>&) {
            if (auto self = weak.lock()) self->controlEdited();
        }, UIControlEventEditingChanged);
        editor_ = field;
    }
    // Inside the document view, so that the editor scrolls with the page.
    documentView_->addSubview(editor_);
    placeControlEditor();
    editor_->becomeFirstResponder();
    if (handOver) nw::Keyboard::endHandOver();
    documentView_->setNeedsDisplay();
}

// Called from syncScrollView() too, so the editor follows its control when the page is laid out
// again.
void UIWebView::placeControlEditor()
{
    if (!editing_ || !editor_ || !page_) return;
    for (const auto& box : page_->layout().boxes)
        if (box.kind == nw::LayoutBox::Kind::Control && box.node == editing_) {
            editor_->setFrame(nw::controlTextRect(box));
            return;
        }
    // The control left the page (or is hidden): its editing ends.
    endControlEditing();
}

void UIWebView::controlEdited()
{
    if (!editing_ || !editor_ || !page_) return;
    std::string text;
    if (auto field = std::dynamic_pointer_cast<UITextField>(editor_)) text = field->text();
    if (auto view = std::dynamic_pointer_cast<UITextView>(editor_)) text = view->text();
    // The value goes into the document before the event is fired, since that is where the page's
    // handlers read it.
    nw::setControlValue(*page_->document(), *editing_, text);
    fireMemberEvent(editing_, "input");
    documentView_->setNeedsDisplay();
}

void UIWebView::endControlEditing()
{
    if (!editing_) return;
    // Both members are emptied before the editor gives up the focus. Resigning calls back here
    // through FormEditing, and that second call then finds nothing to end.
    auto control = std::exchange(editing_, nullptr);
    auto editor = std::exchange(editor_, nullptr);
    if (editor) {
        if (editor->isFirstResponder()) editor->resignFirstResponder();
        editor->removeFromSuperview();
    }
    documentView_->setNeedsDisplay();
    // The change event is fired here and not at each key: typing a letter and deleting it again
    // gives none. A control that a script has taken off the page gets none either.
    if (page_ && page_->document()->root()->isInclusiveAncestorOf(*control) && nw::controlValue(*control) != valueAtFocus_)
        fireMemberEvent(control, "change");
}

void UIWebView::chooseOption(const std::shared_ptr<nw::HtmlNode>& select)
{
    std::vector<std::string> titles;
    std::vector<bool> disabled;
    for (const auto& option : nw::selectOptions(*select)) {
        // Both lists get an entry for each option, disabled ones included, so that an index in the
        // sheet is also the option's index in the select.
        titles.push_back(nw::optionLabel(*option));
        disabled.push_back(nw::optionDisabled(*option));
    }
    if (titles.empty()) return;
    std::weak_ptr<UIWebView> weak = weakSelf();
    // The page may go while the sheet is open. With weak pointers the choice then finds no element
    // and does nothing.
    std::weak_ptr<nw::HtmlNode> weakSelect = select;
    nw::SelectSheet::make(
        std::move(titles), nw::selectedIndex(*select),
        [weak, weakSelect](int index) {
            auto self = weak.lock();
            auto chosen = weakSelect.lock();
            if (self && chosen) self->optionChosen(chosen, index);
        },
        std::move(disabled))
        ->show();
}

void UIWebView::optionChosen(const std::shared_ptr<nw::HtmlNode>& select, int index)
{
    // Picking the option already chosen changes nothing and fires no event. The select may also
    // have been taken off the page while the sheet was open, in which case the choice is dropped.
    if (!page_ || !page_->document()->root()->isInclusiveAncestorOf(*select) || nw::selectedIndex(*select) == index) return;
    nw::setSelectedIndex(*page_->document(), *select, index);
    documentView_->setNeedsDisplay();
    fireMemberEvent(select, "change");
}
