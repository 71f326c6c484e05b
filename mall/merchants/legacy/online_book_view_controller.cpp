#include "mall/merchants/legacy/online_book_view_controller.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/merchants/legacy/cells/merchant_row_texts.hpp"
#include "mall/merchants/legacy/legacy_support.hpp"
#include "platform/core/values.hpp"
#include "platform/core/date.hpp"
#include "platform/core/date_format.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/text/placeholder_text_views.hpp"

using namespace nw::merchants;
using nw::description;
using nw::doubleValue;
using nw::integerValue;

namespace {

constexpr CGFloat kBar = 64, kRow = 50, kPickerHeight = 200, kKeyboardBar = 30;
constexpr long kLadyTag = 1000, kGentlemanTag = 1001;
constexpr const char* kPageGrey = "#F4F4F4";
constexpr const char* kGrey = "#8C8C8C";
constexpr const char* kRed = "#E60006";
constexpr const char* kSubmitting = "正在提交订座信息";
constexpr const char* kFailed = "订座失败";
const char* const kFirstTitles[] = {"日期:", "时间:", "人数:"};
const char* const kSecondTitles[] = {"订餐人姓名", "请输入手机号码"};

CGFloat screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }
UIColor colour(const char* text) { return UIColor::colorWithHexString(text); }

std::string formatted(NSDate date, const char* format)
{
    NSDateFormatter formatter;
    formatter.dateFormat = format;
    return formatter.stringFromDate(date);
}

// The picker's years: 1970 to 2049.
NSDate pickerLimit(const char* text)
{
    NSDateFormatter formatter;
    formatter.dateFormat = "yyyy-MM-dd HH:mm";
    return formatter.dateFromString(text).value_or(NSDate::date());
}

}  // namespace

std::optional<std::string> OnlineBookViewController::entryProblem(const std::string& people, const std::string& name,
                                                                  const std::string& mobile, const std::string& note)
{
    if (people.empty()) return "请输入人数";
    if (name.empty()) return "请输入您的姓名";
    if (mobile.empty()) return "请输入您的手机号";
    if (!Unit::isMobileNumber(mobile)) return "请输入正确的手机号";
    if (note.empty()) return "请输入备注";
    return std::nullopt;
}

Json OnlineBookViewController::reservation() const
{
    Json parameters = {{"merchantid", sellerID}};
    const Json userid = NSUserDefaults::standardUserDefaults().objectForKey("userid");
    if (!userid.is_null()) parameters["userid"] = description(&userid);
    parameters["bseatdata"] = dateField->text();
    parameters["bseattime"] = timeField->text();
    parameters["population"] = peopleField->text();
    parameters["usersex"] = sex;
    parameters["appellation"] = nameField->text();
    parameters["contact"] = mobileField->text();
    parameters["noto"] = noteView->text();
    return parameters;
}

// ---- UIViewController

void OnlineBookViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    hidesBottomBarWhenPushed = true;
    initData();
    initView();
}

void OnlineBookViewController::initData()
{
    const NSDate now = NSDate::date();
    startDate_ = formatted(now, "yyyy-MM-dd");
    startTime_ = formatted(now, "HH:mm");
}

std::shared_ptr<UITextField> OnlineBookViewController::field(CGRect frame, const std::string& placeholder, bool numbers)
{
    auto made = Unit::createTextField(frame, placeholder);
    made->textColor = colour(kGrey);
    made->font = UIFont::systemFontOfSize(14);
    if (numbers) made->keyboardType = UIKeyboardTypeNumberPad;
    made->inputAccessoryView = keyboardBar();
    made->setDelegate(sharedAs<UITextFieldDelegate>());
    return made;
}

std::shared_ptr<UIView> OnlineBookViewController::keyboardBar()
{
    auto bar = UIView::make(CGRectMake(0, 0, screenWidth(), kKeyboardBar));
    bar->setBackgroundColor(colour(kPageGrey));
    auto done = UIButton::buttonWithType(UIButtonTypeCustom);
    done->setFrame(CGRectMake(screenWidth() - 50, 0, 40, kKeyboardBar));
    done->setTitle("完成", UIControlStateNormal);
    done->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    done->titleLabel()->font = UIFont::boldSystemFontOfSize(16);
    std::weak_ptr<OnlineBookViewController> weak = sharedAs<OnlineBookViewController>();
    done->addTarget(
        nullptr, "normlFrame",
        [weak](const std::shared_ptr<UIControl>&) {
            if (auto self = weak.lock()) self->normlFrame();
        },
        UIControlEventTouchUpInside);
    bar->addSubview(done);
    return bar;
}

