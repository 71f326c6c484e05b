#include "mall/coupons/deduction_pickers.hpp"

#include "foundation/screens/screen_blocks.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/picker_bar.hpp"

namespace {

constexpr CGFloat kTicketBar = nw::kPickerBarHeight, kTicketSide = 10, kTicketMark = 22, kTicketAmountWidth = 100;

// One entry on its card: the amount at the left, its kind and terms at the right, the mark.
class DeductionTicketCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "DeductionTicketCell";
    std::shared_ptr<UIImageView> card, mark;
    std::shared_ptr<UILabel> amount, kindLabel, termsLabel;

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override
    {
        UITableViewCell::initWithStyle(style, reuseIdentifier);
        selectionStyle = UITableViewCellSelectionStyleNone;
        const CGFloat W = UIScreen::mainScreen()->bounds().size.width, H = nw::coupons::DeductionPicker::kRowHeight;
        const CGFloat cardWidth = W - 2 * kTicketSide, cardHeight = H - kTicketSide;
        card = UIView::make<UIImageView>(CGRectMake(kTicketSide, kTicketSide, cardWidth, cardHeight));
        contentView()->addSubview(card);
        amount = UIView::make<UILabel>(CGRectMake(kTicketSide, 0, kTicketAmountWidth, cardHeight));
        amount->font = UIFont::boldSystemFontOfSize(26);
        amount->textColor = UIColor::whiteColor();
        amount->textAlignment = NSTextAlignmentCenter;
        card->addSubview(amount);
        const CGFloat textX = kTicketAmountWidth + 2 * kTicketSide,
                      textWidth = cardWidth - textX - kTicketMark - 2 * kTicketSide;
        kindLabel = UIView::make<UILabel>(CGRectMake(textX, 18, textWidth, 22));
        kindLabel->font = UIFont::systemFontOfSize(16);
        kindLabel->textColor = UIColor::whiteColor();
        card->addSubview(kindLabel);
        termsLabel = UIView::make<UILabel>(CGRectMake(textX, 46, textWidth, 34));
        termsLabel->font = UIFont::systemFontOfSize(12);
        termsLabel->textColor = UIColor::whiteColor();
        termsLabel->numberOfLines = 2;
        card->addSubview(termsLabel);
        mark = UIView::make<UIImageView>(CGRectMake(cardWidth - kTicketMark - kTicketSide,
                                                    (cardHeight - kTicketMark) / 2, kTicketMark, kTicketMark));
        card->addSubview(mark);
    }
};

std::string fieldText(const Json& entry, const char* key)
{
    const Json* value = nw::objectForKey(entry, key);
    return value && !value->is_null() ? nw::description(value) : "";
}

}  // namespace

namespace nw::coupons {

// ---- UIViewController

void DeductionPicker::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    const CGRect screen = UIScreen::mainScreen()->bounds();
    std::weak_ptr<DeductionPicker> weak = sharedAs<DeductionPicker>();
    navView = pickerBar(
        kind().title, kConfirmTitle,
        [weak] {
            if (auto self = weak.lock()) self->back();
        },
        [weak] {
            if (auto self = weak.lock()) self->confirm();
        });
    navView->rightButton->setHidden(strType != "1");
    view()->addSubview(navView);

    tableView = UITableView::withStyle(CGRectMake(0, kTicketBar, screen.size.width, screen.size.height - kTicketBar),
                                       UITableViewStylePlain);
    tableView->setBackgroundColor(UIColor::clearColor());
    tableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    tableView->setDataSource(sharedAs<UITableViewDataSource>());
    tableView->setDelegate(sharedAs<UITableViewDelegate>());
    view()->addSubview(tableView);
}

void DeductionPicker::viewDidDisappear(bool animated)
{
    UIViewController::viewDidDisappear(animated);
    // Left some other way than its buttons (an edge drag): it answers "none".
    if (leftNavigationStack(sharedAs<UIViewController>())) answerOnce(0, 0);
}

// ---- UITableViewDataSource

long DeductionPicker::numberOfRowsInSection(UITableView&, long)
{
    return entries().is_array() ? static_cast<long>(entries().size()) : 0;
}

