/*
 * Builds the two-table paging area and answers questions about it. Tables are found again by tag,
 * not by stored pointers, so callers must pass listTable() the same first tag they gave
 * makeTwoListArea().
 */
#include "me/favourites/two_list_area.hpp"

#include "platform/ui/screen.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace nw::me {

std::shared_ptr<UIScrollView> makeTwoListArea(const std::shared_ptr<UIViewController>& screen, const TwoListLook& look,
                                              std::function<void()> loadNew, std::function<void()> loadMore)
{
    const CGSize size = UIScreen::mainScreen()->bounds().size;
    auto area = UIView::make<UIScrollView>(CGRectMake(0, 64, size.width, size.height - 64));
    area->setContentSize(CGSizeMake(2 * size.width, size.height - 64));
    area->pagingEnabled = true;
    area->showsHorizontalScrollIndicator = false;
    area->bounces = false;
    // The casts give null if the screen lacks the interface, so it must implement the scroll, data
    // source and table delegate ones.
    area->setDelegate(std::dynamic_pointer_cast<UIScrollViewDelegate>(screen));
    auto& provider = QJRefreshProvider::sharedInstance();
    for (long i = 0; i < 2; ++i) {
        auto list = UITableView::withStyle(look.tableFrames[static_cast<std::size_t>(i)], UITableViewStylePlain);
        list->setBackgroundColor(look.tableBackground);
        list->separatorStyle = UITableViewCellSeparatorStyleNone;
        list->tag = look.firstTag + i;
        list->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(screen));
        list->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(screen));
        // Both tables run the same callbacks, which are not told which table was pulled; the
        // screen must know which list is showing.
        list->setRefreshHeader(provider.headerGifWithTarget(screen, "loadNewData", [loadNew] { loadNew(); }));
        list->setRefreshFooter(provider.footerGifWithTarget(screen, "loadMoreData", [loadMore] { loadMore(); }));
        area->addSubview(list);
    }
    return area;
}

std::shared_ptr<UITableView> listTable(const UIScrollView& area, long firstTag, long index)
{
    for (const auto& view : area.subviews())
        if (view->tag == firstTag + index)
            if (auto table = std::dynamic_pointer_cast<UITableView>(view)) return table;
    return nullptr;
}

long settledList(const UIScrollView& area)
{
    // The cast cuts off the fraction: at a width of 375, offset 374 gives 0 and 375 gives 1.
    return static_cast<long>(area.contentOffset().x / nw::screenWidth()) != 0 ? 1 : 0;
}

void endPulls(UITableView& table)
{
    if (auto header = table.refreshHeader()) header->endRefreshing();
    if (auto footer = table.refreshFooter()) footer->endRefreshing();
}

}  // namespace nw::me
