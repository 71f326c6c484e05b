/*
 * Shows that an order was paid, with its number, the purchase note, two ways onward and a short
 * list of recommended goods. initViews has to run before initData, which writes into the labels
 * made there and starts the load. The goods travel from refreshData's background request through
 * recommended into dataArr, which the table methods read by row. The order itself comes from
 * dataDic and dataDic1.
 */
#include "mall/orders/older/order_sucess_view_controller.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/background_call.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/merchants/legacy/cells/merchant_rows.hpp"
#include "mall/orders/mall/order_look.hpp"
#include "mall/orders/older/my_orde_view_controller.hpp"
#include "mall/orders/older/older_payment.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"

using nw::mall::hex;
using nw::mall::screenH;
using nw::mall::screenW;

namespace {

constexpr CGFloat kSuccessBar = 64;
constexpr const char* kSuccessTitle = "支付成功";
constexpr const char* kSuccessLoading = "正在加载";
// Caps the rows, not the data: dataArr keeps the whole reply.
constexpr std::size_t kShownGoods = 2;

}  // namespace

// Lays the page out in fixed bands below the bar: the card from 64 to 264, the caption from 264 to
// 300, and the table from 300 to the bottom of the screen.
void OrderSucessViewController::initViews()
{
    hidesBottomBarWhenPushed = true;
    const CGFloat w = screenW();
    // The divisor is a floating-point 255.0; integer division would turn 235 / 255 into 0 and the
    // grey into black.
    view()->setBackgroundColor(UIColor::colorWithRed(235 / 255.0, 235 / 255.0, 235 / 255.0, 1));
    auto card = UIView::make<UIView>(CGRectMake(0, kSuccessBar, w, 200));
    card->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(card);
    auto mark = UIView::make<UIImageView>(CGRectMake(20, 16, 40, 40));
    mark->setImage(UIImage::imageNamed("fukuanchenggong"));
    card->addSubview(mark);
    auto done = nw::orders::orderLabel(CGRectMake(70, 16, w - 90, 40), 18, "#2FA84F");
    done->setText("恭喜您，订单支付成功！");
    card->addSubview(done);
    auto numberCaption = nw::orders::orderLabel(CGRectMake(20, 66, 70, 20), 14, "#8C8C8C");
    numberCaption->setText("订单号：");
    card->addSubview(numberCaption);
    numberLabel = nw::orders::orderLabel(CGRectMake(90, 66, w - 110, 20), 14, "#333333");
    card->addSubview(numberLabel);
    auto infoCaption = nw::orders::orderLabel(CGRectMake(20, 92, 70, 20), 14, "#8C8C8C");
    infoCaption->setText("购买须知：");
    card->addSubview(infoCaption);
    nameLabel = nw::orders::orderLabel(CGRectMake(90, 92, w - 110, 40), 14, "#333333");
    nameLabel->numberOfLines = 2;
    card->addSubview(nameLabel);
    const std::pair<long, const char*> buttons[] = {{kOrdersTag, "查看订单"}, {kGoodsTag, "继续逛逛"}};
    CGFloat x = 20;
    // Two buttons share the width left by three gaps of 20. At a width of 320 each is 130 wide;
    // the first starts at 20, the second at 170, and it ends at 300.
    const CGFloat buttonWidth = (w - 60) / 2;
    for (const auto& [tag, title] : buttons) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(x, 146, buttonWidth, 38));
        // The tag is how btnClick tells the buttons apart, as both use the same handler.
        button->tag = tag;
        button->setTitle(title, UIControlStateNormal);
        button->setBackgroundImage(UIImage::imageNamed(tag == kOrdersTag ? "btn" : "btn01"), UIControlStateNormal);
        nw::mall::onTouchUp(button, sharedAs<OrderSucessViewController>(), "btnClick",
                            [](OrderSucessViewController& self, const std::shared_ptr<UIButton>& sender) {
                                if (sender) self.btnClick(sender->tag);
                            });
        card->addSubview(button);
        x += buttonWidth + 20;
    }
    auto caption = nw::orders::orderLabel(CGRectMake(10, kSuccessBar + 200, w - 20, 36), 15, "#666666");
    caption->setText("为您推荐");
    view()->addSubview(caption);
    // 236 is the card's 200 plus the caption's 36, so the table starts where the caption ends;
    // changing either height means changing this sum.
    const CGFloat top = kSuccessBar + 236;
    tableviewDefault = UITableView::withStyle(CGRectMake(0, top, w, screenH() - top), UITableViewStylePlain);
    tableviewDefault->setBackgroundColor(UIColor::colorWithRed(235 / 255.0, 235 / 255.0, 235 / 255.0, 1));
    tableviewDefault->separatorStyle = UITableViewCellSeparatorStyleNone;
    // An empty footer ends a plain table after its last row instead of filling the rest with blank
    // ones.
    tableviewDefault->setTableFooterView(UIView::make<UIView>());
    tableviewDefault->setDataSource(sharedAs<UITableViewDataSource>());
    tableviewDefault->setDelegate(sharedAs<UITableViewDelegate>());
    view()->addSubview(tableviewDefault);
}

