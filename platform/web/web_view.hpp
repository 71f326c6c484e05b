#pragma once
// The web view: loads addresses (through the network layer) and HTML texts, keeps a history, asks
// its delegate before every navigation, runs the page's scripts and the client's, and offers the
// client's native functions to the page through its JavaScript context.
//
// Loading is asynchronous, as on the phone: loadRequest and loadHTMLString return at once; on a
// later turn of the main loop the delegate is asked (shouldStartLoadWithRequest), told the load
// started, and once the page is in and its inline scripts ran, that it finished (or failed).
// As a browser's load event, the finish waits for the pictures the page lays out at their own
// size (an img without width and height, for which imageSizeProvider has none either): each
// is laid out at 0 x 0 until it is in, the page is laid out again as each comes in at its own
// size, and the load finishes once all came in or failed, or after kPictureWaitLimit seconds
// (a picture that comes later still lays the page out again).
//
// Forms: the page's controls (platform/web/form_controls.hpp) answer the member's taps. A tap on a
// text input or textarea edits it in a native text field (a text view for a textarea) laid over
// the control: the keyboard types into it as into any text field, the control's value follows
// each change ("input" events), and when editing ends (the return key of a one-line field, a tap
// elsewhere on the page, another control) a changed value fires "change". A tap on a radio button
// or check box (or on the label around it) sets it before its click handlers run, and back when
// one prevents it, then fires "change"; a select shows its options in a sheet (platform/web/
// select_sheet.hpp) and fires "change" on a new pick; a submit control fires "submit" on its form
// (the onsubmit attribute and listeners) and sends the form unless a handler returned false or
// prevented it. A script's form.submit() sends the form without that event, and only while a
// handler of the member's tap (or of a change the member made) runs; a page's script alone sends
// nothing. Editing a text control changes its value, not the page's layout: typing lays nothing
// out again.
//
// Navigations: a link the member taps (LinkClicked), a form sent (FormSubmitted), back and
// forward (BackForward), reload (Reload), and everything else (Other: loadRequest, a script's
// location assignment or reload, an iframe's address) pass through shouldStartLoadWithRequest,
// which may refuse them; there is no other way for a page to navigate (no refresh by a meta
// element, no window.open, no form sent by a script on its own). A navigation asks the delegate
// on a later turn of the main loop; until then a later navigation of the page replaces it and
// one of the client's drops it (an iframe's address aside), so a handler that sends a form a
// thousand times sends it once. The client's load wins: a navigation the page asks for once the
// client asked for one, until the client's page is in (or its load is refused, fails or is
// stopped), is dropped. During the call, navigationStartedByPage tells the page's own navigations from the client's.
// What the page itself asks for is held to a safe set: "javascript:" addresses never run, and a
// page that did not come from a file cannot open "file:" addresses. http, https, file,
// about and HTML texts load; "tel:", "sms:" and "mailto:" go to the application; any other scheme
// (the custom schemes a delegate intercepts) loads nothing and fails with an unsupported-address
// error when the delegate lets it through.
//
// The agent: each web view sends the agent registered under the defaults key "UserAgent" when it
// was created, else the system's agent.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/image.hpp"
#include "platform/net/http.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/view.hpp"
#include "platform/web/html_document.hpp"
#include "platform/web/js_context.hpp"
#include "platform/web/page_layout.hpp"
#include "platform/web/script_engine.hpp"

class UIWebView;

namespace nw {
class WebPage;

// The web view's scroll view, a real scroll view: its content size is the laid-out page's, its
// offset is where the page is scrolled to (a script's window.scroll moves it, and moving it
// scrolls the page), and its delegate hears drags and scrolls as any scroll view's does.
class WebScrollView : public UIScrollView {
protected:
    void didScroll() override;

private:
    friend class ::UIWebView;
    std::function<void(CGPoint)> offsetChanged_;
};

// What the scroll view scrolls: the page, drawn in page coordinates. Its frame is the scroll
// view's content. The canvas is the page's background colour, else white when the web view is
// opaque, else left clear so that what lies behind shows through; then the blocks' backgrounds,
// the texts and the pictures: from files at once, from http and https addresses through the web
// image loader once they are in (a grey box until then, and for any other address). Pictures are
// asked for as soon as the page is laid out; one that comes in off the window's screen keeps its
// file's bytes and is decoded when it is first drawn.
class WebDocumentView : public UIView {
public:
    void drawRect(CGRect rect) override;

private:
    friend class ::UIWebView;
    struct Picture {
        std::shared_ptr<UIImage> image;
        std::string bytes;    // what it is decoded from, for drawing it larger later
        CGSize decodedFor{};  // the size in points it was brought down to cover; zero: whole
        bool settled = false;  // in, or not to be had
    };
    // The picture at `src`, asked for on first use; null until it is in. It is decoded to cover
    // `drawn` points (through the decoded-picture cache; whole for a zero size), and decoded
    // afresh when it is later drawn larger than that; its size in points stays the picture's own.
    std::shared_ptr<UIImage> picture(const std::string& src, CGSize drawn = CGSizeZero);
    // Asks for the picture at `src` without decoding one that waits to be drawn; one kept smaller
    // than `drawn` is decoded again, as by `picture`.
    void ask(const std::string& src, CGSize drawn);
    // Whether the page draws the picture at `src` on the window's screen (or has no window).
    bool onScreen(const std::string& src) const;
    // The size the page draws the picture at `src` (the largest of its boxes); zero when the page
    // has none, or one still waiting for the picture's own size.
    CGSize drawnSize(const std::string& src) const;
    void decode(const std::string& src, Picture& entry, CGSize drawn);
    // The picture's own size once it is in; zero when it is not to be had; none while it loads.
    std::optional<CGSize> naturalSize(const std::string& src);
    // A new page: its pictures are asked for afresh and loads of the old page are ignored.
    void forgetPictures();

