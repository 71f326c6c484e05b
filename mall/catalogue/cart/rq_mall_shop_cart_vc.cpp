/*
 * Shows the stored cart as an editable list with a bar for selecting, paying, moving to favourites
 * and deleting. Each appearance loads the store into cartArr, and the rows, the footer and the
 * select-all mark are drawn from that array. A tap or a finished text entry replaces items in
 * cartArr and then calls store(), which writes the array back and recomputes footer before the
 * texts are refreshed. store() leaves the table alone, so actions that change several rows or
 * their number reload it themselves. The move to favourites is the one change that waits for a
 * server reply.
 */
#include "mall/catalogue/cart/rq_mall_shop_cart_vc.hpp"

#include <algorithm>
#include "api/requests/w_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/mall_notices.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/text/label_attributed.hpp"

using namespace nw::mall;
namespace cart = nw::mall::cart;

namespace {

// Heights in points; the list gets what these leave of the screen.
constexpr CGFloat kCartBar = 64, kCartTabBar = 49, kCartBottom = 50;
constexpr const char* kCartOrange = "#ffbc00";

std::shared_ptr<UIButton> panelButton(CGRect frame, const char* fill)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    button->setBackgroundColor(hex(fill));
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->font = plusFont(18, 16);
    // The titles carry a unit count, so a long one shrinks to fit its fixed width.
    button->titleLabel()->adjustsFontSizeToFitWidth = true;
    return button;
}

}  // namespace

// ---- UIViewController

void RQMallShopCartVC::initViews()
{
    BaseTableViewController::initViews();
    const CGFloat W = screenW(), Hs = screenH();
    // As a mall tab the page leaves room for the tab bar; opened from the detail page it does not.
    // isDetailsPush must be set before this runs, because the frames are computed here once, and
    // makeBottomBar() repeats the same choice.
    const CGFloat below = isDetailsPush == 1 ? 0 : kCartTabBar;
    // On a screen 667 high the list gets 667 - 64 - 49 - 50 = 504 as a tab and 553 when pushed.
    tableViewDefault->setFrame(CGRectMake(0, kCartBar, W, Hs - kCartBar - below - kCartBottom));
    makeBottomBar();
    // Added last so that it lies above the list and the bar when it is shown.
    makeEmptyView();
}

void RQMallShopCartVC::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    labelTitle->setText("购物车");
    labelTitle->textColor = hex(kBodyText);
    btnLeft->setHidden(isDetailsPush != 1);
    btnRight->setImage(nullptr, UIControlStateNormal);
    btnRight->setTitle("编辑", UIControlStateNormal);
    // The selected state of this button is the edit mode itself: btnClickedForEdit() flips it and
    // shows editView to match.
    btnRight->setTitle("完成", UIControlStateSelected);
    btnRight->setTitleColor(hex(kGreyText), UIControlStateNormal);
    btnRight->titleLabel()->font = plusFont(18, 16);
    btnRight->setFrame(CGRectMake(screenW() - 54, 20, 44, 44));
}

void RQMallShopCartVC::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    // This replaces cartArr as a whole. Nothing is lost by it, since the actions here that change
    // the array also store it.
    initDataForMallCart();
}

void RQMallShopCartVC::viewDidDisappear(bool animated)
{
    BaseTableViewController::viewDidDisappear(animated);
    // Leaving the page ends edit mode, so it comes back with the checkout button showing.
    endEditMode();
}