void OnlineBookViewController::initView()
{
    const CGFloat W = screenWidth();
    view()->setBackgroundColor(colour(kPageGrey));
    auto bar = makeMerchantBar(sharedAs<UIViewController>(), true);
    bar->titleLable->setText("在线订座");
    bar->titleLable->textColor = colour("#333333");
    view()->addSubview(bar);

    std::weak_ptr<OnlineBookViewController> weak = sharedAs<OnlineBookViewController>();
    dateField = field(CGRectMake(W - 220, 0, 200, kRow), "请输入日期", false);
    dateField->setText(startDate_);
    timeField = field(CGRectMake(W - 220, 0, 200, kRow), "请输入时间", false);
    timeField->setText(startTime_);
    peopleField = field(CGRectMake(W - 220, 0, 200, kRow), "请输入人数", true);
    for (const auto& right : {dateField, timeField, peopleField}) right->textAlignment = NSTextAlignmentRight;
    datePicker = UIView::make<UIDatePicker>(CGRectMake(0, 0, W, kPickerHeight));
    datePicker->datePickerMode = UIDatePickerModeDate;
    timePicker = UIView::make<UIDatePicker>(CGRectMake(0, 0, W, kPickerHeight));
    timePicker->datePickerMode = UIDatePickerModeTime;
    for (const auto& picker : {datePicker, timePicker}) {
        picker->minimumDate = pickerLimit("1970-01-01 00:00");
        picker->maximumDate = pickerLimit("2049-12-31 23:59");
        std::weak_ptr<UIDatePicker> weakPicker = picker;
        const bool isDate = picker == datePicker;
        picker->addTarget(
            nullptr, "dateChanged",
            [weak, weakPicker, isDate](const std::shared_ptr<UIControl>&) {
                auto self = weak.lock();
                auto shown = weakPicker.lock();
                if (!self || !shown) return;
                if (isDate)
                    self->dateField->setText(formatted(shown->date(), "yyyy-MM-dd"));
                else
                    self->timeField->setText(formatted(shown->date(), "HH:mm"));
            },
            UIControlEventValueChanged);
    }
    dateField->inputView = datePicker;
    timeField->inputView = timePicker;

    nameField = field(CGRectMake(95, 0, 85, kRow), "姓名", false);
    mobileField = field(CGRectMake(125, 0, W - 130, kRow), "请输入手机号码", true);
    const CGFloat nameRight = 95 + 85;
    for (long i = 0; i < 2; ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(nameRight + i * (26 + 5 + 30 + 5), 12, 26, 26));
        button->tag = kLadyTag + i;
        button->addTarget(
            nullptr, "btn_chooseClick:",
            [weak, tag = button->tag](const std::shared_ptr<UIControl>&) {
                if (auto self = weak.lock()) self->btn_chooseClick(tag);
            },
            UIControlEventTouchUpInside);
        (i == 0 ? ladyButton : gentlemanButton) = button;
    }
    btn_chooseClick(kLadyTag);

    tableView = Unit::createTableView(CGRectMake(0, kBar, W, view()->frame().size.height - kBar),
                                      sharedAs<UITableViewDelegate>(), sharedAs<UITableViewDataSource>());
    tableView->setBackgroundColor(colour(kPageGrey));
    tableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    auto footer = UIView::make(CGRectMake(0, 0, W, 200));
    footer->setBackgroundColor(colour(kPageGrey));
    noteView = UIView::make<UITextView>(CGRectMake(10, 10, W - 20, 80));
    noteView->setFont(UIFont::systemFontOfSize(14));
    UITextView_PlaceHolder::addPlaceHolder(*noteView, "备注");
    noteView->inputAccessoryView = keyboardBar();
    footer->addSubview(noteView);
    submitButton = UIButton::buttonWithType(UIButtonTypeCustom);
    submitButton->setFrame(CGRectMake(10, 130, W - 20, 40));
    submitButton->setBackgroundImage(UIImage::imageNamed("btn"), UIControlStateNormal);
    submitButton->setBackgroundImage(UIImage::imageNamed("btn_after"), UIControlStateHighlighted);
    submitButton->setTitle("提交订单", UIControlStateNormal);
    submitButton->titleLabel()->font = UIFont::systemFontOfSize(20);
    submitButton->addTarget(
        nullptr, "btn_submitClick:",
        [weak](const std::shared_ptr<UIControl>&) {
            if (auto self = weak.lock()) self->btn_submitClick();
        },
        UIControlEventTouchUpInside);
    footer->addSubview(submitButton);
    tableView->setTableFooterView(footer);
    view()->addSubview(tableView);
}