    std::weak_ptr<UIWebView> webView_;
    std::map<std::string, Picture> pictures_;
    unsigned page_ = 0;
};
}  // namespace nw

enum UIWebViewNavigationType {
    UIWebViewNavigationTypeLinkClicked,
    UIWebViewNavigationTypeFormSubmitted,
    UIWebViewNavigationTypeBackForward,
    UIWebViewNavigationTypeReload,
    UIWebViewNavigationTypeFormResubmitted,
    UIWebViewNavigationTypeOther,
};

enum UIDataDetectorTypes : unsigned {
    UIDataDetectorTypeNone = 0,
    UIDataDetectorTypePhoneNumber = 1 << 0,
    UIDataDetectorTypeLink = 1 << 1,
    UIDataDetectorTypeAddress = 1 << 2,
    UIDataDetectorTypeCalendarEvent = 1 << 3,
    UIDataDetectorTypeAll = 0xFFFFFFFFu,
};

// A request to load: an address plus the HTTP fields that go with it.
class NSURLRequest {
public:
    explicit NSURLRequest(NSURL url) : url_(std::move(url)) {}
    static NSURLRequest requestWithURL(const NSURL& url) { return NSURLRequest(url); }
    // None when the text is no valid address.
    static std::optional<NSURLRequest> requestWithString(std::string_view text);

    const NSURL& URL() const { return url_; }
    std::string HTTPMethod = "GET";
    nw::HeaderList allHTTPHeaderFields;
    std::string HTTPBody;
    double timeoutInterval = 60.0;
    std::string valueForHTTPHeaderField(std::string_view field) const { return nw::headerValue(allHTTPHeaderFields, field); }
    void setValue(std::string value, std::string field);

private:
    NSURL url_;
};

// Optional methods; the defaults let every navigation through and do nothing.
class UIWebViewDelegate {
public:
    virtual ~UIWebViewDelegate() = default;
    virtual bool shouldStartLoadWithRequest(UIWebView&, const NSURLRequest&, UIWebViewNavigationType) { return true; }
    virtual void webViewDidStartLoad(UIWebView&) {}
    virtual void webViewDidFinishLoad(UIWebView&) {}
    virtual void didFailLoadWithError(UIWebView&, const nw::HttpError&) {}
};

// The web view is its scroll view's delegate, as on the phone: subclasses hear the scroll view's
// calls by overriding them; a client that sets its own scroll view delegate takes them over.
class UIWebView : public UIView, public UIScrollViewDelegate {
public:
    // Not one of the phone's URL error codes that the network layer has: an address whose scheme
    // nothing loads, and a file that is not there.
    static constexpr int kUnsupportedURL = -1002;
    static constexpr int kFileDoesNotExist = -1100;
    // Seconds a load waits at most for the pictures it lays out at their own size.
    static constexpr double kPictureWaitLimit = 10.0;

    UIWebView();
    ~UIWebView() override;
    void initWithFrame(CGRect frame) override;