void RQMallShopCartVC::makeBottomBar()
{
    // The local W hides the function of the same name, which is why the calls below spell out
    // nw::mall::W.
    const CGFloat W = screenW();
    const CGFloat below = isDetailsPush == 1 ? 0 : kCartTabBar;
    bottomView = UIView::make(CGRectMake(0, screenH() - below - kCartBottom, W, kCartBottom));
    bottomView->setBackgroundColor(UIColor::whiteColor());
    auto topLine = UIView::make(CGRectMake(0, 0, W, 1));
    topLine->setBackgroundColor(hex(kLine));
    bottomView->addSubview(topLine);

    btnAllSelect = UIButton::buttonWithType(UIButtonTypeCustom);
    btnAllSelect->setFrame(CGRectMake(10, (kCartBottom - nw::mall::W(20)) / 2, nw::mall::W(20), nw::mall::W(20)));
    btnAllSelect->setBackgroundImage(UIImage::imageNamed("change_no"), UIControlStateNormal);
    btnAllSelect->setBackgroundImage(UIImage::imageNamed("change_yes"), UIControlStateSelected);
    // Only a starting state; reloadAll() sets it from the items.
    btnAllSelect->setSelected(true);
    onTouchUp(btnAllSelect, sharedAs<RQMallShopCartVC>(),
              "btnClickedForAllSelect:", [](RQMallShopCartVC& self, const auto&) { self.btnClickedForAllSelect(); });
    bottomView->addSubview(btnAllSelect);
    const CGFloat allRight = 10 + nw::mall::W(20);
    bottomView->addSubview(Unit::createLable(CGRectMake(allRight + 10, 15, 40, 20), "全选", plusSize(16, 14)));

    const CGFloat buyWidth = nw::mall::W(100);
    // The label starts at allRight + 55 and the width takes off 60, so it ends 5 points before the
    // checkout button.
    labTotalPrice =
        Unit::createLable(CGRectMake(allRight + 55, 15, W - buyWidth - allRight - 60, 20), "", plusSize(16, 14));
    labTotalPrice->textColor = hex(kMallRed);
    labTotalPrice->numberOfLines = 1;
    bottomView->addSubview(labTotalPrice);
    btnBuy = panelButton(CGRectMake(W - buyWidth, 0, buyWidth, kCartBottom), kMallRed);
    onTouchUp(btnBuy, sharedAs<RQMallShopCartVC>(), "btnClickedForPushOrderVC:",
              [](RQMallShopCartVC& self, const auto&) { self.btnClickedForPushOrderVC(); });
    bottomView->addSubview(btnBuy);

    // Added to the bar after btnBuy, at the same right edge and wider, so when shown it covers the
    // checkout button and no separate hiding of that button is needed.
    editView = UIView::make(CGRectMake(W - nw::mall::W(200), 0, nw::mall::W(200), kCartBottom));
    editView->setHidden(true);
    btnCollect = panelButton(CGRectMake(0, 0, nw::mall::W(120), kCartBottom), kCartOrange);
    onTouchUp(btnCollect, sharedAs<RQMallShopCartVC>(), "btnClickedForCollectGoods:",
              [](RQMallShopCartVC& self, const auto&) { self.btnClickedForCollectGoods(); });
    btnDelete = panelButton(CGRectMake(nw::mall::W(120), 0, nw::mall::W(80), kCartBottom), kMallRed);
    onTouchUp(btnDelete, sharedAs<RQMallShopCartVC>(), "btnClickedForDeleteGoods:",
              [](RQMallShopCartVC& self, const auto&) { self.btnClickedForDeleteGoods(); });
    editView->addSubview(btnCollect);
    editView->addSubview(btnDelete);
    bottomView->addSubview(editView);
    view()->addSubview(bottomView);
}

void RQMallShopCartVC::makeEmptyView()
{
    NoView = emptyNotice(CGRectMake(0, kCartBar, screenW(), screenH() - kCartBar), "icon_gouwuche_kong",
                         "购物车还是空的", "快去挑几件喜欢的宝贝吧~", 20);
    view()->addSubview(NoView);
}

// ---- loading and texts

void RQMallShopCartVC::initDataForMallCart()
{
    cartArr = cart::load();
    reloadAll();
}

void RQMallShopCartVC::reloadAll()
{
    // This reads only cartArr, while the two refresh calls further down read footer, so footer has
    // to be computed before them.
    showNoDataView();
    footer = cart::footerOf(cartArr);
    // all_of answers true for an empty range; the extra test keeps the mark off for an empty cart.
    btnAllSelect->setSelected(!cartArr.empty() && std::all_of(cartArr.begin(), cartArr.end(), cart::isSelected));
    refreshTotalPrice();
    refreshEditNum();
    tableViewDefault->reloadData();
}

