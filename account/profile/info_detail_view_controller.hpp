#pragma once
// "详细信息": the member questionnaire. Opened by class name only (no row of the app leads here).
// It loads the saved answers ("get.member.information" with "userid" and "otherid") and sends the
// whole form ("set.member.information", thirteen keys) off the main thread. A record with "state"
// 1 shows its "msg" and closes the screen; anything else shows the "msg" (else "提交失败") and the
// form stays. A failed load leaves the form empty and usable. Every field carries the "完成" bar
// over its keyboard or picker: it ends editing and scrolls the form back to the top.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/controls/small_controls.hpp"

class KWNavigationBar;
class UIButton;
class UIToolbar;

namespace nw::account {

// The answers as the form holds them, apart from the views: loaded from a record, changed by the
// member, read out as the call's parameters.
struct QuestionnaireForm {
    // The five option tables, in the order age, education, organisation kind, income, spending.
    static const std::vector<std::vector<std::string>>& optionTables();
    static const std::vector<std::string>& hobbies();
    static const std::vector<std::string>& focuses();

    std::string realname, qq, occupation, organization;
    // The picker fields' texts; "" for a loaded index outside its table.
    std::vector<std::string> choices = std::vector<std::string>(5);
    long marriedStatus = 0;
    std::vector<bool> hobbySelected = std::vector<bool>(11, false);
    std::vector<bool> focusSelected = std::vector<bool>(8, false);

    // Fills everything from the load reply's first record (missing texts empty, missing indexes
    // the first option).
    void load(const Json& record);
    // The selected texts in table order joined with ",".
    std::string hobbyString() const;
    std::string focusString() const;
    // Married (true) or single: a tap toggles; selecting sets the status, clearing keeps it.
    void tapMarital(bool married);
    bool marriedShown = false;
    bool singleShown = true;
    // The thirteen keys of the submit.
    Json parameters(const Json& userid) const;
};

}  // namespace nw::account

class InfoDetailViewController : public UIViewController,
                                 public UITableViewDataSource,
                                 public UITableViewDelegate,
                                 public UITextFieldDelegate,
                                 public TQSelectPickerDelegate {
public:
    // ---- UIViewController
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView&, long) override { return static_cast<long>(cells_.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override;
    // ---- UITextFieldDelegate
    void textFieldDidBeginEditing(UITextField& textField) override;
    // ---- TQSelectPickerDelegate
    void selectNowString(const std::string& string) override;

    // ---- actions
    void getInfo();
    // The "完成" bar every field of the form carries over its keyboard or picker.
    void addKeyboardButton();
    // "完成": editing ends and the form scrolls back to its top.
    void normlFrame();
    void submitInfoAction();
    void back();

    nw::account::QuestionnaireForm form;
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<UITextField> nameField, QQField, workField, whereField;
    // The picker fields: age, education, organisation kind, income, spending.
    std::vector<std::shared_ptr<UITextField>> pickerFields;
    std::shared_ptr<UIButton> marriedButton, singleButton;
    std::vector<std::shared_ptr<UIButton>> hobbyButtons, focusButtons;
    std::shared_ptr<UIToolbar> topView;
    std::shared_ptr<UIButton> doneButton;
    // Which picker field is being edited (0 to 4), -1 for none.
    long selectIndex = -1;

private:
    void buildCells();
    void showForm();
    void infoReplied(const Json& reply);
    std::vector<std::shared_ptr<UITableViewCell>> cells_;
};
