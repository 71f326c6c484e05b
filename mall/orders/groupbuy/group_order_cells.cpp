/*
 * Builds, fills and listens to the table rows of the order pages. Each cellWithTableView passes
 * reusedCell a builder that places the subviews in frames worked out from the screen's width; the
 * refersh methods then change texts, colours and visibility. A reused row still carries what its
 * last order left on it, so the goods and caption rows hide their marks before deciding whether to
 * show them. Taps leave through weak delegates: the button row turns its stored state into an
 * action number, and the quantity row reports the new count.
 */
#include "mall/orders/groupbuy/group_order_cells.hpp"

#include "api/session/member_session.hpp"
#include "foundation/screens/screen_class.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/orders/mall/order_look.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "ui-kit/alerts/qj_alert_view.hpp"
#include "ui-kit/lists/image_views.hpp"

using nw::mall::hex;
using nw::mall::screenW;

namespace {

constexpr const char* kRowDark = "#333333";
constexpr const char* kRowRed = "#ee0c00";
constexpr const char* kRowGrey = "#999999";
constexpr const char* kGroupLine = "#EEEEEE";
constexpr const char* kMarkOrange = "#ff8500";
constexpr const char* kRowPlaceholder = "dingdan_moren";

// The label comes back without a parent; the caller has to add it to the content view and keep the
// pointer if the text is to change later.
std::shared_ptr<UILabel> rowLabel(CGRect frame, const char* colour, CGFloat size)
{
    auto label = UIView::make<UILabel>(frame);
    label->textColor = hex(colour);
    label->font = UIFont::systemFontOfSize(size);
    return label;
}

// The grey line along the bottom of a row `height` high.
void addBottomLine(UITableViewCell& cell, CGFloat height)
{
    // The line lies inside the row, so the next row can't cover it: a row 35 high gets it at y =
    // 34.
    auto line = UIView::make<UIView>(CGRectMake(0, height - 1, screenW(), 1));
    line->setBackgroundColor(hex(kGroupLine));
    cell.contentView()->addSubview(line);
}

// A small mark framed in its own colour, hidden until the row's state shows it.
std::shared_ptr<UILabel> addMark(UITableViewCell& cell, CGRect frame, const char* colour)
{
    auto mark = rowLabel(frame, colour, 12);
    mark->textAlignment = NSTextAlignmentCenter;
    mark->layer()->borderWidth = 0.5;
    mark->layer()->borderColor = hex(colour);
    mark->setHidden(true);
    cell.contentView()->addSubview(mark);
    return mark;
}

// A new row of the screen's width, without selection highlight.
void prepareOrderRow(UITableViewCell& cell, CGFloat height)
{
    // The subviews are measured from screenW() and not from the cell's own bounds, so the row has
    // to be given that same width for the right margins to come out.
    cell.setFrame(CGRectMake(0, 0, screenW(), height));
    cell.selectionStyle = UITableViewCellSelectionStyleNone;
}

// The goods picture at the left and its two-line title beside it.
template <class Cell>
void pictureAndTitle(Cell& cell)
{
    cell.photoView = UIView::make<UIImageView>(CGRectMake(10, 10, 100, 70));
    cell.photoView->contentMode = UIViewContentModeScaleAspectFill;
    // Aspect fill scales the picture until it covers the frame and lets the rest run over the
    // edge; without clipping it would spill under the title.
    cell.photoView->setClipsToBounds(true);
    cell.contentView()->addSubview(cell.photoView);
    // The title starts 10 points after the picture's right edge at 110 and stops 10 short of the
    // screen's edge: on a screen 320 wide it is 190 wide and ends at 310. It ends at y = 54, above
    // the price labels at 58.
    cell.titleLab = rowLabel(CGRectMake(120, 10, screenW() - 130, 44), kRowDark, nw::orders::bySizeClass(18, 17, 16));
    cell.titleLab->numberOfLines = 2;
    cell.contentView()->addSubview(cell.titleLab);
}

// A template because RQOrderCell and RQOrderCell1 share no base with these fields; a type used
// here must have members called leftLab and rightLab. The two frames overlap on purpose of width:
// at 320 points the left runs from 10 to 202 and the right from 128 to 310, so either text may be
// longer than half the row when the other is short.
template <class Cell>
void twoTexts(Cell& cell, CGFloat height, CGFloat leftSize, CGFloat rightSize, const char* rightColour)
{
    const CGFloat W = screenW();
    cell.leftLab = rowLabel(CGRectMake(10, 0, W * 0.6, height), kRowDark, leftSize);
    cell.contentView()->addSubview(cell.leftLab);
    cell.rightLab = rowLabel(CGRectMake(W * 0.4, 0, W * 0.6 - 10, height), rightColour, rightSize);
    cell.rightLab->textAlignment = NSTextAlignmentRight;
    cell.contentView()->addSubview(cell.rightLab);
    addBottomLine(cell, height);
}

NSAttributedString struck(const std::string& text) { return Unit::string(text); }

}  // namespace

