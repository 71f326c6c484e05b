/*
 * Switches the view that stands in for a list's rows: one function takes down whatever is up, the
 * other puts up the reload view or the empty view and stores it in the caller's member. Showing
 * does not clear first, so clear before each show, or a view still up loses its handle.
 */
#include "community/reports/list/list_load_state.hpp"

#include "platform/graphics/image.hpp"

namespace nw::reports {

void clearListLoadState(std::shared_ptr<XTNetReloader>& reloader, std::shared_ptr<RQNoDataView>& emptyView)
{
    if (reloader) reloader->dismiss();
    reloader.reset();
    if (emptyView) emptyView->removeFromSuperview();
    emptyView.reset();
}

void showListLoadState(std::shared_ptr<XTNetReloader>& reloader, std::shared_ptr<RQNoDataView>& emptyView,
                       const std::shared_ptr<UIView>& host, CGRect area, bool failed, std::function<void()> retry,
                       const EmptyListLook& look)
{
    if (failed) {
        reloader = XTNetReloader::make(area, std::move(retry));
        reloader->showInView(host);
        return;
    }
    emptyView = RQNoDataView::make(area, 100, 100, look.pictureY);
    emptyView->imgView->setImage(UIImage::imageNamed("list_default"));
    emptyView->labTitle->setText(look.text);
    // Without `below`, the empty view is added last and lies over the host's earlier subviews.
    if (look.below)
        host->insertSubviewBelow(emptyView, look.below);
    else
        host->addSubview(emptyView);
}

}  // namespace nw::reports
