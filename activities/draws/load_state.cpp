/*
 * Puts a reload view or an empty view over a list area, and clears the old one before showing the
 * next so that the two never overlap.
 */
#include "activities/draws/load_state.hpp"

#include "platform/graphics/image.hpp"

namespace nw::draws {

void LoadStateViews::clear()
{
    if (reloader) reloader->dismiss();
    reloader.reset();
    if (emptyView) emptyView->removeFromSuperview();
    emptyView.reset();
}

void LoadStateViews::showReload(const std::shared_ptr<UIView>& parent, CGRect area, std::function<void()> reload)
{
    clear();
    reloader = XTNetReloader::make(area, std::move(reload));
    reloader->showInView(parent);
}

void LoadStateViews::showEmpty(const std::shared_ptr<UIView>& parent, CGRect area, const std::string& text)
{
    clear();
    emptyView = RQNoDataView::make(area, 100, 100, 60);
    emptyView->imgView->setImage(UIImage::imageNamed("list_default"));
    emptyView->labTitle->setText(text);
    // With interaction off, touches pass through to the list underneath, which keeps
    // pull-to-refresh working.
    emptyView->userInteractionEnabled = false;
    parent->addSubview(emptyView);
}

}  // namespace nw::draws
