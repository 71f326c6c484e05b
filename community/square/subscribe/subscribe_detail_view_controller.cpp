/*
 * Builds one account's page from dataDic, which has to be set before the view loads because both
 * the header and the article request read it. viewDidLoad sends the request, then draws the header
 * and the table; each later pull goes through the same askArticles, whose answer replaces
 * bottomDataArray and reloads. An article's picture address decides which of two row kinds shows
 * it, and the row kind decides how its height is found. The subscribe button's title doubles as
 * the subscription state: subscribe() reads it before sending and changes it when the server
 * confirms.
 */
#include "community/square/subscribe/subscribe_detail_view_controller.hpp"

#include "community/square/square_values.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "community/square/subscribe/subscribe_view_controller.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/row_registry.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "news/legacy/cells/legacy_rows.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/back_controls.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr const char* kAccountRequesting = "正在请求数据";
constexpr const char* kAccountPictureRow = "IsAffairCell";
constexpr const char* kAccountPictureRowIdentifier = "isAffairCell1";
constexpr const char* kAccountTextRowIdentifier = "isAffairCell";
constexpr const char* kAccountArticlePage = "TopDetailTabViewController";
constexpr long kAccountMediaArticle = 10;
constexpr CGFloat kAccountButtonFont = 15;
constexpr CGFloat kAccountPictureSide = 55;

// The lower edge in the parent's coordinates, used to stack each header item under the one before.
CGFloat accountBottom(const std::shared_ptr<UIView>& view)
{
    return view->frame().origin.y + view->frame().size.height;
}

// rfind with position 0 tests the prefix alone, without searching the rest of the text. A missing,
// null or relative address gives false, and the article gets the text row.
bool accountHasPicture(const Json& article)
{
    return nw::square::recordText(article, "indeximg").rfind("http", 0) == 0;
}

}  // namespace

// ---- UIViewController

void SubscribeDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    // Sent before the table exists, which is why the answer checks myTableView before touching it.
    refresh();
    makeHeader();
    makeTable();
}

void SubscribeDetailViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleLightContent);
}

void SubscribeDetailViewController::makeHeader()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const bool large = nw::isLargePhoneScreen();
    std::weak_ptr<SubscribeDetailViewController> weak = sharedAs<SubscribeDetailViewController>();

    topBackImg = UIView::make<UIImageView>(CGRect{0, 0, W, kHeaderHeight});
    topBackImg->setImage(UIImage::imageNamed("user_bg"));
    view()->addSubview(topBackImg);

    leftNavBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    leftNavBtn->setFrame(CGRect{10, 25, 32, 32});
    leftNavBtn->setImage(UIImage::imageNamed("back_btn_white"), UIControlStateNormal);
    leftNavBtn->setImage(UIImage::imageNamed("back_btn_white_h"), UIControlStateHighlighted);
    leftNavBtn->setImage(UIImage::imageNamed("back_btn_white_h"), UIControlStateSelected);
    nw::popOnTap(leftNavBtn, sharedAs<UIViewController>());
    view()->addSubview(leftNavBtn);

    // Ends 10 points from the right edge, as the back button starts 10 from the left: on a
    // 320-point screen it spans 264 to 310.
    rightNavBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    rightNavBtn->setFrame(CGRect{W - 56, 25, 46, 36});
    // The title set here is the state subscribe() tests later, so an account already followed
    // starts with a button that sends nothing.
    rightNavBtn->setTitle(nw::integerValue(nw::objectForKey(dataDic, "isorder")) == 1 ? kSubscribed : kSubscribe,
                          UIControlStateNormal);
    rightNavBtn->titleLabel()->font = UIFont::systemFontOfSize(kAccountButtonFont);
    rightNavBtn->addTarget(nullptr, "subscribe", nw::weakCall(weak, &SubscribeDetailViewController::subscribe),
                           UIControlEventTouchUpInside);
    view()->addSubview(rightNavBtn);

    // The back button ends at 25 + 32 = 57, so the picture starts at y 52 and ends at 107, the
    // name runs from 115 to 133 and the description starts at 138. The button's position is
    // measured in view() and used inside topBackImg, which works because that image starts at 0,
    // 0.
    IdImg = UIView::make<UIImageView>(
        CGRect{W / 2 - 22.5, accountBottom(leftNavBtn) - 5, kAccountPictureSide, kAccountPictureSide});
    nw::showWebPicture(IdImg, nw::square::recordText(dataDic, "icon"), "default_icon");
    topBackImg->addSubview(IdImg);

    auto name = UIView::make<UILabel>(CGRect{0, accountBottom(IdImg) + 8, W, 18});
    name->setText(nw::square::recordText(dataDic, "name"));
    name->font = UIFont::systemFontOfSize(large ? 18 : 17);
    name->textColor = UIColor::whiteColor();
    name->textAlignment = NSTextAlignmentCenter;
    topBackImg->addSubview(name);

    auto subtitle = UIView::make<UILabel>(CGRect{40, accountBottom(name) + 5, W - 80, 20});
    subtitle->setText(nw::square::recordText(dataDic, "subtitle"));
    subtitle->font = UIFont::systemFontOfSize(large ? 15 : 14);
    subtitle->textColor = UIColor::whiteColor();
    subtitle->textAlignment = NSTextAlignmentCenter;
    subtitle->numberOfLines = 0;
    // The height of 20 was a placeholder. With no line limit, the label takes the height its text
    // needs at width W - 80, and the width stays as it was.
    CGRect frame = subtitle->frame();
    frame.size.height = Unit::heightWithString(subtitle->text(), subtitle->font, frame.size.width);
    subtitle->setFrame(frame);
    topBackImg->addSubview(subtitle);
}