// ---- the list's rows

std::shared_ptr<RQOrderCell> RQOrderCell::cellWithTableView(UITableView& tableView)
{
    // The string is the reuse identifier, so it must differ between row classes; each builder here
    // gives its own class name.
    return nw::orders::reusedCell<RQOrderCell>(tableView, "RQOrderCell", [](const std::shared_ptr<RQOrderCell>& cell) {
        prepareOrderRow(*cell, 35);
        twoTexts(*cell, 35, nw::orders::bySizeClass(16, 15, 14), nw::orders::bySizeClass(16, 15, 14), kRowRed);
    });
}

std::shared_ptr<RQOrderCell1> RQOrderCell1::cellWithTableView(UITableView& tableView)
{
    return nw::orders::reusedCell<RQOrderCell1>(
        tableView, "RQOrderCell1", [](const std::shared_ptr<RQOrderCell1>& cell) {
            prepareOrderRow(*cell, 35);
            // The same layout as RQOrderCell with the weight moved to the right: a small caption
            // on the left, a larger dark text on the right.
            twoTexts(*cell, 35, nw::orders::bySizeClass(14, 13, 12), nw::orders::bySizeClass(18, 17, 16), kRowDark);
        });
}

std::shared_ptr<RQOrderCell3> RQOrderCell3::cellWithTableView(UITableView& tableView)
{
    return nw::orders::reusedCell<RQOrderCell3>(
        tableView, "RQOrderCell3", [](const std::shared_ptr<RQOrderCell3>& cell) {
            prepareOrderRow(*cell, 90);
            const CGFloat W = screenW();
            cell->setBackgroundColor(hex("#F8F8F8"));
            pictureAndTitle(*cell);
            // Price and count share one line below the title. At 320 points the price ends at 120
            // + 120 = 240 and the count starts at 320 - 80 = 240, so they just meet; wider screens
            // leave a gap.
            cell->priceLab = rowLabel(CGRectMake(120, 58, 120, 22), kRowRed, nw::orders::bySizeClass(18, 17, 16));
            cell->contentView()->addSubview(cell->priceLab);
            cell->countLab = rowLabel(CGRectMake(W - 80, 58, 70, 22), kRowGrey, nw::orders::bySizeClass(16, 15, 14));
            cell->countLab->textAlignment = NSTextAlignmentRight;
            cell->contentView()->addSubview(cell->countLab);
        });
}

std::shared_ptr<RQOrderCell2> RQOrderCell2::cellWithTableView(UITableView& tableView)
{
    return nw::orders::reusedCell<RQOrderCell2>(
        tableView, "RQOrderCell2", [](const std::shared_ptr<RQOrderCell2>& cell) {
            prepareOrderRow(*cell, 50);
            const CGFloat W = screenW();
            // Buttons are placed from the right edge inwards. At 320 points button1 covers 230 to
            // 310 and button2 140 to 220, which leaves 10 points between them, and hiding button2
            // leaves no hole at the edge.
            auto makeButton = [&](CGFloat x) {
                auto button = UIButton::buttonWithType(UIButtonTypeCustom);
                button->setFrame(CGRectMake(x, 10, 80, 30));
                button->titleLabel()->font = UIFont::systemFontOfSize(nw::orders::bySizeClass(16, 15, 14));
                button->layer()->cornerRadius = 4;
                button->setClipsToBounds(true);
                cell->contentView()->addSubview(button);
                return button;
            };
            cell->button1 = makeButton(W - 90);
            cell->button2 = makeButton(W - 180);
            // The handler gets the row as an argument and captures nothing, so the closure itself
            // adds no shared pointer from the button back to the row that owns it.
            nw::mall::onTouchUp(cell->button1, cell, "Click1", [](RQOrderCell2& self, const auto&) { self.Click1(); });
            nw::mall::onTouchUp(cell->button2, cell, "Click2", [](RQOrderCell2& self, const auto&) { self.Click2(); });
            addBottomLine(*cell, 50);
        });
}

