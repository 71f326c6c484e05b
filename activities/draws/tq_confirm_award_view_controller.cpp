/*
 * Collects a winner's name and phone number and submits them as a claim, keeping the user on the
 * form until the server accepts. The record handed to the factory is held until the claim is
 * built, where it supplies the win number and member id. Confirming checks the two fields, then
 * posts on a separate thread and returns to the main queue with the reply. One flag spans that
 * round trip, so a single claim is under way at a time, and the reply alone lowers it.
 */
#include "activities/draws/tq_confirm_award_view_controller.hpp"

#include "activities/draws/draw_look.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace {
namespace tq_confirm_award_view_controller_local {
constexpr CGFloat kTcBar = 64;
constexpr const char* kTcNoAnswer = "服务器无响应，请稍后重试";

// A missing key and a JSON null both come back as an empty string, which is what lets the callers
// test empty() to choose a fallback.
std::string tcTextOf(const Json& record, const char* key)
{
    const Json* value = nw::objectForKey(record, key);
    return value && !value->is_null() ? nw::description(value) : "";
}
}  // namespace tq_confirm_award_view_controller_local
using namespace tq_confirm_award_view_controller_local;
}  // namespace

// A record that is not an object is ignored and the default empty object stays, so claimParameters
// can still look keys up and falls back to the signed-in member's id.
std::shared_ptr<TQConfirmAwardViewController> TQConfirmAwardViewController::initWithDataDictionary(const Json& record)
{
    auto screen = UIViewController::make<TQConfirmAwardViewController>();
    if (record.is_object()) screen->dataDictionary = record;
    return screen;
}

void TQConfirmAwardViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    const CGFloat width = nw::draws::screenWidth();
    view()->setBackgroundColor(nw::draws::hexColor("#F4F4F4"));
    navBar = nw::draws::makeOldestBar(*this, "确认领奖", width, "back_btn.png", "back_btn_black_after.png");
    std::weak_ptr<TQConfirmAwardViewController> weak = sharedAs<TQConfirmAwardViewController>();
    view()->addSubview(navBar);

    // The fields are made once here, before the table gets its data source, because the cells only
    // borrow them. The typed text therefore lives in the fields and not in any cell.
    for (auto* field : {&nameTextField, &phoneNumberTextField}) {
        *field = UIView::make<UITextField>(CGRectMake(80, 5, 210, 42));
        (*field)->setDelegate(sharedAs<UITextFieldDelegate>());
    }
    nameTextField->setPlaceholder("填写你的真实姓名");
    phoneNumberTextField->setPlaceholder("输入你的手机号码");
    phoneNumberTextField->keyboardType = UIKeyboardTypeNumberPad;

    listTableView = UITableView::withStyle(CGRectMake(0, kTcBar, view()->bounds().size.width, view()->bounds().size.height - 44),
                                           UITableViewStyleGrouped);
    listTableView->setDataSource(sharedAs<UITableViewDataSource>());
    listTableView->setDelegate(sharedAs<UITableViewDelegate>());
    view()->addSubview(listTableView);
    confirmButtton = UIButton::buttonWithType(UIButtonTypeCustom);
    confirmButtton->setFrame(CGRectMake((width - 220) / 2, 180, 220, 40));
    confirmButtton->setBackgroundImage(UIImage::imageNamed("btn10.png"), UIControlStateNormal);
    confirmButtton->setBackgroundImage(UIImage::imageNamed("btn10_h.png"), UIControlStateHighlighted);
    confirmButtton->setTitle("确定领取", UIControlStateNormal);
    confirmButtton->titleLabel()->font = UIFont::systemFontOfSize(16);
    // The handler holds the screen weakly: the screen owns this button, so a strong reference
    // would form a cycle.
    confirmButtton->addTarget(nullptr,
                              "confirmButtom:", nw::weakCall(weak, &TQConfirmAwardViewController::confirmButtom),
                              UIControlEventTouchUpInside);
    // Being a child of the table, the button scrolls with the rows. Two rows of 55 points take
    // 110, and it starts at 180 in the table's coordinates.
    listTableView->addSubview(confirmButtton);
}

