/*
 * Runs the merchant sign-up form and the pop-up picker that supplies its shop class and business
 * circle. The form opens a picker over the whole screen, hands it the form's own fetch function
 * and starts the load; the picker reports the choice back through its delegate and removes itself.
 * Requests block, so they run on a background queue, and their replies return to the main queue,
 * where a weak pointer tells whether the screen still exists. The photo is uploaded as soon as it
 * is picked, and the submission later carries only the path the server returned for it.
 */
#include "mall/merchants/seller/application.hpp"

#include <filesystem>
#include <utility>

#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/base_screens.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/merchants/seller/seller_cells.hpp"
#include "mall/merchants/seller/seller_check.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace {

constexpr const char* kPickerGrey = "#8C8C8C";
// The panel's 250 points hold the buttons from 10 to 35 and the wheel from 50 to 210, so a change
// of one height has to be matched in the picker's frames.
constexpr CGFloat kPanel = 250, kPickerRow = 25, kFormHeader = 10, kUploadWidth = 320;
constexpr const char* kPickerLoading = "正在加载数据";
constexpr const char* kLoadFailed = "请求数据失败";

// Turns a call name into the matching request. Any name not listed ends in the picture upload, so
// a new call needs its own line here before it is used.
Json defaultFetch(const std::string& method, const Json& parameters)
{
    if (method == "get.business.circle") return TQHTTPRequset::getBusinesscircle(parameters);
    if (method == "get.shopclass.list") return TQHTTPRequset::getShopClasslist(parameters);
    if (method == "set.member.appshop") return TQHTTPRequset::updateMemberAppShop(parameters);
    return TQHTTPRequset::setPictureAdd(parameters);
}

// How a picker's list load ended.
enum class ListLoad { refused, unusable, loaded };
// The verification flag is tested before the data: a refusal is reported as refused even when its
// data is malformed. Callers treat the two failures differently, since only a refusal closes a
// picker that is opening.
ListLoad judgeList(const Json& reply)
{
    if (nw::integerValue(nw::objectForKey(reply, "verification")) != 1) return ListLoad::refused;
    return TQTool::checkData(reply) ? ListLoad::loaded : ListLoad::unusable;
}

// Gives an empty vector for a refused reply, an unusable one and an empty list alike. Where the
// difference matters, the caller has to ask judgeList as well.
std::vector<Json> listRecords(const Json& reply)
{
    if (judgeList(reply) != ListLoad::loaded) return {};
    return std::vector<Json>(reply["data"].begin(), reply["data"].end());
}

std::shared_ptr<UIButton> pickerButton(CGRect frame, const std::string& title)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::colorWithHexString(kPickerGrey), UIControlStateNormal);
    button->titleLabel()->font = UIFont::systemFontOfSize(14);
    button->layer()->borderWidth = 1;
    button->layer()->borderColor = UIColor::colorWithHexString(kPickerGrey);
    button->layer()->cornerRadius = 2;
    return button;
}

}  // namespace

// ---- TQCustomPickerView

std::shared_ptr<TQCustomPickerView> TQCustomPickerView::make(CGRect frame, long type)
{
    // The object must already be owned by a shared_ptr when initWithFrame runs, because that
    // method calls shared_from_this for its weak pointer, data source and delegate. That is why
    // setup is a separate step and not done in a constructor.
    auto picker = std::make_shared<TQCustomPickerView>();
    picker->initWithFrame(frame, type);
    return picker;
}

