#include "live/event/event_list_views.hpp"

#include <algorithm>

#include "platform/graphics/image.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/refresh_control.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace {

constexpr const char* kEventEmptyImage = "icon_zhibo";

}  // namespace

namespace nw::live {

std::shared_ptr<UIView> makeEventEmptyView(UITableView& table, CGSize size, const std::string& text)
{
    const CGFloat h = table.tableHeaderView() ? table.tableHeaderView()->frame().size.height : 0;
    auto empty = UIView::make<UIView>(CGRectMake(0, h + 10, size.width, std::max<CGFloat>(0, size.height - h - 10)));
    auto picture = UIView::make<UIImageView>(CGRectMake(0, 0, size.width, 100));
    picture->setImage(UIImage::imageNamed(kEventEmptyImage));
    picture->contentMode = UIViewContentModeScaleAspectFit;
    empty->addSubview(picture);
    auto label = UIView::make<UILabel>(CGRectMake(0, 100, size.width, 30));
    label->textColor = UIColor::grayColor();
    label->textAlignment = NSTextAlignmentCenter;
    label->setBackgroundColor(UIColor::clearColor());
    label->setText(text);
    empty->addSubview(label);
    table.addSubview(empty);
    return empty;
}

std::shared_ptr<XTNetReloader> showEventReloader(const std::shared_ptr<UIView>& view, std::function<void()> reload)
{
    auto reloader = XTNetReloader::make(view->bounds(), nullptr);
    std::weak_ptr<XTNetReloader> weak = reloader;
    reloader->reloadButtonClickBlock = [weak, reload] {
        if (auto shown = weak.lock()) shown->dismiss();
        if (reload) reload();
    };
    reloader->showInView(view);
    return reloader;
}

void endEventRefreshing(UITableView* table)
{
    if (!table) return;
    for (auto control : {table->refreshHeader(), table->refreshFooter()})
        if (control && control->isRefreshing()) control->endRefreshing();
}

}  // namespace nw::live
