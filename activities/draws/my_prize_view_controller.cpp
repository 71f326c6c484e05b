#include "activities/draws/my_prize_view_controller.hpp"

#include "activities/draws/cells/my_prize_cell.hpp"
#include "activities/draws/draw_look.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/values.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {
namespace my_prize_view_controller_local {
constexpr CGFloat kMpTop = 69;
}  // namespace my_prize_view_controller_local
using namespace my_prize_view_controller_local;
}  // namespace

void MyPrizeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    labelTitle->setText("我的奖品");
}

void MyPrizeViewController::initViews()
{
    const CGFloat width = nw::draws::screenWidth(), height = nw::draws::screenHeight();
    myTableView = UITableView::withStyle(CGRectMake(0, kMpTop, width, height - 64 - 5), UITableViewStylePlain);
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    myTableView->setBackgroundColor(UIColor::colorWithRed(0.906, 0.902, 0.906, 1));
    myTableView->setDataSource(sharedAs<UITableViewDataSource>());
    myTableView->setDelegate(sharedAs<UITableViewDelegate>());
    nw::draws::addPaging(*myTableView, sharedAs<MyPrizeViewController>());
    view()->addSubview(myTableView);
}

void MyPrizeViewController::initData()
{
    const std::string member = UserInfoToolHB::userLoginID();
    Json parameters = Json::object();
    if (!member.empty()) parameters = {{"uid", member}, {"pageindex", pageIndex}, {"pagesize", kPageSize}};
    TQTool::showHud(view(), "正在加载数据", true);
    const long page = pageIndex;
    std::weak_ptr<MyPrizeViewController> weak = sharedAs<MyPrizeViewController>();
    TQHTTPRequest::post(parameters, "get.draw.userlist", "Method",
                        [weak, page](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            TQTool::hideHud(self->view(), true);
                            self->stopRefreshing();
                            const CGRect area = self->myTableView->frame();
                            if (error || !TQTool::checkData(reply)) {
                                if (page > 1 && self->pageIndex == page) self->pageIndex = page - 1;
                                nw::draws::showNetworkFailed(*self);
                                if (page == 1 && self->arrTable.empty())
                                    self->loadState.showReload(self->view(), area, [weak] {
                                        if (auto screen = weak.lock()) screen->refresh();
                                    });
                                return;
                            }
                            self->loadState.clear();
                            const Json& records = reply["data"];
                            if (page == 1)
                                self->arrTable.assign(records.begin(), records.end());
                            else if (!records.empty())
                                self->arrTable.insert(self->arrTable.end(), records.begin(), records.end());
                            else
                                GoldViewAlert::showInfo("已无更多数据", UIColor::blackColor(), self->view(), 0.7);
                            if (self->arrTable.empty()) self->loadState.showEmpty(self->view(), area, "暂无奖品");
                            self->myTableView->reloadData();
                        });
}

void MyPrizeViewController::refresh()
{
    pageIndex = 1;
    initData();
}

void MyPrizeViewController::loadMore()
{
    pageIndex += 1;
    initData();
}

void MyPrizeViewController::stopRefreshing()
{
    if (myTableView) nw::draws::endPaging(*myTableView);
}

long MyPrizeViewController::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(arrTable.size()); }

std::shared_ptr<UITableViewCell> MyPrizeViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                              const NSIndexPath& indexPath)
{
    auto cell =
        std::dynamic_pointer_cast<MyPrizeCell>(tableView.dequeueReusableCellWithIdentifier(MyPrizeCell::kIdentifier));
    if (!cell) cell = UITableViewCell::withStyle<MyPrizeCell>(UITableViewCellStyleDefault, MyPrizeCell::kIdentifier);
    cell->setRecord(arrTable.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

std::optional<CGFloat> MyPrizeViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return MyPrizeCell::kHeight;
}

void MyPrizeViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const Json& record = arrTable.at(static_cast<std::size_t>(indexPath.row));
    nw::draws::open(*this, {"MyPrizeDetailsViewController",
                            {{"awardID", static_cast<std::int32_t>(nw::integerValue(nw::objectForKey(record, "winnerid")))}}});
}