// The identifier carries section and row ("cell0_0", "cell0_1"), so a reused cell gets back the
// same caption and field. Adding a field that already sits in another cell moves it there with its
// text.
std::shared_ptr<UITableViewCell> TQConfirmAwardViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                     const NSIndexPath& indexPath)
{
    const std::string identifier = "cell" + std::to_string(indexPath.section) + "_" + std::to_string(indexPath.row);
    auto cell = tableView.dequeueOrMakeCell<UITableViewCell>(identifier);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    cell->textLabel()->setText(indexPath.row == 0 ? "姓名：" : "手机：");
    cell->contentView()->addSubview(indexPath.row == 0 ? nameTextField : phoneNumberTextField);
    return cell;
}

bool TQConfirmAwardViewController::shouldChangeCharactersInRange(UITextField& field, NSRange,
                                                                 const std::string& replacement)
{
    // An empty replacement is a deletion and passes. Otherwise one digit at a time is taken: "1"
    // is accepted, while a pasted "138" is refused.
    if (&field == phoneNumberTextField.get())
        return replacement.empty() || (replacement.size() == 1 && replacement[0] >= '0' && replacement[0] <= '9');
    if (&field == nameTextField.get()) return replacement.empty() || nw::length(field.text()) < kNameLimit;
    return true;
}

bool TQConfirmAwardViewController::textFieldShouldReturn(UITextField& field)
{
    field.resignFirstResponder();
    return true;
}

// Gives name and value pairs, each a two-element array that confirmButtom reads as pair[0] and
// pair[1]. The text fields must exist, so viewDidLoad has to run first.
Json TQConfirmAwardViewController::claimParameters() const
{
    std::string number = tcTextOf(dataDictionary, "winnerid");
    if (number.empty()) number = tcTextOf(dataDictionary, "number");
    std::string member = tcTextOf(dataDictionary, "userid");
    if (member.empty()) member = UserInfoToolHB::userLoginID();
    return Json::array({Json::array({"winnumber", number}), Json::array({"userid", member}),
                        Json::array({"username", nameTextField->text()}),
                        Json::array({"userphone", phoneNumberTextField->text()}), Json::array({"useraddress", ""})});
}

void TQConfirmAwardViewController::confirmButtom()
{
    if (sending_) return;
    const std::string name = nameTextField->text(), phone = phoneNumberTextField->text();
    if (name.empty() || phone.empty()) {
        UIAlertView::make("", "请输入完整的信息后提交", nullptr, "确定", {})->show();
        return;
    }
    if (nw::length(phone) != 11) {
        TQTool::showAlert("请输入正确的手机号码");
        return;
    }
    Json parameters = Json::object();
    for (const auto& pair : claimParameters()) parameters[pair[0].get<std::string>()] = pair[1];
    // Raised only after both checks have passed, so a rejected form can be corrected and sent at
    // once.
    sending_ = true;
    TQTool::showHud(view(), "正在提交数据", true);
    std::weak_ptr<TQConfirmAwardViewController> weak = sharedAs<TQConfirmAwardViewController>();
    // The parameters are copied into the thread, which then touches no field of the screen. The
    // reply hops to the main queue because takeReply works on views.
    NSThread::detachNewThread([weak, parameters] {
        const Json reply = TQHTTPRequset::setDrawAddInfo(parameters);
        dispatch_async(dispatch_get_main_queue(), nw::weakCall(weak, &TQConfirmAwardViewController::takeReply, reply));
    });
}

void TQConfirmAwardViewController::takeReply(const Json& reply)
{
    // Lowered before the reply is examined, so the user can try again after any outcome.
    sending_ = false;
    TQTool::hideHud(view(), true);
    const Json* records = nw::objectForKey(reply, "data");
    // The order of these tests matters: front() may only be called on an array known to be
    // non-empty.
    const bool hasRecord = records && records->is_array() && !records->empty() && records->front().is_object();
    std::string message = hasRecord ? tcTextOf(records->front(), "msg") : "";
    if (message.empty()) message = kTcNoAnswer;
    UIAlertView::make("", message, nullptr, "确定", {})->show();
    // The alert appears on success as well; it has no delegate, so leaving the form depends on the
    // state alone and not on the button pressed.
    if (hasRecord && nw::integerValue(nw::objectForKey(records->front(), "state")) == 1)
        if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