void TQCustomPickerView::initWithFrame(CGRect frame, long type)
{
    UIView::initWithFrame(frame);
    TQPickerList = type;
    // A working default; an opener that wants another source replaces it after make and before
    // starting a load, because each load copies the function when it begins.
    fetch = defaultFetch;
    setBackgroundColor(UIColor::colorWithRed(0, 0, 0, 0.75));
    const CGFloat W = frame.size.width;
    // The buttons belong to the picker, so their actions hold it weakly; a strong pointer would
    // form a cycle and keep the picker alive after it is closed.
    std::weak_ptr<TQCustomPickerView> weak = std::static_pointer_cast<TQCustomPickerView>(shared_from_this());
    // A tap on the dimmed part closes without a choice.
    auto dim = UIButton::buttonWithType(UIButtonTypeCustom);
    // Covers only what lies above the panel: with a height of 568 it ends at 318, where the panel
    // starts, so taps inside the panel don't close it.
    dim->setFrame(CGRectMake(0, 0, W, frame.size.height - kPanel));
    dim->addTarget(nullptr, "hiddenPicker", nw::weakCall(weak, &TQCustomPickerView::hiddenPicker),
                   UIControlEventTouchUpInside);
    addSubview(dim);
    panel_ = UIView::make<UIView>(CGRectMake(0, frame.size.height - kPanel, W, kPanel));
    panel_->setBackgroundColor(UIColor::colorWithHexString(nw::seller::kSellerGround));
    addSubview(panel_);
    leftBtn = pickerButton(CGRectMake(10, 10, 40, 25), "取消");
    leftBtn->addTarget(nullptr, "hiddenPicker", nw::weakCall(weak, &TQCustomPickerView::hiddenPicker),
                       UIControlEventTouchUpInside);
    panel_->addSubview(leftBtn);
    rightBtn = pickerButton(CGRectMake(W - 50, 10, 40, 25), "完成");
    rightBtn->addTarget(nullptr, "selectPicker", nw::weakCall(weak, &TQCustomPickerView::selectPicker),
                        UIControlEventTouchUpInside);
    panel_->addSubview(rightBtn);
    addressPicker = UIView::make<UIPickerView>(CGRectMake(0, 50, W, 160));
    addressPicker->dataSource = std::dynamic_pointer_cast<UIPickerViewDataSource>(shared_from_this());
    addressPicker->delegate = std::dynamic_pointer_cast<UIPickerViewDelegate>(shared_from_this());
    panel_->addSubview(addressPicker);
}

// Type 0 is the class picker with three dependent columns; any other type is a single column fed
// from dataArray. The same test decides the list, the record key and the width in the methods
// below.
long TQCustomPickerView::numberOfComponentsInPickerView(UIPickerView&) { return TQPickerList == 0 ? 3 : 1; }

long TQCustomPickerView::numberOfRowsInComponent(UIPickerView&, long component)
{
    if (TQPickerList != 0) return static_cast<long>(dataArray.size());
    const std::vector<Json>* levels[] = {&firstArray, &secondArray, &thirdArray};
    return static_cast<long>(levels[component]->size());
}

std::shared_ptr<UIView> TQCustomPickerView::viewForRow(UIPickerView&, long row, long component,
                                                       const std::shared_ptr<UIView>&)
{
    const bool circles = TQPickerList != 0;
    const std::vector<Json>* levels[] = {&firstArray, &secondArray, &thirdArray};
    // Circle records carry their text under "name" and class records under "cname", so the list
    // and the key must be switched together.
    const std::vector<Json>& list = circles ? dataArray : *levels[component];
    auto label = UIView::make<UILabel>(CGRectMake(0, 0, circles ? 200 : 100, kPickerRow));
    label->textAlignment = NSTextAlignmentCenter;
    label->font = UIFont::systemFontOfSize(14);
    label->textColor = UIColor::colorWithHexString(kPickerGrey);
    label->setBackgroundColor(UIColor::clearColor());
    // A row past the end of the list yields a blank label instead of an out-of-range read.
    if (row < static_cast<long>(list.size()))
        label->setText(nw::seller::fieldText(list[static_cast<std::size_t>(row)], circles ? "name" : "cname"));
    return label;
}

std::optional<CGFloat> TQCustomPickerView::widthForComponent(UIPickerView&, long)
{
    // Three class columns of 100 take the same 300 points as the single circle column.
    return TQPickerList == 0 ? 100.0 : 300.0;
}

std::optional<CGFloat> TQCustomPickerView::rowHeightForComponent(UIPickerView&, long) { return kPickerRow; }

void TQCustomPickerView::didSelectRow(UIPickerView&, long row, long component)
{
    // The third class column has nothing beneath it and the circle list has no levels, so neither
    // starts a request.
    if (TQPickerList != 0 || component > 1) return;
    const std::vector<Json>& list = component == 0 ? firstArray : secondArray;
    if (row >= static_cast<long>(list.size())) return;
    // The chosen record's cid becomes the parent of the next column: a choice in column 0 reloads
    // columns 1 and 2, a choice in column 1 reloads column 2 only.
    loadLevels(component + 1, nw::seller::fieldText(list[static_cast<std::size_t>(row)], "cid"));
}

