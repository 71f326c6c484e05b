/*
 * Lets the reader pick a reason, optionally type a text, and send one report, in a form shared by
 * a pushed and a modal screen. viewDidLoad fills the reasons and initConfig lays out rows, hidden
 * text pack and button from them. itemClicked records the choice and moves the button,
 * btnReportClicked turns the choice into content and sends it, and outcomeOf translates the answer
 * into a toast. resHeight links the layout to the keyboard: it is set wherever the button is
 * placed and read by keyboardWillChange. The two screens differ through virtual methods for
 * height, accepted text and reported id.
 */
#include "community/posts/report/qj_report_user_view_controller.hpp"

#include "api/models/qj_response.hpp"
#include "community/posts/cells/show_look.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/label.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace {

constexpr const char* kReportTitle = "举报";
// The leading spaces indent the heading, because its label starts at the screen's left edge.
constexpr const char* kReportHeading = "  请选择举报理由";
constexpr const char* kReportPlaceholder = "请详细填写，以确保举报能够被受理";
constexpr const char* kReportDone = "您已经举报过啦";
constexpr const char* kReportNoReason = "请选择举报理由";
constexpr const char* kReportNoContent = "举报内容不能为空";
constexpr const char* kReportSucceeded = "举报成功";
constexpr const char* kReportFailed = "举报失败";
constexpr const char* kReportGrey = "#909090";
constexpr const char* kReportPage = "#f4f4f4";
constexpr const char* kReportBorder = "#c9c9c9";
constexpr const char* kReportRed = "#ee0c00";
constexpr CGFloat kReportTitleSize = 19, kReportFormPackHeight = 90, kReportFormTextHeight = 70,
                  kReportFormButtonHeight = 50;
// With a heading of 44 and four rows of 55 the rows end at 264. The button then sits at 314 to
// 364, giving a resHeight of 364 + 64 = 428. With the text pack open it sits at 364 to 414, giving
// 414 + 44 = 458.
constexpr CGFloat kReportFormButtonGap = 50, kReportFormFirstMargin = 64, kReportFormTextMargin = 44;

}  // namespace

