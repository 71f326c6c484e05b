/*
 * Lists media accounts gathered in two stages: load() fetches the classes, then askAccounts sends
 * one request per class and appends each answer to dataArray. loadNumber_ ties the answers to the
 * load that asked for them, so a newer load makes the older answers void. Subscribing from a row,
 * or on the detail page opened from it, ends in another load() instead of editing rows in place.
 * The helpers in nw::square carry the member id, the toasts, the login detour and the subscription
 * call, and the detail page shares them.
 */
#include "community/square/subscribe/subscribe_view_controller.hpp"

#include <cmath>

#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "community/square/square_values.hpp"
#include "community/square/subscribe/subscribe_detail_view_controller.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_blocks.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace {

constexpr const char* kSubscribeFailed = "数据请求失败";
constexpr const char* kSubscribeDone = "完成";
constexpr const char* kSubscribeRowIdentifier = "dingyueCell";
constexpr double kSubscribeToastSeconds = 0.6;
constexpr CGFloat kSubscribeBar = 64;
constexpr CGFloat kSubscribeRowHeight = 80, kSubscribeLargeRowHeight = 100;
constexpr const char* kSubscribePageSize = "20";

}  // namespace

namespace nw::square {

// The side to ask pictures at, as whole-number text. It follows the same rule as widthScaled(100):
// a 320 × 568 screen gives "100", a 375 × 667 one gives 100 × 375 / 320 = 117.19, so "117", and a
// screen 480 points tall or less gives "100".
std::string mediaPictureSize()
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat side = screen.size.height > 480 ? 100 * screen.size.width / 320 : 100;
    return nw::format("%0.0f", static_cast<double>(side));
}

// Login is tested before user is read, so a user object left without a login still counts as a
// guest and gives empty text.
std::string memberIdOrEmpty()
{
    auto user = TQUser::sharedUser();
    return TQUser::isLogin() && user ? user->userid : std::string();
}

void subscriptionFailedToast(const std::shared_ptr<UIView>& view) { subscriptionToast(view, kSubscribeFailed); }

// Without a view there is nowhere to show the text, and the call does nothing.
void subscriptionToast(const std::shared_ptr<UIView>& view, const std::string& text)
{
    if (view) nw::makeToast(view, text, kSubscribeToastSeconds, nw::ToastPosition::center());
}

// Posts the change and calls done once the reply arrives, with the "data" array or with null for a
// transport error or any other shape. An empty array is passed on as it is, so callers must check
// for a first record. rows points into the reply and must not be kept after done returns. done has
// to be callable, as it is run without a check.
void sendSubscription(const Json& media, const char* type, std::function<void(const Json* rows)> done)
{
    const Json parameters = {{"userid", memberIdOrEmpty()}, {"mediaid", recordText(media, "id")}, {"type", type}};
    TQHTTPRequest::post(parameters, "set.media.userorder", "Method",
                        [done = std::move(done)](const Json& reply, const std::optional<nw::HttpError>& error) {
                            const Json* data = error ? nullptr : nw::objectForKey(reply, "data");
                            done(data && data->is_array() ? data : nullptr);
                        });
}

// Returns true for a guest, meaning the caller must stop. That holds even when no login screen
// could be pushed, for instance outside a navigation controller, so a guest's action is dropped
// either way.
bool sendGuestToLogin(const UIViewController& screen)
{
    if (TQUser::isLogin()) return false;
    auto navigation = screen.navigationController();
    auto login = nw::LoginScreen::make();
    if (login && navigation) {
        login->hidesBottomBarWhenPushed = true;
        navigation->pushViewController(login, true);
    }
    return true;
}

}  // namespace nw::square

// ---- UIViewController

void SubscribeViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGRect screen = UIScreen::mainScreen()->bounds();
    std::weak_ptr<SubscribeViewController> weak = sharedAs<SubscribeViewController>();

    navBar = UIView::make<KWNavigationBar>(CGRect{0, 0, screen.size.width, kSubscribeBar});
    if (navBar->backgroudView) navBar->backgroudView->setImage(UIImage::imageNamed("top_white_64"));
    if (navBar->leftBtn) {
        navBar->leftBtn->setHidden(false);
        navBar->leftBtn->setImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
        navBar->leftBtn->setImage(UIImage::imageNamed("back_btn_black_h"), UIControlStateHighlighted);
        navBar->leftBtn->addTarget(nullptr, "leftAction", nw::weakCall(weak, &SubscribeViewController::leftAction),
                                   UIControlEventTouchUpInside);
    }
    if (navBar->rightBtn) {
        navBar->rightBtn->setHidden(false);
        navBar->rightBtn->setTitle(kSubscribeDone, UIControlStateNormal);
        navBar->rightBtn->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
        navBar->rightBtn->titleLabel()->font = UIFont::systemFontOfSize(14);
        navBar->rightBtn->addTarget(nullptr, "rightAction", nw::weakCall(weak, &SubscribeViewController::rightAction),
                                    UIControlEventTouchUpInside);
    }
    if (navBar->titleLable) {
        navBar->titleLable->setHidden(false);
        navBar->titleLable->setText(kTitle);
        navBar->titleLable->textColor = UIColor::colorWithHexString("#000000");
    }
    view()->addSubview(navBar);

    // Takes the space under the bar: on a 568-point screen, 568 - 64 = 504 points.
    myTableView = UITableView::withStyle<PullTableView>(
        CGRect{0, kSubscribeBar, screen.size.width, screen.size.height - kSubscribeBar}, UITableViewStylePlain);
    myTableView->showsVerticalScrollIndicator = false;
    myTableView->showsHorizontalScrollIndicator = false;
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    myTableView->setPullLastRefreshDate(NSDate::date());
    myTableView->setDataSource(sharedAs<SubscribeViewController>());
    myTableView->setDelegate(sharedAs<SubscribeViewController>());
    myTableView->setPullDelegate(sharedAs<SubscribeViewController>());
    view()->addSubview(myTableView);
    // Called once the table is in place, so the answer has something to reload.
    load();
}

void SubscribeViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

// ---- UITableViewDataSource

long SubscribeViewController::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(dataArray.size()); }

std::shared_ptr<UITableViewCell> SubscribeViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueOrMakeCell<SubscribeTableViewCell>(kSubscribeRowIdentifier);
    // Set at each use because the cell may be new or recycled; the row's button reports back
    // through it to subscribeCell.
    cell->delegate = sharedAs<SubscribeViewController>();
    const Json* record = nw::objectAtIndex(dataArray, static_cast<std::size_t>(indexPath.row));
    // A row beyond dataArray is filled from an empty record, so a recycled cell does not keep
    // another account's content.
    cell->refershCell(record ? *record : Json::object(), false);
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> SubscribeViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return nw::isLargePhoneScreen() ? kSubscribeLargeRowHeight : kSubscribeRowHeight;
}

void SubscribeViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const Json* record = nw::objectAtIndex(dataArray, static_cast<std::size_t>(indexPath.row));
    auto navigation = navigationController();
    if (!record || !navigation) return;
    auto page = UIViewController::make<SubscribeDetailViewController>();
    // The record and block go in before the push, because the detail page reads dataDic as soon as
    // its view loads.
    page->dataDic = *record;
    std::weak_ptr<SubscribeViewController> weak = sharedAs<SubscribeViewController>();
    // Bound weakly, so the detail page does not keep this list alive. A subscription made there
    // reloads the rows here.
    page->block = nw::weakCall(weak, &SubscribeViewController::load);
    page->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(page, true);
}

// ---- PullTableViewDelegate

void SubscribeViewController::pullTableViewDidTriggerRefresh(PullTableView&) { load(); }

// There is no next page to add: a pull up repeats the whole load, as a pull down does.
void SubscribeViewController::pullTableViewDidTriggerLoadMore(PullTableView&) { load(); }

// ---- TQSubscribeDelegate

void SubscribeViewController::subscribeCell(const std::shared_ptr<UITableViewCell>& row, bool isTake)
{
    auto cell = std::dynamic_pointer_cast<SubscribeTableViewCell>(row);
    // A row of another type is ignored before the login check, so it cannot send a guest to the
    // login screen.
    if (!cell || nw::square::sendGuestToLogin(*this)) return;
    std::weak_ptr<SubscribeViewController> weak = sharedAs<SubscribeViewController>();
    // isTake is the row's current state and the type is the wanted one: a followed account sends
    // "0" and an unfollowed one sends "1".
    nw::square::sendSubscription(cell->record(), isTake ? "0" : "1", [weak](const Json* rows) {
        auto self = weak.lock();
        if (!self) return;
        if (!rows) return nw::square::subscriptionFailedToast(self->view());
        const Json* first = nw::objectAtIndex(*rows, 0);
        nw::square::subscriptionToast(self->view(), first ? nw::square::recordText(*first, "msg") : std::string());
        // Reloads whatever the message says, so the rows show the server's state and not a local
        // guess.
        self->load();
    });
}

// ---- the page's own actions