    std::shared_ptr<UIWebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<UIWebViewDelegate>& delegate) { delegate_ = delegate; }

    // ---- loading
    void loadRequest(const NSURLRequest& request);
    // `baseURL` none: the page has no address ("about:blank"), and relative addresses stay as
    // written.
    void loadHTMLString(const std::string& html, const std::optional<NSURL>& baseURL);
    void reload();
    void stopLoading();
    bool isLoading() const { return loading_; }
    bool canGoBack() const;
    bool canGoForward() const;
    void goBack();
    void goForward();
    // The request of the page shown (or being loaded); none before the first load.
    const std::optional<NSURLRequest>& request() const { return current_; }
    // While the delegate is asked (shouldStartLoadWithRequest): whether the page shown started the
    // navigation (a tapped link, a sent form, a script's location, a frame's address) rather than
    // the client (loadRequest, loadHTMLString, reload, back and forward). False outside that call.
    // A delegate that keeps a view to the content it loads itself refuses what the page starts.
    bool navigationStartedByPage() const { return askingForPage_; }

    // ---- look
    std::shared_ptr<nw::WebScrollView> scrollView() const { return scrollView_; }
    unsigned dataDetectorTypes = UIDataDetectorTypePhoneNumber;
    bool scalesPageToFit = false;
    bool allowsInlineMediaPlayback = false;
    bool mediaPlaybackRequiresUserAction = true;
    // The width of the view, and the height of the page laid out at that width.
    CGSize sizeThatFits(CGSize size) const override;

    // ---- scripts
    // Whether the pages loaded from now on run their own scripts: inline scripts (and so their
    // timers, listeners and script navigations) and the handlers in their elements' attributes
    // (onclick, onsubmit, ...). Off for content written by others: a tap then runs only handlers
    // the client's scripts set, and a submit button sends its form. The client's scripts below
    // still run.
    bool pageScriptsEnabled = true;
    // Runs script in the page and returns its result as text ("" for undefined, objects and
    // errors; errors also reach the context's exception handler). "" before any page.
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script);
    // The context of the page shown ("documentView.webView.mainFrame.javaScriptContext"); null
    // before the first page. Each load makes a new one.
    std::shared_ptr<JSContext> javaScriptContext() const { return context_; }
    // Whether the page shown has its script engine yet: it is made when a script first runs in
    // the page (its own, the client's, or a click's handlers), so a page without any has none.
    bool hasScriptEngine() const { return engine_ != nullptr; }
    const std::string& userAgent() const { return userAgent_; }

    // ---- the page, for the client and tests
    std::shared_ptr<nw::HtmlDocument> document() const;
    // The laid-out page (boxes of text and pictures) for drawing; null before the first page.
    const nw::PageLayout* pageLayout() const;
    // A member's tap on an element: its click handlers run, then a link is followed
    // (LinkClicked) or a form sent (FormSubmitted) unless a handler prevented it. False when the
    // element is not in the page shown.
    bool clickElement(const std::shared_ptr<nw::HtmlNode>& element);
    // The control being edited in a native field (null when none), and that field: a UITextField,
    // or a UITextView for a textarea.
    std::shared_ptr<nw::HtmlNode> editingControl() const { return editing_; }
    std::shared_ptr<UIView> controlEditor() const { return editor_; }
    // Ends the editing of a control (its change fires when the value changed).
    void endControlEditing();
    // A tap at a point of the view: clicks the element there. A finger's tap on the page (down
    // and up within a few points, not taken by a gesture recogniser) does the same.
    bool tapAtPoint(CGPoint point);
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    // What the member selected (window.getSelection()).
    void setSelectedText(std::string text);
    const std::string& selectedText() const { return selectedText_; }

    // ---- selection and the edit menu
    // A finger held on the page's text (UILongPressGestureRecognizer's half second) selects the
    // sentence under it: from after the last sentence end (。！？；… ! ? ;, or the block's start)
    // through the next one and the closing quotes after it. The selection is drawn on a light blue
    // background, becomes window.getSelection(), the web view becomes first responder, and the
    // process-wide edit menu shows above it: "拷贝" (copy:) and the client's menu items that the
    // responder chain answers. A touch on the page starts afresh: the selection and the menu go.
    // Returns false where the point holds no text.
    bool selectSentenceAtPoint(CGPoint point);
    void clearSelection();
    bool canBecomeFirstResponder() const override { return !selectedText_.empty(); }
    bool canPerformAction(const std::string& action, const std::shared_ptr<void>& sender) const override;
    bool performAction(const std::string& action, const std::shared_ptr<void>& sender) override;
    // Replaces the laid-out page height (sizeThatFits, offsetHeight, the scroll view's content)
    // for the pages loaded from now on, and the page shown; none measures again.
    void setContentHeightOverride(std::optional<CGFloat> height);
    // The size of pictures without width and height, for the pages loaded from now on. By
    // default none: the picture takes its own size once it is in (no room until then).
    std::function<std::optional<CGSize>(const std::string& src)> imageSizeProvider;
    // The HTML and the base address of the page shown, as they were loaded.
    const std::string& loadedHTML() const { return loadedHTML_; }
    // Evaluates an app script resource (a file of the bundle) in the page; "" when it cannot be
    // read.
    std::string evaluateScriptResource(const std::string& path);

    // ---- process-wide settings
    // The system's own agent, before any app mark.
    static std::string systemUserAgent();
    // The origins whose pages get native functions and message bridges: entries as
    // platform/web/web_origin.hpp reads them (an address's origin, or a bare host on http 80 and
    // https 443). A page is allowed when the scheme, the host (case ignored) and the port of its
    // address are those of an entry: another port, the other scheme or a subdomain is not. Empty
    // until the app fills it at launch.
    static void setScriptOriginAllowList(const std::vector<std::string>& entries);
    static bool isScriptOriginAllowed(std::string_view address);

