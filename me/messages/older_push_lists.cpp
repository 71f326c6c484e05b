/*
 * Lists the pushed messages of "get.mobile.pushmsg" on two separate table screens, each with its
 * own cell class and its own reader for a record's "content" text. A pull takes an ask from the
 * screen's `dataArray`, the request carries that ask's page, and the reply goes back into
 * `dataArray` together with the same ask before the table reloads. Rows hold no message state of
 * their own: drawing and tapping both look the record up by row number and parse "content" again.
 * A tap ends in `openPushTarget`, which both screens share.
 */
#include "me/messages/older_push_lists.hpp"

#include "api/requests/h_http_request.hpp"
#include "api/requests/tq_http_request.hpp"
#include "foundation/categories/image_categories.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/models/rq_model.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "me/centre/centre_parts.hpp"
#include "me/favourites/two_list_area.hpp"
#include "me/messages/push_content.hpp"
#include "me/settings/settings_choices.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {

constexpr const char* kPushPlaceholder = "bg_my gift";
constexpr const char* kPushInfoPlaceholder = "bg_my gift@1x";
// Both the height of the drawn bar and the top of the table in `PushMessageViewController`, so the
// list starts right under the bar; changing it moves the two together.
constexpr CGFloat kPushBar = 64;

// The two screens send the same fields but a different JSON type for "pageSize":
// `PushMessageViewController` passes true and sends the number 20, `RQPushInfoVC` passes false and
// sends the text "20". The page comes from the caller's ask and goes out as a number in both
// cases.
Json pushParameters(long page, bool numberSize)
{
    return {{"num", "40"}, {"mobiletype", "2"}, {"pageIndex", page}, {"pageSize", numberSize ? Json(20) : Json("20")}};
}

}  // namespace

const nw::ModelSchema& RQPushModel::modelSchema()
{
    // Built on the first call and then shared by every later one, so the returned reference stays
    // valid. The quoted names are the record keys and must match the reply's spelling.
    static const nw::ModelSchema schema("RQPushModel", nullptr,
                                        {nw::property("content", &RQPushModel::content),
                                         nw::property("sendtime", &RQPushModel::sendtime)});
    return schema;
}

namespace nw::me {

// Screens up to 480 points high get a flat 77; taller ones scale from 77 at 568. A height of 568
// gives 77, 667 gives about 90.4 and 736 about 99.8.
double pushRowHeight(double screenHeight) { return screenHeight <= 480 ? 77 : screenHeight / 568 * 77; }

void openPushTarget(UIViewController& from, const std::optional<std::pair<std::string, Json>>& target)
{
    // A message without a target is a normal case: the tap then opens nothing. Otherwise the
    // pair's first part picks the screen in the registry and its second part is handed over as
    // that screen's data.
    if (!target) return;
    nw::me::pushHidingTabBar(from, ScreenRegistry::make(target->first, target->second));
}

}  // namespace nw::me

// ---- PushCell

std::shared_ptr<PushCell> PushCell::cellWithTableView(UITableView& tableView)
{
    return nw::me::dequeueOrBuildCell<PushCell>(tableView, kReuseIdentifier, &PushCell::build);
}

// Lays the row out with fixed frames from `pushRowHeight`, the same function
// `heightForRowAtIndexPath` answers with; if the two differed, the bottom line and the time would
// no longer sit at the row's edge. With H = 77 the picture is 61 high and about 81.3 wide (4:3),
// the title spans 8 to 45, the time 47 to 69, and the line lies at 76.
void PushCell::build()
{
    const CGFloat W = nw::screenWidth(), H = nw::me::pushRowHeight(UIScreen::mainScreen()->bounds().size.height);
    const UIFont font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 18 : 16);
    imgView = UIView::make<UIImageView>(CGRectMake(10, 8, (H - 16) * 4 / 3, H - 16));
    // Aspect fill scales the picture until it covers the frame, so without clipping the overhang
    // would be drawn over the title.
    imgView->setClipsToBounds(true);
    imgView->contentMode = UIViewContentModeScaleAspectFill;
    contentView()->addSubview(imgView);
    const CGFloat x = CGRectGetMaxX(imgView->frame()) + 10;
    labTitle = UIView::make<UILabel>(CGRectMake(x, 8, W - x - 10, H - 40));
    labTitle->font = font;
    labTitle->numberOfLines = 2;
    labTitle->textColor = UIColor::colorWithHexString("#333333");
    contentView()->addSubview(labTitle);
    labTime = UIView::make<UILabel>(CGRectMake(x, H - 30, W - x - 10, 22));
    labTime->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 16 : 14);
    labTime->textColor = UIColor::colorWithHexString("#999999");
    contentView()->addSubview(labTime);
    auto line = UIView::make<UIView>(CGRectMake(0, H - 1, W, 1));
    line->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    contentView()->addSubview(line);
}