void RQMallShopCartVC::showNoDataView()
{
    NoView->setHidden(!cartArr.empty());
    // With no items there is nothing to edit, so the edit button goes away together with the list.
    btnRight->setHidden(cartArr.empty());
}

void RQMallShopCartVC::refreshTotalPrice()
{
    const std::string units = std::to_string(footer.units);
    labelTitle->setText("购物车（" + units + "）");
    labTotalPrice->setText("合计：￥" + nw::money::yuanTextTwoDecimals(footer.total));
    // The label is red by default; the first three characters, "合计：", are turned black and the
    // amount stays red. The colouring follows setText because it applies to the text just set.
    UILabel_Attributed::setColor(*labTotalPrice, UIColor::blackColor(), 0, 3);
    btnBuy->setTitle("结算（" + units + "）", UIControlStateNormal);
}

void RQMallShopCartVC::refreshEditNum()
{
    const std::string units = std::to_string(footer.units);
    btnCollect->setTitle("移到收藏夹（" + units + "）", UIControlStateNormal);
    btnDelete->setTitle("删除（" + units + "）", UIControlStateNormal);
}

void RQMallShopCartVC::store()
{
    // Call this after cartArr has its new content. The whole array is written, then the footer and
    // the select-all mark are derived from it again, so unselecting one row also clears
    // select-all.
    cart::save(cartArr);
    footer = cart::footerOf(cartArr);
    btnAllSelect->setSelected(!cartArr.empty() && std::all_of(cartArr.begin(), cartArr.end(), cart::isSelected));
    refreshTotalPrice();
    refreshEditNum();
}

// ---- UITableViewDataSource

long RQMallShopCartVC::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(cartArr.size()); }

std::shared_ptr<UITableViewCell> RQMallShopCartVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                         const NSIndexPath& indexPath)
{
    // Each row number has its own identifier, so a cell that is dequeued for row 3 was also
    // created for row 3.
    const std::string identifier = "RQShopCartCell" + std::to_string(indexPath.row);
    auto cell = std::dynamic_pointer_cast<RQShopCartCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    const bool fresh = !cell;
    if (fresh) cell = UITableViewCell::withStyle<RQShopCartCell>(UITableViewCellStyleDefault, identifier);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // refershCell() looks for exactly a Json inside the std::any; another type would give a blank
    // row.
    if (row < cartArr.size()) cell->refershCell(std::any(cartArr[row]));
    cell->delegate = sharedAs<CellDelegate>();
    // The tags carry the row back to the handlers: in row 2 the select button gets 32 and the
    // field 132. They are set on every pass, and the handlers subtract the same bases.
    cell->btnSelect->tag = kSelectTagBase + indexPath.row;
    cell->filedNum->tag = kFieldTagBase + indexPath.row;
    cell->filedNum->setDelegate(sharedAs<UITextFieldDelegate>());
    // Attached only on creation, as a reused cell still has its handler.
    if (fresh)
        onTouchUp(cell->btnSelect, sharedAs<RQMallShopCartVC>(), "btnClickedForSelect:",
                  [](RQMallShopCartVC& self, const auto& sender) { self.btnClickedForSelect(sender); });
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> RQMallShopCartVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return RQShopCartCell::rowHeight();
}

void RQMallShopCartVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < cartArr.size()) pushScreen(*this, goodsDetailScreen(cart::goodsIdOf(cartArr[row])));
}

// ---- the rows' buttons

void RQMallShopCartVC::changeSelectState(bool selected, long row)
{
    // The row comes from a button's tag, so it is checked against the present array before use.
    if (row < 0 || row >= static_cast<long>(cartArr.size())) return;
    cartArr[static_cast<std::size_t>(row)] = cart::withSelect(cartArr[static_cast<std::size_t>(row)], selected);
    store();
}

