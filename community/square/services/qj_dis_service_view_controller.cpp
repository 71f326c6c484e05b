/*
 * Shows the service tiles in a table that has at most one row, since a single cell draws the whole
 * plugin list. The refresh header is the way into loadData: the first load, a pull and the reload
 * view's button all start it spinning, and its action sends the request. The answer stops the
 * header, then either replaces plugin or, with nothing to show, puts up the reload view. Taps come
 * back from the cell through its delegate and go to the jump manager.
 */
#include "community/square/services/qj_dis_service_view_controller.hpp"

#include "community/posts/cells/show_look.hpp"
#include "community/square/discover/qj_dis_jump_manager.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {
constexpr const char* kServicesTitleColor = "#909090";
constexpr const char* kServicesBackground = "#f4f4f4";
// The list fills what the two bars leave: on a 568-point screen, 568 - 64 - 49 = 455 points.
constexpr CGFloat kServicesTitleSize = 19, kServicesBar = 64, kServicesTabBar = 49;
}  // namespace

void QJDisServiceViewController::viewDidLoad()
{
    QJBackViewController::viewDidLoad();
    setCenterTitle(kTitle);
    setCenterTitleColor(UIColor::colorWithHexString(kServicesTitleColor));
    setCenterTitleSize(kServicesTitleSize);

    const CGFloat W = nw::posts::screenW(), H = nw::posts::screenH();
    auto table = UITableView::withStyle(CGRectMake(0, kServicesBar, W, H - kServicesBar - kServicesTabBar),
                                        UITableViewStylePlain);
    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    table->setBackgroundColor(UIColor::colorWithHexString(kServicesBackground));
    table->setDataSource(sharedAs<UITableViewDataSource>());
    table->setDelegate(sharedAs<UITableViewDelegate>());
    std::weak_ptr<QJDisServiceViewController> weak = sharedAs<QJDisServiceViewController>();
    table->setRefreshHeader(QJRefreshProvider::sharedInstance().headerGifWithTarget(
        shared_from_this(), "loadData", nw::weakCall(weak, &QJDisServiceViewController::loadData)));
    view()->addSubview(table);
    // Held weakly because the view owns the table from here on, so users of tableView() must check
    // for null.
    tableView_ = table;
    // This spin is what sends the first request; calling loadData here as well would ask twice.
    if (auto header = table->refreshHeader()) header->beginRefreshing();
}

void QJDisServiceViewController::viewWillAppear(bool animated)
{
    QJBackViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

void QJDisServiceViewController::loadData()
{
    std::weak_ptr<QJDisServiceViewController> weak = sharedAs<QJDisServiceViewController>();
    QJDisData::disPlugin([weak](auto plugins) {
        auto self = weak.lock();
        if (!self) return;
        auto table = self->tableView();
        // Done before looking at the result, so a failure stops the spinner too.
        if (table && table->refreshHeader()) table->refreshHeader()->endRefreshing();
        if (plugins) {
            self->plugin = *plugins;
            if (auto reloader = self->reloader()) reloader->dismiss();
        } else if (self->plugin.empty() && !self->reloader() && table) {
            // Needs an empty page and no reload view already up, so repeated failures do not stack
            // covers. reloader_ is weak: once the view lets the cover go, a later failure can show
            // a new one.
            auto reloader = XTNetReloader::make(table->frame(), [weak] {
                auto page = weak.lock();
                if (!page) return;
                // Goes through the header instead of calling loadData, so the retry shows the
                // spinner as well.
                if (auto list = page->tableView(); list && list->refreshHeader()) list->refreshHeader()->beginRefreshing();
            });
            reloader->showInView(self->view());
            self->reloader_ = reloader;
        }
        if (table) table->reloadData();
    });
}

long QJDisServiceViewController::numberOfSectionsInTableView(UITableView&) { return 1; }

long QJDisServiceViewController::numberOfRowsInSection(UITableView&, long) { return plugin.empty() ? 0 : 1; }

std::shared_ptr<UITableViewCell> QJDisServiceViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                   const NSIndexPath&)
{
    auto cell = QJDisServiceFullCell::cellWithTableView(tableView);
    cell->delegate = sharedAs<QJDisServiceFullCellDelegate>();
    cell->setDatas(plugin);
    return cell;
}

std::optional<CGFloat> QJDisServiceViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    // Sized from the same vector that cellForRowAtIndexPath gives the cell, so plugin must not
    // change without a reloadData.
    return QJDisServiceFullCell::rowHeight(plugin.size());
}

void QJDisServiceViewController::willDisplayCell(UITableView&, const std::shared_ptr<UITableViewCell>& cell,
                                                 const NSIndexPath&)
{
    cell->separatorInset = UIEdgeInsetsZero;
    cell->layoutMargins = UIEdgeInsetsZero;
}

void QJDisServiceViewController::disServiceFullCellItemDidClick(const std::shared_ptr<QJDisPlugin>& tile)
{
    QJDisJumpManager::jumpWithVc(navigationController(), tile, 3);
}
