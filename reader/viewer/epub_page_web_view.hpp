#pragma once
// EPUBPageWebView: the web view a reader page loads its chapter into. "加入笔记" in the edit menu
// (shown when a long press selects a sentence) hands the selection to the page as a note; the
// marking calls run the bundle's "SearchWebView.js" and wrap every occurrence of a text in a
// highlight element (the text goes in as a JSON string literal).
#include <memory>
#include <string>

#include "platform/web/web_view.hpp"

class EPUBPageViewController;

namespace nw::reader {
// Lays a loaded chapter out in columns of the web view's frame, its text at `textSize` points,
// as a reader page shows it.
void layOutAsPage(UIWebView& webView, int textSize);
}  // namespace nw::reader

class EPUBPageWebView : public UIWebView {
public:
    std::weak_ptr<EPUBPageViewController> parentVC;

    // Sets the process-wide edit menu to the one item "加入笔记" (addNote:).
    void initWithFrame(CGRect frame) override;
    bool canPerformAction(const std::string& action, const std::shared_ptr<void>& sender) const override;
    bool performAction(const std::string& action, const std::shared_ptr<void>& sender) override;

    // The menu item's action: the selection becomes a note of the page.
    void addNote();
    // Marks every occurrence and gives their number; the highlight also leaves the script's
    // "results" for the first few hundred marks.
    std::int64_t highlightAllOccurencesOfString(const std::string& text);
    // The highlight in two steps, for a caller that gives the main loop a turn between them: the
    // marks (their number), then the "results" text of the marks `text` left.
    std::int64_t markHighlights(const std::string& text);
    std::string collectResults(const std::string& text);
    std::int64_t underlineAllOccurencesOfString(const std::string& text);
    void removeAllHighlights();
    std::string documentTitle() { return stringByEvaluatingJavaScriptFromString("document.title"); }
    // Before the view goes: an empty page, no delegate, out of its superview.
    void cleanForDealloc();

private:
    std::int64_t mark(const char* function, const std::string& text);
};