// Loads the class level `fromColumn` under `cid` and, from it, the levels below; a class without
// sub-classes empties them.
void TQCustomPickerView::loadLevels(long fromColumn, std::string cid)
{
    TQTool::showHud(std::static_pointer_cast<UIView>(shared_from_this()), kPickerLoading, true);
    std::weak_ptr<TQCustomPickerView> weak = std::static_pointer_cast<TQCustomPickerView>(shared_from_this());
    // The function is copied so that the background block never touches the picker, which may be
    // closed and destroyed while the requests are running.
    auto fetcher = fetch;
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [weak, fetcher, fromColumn, cid] {
        std::vector<std::vector<Json>> levels;
        bool unusable = false;
        std::string parent = cid;
        // Each pass needs the previous reply, so the requests run one after another. With
        // fromColumn 1 and cid "7", the first pass asks for the children of "7"; if the first
        // child is "71", the second pass asks for the children of "71" to fill column 2.
        for (long column = fromColumn; column < 3; ++column) {
            const Json reply = fetcher("get.shopclass.list", {{"headid", parent}});
            // One unusable reply is enough for the alert after the loop. A refused reply raises no
            // alert here; it just counts as an empty level.
            unusable = unusable || judgeList(reply) == ListLoad::unusable;
            levels.push_back(listRecords(reply));
            // Without a first record there is no parent for the next request, and front() on an
            // empty list would be undefined.
            if (levels.back().empty()) break;
            parent = nw::seller::fieldText(levels.back().front(), "cid");
        }
        dispatch_async(dispatch_get_main_queue(), [weak, levels, fromColumn, unusable] {
            auto me = weak.lock();
            if (!me) return;
            TQTool::hideHud(me, true);
            if (unusable) TQTool::showAlertViewWithTitle("提示", kLoadFailed);
            std::vector<Json>* columns[] = {&me->firstArray, &me->secondArray, &me->thirdArray};
            for (long column = fromColumn; column < 3; ++column) {
                // Levels that were never fetched are cleared, so no old sub-classes stay under a
                // new parent. With fromColumn 1 and one empty level fetched, column 1 takes
                // levels[0] and column 2 has index 1, not below size 1, so it becomes empty too.
                const auto index = static_cast<std::size_t>(column - fromColumn);
                *columns[column] = index < levels.size() ? levels[index] : std::vector<Json>{};
            }
            me->addressPicker->reloadAllComponents();
            // The reloaded wheels go back to row 0 because the lower levels were fetched for the
            // first record of the level above. The lower bound of 1 keeps the top column where the
            // user left it.
            for (long column = std::max(fromColumn, 1L); column < 3; ++column) me->addressPicker->selectRow(0, column);
        });
    });
}

// The opening list's reply: a refusal closes the picker ("请求数据失败"), an unusable list keeps it
// open with what it had; only a loaded list goes on.
bool TQCustomPickerView::openingLoaded(const Json& reply)
{
    // Runs on the main queue after the loading indicator is gone. On a refusal the picker is taken
    // off the screen while its caller still holds a strong pointer, so returning into the caller
    // is valid; on false the caller must leave the lists alone.
    switch (judgeList(reply)) {
    case ListLoad::refused:
        TQTool::showAlert(kLoadFailed);
        hiddenPicker();
        return false;
    case ListLoad::unusable: TQTool::showAlertViewWithTitle("提示", kLoadFailed); return false;
    case ListLoad::loaded: break;
    }
    return true;
}

// Fills all three columns in one go, following the first record at each level, which matches
// wheels that open on row 0. The columns are shown together once the whole chain has been fetched.
void TQCustomPickerView::getFirstDate()
{
    TQTool::showHud(std::static_pointer_cast<UIView>(shared_from_this()), kPickerLoading, true);
    std::weak_ptr<TQCustomPickerView> weak = std::static_pointer_cast<TQCustomPickerView>(shared_from_this());
    auto fetcher = fetch;
    const std::string top = head;
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [weak, fetcher, top] {
        const Json first = fetcher("get.shopclass.list", {{"headid", top}});
        std::vector<Json> second, third;
        // Both tests guard the data[0] read below: a refused reply may have no data, and a loaded
        // list may still be empty. In either case the two lower columns stay empty.
        if (judgeList(first) == ListLoad::loaded && !first["data"].empty()) {
            second = listRecords(
                fetcher("get.shopclass.list", {{"headid", nw::seller::fieldText(first["data"][0], "cid")}}));
            if (!second.empty())
                third =
                    listRecords(fetcher("get.shopclass.list", {{"headid", nw::seller::fieldText(second[0], "cid")}}));
        }
        // The first reply travels whole, not as records, because openingLoaded must still tell a
        // refusal from an unusable list. The lower levels have lost that difference by now and
        // simply show as empty.
        dispatch_async(dispatch_get_main_queue(), [weak, first, second, third] {
            auto me = weak.lock();
            if (!me) return;
            TQTool::hideHud(me, true);
            if (!me->openingLoaded(first)) return;
            me->firstArray = listRecords(first);
            me->secondArray = second;
            me->thirdArray = third;
            me->addressPicker->reloadAllComponents();
        });
    });
}

