#pragma once
// EPUBPageViewController: one page of an open book. It loads its chapter (the book's scripts taken
// out, the reader's column script in its head) into its web view, measures the chapter's page
// count when asked to, scrolls the column of its page into view and shows the chapter title above
// and the clock and "page / count" below. A single tap in the middle band shows or hides the
// reader's bars; a double tap on a picture asks for its preview. Each time its chapter loads, the
// page marks the search's text while the search's hits are shown, and the text of every note the
// reader holds for the chapter. A chapter that is missing, too big or measures no page shows a
// blank page that counts one page and keeps its taps, so the bars come back and turning passes it;
// on the page of one too big to lay out stands "本章内容过大，无法显示".
// The page refuses every navigation but its own load: links in a book lead nowhere.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/web/web_view.hpp"

class EPUBReadMainViewController;
class EPUBPageWebView;

class EPUBPageViewController : public UIViewController, public UIWebViewDelegate, public UIGestureRecognizerDelegate {
public:
    static constexpr CGFloat kSideInset = 20;
    static constexpr CGFloat kTitleHeight = 40;
    static constexpr CGFloat kStatusHeight = 20;
    static constexpr CGFloat kTapMargin = 60;

    std::weak_ptr<EPUBReadMainViewController> epubVC;
    std::int64_t pageRefIndex = -1;
    std::int64_t offYIndexInPage = -1;
    std::int64_t calcPageOffy = 0;
    std::int64_t isPrePage = 0;

    std::shared_ptr<UIView> contentView, titleView, statusView;
    std::shared_ptr<UILabel> titleLabel, pageStatusLabel, timeStatusLabel;
    std::shared_ptr<EPUBPageWebView> pageWebView;
    // Over the text area, shown only on the page of a chapter too big to lay out: that it cannot be shown.
    std::shared_ptr<UILabel> noticeLabel;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // ---- UIWebViewDelegate
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType type) override;
    void webViewDidFinishLoad(UIWebView& webView) override;

    // ---- UIGestureRecognizerDelegate
    bool shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&, UIGestureRecognizer&) override
    {
        return true;
    }

    void refresh();
    bool gotoOffYInPageWithOffYIndex(std::int64_t page, std::int64_t count);
    // The picture file under a point of the web view, inside the book; none otherwise.
    std::optional<std::string> getContentFromPoint(CGPoint point);
    void addNote(const std::string& text);
    void singleTaped(CGPoint location);
    void doubleTaped(CGPoint location);
    // Whether the chapter was loaded and laid out (tests and the tour wait for it).
    bool isLaidOut() const { return laidOut_; }

private:
    void customViewInit(CGRect bounds);
    void resizeViews(CGRect bounds);
    void addTaps();
    // A page without a chapter to show: one page, labels, taps.
    void showBlank();
    std::int64_t storedCount() const;

    std::shared_ptr<UITapGestureRecognizer> singleTap_, doubleTap_;
    bool laidOut_ = false;
};
