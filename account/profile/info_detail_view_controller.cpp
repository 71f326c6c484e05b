/*
 * Shows a member's questionnaire as twelve fixed table rows, loads it from the server and sends
 * the edited answers back. QuestionnaireForm holds the answers: a reply fills it through load,
 * showForm copies it to the controls, taps and typing write into it, and parameters turns it into
 * the request. Five rows take their value from a picker, and selectIndex remembers which of them
 * is being edited. Picker rows, index keys, option tables, picker fields and choices must keep the
 * same order, since one index runs through them all.
 */
#include "account/profile/info_detail_view_controller.hpp"

#include "account/login/account_support.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/bars.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "ui-kit/bars/screen_bars.hpp"

using namespace nw::account;

namespace {

const char* const kQuestionnaireRed = "#E60006";
constexpr CGFloat kQuestionnaireOptionWidth = 68;
constexpr CGFloat kQuestionnaireOptionHeight = 26;
const char* const kQuestionnaireChoose = "请选择";
constexpr CGFloat kQuestionnaireBarHeight = 30;
constexpr CGFloat kQuestionnaireDoneWidth = 40;
const char* const kQuestionnaireDone = "完成";
const char* const kQuestionnaireBarColour = "#F4F4F4";
const char* const kQuestionnaireBarLine = "#CCCCCC";
const char* const kQuestionnaireDoneColour = "#007AFF";

// Indexed by table row. buildCells and the row heights test the same row numbers, so inserting or
// moving a title means changing those tests and kQuestionnairePickerRows too.
const char* const kQuestionnaireTitles[] = {"真实姓名", "年龄",     "学历",       "婚姻状况",   "QQ号码",
                                            "从事职业", "单位名称", "单位性质",   "年收入状况", "月消费状况",
                                            "兴趣爱好（可多选）", "未来两年内最关注事项（可多选）"};
// The rows of the five picker fields, in the order of the option tables.
constexpr long kQuestionnairePickerRows[] = {1, 2, 7, 8, 9};
// Key i holds a position in option table i. For example "education" is key 1, and a value of 2
// there selects "研究生及以上".
const char* const kQuestionnaireIndexKeys[] = {"agetype", "education", "organizationNature", "income", "consumption"};

// A missing key and a JSON null both become an empty string, so the callers need no check of their
// own.
std::string questionnaireText(const Json& record, const char* key)
{
    const Json* value = nw::objectForKey(record, key);
    return value && !value->is_null() ? nw::description(value) : std::string();
}

// Splits the text at commas and marks the options that match a piece exactly; unknown pieces are
// ignored and repeats change nothing. It only sets flags and never clears them, so the caller must
// first size the vector to the options and fill it with false.
void questionnaireSelect(std::vector<bool>& selected, const std::vector<std::string>& options, const std::string& joined)
{
    std::size_t start = 0;
    // The test is <= so that an empty text or a trailing comma still yields one last, empty piece,
    // which the loop below skips. For "旅游,汽车" the first pass marks "旅游", the second finds no
    // further comma, marks "汽车" and stops.
    while (start <= joined.size()) {
        std::size_t comma = joined.find(',', start);
        std::string piece = joined.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        for (std::size_t i = 0; i < options.size(); ++i)
            if (!piece.empty() && piece == options[i]) selected[i] = true;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

// The reverse of questionnaireSelect: the result follows the order of the options, not the order
// of tapping, and is empty when nothing is selected.
std::string questionnaireJoin(const std::vector<bool>& selected, const std::vector<std::string>& options)
{
    std::string joined;
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (!selected[i]) continue;
        if (!joined.empty()) joined += ",";
        joined += options[i];
    }
    return joined;
}

// The title colour follows the button's selected state, but a layer border has no states, so it is
// changed by hand along with it.
void questionnaireShowSelected(UIButton& button, bool selected)
{
    button.setSelected(selected);
    button.layer()->borderColor = selected ? UIColor::colorWithHexString(kQuestionnaireRed) : UIColor::colorWithWhite(0.8, 1);
}

}  // namespace

namespace nw::account {

// The position of an option is what load reads from the server's record, so reordering or
// inserting entries would change the meaning of stored answers. Table i belongs to choices[i].
const std::vector<std::vector<std::string>>& QuestionnaireForm::optionTables()
{
    static const std::vector<std::vector<std::string>> tables = {
        {"小于18", "19至25", "26至40", "41至55", "56至65", "大于65"},
        {"高中及以下", "大学", "研究生及以上"},
        {"私营", "国营", "事业", "个体", "无业", "自主创业"},
        {"小于3万", "3万至5万", "6万至10万", "11万至20万", "21万至50万", "50万以上"},
        {"小于1千", "1千至3千", "3千至6千", "6千至1万", "1万以上"},
    };
    return tables;
}

// The flags in hobbySelected and the buttons in hobbyButtons use these positions. The texts
// themselves are sent and matched on loading, so a reworded entry no longer matches answers stored
// under the old wording.
const std::vector<std::string>& QuestionnaireForm::hobbies()
{
    static const std::vector<std::string> list = {"旅游", "汽车", "房产",     "美食", "上网", "投资",
                                                  "体育运动", "影视", "电影", "户外", "阅读"};
    return list;
}

const std::vector<std::string>& QuestionnaireForm::focuses()
{
    static const std::vector<std::string> list = {"医疗健康", "子女教育", "汽车消费", "金融理财",
                                                  "住房装修", "投资",     "旅游",     "学习深造"};
    return list;
}

// Replaces the whole form, so an empty record blanks the texts and clears the selections.
void QuestionnaireForm::load(const Json& record)
{
    // Anything that is not an object is treated as an empty one, so the lookups below always work
    // on an object.
    const Json source = record.is_object() ? record : Json::object();
    realname = questionnaireText(source, "realname");
    qq = questionnaireText(source, "QQnumber");
    occupation = questionnaireText(source, "occupation");
    organization = questionnaireText(source, "organization");
    for (std::size_t i = 0; i < 5; ++i) {
        const auto index = nw::integerValue(nw::objectForKey(source, kQuestionnaireIndexKeys[i]));
        const auto& table = optionTables()[i];
        // An index outside the table leaves the choice empty instead of reading past its end. With
        // three education options, 0 to 2 are accepted and 3 gives an empty string.
        choices[i] = index >= 0 && index < static_cast<std::int64_t>(table.size()) ? table[index] : std::string();
    }
    // Any value but 1 counts as single, so after loading exactly one of the two buttons is lit.
    marriedStatus = nw::integerValue(nw::objectForKey(source, "maritalStatus")) == 1 ? 1 : 0;
    marriedShown = marriedStatus == 1;
    singleShown = !marriedShown;
    // Clearing first is needed because questionnaireSelect only adds marks; otherwise a second
    // load would keep the old ones.
    hobbySelected.assign(hobbies().size(), false);
    focusSelected.assign(focuses().size(), false);
    // The answers may stand in either of two keys, so both are joined and split together. If both
    // are empty the text is just ",", whose two empty pieces mark nothing.
    questionnaireSelect(hobbySelected, hobbies(),
                        questionnaireText(source, "hobby") + "," + questionnaireText(source, "hobbytext"));
    questionnaireSelect(focusSelected, focuses(),
                        questionnaireText(source, "Majortext") + "," + questionnaireText(source, "MajorConcern"));
}

std::string QuestionnaireForm::hobbyString() const { return questionnaireJoin(hobbySelected, hobbies()); }
std::string QuestionnaireForm::focusString() const { return questionnaireJoin(focusSelected, focuses()); }

// Tapping an unlit button lights it, turns the other off and stores the status. Tapping a lit one
// only turns it off: after loading a married member, a tap on "已婚" leaves both buttons unlit while
// marriedStatus stays 1 and is still what parameters sends.
void QuestionnaireForm::tapMarital(bool married)
{
    // A reference, so that the toggle below changes the form's own flag.
    bool& tapped = married ? marriedShown : singleShown;
    tapped = !tapped;
    if (!tapped) return;
    (married ? singleShown : marriedShown) = false;
    marriedStatus = married ? 1 : 0;
}

// The picker answers go out as their text, although load receives them as positions: an "agetype"
// of 2 comes back to the server as "age" with "26至40". Several names also differ from the reply's
// in case, such as "qqnumber" against "QQnumber", so the two key sets can't be shared.
Json QuestionnaireForm::parameters(const Json& userid) const
{
    return {{"userid", userid},           {"realname", realname},         {"age", choices[0]},
            {"education", choices[1]},    {"maritalstatus", marriedStatus}, {"qqnumber", qq},
            {"occupation", occupation},   {"organization", organization}, {"organizationnature", choices[2]},
            {"income", choices[3]},       {"consumption", choices[4]},    {"hobby", hobbyString()},
            {"majorconcern", focusString()}};
}

}  // namespace nw::account

// ---- UIViewController

void InfoDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    // The callbacks hold the screen weakly; a strong pointer in a control the screen owns would
    // keep both alive for good.
    std::weak_ptr<InfoDetailViewController> weakSelf = self<InfoDetailViewController>();
    navBar = makeAccountBar(nw::screenWidth(), "详细信息", nw::weakCall(weakSelf, &InfoDetailViewController::back));
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    tableView = UIView::make<UITableView>(CGRect{{0, kAccountBarHeight}, {screen.width, screen.height - kAccountBarHeight}});
    tableView->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    // The cells must exist before the table gets its data source below, and before
    // addKeyboardButton and showForm, which use the fields created here.
    buildCells();
    auto footer = UIView::make<UIView>(CGRect{{0, 0}, {screen.width, 120}});
    auto submit = UIButton::buttonWithType(UIButtonTypeCustom);
    submit->setFrame(CGRect{{10, 20}, {screen.width - 20, 40}});
    submit->setTitle("提交", UIControlStateNormal);
    submit->setBackgroundImage(UIImage::imageNamed("btn"), UIControlStateNormal);
    submit->setBackgroundImage(UIImage::imageNamed("btn_after"), UIControlStateHighlighted);
    onTap(submit, "submitInfoAction:", nw::weakCall(weakSelf, &InfoDetailViewController::submitInfoAction));
    footer->addSubview(submit);
    tableView->setTableFooterView(footer);
    tableView->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
    tableView->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(shared_from_this()));
    view()->addSubview(tableView);
    // Added after the table so that the bar lies above it.
    view()->addSubview(navBar);
    addKeyboardButton();
    // Puts the form's starting values on the controls while the request started next is still
    // under way.
    showForm();
    getInfo();
}

