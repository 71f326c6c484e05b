/*
 * Confirms an order: a goods list comes in, the server's offer on it is fetched, and the order is
 * placed, paid or replaced. viewDidLoad sums the goods first, because requestOrderSure sends the
 * text made there; the reply fills SureModel, which the rows, the deductions and the submit step
 * read. The address list and the deduction pickers write back into addressID and deductions, after
 * which the amounts are redrawn or the offer is asked again. verifyOrderBtnClicked gathers the
 * choices in orderDic, and placeOrder compares that with the unpaid order kept in placed. The
 * identity screen, needed for some cross-border orders, ends in the same placeOrder.
 */
#include "mall/orders/mall/wm_verify_order_view_controller.hpp"

#include <algorithm>
#include <cstdint>

#include "api/requests/w_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/categories/image_categories.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_blocks.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/screens/wm_my_order_cell.hpp"
#include "foundation/tools/html_text.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/coupons/deduction_pickers.hpp"
#include "mall/coupons/see_detail_cell.hpp"
#include "mall/orders/addresses/user_address_list_vc.hpp"
#include "mall/orders/mall/member_screens.hpp"
#include "mall/orders/mall/order_cells.hpp"
#include "mall/orders/mall/order_look.hpp"
#include "mall/orders/mall/order_submission.hpp"
#include "mall/orders/mall/rq_identity_cer_view_controller.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/lists/image_views.hpp"

using nw::orders::DeductionRow;

namespace {

// kConfirmBottomBar goes through byHeight() before use; the other heights here are used as they
// stand.
constexpr CGFloat kConfirmBar = nw::orders::kOrderBarHeight, kConfirmBottomBar = 50, kGoodsRowHeight = 170,
                  kSummaryHeight = 44;
// A deduction that is not offered keeps its row at kHiddenRowHeight instead of leaving the table.
// Row numbers double as DeductionRow values, so taking a row out would shift the ones below it.
constexpr CGFloat kNoAddressHeight = 60, kOfferRowHeight = 44, kHiddenRowHeight = 0.0001;
constexpr const char* kLoadingCover = "加载中";
constexpr const char* kSummaryIdentifier = "goodsMessageCell";
constexpr const char* kOfferRed = "#D64B49";
constexpr long kSummaryLabelTag = 31;
// The offer section runs freight 0, deductions 1 to 3, notice 4. deductionRow() and the captions
// in offerCell() depend on this order.
constexpr long kFreightRow = 0, kNoticeRow = 4, kOfferRows = 5;
constexpr double kDroppedSeconds = 2.0;

// Gives the first entry of "data", or null when the call failed, was refused or brought an empty
// list. Both callers then ask is_object(), so a first entry of some other type is treated like a
// failure too.
Json acceptedFirst(const Json& reply, const std::optional<nw::HttpError>& error)
{
    if (error || !TQTool::checkData(reply) || reply["data"].empty()) return nullptr;
    return reply["data"][0];
}

// The server's notice as plain text: paragraphs and breaks as line breaks, tags and spaces gone.
std::string noticeText(const std::string& html)
{
    // Line breaks go in while the tags are still there to be found; replaceTags() then takes the
    // tags out. "a<br/>b</p>" becomes "a\n<br/>b\n", then "a\nb\n", and the loop trims the end to
    // "a\nb", so the notice row gets no empty last line.
    std::string text = nw::replaceIgnoringCase(html, "<br", "\n<br");
    text = nw::replaceIgnoringCase(text, "</p>", "\n");
    text = nw::replaceTags(text, "", true);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Meant for rows 1 to 3 only; callers deal with the freight and notice rows before they convert.
DeductionRow deductionRow(long row) { return static_cast<DeductionRow>(row); }

}  // namespace

// ---- UIViewController

void WMVerifyOrderViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat W = screen.size.width, H = screen.size.height, bottom = nw::orders::byHeight(kConfirmBottomBar);
    std::weak_ptr<WMVerifyOrderViewController> weak = sharedAs<WMVerifyOrderViewController>();