void RQMallShopCartVC::btnClickedForSelect(const std::shared_ptr<UIButton>& button)
{
    if (!button) return;
    // The button flips first and its new state is then stored. The row already looks right, so no
    // reload follows.
    button->setSelected(!button->selected());
    changeSelectState(button->selected(), button->tag - kSelectTagBase);
}

void RQMallShopCartVC::btnClickedForAllSelect()
{
    btnAllSelect->setSelected(!btnAllSelect->selected());
    const bool selected = btnAllSelect->selected();
    for (auto& item : cartArr) item = cart::withSelect(item, selected);
    // store() sets the select-all mark again from the items, so with an empty cart the tap leaves
    // it off.
    store();
    // The rows' own marks are drawn from the items and need a reload to follow.
    tableViewDefault->reloadData();
}

void RQMallShopCartVC::btnClicked(const std::shared_ptr<UIButton>& button, const std::shared_ptr<BaseCell>& cell)
{
    if (!button || !cell) return;
    // The tags of the cell's minus, plus and delete buttons name the action, not the row, so the
    // row is found from the cell's place in the table. A cell no longer in the table has no path
    // and the tap is dropped.
    auto path = tableViewDefault->indexPathForCell(std::static_pointer_cast<UITableViewCell>(cell));
    if (!path || path->row < 0 || path->row >= static_cast<long>(cartArr.size())) return;
    const auto row = static_cast<std::size_t>(path->row);
    auto rowCell = std::dynamic_pointer_cast<RQShopCartCell>(cell);
    if (button->tag == RQShopCartCell::kDeleteTag) {
        cartArr.erase(cartArr.begin() + static_cast<std::ptrdiff_t>(row));
        endEditMode();
        store();
        showNoDataView();
        // The rows below move up by one, so their contents and row tags have to be set again.
        tableViewDefault->reloadData();
        return;
    }
    const std::int64_t quantity = cart::quantityOf(cartArr[row]);
    std::int64_t changed = quantity;
    // At quantity 1 minus changes nothing and the method returns below without writing; removing
    // an item is left to the delete button.
    if (button->tag == RQShopCartCell::kMinusTag && quantity > 1) changed = quantity - 1;
    if (button->tag == RQShopCartCell::kPlusTag) changed = quantity + 1;
    if (changed == quantity) return;
    cartArr[row] = cart::withQuantity(cartArr[row], changed);
    // Only this field is updated, which spares a table reload for a change in one row.
    if (rowCell) rowCell->filedNum->setText(std::to_string(changed));
    store();
}

void RQMallShopCartVC::textFieldDidEndEditing(UITextField& textField)
{
    // Tag 135 means row 5.
    const long row = textField.tag - kFieldTagBase;
    if (row < 0 || row >= static_cast<long>(cartArr.size())) return;
    long typed = static_cast<long>(integerOf(textField.text()));
    if (typed <= 0) {
        typed = 1;
        nw::makeToast(view(), kMinimumToast, kToastSeconds, nw::ToastPosition::center());
    }
    // The field gets the number that was actually read, so it agrees with the stored quantity: a
    // typed 0 shows as 1 and "007" as 7.
    textField.setText(std::to_string(typed));
    cartArr[static_cast<std::size_t>(row)] = cart::withQuantity(cartArr[static_cast<std::size_t>(row)], typed);
    store();
}

// ---- the bar

void RQMallShopCartVC::btnClickedForEdit()
{
    btnRight->setSelected(!btnRight->selected());
    editView->setHidden(!btnRight->selected());
}

void RQMallShopCartVC::endEditMode()
{
    // The views may not exist yet when this is called, hence the test.
    if (!btnRight || !editView) return;
    btnRight->setSelected(false);
    editView->setHidden(true);
}

// Positions come out in ascending order, which checkout relies on when it reverses them.
std::vector<std::size_t> RQMallShopCartVC::selectedPositions() const
{
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < cartArr.size(); ++i)
        if (cart::isSelected(cartArr[i])) positions.push_back(i);
    return positions;
}

