#include "app/shell/screen_texts.hpp"

#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/tab_bar_controller.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/text_view.hpp"
#include "platform/ui/window.hpp"
#include "platform/web/html_document.hpp"
#include "platform/web/web_view.hpp"

namespace nw::shell {

namespace {

// The view's bounds in screen points.
CGRect screenRect(const UIView& view, const UIWindow& window)
{
    CGRect inWindow = view.convertRectToView(view.bounds(), nullptr);
    CGRect frame = window.frame();
    CGRect bounds = window.bounds();
    return CGRectOffset(inWindow, frame.origin.x - bounds.origin.x, frame.origin.y - bounds.origin.y);
}

void collect(const std::shared_ptr<UIView>& view, const UIWindow& window, CGRect clip, std::vector<std::string>& texts)
{
    if (!view || view->hidden() || view->alpha() < 0.01) return;
    CGRect rect = screenRect(*view, window);
    bool shown = !CGRectIsEmpty(CGRectIntersection(rect, clip));
    if (shown) {
        auto add = [&](const std::string& text) {
            if (!text.empty()) texts.push_back(text);
        };
        if (auto label = std::dynamic_pointer_cast<UILabel>(view)) {
            add(label->text());
        } else if (auto button = std::dynamic_pointer_cast<UIButton>(view)) {
            add(button->currentTitle());
        } else if (auto field = std::dynamic_pointer_cast<UITextField>(view)) {
            add(field->text().empty() ? field->placeholder() : field->text());
        } else if (auto textView = std::dynamic_pointer_cast<UITextView>(view)) {
            add(textView->text());
        } else if (auto web = std::dynamic_pointer_cast<UIWebView>(view)) {
            if (auto document = web->document()) add(document->bodyText());
        }
    }
    if (view->clipsToBounds()) {
        if (!shown) return;
        clip = CGRectIntersection(clip, rect);
    }
    for (const auto& sub : view->subviews()) collect(sub, window, clip, texts);
}

std::shared_ptr<UIViewController> frontController(std::shared_ptr<UIViewController> controller)
{
    while (controller) {
        if (auto presented = controller->presentedViewController()) {
            controller = presented;
        } else if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(controller); tabs && tabs->selectedViewController()) {
            controller = tabs->selectedViewController();
        } else if (auto nav = std::dynamic_pointer_cast<UINavigationController>(controller); nav && nav->topViewController()) {
            controller = nav->topViewController();
        } else {
            break;
        }
    }
    return controller;
}

}  // namespace

std::vector<std::string> visibleTexts()
{
    std::vector<std::string> texts;
    CGRect screen = UIScreen::mainScreen()->bounds();
    for (const auto& window : UIWindow::windows()) collect(window, *window, screen, texts);
    return texts;
}

bool screenShows(const std::string& text)
{
    for (const auto& shown : visibleTexts()) {
        if (shown.find(text) != std::string::npos) return true;
    }
    return false;
}

bool showScreen(const std::shared_ptr<UIViewController>& screen, bool presented)
{
    auto window = UIWindow::keyWindow();
    if (!window || !window->rootViewController()) return false;
    auto front = frontController(window->rootViewController());
    auto nav = presented ? nullptr : front->navigationController();
    if (nav) {
        nav->pushViewController(screen, true);
    } else {
        front->presentViewController(screen, true, {});
    }
    return true;
}

}  // namespace nw::shell