namespace nw::posts {

std::shared_ptr<QJReportUserItem> ReportForm::itemWithTag(long tag) const
{
    // Tags start at 1, so tag 1 is element 0, and 0, the usual tag of an untagged view, finds
    // nothing. The size is cast to signed so that a negative tag compares correctly.
    if (tag < 1 || tag > static_cast<long>(itemViews_.size())) return nullptr;
    return itemViews_[static_cast<std::size_t>(tag - 1)].lock();
}

ReportForm::Outcome ReportForm::outcomeOf(const std::optional<DOVuzaData::Records>& records)
{
    // A failed call, an empty list and a null first record all end in the general failure text.
    if (!records || records->empty() || !records->front()) return {kReportFailed, false};
    const Json first = records->front()->dictionary();
    // State 1 decides before the message is looked at, so a message sent along with a success is
    // not shown.
    if (nw::integerValue(first.value("state", Json())) == 1) return {kReportSucceeded, true};
    const Json msg = first.value("msg", Json());
    // A message that is missing, empty or not a string falls through to the general failure text.
    if (msg.is_string() && !msg.get<std::string>().empty()) return {msg.get<std::string>(), false};
    return {kReportFailed, false};
}

// Covers a form destroyed without viewWillDisappear having run; the observer is keyed by this
// object's address.
ReportForm::~ReportForm() { NSNotificationCenter::defaultCenter().removeObserver(this); }

// ---- UIViewController

void ReportForm::viewDidLoad()
{
    QJBackViewController::viewDidLoad();
    // The order matters: itemClicked and btnReportClicked treat the last entry as the one with a
    // typed text. The list must also be filled before initConfig, which makes one row per entry.
    items = {"淫秽色情", "营销诈骗", "地域攻击", "其它理由"};
    view()->setBackgroundColor(UIColor::whiteColor());
    initConfig();
}

void ReportForm::viewWillAppear(bool animated)
{
    QJBackViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

void ReportForm::viewDidAppear(bool animated)
{
    QJBackViewController::viewDidAppear(animated);
    std::weak_ptr<ReportForm> weak = sharedAs<ReportForm>();
    auto& center = NSNotificationCenter::defaultCenter();
    // Removing first keeps a single registration however often the view appears. It drops
    // everything registered under this object, so an observer added elsewhere in the class would
    // be lost here.
    center.removeObserver(this);
    center.addObserver(this, nw::weakForward(weak, &ReportForm::keyboardWillChange),
                       UIKeyboardWillChangeFrameNotification);
}

void ReportForm::viewWillDisappear(bool animated)
{
    QJBackViewController::viewWillDisappear(animated);
    // Keyboard changes are followed only while the form is showing, so typing on another screen
    // does not move it.
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

CGFloat ReportForm::scrollHeight() const { return screenH() - kTop; }

bool ReportForm::acceptsContent(const std::string& content) const { return !QJTool::isEmptyString(Json(content)); }

void ReportForm::initConfig()
{
    const CGFloat W = screenW();
    setCenterTitle(kReportTitle);
    setCenterTitleColor(UIColor::colorWithHexString(kReportGrey));
    setCenterTitleSize(kReportTitleSize);
    auto root = view();
    root->setBackgroundColor(UIColor::colorWithHexString(kReportPage));

    // scrollHeight is virtual and is called here, after construction, so a subclass's override
    // takes effect.
    auto scroll = UIView::make<UIScrollView>(CGRectMake(0, kTop, W, scrollHeight()));
    scroll->showsHorizontalScrollIndicator = false;
    scroll->showsVerticalScrollIndicator = false;
    scroll->setDelegate(sharedAs<UIScrollViewDelegate>());
    root->addSubview(scroll);
    scrollView_ = scroll;

    auto heading = UIView::make<UILabel>(CGRectMake(0, 0, W, kHeading));
    heading->setText(kReportHeading);
    heading->textColor = UIColor::colorWithHexString(kReportGrey);
    heading->setBackgroundColor(UIColor::colorWithHexString(kReportPage));
    heading->font = showFont(17, 15);
    scroll->addSubview(heading);

    std::weak_ptr<ReportForm> weak = sharedAs<ReportForm>();
    CGFloat y = kHeading;
    // itemWithTag finds rows by position, so entries left from an earlier layout would shift every
    // tag.
    itemViews_.clear();
    // Rows start at y 44, 99, 154 and 209. After the loop y is 264, the bottom of the list, from
    // which the pack and the button are placed.
    for (std::size_t index = 0; index < items.size(); ++index, y += kRow) {
        auto item = QJReportUserItem::make(CGRectMake(0, y, W, kRow), items[index]);
        item->tag = static_cast<long>(index) + 1;
        // The row stores this handler, so capturing the row strongly would make it own itself and
        // never be freed.
        std::weak_ptr<QJReportUserItem> weakItem = item;
        item->addTarget(
            shared_from_this(), "itemClicked:",
            [weak, weakItem](const auto&) {
                auto self = weak.lock();
                auto tapped = weakItem.lock();
                if (self && tapped) self->itemClicked(tapped);
            },
            UIControlEventTouchUpInside);
        scroll->addSubview(item);
        itemViews_.push_back(item);
    }

    auto pack = UIView::make<UIView>(CGRectMake(0, y, W, kReportFormPackHeight));
    pack->setBackgroundColor(UIColor::whiteColor());
    // Has to start hidden: it spans 264 to 354, and the button's first position, 314, lies inside
    // that range.
    pack->setHidden(true);
    auto text = QJTextView::make(CGRectMake(10, 10, W - 20, kReportFormTextHeight), kReportPlaceholder);
    text->setKeyboardType(UIKeyboardTypeDefault);
    text->setBorderColor(UIColor::colorWithHexString(kReportBorder));
    text->setBorderWidth(1);
    text->setCornerRadius(5);
    pack->addSubview(text);
    auto line = UIView::make<UIView>(CGRectMake(0, kReportFormPackHeight - 1, W, 1));
    line->setBackgroundColor(UIColor::colorWithHexString(kReportPage));
    pack->addSubview(line);
    scroll->addSubview(pack);
    packView_ = pack;
    textView_ = text;

    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(10, y + kReportFormButtonGap, W - 20, kReportFormButtonHeight));
    button->setBackgroundColor(UIColor::colorWithHexString(kReportRed));
    button->layer()->cornerRadius = 5;
    button->setClipsToBounds(true);
    button->setTitle(kReportTitle, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->addTarget(shared_from_this(), "btnReportClicked:", nw::weakCall(weak, &ReportForm::btnReportClicked),
                      UIControlEventTouchUpInside);
    scroll->addSubview(button);
    btnReport_ = button;
    // Remembers the resting position, to which itemClicked returns the button when a fixed reason
    // is chosen.
    tmpFrame = button->frame();
    resHeight = CGRectGetMaxY(tmpFrame) + kReportFormFirstMargin;

    setAboveToView(scroll);
}

// ---- the form's own actions

void ReportForm::itemClicked(const std::shared_ptr<QJReportUserItem>& item)
{
    if (!item) return;
    view()->endEditing(true);
    // Deselecting the old row before selecting the new one means that a second tap on the same row
    // leaves it selected.
    if (auto previous = selectedItem()) previous->setSelected(false);
    item->setSelected(true);
    selectedItem_ = item;
    auto pack = packView();
    auto button = btnReport();
    if (!pack || !button) return;
    // The last row's tag equals the number of reasons, here 4, so this test follows the list if
    // reasons are added before it.
    if (item->tag == static_cast<long>(items.size())) {
        pack->setHidden(false);
        // The pack ends at 354, so the button moves to 364, clear of the text box.
        button->setFrame(
            CGRectMake(10, CGRectGetMaxY(pack->frame()) + 10, tmpFrame.size.width, kReportFormButtonHeight));
        resHeight = CGRectGetMaxY(button->frame()) + kReportFormTextMargin;
    } else {
        // Text already typed stays in the hidden box but is not sent, since btnReportClicked uses
        // the row's title for a fixed reason.
        pack->setHidden(true);
        button->setFrame(tmpFrame);
    }
}

void ReportForm::keyboardWillChange(const NSNotification& notification)
{
    auto scroll = scrollView();
    if (!scroll) return;
    const double keyboard = QJTextView::positionWithNotification(notification);
    // The room left between the needed height and the keyboard. On a 667 point screen with the
    // text box open and a keyboard of 258, it is 667 - 458 - 258 = -49. The scroll view moves to y
    // -49, which puts the button's bottom at 365, 44 above the keyboard's top at 409.
    const double visible = screenH() - resHeight - keyboard;
    CGRect frame = scroll->frame();
    frame.origin.y = visible > 0 ? kTop : visible;
    // Only y changes. It is computed afresh from the screen height, so repeated keyboard
    // notifications do not add up.
    scroll->setFrame(frame);
}

void ReportForm::btnReportClicked()
{
    // An answered report is checked first and gets a toast; a tap during the call is dropped
    // silently, as its answer is still to come.
    if (!reportStatus) return QJNetworkHUD::showError(kReportDone);
    if (reportSending) return;
    auto item = selectedItem();
    if (!item) return QJNetworkHUD::showError(kReportNoReason);
    std::string content = item->title();
    // Only the last reason swaps its title for the typed text, so an empty box is caught by the
    // check below instead of sending the title.
    if (item->tag == static_cast<long>(items.size()))
        if (auto text = textView()) content = text->text();
    if (!acceptsContent(content)) return QJNetworkHUD::showError(kReportNoContent);

    // Set before the call goes out, so that a second tap cannot start another report.
    reportSending = true;
    std::weak_ptr<ReportForm> weak = sharedAs<ReportForm>();
    // reportedId is virtual: the pushed form sends targetId, the modal one commentId.
    DOVuzaData::commentReportUserWithCommentId(reportedId(), reportType, content, [weak](auto records) {
        auto self = weak.lock();
        // If the form was closed in the meantime, the answer is dropped without a toast.
        if (!self) return;
        const Outcome outcome = outcomeOf(records);
        // The text is cleared only on success; after any other answer it stays in the box.
        if (outcome.reported)
            if (auto text = self->textView()) text->setText(std::nullopt);
        QJNetworkHUD::showError(outcome.text);
        self->reportSending = false;
        self->reportStatus = false;
        self->view()->endEditing(true);
    });
}

void registerReportScreens()
{
    ScreenRegistry::registerScreen(QJReportUserViewController::kClassName, [](const Json& arguments) {
        // Arguments that are not an object are replaced by an empty one, so the lookups below find
        // no keys and use their null defaults.
        const Json args = arguments.is_object() ? arguments : Json::object();
        return std::static_pointer_cast<UIViewController>(QJReportUserViewController::initWithTargetId(
            nw::integerValue(args.value("targetId", Json())), nw::integerValue(args.value("reportType", Json()))));
    });
    ScreenRegistry::registerScreen(RQTipViewController::kClassName, [](const Json& arguments) {
        const Json args = arguments.is_object() ? arguments : Json::object();
        auto form = UIViewController::make<RQTipViewController>();
        form->commentId = nw::integerValue(args.value("commentId", Json()));
        form->newsId = nw::integerValue(args.value("newsId", Json()));
        form->userId = nw::integerValue(args.value("userId", Json()));
        // Names are taken only if they are strings; with any other type the field keeps its empty
        // default.
        if (const auto name = args.value("userName", Json()); name.is_string()) form->userName = name;
        if (const auto nick = args.value("userNolvet", Json()); nick.is_string()) form->userNolvet = nick;
        return std::static_pointer_cast<UIViewController>(form);
    });
}

}  // namespace nw::posts

// ---- QJReportUserViewController

std::shared_ptr<QJReportUserViewController> QJReportUserViewController::initWithTargetId(std::int64_t targetId,
                                                                                         std::int64_t reportType)
{
    auto form = UIViewController::make<QJReportUserViewController>();
    form->targetId = targetId;
    form->reportType = reportType;
    // Must be set before the push, because the navigation controller reads it at that point.
    form->hidesBottomBarWhenPushed = true;
    return form;
}

// ---- RQTipViewController

CGFloat RQTipViewController::scrollHeight() const { return nw::posts::screenH() - 44; }

bool RQTipViewController::navgationBarPlusDidClicked(long, long)
{
    // The completion block captures nothing, so the notification does not depend on the form still
    // being alive after the dismissal.
    dismissViewControllerAnimated(
        true, [] { NSNotificationCenter::defaultCenter().postNotificationName(kDismissedNotification); });
    // Side and index are ignored and the base class is not asked, so no tap on the bar can trigger
    // a back action as well.
    return true;
}
