#pragma once
// What the two lists of the live detail page show beside their rows: the empty view (the picture
// "icon_zhibo" over a grey text, under the table's header), the kit's reload view after a failed
// first load, and the end of both refreshers.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/table_view.hpp"

class XTNetReloader;

namespace nw::live {

// Made once, added to the table below its header; shown or hidden by the caller.
std::shared_ptr<UIView> makeEventEmptyView(UITableView& table, CGSize size, const std::string& text);
// Over `view`; its button takes it away and runs `reload`.
std::shared_ptr<XTNetReloader> showEventReloader(const std::shared_ptr<UIView>& view, std::function<void()> reload);
void endEventRefreshing(UITableView* table);

}  // namespace nw::live