void InfoDetailViewController::addKeyboardButton()
{
    // The bar over the keyboard and the pickers: "完成" at its right end.
    const CGFloat width = nw::screenWidth();
    topView = UIView::make<UIToolbar>(CGRect{{0, 0}, {width, kQuestionnaireBarHeight}});
    topView->setBackgroundColor(UIColor::colorWithHexString(kQuestionnaireBarColour));
    auto line = UIView::make<UIView>(CGRect{{0, 0}, {width, 1}});
    line->setBackgroundColor(UIColor::colorWithHexString(kQuestionnaireBarLine));
    line->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    topView->addSubview(line);
    doneButton = UIButton::buttonWithType(UIButtonTypeCustom);
    // The button ends 10 points from the right edge: on a 375-point screen it starts at 325. The
    // flexible left margin keeps that distance if the bar is resized.
    doneButton->setFrame(CGRect{{width - kQuestionnaireDoneWidth - 10, 0}, {kQuestionnaireDoneWidth, kQuestionnaireBarHeight}});
    doneButton->autoresizingMask = UIViewAutoresizingFlexibleLeftMargin;
    doneButton->setTitle(kQuestionnaireDone, UIControlStateNormal);
    doneButton->setTitleColor(UIColor::colorWithHexString(kQuestionnaireDoneColour), UIControlStateNormal);
    doneButton->titleLabel()->font = UIFont::boldSystemFontOfSize(16);
    std::weak_ptr<InfoDetailViewController> weakSelf = self<InfoDetailViewController>();
    onTap(doneButton, "normlFrame", nw::weakCall(weakSelf, &InfoDetailViewController::normlFrame));
    topView->addSubview(doneButton);
    // One bar is shared by the four typed fields and the five picker fields, so "完成" closes
    // whichever input is open.
    for (const auto& field : {nameField, QQField, workField, whereField}) field->inputAccessoryView = topView;
    for (const auto& field : pickerFields) field->inputAccessoryView = topView;
}

