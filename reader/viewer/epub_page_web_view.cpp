/*
 * Shapes a loaded chapter into columns and marks texts in it by running script inside the page.
 * Values go in as script text and come back as strings, which are compared or turned into numbers
 * here. The marking calls put the bundle's script into the page themselves, so steps, results and
 * removal rely on an earlier marking call. The note action reads the page's selection and hands it
 * to the page controller, which is held weakly.
 */
#include "reader/viewer/epub_page_web_view.hpp"

#include "platform/core/file_manager.hpp"
#include "platform/core/json.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/menu.hpp"
#include "reader/viewer/epub_page_view_controller.hpp"
#include "reader/viewer/epub_paging.hpp"

// Needs a chapter loaded with the pagination script in its head, since addCSSRule is defined
// there. Rules are added at the sheet's end, so a later call overrides an earlier one for the same
// selector.
void nw::reader::layOutAsPage(UIWebView& webView, int textSize)
{
    const CGRect frame = webView.frame();
    webView.stringByEvaluatingJavaScriptFromString("addCSSRule('html', 'padding: 0px; height: " + shortestNumber(frame.size.height) +
                                                   "px; -webkit-column-gap: 0px; -webkit-column-width: " +
                                                   shortestNumber(frame.size.width) + "px;')");
    const std::string size = std::to_string(textSize);
    webView.stringByEvaluatingJavaScriptFromString("addCSSRule('body', ' font-size:" + size + "px;')");
    // Paragraphs get the size too, because a book's own rule for p would win over a size inherited
    // from body.
    webView.stringByEvaluatingJavaScriptFromString("addCSSRule('p', ' font-size:" + size + "px;')");
}

namespace {
constexpr const char* kAddNoteAction = "addNote:";
}

void EPUBPageWebView::initWithFrame(CGRect frame)
{
    UIWebView::initWithFrame(frame);
    UIMenuController::sharedMenuController()->menuItems = {{"加入笔记", kAddNoteAction}};
}

bool EPUBPageWebView::canPerformAction(const std::string& action, const std::shared_ptr<void>& sender) const
{
    return action == kAddNoteAction || UIWebView::canPerformAction(action, sender);
}

bool EPUBPageWebView::performAction(const std::string& action, const std::shared_ptr<void>& sender)
{
    if (action != kAddNoteAction) return UIWebView::performAction(action, sender);
    addNote();
    return true;
}

void EPUBPageWebView::addNote()
{
    const std::string selected = stringByEvaluatingJavaScriptFromString("window.getSelection().toString()");
    if (auto page = parentVC.lock()) page->addNote(selected);
}

std::int64_t EPUBPageWebView::mark(const char* function, const std::string& text)
{
    evaluateScriptResource(NSBundle::mainBundle().pathForResource("SearchWebView", "js"));
    // Dumping the text as JSON adds the quotes and escapes, so a quote or line break in it cannot
    // end the string literal early.
    stringByEvaluatingJavaScriptFromString(std::string(function) + "(" + Json(text).dump() + ");");
    return markedCount();
}

std::int64_t EPUBPageWebView::markedCount()
{
    return nw::integerValue(stringByEvaluatingJavaScriptFromString("MyApp_SearchResultCount;"));
}

std::int64_t EPUBPageWebView::highlightAllOccurencesOfString(const std::string& text)
{
    return mark("MyApp_HighlightAllOccurencesOfString", text);
}

void EPUBPageWebView::beginHighlights(const std::string& text) { mark("MyApp_BeginHighlights", text); }

// Only the answer "false" means text is left to mark; an empty answer also counts as over, which
// ends a caller's loop.
bool EPUBPageWebView::markSomeHighlights(std::size_t characters)
{
    // Without the script (no page, or its bundle file missing) there is nothing to mark.
    return stringByEvaluatingJavaScriptFromString("typeof MyApp_MarkSome != 'function' || MyApp_MarkSome(" +
                                                  std::to_string(characters) + ");") != "false";
}

std::int64_t EPUBPageWebView::highlightInSteps(const std::string& text, std::size_t characters)
{
    beginHighlights(text);
    while (!markSomeHighlights(characters)) {}
    return markedCount();
}

std::string EPUBPageWebView::collectResults(const std::string& text)
{
    // The first run fills the script's global, the second reads it.
    stringByEvaluatingJavaScriptFromString("MyApp_CollectResults(" + Json(text).dump() + ");");
    return stringByEvaluatingJavaScriptFromString("results");
}

std::int64_t EPUBPageWebView::underlineAllOccurencesOfString(const std::string& text)
{
    return mark("MyApp_UnderlineAllOccurencesOfString", text);
}

void EPUBPageWebView::removeAllHighlights() { stringByEvaluatingJavaScriptFromString("MyApp_RemoveAllHighlights()"); }

void EPUBPageWebView::cleanForDealloc()
{
    loadHTMLString("", std::nullopt);
    stopLoading();
    // With the delegate cleared, no later load event reaches a page that is going away.
    setDelegate(nullptr);
    removeFromSuperview();
}
