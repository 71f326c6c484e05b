#pragma once
// EPUBPageWebView: the web view a reader page loads its chapter into. "加入笔记" in the edit menu
// (shown when a long press selects a sentence) hands the selection to the page as a note; the
// marking calls run the bundle's "SearchWebView.js", which wraps the first few hundred occurrences
// of a text in a highlight element and counts the rest (the text goes in as a JSON string literal).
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
    // Marks the occurrences and gives their number (marked or only counted); the highlight also
    // leaves the script's "results" for the marks.
    std::int64_t highlightAllOccurencesOfString(const std::string& text);
    // The highlight in steps, for a caller that gives the main loop a turn between them: begins
    // marking `text`; each later step marks on through about `characters` characters of the page's
    // text and answers whether the marking is over; the number found so far; then the "results"
    // text of the marks `text` left.
    void beginHighlights(const std::string& text);
    bool markSomeHighlights(std::size_t characters);
    std::int64_t markedCount();
    std::string collectResults(const std::string& text);
    // The highlight of `text` run to its end here, in steps of about `characters` characters (each
    // its own script run); the number found.
    std::int64_t highlightInSteps(const std::string& text, std::size_t characters);
    std::int64_t underlineAllOccurencesOfString(const std::string& text);
    void removeAllHighlights();
    std::string documentTitle() { return stringByEvaluatingJavaScriptFromString("document.title"); }
    // Before the view goes: an empty page, no delegate, out of its superview.
    void cleanForDealloc();

private:
    std::int64_t mark(const char* function, const std::string& text);
};
