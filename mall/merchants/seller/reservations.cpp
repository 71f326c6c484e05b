#include "mall/merchants/seller/reservations.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/merchants/seller/seller_check.hpp"
#include "platform/core/date.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/screen.hpp"

namespace {

constexpr long kReservationPage = 20;
constexpr CGFloat kNoteFont = 14;

std::string fieldText(const Json& record, const char* key)
{
    const Json* value = nw::objectForKey(record, key);
    return value && !value->is_null() ? nw::description(value) : "";
}

}  // namespace

namespace nw::seller {

std::string formOfAddress(const Json& usersex) { return nw::integerValue(usersex) == 1 ? "男士" : "女士"; }

void appendUnlisted(std::vector<Json>& list, const Json& page)
{
    for (const Json& record : page) {
        const Json* id = nw::objectForKey(record, "newsid");
        bool listed = false;
        if (id && !id->is_null())
            for (const Json& known : list)
                if (const Json* other = nw::objectForKey(known, "newsid");
                    other && nw::description(other) == nw::description(id))
                    listed = true;
        if (!listed) list.push_back(record);
    }
}

void registerReservationScreens()
{
    ScreenRegistry::registerScreen("OVReservationsViewController",
                                   [](const Json&) -> std::shared_ptr<UIViewController> {
                                       return UIViewController::make<OVReservationsViewController>();
                                   });
}

}  // namespace nw::seller

// ---- OVReservationCell

void OVReservationCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    nameLabel = Unit::createLable(CGRectMake(10, 8, W - 20, 20), "", 15);
    contentView()->addSubview(nameLabel);
    cellPhoneLabel = Unit::createLable(CGRectMake(10, 30, W - 20, 18), "", 13);
    cellPhoneLabel->textColor = UIColor::colorWithHexString("#666666");
    contentView()->addSubview(cellPhoneLabel);
    timeLabel = Unit::createLable(CGRectMake(10, 50, W - 20, 18), "", 13);
    timeLabel->textColor = UIColor::colorWithHexString("#E60006");
    contentView()->addSubview(timeLabel);
    detailLabel = Unit::createLable(CGRectMake(10, 72, W - 20, 20), "", kNoteFont);
    detailLabel->numberOfLines = 0;
    detailLabel->textColor = UIColor::colorWithHexString("#999999");
    contentView()->addSubview(detailLabel);
}

void OVReservationCell::cellFrame(const Json& record)
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const Json* sex = nw::objectForKey(record, "usersex");
    nameLabel->setText(fieldText(record, "appellation") + "     " + nw::seller::formOfAddress(sex ? *sex : Json()));
    cellPhoneLabel->setText(fieldText(record, "contact"));
    timeLabel->setText(fieldText(record, "bseattime") + "     " + fieldText(record, "population") + "人");
    detailLabel->setText(fieldText(record, "noto"));
    const CGFloat noteHeight = Unit::heightWithString(detailLabel->text(), detailLabel->font, W - 20);
    detailLabel->setFrame(CGRectMake(10, 72, W - 20, noteHeight));
    cellHeight_ = noteHeight + 80;
}

// ---- OVReservationsViewController

void OVReservationsViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHexString(nw::seller::kSellerGround));
    makeBar("订座管理", "back_btn", "back_btn_black_after");
    mainView();
    std::weak_ptr<OVReservationsViewController> weak = self<OVReservationsViewController>();
    withSeller([weak] {
        if (auto me = weak.lock()) me->refershData();
    });
}

void OVReservationsViewController::mainView()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    myTableView = UITableView::withStyle<PullTableView>(CGRectMake(0, 64, screen.width, screen.height - 64),
                                                        UITableViewStylePlain);
    myTableView->setBackgroundColor(UIColor::colorWithHexString(nw::seller::kSellerGround));
    auto footer = UIView::make<UIView>(CGRectMake(0, 0, screen.width, 1));
    footer->setBackgroundColor(UIColor::colorWithHexString(nw::seller::kSellerLine));
    myTableView->setTableFooterView(footer);
    myTableView->setPullLastRefreshDate(NSDate::date());
    myTableView->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
    myTableView->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(shared_from_this()));
    myTableView->setPullDelegate(std::dynamic_pointer_cast<PullTableViewDelegate>(shared_from_this()));
    view()->addSubview(myTableView);
}

long OVReservationsViewController::numberOfRowsInSection(UITableView&, long)
{
    return static_cast<long>(dataArray.size());
}

std::shared_ptr<UITableViewCell> OVReservationsViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                     const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<OVReservationCell>(tableView.dequeueReusableCellWithIdentifier("cellID"));
    if (!cell) cell = UITableViewCell::withStyle<OVReservationCell>(UITableViewCellStyleDefault, "cellID");
    cell->cellFrame(dataArray.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

std::optional<CGFloat> OVReservationsViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    auto cell = UITableViewCell::withStyle<OVReservationCell>(UITableViewCellStyleDefault, "cellID");
    cell->cellFrame(dataArray.at(static_cast<std::size_t>(indexPath.row)));
    return cell->cellHeight();
}

void OVReservationsViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
}

void OVReservationsViewController::pullTableViewDidTriggerRefresh(PullTableView&) { refershData(); }

void OVReservationsViewController::pullTableViewDidTriggerLoadMore(PullTableView&) { loadMoreData(); }

void OVReservationsViewController::refershData()
{
    pageIndex = 1;
    loadPage(pageIndex, true);
}

void OVReservationsViewController::loadMoreData()
{
    pageIndex += 1;
    loadPage(pageIndex, false);
}

void OVReservationsViewController::loadPage(long page, bool refresh)
{
    auto parameters = nw::seller::backOfficeParameters({{"pageSize", kReservationPage}, {"pageIndex", page}});
    if (!parameters) {
        myTableView->setPullTableIsRefreshing(false);
        myTableView->setPullTableIsLoadingMore(false);
        return;
    }
    TQTool::showHud(view(), "正在加载数据", true);
    std::weak_ptr<OVReservationsViewController> weak = self<OVReservationsViewController>();
    nw::seller::callInBackground([parameters] { return TQHTTPRequset::getReservationList(*parameters); },
                                 [weak, refresh](const Json& reply) {
                                     auto me = weak.lock();
                                     if (!me) return;
                                     if (refresh)
                                         me->myTableView->setPullTableIsRefreshing(false);
                                     else
                                         me->myTableView->setPullTableIsLoadingMore(false);
                                     if (TQTool::checkData(reply)) {
                                         if (refresh)
                                             me->dataArray.assign(reply["data"].begin(), reply["data"].end());
                                         else
                                             nw::seller::appendUnlisted(me->dataArray, reply["data"]);
                                     }
                                     TQTool::hideHud(me->view(), true);
                                     me->myTableView->reloadData();
                                 });
}
