/*
 * Turns the inherited order page into a form with three typed fields. initViews builds the fields
 * and their cells once, the table methods hand those same cells out in section 2, and
 * missingReceiver and receiver read the typed texts back for the inherited exchange. The
 * placeholders, the fields and the rows share one order: name, phone, address.
 */
#include "gold/mall/gold_mall_order_vc_view_controller.hpp"

#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/bars.hpp"
#include "platform/ui/screen.hpp"

namespace {

constexpr const char* kSubmitTitle = "提交";
constexpr const char* kReceiverHint = "※请留下信息，方便客服与您联系";
// Indexed by row in initViews and by field in missingReceiver, so a reordering here must be made
// in both field lists too.
constexpr const char* kFieldPlaceholders[] = {"请输入兑换人姓名", "请输入兑换人电话", "请输入兑换人地址"};
constexpr const char* kFieldText = "#8C8C8C";
constexpr const char* kLine = "#EEEEEE";

std::shared_ptr<UIView> lineAt(CGRect frame)
{
    auto line = UIView::make<UIView>(frame);
    line->setBackgroundColor(UIColor::colorWithHexString(kLine));
    return line;
}

}  // namespace

// ---- BaseMallViewController

void GoldMallOrderVCViewController::initViews()
{
    // Must run first: the next line already uses `subButton`, which this class does not create
    // itself.
    NewGoldMallOrderViewController::initViews();
    subButton->setTitle(kSubmitTitle, UIControlStateNormal);
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    // The page holds the fields and they hold the bar, so a strong reference in the bar's action
    // would form a cycle and keep the page alive.
    std::weak_ptr<GoldMallOrderVCViewController> weak = sharedAs<GoldMallOrderVCViewController>();
    auto keyboardBar = UIView::make<UIToolbar>(CGRectMake(0, 0, W, 30));
    keyboardBar->items = {
        UIBarButtonItem::withSystemItem(UIBarButtonSystemItemFlexibleSpace, {}),
        UIBarButtonItem::withTitle("完成", UIBarButtonItemStylePlain,
                                   nw::weakCall(weak, &GoldMallOrderVCViewController::finishEditing))};
    // Pointers to the members let the loop fill the named fields by row.
    std::shared_ptr<UITextField>* fields[] = {&nameField, &telField, &addressField};
    for (std::size_t row = 0; row < fieldRows_.size(); ++row) {
        auto field = Unit::createTextField(CGRectMake(10, 0, W, kFieldRow), kFieldPlaceholders[row]);
        field->textColor = UIColor::colorWithHexString(kFieldText);
        field->setDelegate(sharedAs<UITextFieldDelegate>());
        field->inputAccessoryView = keyboardBar;
        // The phone pad has no return key, so textFieldShouldReturn cannot end editing here; the
        // bar's "完成" does.
        if (row == 1) field->keyboardType = UIKeyboardTypePhonePad;
        auto cell = UITableViewCell::withStyle(UITableViewCellStyleDefault, "");
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        cell->contentView()->addSubview(field);
        cell->contentView()->addSubview(lineAt(CGRectMake(0, kFieldRow - 1, W, 1)));
        fieldRows_[row] = cell;
        *fields[row] = field;
    }
}

// ---- UITableViewDataSource

std::shared_ptr<UITableViewCell> GoldMallOrderVCViewController::cellForRowAtIndexPath(UITableView&,
                                                                                      const NSIndexPath& indexPath)
{
    // Returning the kept cell rather than a new one preserves the typed text across reloads. The
    // row is tested for being negative before the cast, which would turn -1 into a huge index.
    if (indexPath.section == 2 && indexPath.row >= 0 && indexPath.row < static_cast<long>(fieldRows_.size()))
        return fieldRows_[static_cast<std::size_t>(indexPath.row)];
    return UITableViewCell::withStyle(UITableViewCellStyleDefault, "");
}

// ---- UITableViewDelegate

std::shared_ptr<UIView> GoldMallOrderVCViewController::viewForHeaderInSection(UITableView&, long section)
{
    if (section != 2) return nullptr;
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    auto header = UIView::make<UIView>(CGRectMake(0, 0, W, kHintHeader));
    header->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    auto hint = UIView::make<UILabel>(CGRectMake(10, 0, W, kHintHeader));
    hint->font = UIFont::boldSystemFontOfSize(16);
    hint->textColor = UIColor::lightGrayColor();
    hint->setText(kReceiverHint);
    header->addSubview(hint);
    header->addSubview(lineAt(CGRectMake(0, kHintHeader - 1, W, 1)));
    return header;
}

void GoldMallOrderVCViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, false);
}

// ---- UITextFieldDelegate

bool GoldMallOrderVCViewController::textFieldShouldReturn(UITextField&)
{
    finishEditing();
    return true;
}

// Reloading loses no input, since section 2 gets its kept cells back.
void GoldMallOrderVCViewController::textFieldDidEndEditing(UITextField&) { tableView->reloadData(); }

void GoldMallOrderVCViewController::finishEditing()
{
    // Ending editing triggers textFieldDidEndEditing and its reload, so the scroll to the top
    // comes after it.
    view()->endEditing(true);
    tableView->setContentOffset(CGPointMake(0, 0), true);
}

// ---- the exchange

std::string GoldMallOrderVCViewController::missingReceiver() const
{
    // The first gap wins: with a name typed but no phone or address, the result is "请输入兑换人电话". A
    // field not yet built counts as empty, a text of spaces as filled, and an empty result means
    // nothing is missing.
    const std::shared_ptr<UITextField> fields[] = {nameField, telField, addressField};
    for (std::size_t i = 0; i < 3; ++i)
        if (!fields[i] || fields[i]->text().empty()) return kFieldPlaceholders[i];
    return {};
}

nw::gold::GoldReceiver GoldMallOrderVCViewController::receiver() const
{
    // Reads the fields without a null check, so initViews must have run.
    return {nameField->text(), telField->text(), addressField->text()};
}

namespace nw::gold {

void registerOlderGoldOrderScreen()
{
    ScreenRegistry::registerScreen(GoldMallOrderVCViewController::kClassName, [](const Json& arguments) {
        auto page = UIViewController::make<GoldMallOrderVCViewController>();
        // The arguments are filled in before the page is handed back, so whoever opens it gets it
        // with its goods record set.
        fillGoldOrder(*page, arguments);
        return std::static_pointer_cast<UIViewController>(page);
    });
}

}  // namespace nw::gold