// The one-column counterpart of getFirstDate: a single request, the same rules for a failed
// opening, and no further loads when a row is selected.
void TQCustomPickerView::getBuiness()
{
    TQTool::showHud(std::static_pointer_cast<UIView>(shared_from_this()), kPickerLoading, true);
    std::weak_ptr<TQCustomPickerView> weak = std::static_pointer_cast<TQCustomPickerView>(shared_from_this());
    auto fetcher = fetch;
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [weak, fetcher] {
        const Json reply = fetcher("get.business.circle", {{"areaid", ""}});
        dispatch_async(dispatch_get_main_queue(), [weak, reply] {
            auto me = weak.lock();
            if (!me) return;
            TQTool::hideHud(me, true);
            if (!me->openingLoaded(reply)) return;
            me->dataArray = listRecords(reply);
            me->addressPicker->reloadAllComponents();
        });
    });
}

// Collects the ids and the display text from the wheels' current rows, so pressing the button
// without turning a wheel takes the rows shown. The ids run from the top class downwards, and the
// form keeps the first of them.
void TQCustomPickerView::selectPicker()
{
    // The ids live in a member, so they are emptied first; otherwise a second call would add to
    // the earlier choice.
    arrays.clear();
    std::string name;
    if (TQPickerList != 0) {
        const long row = addressPicker->selectedRowInComponent(0);
        if (row >= 0 && row < static_cast<long>(dataArray.size())) {
            name = nw::seller::fieldText(dataArray[static_cast<std::size_t>(row)], "name");
            arrays.push_back(nw::seller::fieldText(dataArray[static_cast<std::size_t>(row)], "id"));
        }
    } else {
        const std::vector<Json>* levels[] = {&firstArray, &secondArray, &thirdArray};
        std::string names[3];
        for (long column = 0; column < 3; ++column) {
            const long row = addressPicker->selectedRowInComponent(column);
            const std::vector<Json>& list = *levels[column];
            // A column without a valid row adds no id and leaves its name empty. With rows in the
            // first two columns only, there are two ids, so the number of ids can be below three.
            if (row < 0 || row >= static_cast<long>(list.size())) continue;
            names[column] = nw::seller::fieldText(list[static_cast<std::size_t>(row)], "cname");
            arrays.push_back(nw::seller::fieldText(list[static_cast<std::size_t>(row)], "cid"));
        }
        // The separators stay even when a level is missing: names "A" and "B" with no third level
        // give "A B " with a trailing space.
        name = names[0] + " " + names[1] + " " + names[2];
    }
    // An empty list gives nothing to choose: the picker closes without a choice.
    if (!arrays.empty())
        if (auto listener = delegate.lock()) listener->selectInfo(name, arrays, TQPickerList);
    hiddenPicker();
}

// openPicker keeps no pointer of its own, so the parent view is what holds the picker. Once it is
// removed and released, a load still under way finds its weak pointer expired and its reply is
// dropped.
void TQCustomPickerView::hiddenPicker() { removeFromSuperview(); }

// ---- BecomeSellerViewController

namespace {

struct FormRow {
    const char* title;
    const char* placeholder;  // nullptr for the photo and picker rows
};

// The order of sections and rows is a contract: viewDidLoad reads placeholders by index,
// cellForRowAtIndexPath places the fields by index, and didSelectRowAtIndexPath tells the photo
// and picker rows by index. Moving a row means changing all of them.
const std::vector<std::vector<FormRow>>& formRows()
{
    static const std::vector<std::vector<FormRow>> rows{
        {{"商户头像", nullptr},
         {"商户名称", "请输入您的商家名称"},
         {"商户地址", "请输入您的商家地址"},
         {"商户电话", "请输入您的商家电话"},
         {"营业时间", "请输入时间 格式: 08:00-18:00"}},
        {{"选择商户类别", nullptr}, {"选择商圈", nullptr}},
        {{"管理员名字", "请输入管理员名字"}, {"管理员电话", "请输入管理员电话"}},
    };
    return rows;
}

}  // namespace

