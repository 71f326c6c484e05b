/*
 * Puts a reload view or an empty view over a list and takes them down again, working on pointers
 * that the caller owns and passes by reference. The show functions put a new view in the pointer
 * without removing one it already held, so callers clear first. ListLoadStateViews does this by
 * itself, and updateListReloader builds a view only when its pointer is empty.
 */
#include "ui-kit/lists/list_load_state.hpp"

#include "platform/graphics/image.hpp"

namespace nw {

void clearListLoadState(std::shared_ptr<XTNetReloader>& reloader, std::shared_ptr<RQNoDataView>& emptyView)
{
    // Letting go of the pointer alone is not enough: the superview holds the view too and would
    // keep it on the screen.
    if (reloader) reloader->dismiss();
    reloader.reset();
    if (emptyView) emptyView->removeFromSuperview();
    emptyView.reset();
}

void showListReloader(std::shared_ptr<XTNetReloader>& reloader, const std::shared_ptr<UIView>& host, CGRect area,
                      std::function<void()> retry)
{
    reloader = XTNetReloader::make(area, std::move(retry));
    reloader->showInView(host);
}

void updateListReloader(std::shared_ptr<XTNetReloader>& reloader, bool shown, const std::shared_ptr<UIView>& host,
                        CGRect area, std::function<void()> retry)
{
    if (!shown) {
        if (reloader) reloader->dismiss();
        reloader.reset();
        return;
    }
    // A reloader that is already up keeps its first area and block; the ones passed now are
    // dropped.
    if (!reloader) showListReloader(reloader, host, area, std::move(retry));
}

void showListEmptyView(std::shared_ptr<RQNoDataView>& emptyView, const std::shared_ptr<UIView>& host, CGRect area,
                       const EmptyListLook& look)
{
    emptyView = RQNoDataView::make(area, 100, 100, look.pictureY);
    emptyView->imgView->setImage(UIImage::imageNamed("list_default"));
    emptyView->labTitle->setText(look.text);
    // `look.below` has to be a subview of `host` already, since the order is among siblings.
    if (look.below)
        host->insertSubviewBelow(emptyView, look.below);
    else
        host->addSubview(emptyView);
}

void showListLoadState(std::shared_ptr<XTNetReloader>& reloader, std::shared_ptr<RQNoDataView>& emptyView,
                       const std::shared_ptr<UIView>& host, CGRect area, bool failed, std::function<void()> retry,
                       const EmptyListLook& look)
{
    if (failed)
        showListReloader(reloader, host, area, std::move(retry));
    else
        showListEmptyView(emptyView, host, area, look);
}

void ListLoadStateViews::showReload(const std::shared_ptr<UIView>& parent, CGRect area, std::function<void()> reload)
{
    // `reload` is held by value, so it outlives the old reloader released here.
    clear();
    showListReloader(reloader, parent, area, std::move(reload));
}

void ListLoadStateViews::showEmpty(const std::shared_ptr<UIView>& parent, CGRect area, const std::string& text)
{
    clear();
    // With 60 as pictureY the picture spans 60 to 160 and the text starts at 200, 40 points under
    // it.
    showListEmptyView(emptyView, parent, area, {60, text, nullptr});
}

}  // namespace nw