void RQMallShopCartVC::btnClickedForDeleteGoods()
{
    // Read before store(), which sets this button anew. With nothing selected it is off and every
    // item is kept, so the cart stays as it was.
    const bool all = btnAllSelect->selected();
    std::vector<Json> kept;
    for (const auto& item : cartArr)
        if (!cart::isSelected(item)) kept.push_back(item);
    cartArr = all ? std::vector<Json>() : kept;
    if (all || cartArr.empty()) endEditMode();
    store();
    showNoDataView();
    tableViewDefault->reloadData();
}

void RQMallShopCartVC::btnClickedForCollectGoods()
{
    const auto positions = selectedPositions();
    if (positions.empty()) return;
    // The server keeps favourites per member: a guest signs in first and nothing is sent or removed.
    if (storedUserId().empty() || !TQUser::isLogin()) {
        pushScreen(*this, loginScreen());
        return;
    }
    TQTool::showHud(view(), "", true);
    // Blocks a second request while one is running; the reply enables the button again.
    btnCollect->setEnabled(false);
    std::string ids;
    for (auto position : positions) ids += std::to_string(cart::goodsIdOf(cartArr[position])) + ",";
    // Goods 12 and 15 give "12,15," and the last comma is cut off. The early return above
    // guarantees at least one id, so the text is not empty here.
    ids.pop_back();
    std::vector<Json> moved;
    for (auto position : positions) moved.push_back(cartArr[position]);
    // The weak pointer keeps a pending request from holding the page alive. The items are captured
    // by value, so later edits to cartArr do not touch them.
    std::weak_ptr<RQMallShopCartVC> weak = sharedAs<RQMallShopCartVC>();
    WHTTPRequest::postParameters(memberParameters({{"goodsids", ids}}), "set.goods.morecollection",
                                 [weak, moved](const Json& reply, const auto& error) {
                                     auto self = weak.lock();
                                     if (!self) return;
                                     TQTool::hideHud(self->view(), true);
                                     // Done before the reply is examined, so a failed request can
                                     // be tried again.
                                     self->btnCollect->setEnabled(true);
                                     // The order matters: the error and the reply's validity are
                                     // tested before "data" is read, and its first entry is taken
                                     // only when there is one.
                                     if (error || !TQTool::checkData(reply) || reply.at("data").empty()) return;
                                     const Json& first = reply.at("data").at(0);
                                     const Json state = fieldOf(first, "state");
                                     // The state may arrive as the number 1 or the text "1"; both
                                     // count as success.
                                     const bool done = (state.is_number() && state.get<double>() == 1) ||
                                                       (state.is_string() && state.get<std::string>() == "1");
                                     if (done) {
                                         // The moved items leave the cart as they are now (not by
                                         // position: the cart may have changed meanwhile).
                                         std::vector<Json> kept;
                                         // Items are compared whole, so one whose quantity or
                                         // selection changed during the request no longer equals
                                         // its copy and stays in the cart.
                                         for (const auto& item : self->cartArr)
                                             if (std::find(moved.begin(), moved.end(), item) == moved.end())
                                                 kept.push_back(item);
                                         self->cartArr = kept;
                                         self->store();
                                         self->showNoDataView();
                                         self->tableViewDefault->reloadData();
                                     }
                                     // Shown whether or not the move succeeded; a message that is
                                     // missing or not a text shows nothing.
                                     const Json message = fieldOf(first, "msg");
                                     if (message.is_string())
                                         nw::makeToast(self->view(), message.get<std::string>(), kToastSeconds,
                                                       nw::ToastPosition::center());
                                 });
}

void RQMallShopCartVC::btnClickedForPushOrderVC()
{
    const auto positions = selectedPositions();
    if (positions.empty()) return;
    Json items = Json::array(), indexes = Json::array();
    for (auto position : positions) items.push_back(cartArr[position]);
    // Rows 0, 2 and 5 are passed as 5, 2, 0. Removing items in that order leaves the positions
    // still to come valid.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) indexes.push_back(*it);
    pushScreen(*this,
               registeredScreen("WMVerifyOrderViewController", {{"goodsArr", items}, {"shopCartIndex", indexes}}));
}