protected:
    void boundsSizeChanged(CGSize oldSize) override;

private:
    friend class nw::WebDocumentView;
    struct Navigation {
        std::optional<NSURLRequest> request;  // none for an HTML text without a base
        UIWebViewNavigationType type = UIWebViewNavigationTypeOther;
        std::optional<std::string> html;
        bool fromPage = false;
        bool frame = false;
        // Where the finished load goes in the history: a new entry, or the index it came from.
        std::optional<std::size_t> historyIndex;
    };
    struct HistoryEntry {
        std::optional<NSURLRequest> request;
        std::optional<std::string> html;
    };

    class FormEditing;
    friend class FormEditing;
    void navigate(Navigation navigation);
    void submitForm(const std::shared_ptr<nw::HtmlNode>& form, const nw::HtmlNode* submitter);
    void beginControlEditing(const std::shared_ptr<nw::HtmlNode>& control);
    void controlEdited();
    void chooseOption(const std::shared_ptr<nw::HtmlNode>& select);
    void optionChosen(const std::shared_ptr<nw::HtmlNode>& select, int index);
    // Fires an event the member's action caused (its handlers may send a form); false when a
    // handler prevented its default action.
    bool fireMemberEvent(const std::shared_ptr<nw::HtmlNode>& element, const std::string& type);
    // The editor's frame over its control, as the page is laid out now.
    void placeControlEditor();
    void pageNavigation(const std::string& url, bool frame, UIWebViewNavigationType type, const nw::HttpRequest* form = nullptr);
    void finishLoad(unsigned generation, Navigation navigation, const std::string& html, const std::string& url);
    void failLoad(unsigned generation, nw::HttpError error);
    // A picture of the page came in or failed: the page is laid out again when its size was
    // awaited, and a load waiting for its pictures finishes once none is awaited any more.
    void pictureSettled(const std::string& src);
    bool awaitsPictures();
    void completeLoad(unsigned generation);
    void syncScrollView();
    std::weak_ptr<UIWebView> weakSelf();
    // The page's engine, made on first use; null before the first page.
    nw::PageScriptEngine* scriptEngine();

    std::weak_ptr<UIWebViewDelegate> delegate_;
    std::shared_ptr<nw::WebScrollView> scrollView_;
    std::shared_ptr<nw::WebDocumentView> documentView_;
    std::unique_ptr<nw::WebPage> page_;
    std::unique_ptr<nw::PageScriptEngine> engine_;
    // What the page's engine is made with, kept from the load until it is needed.
    nw::PageScriptEngine::Host engineHost_;
    unsigned engineBudget_ = 0;
    std::shared_ptr<JSContext> context_;
    std::optional<NSURLRequest> current_;
    std::vector<HistoryEntry> history_;
    std::size_t historyIndex_ = 0;
    std::shared_ptr<nw::HttpTask> task_;
    unsigned generation_ = 0;
    bool loading_ = false;
    std::string userAgent_;
    std::string loadedHTML_;
    std::optional<CGFloat> heightOverride_;
    std::string selectedText_;
    // The selected part of a block's text (UTF-16 units of its laid-out text), drawn on every box
    // of that block.
    struct Selection {
        std::shared_ptr<nw::HtmlNode> block;
        NSRange range{};
    };
    std::optional<Selection> selection_;
    std::shared_ptr<UILongPressGestureRecognizer> selectPress_;
    std::optional<CGPoint> touchStart_;
    bool askingForPage_ = false;
    // While a handler of the member's own action runs: a script may send a form.
    bool memberAction_ = false;
    std::shared_ptr<nw::HtmlNode> editing_;
    std::shared_ptr<UIView> editor_;
    std::string valueAtFocus_;
    std::shared_ptr<FormEditing> formEditing_;
    // The generation of a load whose finish waits for pictures, and its limit's timer.
    std::optional<unsigned> finishPending_;
    std::uint64_t pictureLimit_ = 0;
    // Main-frame navigations asked for so far: one of the page's that is no longer the last when
    // its turn comes does not run.
    std::uint64_t navigationsAsked_ = 0;
    // The client's navigations waiting for their turn, and whether the load under way is the
    // client's (until its page is in): meanwhile the page's own navigations are dropped.
    unsigned clientNavigationsWaiting_ = 0;
    bool clientLoadPending_ = false;
};
