/*
 * Takes a table reservation through a form and sends it for one merchant. The input controls are
 * created once and kept as members, while table cells are built anew and merely host them, so
 * typed text outlives a rebuilt cell. Submitting checks the entries, gathers them into one
 * parameter set, sends it in a background call and acts on the first record of the answer. Start
 * texts, then the keyboard bar, then the fields, then the table have to be made in that order,
 * since each step uses the one before.
 */
#include "mall/merchants/legacy/online_book_view_controller.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/background_call.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/merchants/legacy/cells/merchant_row_texts.hpp"
#include "mall/merchants/legacy/legacy_support.hpp"
#include "platform/core/values.hpp"
#include "platform/core/date.hpp"
#include "platform/core/date_format.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/done_toolbar.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/text/placeholder_text_views.hpp"

using namespace nw::merchants;
using nw::description;
using nw::doubleValue;
using nw::integerValue;

namespace {

constexpr CGFloat kBookRow = 50, kBookPickerHeight = 200, kBookKeyboardBar = 30;
// Where the table scrolls while an entry is edited.
constexpr CGFloat kBookPeopleOffset = 60, kBookNameOffset = 100, kBookMobileOffset = 160, kBookNoteOffset = 220;
// The two tags must stay consecutive: initView makes them by adding 0 and 1 to the first, giving
// 1000 and 1001.
constexpr long kBookLadyTag = 1000, kBookGentlemanTag = 1001;
constexpr const char* kBookGrey = "#8C8C8C";
constexpr const char* kBookSubmitting = "正在提交订座信息";
constexpr const char* kBookFailed = "订座失败";
// Indexed by row, so the entries here must match the row counts, three in the first section and
// two in the second.
const char* const kBookFirstTitles[] = {"日期:", "时间:", "人数:"};
const char* const kBookSecondTitles[] = {"订餐人姓名", "请输入手机号码"};

// Serves both the starting texts and the pickers' changes, so a field keeps one form whichever way
// it was filled, such as "HH:mm" for the time.
std::string bookDateText(NSDate date, const char* format)
{
    NSDateFormatter formatter;
    formatter.dateFormat = format;
    return formatter.stringFromDate(date);
}

// The picker's years: 1970 to 2049.
NSDate bookPickerLimit(const char* text)
{
    // The format has to match the limit texts exactly; a text that does not parse yields the
    // current time instead.
    NSDateFormatter formatter;
    formatter.dateFormat = "yyyy-MM-dd HH:mm";
    return formatter.dateFromString(text).value_or(NSDate::date());
}

}  // namespace

// Returns the first problem in form order, or nothing when the form may go out, so the user sees
// one message at a time. With people "4", a name and no mobile number, the answer is "请输入您的手机号".
// Date and time are not looked at here, as initView fills both.
std::optional<std::string> OnlineBookViewController::entryProblem(const std::string& people, const std::string& name,
                                                                  const std::string& mobile, const std::string& note)
{
    if (people.empty()) return "请输入人数";
    if (name.empty()) return "请输入您的姓名";
    if (mobile.empty()) return "请输入您的手机号";
    // Runs after the empty check, so a blank number gets its own message and just a filled-in one
    // is judged by its form.
    if (!Unit::isMobileNumber(mobile)) return "请输入正确的手机号";
    if (note.empty()) return "请输入备注";
    return std::nullopt;
}

// Reads the controls directly, so it belongs on the main thread and after initView. The key
// spellings are what the request carries and have to stay as they are.
Json OnlineBookViewController::reservation() const
{
    Json parameters = {{"merchantid", sellerID}};
    const Json userid = NSUserDefaults::standardUserDefaults().objectForKey("userid");
    // Without a stored user id the key is left out altogether; a stored one is sent as text,
    // whatever kind it was saved as.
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

// observeNote registers with the bare `this` pointer, so the entry has to leave the notification
// centre before the object does.
OnlineBookViewController::~OnlineBookViewController() { NSNotificationCenter::defaultCenter().removeObserver(this); }

// ---- UIViewController

void OnlineBookViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    hidesBottomBarWhenPushed = true;
    // Goes before initView, which copies these texts into the date and time fields.
    initData();
    initView();
}

// A touch on the page that no entry took ends editing.
void OnlineBookViewController::touchesBegan(const UITouchSet&, const std::shared_ptr<UIEvent>&) { normlFrame(); }

void OnlineBookViewController::initData()
{
    // One reading of the clock serves both texts, so they cannot fall on either side of midnight.
    const NSDate now = NSDate::date();
    startDate_ = bookDateText(now, "yyyy-MM-dd");
    startTime_ = bookDateText(now, "HH:mm");
}