void SubscribeViewController::load()
{
    // Each load takes a new number and its callbacks carry it. If load 1 is still waiting when a
    // pull starts load 2, loadNumber_ is 2 and the answers marked 1 are dropped.
    const long loadNumber = ++loadNumber_;
    std::weak_ptr<SubscribeViewController> weak = sharedAs<SubscribeViewController>();
    TQHTTPRequest::post(Json::object(), "get.media.classlist", "Method",
                        [weak, loadNumber](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self || loadNumber != self->loadNumber_) return;
                            // Comes after the number check, so a dropped answer does not stop the
                            // spinner of the load that replaced it. The spinner ends with the
                            // class list, before the accounts arrive.
                            self->endPulls();
                            if (error || !TQTool::checkData(reply)) {
                                nw::square::subscriptionFailedToast(self->view());
                                return;
                            }
                            // Cleared once the class list has arrived, so a failed reload leaves
                            // the old rows standing.
                            self->dataArray = Json::array();
                            self->classArray = reply["data"];
                            // Reloaded at once, so the table does not go on asking for rows that
                            // dataArray no longer holds.
                            if (self->myTableView) self->myTableView->reloadData();
                            // The class requests do not wait for each other. Accounts are added in
                            // the order the answers come, which need not be the order of the
                            // classes.
                            for (const auto& classRecord : self->classArray) self->askAccounts(classRecord, loadNumber);
                        });
}

// Asks for the first page of one class, 20 accounts. The number comes from load() and is not read
// afresh, so the answer is judged against the load that started it.
void SubscribeViewController::askAccounts(const Json& classRecord, long loadNumber)
{
    const Json* cid = nw::objectForKey(classRecord, "cid");
    const std::string size = nw::square::mediaPictureSize();
    // A missing or null cid is sent as empty text; a number is turned into its text.
    const Json parameters = {{"userid", nw::square::memberIdOrEmpty()},
                             {"cid", cid && !cid->is_null() ? nw::description(cid) : std::string()},
                             {"pageIndex", "1"},
                             {"pageSize", kSubscribePageSize},
                             {"picheight", size},
                             {"picwidth", size}};
    std::weak_ptr<SubscribeViewController> weak = sharedAs<SubscribeViewController>();
    TQHTTPRequest::post(parameters, "get.media.list", "Method",
                        [weak, loadNumber](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            // Without this check, accounts from an earlier load would be appended
                            // to the new list and show up twice.
                            if (!self || loadNumber != self->loadNumber_) return;
                            if (error || !TQTool::checkData(reply)) {
                                // Fails for this class alone: the rows of the other classes stay,
                                // and their answers still add to them.
                                nw::square::subscriptionFailedToast(self->view());
                                return;
                            }
                            for (const auto& record : reply["data"]) self->dataArray.push_back(record);
                            if (self->myTableView) self->myTableView->reloadData();
                        });
}

// Clears both pull states, because load() serves both directions and does not record which one
// started it.
void SubscribeViewController::endPulls()
{
    if (!myTableView) return;
    myTableView->setPullTableIsRefreshing(false);
    myTableView->setPullTableIsLoadingMore(false);
}

void SubscribeViewController::rightAction()
{
    if (myTableView) myTableView->setContentOffset(CGPoint{0, 0}, true);
}

void SubscribeViewController::leftAction()
{
    // Runs before the pop, while this page is still on the stack, and whether or not a
    // subscription changed.
    if (block) block();
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

namespace nw::square {

// Makes both pages available by name, along with the row they need. It has to run before anything
// looks them up.
void registerSubscriptionScreens()
{
    government::registerSubscribeRow();
    ScreenBlocks::registerScreen(SubscribeViewController::kClassName,
                                 [](const Json&, const ScreenBlocks::Blocks& blocks) {
                                     auto page = UIViewController::make<SubscribeViewController>();
                                     page->hidesBottomBarWhenPushed = true;
                                     // The registry's block takes a Json and the page's takes
                                     // nothing, so the wrapper passes a null one. The
                                     // found->second test matters: an empty function inside the
                                     // lambda would pass the page's own check on block and fail
                                     // when called.
                                     if (auto found = blocks.find("block"); found != blocks.end() && found->second)
                                         page->block = [then = found->second] { then(Json()); };
                                     return std::static_pointer_cast<UIViewController>(page);
                                 });
    ScreenBlocks::registerScreen(
        SubscribeDetailViewController::kClassName, [](const Json& arguments, const ScreenBlocks::Blocks& blocks) {
            auto page = UIViewController::make<SubscribeDetailViewController>();
            page->hidesBottomBarWhenPushed = true;
            // Anything but an object is ignored and dataDic stays an empty object, so the page
            // opens with blank texts and an empty "mediaid".
            if (const Json* record = objectForKey(arguments, "dataDic"); record && record->is_object())
                page->dataDic = *record;
            if (auto found = blocks.find("block"); found != blocks.end() && found->second)
                page->block = [then = found->second] { then(Json()); };
            return std::static_pointer_cast<UIViewController>(page);
        });
}

}  // namespace nw::square
