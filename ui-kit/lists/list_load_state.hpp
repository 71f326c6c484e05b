#pragma once
// What a list lays over its rows when a first page brings none: the kit's reload view when the
// page failed, else the empty view ("list_default", 100 x 100, over a grey line of text). The
// screen keeps both views in its own members; these take them down and put the right one up.
#include <functional>
#include <memory>
#include <string>

#include "ui-kit/lists/load_state_views.hpp"

namespace nw {

// How a list's empty view looks and where it goes: its picture `pictureY` points down, its text,
// and the view it goes below (on top of everything when none).
struct EmptyListLook {
    CGFloat pictureY = 0;
    std::string text;
    std::shared_ptr<UIView> below;
};

// Dismisses the reload view and removes the empty view; both members become empty.
void clearListLoadState(std::shared_ptr<XTNetReloader>& reloader, std::shared_ptr<RQNoDataView>& emptyView);
// A new reload view over `area` of `host`; its "重新加载" runs `retry`.
void showListReloader(std::shared_ptr<XTNetReloader>& reloader, const std::shared_ptr<UIView>& host, CGRect area,
                      std::function<void()> retry);
// While `shown`, the reload view over `area` of `host` (one that shows already stays); otherwise
// it is dismissed and the member becomes empty.
void updateListReloader(std::shared_ptr<XTNetReloader>& reloader, bool shown, const std::shared_ptr<UIView>& host,
                        CGRect area, std::function<void()> retry);
// A new empty view over `area` of `host`, as `look` says.
void showListEmptyView(std::shared_ptr<RQNoDataView>& emptyView, const std::shared_ptr<UIView>& host, CGRect area,
                       const EmptyListLook& look);
// Over `area` of `host`: the reload view (`failed`; its "重新加载" runs `retry`) or the empty view.
void showListLoadState(std::shared_ptr<XTNetReloader>& reloader, std::shared_ptr<RQNoDataView>& emptyView,
                       const std::shared_ptr<UIView>& host, CGRect area, bool failed, std::function<void()> retry,
                       const EmptyListLook& look);

// The button of the reload view a screen holds in its `reloader` member after a failed load: the
// view goes, the screen lets it go, and the screen's `again` member asks once more. Nothing once the
// screen is gone.
template <class Screen> auto reloadRetry(std::weak_ptr<Screen> weak, void (Screen::*again)())
{
    return [weak = std::move(weak), again] {
        auto self = weak.lock();
        if (!self) return;
        if (self->reloader) self->reloader->dismiss();
        self->reloader.reset();
        ((*self).*again)();
    };
}

// The pair as one member, for a screen that shows one of them at a time; the list under them stays
// and can still be pulled.
class ListLoadStateViews {
public:
    // Takes away whichever is shown.
    void clear() { clearListLoadState(reloader, emptyView); }
    // The reload view over `area` of `parent`, whose button runs `reload`.
    void showReload(const std::shared_ptr<UIView>& parent, CGRect area, std::function<void()> reload);
    // The empty view over `area` of `parent` with the text.
    void showEmpty(const std::shared_ptr<UIView>& parent, CGRect area, const std::string& text);

    std::shared_ptr<XTNetReloader> reloader;
    std::shared_ptr<RQNoDataView> emptyView;
};

}  // namespace nw