void SubscribeDetailViewController::makeTable()
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    myTableView = UITableView::withStyle<PullTableView>(
        CGRect{0, kHeaderHeight, screen.size.width, screen.size.height - kHeaderHeight}, UITableViewStylePlain);
    // An empty footer keeps a plain table from drawing separator lines below the last row.
    myTableView->setTableFooterView(UIView::make<UIView>(CGRect{}));
    myTableView->setPullLastRefreshDate(NSDate::date());
    myTableView->setDataSource(sharedAs<SubscribeDetailViewController>());
    myTableView->setDelegate(sharedAs<SubscribeDetailViewController>());
    myTableView->setPullDelegate(sharedAs<SubscribeDetailViewController>());
    view()->addSubview(myTableView);
    // Shows the spinner for the request refresh() has already sent; the answer turns it off.
    myTableView->setPullTableIsRefreshing(true);
}

// ---- UITableViewDataSource

long SubscribeDetailViewController::numberOfRowsInSection(UITableView&, long)
{
    return static_cast<long>(bottomDataArray.size());
}

std::shared_ptr<UITableViewCell> SubscribeDetailViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                      const NSIndexPath& indexPath)
{
    const Json* found = nw::objectAtIndex(bottomDataArray, static_cast<std::size_t>(indexPath.row));
    // A row beyond the array becomes an empty record, which has no picture and so ends up as a
    // text row.
    const Json article = found ? *found : Json::object();
    // The two kinds use separate reuse identifiers, which keeps a recycled picture row from being
    // handed out as a NOPictureCell.
    if (accountHasPicture(article))
        return nw::RowRegistry::row(kAccountPictureRow, tableView,
                                    nw::RowRequest{kAccountPictureRowIdentifier, article, {}, {}});
    auto cell = tableView.dequeueOrMakeCell<NOPictureCell>(kAccountTextRowIdentifier);
    cell->refershCell(article);
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> SubscribeDetailViewController::heightForRowAtIndexPath(UITableView& tableView,
                                                                              const NSIndexPath& indexPath)
{
    // Each row measures itself once filled.
    auto cell = cellForRowAtIndexPath(tableView, indexPath);
    // The cell built above is asked for its own height: a text row reports it through cellHeigh(),
    // a picture row through the frame it has after filling. A row that could not be made counts as
    // 0. Each height query therefore fills a whole cell, so filling should stay cheap and free of
    // side effects.
    if (auto text = std::dynamic_pointer_cast<NOPictureCell>(cell)) return static_cast<CGFloat>(text->cellHeigh());
    return cell ? cell->frame().size.height : 0;
}

void SubscribeDetailViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const Json* article = nw::objectAtIndex(bottomDataArray, static_cast<std::size_t>(indexPath.row));
    auto navigation = navigationController();
    if (!article || !navigation) return;
    // The article page is made by name, so this page does not depend on its class. An unregistered
    // name gives null and the tap does nothing more.
    auto page =
        nw::ScreenRegistry::make(kAccountArticlePage, {{"detailType", kAccountMediaArticle}, {"dataDic", *article}});
    if (!page) return;
    // Has to be set before the push, which is when the navigation controller reads it.
    page->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(page, true);
}