// Ends editing in whichever field is active, then scrolls the table back to its top.
void InfoDetailViewController::normlFrame()
{
    view()->endEditing(true);
    tableView->setContentOffset(CGPoint{0, 0}, true);
}

// Creates the twelve cells once and keeps pointers to their controls. Run it a single time: the
// button, picker field and cell vectors are appended to, so a second run would double them and
// break the match between positions and options.
void InfoDetailViewController::buildCells()
{
    const CGFloat width = nw::screenWidth();
    auto delegate = std::dynamic_pointer_cast<UITextFieldDelegate>(shared_from_this());
    std::weak_ptr<InfoDetailViewController> weakSelf = self<InfoDetailViewController>();
    // Shared by the marital, hobby and focus buttons; the unselected look is applied at once so
    // that the border has its colour before the first showForm.
    auto optionButton = [](UIView& parent, CGRect frame, const std::string& title) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(frame);
        button->titleLabel()->font = UIFont::systemFontOfSize(13);
        button->setTitle(title, UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithHexString("#5D5D5D"), UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithHexString(kQuestionnaireRed), UIControlStateSelected);
        button->layer()->borderWidth = 1;
        button->layer()->cornerRadius = 4;
        parent.addSubview(button);
        questionnaireShowSelected(*button, false);
        return button;
    };
    for (long row = 0; row < 12; ++row) {
        auto cell = UITableViewCell::withStyle(UITableViewCellStyleDefault, "type" + std::to_string(row));
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        // The last two rows put their options under the title, so it may use the full width;
        // elsewhere it must end at 100, before the controls that start at 110.
        auto title = UIView::make<UILabel>(CGRect{{20, 12}, {row >= 10 ? width - 40 : 80, 20}});
        title->setText(kQuestionnaireTitles[row]);
        title->font = UIFont::systemFontOfSize(14);
        cell->contentView()->addSubview(title);
        if (row == 3) {
            singleButton = optionButton(*cell->contentView(), CGRect{{110, 9}, {60, kQuestionnaireOptionHeight}}, "未婚");
            marriedButton = optionButton(*cell->contentView(), CGRect{{180, 9}, {60, kQuestionnaireOptionHeight}}, "已婚");
            for (bool married : {false, true})
                onTap(married ? marriedButton : singleButton, "selectMaritalStatus:", [weakSelf, married] {
                    auto self = weakSelf.lock();
                    if (!self) return;
                    self->form.tapMarital(married);
                    // The whole form is redrawn because one tap can change both buttons.
                    self->showForm();
                });
        } else if (row >= 10) {
            const bool hobby = row == 10;
            const auto& options = hobby ? nw::account::QuestionnaireForm::hobbies() : nw::account::QuestionnaireForm::focuses();
            // A reference to the member vector; a copy would lose the buttons appended below.
            auto& buttons = hobby ? hobbyButtons : focusButtons;
            for (std::size_t i = 0; i < options.size(); ++i) {
                CGRect frame{{20 + (i % 4) * (kQuestionnaireOptionWidth + 5), 40 + (i / 4) * 32.0},
                             {kQuestionnaireOptionWidth, kQuestionnaireOptionHeight}};
                auto button = optionButton(*cell->contentView(), frame, options[i]);
                button->tag = (hobby ? 10000 : 20000) + static_cast<long>(i);
                // The handler works with the captured position, not with the tag, so i must stay
                // the option's index in its list.
                onTap(button, hobby ? "selectHobbyAction:" : "selectFocusAction:", [weakSelf, hobby, i] {
                    auto self = weakSelf.lock();
                    if (!self) return;
                    auto& selected = hobby ? self->form.hobbySelected : self->form.focusSelected;
                    selected[i] = !selected[i];
                    self->showForm();
                });
                buttons.push_back(button);
            }
        } else {
            auto field = UIView::make<UITextField>(CGRect{{110, 12}, {width - 130, 20}});
            field->font = UIFont::systemFontOfSize(14);
            field->setDelegate(delegate);
            cell->contentView()->addSubview(field);
            const auto* pickerRow = std::find(std::begin(kQuestionnairePickerRows), std::end(kQuestionnairePickerRows), row);
            if (pickerRow != std::end(kQuestionnairePickerRows)) {
                // The place in kQuestionnairePickerRows, not the row, picks the option table: row
                // 7 is place 2. As rows are visited upwards and that list is ascending, push_back
                // puts each field at the same place in pickerFields.
                const auto index = static_cast<std::size_t>(pickerRow - std::begin(kQuestionnairePickerRows));
                field->setPlaceholder(kQuestionnaireChoose);
                auto picker = SelectPicker::make(CGRect{{0, 0}, {width, 200}},
                                                 nw::account::QuestionnaireForm::optionTables()[index]);
                picker->delegate = std::dynamic_pointer_cast<TQSelectPickerDelegate>(shared_from_this());
                // The picker takes the place of the keyboard for this field.
                field->inputView = picker;
                pickerFields.push_back(field);
            } else if (row == 0) {
                nameField = field;
            } else if (row == 4) {
                QQField = field;
                field->keyboardType = UIKeyboardTypePhonePad;
            } else if (row == 5) {
                workField = field;
            } else {
                // Row 6 is the one row left at this point.
                whereField = field;
            }
            // Attached to the picker fields as well, but it reads the four typed fields only; a
            // picked value enters the form through selectNowString. The handler can use all four
            // pointers although some are still unset while this loop runs, because it looks them
            // up when an edit happens.
            field->addTarget(
                nullptr, "editingChanged",
                [weakSelf](const std::shared_ptr<UIControl>&) {
                    auto self = weakSelf.lock();
                    if (!self) return;
                    self->form.realname = self->nameField->text();
                    self->form.qq = self->QQField->text();
                    self->form.occupation = self->workField->text();
                    self->form.organization = self->whereField->text();
                },
                UIControlEventEditingChanged);
        }
        // Cells are stored in row order, which cellForRowAtIndexPath relies on.
        cells_.push_back(cell);
    }
}

