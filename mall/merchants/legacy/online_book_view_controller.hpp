#pragma once
// "在线订座": a member books a table at a merchant. Route: the merchant page's booking button
// (`sellerID`).
//
// The form: date ("yyyy-MM-dd", today) and time ("HH:mm", now) from pickers, the number of people,
// the name with "女士" (sex "2", first) or "先生" ("1"), the mobile number and a note. "提交订单"
// checks the fields in order ("请输入人数", "请输入您的姓名", "请输入您的手机号",
// "请输入正确的手机号", "请输入备注"), then sends "set.reservation.list" off the main thread under
// "正在提交订座信息": "state" 1 shows the server's "msg" and returns to the merchant page, another
// state shows the "msg" and stays, a reply without "data" shows "订座失败". Entries stay on failure.
//
// Editing: one toolbar with "完成" rides over the keyboard and the date and time pickers. The table
// scrolls the field being edited into view (people 60, name 100, mobile 160, note 220); "完成",
// return or a touch on the page outside the fields ends editing and scrolls back to the top.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/bars.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/text_view.hpp"
#include "platform/ui/view_controller.hpp"

class OnlineBookViewController : public UIViewController,
                                 public UITableViewDataSource,
                                 public UITableViewDelegate,
                                 public UITextFieldDelegate {
public:
    static constexpr const char* kClassName = "OnlineBookViewController";

    // ---- set by the opener
    std::string sellerID;

    // ---- the form
    std::string sex = "2";
    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<UITextField> dateField, timeField, peopleField, nameField, mobileField;
    std::shared_ptr<UITextView> noteView;
    std::shared_ptr<UIButton> ladyButton, gentlemanButton, submitButton;
    std::shared_ptr<UIDatePicker> datePicker, timePicker;
    // The bar over the keyboard and the pickers, shared by every entry.
    std::shared_ptr<UIToolbar> keyboardBar;

    // The first failing check's message, in the form's order; none when the entries may go.
    static std::optional<std::string> entryProblem(const std::string& people, const std::string& name,
                                                   const std::string& mobile, const std::string& note);
    // The call's parameters from the entries.
    Json reservation() const;

    ~OnlineBookViewController() override;

    // ---- UIViewController
    void viewDidLoad() override;
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 50; }
    std::optional<CGFloat> heightForFooterInSection(UITableView&, long) override { return 10; }
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- UITextFieldDelegate
    void textFieldDidBeginEditing(UITextField& textField) override;
    bool textFieldShouldReturn(UITextField& textField) override;

    // ---- the form's own steps
    // 1000 "女士", 1001 "先生".
    void btn_chooseClick(long tag);
    void btn_submitClick();
    void normlFrame();

private:
    void initData();
    void initView();
    void applyReply(const Json& reply);
    void addKeyboardButton();
    void scrollEditingTo(CGFloat offset);
    // The note's placeholder is its delegate: the form hears of its editing by notification.
    void observeNote();
    std::shared_ptr<UITextField> field(CGRect frame, const std::string& placeholder, bool numbers);
    std::string startDate_, startTime_;
};