// Shared maker of the text fields. It attaches keyboardBar, so addKeyboardButton must have run,
// and it makes the screen the delegate, which textFieldDidBeginEditing relies on.
std::shared_ptr<UITextField> OnlineBookViewController::field(CGRect frame, const std::string& placeholder, bool numbers)
{
    auto made = Unit::createTextField(frame, placeholder);
    made->textColor = merchantColour(kBookGrey);
    made->font = UIFont::systemFontOfSize(14);
    // A number pad has no return key, so the bar above the keyboard is the way to finish typing in
    // these fields.
    if (numbers) made->keyboardType = UIKeyboardTypeNumberPad;
    made->inputAccessoryView = keyboardBar;
    made->setDelegate(sharedAs<UITextFieldDelegate>());
    return made;
}

// The bar's button ends editing through a weak reference, because the screen itself owns the bar.
void OnlineBookViewController::addKeyboardButton()
{
    std::weak_ptr<OnlineBookViewController> weak = sharedAs<OnlineBookViewController>();
    keyboardBar = nw::doneToolbar(CGRectMake(0, 0, merchantScreenWidth(), kBookKeyboardBar), UIBarButtonItemStylePlain,
                                  nw::weakCall(weak, &OnlineBookViewController::normlFrame));
    keyboardBar->barStyle = UIBarStyleDefault;
}

void OnlineBookViewController::initView()
{
    const CGFloat W = merchantScreenWidth();
    view()->setBackgroundColor(merchantColour(kMerchantPageGrey));
    auto bar = makeMerchantBar(sharedAs<UIViewController>(), true);
    bar->titleLable->setText("在线订座");
    bar->titleLable->textColor = merchantColour("#333333");
    view()->addSubview(bar);

    std::weak_ptr<OnlineBookViewController> weak = sharedAs<OnlineBookViewController>();
    // Must precede the first call of field, which hands the bar to each entry.
    addKeyboardButton();
    // The frames are relative to the cell that will host the field, hence y 0. Starting at W - 220
    // with a width of 200 leaves 20 points to the right edge: on a 320 point screen it runs from
    // 100 to 300.
    dateField = field(CGRectMake(W - 220, 0, 200, kBookRow), "请输入日期", false);
    dateField->setText(startDate_);
    timeField = field(CGRectMake(W - 220, 0, 200, kBookRow), "请输入时间", false);
    timeField->setText(startTime_);
    peopleField = field(CGRectMake(W - 220, 0, 200, kBookRow), "请输入人数", true);
    for (const auto& right : {dateField, timeField, peopleField}) right->textAlignment = NSTextAlignmentRight;
    datePicker = UIView::make<UIDatePicker>(CGRectMake(0, 0, W, kBookPickerHeight));
    datePicker->datePickerMode = UIDatePickerModeDate;
    timePicker = UIView::make<UIDatePicker>(CGRectMake(0, 0, W, kBookPickerHeight));
    timePicker->datePickerMode = UIDatePickerModeTime;
    for (const auto& picker : {datePicker, timePicker}) {
        picker->minimumDate = bookPickerLimit("1970-01-01 00:00");
        picker->maximumDate = bookPickerLimit("2049-12-31 23:59");
        // The picker keeps its own handler, so the handler holds the picker weakly to avoid a
        // cycle.
        std::weak_ptr<UIDatePicker> weakPicker = picker;
        // Settled now and copied into the handler, so one handler body serves both pickers and
        // each writes to its own field.
        const bool isDate = picker == datePicker;
        picker->addTarget(
            nullptr, "dateChanged",
            [weak, weakPicker, isDate](const std::shared_ptr<UIControl>&) {
                auto self = weak.lock();
                auto shown = weakPicker.lock();
                if (!self || !shown) return;
                if (isDate)
                    self->dateField->setText(bookDateText(shown->date(), "yyyy-MM-dd"));
                else
                    self->timeField->setText(bookDateText(shown->date(), "HH:mm"));
            },
            UIControlEventValueChanged);
    }
    // The picker takes the keyboard's place, so touching these fields brings up the wheel.
    dateField->inputView = datePicker;
    timeField->inputView = timePicker;

    nameField = field(CGRectMake(95, 0, 85, kBookRow), "姓名", false);
    mobileField = field(CGRectMake(125, 0, W - 130, kBookRow), "请输入手机号码", true);
    const CGFloat nameRight = 95 + 85;
    for (long i = 0; i < 2; ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        // Each choice takes 66 points: a 26 point button, a gap of 5, a 30 point title and another
        // 5. The buttons therefore start at 180 and 246, right after the name field.
        button->setFrame(CGRectMake(nameRight + i * (26 + 5 + 30 + 5), 12, 26, 26));
        button->tag = kBookLadyTag + i;
        // The tag is bound into the callback here, so btn_chooseClick gets it without looking at
        // the sender.
        button->addTarget(
            nullptr, "btn_chooseClick:", nw::weakCall(weak, &OnlineBookViewController::btn_chooseClick, button->tag),
            UIControlEventTouchUpInside);
        (i == 0 ? ladyButton : gentlemanButton) = button;
    }
    // Sets the starting choice through the same path as a tap, so `sex` and both images agree from
    // the outset; both buttons must exist by now.
    btn_chooseClick(kBookLadyTag);

    // Created after the fields and buttons, because cellForRowAtIndexPath puts those members into
    // its cells.
    tableView = Unit::createTableView(CGRectMake(0, kMerchantBar, W, view()->frame().size.height - kMerchantBar),
                                      sharedAs<UITableViewDelegate>(), sharedAs<UITableViewDataSource>());
    tableView->setBackgroundColor(merchantColour(kMerchantPageGrey));
    tableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    // The 200 point footer holds the note from 10 to 90 and the button from 130 to 170; enlarging
    // either means enlarging the footer, or touches outside it are lost.
    auto footer = UIView::make(CGRectMake(0, 0, W, 200));
    footer->setBackgroundColor(merchantColour(kMerchantPageGrey));
    noteView = UIView::make<UITextView>(CGRectMake(10, 10, W - 20, 80));
    noteView->setFont(UIFont::systemFontOfSize(14));
    UITextView_PlaceHolder::addPlaceHolder(*noteView, "备注");
    noteView->inputAccessoryView = keyboardBar;
    // The observer is tied to this very note view, so it has to be registered after the view is
    // made.
    observeNote();
    footer->addSubview(noteView);
    submitButton = UIButton::buttonWithType(UIButtonTypeCustom);
    submitButton->setFrame(CGRectMake(10, 130, W - 20, 40));
    submitButton->setBackgroundImage(UIImage::imageNamed("btn"), UIControlStateNormal);
    submitButton->setBackgroundImage(UIImage::imageNamed("btn_after"), UIControlStateHighlighted);
    submitButton->setTitle("提交订单", UIControlStateNormal);
    submitButton->titleLabel()->font = UIFont::systemFontOfSize(20);
    submitButton->addTarget(nullptr, "btn_submitClick:", nw::weakCall(weak, &OnlineBookViewController::btn_submitClick),
                            UIControlEventTouchUpInside);
    footer->addSubview(submitButton);
    tableView->setTableFooterView(footer);
    view()->addSubview(tableView);
}

