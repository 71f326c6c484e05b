/*
 * Keeps one optional reload view per tab and shows or removes it each time a tab's load result is
 * reported.
 */
#include "mall/orders/mall/tab_reloaders.hpp"

namespace nw::orders {

void TabReloaders::update(std::size_t tab, bool failedEmpty, CGRect frame, const std::shared_ptr<UIView>& container,
                          std::function<void()> reload)
{
    auto& view = views_->at(tab);
    if (!failedEmpty) {
        if (view) view->dismiss();
        view = nullptr;
        return;
    }
    if (view) return;
    // Held weakly: the vector owns the view, so a strong capture would form a cycle.
    std::weak_ptr<Views> weak = views_;
    view = XTNetReloader::make(frame, [weak, tab, reload = std::move(reload)] {
        if (auto views = weak.lock()) {
            if (auto shown = views->at(tab)) shown->dismiss();
            views->at(tab) = nullptr;
        }
        if (reload) reload();
    });
    view->showInView(container);
}

}  // namespace nw::orders