BecomeSellerViewController::~BecomeSellerViewController() = default;

void BecomeSellerViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    // A fetch function set before the view loads is kept; the default only fills the gap.
    if (!fetch) fetch = defaultFetch;
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    std::weak_ptr<BecomeSellerViewController> weak = self<BecomeSellerViewController>();
    navBar_ = TQBarView::make(CGRectMake(0, 0, W, 64), "商家注册");
    navBar_->myblock = nw::weakCall(weak, &BecomeSellerViewController::back);
    view()->addSubview(navBar_);
    for (auto& titles : nw::seller::rowTitles(formRows())) dataArray.push_back(std::move(titles));
    // The inputs are created once and owned by the controller, not by the cells, so submission can
    // read them whether or not their rows are on screen.
    auto makeField = [this](const char* placeholder) {
        auto input = Unit::createTextField(CGRectMake(110, 12, 200, 20), placeholder);
        input->setDelegate(std::dynamic_pointer_cast<UITextFieldDelegate>(shared_from_this()));
        return input;
    };
    sellerName = makeField(formRows()[0][1].placeholder);
    address = makeField(formRows()[0][2].placeholder);
    sellerPhone = makeField(formRows()[0][3].placeholder);
    timeField = makeField(formRows()[0][4].placeholder);
    nameField = makeField(formRows()[2][0].placeholder);
    phoneField = makeField(formRows()[2][1].placeholder);
    typeLab = Unit::createLable(CGRectMake(110, 12, 190, 20), "", 14);
    circletLab = Unit::createLable(CGRectMake(110, 12, 190, 20), "", 14);
    // Comes last because the table it builds asks for cells, and these place the fields and labels
    // created above.
    mainView();
}

void BecomeSellerViewController::mainView()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    myTableView = UITableView::withStyle(CGRectMake(0, 64, screen.width, screen.height - 64), UITableViewStylePlain);
    myTableView->setBackgroundColor(UIColor::colorWithHexString(nw::seller::kSellerGround));
    myTableView->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
    myTableView->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(shared_from_this()));
    auto footer = UIView::make<UIView>(CGRectMake(0, 0, screen.width, 150));
    footer->setBackgroundColor(UIColor::colorWithHexString(nw::seller::kSellerGround));
    auto rules = UIButton::buttonWithType(UIButtonTypeCustom);
    rules->setFrame(CGRectMake(screen.width - 150, 10, 140, 30));
    rules->setTitle("了解《商家入驻准则》", UIControlStateNormal);
    rules->setTitleColor(UIColor::colorWithHexString("#E60006"), UIControlStateNormal);
    rules->titleLabel()->font = UIFont::systemFontOfSize(14);
    rules->contentHorizontalAlignment = UIControlContentHorizontalAlignmentRight;
    footer->addSubview(rules);
    std::weak_ptr<BecomeSellerViewController> weak = self<BecomeSellerViewController>();
    auto submit = Unit::creatButton(CGRectMake(50, 50, screen.width - 100, 40), "提交", nw::namedImage("btn10"),
                                    nw::namedImage("btn10_h"), nullptr);
    submit->addTarget(nullptr, "submitAction", nw::weakCall(weak, &BecomeSellerViewController::submitAction),
                      UIControlEventTouchUpInside);
    footer->addSubview(submit);
    myTableView->setTableFooterView(footer);
    view()->addSubview(myTableView);
    myTableView->reloadData();
}

long BecomeSellerViewController::numberOfSectionsInTableView(UITableView&)
{
    return static_cast<long>(dataArray.size());
}

long BecomeSellerViewController::numberOfRowsInSection(UITableView&, long section)
{
    return static_cast<long>(dataArray.at(static_cast<std::size_t>(section)).size());
}