// Dresses the two buttons for the order's state. The state is stored because Click1 and Click2
// work out their action from it when tapped, not from the titles shown.
void RQOrderCell2::refershCell(const RQOrderListModel& order)
{
    state = order.state();
    const auto look = nw::groupbuy::orderButtons(state);
    if (!look) return;
    button1->setHidden(false);
    button1->setTitle(look->title1, UIControlStateNormal);
    button1->setTitleColor(hex(look->titleColour1.c_str()), UIControlStateNormal);
    // An empty background stands for the outlined style. Both branches set the border width, since
    // a reused row may change from an outlined delete button to a filled pay button and would
    // otherwise keep its frame.
    if (look->background1.empty()) {
        button1->setBackgroundColor(UIColor::whiteColor());
        button1->layer()->borderWidth = 1;
        button1->layer()->borderColor = hex(kGroupLine);
    } else {
        button1->setBackgroundColor(hex(look->background1.c_str()));
        button1->layer()->borderWidth = 0;
    }
    button1->setEnabled(look->enabled1);
    button2->setHidden(!look->shown2);
    // OrderButtons carries no colours for the second button: when shown, it is dark on white with
    // a grey frame whatever the state.
    if (look->shown2) {
        button2->setTitle(look->title2, UIControlStateNormal);
        button2->setTitleColor(hex(kRowDark), UIControlStateNormal);
        button2->setBackgroundColor(UIColor::whiteColor());
        button2->layer()->borderWidth = 1;
        button2->layer()->borderColor = hex(kGroupLine);
    }
}

// Sends the action for the stored state, for example 4 (evaluate) for state 4 or 0 (pay) for state
// 0. The delegate is held weakly, so once the page is gone a tap does nothing.
void RQOrderCell2::Click1()
{
    if (auto listener = delegate.lock()) listener->orderCellClick(*this, nw::groupbuy::click1Action(state));
}

void RQOrderCell2::Click2()
{
    if (auto listener = delegate.lock()) listener->orderCellClick(*this, nw::groupbuy::click2Action(state));
}

// ---- RQGoodsInfoCell

std::shared_ptr<RQGoodsInfoCell> RQGoodsInfoCell::cellWithTableView(UITableView& tableView)
{
    return nw::orders::reusedCell<RQGoodsInfoCell>(
        tableView, "RQGoodsInfoCell", [](const std::shared_ptr<RQGoodsInfoCell>& cell) {
            prepareOrderRow(*cell, kHeight);
            const CGFloat W = screenW();
            pictureAndTitle(*cell);
            cell->sellLab = rowLabel(CGRectMake(120, 58, 90, 22), kRowRed, nw::orders::bySizeClass(19, 18, 17));
            cell->contentView()->addSubview(cell->sellLab);
            cell->marketLab = rowLabel(CGRectMake(210, 58, 80, 22), kRowGrey, nw::orders::bySizeClass(16, 15, 14));
            cell->contentView()->addSubview(cell->marketLab);
            cell->rightMark = addMark(*cell, CGRectMake(W - 60, 60, 50, 18), kRowRed);
            // The mark's text is set once here; the refersh methods only show or hide it.
            cell->rightMark->setText("退款中");
            addBottomLine(*cell, kHeight);
        });
}

// The shared filler behind the three refersh methods. It hides rightMark each time, so a caller
// that wants the mark must show it after this call. Without prices it returns early and leaves old
// amounts in the hidden labels, which is harmless because both texts are rewritten before the
// labels appear again.
void RQGoodsInfoCell::showLine(const std::string& picture, bool framed, const std::string& name,
                               const std::optional<std::pair<std::string, std::string>>& prices)
{
    nw::groupbuy::showGoodsPicture(photoView, picture, framed);
    titleLab->setText(name);
    rightMark->setHidden(true);
    sellLab->setHidden(!prices);
    marketLab->setHidden(!prices);
    if (!prices) return;
    sellLab->setText("￥" + prices->first);
    marketLab->setAttributedText(struck("￥" + prices->second));
}

