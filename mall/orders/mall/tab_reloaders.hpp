#pragma once
// The kit's reload view of an order list with tabs: over a tab whose first page failed and that
// holds no orders it shows "重新加载"; a tap takes it away and loads the tab again. A tab with
// orders, or an accepted empty page, never shows it (an empty tab stays an empty table).
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/geometry.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace nw::orders {

class TabReloaders {
public:
    explicit TabReloaders(std::size_t tabs) : views_(std::make_shared<Views>(tabs)) {}

    // The tab's reload view while it shows; none otherwise.
    std::shared_ptr<XTNetReloader> operator[](std::size_t tab) const { return views_->at(tab); }

    // After a reply landed in the tab: shows the view over `frame` in `container` while
    // `failedEmpty`, removes it otherwise. `reload` runs on a tap, after the view has gone.
    void update(std::size_t tab, bool failedEmpty, CGRect frame, const std::shared_ptr<UIView>& container,
                std::function<void()> reload);

private:
    using Views = std::vector<std::shared_ptr<XTNetReloader>>;
    std::shared_ptr<Views> views_;
};

}  // namespace nw::orders