// ---- UITableViewDataSource / UITableViewDelegate

long OnlineBookViewController::numberOfRowsInSection(UITableView&, long section) { return section == 0 ? 3 : 2; }

std::shared_ptr<UITableViewCell> OnlineBookViewController::cellForRowAtIndexPath(UITableView&,
                                                                                 const NSIndexPath& indexPath)
{
    auto cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "entry");
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    cell->textLabel()->textColor = colour(kGrey);
    cell->textLabel()->font = UIFont::systemFontOfSize(14);
    if (indexPath.section == 0) {
        cell->textLabel()->setText(kFirstTitles[indexPath.row]);
        const std::shared_ptr<UITextField> fields[] = {dateField, timeField, peopleField};
        fields[indexPath.row]->removeFromSuperview();
        cell->contentView()->addSubview(fields[indexPath.row]);
        return cell;
    }
    cell->textLabel()->setText(kSecondTitles[indexPath.row]);
    if (indexPath.row == 1) {
        mobileField->removeFromSuperview();
        cell->contentView()->addSubview(mobileField);
        return cell;
    }
    nameField->removeFromSuperview();
    cell->contentView()->addSubview(nameField);
    const char* const titles[] = {"女士", "先生"};
    for (long i = 0; i < 2; ++i) {
        const auto& button = i == 0 ? ladyButton : gentlemanButton;
        button->removeFromSuperview();
        cell->contentView()->addSubview(button);
        auto title = UIView::make<UILabel>(CGRectMake(button->frame().origin.x + 26 + 5, 0, 30, kRow));
        title->setText(titles[i]);
        title->textColor = colour(kRed);
        title->font = UIFont::systemFontOfSize(14);
        cell->contentView()->addSubview(title);
    }
    return cell;
}

std::shared_ptr<UIView> OnlineBookViewController::viewForFooterInSection(UITableView&, long)
{
    auto footer = UIView::make(CGRectMake(0, 0, screenWidth(), 10));
    footer->setBackgroundColor(colour(kPageGrey));
    for (CGFloat y : {0.0, 9.0}) {
        auto line = UIView::make(CGRectMake(0, y, screenWidth(), 1));
        line->setBackgroundColor(colour("#EEEEEE"));
        footer->addSubview(line);
    }
    return footer;
}

void OnlineBookViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
}

// ---- UITextFieldDelegate

void OnlineBookViewController::textFieldDidBeginEditing(UITextField& textField)
{
    CGFloat offset = -1;
    if (&textField == peopleField.get()) offset = 60;
    if (&textField == nameField.get()) offset = 100;
    if (&textField == mobileField.get()) offset = 160;
    if (offset >= 0) tableView->setContentOffset(CGPointMake(0, offset), true);
}

bool OnlineBookViewController::textFieldShouldReturn(UITextField&)
{
    normlFrame();
    return true;
}

// ---- the form's own steps

void OnlineBookViewController::btn_chooseClick(long tag)
{
    sex = tag == kLadyTag ? "2" : "1";
    ladyButton->setImage(UIImage::imageNamed(tag == kLadyTag ? "choose_btn_01_after" : "choose_btn_03"),
                         UIControlStateNormal);
    gentlemanButton->setImage(UIImage::imageNamed(tag == kGentlemanTag ? "choose_btn_01_after" : "choose_btn_03"),
                              UIControlStateNormal);
}

void OnlineBookViewController::normlFrame()
{
    view()->endEditing(true);
    tableView->setContentOffset(CGPointMake(0, 0), true);
}

void OnlineBookViewController::btn_submitClick()
{
    if (auto problem = entryProblem(peopleField->text(), nameField->text(), mobileField->text(), noteView->text())) {
        TQTool::showAlert(*problem);
        return;
    }
    const Json parameters = reservation();
    TQTool::showHud(view(), kSubmitting, true);
    std::weak_ptr<OnlineBookViewController> weak = sharedAs<OnlineBookViewController>();
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, parameters] {
        const Json reply = TQHTTPRequset::setReservationList(parameters);
        dispatch_async(dispatch_get_main_queue(), [weak, reply] {
            if (auto self = weak.lock()) self->applyReply(reply);
        });
    });
}

void OnlineBookViewController::applyReply(const Json& reply)
{
    TQTool::hideHud(view(), true);
    const Json data = valueOf(reply, "data");
    if (!data.is_array()) {
        TQTool::showAlert(kFailed);
        return;
    }
    const Json first = data.empty() ? Json() : data.front();
    TQTool::showAlert(textOf(first, "msg"));
    if (integerValue(valueOf(first, "state")) != 1) return;
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