void PushCell::setRecord(const Json& record)
{
    labTime->setText(nw::me::recordText(record, "sendtime"));
    auto push = nw::me::readPushMessageContent(nw::me::recordText(record, "content"));
    labTitle->setText(push.title);
    // When pictures are limited to Wi-Fi, a network status other than 1 empties the address, which
    // leaves `showWebPicture` just the placeholder to work with. `push` is a local copy, so the
    // record keeps its address and a later redraw decides afresh.
    if (nw::me::picturesOnWifiOnly() && CheckNetwork::checkCurrentNetWorkStatus() != 1) push.picture.clear();
    nw::showWebPicture(imgView, push.picture, kPushPlaceholder);
}

// ---- RQPushCell

std::shared_ptr<RQPushCell> RQPushCell::creatCellWithTableView(UITableView& tableView)
{
    static constexpr const char* kRQPushCell = "RQPushCell";
    // The cell draws its own bottom line in `build`, so the table's separators are turned off
    // here, where the table is at hand; `RQPushInfoVC` doesn't do it when it creates the table.
    tableView.separatorStyle = UITableViewCellSeparatorStyleNone;
    return nw::me::dequeueOrBuildCell<RQPushCell>(tableView, kRQPushCell, &RQPushCell::build);
}

// Unlike `PushCell`, this layout doesn't scale with the screen height: it fills exactly 80 points,
// with the picture from 10 to 70, the title from 10 to 50, the time from 52 to 72 and the line at
// 79. Just the widths follow the screen.
void RQPushCell::build()
{
    const CGFloat W = nw::screenWidth();
    selectionStyle = UITableViewCellSelectionStyleNone;
    iconImageView = UIView::make<UIImageView>(CGRectMake(10, 10, 80, 60));
    iconImageView->setClipsToBounds(true);
    iconImageView->contentMode = UIViewContentModeScaleAspectFill;
    contentView()->addSubview(iconImageView);
    tilteLab = UIView::make<UILabel>(CGRectMake(100, 10, W - 110, 40));
    tilteLab->numberOfLines = 2;
    tilteLab->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 18 : 16);
    tilteLab->textColor = UIColor::colorWithHexString("#8e8e8e");
    contentView()->addSubview(tilteLab);
    timeLab = UIView::make<UILabel>(CGRectMake(100, 52, W - 110, 20));
    timeLab->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 16 : 14);
    timeLab->textColor = UIColor::colorWithHexString("#bbbbbb");
    contentView()->addSubview(timeLab);
    auto line = UIView::make<UIView>(CGRectMake(0, 79, W, 1));
    line->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    contentView()->addSubview(line);
}

void RQPushCell::refershCell(const RQPushModel& model)
{
    const auto push = nw::me::readPushInfoContent(model.content);
    tilteLab->setText(push.title);
    // Content that wasn't read completely still gets a picture set, the placeholder, because a
    // reused cell would otherwise keep the one from the row it showed before.
    if (push.complete)
        UIImageView_EXT::setImageWithWifiURL(iconImageView, push.picture, UIImage::imageNamed(kPushInfoPlaceholder));
    else
        iconImageView->setImage(UIImage::imageNamed(kPushInfoPlaceholder));
    timeLab->setText(model.sendtime);
}

// ---- PushMessageViewController

void PushMessageViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    navBar = TQBarView::make(CGRectMake(0, 0, nw::screenWidth(), kPushBar), "推送消息");
    // The bar belongs to this screen and keeps the block, so a strong pointer in it would form a
    // cycle and the screen would never be freed.
    std::weak_ptr<PushMessageViewController> weak = sharedAs<PushMessageViewController>();
    navBar->myblock = nw::weakCall(weak, &PushMessageViewController::back);
    view()->addSubview(navBar);
    initUIView();
}

void PushMessageViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // Done on every appearance rather than once on loading, since a screen pushed on top may have
    // brought the navigation bar back, and it would then cover the bar drawn here.
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
}

void PushMessageViewController::initUIView()
{
    const CGSize size = view()->bounds().size;
    tabview = UITableView::withStyle<PullTableView>(CGRectMake(0, kPushBar, size.width, size.height - kPushBar),
                                          UITableViewStylePlain);
    tabview->separatorStyle = UITableViewCellSeparatorStyleNone;
    tabview->setPullLastRefreshDate(NSDate::date());
    tabview->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
    tabview->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(shared_from_this()));
    tabview->setPullDelegate(std::dynamic_pointer_cast<PullTableViewDelegate>(shared_from_this()));
    view()->addSubview(tabview);
    // With network status 0 the message is shown and no request goes out. The table is already in
    // place by then, so a later pull can still load the first page.
    if (CheckNetwork::checkCurrentNetWorkStatus() == 0) {
        TQTool::showMessage(view());
        return;
    }
    refershData(dataArray.refresh());
}