// Copies from the form to the controls and never back, so a change has to be written to the form
// before this call or it is overwritten.
void InfoDetailViewController::showForm()
{
    nameField->setText(form.realname);
    QQField->setText(form.qq);
    workField->setText(form.occupation);
    whereField->setText(form.organization);
    for (std::size_t i = 0; i < pickerFields.size(); ++i) pickerFields[i]->setText(form.choices[i]);
    questionnaireShowSelected(*marriedButton, form.marriedShown);
    questionnaireShowSelected(*singleButton, form.singleShown);
    for (std::size_t i = 0; i < hobbyButtons.size(); ++i) questionnaireShowSelected(*hobbyButtons[i], form.hobbySelected[i]);
    for (std::size_t i = 0; i < focusButtons.size(); ++i) questionnaireShowSelected(*focusButtons[i], form.focusSelected[i]);
}

// ---- UITableViewDataSource / UITableViewDelegate

std::shared_ptr<UITableViewCell> InfoDetailViewController::cellForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // Kept cells are returned instead of reused ones, so text and selections survive scrolling. A
    // row outside 0 to 11 makes at() throw.
    return cells_.at(static_cast<std::size_t>(indexPath.row));
}

std::optional<CGFloat> InfoDetailViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // Fits the option lines built in buildCells. Eleven hobbies take three lines, the last from
    // 104 to 130; eight focuses take two, ending at 98. A further line of options needs 32 points
    // more here.
    if (indexPath.row == 10) return 139;
    if (indexPath.row == 11) return 100;
    return 44;
}