    navView = nw::orders::addOrderBar(sharedAs<UIViewController>());
    navView->setBackgroundColor(UIColor::whiteColor());
    navView->titleLabel->setText(kTitle);

    // The table ends at H − bottom, exactly where the submit bar begins, so both frames have to
    // use the same scaled `bottom`.
    tableView =
        UITableView::withStyle(CGRectMake(0, kConfirmBar, W, H - kConfirmBar - bottom), UITableViewStyleGrouped);
    tableView->showsVerticalScrollIndicator = false;
    tableView->separatorInset = UIEdgeInsets{0, 10, 0, 10};
    tableView->setDataSource(sharedAs<UITableViewDataSource>());
    tableView->setDelegate(sharedAs<UITableViewDelegate>());
    view()->addSubview(tableView);

    verifyView = UIView::make<VerifyOrderView>(CGRectMake(0, H - bottom, W, bottom));
    verifyView->verifyBtn->addTarget(nullptr, "verifyOrderBtnClicked",
                                     nw::weakCall(weak, &WMVerifyOrderViewController::verifyOrderBtnClicked),
                                     UIControlEventTouchUpInside);
    view()->addSubview(verifyView);

    // Added last, so it lies over the table and the submit bar but leaves the navigation bar
    // uncovered. Nothing can be submitted until uncover() hides it.
    hudView = UIView::make<UIView>(CGRectMake(0, kConfirmBar, W, H - kConfirmBar));
    hudView->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(hudView);
    TQTool::showHudView(hudView, kLoadingCover, true);

    // sumGoods() has to run first: it sets the goods total the payable amount is built on, the row
    // count for the table and the products text that requestOrderSure() sends. goodsArr must
    // therefore be filled before the view loads.
    sumGoods();
    showPayable();
    requestOrderSure();
}

// Turns the submit button on again, since verifyOrderBtnClicked() may have left it off when
// another screen was pushed. `refresh` becomes 1 on the way to the address list or the identity
// screen and once an order is made, so the offer is fetched anew on return.
void WMVerifyOrderViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    if (verifyView) verifyView->verifyBtn->userInteractionEnabled = true;
    if (refresh == 1) requestOrderSure();
}

// ---- UITableViewDataSource

long WMVerifyOrderViewController::numberOfRowsInSection(UITableView&, long section)
{
    switch (section) {
    case addressSection: return 1;
    case goodsSection: return goodsRow;
    default: return kOfferRows;
    }
}

// Also called by heightForRowAtIndexPath to measure the address and notice rows, so it must not
// assume that the cell it builds will be displayed.
std::shared_ptr<UITableViewCell> WMVerifyOrderViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                    const NSIndexPath& indexPath)
{
    if (indexPath.section == addressSection) {
        // Until a first offer is accepted SureModel is empty, and that shows the same "no address"
        // cell as an offer without an address.
        const auto address = SureModel ? SureModel->address() : nullptr;
        if (!address) {
            auto cell = WMNoDefaultCell::cellWithTableView(table, shared_from_this());
            cell->selectionStyle = UITableViewCellSelectionStyleNone;
            return cell;
        }
        auto cell = WMAdressCell::cellWithTableView(table, shared_from_this());
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        cell->labName->setText("收件人：" + address->receivename);
        cell->labTel->setText(address->mobilephone);
        cell->labAdress->setText("收货地址：" + address->province + address->city + address->county + address->address);
        return cell;
    }
    // The last row of the section is the summary. With three goods goodsRow is 4: rows 0 to 2 are
    // goods and row 3 is the summary.
    if (indexPath.section == goodsSection)
        return indexPath.row < goodsRow - 1 ? goodsCell(table, indexPath.row) : summaryCell(table);
    return offerCell(table, indexPath.row);
}