// ---- UITableViewDataSource / UITableViewDelegate

long OnlineBookViewController::numberOfRowsInSection(UITableView&, long section) { return section == 0 ? 3 : 2; }

// Builds a new cell each time instead of reusing one, then moves the lasting controls into it.
// Reused cells could come back still carrying another row's field.
std::shared_ptr<UITableViewCell> OnlineBookViewController::cellForRowAtIndexPath(UITableView&,
                                                                                 const NSIndexPath& indexPath)
{
    auto cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "entry");
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    cell->textLabel()->textColor = merchantColour(kBookGrey);
    cell->textLabel()->font = UIFont::systemFontOfSize(14);
    if (indexPath.section == 0) {
        cell->textLabel()->setText(kBookFirstTitles[indexPath.row]);
        // The order follows kBookFirstTitles: row 0 date, row 1 time, row 2 people. Changing one
        // list means changing the other.
        const std::shared_ptr<UITextField> fields[] = {dateField, timeField, peopleField};
        fields[indexPath.row]->removeFromSuperview();
        cell->contentView()->addSubview(fields[indexPath.row]);
        return cell;
    }
    cell->textLabel()->setText(kBookSecondTitles[indexPath.row]);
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
        // The title sits 5 points after its button: 180 + 26 + 5 puts the first at 211, ending at
        // 241, just short of the second button at 246. It is made afresh with the cell, unlike the
        // button.
        auto title = UIView::make<UILabel>(CGRectMake(button->frame().origin.x + 26 + 5, 0, 30, kBookRow));
        title->setText(titles[i]);
        title->textColor = merchantColour(kMerchantRed);
        title->font = UIFont::systemFontOfSize(14);
        cell->contentView()->addSubview(title);
    }
    return cell;
}

