#include "government/hall/ding_yue_view_controller.hpp"

#include "foundation/screens/screen_blocks.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "government/hall/cells/institution_rows.hpp"
#include "government/hall/directory_support.hpp"
#include "government/hall/hall_look.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace {

using namespace nw::government;

constexpr CGFloat kDirectoryBar = 64;
constexpr const char* kDirectoryTitleColour = "#333333";
constexpr const char* kClassColumn = "#F6F6F6";
constexpr long kClassTable = 1, kInstitutionTable = 2;

}  // namespace

// ---- UIViewController

void DingYueViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    const CGFloat width = screenWidth(), height = screenHeight();
    std::weak_ptr<DingYueViewController> weak = sharedAs<DingYueViewController>();

    navBar = UIView::make<KWNavigationBar>(CGRect{0, 0, width, kDirectoryBar});
    if (navBar->backgroudView) navBar->backgroudView->setImage(UIImage::imageNamed("top_white_64"));
    if (navBar->titleLable) {
        navBar->titleLable->setHidden(false);
        navBar->titleLable->setText(kTitle);
        navBar->titleLable->textColor = UIColor::colorWithHexString(kDirectoryTitleColour);
    }
    if (navBar->leftBtn) {
        navBar->leftBtn->setHidden(false);
        navBar->leftBtn->setImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
        navBar->leftBtn->addTarget(nullptr, "backBtn", nw::weakCall(weak, &DingYueViewController::backBtn),
                                   UIControlEventTouchUpInside);
    }
    if (navBar->rightBtn) {
        navBar->rightBtn->setBackgroundImage(UIImage::imageNamed("search_btn"), UIControlStateNormal);
        navBar->rightBtn->setBackgroundImage(UIImage::imageNamed("search_btn_h"), UIControlStateHighlighted);
        navBar->rightBtn->addTarget(nullptr, "searchBtn", nw::weakCall(weak, &DingYueViewController::searchBtn),
                                    UIControlEventTouchUpInside);
        navBar->rightBtn->setHidden(true);
    }
    view()->addSubview(navBar);

    auto table = [&](CGRect frame, long tag) {
        auto made = UITableView::withStyle(frame, UITableViewStylePlain);
        made->tag = tag;
        made->separatorStyle = UITableViewCellSeparatorStyleNone;
        made->setDataSource(sharedAs<DingYueViewController>());
        made->setDelegate(sharedAs<DingYueViewController>());
        view()->addSubview(made);
        return made;
    };
    leftTabView = table(CGRect{0, kDirectoryBar, width / 4, height - kDirectoryBar}, kClassTable);
    leftTabView->setBackgroundColor(UIColor::colorWithHexString(kClassColumn));
    rightTabView =
        table(CGRect{width / 4 + 1, kDirectoryBar, 3 * width / 4, height - kDirectoryBar}, kInstitutionTable);
    loadClasses();
}

void DingYueViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

// ---- UITableViewDataSource

long DingYueViewController::numberOfRowsInSection(UITableView& tableView, long)
{
    return static_cast<long>(tableView.tag == kClassTable ? leftDatas.size() : rightDatas.size());
}

std::shared_ptr<UITableViewCell> DingYueViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                              const NSIndexPath& indexPath)
{
    if (tableView.tag == kClassTable)
        return classRow(tableView, recordAt(leftDatas, indexPath.row), indexPath.row == selectedCellIndex);
    auto cell =
        std::dynamic_pointer_cast<RightCell>(tableView.dequeueReusableCellWithIdentifier(RightCell::kReuseIdentifier));
    if (!cell) cell = UITableViewCell::withStyle<RightCell>(UITableViewCellStyleDefault, RightCell::kReuseIdentifier);
    cell->delegate = sharedAs<DingYueViewController>();
    cell->refershCell(recordAt(rightDatas, indexPath.row), false);
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> DingYueViewController::heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath&)
{
    return tableView.tag == kClassTable ? classRowHeight() : institutionRowHeight();
}

void DingYueViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (tableView.tag == kClassTable) {
        selectedCellIndex = indexPath.row;
        instutionsList(recordAt(leftDatas, indexPath.row));
        leftTabView->reloadData();
        return;
    }
    std::weak_ptr<DingYueViewController> weak = sharedAs<DingYueViewController>();
    nw::ScreenBlocks::Blocks blocks;
    blocks["block"] = [weak](const Json&) {
        auto self = weak.lock();
        if (!self) return;
        if (const Json* chosen = self->chosenClass()) self->instutionsList(*chosen);
    };
    open(nw::ScreenBlocks::make("DetailChannelViewController", {{"dataDic", recordAt(rightDatas, indexPath.row)}},
                                blocks));
}

// ---- TQSubscribeDelegate

void DingYueViewController::subscribeCell(const std::shared_ptr<UITableViewCell>& cell, bool isTake)
{
    auto found = cell ? rightTabView->indexPathForCell(cell) : std::nullopt;
    if (!found) return;
    std::weak_ptr<DingYueViewController> weak = sharedAs<DingYueViewController>();
    sendMemberOrder(recordAt(rightDatas, found->row), isTake, view(), [weak] {
        if (auto self = weak.lock()) self->instutionsList(self->midDictionary);
    });
}

// ---- the screen's own

const Json* DingYueViewController::chosenClass() const { return classAt(leftDatas, selectedCellIndex); }

void DingYueViewController::loadClasses()
{
    std::weak_ptr<DingYueViewController> weak = sharedAs<DingYueViewController>();
    requestClasses([weak](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self) return;
        if (!isGoodList(reply, error)) return failedToast(self->view());
        self->leftDatas = reply["data"];
        if (const Json* chosen = self->chosenClass()) {
            self->instutionsList(*chosen);
        } else {
            self->rightDatas = Json::array();
            self->rightTabView->reloadData();
        }
        self->leftTabView->reloadData();
    });
}

void DingYueViewController::instutionsList(const Json& classRecord)
{
    midDictionary = classRecord;
    const std::string cid = classIdOf(classRecord);
    std::weak_ptr<DingYueViewController> weak = sharedAs<DingYueViewController>();
    requestInstitutions(classRecord, 1, [weak, cid](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self) return;
        if (!isGoodList(reply, error)) return failedToast(self->view());
        const Json* chosen = self->chosenClass();
        if (!chosen || classIdOf(*chosen) != cid) return;  // a class the member has left
        self->rightDatas = reply["data"];
        self->rightTabView->reloadData();
    });
}

void DingYueViewController::backBtn()
{
    if (block) block();
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void DingYueViewController::searchBtn() { open(nw::ScreenRegistry::make("SearchViewController1")); }

void DingYueViewController::open(const std::shared_ptr<UIViewController>& screen)
{
    nw::government::pushHidingTabBar(*this, screen);
}