std::shared_ptr<UITableViewCell> BecomeSellerViewController::cellForRowAtIndexPath(UITableView&,
                                                                                   const NSIndexPath& indexPath)
{
    // Each row keeps its own cell so that what was typed stays with its field.
    const std::string title =
        dataArray[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)];
    if (indexPath.section == 0 && indexPath.row == 0) {
        auto cell = UITableViewCell::withStyle<HeadViewCell>(UITableViewCellStyleDefault, "cell2");
        cell->titleLab->setText(title);
        // Remembers the image view of the newest photo cell, so that a finished upload can update
        // it without reloading the table.
        headImg = cell->headIMG;
        // A picture uploaded in this session is shown from memory; otherwise the cell is given the
        // stored path, or an empty text when there is none.
        if (img)
            headImg->setImage(img);
        else
            cell->refershUI(Json{{"headimg", headimg.value_or("")}});
        return cell;
    }
    auto cell =
        UITableViewCell::withStyle<HeadCell>(UITableViewCellStyleDefault, indexPath.section == 1 ? "cell0" : "cell1");
    cell->titleLab->setText(title);
    // The cell's own field and label are hidden because the controller's longer-lived ones are
    // added in their place.
    cell->textField->setHidden(true);
    cell->contentLab->setHidden(true);
    if (indexPath.section == 1) {
        cell->accessoryType = UITableViewCellAccessoryDisclosureIndicator;
        // A view has only one parent, so adding the label to a new cell takes it out of the
        // earlier one; the same holds for the fields below.
        cell->contentView()->addSubview(indexPath.row == 0 ? typeLab : circletLab);
        return cell;
    }
    // Indexed by section and row. The null entry and the empty middle section are never read,
    // because the photo row and section 1 have already returned above.
    const std::shared_ptr<UITextField> inputs[3][5] = {
        {nullptr, sellerName, address, sellerPhone, timeField}, {}, {nameField, phoneField}};
    cell->contentView()->addSubview(inputs[indexPath.section][indexPath.row]);
    return cell;
}

std::optional<CGFloat> BecomeSellerViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    return indexPath.section == 0 && indexPath.row == 0 ? HeadViewCell::kHeight : 44.0;
}

std::optional<CGFloat> BecomeSellerViewController::heightForHeaderInSection(UITableView&, long section)
{
    return section == 0 ? 0.0 : kFormHeader;
}

std::shared_ptr<UIView> BecomeSellerViewController::viewForHeaderInSection(UITableView&, long section)
{
    if (section == 0) return nullptr;
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    auto header = UIView::make<UIView>(CGRectMake(0, 0, W, kFormHeader));
    header->setBackgroundColor(UIColor::colorWithHexString(nw::seller::kSellerGround));
    // Two lines, each 1 point high, at 0 and 9 form the top and bottom edges of the 10-point
    // header.
    for (CGFloat y : {0.0, 9.0}) {
        auto line = UIView::make<UIView>(CGRectMake(0, y, W, 1));
        line->setBackgroundColor(UIColor::colorWithHexString(nw::seller::kSellerLine));
        header->addSubview(line);
    }
    return header;
}

void BecomeSellerViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
    // The two picker rows are handled first; of the rest, only the photo row goes on to the sheet,
    // and a tap on any other row just closes the keyboard.
    if (indexPath.section == 1) return indexPath.row == 0 ? getShopclassList() : getBusinessCirclet();
    if (indexPath.section != 0 || indexPath.row != 0) return endEdit();
    std::weak_ptr<BecomeSellerViewController> weak = self<BecomeSellerViewController>();
    auto sheet = UIActionSheet::make("", nullptr, "取消", "", {"相机", "从相册选取"});
    sheet->onClick = [weak](UIActionSheet&, long index) {
        auto me = weak.lock();
        // Index 0 is the camera and 1 the album; anything higher is not a source and does nothing.
        if (!me || index > 1) return;
        // Presenting the camera on a device without one raises an exception in UIKit, so the
        // choice is ignored there.
        if (index == 0 && !UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceTypeCamera))
            return;
        auto picker = UIViewController::make<UIImagePickerController>();
        picker->sourceType =
            index == 0 ? UIImagePickerControllerSourceTypeCamera : UIImagePickerControllerSourceTypePhotoLibrary;
        picker->allowsEditing = true;
        picker->pickerDelegate = std::dynamic_pointer_cast<UIImagePickerControllerDelegate>(me);
        me->presentViewController(picker, true);
    };
    sheet->showInView(view());
}

// Scrolls the edited row up by a fixed amount so the keyboard doesn't cover it. Fields not named
// here, the shop's name and address, use 0 because they are near the top. The amounts depend on
// the order and height of the rows.
void BecomeSellerViewController::textFieldDidBeginEditing(UITextField& textField)
{
    CGFloat offset = 0;
    if (&textField == sellerPhone.get()) offset = 60;
    if (&textField == timeField.get()) offset = 170;
    if (&textField == nameField.get() || &textField == phoneField.get()) offset = 250;
    myTableView->setContentOffset(CGPointMake(0, offset), true);
}