// ---- the pickers

void InfoDetailViewController::textFieldDidBeginEditing(UITextField& textField)
{
    // Reset first, so that moving from a picker field to a typed one leaves no picker active.
    selectIndex = -1;
    for (std::size_t i = 0; i < pickerFields.size(); ++i)
        if (pickerFields[i].get() == &textField) selectIndex = static_cast<long>(i);
    if (selectIndex < 0) return;
    // The field keeps its value; an empty one takes the first option.
    if (textField.text().empty()) selectNowString(nw::account::QuestionnaireForm::optionTables()[selectIndex].front());
}

// Receives only the chosen text, so selectIndex decides which answer it belongs to;
// textFieldDidBeginEditing must have set it. With no picker field active the call does nothing.
void InfoDetailViewController::selectNowString(const std::string& string)
{
    if (selectIndex < 0 || selectIndex >= static_cast<long>(pickerFields.size())) return;
    // Both the form and the field are updated: the form is what gets sent, the field is what the
    // member sees.
    form.choices[selectIndex] = string;
    pickerFields[selectIndex]->setText(string);
}

// ---- calls

void InfoDetailViewController::getInfo()
{
    // With no stored login record, or one without a "userid", the request still goes out and
    // carries an empty id.
    auto record = UserInfoToolHB::userLoginInfoDictionary().value_or(Json::object());
    const Json* userid = record.is_object() ? nw::objectForKey(record, "userid") : nullptr;
    std::weak_ptr<InfoDetailViewController> weakSelf = self<InfoDetailViewController>();
    TQHTTPRequest::post({{"userid", userid ? *userid : Json("")}, {"otherid", ""}}, "get.member.information", "Method",
                        [weakSelf](const Json& reply, const std::optional<nw::HttpError>&) {
                            // The screen may be gone when the reply comes; then it is dropped.
                            if (auto self = weakSelf.lock()) self->infoReplied(reply);
                        });
}