// `row` indexes goodsArr and remarks_ alike, so the two must stay equally long and in the same
// order.
std::shared_ptr<UITableViewCell> WMVerifyOrderViewController::goodsCell(UITableView& table, long row)
{
    auto cell = WMMyOrderCell::cellWithTableView(table);
    keepRemark(cell);  // a reused row still holds the message of the goods it showed
    const auto entry = RQSureGoodsBaseClass::modelObjectWithDictionary(goodsArr[static_cast<std::size_t>(row)]);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    cell->labTitle->setText(RQSureGoodsBaseClass::text(entry.goodsname));
    cell->labMark->setText(RQSureGoodsBaseClass::text(entry.attrname));
    cell->labNum->setText("x" + RQSureGoodsBaseClass::text(entry.quantity));
    cell->labDiscout->setText("￥" + RQSureGoodsBaseClass::text(entry.buyprice));
    nw::showWebPicture(cell->imgView, RQSureGoodsBaseClass::text(entry.goodsimg), "img_moren_dingdan");
    // The same cell class serves the member's order list, so the parts that don't belong here are
    // hidden and the message field is shown.
    cell->btnDelete->setHidden(true);
    cell->priceView->setHidden(true);
    cell->messageTextView->setHidden(false);
    // Ties the text view to its slot in remarks_; keepRemark() reads the slot back from this tag.
    // The tag may change only after the old text is saved above, or one goods' message would land
    // on another.
    cell->messageTextView->tag = kMessageTag + row;
    const std::string& remark = remarks_[static_cast<std::size_t>(row)];
    cell->messageTextView->setText(remark);
    // The placeholder is a label inside the text view, so each reuse has to put it in or take it
    // out to match the message now shown.
    if (remark.empty())
        cell->messageTextView->addSubview(cell->placeHolderLB);
    else
        cell->placeHolderLB->removeFromSuperview();
    return cell;
}

std::shared_ptr<UITableViewCell> WMVerifyOrderViewController::summaryCell(UITableView& table)
{
    // A queued cell goes back unchanged. That holds because goodsNum and goodsSum are worked out
    // once, before the table asks for rows; if the goods could change later, the label would have
    // to be set again here.
    if (auto queued = table.dequeueReusableCellWithIdentifier(kSummaryIdentifier)) return queued;
    auto cell = UITableViewCell::withStyle(UITableViewCellStyleDefault, kSummaryIdentifier);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    auto label = UIView::make<UILabel>(CGRectMake(10, (kSummaryHeight - 21) / 2, W - 20, 21));
    label->tag = kSummaryLabelTag;
    label->textAlignment = NSTextAlignmentRight;
    label->font = UIFont::systemFontOfSize(nw::orders::largeOr(16, 14));
    label->textColor = UIColor::colorWithHexString(kOfferRed);
    const std::string caption = "共" + std::to_string(goodsNum) + "件商品，合计：";
    // The black range is counted in UTF-16 units, not in bytes: "共3件商品，合计：" is 9 units but 25
    // bytes in UTF-8. The amount after it keeps the label's red.
    UILabel_VariousTextColor::setTextStyleWithColor(*label, UIColor::blackColor(), 0, nw::utf16(caption).size(),
                                                    caption + "￥" + nw::money::yuanTextTwoDecimals(goodsSum));
    cell->contentView()->addSubview(label);
    return cell;
}