// ---- PullTableViewDelegate

void SubscribeDetailViewController::pullTableViewDidTriggerRefresh(PullTableView&) { askArticles(false); }

void SubscribeDetailViewController::pullTableViewDidTriggerLoadMore(PullTableView&) { askArticles(true); }

// ---- the page's own actions

void SubscribeDetailViewController::refresh() { askArticles(false); }

void SubscribeDetailViewController::askArticles(bool withMember)
{
    Json parameters = {{"picheight", "160"}, {"mediaid", nw::square::recordText(dataDic, "id")}, {"picwidth", "320"}};
    // Added for a pull up alone; a guest sends it as empty text.
    if (withMember) parameters["userid"] = nw::square::memberIdOrEmpty();
    std::weak_ptr<SubscribeDetailViewController> weak = sharedAs<SubscribeDetailViewController>();
    TQHTTPRequest::post(parameters, "get.media.infolist", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            // Both flags are cleared because either pull may have started this
                            // request, and before the error check so that a failure ends the
                            // spinner too.
                            if (self->myTableView) {
                                self->myTableView->setPullTableIsRefreshing(false);
                                self->myTableView->setPullTableIsLoadingMore(false);
                            }
                            // A transport error, a reply without "data" and a "data" that is not
                            // an array all take the same failure path.
                            const Json* data = error ? nullptr : nw::objectForKey(reply, "data");
                            if (!data || !data->is_array()) {
                                nw::square::subscriptionFailedToast(self->view());
                                return;
                            }
                            self->bottomDataArray = *data;
                            if (self->myTableView) self->myTableView->reloadData();
                        });
}

void SubscribeDetailViewController::subscribe()
{
    // The guest check comes first, so a guest is sent to login even when the button already shows
    // the account as followed.
    if (nw::square::sendGuestToLogin(*this)) return;
    if (!rightNavBtn || rightNavBtn->currentTitle() != kSubscribe) return;
    TQTool::showHud(view(), kAccountRequesting, true);
    std::weak_ptr<SubscribeDetailViewController> weak = sharedAs<SubscribeDetailViewController>();
    nw::square::sendSubscription(dataDic, "1", [weak](const Json* rows) {
        auto self = weak.lock();
        if (!self) return;
        // Hidden before any of the early returns below, so none of them leaves the progress view
        // up.
        TQTool::hideHud(self->view(), true);
        // rows is null after a failed call and may also be an empty array; both leave first null.
        const Json* first = rows ? nw::objectAtIndex(*rows, 0) : nullptr;
        if (!first) return;
        const auto state = nw::integerValue(nw::objectForKey(*first, "state"));
        // State 1 changes the title, shows the message and runs block. State 0 shows the message
        // alone, and other values show nothing.
        if (state != 0 && state != 1) return;
        if (state == 1 && self->rightNavBtn && self->rightNavBtn->currentTitle() == kSubscribe)
            self->rightNavBtn->setTitle(kSubscribed, UIControlStateNormal);
        nw::square::subscriptionToast(self->view(), nw::square::recordText(*first, "msg"));
        // Runs last, after this page is up to date. The subscription list passes its own load()
        // here, so its rows are asked for again.
        if (state == 1 && self->block) self->block();
    });
}