bool BecomeSellerViewController::textFieldShouldReturn(UITextField&)
{
    endEdit();
    return true;
}

void BecomeSellerViewController::endEdit()
{
    view()->endEditing(true);
    // Undoes the scroll made when editing began.
    myTableView->setContentOffset(CGPointMake(0, 0), true);
}

void BecomeSellerViewController::didFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                               const nw::ImagePickerInfo& info)
{
    picker.dismissViewControllerAnimated(true);
    if (!info.originalImage) return;
    // The picture is read again from the picker's file; when it can't be read, nothing is uploaded
    // and the form stays as it was.
    if (auto picked = UIImage::imageWithContentsOfFile(info.originalImage->file.string()))
        sentImgage(uploadPicture(picked));
}

void BecomeSellerViewController::imagePickerControllerDidCancel(UIImagePickerController& picker)
{
    picker.dismissViewControllerAnimated(true);
}

// Turns the picture upright first, because the width limit applies to the upright picture. A width
// of 640 gives the factor 320 / 640 = 0.5, while 320 or less is returned unscaled, so small
// pictures are not enlarged. The result can be null, which sentImgage checks.
std::shared_ptr<UIImage> BecomeSellerViewController::uploadPicture(const std::shared_ptr<UIImage>& picked)
{
    auto upright = Unit::rotateImage(picked);
    if (!upright || upright->size().width <= kUploadWidth) return upright;
    return Unit::scaleImage(upright, static_cast<float>(kUploadWidth / upright->size().width));
}

// Uploads the picture and takes it into the form only after the server has accepted it. The
// screen's img and headimg change together on success, so a failed upload leaves the previous
// picture and its path in place.
void BecomeSellerViewController::sentImgage(const std::shared_ptr<UIImage>& picture)
{
    if (!picture) return;
    auto path = nw::seller::writeSellerPicture(UIImagePNGRepresentation(picture));
    if (!path) return TQTool::showAlert("图片上传失败"), void();
    audioDictionary = {{"fileName", *path}};
    TQTool::showHud(view(), "正在上传图片", true);
    // The string serves as a byte buffer: PNG data may contain zero bytes, so it is passed on by
    // its begin and end and not as C text.
    const std::string bytes = UIImagePNGRepresentation(picture);
    std::weak_ptr<BecomeSellerViewController> weak = self<BecomeSellerViewController>();
    auto fetcher = fetch;
    const std::string file = *path;
    nw::seller::callInBackground(
        [fetcher, bytes] {
            return fetcher("set.picture.add",
                           {{"picturename", "123456.png"},
                            {"img", Json::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))}});
        },
        [weak, picture, file](const Json& reply) {
            // The temporary file is removed before the weak pointer is checked, so it goes away
            // even when the screen has been closed and whatever the reply says.
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
            auto me = weak.lock();
            if (!me) return;
            TQTool::hideHud(me->view(), true);
            const Json* first = TQTool::checkData(reply) ? nw::objectAtIndex(reply["data"], 0) : nullptr;
            const std::string spath = first ? nw::seller::fieldText(*first, "spath") : "";
            // Success needs both the verification flag and a stored path: without the path the
            // later submission would have nothing to send for the picture.
            if (nw::integerValue(nw::objectForKey(reply, "verification")) != 1 || spath.empty()) {
                TQTool::showAlert("图片上传失败");
                return;
            }
            me->img = picture;
            me->headimg = spath;
            if (me->headImg) me->headImg->setImage(picture);
            TQTool::showAlert("图片上传成功");
        });
}

void BecomeSellerViewController::getShopclassList() { openPicker(0); }

void BecomeSellerViewController::getBusinessCirclet() { openPicker(1); }

// Puts away the keyboard, opens the picker and starts the load that fits its type. The fetch
// function and delegate are set before the load, because the load copies fetch at once.
void BecomeSellerViewController::openPicker(long type)
{
    view()->endEditing(true);
    myTableView->setContentOffset(CGPointMake(0, 0), false);
    // The navigation controller's view is preferred so that the dimmed part also covers any bar
    // that controller shows; without one, the form's own view is used.
    auto host = navigationController() ? navigationController()->view() : view();
    auto picker = TQCustomPickerView::make(host->bounds(), type);
    picker->fetch = fetch;
    picker->delegate = std::dynamic_pointer_cast<TQAddressPickerDelegate>(shared_from_this());
    host->addSubview(picker);
    if (type == 0)
        picker->getFirstDate();
    else
        picker->getBuiness();
}