std::shared_ptr<UITableViewCell> WMVerifyOrderViewController::offerCell(UITableView& table, long row)
{
    if (row == kFreightRow) {
        auto cell = freightCell::cellWithTableView(table, shared_from_this());
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        cell->labFreght->setText("￥" + std::to_string(SureModel ? SureModel->orderfreight : 0));
        return cell;
    }
    if (row == kNoticeRow) {
        auto cell = RQSurePromptCell::cellWithTableView(table, shared_from_this());
        cell->labPrompt->textColor = UIColor::colorWithHexString(kOfferRed);
        cell->labPrompt->setText(SureModel ? noticeText(SureModel->tipinfo) : "");
        return cell;
    }
    auto cell = SeeDetailCell::cellWithTableView(table);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    // Indexed by row number. The empty first entry stands for the freight row, which has returned
    // by now, and keeps the others at 1 to 3.
    static constexpr const char* captions[] = {"", "红包", "优惠券", "使用金币"};
    cell->labTitle->setText(captions[row]);
    cell->labInstructions->tag = kDeductionTag + row;
    const bool shown = SureModel && nw::orders::OrderDeductions::shown(*SureModel, deductionRow(row));
    // Visibility and touch are set on both paths, because a reused cell may come from a row in the
    // other state. A deduction that is shown but not available still displays its text and takes
    // no tap.
    cell->setHidden(!shown);
    if (shown) {
        cell->labInstructions->setText(deductions.rowText(*SureModel, deductionRow(row)));
        cell->userInteractionEnabled = nw::orders::OrderDeductions::available(*SureModel, deductionRow(row));
    } else {
        cell->userInteractionEnabled = false;
    }
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> WMVerifyOrderViewController::heightForRowAtIndexPath(UITableView& table,
                                                                            const NSIndexPath& indexPath)
{
    if (indexPath.section == addressSection) {
        const auto address = SureModel ? SureModel->address() : nullptr;
        if (!address) return kNoAddressHeight;
        // Measures by building the filled cell. The static cast is valid only because the address
        // was found just above, which makes cellForRowAtIndexPath return a WMAdressCell; the two
        // address tests must stay the same.
        auto sizer = std::static_pointer_cast<WMAdressCell>(cellForRowAtIndexPath(table, indexPath));
        return sizer->cellHeight();
    }
    if (indexPath.section == goodsSection) return indexPath.row < goodsRow - 1 ? kGoodsRowHeight : kSummaryHeight;
    if (indexPath.row == kFreightRow) return kOfferRowHeight;
    if (indexPath.row == kNoticeRow) {
        auto sizer = std::static_pointer_cast<RQSurePromptCell>(cellForRowAtIndexPath(table, indexPath));
        return sizer->cellHeight();
    }
    // Without an offer all three deduction rows are collapsed.
    return SureModel && nw::orders::OrderDeductions::shown(*SureModel, deductionRow(indexPath.row)) ? kOfferRowHeight
                                                                                                    : kHiddenRowHeight;
}

// Address and deduction rows lead somewhere; goods, freight and notice rows are only deselected. A
// deduction is tested here with the same two conditions offerCell() uses to enable it.
void WMVerifyOrderViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, false);
    if (indexPath.section == addressSection) return openAddressList();
    if (indexPath.section != offerSection || indexPath.row == kFreightRow || indexPath.row == kNoticeRow) return;
    const DeductionRow row = deductionRow(indexPath.row);
    if (SureModel && nw::orders::OrderDeductions::shown(*SureModel, row) &&
        nw::orders::OrderDeductions::available(*SureModel, row))
        openDeductionPicker(row);
}

// Saves the message of a row as it scrolls away, which is why keepRemarksOfShownRows() needs to
// look at visible cells only.
void WMVerifyOrderViewController::didEndDisplayingCell(UITableView&, const std::shared_ptr<UITableViewCell>& cell,
                                                       const NSIndexPath&)
{
    keepRemark(cell);
}

// ---- the screen's own actions

void WMVerifyOrderViewController::sumGoods()
{
    goodsSum = 0;
    goodsNum = 0;
    for (const Json& dictionary : goodsArr) {
        const auto entry = RQSureGoodsBaseClass::modelObjectWithDictionary(dictionary);
        goodsSum += entry.totalCents();
        goodsNum += entry.quantityValue();
    }
    deductions.goodsTotal = goodsSum;
    sendGoodsArr = nw::orders::productEntries(goodsArr);
    // Dumped before any remark is written in, so the offer request carries the goods without
    // messages. verifyOrderBtnClicked() dumps the array afresh with them.
    sendGoodsStr = sendGoodsArr.dump();
    // One extra row for the summary under the goods.
    goodsRow = static_cast<long>(goodsArr.size()) + 1;
    remarks_.assign(goodsArr.size(), "");
}

void WMVerifyOrderViewController::showPayable()
{
    // Unlike the summary's counted caption, this range is fixed at three units, so a change in the
    // length of the lead of payableText() has to be matched here.
    UILabel_VariousTextColor::setTextStyleWithColor(*verifyView->amountLB(), UIColor::blackColor(), 0, 3,
                                                    deductions.payableText());
}

