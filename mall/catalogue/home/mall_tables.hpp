#pragma once
// The mall pages' main table: plain, filling the screen below the mall bar (less a band the page
// keeps at the bottom), the page its data source and delegate.
#include <memory>

#include "mall/catalogue/home/mall_look.hpp"
#include "platform/ui/table_view.hpp"

namespace nw::mall {

template <class Page> std::shared_ptr<UITableView> tableBelowBar(Page& page, CGFloat bottomBand = 0)
{
    auto table =
        UITableView::withStyle(CGRectMake(0, kBar, screenW(), screenH() - kBar - bottomBand), UITableViewStylePlain);
    table->setDataSource(page.template sharedAs<UITableViewDataSource>());
    table->setDelegate(page.template sharedAs<UITableViewDelegate>());
    return table;
}

}  // namespace nw::mall
