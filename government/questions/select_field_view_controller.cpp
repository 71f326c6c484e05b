#include "government/questions/select_field_view_controller.hpp"

#include "foundation/screens/screen_registry.hpp"
#include "government/hall/cells/institution_rows.hpp"
#include "government/hall/directory_support.hpp"
#include "government/hall/hall_look.hpp"
#include "government/questions/question_screens.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace {

using namespace nw::government;

constexpr CGFloat kDepartmentBar = 64;
constexpr long kClassTable = 1, kInstitutionTable = 2;

}  // namespace

nw::FixedBarViewController::Look SelectFieldViewController::look() const
{
    Look l = BaseNavViewController::look();
    l.rightHidden = true;
    return l;
}

// ---- the base life cycle

void SelectFieldViewController::initViews()
{
    btnRight->setHidden(true);
    labelTitle->setText(kTitle);
    const CGFloat width = screenWidth(), height = screenHeight();
    auto table = [&](CGRect frame, long tag) {
        auto made = UITableView::withStyle(frame, UITableViewStylePlain);
        made->tag = tag;
        made->separatorStyle = UITableViewCellSeparatorStyleNone;
        made->setDataSource(sharedAs<UITableViewDataSource>());
        made->setDelegate(sharedAs<UITableViewDelegate>());
        view()->addSubview(made);
        return made;
    };
    leftTabView = table(CGRect{0, kDepartmentBar, width / 4, height - kDepartmentBar}, kClassTable);
    rightTabView =
        table(CGRect{width / 4 + 1, kDepartmentBar, 3 * width / 4, height - kDepartmentBar}, kInstitutionTable);
}

void SelectFieldViewController::initData()
{
    std::weak_ptr<SelectFieldViewController> weak = sharedAs<SelectFieldViewController>();
    requestClasses([weak](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self) return;
        if (!isGoodList(reply, error)) return failedToast(self->view());
        self->leftDatas = reply["data"];
        if (const Json* first = classAt(self->leftDatas, 0)) self->instutionsList(*first);
        self->leftTabView->reloadData();
    });
}

// ---- UITableViewDataSource

long SelectFieldViewController::numberOfRowsInSection(UITableView& tableView, long)
{
    return static_cast<long>(tableView.tag == kClassTable ? leftDatas.size() : rightDatas.size());
}

std::shared_ptr<UITableViewCell> SelectFieldViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                  const NSIndexPath& indexPath)
{
    if (tableView.tag == kClassTable)
        return classRow(tableView, recordAt(leftDatas, indexPath.row), indexPath.row == selectedCellIndex);
    auto cell =
        std::dynamic_pointer_cast<RightCell>(tableView.dequeueReusableCellWithIdentifier(RightCell::kReuseIdentifier));
    if (!cell) cell = UITableViewCell::withStyle<RightCell>(UITableViewCellStyleDefault, RightCell::kReuseIdentifier);
    cell->delegate = sharedAs<TQSubscribeDelegate>();
    std::weak_ptr<SelectFieldViewController> weak = sharedAs<SelectFieldViewController>();
    cell->block = nw::weakForward(weak, &SelectFieldViewController::ask);
    cell->refershCell(recordAt(rightDatas, indexPath.row), true);
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> SelectFieldViewController::heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath&)
{
    return tableView.tag == kClassTable ? classRowHeight() : institutionRowHeight();
}

void SelectFieldViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (tableView.tag == kClassTable) {
        selectedCellIndex = indexPath.row;
        instutionsList(recordAt(leftDatas, indexPath.row));
        leftTabView->reloadData();
        return;
    }
    nw::questions::pushScreen(*this, nw::ScreenRegistry::make("DetailChannelViewController",
                                                              {{"dataDic", recordAt(rightDatas, indexPath.row)}}));
}

// ---- TQSubscribeDelegate

void SelectFieldViewController::subscribeCell(const std::shared_ptr<UITableViewCell>& cell, bool isTake)
{
    auto found = cell ? rightTabView->indexPathForCell(cell) : std::nullopt;
    if (!found) return;
    std::weak_ptr<SelectFieldViewController> weak = sharedAs<SelectFieldViewController>();
    sendMemberOrder(recordAt(rightDatas, found->row), isTake, view(), [weak] {
        if (auto self = weak.lock()) self->instutionsList(self->midDictionary);
    });
}

// ---- the screen's own

void SelectFieldViewController::instutionsList(const Json& classRecord)
{
    midDictionary = classRecord;
    std::weak_ptr<SelectFieldViewController> weak = sharedAs<SelectFieldViewController>();
    requestInstitutions(classRecord, 1, [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self) return;
        if (!isGoodList(reply, error)) return failedToast(self->view());
        self->rightDatas = reply["data"];
        self->rightTabView->reloadData();
    });
}

void SelectFieldViewController::ask(const std::shared_ptr<UITableViewCell>& cell)
{
    auto found = cell ? rightTabView->indexPathForCell(cell) : std::nullopt;
    if (!found || !block) return;
    block(recordAt(rightDatas, found->row), recordAt(leftDatas, selectedCellIndex));
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void SelectFieldViewController::searchBtn()
{
    nw::questions::pushScreen(*this, nw::ScreenRegistry::make("SearchViewController1"));
}

void SelectFieldViewController::backBtn()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