// Asks for the offer on the goods and the chosen address, and fits the deductions already picked
// to the reply. A failed or refused reply leaves the previous offer and amounts in place and only
// lifts the cover.
void WMVerifyOrderViewController::requestOrderSure()
{
    std::weak_ptr<WMVerifyOrderViewController> weak = sharedAs<WMVerifyOrderViewController>();
    WHTTPRequest::getParameters(nw::mall::memberParameters({{"products", sendGoodsStr}, {"addressid", addressID}}),
                                "get.onlineshop.ordersure",
                                [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                                    auto self = weak.lock();
                                    if (!self) return;
                                    const Json record = acceptedFirst(reply, error);
                                    if (!record.is_object()) return self->uncover();
                                    self->SureModel = nw::modelOfDictionary<RQSureOrderModel>(record);
                                    // What the unpaid order made here holds is this screen's to use;
                                    // a deduction the offer no longer holds goes, with a word.
                                    if (self->placed) self->placed->held.addTo(*self->SureModel);
                                    // Must follow held.addTo(): a deduction tied up by this
                                    // screen's own unpaid order would otherwise count as no longer
                                    // offered and be dropped. The allowance is worked out
                                    // afterwards, from the choices that remain.
                                    std::vector<DeductionRow> dropped;
                                    self->deductions.dropUnoffered(*self->SureModel, &dropped);
                                    nw::makeToast(self->view(), nw::orders::droppedNotice(dropped), kDroppedSeconds,
                                                  nw::ToastPosition::center());
                                    self->tableView->reloadData();
                                    self->deductions.workOutAllowance(*self->SureModel);
                                    // orderfreight is in whole yuan and the deductions count in
                                    // cents, so 12 becomes 1200. A negative freight counts as 0,
                                    // and so does a product for which multiply() gives no value.
                                    self->deductions.freight =
                                        nw::money::multiply(std::max<std::int64_t>(0, self->SureModel->orderfreight),
                                                            100)
                                            .value_or(0);
                                    self->showPayable();
                                    // Cross-border goods wait for the identity under the cover;
                                    // for the rest it only decides the notice at "提交订单".
                                    const bool global = self->SureModel->isGlobal == 1;
                                    if (!global) self->uncover();
                                    self->checkIdentity(global);
                                });
}

// Keeps the member's identity state, name and number for the submit step; a failed reply leaves
// the earlier values. With `covered` true the cover is lifted whatever the reply, so a failed
// check does not leave the screen blocked.
void WMVerifyOrderViewController::checkIdentity(bool covered)
{
    std::weak_ptr<WMVerifyOrderViewController> weak = sharedAs<WMVerifyOrderViewController>();
    WHTTPRequest::getParameters(nw::mall::memberParameters(Json::object()), "get.onlineshop.myidcardcheck",
                                [weak, covered](const Json& reply, const std::optional<nw::HttpError>& error) {
                                    auto self = weak.lock();
                                    if (!self) return;
                                    if (const Json record = acceptedFirst(reply, error); record.is_object()) {
                                        self->identityState = nw::integerValue(nw::objectForKey(record, "state"));
                                        self->identityName =
                                            RQSureGoodsBaseClass::text(record.value("realname", Json()));
                                        self->identityIDCard =
                                            RQSureGoodsBaseClass::text(record.value("IdCard", Json()));
                                    }
                                    if (covered) self->uncover();
                                });
}

void WMVerifyOrderViewController::uncover() { TQTool::hideHudView(hudView, true); }

