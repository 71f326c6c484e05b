#include "community/reports/search/baoliao_seacher_vc.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "community/reports/list/report_cells.hpp"
#include "community/reports/search/hot_seacher_baoliao_list_vc.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/refresh_control.hpp"

BaoLiaoSeacherVC::~BaoLiaoSeacherVC() { NSNotificationCenter::defaultCenter().removeObserver(this); }

// ---- UIViewController

void BaoLiaoSeacherVC::viewDidLoad()
{
    InteractitonSeacherBaseVC::viewDidLoad();
    std::weak_ptr<BaoLiaoSeacherVC> weak = sharedAs<BaoLiaoSeacherVC>();
    NSNotificationCenter::defaultCenter().addObserver(
        this,
        [weak](const NSNotification& notification) {
            auto self = weak.lock();
            if (!self) return;
            const Json* keyword = nw::objectForKey(notification.userInfo, HotSeacherBaoLiaoListVC::kNotificationKey);
            self->hotSeacherClickButton(keyword && keyword->is_string() ? keyword->get<std::string>() : "");
        },
        HotSeacherBaoLiaoListVC::kNotification);
    auto table = myTableView();
    table->setDataSource(sharedAs<UITableViewDataSource>());
    table->setDelegate(sharedAs<UITableViewDelegate>());
    view()->addSubview(table);
    textField->addTarget(nullptr, "textFieldDidChange", [weak](const std::shared_ptr<UIControl>&) {
        if (auto self = weak.lock()) self->textFieldDidChange();
    }, UIControlEventEditingChanged);
    table->setRefreshFooter(nw::RefreshBackStateFooter::withRefreshingBlock<nw::RefreshBackStateFooter>([weak] {
        if (auto self = weak.lock()) self->loadMoreData();
    }));
    table->setRefreshHeader(nw::RefreshStateHeader::withRefreshingBlock<nw::RefreshStateHeader>([weak] {
        if (auto self = weak.lock()) self->loadNewData();
    }));
    addCommentSeacherData();
}

// ---- actions

void BaoLiaoSeacherVC::addCommentSeacherData()
{
    auto panel = UIViewController::make<HotSeacherBaoLiaoListVC>();
    panel->columnid = columnid;
    addChildViewController(panel);
    panel->view()->setFrame(myTableView()->frame());
    view()->addSubview(panel->view());
}

void BaoLiaoSeacherVC::textFieldDidChange()
{
    const std::string text = textField->text();
    if (!text.empty() && showsPanel()) {
        auto panel = childViewControllers().front();
        panel->view()->removeFromSuperview();
        panel->removeFromParentViewController();
    }
    if (text.empty()) addCommentSeacherData();
    requestData(false, text);
}

void BaoLiaoSeacherVC::hotSeacherClickButton(const std::string& keyword)
{
    textField->setText(keyword);
    textFieldDidChange();
}

void BaoLiaoSeacherVC::loadNewData() { requestData(false, textField->text()); }

void BaoLiaoSeacherVC::loadMoreData() { requestData(true, textField->text()); }

void BaoLiaoSeacherVC::requestData(bool addData, const std::string& searchkey)
{
    const long page = addData ? pageIndexBaoliao + 1 : 1;
    Json parameters = {{"pageIndex", std::to_string(page)}, {"pageSize", "10"}, {"sourcetype", "3"}};
    if (!searchkey.empty()) parameters["searchkey"] = searchkey;
    if (UserInfoToolHB::userIsLogin()) parameters["userid"] = UserInfoToolHB::userLoginID();
    const std::uint64_t sequence = ++sequence_;
    std::weak_ptr<BaoLiaoSeacherVC> weak = sharedAs<BaoLiaoSeacherVC>();
    TQHTTPRequest::post(parameters, "get.source.list", "Method",
                        [weak, sequence, page, addData](const Json& reply, const std::optional<nw::HttpError>& error) {
        if (auto self = weak.lock()) self->resultsArrived(sequence, page, addData, reply, error.has_value());
    });
}

void BaoLiaoSeacherVC::resultsArrived(std::uint64_t sequence, long page, bool addData, const Json& reply, bool failed)
{
    auto table = myTableView();
    auto endRefreshing = [&] {
        if (auto header = table->refreshHeader()) header->endRefreshing();
        if (auto footer = table->refreshFooter()) footer->endRefreshing();
    };
    if (sequence != sequence_) {
        NSLog("report search: a reply to an older search was dropped");
        return;
    }
    const bool accepted = !failed && TQTool::checkData(reply);
    if (accepted && nw::integerValue(nw::objectForKey(reply, "verification")) == 1) {
        auto records = HHSourceModel::YYModel(reply["data"]);
        if (!addData) {
            pageIndexBaoliao = 1;
            dataModelArray = std::move(records);
        } else if (!records.empty()) {
            pageIndexBaoliao = page;
            dataModelArray.insert(dataModelArray.end(), records.begin(), records.end());
        }
    }
    if (!addData) showLoadState(!accepted);
    table->reloadData();
    endRefreshing();
}

void BaoLiaoSeacherVC::showLoadState(bool failed)
{
    if (reloader) reloader->dismiss();
    reloader.reset();
    if (emptyView) emptyView->removeFromSuperview();
    emptyView.reset();
    if (!dataModelArray.empty() || textField->text().empty()) return;
    const CGRect area = myTableView()->frame();
    if (failed) {
        std::weak_ptr<BaoLiaoSeacherVC> weak = sharedAs<BaoLiaoSeacherVC>();
        reloader = XTNetReloader::make(area, [weak] {
            if (auto self = weak.lock()) self->loadNewData();
        });
        reloader->showInView(view());
    } else {
        emptyView = RQNoDataView::make(area, 100, 100, 60);
        emptyView->imgView->setImage(UIImage::imageNamed("list_default"));
        emptyView->labTitle->setText(kNothingFound);
        view()->addSubview(emptyView);
    }
}

// ---- UITableViewDataSource

long BaoLiaoSeacherVC::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(dataModelArray.size()); }

std::shared_ptr<UITableViewCell> BaoLiaoSeacherVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                        const NSIndexPath& indexPath)
{
    return nw::reports::reportCell(tableView, *dataModelArray.at(static_cast<std::size_t>(indexPath.row)));
}

// ---- UITableViewDelegate

std::optional<CGFloat> BaoLiaoSeacherVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return nw::reports::reportRowHeight();
}

void BaoLiaoSeacherVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (static_cast<std::size_t>(indexPath.row) >= dataModelArray.size()) return;
    auto page = nw::ScreenRegistry::make("HHReportDetailVC",
                                         {{"sourceModel", dataModelArray[static_cast<std::size_t>(indexPath.row)]->dictionary()}});
    auto navigation = navigationController();
    if (!page || !navigation) return;
    page->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(page, true);
}

void BaoLiaoSeacherVC::scrollViewWillBeginDragging(UIScrollView&) { view()->endEditing(true); }
