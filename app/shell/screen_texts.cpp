/*
 * Reads what the app currently shows from its live view tree, and puts a given controller on
 * screen. walkScreen goes through the windows and walkShown through each view tree, passing on the
 * views that have a visible part; visibleTexts and visibleContent differ only in what they collect
 * from them. screenShows searches the result of visibleTexts. showScreen works on controllers
 * instead, using frontController to find the one now in front. Nothing is cached, so each call
 * reflects the tree at that moment.
 */
#include "app/shell/screen_texts.hpp"

#include <functional>

#include "platform/graphics/image_cache.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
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
    // A null target gives window coordinates. Adding the frame's origin and taking off the bounds'
    // origin turns them into screen points: y 100 in a window whose frame starts at y 20 and whose
    // bounds start at 0 becomes 120.
    CGRect inWindow = view.convertRectToView(view.bounds(), nullptr);
    CGRect frame = window.frame();
    CGRect bounds = window.bounds();
    return CGRectOffset(inWindow, frame.origin.x - bounds.origin.x, frame.origin.y - bounds.origin.y);
}

// Calls `shown` for every view on screen, front windows last, with its rectangle in screen points.
void walkShown(const std::shared_ptr<UIView>& view, const UIWindow& window, CGRect clip,
               const std::function<void(const std::shared_ptr<UIView>&, CGRect)>& shown)
{
    // A hidden or nearly transparent view takes its whole subtree with it. Each view's own alpha
    // is tested; it is not multiplied by its parents'.
    if (!view || view->hidden() || view->alpha() < 0.01) return;
    CGRect rect = screenRect(*view, window);
    const CGRect visible = CGRectIntersection(rect, clip);
    const bool isShown = !CGRectIsEmpty(visible);
    if (isShown) shown(view, visible);
    // Only a clipping view narrows the area for its subviews. With a 480-point-high clip, a
    // clipping view from y 400 to 600 leaves 400 to 480, so a child at y 500 is dropped. A view
    // that doesn't clip is searched even when it is off screen itself, because its subviews may
    // lie outside its bounds.
    if (view->clipsToBounds()) {
        if (!isShown) return;
        clip = visible;
    }
    for (const auto& sub : view->subviews()) walkShown(sub, window, clip, shown);
}

void walkScreen(const std::function<void(const std::shared_ptr<UIView>&, CGRect)>& shown)
{
    CGRect screen = UIScreen::mainScreen()->bounds();
    for (const auto& window : UIWindow::windows()) walkShown(window, *window, screen, shown);
}

// Goes down one level per turn until nothing lies further in. A presented controller is tried
// first, since it covers the tabs or the navigation stack beneath it. With tabs holding a
// navigation stack, the result is the stack's top controller, not either container.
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

// A view with any visible part gives its whole text, including what is clipped away. Labels
// directly inside a button are not passed over here, as they are in visibleContent.
std::vector<std::string> visibleTexts()
{
    std::vector<std::string> texts;
    walkScreen([&](const std::shared_ptr<UIView>& view, CGRect) {
        auto add = [&](const std::string& text) {
            if (!text.empty()) texts.push_back(text);
        };
        if (auto label = std::dynamic_pointer_cast<UILabel>(view)) {
            add(label->text());
        } else if (auto button = std::dynamic_pointer_cast<UIButton>(view)) {
            add(button->currentTitle());
        } else if (auto field = std::dynamic_pointer_cast<UITextField>(view)) {
            // An empty field shows its placeholder, so that is the text read.
            add(field->text().empty() ? field->placeholder() : field->text());
        } else if (auto textView = std::dynamic_pointer_cast<UITextView>(view)) {
            add(textView->text());
        } else if (auto web = std::dynamic_pointer_cast<UIWebView>(view)) {
            if (auto document = web->document()) add(document->bodyText());
        }
    });
    return texts;
}

// Widths are the view's full width in its own points, not the visible part. `lines` is the label's
// own limit, 1 for buttons and fields, and 0 for text views, which wrap without limit. Web views
// add nothing here.
Json visibleContent()
{
    Json texts = Json::array(), pictures = Json::array();
    auto addText = [&](const std::string& text, const UIFont& font, CGFloat width, int lines) {
        if (text.empty() || width <= 0) return;
        texts.push_back({{"text", text}, {"size", font.pointSize()}, {"bold", font.bold()}, {"width", width},
                         {"lines", lines}});
    };
    walkScreen([&](const std::shared_ptr<UIView>& view, CGRect) {
        const CGFloat width = view->bounds().size.width;
        if (auto label = std::dynamic_pointer_cast<UILabel>(view)) {
            // A button's title is counted with its button.
            if (!std::dynamic_pointer_cast<UIButton>(view->superview()))
                addText(label->text(), label->font, width, label->numberOfLines);
        } else if (auto button = std::dynamic_pointer_cast<UIButton>(view)) {
            if (auto title = button->titleLabel()) addText(button->currentTitle(), title->font, width, 1);
        } else if (auto field = std::dynamic_pointer_cast<UITextField>(view)) {
            addText(field->text().empty() ? field->placeholder() : field->text(), field->font, width, 1);
        } else if (auto textView = std::dynamic_pointer_cast<UITextView>(view)) {
            addText(textView->text(), textView->font(), width, 0);
        } else if (auto imageView = std::dynamic_pointer_cast<UIImageView>(view)) {
            if (!imageView->image()) return;
            // Only pictures whose origin the decoded image cache knows are listed, with the
            // origin's width and height rather than the view's.
            if (auto origin = DecodedImageCache::shared().originOf(*imageView->image()))
                pictures.push_back({{"source", origin->source}, {"width", origin->width}, {"height", origin->height}});
        }
    });
    return {{"texts", std::move(texts)}, {"pictures", std::move(pictures)}};
}

// Matches a case-sensitive part of one text, so a phrase split over two labels is not found. An
// empty `text` matches as soon as any text is shown.
bool screenShows(const std::string& text)
{
    for (const auto& shown : visibleTexts()) {
        if (shown.find(text) != std::string::npos) return true;
    }
    return false;
}

// Pushes onto the front controller's navigation stack, or presents over it when `presented` is set
// or there is no stack. False means there was no key window or root controller and nothing was
// done.
bool showScreen(const std::shared_ptr<UIViewController>& screen, bool presented)
{
    auto window = UIWindow::keyWindow();
    if (!window || !window->rootViewController()) return false;
    // Can't be null, since the root was just checked and the search moves only to controllers that
    // exist.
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