void WMVerifyOrderViewController::openAddressList()
{
    auto navigation = navigationController();
    if (!navigation) return;
    auto list = UIViewController::make<UserAddressListVC>();
    list->ISGM = false;
    list->strType = "1";
    list->hidesBottomBarWhenPushed = true;
    std::weak_ptr<WMVerifyOrderViewController> weak = sharedAs<WMVerifyOrderViewController>();
    // Only stores the id. The offer for the new address is fetched by viewWillAppear when this
    // screen comes back.
    list->getAddressID([weak](std::int64_t id) {
        if (auto self = weak.lock()) self->addressID = id;
    });
    // Set before the push, so the return asks again even if no address was picked: the current one
    // may have been edited or removed in the list.
    refresh = 1;
    navigation->pushViewController(list, true);
}

// Builds the picker for one deduction row from the current offer and pushes it. Each picker's
// answer is first taken in by `deductions` and then passes through answered(), which redraws.
void WMVerifyOrderViewController::openDeductionPicker(DeductionRow row)
{
    auto navigation = navigationController();
    if (!navigation || !SureModel) return;
    std::weak_ptr<WMVerifyOrderViewController> weak = sharedAs<WMVerifyOrderViewController>();
    // A list picker's answer goes to its row through the deductions' own step for it.
    const auto answerTo = [weak,
                           row](std::string (nw::orders::OrderDeductions::*take)(nw::money::Cents, std::int64_t)) {
        // Captures row and take by value, because the picker calls this long after
        // openDeductionPicker() has returned.
        return [weak, row, take](nw::money::Cents amount, std::int64_t id) {
            if (auto self = weak.lock()) self->answered(row, (self->deductions.*take)(amount, id));
        };
    };
    std::shared_ptr<UIViewController> picker;
    if (row == DeductionRow::redPacket) {
        auto red = UIViewController::make<MyRedEnvelopeViewController>();
        red->strType = "1";
        red->arrMyRedPacket = SureModel->packagedata;
        red->getRed(answerTo(&nw::orders::OrderDeductions::answerRedPacket));
        picker = red;
    } else if (row == DeductionRow::coupon) {
        auto coupon = UIViewController::make<MyCouponsViewController>();
        coupon->strType = "1";
        coupon->arrCoupon = SureModel->coupondata;
        coupon->getCoupon(answerTo(&nw::orders::OrderDeductions::answerCoupon));
        picker = coupon;
    } else {
        // A family amount of −1 is handed to the picker as 0; other values pass unchanged.
        const std::int64_t family = SureModel->familyglod == -1 ? 0 : SureModel->familyglod;
        // Only the family account's master spends its gold, as the member record says.
        const auto member = TQUser::sharedUser();
        const bool master = member && member->isHomeAccountMaster == "1";
        picker = nw::ScreenBlocks::make(
            "RQGlodSelectViewController",
            {{"goldFamily", family}, {"goldUser", SureModel->userglod}, {"isMaster", master}},
            {{"getGlodNum", [weak](const Json& type) {
                  // answerGold() needs the offer as it is when the answer arrives, so SureModel is
                  // looked up and tested again instead of being captured.
                  auto self = weak.lock();
                  if (self && self->SureModel)
                      self->answered(
                          DeductionRow::gold,
                          self->deductions.answerGold(static_cast<long>(nw::integerValue(type)), *self->SureModel));
              }}});
    }
    // Checked before giveBack(), so if no picker could be made the row keeps its present
    // deduction.
    if (!picker) return;
    picker->hidesBottomBarWhenPushed = true;
    deductions.giveBack(row);
    navigation->pushViewController(picker, true);
}

// Both arguments go unused: by the time this runs the caller's take step has already stored the
// choice in `deductions`, and only the amount and the rows need redrawing.
void WMVerifyOrderViewController::answered(DeductionRow, const std::string&)
{
    showPayable();
    if (tableView) tableView->reloadData();
}

// Writes a goods cell's text into its slot: a tag of kMessageTag + 2 goes to remarks_[2]. Other
// kinds of cell fail the cast, and a tag outside the list's range is ignored.
void WMVerifyOrderViewController::keepRemark(const std::shared_ptr<UITableViewCell>& cell)
{
    auto goods = std::dynamic_pointer_cast<WMMyOrderCell>(cell);
    if (!goods || !goods->messageTextView) return;
    const long index = goods->messageTextView->tag - kMessageTag;
    if (index >= 0 && index < static_cast<long>(remarks_.size()))
        remarks_[static_cast<std::size_t>(index)] = goods->messageTextView->text();
}

