/*
 * Loads one order and shows it as a goods row followed by info rows, with a button at the bottom
 * when the page state calls for one. The refresh header runs getOrderDetail(), whose reply fills
 * or clears model and reloads the table; the rows, pay() and comment() read that same model. Two
 * states are in play: the page's own state decides the row count and the button, while the loaded
 * order's state() decides how the info rows are filled.
 */
#include "mall/orders/groupbuy/rq_order_state_vc.hpp"

#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/orders/groupbuy/group_order_cells.hpp"
#include "ui-kit/lists/refresh_gif.hpp"
#include "platform/core/weak_call.hpp"

using nw::mall::hex;
using nw::mall::screenH;
using nw::mall::screenW;

namespace {

// Space kept free under the table for the button. Its top lies 49 above the screen bottom, so in a
// view as tall as the screen a 10-point gap separates it from the table.
constexpr CGFloat kBottomBand = 59;
constexpr const char* kGroupDetailCall = "get.order.detial";

}  // namespace

std::shared_ptr<UITableView> RQOrderStateVC::myTableView()
{
    if (table_) return table_;
    const CGRect bounds = view()->bounds();
    table_ = UITableView::withStyle(
        CGRectMake(0, nw::mall::kBar, bounds.size.width, bounds.size.height - nw::mall::kBar - kBottomBand),
        UITableViewStylePlain);
    table_->separatorStyle = UITableViewCellSeparatorStyleNone;
    table_->setTableFooterView(UIView::make<UIView>(CGRectZero));
    table_->setDataSource(sharedAs<UITableViewDataSource>());
    table_->setDelegate(sharedAs<UITableViewDelegate>());
    std::weak_ptr<RQOrderStateVC> weak = sharedAs<RQOrderStateVC>();
    table_->setRefreshHeader(QJRefreshProvider::sharedInstance().headerGifWithTarget(
        shared_from_this(), "getOrderDetail", nw::weakCall(weak, &RQOrderStateVC::getOrderDetail)));
    return table_;
}

// Title and action are fixed on the first call, so state must be set before it; a later change
// would not alter them. Any state but 2 and -1 would give a button with neither, and
// getOrderDetail() asks for it only in those two.
std::shared_ptr<UIButton> RQOrderStateVC::payButton()
{
    if (payButton_) return payButton_;
    payButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    payButton_->setFrame(CGRectMake(10, screenH() - 49, screenW() - 20, 40));
    payButton_->setBackgroundColor(hex(nw::mall::kTabRed));
    payButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    payButton_->layer()->cornerRadius = 5;
    payButton_->setClipsToBounds(true);
    if (state == 2) {
        payButton_->setTitle("去评价", UIControlStateNormal);
        nw::mall::onTouchUp(payButton_, sharedAs<RQOrderStateVC>(), "comment",
                            [](RQOrderStateVC& self, const auto&) { self.comment(); });
    } else if (state == -1) {
        payButton_->setTitle("去付款", UIControlStateNormal);
        nw::mall::onTouchUp(payButton_, sharedAs<RQOrderStateVC>(), "pay",
                            [](RQOrderStateVC& self, const auto&) { self.pay(); });
    }
    return payButton_;
}

void RQOrderStateVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    addBackEventTouch();
    view()->addSubview(myTableView());
    // getOrderDetail() is not called directly here; the first load relies on the header running
    // its action.
    if (auto header = myTableView()->refreshHeader()) header->beginRefreshing();
}

long RQOrderStateVC::numberOfRowsInSection(UITableView&, long)
{
    if (!model) return 0;
    // Row 0 is the goods row, so state -1 leaves five info rows and the other states six.
    return state == -1 ? 6 : 7;
}

std::shared_ptr<UITableViewCell> RQOrderStateVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                       const NSIndexPath& indexPath)
{
    const RQOrderListModel order = model.value_or(RQOrderListModel{});
    if (indexPath.row == 0) {
        auto cell = RQGoodsInfoCell::cellWithTableView(tableView);
        cell->refershCellWithCommetData1(order);
        return cell;
    }
    auto cell = RQOtherInfoCell::cellWithTableView(tableView);
    if (order.state() == 0)
        cell->refershCellNoPayWithData(order, indexPath.row);
    else
        cell->refershCellOtherWithData(order, indexPath.row);
    return cell;
}

std::optional<CGFloat> RQOrderStateVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    return indexPath.row == 0 ? RQGoodsInfoCell::kHeight : RQOtherInfoCell::kHeight;
}

void RQOrderStateVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
}

void RQOrderStateVC::getOrderDetail()
{
    std::weak_ptr<RQOrderStateVC> weak = sharedAs<RQOrderStateVC>();
    RQModel::postParames<RQOrderListModel>({{"orderid", orderid}}, kGroupDetailCall, [weak](auto models, auto error) {
        auto self = weak.lock();
        if (!self) return;
        // Ended before the error test, so the header stops on a failed reload too.
        if (auto header = self->myTableView()->refreshHeader()) header->endRefreshing();
        if (error) return;
        if (models.empty())
            self->model.reset();
        else
            self->model = *models.front();
        self->myTableView()->reloadData();
        // The superview test keeps repeated refreshes from adding the button again. An empty reply
        // clears model yet can still bring the button up, hence the model tests in pay() and
        // comment().
        if ((self->state == 2 || self->state == -1) && !self->payButton()->superview())
            self->view()->addSubview(self->payButton());
    });
}

// The keys are named after the pay screen's public fields. Its totalPrice comes from the order
// line's actualprice, so that text is what the pay screen displays, requests and checks against.
void RQOrderStateVC::pay()
{
    if (!model) return;
    const Orderitem line = model->line();
    nw::mall::pushScreen(*this, nw::mall::registeredScreen("RQOrderPayWayVC", {{"orderid", model->orderid},
                                                                               {"goodName", line.ProductName},
                                                                               {"totalPrice", line.actualprice}}));
}

void RQOrderStateVC::comment()
{
    if (!model) return;
    nw::mall::pushScreen(*this, nw::mall::registeredScreen("RQCommentVC", {{"model", model->dictionary()}}));
}