std::shared_ptr<UIView> OnlineBookViewController::viewForFooterInSection(UITableView&, long)
{
    auto footer = UIView::make(CGRectMake(0, 0, merchantScreenWidth(), 10));
    footer->setBackgroundColor(merchantColour(kMerchantPageGrey));
    // One line on each edge of the 10 point gap: the first covers 0 to 1, the second 9 to 10.
    for (CGFloat y : {0.0, 9.0}) {
        auto line = UIView::make(CGRectMake(0, y, merchantScreenWidth(), 1));
        line->setBackgroundColor(merchantColour("#EEEEEE"));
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
    // Date and time are in the top rows and need no scroll. The note is a text view and does not
    // come through this delegate, so observeNote covers it.
    if (&textField == peopleField.get()) scrollEditingTo(kBookPeopleOffset);
    if (&textField == nameField.get()) scrollEditingTo(kBookNameOffset);
    if (&textField == mobileField.get()) scrollEditingTo(kBookMobileOffset);
}

bool OnlineBookViewController::textFieldShouldReturn(UITextField&)
{
    normlFrame();
    return true;
}

// ---- the form's own steps

void OnlineBookViewController::observeNote()
{
    // The offset is bound at registration, so the notification itself carries nothing that
    // scrollEditingTo needs. Naming the note view as sender keeps other text views from scrolling
    // this table.
    std::weak_ptr<OnlineBookViewController> weak = sharedAs<OnlineBookViewController>();
    NSNotificationCenter::defaultCenter().addObserver(
        this, nw::weakCall(weak, &OnlineBookViewController::scrollEditingTo, kBookNoteOffset),
        UITextViewTextDidBeginEditingNotification, noteView.get());
}

void OnlineBookViewController::scrollEditingTo(CGFloat offset)
{
    tableView->setContentOffset(CGPointMake(0, offset), true);
}

// Sets the value that reservation sends as "usersex" together with both images: tag 1000 gives "2"
// and marks the lady button, tag 1001 gives "1" and marks the other.
void OnlineBookViewController::btn_chooseClick(long tag)
{
    sex = tag == kBookLadyTag ? "2" : "1";
    ladyButton->setImage(UIImage::imageNamed(tag == kBookLadyTag ? "choose_btn_01_after" : "choose_btn_03"),
                         UIControlStateNormal);
    gentlemanButton->setImage(UIImage::imageNamed(tag == kBookGentlemanTag ? "choose_btn_01_after" : "choose_btn_03"),
                              UIControlStateNormal);
}

// Undoes scrollEditingTo: closes whichever keyboard or picker is open, then brings the table back
// to the top. The keyboard bar, the return key and a touch on the page all end up here.
void OnlineBookViewController::normlFrame()
{
    view()->endEditing(true);
    tableView->setContentOffset(CGPointMake(0, 0), true);
}

void OnlineBookViewController::btn_submitClick()
{
    // A problem stops the submission before anything is sent and leaves the entries as typed.
    if (auto problem = entryProblem(peopleField->text(), nameField->text(), mobileField->text(), noteView->text())) {
        TQTool::showAlert(*problem);
        return;
    }
    // The parameters are gathered before the call starts and copied into it, so the sending code
    // touches no control and later typing cannot alter the request.
    const Json parameters = reservation();
    std::weak_ptr<OnlineBookViewController> weak = sharedAs<OnlineBookViewController>();
    nw::callUnderHud(
        view(), kBookSubmitting, [parameters] { return TQHTTPRequset::setReservationList(parameters); },
        nw::weakForward(weak, &OnlineBookViewController::applyReply));
}

// Success needs a "data" array whose first record has "state" 1; just then does the page close.
// Any other state shows the record's message and leaves the form open for another try.
void OnlineBookViewController::applyReply(const Json& reply)
{
    const Json data = valueOf(reply, "data");
    // An answer without a "data" array, such as a null one, counts as a failed reservation and
    // gets the fixed text, as there is no record to take a message from.
    if (!data.is_array()) {
        TQTool::showAlert(kBookFailed);
        return;
    }
    // Taking the front of an empty array is undefined, so a null record stands in for it.
    const Json first = data.empty() ? Json() : data.front();
    // Shown before the state is looked at, so acceptance and refusal alike bring the server's own
    // words.
    TQTool::showAlert(textOf(first, "msg"));
    if (integerValue(valueOf(first, "state")) != 1) return;
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
