#pragma once
// What a report list lays over its rows when a first page brings none: the kit's reload view when
// the page failed, else the empty view ("list_default", 100 x 100, over a grey line of text). The
// screen keeps both views in its own members; these take them down and put the right one up.
#include <functional>
#include <memory>
#include <string>

#include "ui-kit/lists/load_state_views.hpp"

namespace nw::reports {

// How a list's empty view looks and where it goes: its picture `pictureY` points down, its text,
// and the view it goes below (on top of everything when none).
struct EmptyListLook {
    CGFloat pictureY = 0;
    std::string text;
    std::shared_ptr<UIView> below;
};

// Dismisses the reload view and removes the empty view; both members become empty.
void clearListLoadState(std::shared_ptr<XTNetReloader>& reloader, std::shared_ptr<RQNoDataView>& emptyView);
// Over `area` of `host`: the reload view (`failed`; its "重新加载" runs `retry`) or the empty view.
void showListLoadState(std::shared_ptr<XTNetReloader>& reloader, std::shared_ptr<RQNoDataView>& emptyView,
                       const std::shared_ptr<UIView>& host, CGRect area, bool failed, std::function<void()> retry,
                       const EmptyListLook& look);

}  // namespace nw::reports
