// Marks and selections as a reader meets them: an inline element's background colour is drawn
// behind its own text (a search hit, a note), and a finger held on the page selects the sentence
// under it, draws it selected and brings the edit menu, whose items reach the web view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/menu.hpp"
#include "platform/ui/pasteboard.hpp"
#include "platform/ui/render.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/window.hpp"
#include "tests/platform/web/web_test_support.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

const LayoutBox* textBoxOf(const UIWebView& webView, const std::string& id)
{
    auto node = webView.document()->elementById(id);
    for (const auto& box : webView.pageLayout()->boxes)
        if (box.kind == LayoutBox::Kind::Text && box.node == node) return &box;
    return nullptr;
}

// A page that answers a client's menu item, as the reader's page does.
class NotingWebView : public UIWebView {
public:
    bool canPerformAction(const std::string& action, const std::shared_ptr<void>& sender) const override
    {
        return action == "addNote:" || UIWebView::canPerformAction(action, sender);
    }
    bool performAction(const std::string& action, const std::shared_ptr<void>& sender) override
    {
        if (action != "addNote:") return UIWebView::performAction(action, sender);
        notes.push_back(stringByEvaluatingJavaScriptFromString("window.getSelection().toString()"));
        return true;
    }
    std::vector<std::string> notes;
};

std::shared_ptr<UIButton> menuButton(const std::string& title)
{
    auto bar = UIMenuController::sharedMenuController()->menuView();
    if (!bar) return nullptr;
    for (const auto& view : bar->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(view); button && button->currentTitle() == title) return button;
    return nullptr;
}

// Before: a mark's colour was dropped with the inline element, so notes and search hits showed
// nothing. Its own text takes the colour, text beside it and a block's own background do not.
TEST_F(WebTest, InlineBackgroundsAreDrawnBehindTheirOwnText)
{
    webView->setFrame(CGRectMake(0, 0, 320, 200));
    show("<head><style>highlight { background-color: yellow; }</style></head><body style='margin:0'>"
         "<p id='p' style='font-size:24px'>前面<highlight>标记的<b>文字</b></highlight>后面</p>"
         "<p id='plain' style='font-size:24px; background-color: #00f'>没有标记</p></body>");
    const LayoutBox* marked = textBoxOf(*webView, "p");
    ASSERT_TRUE(marked);
    std::string coloured;
    for (const auto& span : marked->spans)
        if (!span.background.empty()) coloured += marked->text.substr(span.start, span.end - span.start);
    EXPECT_EQ(coloured, "标记的文字");
    const LayoutBox* plain = textBoxOf(*webView, "plain");
    ASSERT_TRUE(plain);
    for (const auto& span : plain->spans) EXPECT_EQ(span.background, "") << "a block's background stays on the block";

    auto shot = snapshotView(webView, 1);
    const CGRect line = marked->rect;
    const int yellow = pixelsNear(shot, line, 255, 255, 0);
    // Five of the line's nine characters sit on yellow: a good share of the line, not all of it.
    EXPECT_GT(yellow, static_cast<int>(line.size.width * line.size.height / 4));
    EXPECT_LT(yellow, static_cast<int>(line.size.width * line.size.height * 3 / 4));
    EXPECT_EQ(pixelsNear(shot, CGRectMake(0, CGRectGetMaxY(line) + 30, 320, 100), 255, 255, 0), 0);
}

// Before: a long press did nothing, so no note could be taken. The sentence under the finger is
// selected (closing quote kept, the next sentence left), drawn selected, the menu shows the
// system's item and the client's, each item reaches the web view, and a touch elsewhere ends it.
TEST_F(WebTest, ALongPressSelectsTheSentenceAndShowsTheEditMenu)
{
    auto window = UIView::make<UIWindow>(CGRectMake(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto noting = UIView::make<NotingWebView>(CGRectMake(0, 0, 320, 480));
    webView = noting;
    webView->setDelegate(delegate);
    window->addSubview(webView);
    UIMenuController::sharedMenuController()->menuItems = {{"加入笔记", "addNote:"}};
    show("<body style='margin-top:200px'><p id='p' style='font-size:20px'>他说：“走吧。”我们就出发了。</p>"
         "<p id='q' style='font-size:20px'>第二段。</p></body>");
    const LayoutBox* box = textBoxOf(*webView, "p");
    ASSERT_TRUE(box);
    const CGPoint first{box->rect.origin.x + 4, CGRectGetMidY(box->rect)};
    const CGPoint last{CGRectGetMaxX(box->rect) - 4, CGRectGetMidY(box->rect)};
    auto hold = [&](CGPoint at, double seconds) {
        Finger finger(at);
        advance(seconds);
        pump();
        finger.lift();
        pump();
    };

    hold(first, 0.3);
    EXPECT_EQ(webView->selectedText(), "") << "a short touch selects nothing";
    EXPECT_FALSE(UIMenuController::sharedMenuController()->menuVisible());

    hold(first, 0.8);
    EXPECT_EQ(webView->selectedText(), "他说：“走吧。”");
    EXPECT_EQ(js("window.getSelection().toString()"), "他说：“走吧。”");
    EXPECT_TRUE(webView->isFirstResponder());
    auto menu = UIMenuController::sharedMenuController();
    ASSERT_TRUE(menu->menuVisible());
    ASSERT_TRUE(menu->menuView());
    EXPECT_EQ(menu->menuView()->window(), window);
    EXPECT_LE(CGRectGetMaxY(menu->menuView()->frame()), box->rect.origin.y) << "above the selected line";
    auto shot = snapshotView(webView, 1);
    EXPECT_GT(pixelsNear(shot, box->rect, 166, 200, 255), 30) << "the selection is drawn";

    ASSERT_TRUE(menuButton("拷贝"));
    tapView(menuButton("拷贝"));
    pump();
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "他说：“走吧。”");
    EXPECT_FALSE(menu->menuVisible());
    EXPECT_FALSE(menu->menuView());

    hold(last, 0.8);
    EXPECT_EQ(webView->selectedText(), "我们就出发了。");
    ASSERT_TRUE(menuButton("加入笔记"));
    tapView(menuButton("加入笔记"));
    pump();
    EXPECT_EQ(noting->notes, std::vector<std::string>{"我们就出发了。"});

    // A touch on the page ends the selection and the menu.
    hold(last, 0.8);
    ASSERT_TRUE(menu->menuVisible());
    tapAt(CGPointMake(300, 400));
    pump();
    EXPECT_EQ(webView->selectedText(), "");
    EXPECT_FALSE(menu->menuVisible());
    EXPECT_FALSE(menu->menuView());
    UIWindow::resetAll();
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