void InfoDetailViewController::infoReplied(const Json& reply)
{
    // A reply that fails the check leaves the form and the controls as they are.
    if (!TQTool::checkData(reply)) return;
    const Json* record = firstRecord(reply);
    // A reply that passes the check but holds no record loads an empty object, which resets the
    // form.
    form.load(record ? *record : Json::object());
    showForm();
    tableView->reloadData();
}

// Sends the form as it stands, with no check for empty answers.
void InfoDetailViewController::submitInfoAction()
{
    view()->endEditing(true);
    auto record = UserInfoToolHB::userLoginInfoDictionary().value_or(Json::object());
    const Json* userid = record.is_object() ? nw::objectForKey(record, "userid") : nullptr;
    // The parameters are built before the call leaves the main thread and are copied into it, so
    // the worker never reads the live form.
    Json parameters = form.parameters(userid ? *userid : Json(""));
    std::weak_ptr<InfoDetailViewController> weakSelf = self<InfoDetailViewController>();
    callOffMain([parameters] { return TQHTTPRequset::updateMemberInformation(parameters); },
                [weakSelf](const Json& reply) {
                    auto self = weakSelf.lock();
                    if (!self) return;
                    // Only an accepted record closes the screen, after showing its message. On a
                    // refusal the screen stays open with the answers intact, so the member can
                    // submit again.
                    if (const Json* accepted = acceptedRecord(reply)) {
                        TQTool::showAlert(messageOf(*accepted).value_or(""));
                        self->back();
                        return;
                    }
                    TQTool::showAlert(refusalText(reply, "提交失败"));
                });
}

void InfoDetailViewController::back()
{
    // Does nothing when the screen is not inside a navigation controller.
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