void WMVerifyOrderViewController::keepRemarksOfShownRows()
{
    if (!tableView) return;
    for (const auto& cell : tableView->visibleCells()) keepRemark(cell);
}

// Saves the visible rows before returning, since text in a row that has neither scrolled away nor
// been reused is not in remarks_ yet. The reference is to the member itself, so later edits change
// it.
const std::vector<std::string>& WMVerifyOrderViewController::remarks()
{
    keepRemarksOfShownRows();
    return remarks_;
}

// Collects messages, address, deductions and identity into orderDic, then either places the order
// or sends the member to the identity screen first.
void WMVerifyOrderViewController::verifyOrderBtnClicked()
{
    const auto& typed = remarks();
    // Relies on productEntries() giving one entry per goods in the same order, as remarks_ has
    // exactly one slot for each goods.
    for (std::size_t i = 0; i < sendGoodsArr.size(); ++i) sendGoodsArr[i]["remark"] = typed[i];
    const std::string products = sendGoodsArr.dump();
    const auto address = SureModel ? SureModel->address() : nullptr;
    // A missing offer ends here as well, so SureModel surely holds a value from this point on and
    // is read without another test.
    if (!address) {
        TQTool::showAlert(kNoAddress);
        return;
    }
    // Blocks a second tap while the order is under way. placeOrder() turns the button on again
    // when it goes to pay the kept order or when the submission finishes, and viewWillAppear does
    // so on return.
    verifyView->verifyBtn->userInteractionEnabled = false;
    // placeOrder() compares this whole record with that of the unpaid order, remarks included. A
    // field that differs on every tap, such as a time, would make each tap look like a changed
    // order.
    Json parameters = {{"userid", nw::mall::storedUserId()},
                       {"ordertype", SureModel->ordertype},
                       {"addressid", std::to_string(address->addressid)},
                       {"myrpid", deductions.redPacketID},
                       {"ucid", deductions.couponID},
                       {"useglod", deductions.useGlodNum},
                       {"goldtype", deductions.goldType},
                       {"siteid", "10000"},
                       {"products", products}};
    const bool global = SureModel->isGlobal == 1;
    // Only cross-border goods carry the name and number, and only when the identity is on record.
    if (global && identityState == 1) {
        parameters["realname"] = identityName;
        parameters["receiveidnumber"] = identityIDCard;
    }
    // Stored before the identity branch, because clickedForIdentity() hands it on to the identity
    // screen.
    orderDic = std::move(parameters);

    if (global && identityState != 1) {
        identityView = DeOrderView::initWithFrame(view()->bounds(), kIdentityNotice, 1);
        identityView->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
        std::weak_ptr<WMVerifyOrderViewController> weak = sharedAs<WMVerifyOrderViewController>();
        identityView->btnSure()->addTarget(nullptr, "clickedForIdentity",
                                           nw::weakCall(weak, &WMVerifyOrderViewController::clickedForIdentity),
                                           UIControlEventTouchUpInside);
        view()->addSubview(identityView);
        identityView->showDeOrderView();
        return;
    }

    // Only a member whose identity is on record is told so; the others' order goes without a word.
    placeOrder(sharedAs<UIViewController>(), identityState == 1 ? kCertifiedNotice : "");
}