void RQGoodsInfoCell::refershCellWithData(const RQGoodsDetailModel& goods)
{
    // indexpic may list several pictures separated by commas, and the row shows the first:
    // "a.jpg,b.jpg" gives "a.jpg".
    const auto pictures = nw::componentsSeparatedByString(goods.indexpic, ",");
    showLine(pictures.empty() ? "" : pictures.front(), false, goods.goodsname,
             std::pair(goods.salePirce, goods.marketPrice));
}

void RQGoodsInfoCell::refershCellWithCommetData(const RQOrderListModel& order)
{
    const Orderitem line = order.line();
    showLine(line.ProductPic, false, line.ProductName, std::nullopt);
}

void RQGoodsInfoCell::refershCellWithCommetData1(const RQOrderListModel& order)
{
    const Orderitem line = order.line();
    showLine(line.ProductPic, true, line.ProductName, std::pair(line.actualprice, line.MarketPrice));
    // Has to follow showLine, which hides the mark. Only a refund in progress, state -3, brings it
    // back.
    rightMark->setHidden(order.state() != -3);
}

// ---- RQOtherInfoCell

std::shared_ptr<RQOtherInfoCell> RQOtherInfoCell::cellWithTableView(UITableView& tableView)
{
    return nw::orders::reusedCell<RQOtherInfoCell>(
        tableView, "RQOtherInfoCell", [](const std::shared_ptr<RQOtherInfoCell>& cell) {
            prepareOrderRow(*cell, kHeight);
            const CGFloat W = screenW();
            cell->letfLab = rowLabel(CGRectMake(10, 0, 120, kHeight), kRowDark, nw::orders::bySizeClass(16, 15, 14));
            cell->contentView()->addSubview(cell->letfLab);
            cell->rightLab =
                rowLabel(CGRectMake(W - 230, 0, 220, kHeight), kRowGrey, nw::orders::bySizeClass(16, 15, 14));
            cell->rightLab->textAlignment = NSTextAlignmentRight;
            cell->contentView()->addSubview(cell->rightLab);
            // The mark is 18 high in a row of 44, so y = 13 centres it. It is added after the two
            // labels, whose frames it overlaps, and so lies above them.
            cell->markLab = addMark(*cell, CGRectMake(110, 13, 50, 18), kMarkOrange);
            addBottomLine(*cell, kHeight);
        });
}

// Creates the stepper on first request and returns the same one afterwards. The caller attaches it
// to the content view. A null buyToolView_ therefore means the row has never shown a stepper,
// which show and number rely on.
std::shared_ptr<RQBuyToolView> RQOtherInfoCell::buyToolView()
{
    if (buyToolView_) return buyToolView_;
    buyToolView_ = UIView::make<RQBuyToolView>(CGRectMake(screenW() - 110, 10, 100, 25));
    auto self = sharedAs<RQOtherInfoCell>();
    nw::mall::onTouchUp(buyToolView_->cutBtn, self, "cutNumber",
                        [](RQOtherInfoCell& cell, const auto&) { cell.cutNumber(); });
    nw::mall::onTouchUp(buyToolView_->addBtn, self, "addNumber",
                        [](RQOtherInfoCell& cell, const auto&) { cell.addNumber(); });
    return buyToolView_;
}

// Fills a row before the order is made. The purchase limit is read for every row, though only the
// stepper uses it. The quantity label is left alone, so refreshing the row keeps the count already
// chosen.
void RQOtherInfoCell::refershCellWithData(const RQGoodsDetailModel& goods, long row)
{
    maxNumber = static_cast<long>(nw::integerValue(goods.maxibuynum));
    markLab->setHidden(true);
    if (row == 1) {
        letfLab->setText("数量");
        contentView()->addSubview(buyToolView());
        buyToolView()->setHidden(false);
        rightLab->setHidden(true);
        return;
    }
    // Tests the field and doesn't call buyToolView(), which would build a stepper just to hide it.
    if (buyToolView_) buyToolView_->setHidden(true);
    rightLab->setHidden(false);
    letfLab->setText("绑定手机号码");
    rightLab->setText(RQUser::share()->usermobile);
}

// Turns the row into a caption and value, undoing a stepper left from earlier use. It doesn't
// touch markLab; callers hide that first.
void RQOtherInfoCell::show(const std::string& caption, const std::string& value)
{
    if (buyToolView_) buyToolView_->setHidden(true);
    rightLab->setHidden(false);
    letfLab->setText(caption);
    rightLab->setText(value);
}