void OrderSucessViewController::initData()
{
    // The load only starts here; its reply comes through recommended, so the labels below are
    // filled without waiting for it.
    refreshData();
    labelTitle->setText(kSuccessTitle);
    // Both existing bar buttons are hidden, and btnLeftNew takes the left place with an action of
    // its own.
    btnRight->setHidden(true);
    btnLeft->setHidden(true);
    // A missing key gives an empty label. The number is read from dataDic, the purchase note from
    // dataDic1.
    numberLabel->setText(nw::older::recordText(dataDic, "orderid"));
    nameLabel->setText(nw::older::recordText(dataDic1, "purchaseinfo"));
    btnLeftNew = UIButton::buttonWithType(UIButtonTypeCustom);
    btnLeftNew->setFrame(CGRectMake(5, 20, 44, 44));
    btnLeftNew->setImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
    btnLeftNew->setImage(UIImage::imageNamed("back_btn_black_h"), UIControlStateHighlighted);
    btnLeftNew->setImage(UIImage::imageNamed("back_btn_black_h"), UIControlStateSelected);
    nw::mall::onTouchUp(btnLeftNew, sharedAs<OrderSucessViewController>(), "leftBarClicked",
                        [](OrderSucessViewController& self, const auto&) { self.leftBarClicked(); });
    // Added after the other views, so it lies on top and receives the touches in its corner.
    view()->addSubview(btnLeftNew);
}

// Goes to the root instead of one screen back, so the member does not land on whatever screen led
// to this one.
void OrderSucessViewController::leftBarClicked()
{
    if (auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
}

// Five goods give 2 rows, one gives 1, and an empty list gives 0.
long OrderSucessViewController::numberOfRowsInSection(UITableView&, long)
{
    return static_cast<long>(std::min(dataArr.size(), kShownGoods));
}

std::shared_ptr<UITableViewCell> OrderSucessViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                  const NSIndexPath& indexPath)
{
    auto cell = table.dequeueOrMakeCell<GoodsCell>("cell3");
    const auto row = static_cast<std::size_t>(indexPath.row);
    // refreshData empties dataArr without reloading the table, so a row may be asked for that no
    // longer has a record; the cell is then returned unfilled.
    if (row < dataArr.size()) cell->refershCell1(dataArr[row]);
    return cell;
}

void OrderSucessViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The same gap between table and data applies to a tap, which is ignored when its record is
    // gone.
    if (row >= dataArr.size()) return;
    nw::mall::pushScreen(*this, nw::mall::registeredScreen("GoodsDetailViewController", {{"dataDic", dataArr[row]}}));
}

// Pushes a new screen on top of this one; a tag other than the two does nothing.
void OrderSucessViewController::btnClick(long tag)
{
    if (tag == kOrdersTag)
        nw::mall::pushScreen(*this, nw::mall::registeredScreen(MyOrdeViewController::kClassName));
    else if (tag == kGoodsTag)
        nw::mall::pushScreen(*this, nw::mall::registeredScreen("GoodsListViewController"));
}

// Clears the old goods first, so a failed load leaves the list empty instead of outdated.
void OrderSucessViewController::refreshData()
{
    dataArr.clear();
    std::weak_ptr<OrderSucessViewController> weak = sharedAs<OrderSucessViewController>();
    nw::callUnderHud(
        view(), kSuccessLoading,
        [] {
            return TQHTTPRequset::getGoodsList({{"place", "5"}, {"picwidth", "160"}, {"picheight", "120"}});
        },
        nw::weakForward(weak, &OrderSucessViewController::recommended));
}

void OrderSucessViewController::recommended(const Json& reply)
{
    if (!TQTool::checkData(reply)) return;
    const Json& data = reply["data"];
    // Replaces the list instead of appending, so loading again does not show goods twice. The
    // reload must follow, as the row count comes from dataArr.
    dataArr.assign(data.begin(), data.end());
    tableviewDefault->reloadData();
}
