/*
 * Shows one goods record with an adjustable quantity and turns it into an order. The record is
 * read once at load and feeds the cells, the bottom bar and the request. The stepper cells report
 * back as delegate calls, which update `count` and the displayed total. The submit button sends
 * the current `count`, and a successful reply leads on to the payment screen.
 */
#include "mall/orders/groupbuy/rq_order_info_vc.hpp"

#include "api/session/member_session.hpp"
#include "foundation/tools/money.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/mall_tables.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/orders/groupbuy/group_order_records.hpp"
#include "platform/core/values.hpp"
#include "ui-kit/alerts/rq_alert_view.hpp"
#include "ui-kit/lists/load_state_views.hpp"

using nw::mall::screenH;
using nw::mall::screenW;

namespace {

constexpr const char* kOrderInfoTitle = "订单信息";
constexpr const char* kCreating = "提交订单...";
constexpr const char* kCreateCall = "set.order.create";

}  // namespace

// The list goes out as one string inside the parameters, written with single quotes: goods "12"
// and count 2 give [{'productid':'12','skuid':'0','quetity':'2'}].
std::string RQOrderInfoVC::productsText(const std::string& goodsid, long count)
{
    return nw::format("[{'productid':'%s','skuid':'0','quetity':'%ld'}]", goodsid.c_str(), count);
}

// Works in whole cents to avoid floating-point rounding: "12.50" times 3 is 1250 * 3 = 3750 cents,
// shown as ￥37.50. A price that can't be read, or a product that can't be formed, counts as zero.
std::string RQOrderInfoVC::totalText(const std::string& salePrice, long count)
{
    const auto price = nw::money::centsOfReplyYuanText(salePrice).value_or(0);
    const auto total = nw::money::multiply(price, count).value_or(0);
    return "￥" + nw::money::yuanTextTwoDecimals(total);
}

std::shared_ptr<UITableView> RQOrderInfoVC::myTableView()
{
    if (table_) return table_;
    table_ = nw::mall::tableBelowBar(*this);
    table_->separatorStyle = UITableViewCellSeparatorStyleNone;
    table_->setTableFooterView(UIView::make<UIView>(CGRectZero));
    return table_;
}

std::shared_ptr<RQBottomBuyView> RQOrderInfoVC::bottomView()
{
    // Built on the first call and reused afterwards. The first call copies the goods data into the
    // bar, so `model` must be filled before it.
    if (bottom_) return bottom_;
    bottom_ = RQBottomBuyView::atScreenBottom(3);
    bottom_->refeshData(model.dictionary(), 3);
    nw::mall::onTouchUp(bottom_->clickButton(), sharedAs<RQOrderInfoVC>(), "submit",
                        [](RQOrderInfoVC& self, const auto&) { self.submit(); });
    return bottom_;
}

void RQOrderInfoVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    addBackEventTouch();
    // This has to come before bottomView() below. An empty infoArray leaves `model` at its
    // defaults.
    if (const Json* first = nw::objectAtIndex(infoArray, 0)) model.initWithDictionary(*first);
    setTitleString(kOrderInfoTitle);
    count = 1;
    view()->addSubview(myTableView());
    view()->addSubview(bottomView());
}

std::shared_ptr<UITableViewCell> RQOrderInfoVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                      const NSIndexPath& indexPath)
{
    if (indexPath.row == 0) {
        auto cell = RQGoodsInfoCell::cellWithTableView(tableView);
        cell->refershCellWithData(model);
        return cell;
    }
    auto cell = RQOtherInfoCell::cellWithTableView(tableView);
    cell->delegate = std::static_pointer_cast<RQOtherInfoCellDelegate>(sharedAs<RQOrderInfoVC>());
    // Rows 1 and 2 share this cell type; the row number tells the cell which of them to show.
    cell->refershCellWithData(model, indexPath.row);
    return cell;
}

void RQOrderInfoVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
}

// `number` is the new quantity itself, not a step, which is why cutGoodsNumber can simply forward
// to it.
void RQOrderInfoVC::addGoodsNumber(long number)
{
    count = number;
    bottomView()->rightLab()->setText(totalText(model.salePirce, count));
}

void RQOrderInfoVC::cutGoodsNumber(long number) { addGoodsNumber(number); }

void RQOrderInfoVC::submit() { creatOrder(); }

void RQOrderInfoVC::creatOrder()
{
    // Drops further taps until the reply handler clears the flag, so one order isn't created
    // twice.
    if (creating_) return;
    creating_ = true;
    const auto user = RQUser::share();
    const Json parameters = {{"userid", user->userid},
                             {"merchantid", model.sid},
                             {"configneeid", "0"},
                             {"ordertype", "3"},
                             {"products", productsText(model.goodsid, count)},
                             {"deliverycode", "0"},
                             {"usermobile", user->usermobile}};
    QJNetworkHUD::showHudTitle(kCreating);
    std::weak_ptr<RQOrderInfoVC> weak = sharedAs<RQOrderInfoVC>();
    RQModel::postParames<RQOrderInfoModel>(parameters, kCreateCall, [weak](auto models, auto error) {
        // Hidden before the weak pointer is checked, so the progress display goes away even if
        // this screen is already gone.
        QJNetworkHUD::hideHud();
        auto self = weak.lock();
        if (!self) return;
        // Cleared ahead of the result checks, so the member can submit again after any outcome.
        self->creating_ = false;
        // A transport error ends silently; a reply without records is a refusal without a message.
        if (error && error->description != RQModel::malformedReplyError().description) return;
        const RQOrderInfoModel created = models.empty() ? RQOrderInfoModel{} : *models.front();
        if (created.state != "1") {
            RQAlertView::shareView()->showTitle("温馨提示", created.msg);
            return;
        }
        // The amount passed on is the one in the reply, not the total computed on this screen.
        nw::mall::pushScreen(*self,
                             nw::mall::registeredScreen("RQOrderPayWayVC", {{"orderid", created.orderid},
                                                                            {"totalPrice", created.orderamount},
                                                                            {"goodName", self->model.goodsname}}));
    });
}