std::shared_ptr<UITableViewCell> DeductionPicker::cellForRowAtIndexPath(UITableView& table,
                                                                        const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<DeductionTicketCell>(
        table.dequeueReusableCellWithIdentifier(DeductionTicketCell::kIdentifier));
    if (!cell)
        cell = UITableViewCell::withStyle<DeductionTicketCell>(UITableViewCellStyleDefault,
                                                               DeductionTicketCell::kIdentifier);
    const Json& entry = entries()[static_cast<std::size_t>(indexPath.row)];
    cell->card->setImage(UIImage::imageNamed(kind().card));
    const auto cents = money::centsOfReplyYuan(entry.value(kind().amountKey, Json()));
    cell->amount->setText("￥" + money::yuanText(cents.value_or(0)));
    cell->kindLabel->setText(fieldText(entry, "productclass"));
    cell->termsLabel->setText(terms(entry));
    cell->mark->setImage(UIImage::imageNamed(indexPath.row == chosenRow ? "choose_btn_01_after" : "choose_btn_01"));
    cell->mark->setHidden(strType != "1");
    return cell;
}

// ---- UITableViewDelegate

void DeductionPicker::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, false);
    if (strType != "1") return;
    chosenRow = indexPath.row;
    table.reloadData();
}

// ---- the picker's own actions

void DeductionPicker::confirm()
{
    money::Cents amount = 0;
    std::int64_t id = 0;
    const Json* entry = chosenRow >= 0 ? objectAtIndex(entries(), static_cast<std::size_t>(chosenRow)) : nullptr;
    if (entry && entry->is_object()) {
        amount = money::centsOfReplyYuan(entry->value(kind().amountKey, Json())).value_or(0);
        id = integerValue(objectForKey(*entry, kind().idKey));
    }
    answerOnce(amount, id);
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void DeductionPicker::back()
{
    answerOnce(0, 0);
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void DeductionPicker::answerOnce(money::Cents amount, std::int64_t id)
{
    if (answered_) return;
    answered_ = true;
    answerWith(amount, id);
}

}  // namespace nw::coupons

std::string MyCouponsViewController::terms(const Json& entry) const
{
    std::string text = fieldText(entry, "begintime") + "至" + fieldText(entry, "endtime");
    if (const auto limit = nw::integerValue(nw::objectForKey(entry, "uselimit")); limit > 0)
        text += "\n满" + std::to_string(limit) + "元可用";
    return text;
}

void MyCouponsViewController::answerWith(nw::money::Cents amount, std::int64_t id)
{
    if (answer_) answer_(amount, id);
}

std::string MyRedEnvelopeViewController::terms(const Json& entry) const
{
    return "有效期至" + fieldText(entry, "stoptime");
}

void MyRedEnvelopeViewController::answerWith(nw::money::Cents amount, std::int64_t id)
{
    if (answer_) answer_(amount, id);
}

namespace nw::coupons {

namespace {

DeductionPicker::Answer blockAnswer(const ScreenBlocks::Blocks& blocks, const char* name)
{
    auto found = blocks.find(name);
    if (found == blocks.end()) return {};
    return [block = found->second](money::Cents amount, std::int64_t id) { block({{"amount", amount}, {"id", id}}); };
}

std::string typeArgument(const Json& arguments)
{
    const Json* type = objectForKey(arguments, "strType");
    return type && type->is_string() ? type->get<std::string>() : "";
}

}  // namespace

void registerCouponScreens()
{
    ScreenBlocks::registerScreen(MyCouponsViewController::kClassName,
                                 [](const Json& arguments, const ScreenBlocks::Blocks& blocks) {
                                     auto picker = UIViewController::make<MyCouponsViewController>();
                                     picker->strType = typeArgument(arguments);
                                     picker->arrCoupon = arguments.value("arrCoupon", Json::array());
                                     picker->getCoupon(blockAnswer(blocks, "getCoupon"));
                                     picker->hidesBottomBarWhenPushed = true;
                                     return std::static_pointer_cast<UIViewController>(picker);
                                 });
    ScreenBlocks::registerScreen(MyRedEnvelopeViewController::kClassName,
                                 [](const Json& arguments, const ScreenBlocks::Blocks& blocks) {
                                     auto picker = UIViewController::make<MyRedEnvelopeViewController>();
                                     picker->strType = typeArgument(arguments);
                                     picker->arrMyRedPacket = arguments.value("arrMyRedPacket", Json::array());
                                     picker->getRed(blockAnswer(blocks, "getRed"));
                                     picker->hidesBottomBarWhenPushed = true;
                                     return std::static_pointer_cast<UIViewController>(picker);
                                 });
}

}  // namespace nw::coupons
