#include "activities/signup/sign_up_view_controller.hpp"

#include "activities/signup/cells/sign_up_cell.hpp"
#include "activities/signup/sign_up_detail_view_controller.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {
namespace sign_up_view_controller_local {
constexpr CGFloat kSignUpViewControllerTableTop = 69;
constexpr int kSignUpViewControllerWifi = 1;
}  // namespace sign_up_view_controller_local
using namespace sign_up_view_controller_local;
}  // namespace

void SignUpViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    labelTitle->setText("活动");
}

void SignUpViewController::initViews()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    myTableView = UITableView::withStyle(CGRectMake(0, kSignUpViewControllerTableTop, screen.width, screen.height - 64 - 5),
                                         UITableViewStylePlain);
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    myTableView->setBackgroundColor(UIColor::colorWithRed(0.906, 0.902, 0.906, 1));
    myTableView->setDataSource(sharedAs<UITableViewDataSource>());
    myTableView->setDelegate(sharedAs<UITableViewDelegate>());
    std::weak_ptr<SignUpViewController> weak = sharedAs<SignUpViewController>();
    auto& provider = QJRefreshProvider::sharedInstance();
    myTableView->setRefreshHeader(provider.headerGifWithTarget(shared_from_this(), "refresh", [weak] {
        if (auto self = weak.lock()) self->refresh();
    }));
    myTableView->setRefreshFooter(provider.footerGifWithTarget(shared_from_this(), "loadMore", [weak] {
        if (auto self = weak.lock()) self->loadMore();
    }));
    view()->addSubview(myTableView);
}

void SignUpViewController::initData()
{
    const Json parameters = {{"userid", TQUser::isLogin() ? UserInfoToolHB::userLoginID() : std::string()},
                             {"pageIndex", pageIndex},
                             {"pageSize", kPageSize},
                             {"picwidth", 0},
                             {"picheight", 0}};
    TQTool::showHud(view(), "正在加载数据", true);
    const long page = pageIndex;
    std::weak_ptr<SignUpViewController> weak = sharedAs<SignUpViewController>();
    TQHTTPRequest::post(parameters, "get.active.list", "Method",
                        [weak, page](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            TQTool::hideHud(self->view(), true);
                            self->stopRefreshing();
                            if (error || !TQTool::checkData(reply)) {
                                TQTool::showMessage(self->view());
                                return;
                            }
                            const Json& records = reply["data"];
                            if (page == 1)
                                self->arrTable.assign(records.begin(), records.end());
                            else if (!records.empty())
                                self->arrTable.insert(self->arrTable.end(), records.begin(), records.end());
                            else
                                GoldViewAlert::showInfo("已无更多数据", UIColor::blackColor(), self->view(), 0.7);
                            self->myTableView->reloadData();
                        });
}

void SignUpViewController::refresh()
{
    pageIndex = 1;
    initData();
}

void SignUpViewController::loadMore()
{
    pageIndex += 1;
    initData();
}

void SignUpViewController::stopRefreshing()
{
    if (auto header = myTableView->refreshHeader()) header->endRefreshing();
    if (auto footer = myTableView->refreshFooter()) footer->endRefreshing();
}

long SignUpViewController::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(arrTable.size()); }

std::optional<CGFloat> SignUpViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return SignUpCell::rowHeight();
}

std::shared_ptr<UITableViewCell> SignUpViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                            const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<SignUpCell>(tableView.dequeueReusableCellWithIdentifier(SignUpCell::kIdentifier));
    if (!cell) cell = UITableViewCell::withStyle<SignUpCell>(UITableViewCellStyleDefault, SignUpCell::kIdentifier);
    const bool picturesOnWifiOnly = NSUserDefaults::standardUserDefaults().boolForKey("isHavePicture");
    cell->setRecord(arrTable.at(static_cast<std::size_t>(indexPath.row)),
                    !picturesOnWifiOnly || CheckNetwork::checkCurrentNetWorkStatus() == kSignUpViewControllerWifi);
    return cell;
}

void SignUpViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto page = SignUpDetailViewController::initWithNewsDictionary(arrTable.at(static_cast<std::size_t>(indexPath.row)));
    page->isHUODONG = true;
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}