// Rows count from 1 here; a number outside 1 to 5 gives a blank row and not an error. The phone
// comes from the signed-in user, not from the order.
void RQOtherInfoCell::refershCellNoPayWithData(const RQOrderListModel& order, long row)
{
    markLab->setHidden(true);
    const Orderitem line = order.line();
    switch (row) {
    case 1: return show("数量", line.BuyCount);
    case 2: return show("应付金额", line.actualprice);
    case 3: return show("订单号", order.orderid);
    case 4: return show("下单时间", order.createtime);
    case 5: return show("手机号码", RQUser::share()->usermobile);
    default: return show("", "");
    }
}

void RQOtherInfoCell::refershCellOtherWithData(const RQOrderListModel& order, long row)
{
    // Rows 1 to 4 are an unpaid order's; the consumption code and the phone follow.
    if (row >= 1 && row <= 4) return refershCellNoPayWithData(order, row);
    markLab->setHidden(true);
    switch (row) {
    case 5: {
        show("消费码", order.CouponSN);
        const long state = order.state();
        // States 3, 4 and 5 get a mark beside the code: 3 reads as unused, 4 and 5 as used. In
        // other states, such as -3, the code stands without one.
        if (state == 3 || state == 4 || state == 5) {
            markLab->setText(state == 3 ? "未使用" : "已消费");
            markLab->setHidden(false);
        }
        return;
    }
    case 6: return show("手机号码", RQUser::share()->usermobile);
    default: return show("", "");
    }
}

// The label's text is the only store of the quantity, so cutNumber and addNumber read it back
// through here. A row without a stepper counts as 1.
long RQOtherInfoCell::number() const
{
    return buyToolView_ ? static_cast<long>(nw::integerValue(buyToolView_->numberLab->text())) : 1;
}

// Lowers the quantity but never below 1: 2 becomes 1, and a further tap changes nothing and tells
// nobody. The label is updated before the delegate hears of it.
void RQOtherInfoCell::cutNumber()
{
    const long current = number();
    if (current < 2) return;
    buyToolView()->numberLab->setText(std::to_string(current - 1));
    if (auto listener = delegate.lock()) listener->cutGoodsNumber(current - 1);
}

// Raises the quantity up to maxNumber. With a limit of 3, a tap at 2 shows 3 and informs the
// delegate; a tap at 3 opens the alert, and the delegate isn't called.
void RQOtherInfoCell::addNumber()
{
    const long current = number();
    if (current < maxNumber) {
        buyToolView()->numberLab->setText(std::to_string(current + 1));
        if (auto listener = delegate.lock()) listener->addGoodsNumber(current + 1);
        return;
    }
    auto alert = QJAlertView::initWithIcon(std::nullopt, std::string("温馨提示"),
                                           nw::format("每个用户最多购买%ld个商品", maxNumber), std::nullopt,
                                           std::string("知道了"), nullptr);
    alert->animateType = 1;
    alert->setMessageTextAlignment(1);
    alert->setTitleTextAlignment(1);
    alert->buttonSeparator = true;
    alert->setTitleFontSize(17);
    alert->setConfirmTitleBackgroundColor(UIColor::clearColor());
    alert->setConfirmTitleColor(hex("#2595e3"));
    alert->setConfirmTitleFontSize(16);
    const bool tall = nw::mall::screenH() > 480;
    // Above 480 points of height the margins grow with the screen from a 320 x 568 base: 375 x 667
    // gives about 35.2 for each, while smaller screens keep 30.
    alert->insetForLeftAndRight = tall ? screenW() / 320 * 30 : 30;
    alert->marginForTopAndBottom = tall ? nw::mall::screenH() / 568 * 30 : 30;
    alert->marginJustApplyMessage = true;
    alert->show();
    buyToolView()->numberLab->setText(std::to_string(maxNumber));
}

namespace nw::groupbuy {

void showGoodsPicture(const std::shared_ptr<UIImageView>& view, const std::string& url, bool placeholder)
{
    // Written with decimals because 10 / 7 in whole numbers would be 1 and cut the picture square.
    constexpr CGFloat kTenBySeven = 10.0 / 7.0;
    nw::showWebPicture(
        view, url, placeholder ? kRowPlaceholder : "",
        [](const std::shared_ptr<UIImage>& picture) { return Unit::imageWithScale(kTenBySeven, picture); },
        kRowPlaceholder);
}

}  // namespace nw::groupbuy