// Asks for one page and hands the reply to `dataArray`. The callback holds the screen weakly, so a
// reply that arrives after the screen has gone is dropped, and it keeps its own copy of `ask` so
// that the reply is matched with the request it answers, even if another pull has started since.
void PushMessageViewController::refershData(const nw::me::PagedList::Ask& ask)
{
    std::weak_ptr<PushMessageViewController> weak = sharedAs<PushMessageViewController>();
    TQHTTPRequest::post(pushParameters(ask.page, true), "get.mobile.pushmsg", "Method",
                        [weak, ask](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto me = weak.lock();
                            if (!me) return;
                            auto records = nw::me::acceptedRecords(reply, error.has_value());
                            // `take` stands first so that it also hears of a failed request, where
                            // `records` is empty; with the tests swapped, a failure would never
                            // reach `dataArray`.
                            if (!me->dataArray.take(ask, records) || !records) return;
                            me->tabview->setPullTableIsRefreshing(false);
                            me->tabview->setPullTableIsLoadingMore(false);
                            me->tabview->reloadData();
                        });
}

void PushMessageViewController::pullTableViewDidTriggerRefresh(PullTableView&) { refershData(dataArray.refresh()); }
void PushMessageViewController::pullTableViewDidTriggerLoadMore(PullTableView&) { refershData(dataArray.more()); }

std::shared_ptr<UITableViewCell> PushMessageViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                  const NSIndexPath& indexPath)
{
    auto cell = PushCell::cellWithTableView(tableView);
    // `row` gives a null pointer when there is no record for the row; the cell is then returned
    // unfilled.
    if (const Json* record = dataArray.row(indexPath.row)) cell->setRecord(*record);
    return cell;
}

std::optional<CGFloat> PushMessageViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return nw::me::pushRowHeight(UIScreen::mainScreen()->bounds().size.height);
}

void PushMessageViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // Comes before the record check, so the highlight fades even when the row has no record to
    // open.
    tableView.deselectRowAtIndexPath(indexPath, true);
    const Json* record = dataArray.row(indexPath.row);
    if (!record) return;
    nw::me::openPushTarget(*this, nw::me::readPushMessageContent(nw::me::recordText(*record, "content")).target);
}

void PushMessageViewController::back()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// ---- RQPushInfoVC

void RQPushInfoVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    setTitleString("推送消息");
    const CGSize size = view()->bounds().size;
    myTableView = UITableView::withStyle(CGRectMake(0, 64, size.width, size.height - 64), UITableViewStylePlain);
    myTableView->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
    myTableView->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(shared_from_this()));
    auto& provider = QJRefreshProvider::sharedInstance();
    std::weak_ptr<RQPushInfoVC> weak = sharedAs<RQPushInfoVC>();
    // The header asks for the list from its start and the footer for the next page; both handlers
    // go through a weak pointer to the screen.
    myTableView->setRefreshHeader(provider.headerGifWithTarget(shared_from_this(), "refreshDate",
                                                               nw::weakCall(weak, &RQPushInfoVC::refreshDate)));
    myTableView->setRefreshFooter(
        provider.footerGifWithTarget(shared_from_this(), "loadData", nw::weakCall(weak, &RQPushInfoVC::loadData)));
    view()->addSubview(myTableView);
    // The first load is started through the header, so it shows the same animation as a pull. The
    // header has to be set before this line.
    myTableView->refreshHeader()->beginRefreshing();
}

void RQPushInfoVC::refreshDate() { requestData(dataArray.refresh()); }
void RQPushInfoVC::loadData() { requestData(dataArray.more()); }

void RQPushInfoVC::requestData(const nw::me::PagedList::Ask& ask)
{
    std::weak_ptr<RQPushInfoVC> weak = sharedAs<RQPushInfoVC>();
    HHTTPRequest::postParameters(pushParameters(ask.page, false), "get.mobile.pushmsg",
                        [weak, ask](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto me = weak.lock();
                            if (!me) return;
                            // Runs before the reply is looked at, so the pull animations end for
                            // failed and refused replies too.
                            nw::me::endPulls(*me->myTableView);
                            auto records = nw::me::acceptedRecords(reply, error.has_value());
                            if (!me->dataArray.take(ask, records) || !records) return;
                            me->myTableView->reloadData();
                        });
}

std::shared_ptr<UITableViewCell> RQPushInfoVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                     const NSIndexPath& indexPath)
{
    auto cell = RQPushCell::creatCellWithTableView(tableView);
    // The record is turned into a model each time the row is drawn, so `dataArray` keeps plain
    // JSON and the tap handler can read "content" from it directly.
    if (const Json* record = dataArray.row(indexPath.row))
        cell->refershCell(*nw::modelOfDictionary<RQPushModel>(*record));
    return cell;
}

void RQPushInfoVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const Json* record = dataArray.row(indexPath.row);
    if (!record) return;
    // Uses the same reader as `RQPushCell::refershCell`, so the screen opened comes from the same
    // reading of the text as the title shown.
    nw::me::openPushTarget(*this, nw::me::readPushInfoContent(nw::me::recordText(*record, "content")).target);
}