void BecomeSellerViewController::selectInfo(const std::string& name, const std::vector<std::string>& infoID, long type)
{
    // Without an id the label must not change either, or it would show a choice that the
    // submission doesn't carry.
    if (infoID.empty()) return;
    (type == 0 ? typeLab : circletLab)->setText(name);
    (type == 0 ? classid : bscirlceid) = infoID.front();
}

// Builds the request only when every text listed is filled in; the first empty one, say a missing
// "worktime", gives nullopt. Only emptiness is tested, not the format.
std::optional<Json> BecomeSellerViewController::submission() const
{
    const std::pair<std::string, std::string> fields[] = {
        {"shopname", sellerName->text()},     {"shoptel", sellerPhone->text()},
        {"shopaddress", address->text()},     {"worktime", timeField->text()},
        {"classid", classid.value_or("")},    {"bscirlceid", bscirlceid.value_or("")},
        {"shopadminname", nameField->text()}, {"shopadmintel", phoneField->text()},
    };
    Json parameters{{"userid", NSUserDefaults::standardUserDefaults().stringForKey(nw::api::kMemberIdKey)}};
    // The picture is optional: it stands outside the checked list, so a form without one can still
    // be sent, and the key is then left out.
    if (headimg) parameters["headimg"] = *headimg;
    for (const auto& [key, value] : fields) {
        if (value.empty()) return std::nullopt;
        parameters[key] = value;
    }
    return parameters;
}

// Sends at most one submission at a time. The flag is set only after the form has proved complete,
// so an incomplete try doesn't lock the button, and each reply that reaches the screen clears it,
// whatever the outcome.
void BecomeSellerViewController::submitAction()
{
    if (submitting) return;
    auto parameters = submission();
    if (!parameters) return TQTool::showAlertViewWithTitle("提示", "请输入完整信息"), void();
    submitting = true;
    TQTool::showHud(view(), "正在提交信息", true);
    std::weak_ptr<BecomeSellerViewController> weak = self<BecomeSellerViewController>();
    auto fetcher = fetch;
    nw::seller::callInBackground([fetcher, parameters] { return fetcher("set.member.appshop", *parameters); },
                                 [weak](const Json& reply) {
                                     auto me = weak.lock();
                                     if (!me) return;
                                     me->submitting = false;
                                     TQTool::hideHud(me->view(), true);
                                     const auto outcome = nw::seller::judgeReply(reply);
                                     // The pointer is null unless the reply holds a first record
                                     // with a "state" field. Only the field's presence is tested,
                                     // not its value.
                                     const Json* state = TQTool::checkData(reply) && !reply["data"].empty()
                                                             ? nw::objectForKey(reply["data"][0], "state")
                                                             : nullptr;
                                     if (outcome == nw::seller::ReplyOutcome::done && state) {
                                         TQTool::showAlertViewWithTitle("提示", nw::seller::refusalMessage(reply, ""));
                                         // Stored before the screen closes, so whatever is shown
                                         // next already finds the flag set.
                                         NSUserDefaults::standardUserDefaults().setBool(true, "buiness");
                                         me->back();
                                         return;
                                     }
                                     // A reply judged done but without a state also arrives here
                                     // and is reported with its own message or the fallback text.
                                     // An empty outcome shows nothing, and the form stays open for
                                     // another try.
                                     if (outcome != nw::seller::ReplyOutcome::empty)
                                         TQTool::showAlert(nw::seller::refusalMessage(reply, "提交失败"));
                                 });
}

namespace nw::seller {

// The login state is read each time the screen is requested, not at registration, so a member who
// logs in later gets the form without registering again. Until then the same name yields the login
// screen.
void registerApplicationScreens()
{
    ScreenRegistry::registerScreen("BecomeSellerViewController", [](const Json&) -> std::shared_ptr<UIViewController> {
        if (!NSUserDefaults::standardUserDefaults().boolForKey(nw::api::kIsLoginKey))
            return ScreenRegistry::make("LoginViewController");
        return UIViewController::make<BecomeSellerViewController>();
    });
}

}  // namespace nw::seller
