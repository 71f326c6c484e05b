/*
 * Builds a toolbar whose flexible space takes up the free width and so pushes the titled item,
 * which receives the moved-in action, to the right.
 */
#include "ui-kit/bars/done_toolbar.hpp"

#include <utility>

namespace nw {

std::shared_ptr<UIToolbar> doneToolbar(CGRect frame, UIBarButtonItemStyle style, UIBarButtonItem::Action done)
{
    auto bar = UIView::make<UIToolbar>(frame);
    bar->items = {UIBarButtonItem::withSystemItem(UIBarButtonSystemItemFlexibleSpace, nullptr),
                  UIBarButtonItem::withTitle("完成", style, std::move(done))};
    return bar;
}

}  // namespace nw