// Decides by comparing orderDic with `placed`. Say order A is unpaid: tapping again with nothing
// changed pays A, while another coupon creates order B with `replaces` set to A. `from` is the
// screen the member is on, as the identity screen comes through here too. SureModel must hold an
// offer.
void WMVerifyOrderViewController::placeOrder(const std::shared_ptr<UIViewController>& from, const std::string& notice)
{
    // Nothing changed since the unpaid order made here: that order is the one to pay.
    if (placed && placed->orderDic == orderDic) {
        verifyView->verifyBtn->userInteractionEnabled = true;
        return nw::orders::payOrder(from, placed->orderID, placed->due);
    }
    std::weak_ptr<WMVerifyOrderViewController> weak = sharedAs<WMVerifyOrderViewController>();
    auto order = nw::orders::submissionOf(sharedAs<WMVerifyOrderViewController>(), goodsArr);
    // The record and the held deductions are copied now, at submission, so choices changed before
    // the reply arrives are not credited to this order. When the reply gives no amount due, the
    // order is kept as unpaid.
    order.onCreated = [weak, made = orderDic, held = nw::orders::HeldDeductions::of(deductions, *SureModel)](
                          const std::string& id, std::optional<nw::money::Cents> due) {
        auto self = weak.lock();
        if (!self) return;
        // An order the deductions pay in full is settled at once: nothing is left unpaid.
        if (due && *due <= 0)
            self->placed.reset();
        else
            self->placed = PlacedOrder{id, made, due, held};
    };
    if (placed) {
        // Changed: the new order replaces the unpaid one, whose goods already left the cart.
        order.replaces = placed->orderID;
        order.fromCart = false;
        // Forgets the replaced order. If it stayed in `placed` and the new order failed, going
        // back to the old choices would match it and lead to paying an order that is gone. It has
        // to run before onCreated, or it would wipe the new order.
        order.onReplaced = [weak] {
            if (auto self = weak.lock()) self->placed.reset();
        };
    }
    order.finished = [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->verifyView->verifyBtn->userInteractionEnabled = true;
        // Once an order is made, coming back here asks the offer again.
        if (!self->orderID.empty()) self->refresh = 1;
    };
    nw::orders::submitOrder(from, notice, std::move(order));
}

// Goes on from the identity notice. With `refresh` set, coming back repeats the offer request and
// with it the identity check, so an identity saved meanwhile is picked up.
void WMVerifyOrderViewController::clickedForIdentity()
{
    if (identityView) identityView->closeView();
    refresh = 1;
    auto navigation = navigationController();
    if (!navigation) return;
    auto identity = UIViewController::make<RQIdentityCerViewController>();
    identity->orderDic = orderDic;
    identity->goods = goodsArr;
    identity->shopCartIndex = shopCartIndex;
    // The order saved there is this confirmation's own: made once, paid or replaced from either screen.
    std::weak_ptr<WMVerifyOrderViewController> weak = sharedAs<WMVerifyOrderViewController>();
    // The completed record must replace orderDic before placeOrder() runs, since that method reads
    // the member both for the comparison and for what it remembers of the new order.
    identity->placeOrder = [weak](const std::shared_ptr<UIViewController>& from, Json typed) {
        auto self = weak.lock();
        if (!self) return;
        self->orderDic = std::move(typed);
        self->placeOrder(from, RQIdentityCerViewController::kSavedNotice);
    };
    identity->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(identity, true);
}

namespace nw::orders {

// Lets both screens be opened by class name with JSON arguments. The arguments have to be in place
// before the view loads, because viewDidLoad sums goodsArr straight away.
void registerOrderScreens()
{
    registerOrderRecords();
    registerMemberScreen<WMVerifyOrderViewController>(
        WMVerifyOrderViewController::kClassName, [](WMVerifyOrderViewController& screen, const Json& arguments) {
            screen.goodsArr = goodsOfArgument(arguments.value("goodsArr", Json()));
            // An argument that is missing or not an array leaves shopCartIndex empty.
            if (const Json* indexes = objectForKey(arguments, "shopCartIndex"); indexes && indexes->is_array())
                for (const Json& index : *indexes) screen.shopCartIndex.push_back(integerValue(index));
        });
    // Opened this way the identity screen gets only orderDic, an empty object when the argument is
    // missing; its goods, cart indexes and placeOrder callback are set in clickedForIdentity().
    registerMemberScreen<RQIdentityCerViewController>(RQIdentityCerViewController::kClassName,
                                                      [](RQIdentityCerViewController& screen, const Json& arguments) {
                                                          screen.orderDic = arguments.value("orderDic", Json::object());
                                                      });
}

}  // namespace nw::orders
