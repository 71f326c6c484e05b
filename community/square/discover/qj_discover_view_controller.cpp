/*
 * Runs a sectioned table whose lists arrive from separate asynchronous requests and are kept in
 * the controller's fields. A refresh starts in initData, goes on in loadAfterBulletin once the
 * notices answered, and closes in refreshEnded after the posts; loadData adds further pages. The
 * counter refreshes_ ties an answer to its refresh, so late posts cannot mix with newer ones. The
 * table methods read only the stored lists, so a change shows after a reload. Taps come back
 * through the cell delegates and leave through openLink, QJDisJumpManager or the post owner.
 */
#include "community/square/discover/qj_discover_view_controller.hpp"

#include "app-kit/routing/dovuza_jump_manager.hpp"
#include "app-kit/routing/typed_jump.hpp"
#include "community/posts/cells/show_look.hpp"
#include "community/posts/data/qj_shm_data.hpp"
#include "community/square/discover/qj_dis_jump_manager.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/article_types.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/resources.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/lists/list_load_state.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {

constexpr const char* kDiscoverTitle = "广场";
constexpr const char* kDiscoverTitleColor = "#909090";
constexpr const char* kDiscoverShadow = "#e6e6e6";
constexpr const char* kDiscoverBackground = "#f4f4f4";
constexpr const char* kDiscoverBadge = "gc_yaoyiyao_dis@3x";
constexpr CGFloat kDiscoverTitleSize = 19, kDiscoverBar = 64, kDiscoverTabBar = 49;
constexpr CGFloat kDiscoverCarousel = 150, kDiscoverBulletin = 75, kDiscoverColumns = 100, kDiscoverShowHeader = 40;
constexpr CGFloat kDiscoverBadgeSide = 69, kDiscoverBadgeMargin = 1;
constexpr CGFloat kDiscoverSeparator = 10;
constexpr double kDiscoverTextLines = 6;
constexpr std::int64_t kDiscoverTopicLink = 8, kDiscoverAlbumLink = 6;

}  // namespace

// ---- QJDiscoverBaseViewController

void QJDiscoverBaseViewController::viewDidLoad()
{
    QJViewControllerPlus::viewDidLoad();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    setShadowColor(UIColor::colorWithHexString(kDiscoverShadow));
}

// ---- QJDiscoverViewController

QJDiscoverViewController::~QJDiscoverViewController() { NSNotificationCenter::defaultCenter().removeObserver(this); }

std::vector<QJBroadcastCell::Page> QJDiscoverViewController::bulletinPages(
    const std::vector<std::shared_ptr<DOVuzaPicture>>& notices)
{
    std::vector<QJBroadcastCell::Page> pages;
    // One notice becomes a page holding the notice itself, not a list of one; no notices give no
    // pages.
    if (notices.size() < 2) {
        for (const auto& notice : notices) pages.emplace_back(notice);
        return pages;
    }
    // Five notices give three pages: 0 and 1, 2 and 3, then 4 alone.
    for (std::size_t index = 0; index < notices.size(); index += 2) {
        // Filled by push_back: a braced list here trips GCC 12's -Warray-bounds at -O2.
        std::vector<std::shared_ptr<DOVuzaPicture>> page;
        page.push_back(notices[index]);
        if (index + 1 < notices.size()) page.push_back(notices[index + 1]);
        pages.emplace_back(std::move(page));
    }
    return pages;
}

// The row takes the scaledH value of 150 and the picture view inside it the scaledW value, so the
// two heights need not be equal.
CGFloat QJDiscoverViewController::carouselRowHeight() { return nw::posts::scaledH(kDiscoverCarousel); }
CGFloat QJDiscoverViewController::carouselViewHeight() { return nw::posts::scaledW(kDiscoverCarousel); }

// ---- UIViewController

void QJDiscoverViewController::viewDidLoad()
{
    QJDiscoverBaseViewController::viewDidLoad();
    // Everything starts empty, so the table has no rows until the first answers are stored;
    // aroundLoad likewise holds back the box and the report entry.
    images.clear();
    broadcast.clear();
    dycolumns.clear();
    aroundLoad = false;
    plugin.clear();
    pageIndex = 0;
    // owner is used without a check here and throughout, so it must be set before the view loads.
    owner->rows.clear();
    std::weak_ptr<QJDiscoverViewController> weak = sharedAs<QJDiscoverViewController>();

    setCenterTitle(kDiscoverTitle);
    setCenterTitleColor(UIColor::colorWithHexString(kDiscoverTitleColor));
    setCenterTitleSize(kDiscoverTitleSize);

    const CGFloat W = nw::posts::screenW(), H = nw::posts::screenH();
    // The table fills the space between the title bar and the tab bar: on a 568 point high screen
    // it starts at 64 and is 568 - 64 - 49 = 455 high.
    auto table = UITableView::withStyle(CGRectMake(0, kDiscoverBar, W, H - kDiscoverBar - kDiscoverTabBar),
                                        UITableViewStylePlain);
    table->setDataSource(sharedAs<UITableViewDataSource>());
    table->setDelegate(sharedAs<UITableViewDelegate>());
    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    table->setBackgroundColor(UIColor::colorWithHexString(kDiscoverBackground));
    auto& provider = QJRefreshProvider::sharedInstance();
    // The refresh callbacks reach the controller through a weak pointer, as do the request
    // callbacks below, so a pending one does not keep a closed page alive.
    table->setRefreshHeader(provider.headerGifWithTarget(shared_from_this(), "initData",
                                                         nw::weakCall(weak, &QJDiscoverViewController::initData)));
    table->setRefreshFooter(provider.footerGifWithTarget(shared_from_this(), "loadData",
                                                         nw::weakCall(weak, &QJDiscoverViewController::loadData)));
    view()->addSubview(table);
    listPostsIn(table, kPosts);

    // The first load goes through the header too, so it shows the same spinner as a pull and is
    // ended by the same posts answer.
    if (auto header = table->refreshHeader()) header->beginRefreshing();
    // The badge is made in a later turn of the main queue, so the services may answer before or
    // after it exists; pluginsAnswered_ covers both orders.
    dispatch_async(dispatch_get_main_queue(), nw::weakCall(weak, &QJDiscoverViewController::makeBadge));
}

bool QJDiscoverViewController::scrollToTop()
{
    auto table = tableView();
    if (!table) return false;
    table->setContentOffset(CGPointMake(0, 0), true);
    return true;
}

// ---- loading

void QJDiscoverViewController::initData()
{
    // Page 1 is what loadAfterBulletin asks for, so the next loadData asks for page 2.
    pageIndex = 1;
    // Each refresh takes a new number and its callbacks carry a copy; a copy that no longer equals
    // refreshes_ belongs to an older refresh.
    const std::uint64_t refresh = ++refreshes_;
    // The network state is read once here and holds for the whole refresh: replaces and
    // refreshEnded both go by it, even if the connection changes while the answers are on their
    // way.
    offline_ = QJNetwork::checkNetworkState() == 0;
    std::weak_ptr<QJDiscoverViewController> weak = sharedAs<QJDiscoverViewController>();
    QJDisData::disAdvOfTop([weak](auto pictures) {
        auto self = weak.lock();
        // The pictures are only stored here; a later reload, by the columns, services or posts
        // answer, draws them.
        if (self && pictures && !pictures->empty()) self->images = *pictures;
    });
    QJDisData::disBroadcast([weak, refresh](auto notices) {
        auto self = weak.lock();
        if (!self) return;
        if (notices && !notices->empty()) self->broadcast = bulletinPages(*notices);
        // Only the newest refresh goes on. If a second pull began while the notices were on their
        // way, the older answer may still update the bulletin but does not start another round of
        // three requests. A failed answer goes on as well, or the header would wait for posts that
        // were never asked for.
        if (refresh == self->refreshes_) self->loadAfterBulletin(refresh);
    });
}

void QJDiscoverViewController::loadAfterBulletin(std::uint64_t refresh)
{
    std::weak_ptr<QJDiscoverViewController> weak = sharedAs<QJDiscoverViewController>();
    QJDisData::disCategory([weak](auto columns) {
        auto self = weak.lock();
        if (!self) return;
        // A null answer is a failure and keeps the old columns. An empty list clears them online,
        // which hides the section, but keeps them when the refresh began offline.
        if (columns && self->replaces(columns->size())) self->dycolumns = *columns;
        // Set even when the request failed, so the box and the report entry, which need no data,
        // still appear. Within the page's life only viewDidLoad sets it back.
        self->aroundLoad = true;
        self->reload();
    });
    QJDisData::disPlugin([weak](auto plugins) {
        auto self = weak.lock();
        if (!self) return;
        if (plugins && self->replaces(plugins->size())) self->plugin = *plugins;
        // Remembered for makeBadge in case the badge does not exist yet; if it does, it is
        // unhidden below. A failed answer counts too.
        self->pluginsAnswered_ = true;
        self->reload();
        if (auto badge = self->imgView()) badge->setHidden(false);
    });
    QJShmData::shmShowmeWithPageIndex(1, kPageSize, [weak, refresh](auto posts) {
        auto self = weak.lock();
        if (!self) return;
        // Posts of an older refresh are not stored, because the newer one fills the same rows and
        // may already have been followed by further pages.
        const bool current = refresh == self->refreshes_;
        if (posts && current && self->replaces(posts->size())) {
            self->owner->rows.clear();
            self->owner->appendPosts(*posts, kDiscoverTextLines);
        }
        self->reload();
        if (auto table = self->tableView(); table && table->refreshHeader()) table->refreshHeader()->endRefreshing();
        // Must come after the rows are stored, since refreshEnded looks at them to see whether
        // anything is shown. An offline refresh counts as failed even when it brought posts.
        if (current) self->refreshEnded(!posts || self->offline_);
    });
}

// Ends in one of three ways: success takes a reload view away, failure with something on the page
// shows a message over it, and failure with an empty page puts up the reload view. The lists must
// already hold this refresh's answers.
void QJDiscoverViewController::refreshEnded(bool failed)
{
    if (!failed) {
        if (reloader) reloader->dismiss();
        reloader.reset();
        return;
    }
    // The box and the report entry do not count as content: with all five lists empty the page is
    // treated as empty even though those two rows show.
    const bool nothingShown =
        images.empty() && broadcast.empty() && dycolumns.empty() && plugin.empty() && owner->rows.empty();
    auto table = tableView();
    if (!nothingShown || !table) {
        TQTool::showMessage(view());
        return;
    }
    // A reload view from an earlier failure stays up, so repeated failures do not stack a second
    // one over it.
    if (reloader) return;
    std::weak_ptr<QJDiscoverViewController> weak = sharedAs<QJDiscoverViewController>();
    nw::showListReloader(reloader, view(), table->frame(), [weak] {
        auto self = weak.lock();
        if (!self) return;
        // The header's refresh runs the load, as at the first showing.
        if (auto shown = self->tableView(); shown && shown->refreshHeader())
            shown->refreshHeader()->beginRefreshing();
        else
            self->initData();
    });
}

void QJDiscoverViewController::loadData()
{
    // Counted up before the request: after a refresh left it at 1, the first call asks for page 2,
    // the next for page 3.
    pageIndex += 1;
    // The number is read, not raised, so loading a further page does not outdate the running
    // refresh, while an initData during the request outdates this page.
    const std::uint64_t refresh = refreshes_;
    std::weak_ptr<QJDiscoverViewController> weak = sharedAs<QJDiscoverViewController>();
    // A current page goes to the owner, which gets the rows and the page number; a dropped one
    // never reaches it, so the footer is ended by hand there.
    QJShmData::shmShowmeWithPageIndex(pageIndex, kPageSize, [weak, refresh](auto posts) {
        auto self = weak.lock();
        if (!self) return;
        // A page that comes after a newer refresh began is dropped.
        if (refresh == self->refreshes_)
            self->owner->takeNextPage(self->pageIndex, posts, kDiscoverTextLines);
        else if (auto table = self->tableView(); table && table->refreshFooter())
            table->refreshFooter()->endRefreshing();
    });
}

void QJDiscoverViewController::reload()
{
    // The table may not exist yet, in which case the stored lists simply wait for its first
    // showing.
    if (auto table = tableView()) table->reloadData();
}

// ---- the draw badge

void QJDiscoverViewController::makeBadge()
{
    // One badge at most: a second call while the first is still in the view changes nothing.
    if (imgView()) return;
    const CGFloat W = nw::posts::screenW(), H = nw::posts::screenH();
    const auto data = nw::Resources::shared().dataForResource(kDiscoverBadge, "gif");
    // The square sits in the lower right corner, one point off the edge and the tab bar: on a 320
    // by 568 screen its origin is x = 320 - 69 - 1 = 250 and y = 568 - 69 - 49 - 1 = 449. If the
    // resource is not found, the view gets empty frame data.
    auto badge = QJImageView::withFrameData(
        CGRectMake(W - kDiscoverBadgeSide - kDiscoverBadgeMargin,
                   H - kDiscoverBadgeSide - kDiscoverTabBar - kDiscoverBadgeMargin, kDiscoverBadgeSide,
                   kDiscoverBadgeSide),
        data.value_or(std::string()));
    // Shown at once if the services answered before the badge was made; otherwise their answer
    // unhides it.
    badge->setHidden(!pluginsAnswered_);
    badge->userInteractionEnabled = true;
    std::weak_ptr<QJDiscoverViewController> weak = sharedAs<QJDiscoverViewController>();
    badge->addGestureRecognizer(
        UIGestureRecognizer::make<UIPanGestureRecognizer>(shared_from_this(), "dragView:", [](const auto& recognizer) {
            if (auto pan = std::dynamic_pointer_cast<UIPanGestureRecognizer>(recognizer))
                QJTool::dockPositionWithRecognizer(*pan, 0, 0, kDiscoverBadgeMargin, 0);
        }));
    badge->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        shared_from_this(), "badgeDidClick:", nw::weakCall(weak, &QJDiscoverViewController::badgeDidClick)));
    view()->addSubview(badge);
    // Only a weak reference is kept, as the view holds its subview; imgView() gives null once the
    // badge is gone, which is why callers check it.
    imgView_ = badge;
}

void QJDiscoverViewController::badgeDidClick() { QJDisJumpManager::jumpWithVc(navigationController(), {}, 4); }

// ---- UITableViewDataSource

long QJDiscoverViewController::numberOfSectionsInTableView(UITableView&) { return kSections; }

// The fixed sections are switched off by having no row, not by being left out, so the section
// numbers stay constant and a tap or height query can go by them.
long QJDiscoverViewController::numberOfRowsInSection(UITableView&, long section)
{
    switch (section) {
    case kCarousel: return images.empty() ? 0 : 1;
    case kBulletin: return broadcast.empty() ? 0 : 1;
    case kColumns: return dycolumns.empty() ? 0 : 1;
    // These two have no list of their own and follow aroundLoad alone.
    case kAround:
    case kReport: return aroundLoad ? 1 : 0;
    case kServices: return plugin.empty() ? 0 : 1;
    case kShowHeader: return owner->rows.empty() ? 0 : 1;
    case kPosts: return static_cast<long>(owner->rows.size());
    default: return 0;
    }
}

std::shared_ptr<UITableViewCell> QJDiscoverViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                 const NSIndexPath& indexPath)
{
    switch (indexPath.section) {
    case kCarousel: {
        // Made anew at each request rather than taken from the table's reuse pool, so no earlier
        // swipe view can be left in the content view.
        auto cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "");
        cell->setBackgroundColor(UIColor::clearColor());
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        QJSwipeImage::Data models;
        // The swipe view has its own model class, so each picture is passed over through its
        // dictionary; the mark is then derived from the article type, which the model must hold
        // first.
        for (const auto& picture : images) {
            auto model = QJModel::modelOfDictionary<QJSwipeImageModel>(picture->dictionary());
            model->articletypeMark = QJArticleTypeManager::getMarkStr(model->articletype);
            models.push_back(model);
        }
        auto swipe = QJSwipeImage::initWithFrame(CGRectMake(0, 0, nw::posts::screenW(), carouselViewHeight()), models);
        swipe->delegate = sharedAs<QJSwipeImageDelegate>();
        cell->contentView()->addSubview(swipe);
        return cell;
    }
    case kBulletin: {
        auto cell = QJBroadcastCell::cellWithTableView(tableView);
        // The delegate is set at each request, as here in the other section cells, because a cell
        // may be new or reused.
        cell->delegate = sharedAs<QJBroadcastCellDelegate>();
        cell->setDatas(broadcast);
        return cell;
    }
    case kColumns: {
        auto cell = QJDisColumnCell::cellWithTableView(tableView);
        cell->delegate = sharedAs<QJDisColumnCellDelegate>();
        cell->setDatas(dycolumns);
        return cell;
    }
    case kAround: {
        auto cell = QJDisAroundCell::cellWithTableView(tableView);
        cell->delegate = sharedAs<QJDisAroundCellDelegate>();
        return cell;
    }
    case kReport: {
        auto cell = QJDisReportCell::cellWithTableView(tableView);
        cell->delegate = sharedAs<QJDisReportCellDelegate>();
        return cell;
    }
    case kServices: {
        auto cell = QJDisServiceCell::cellWithTableView(tableView);
        cell->delegate = sharedAs<QJDisServiceCellDelegate>();
        cell->setDatas(plugin);
        return cell;
    }
    case kShowHeader: return QJDisShowmeHeaderCell::cellWithTableView(tableView);
    default: break;
    }
    // The row is used directly as the index into the owner's posts. This holds because the row
    // count is the size of that same list, so a change of the rows needs a reload before the table
    // asks again.
    return owner->postCell(tableView, static_cast<std::size_t>(indexPath.row), kDiscoverSeparator);
}

// ---- UITableViewDelegate

std::optional<CGFloat> QJDiscoverViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // The sections here must match those of cellForRowAtIndexPath; what is left over is a post,
    // whose height the owner works out from the row index.
    switch (indexPath.section) {
    case kCarousel: return carouselRowHeight();
    case kBulletin: return kDiscoverBulletin;
    case kColumns: return kDiscoverColumns;
    case kAround: return QJDisAroundCell::rowHeight();
    case kReport: return QJDisReportCell::kRowHeight;
    case kServices: return QJDisServiceCell::rowHeight();
    case kShowHeader: return nw::posts::scaledH(kDiscoverShowHeader);
    default: break;
    }
    return owner->rowHeight(static_cast<std::size_t>(indexPath.row));
}

void QJDiscoverViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // The other sections report taps through their cell delegates, so selecting their rows does
    // nothing here.
    if (indexPath.section == kPosts) owner->openRow(static_cast<std::size_t>(indexPath.row));
}

void QJDiscoverViewController::willDisplayCell(UITableView&, const std::shared_ptr<UITableViewCell>& cell,
                                               const NSIndexPath&)
{
    cell->separatorInset = UIEdgeInsetsZero;
    cell->layoutMargins = UIEdgeInsetsZero;
}

// ---- the section cells

void QJDiscoverViewController::openLink(std::int64_t linktype, std::int64_t /*articletype*/, std::int64_t newsid,
                                        std::int64_t connectid, const std::string& connecturl,
                                        const std::string& title, const std::string& picture)
{
    auto navigation = navigationController();
    // True means the jump manager took the link, so this must be asked first; otherwise an article
    // would be pushed on top of what it opened.
    if (DOVuzaJumpManager::jumpConnectWithVc(navigation, linktype, connecturl, connectid, "")) return;
    std::shared_ptr<UIViewController> screen;
    // Type 8 opens a topic by connectid, type 6 an album by both newsid and connectid with the
    // title and picture passed along, and any other type the article by newsid alone.
    if (linktype == kDiscoverTopicLink)
        screen = nw::ScreenRegistry::make("DOVuzaSpecialTopicViewController", {{"connectId", connectid}});
    else if (linktype == kDiscoverAlbumLink)
        screen = nw::ScreenRegistry::make("DOVuzaAlbumViewController", {{"newsId", newsid},
                                                                         {"albumId", connectid},
                                                                         {"title", title},
                                                                         {"image", picture}});
    else
        screen = nw::ScreenRegistry::make("DOVuzaDetailViewController", {{"newsId", newsid}});
    nw::app::pushJumpScreen(navigation, screen);
}

void QJDiscoverViewController::swipeImageDidClick(long, const std::shared_ptr<QJSwipeImageModel>& obj)
{
    if (!obj) return;
    openLink(obj->linktype, obj->articletype, obj->newsid, obj->connectid, obj->connecturl, obj->title,
             obj->breviaryimges);
}

void QJDiscoverViewController::broadcastCellItemDidClick(const std::shared_ptr<DOVuzaPicture>& notice)
{
    // Notices carry link type, article type and news id as text, where a carousel model has
    // numbers, so they are converted before both share openLink.
    if (!notice) return;
    openLink(nw::integerValue(std::string_view(notice->linktype)), nw::integerValue(std::string_view(notice->articletype)),
             nw::integerValue(std::string_view(notice->newsid)), notice->connectid, notice->connecturl, notice->title,
             notice->breviaryimges);
}

void QJDiscoverViewController::disColumnCellItemDidClick(const std::shared_ptr<DOVuzaCategory>& column)
{
    QJDisJumpManager::jumpWithVc(navigationController(), column, 0);
}

void QJDiscoverViewController::disAroundCellItemDidClick(long index)
{
    // index goes into the any as a long, the exact type the jump manager casts to; with another
    // integer type the tap would open nothing.
    QJDisJumpManager::jumpWithVc(navigationController(), index, 1);
}

void QJDiscoverViewController::disReportCellDidClick() { QJDisJumpManager::jumpWithVc(navigationController(), {}, 2); }

void QJDiscoverViewController::disServiceCellItemDidClick(const std::shared_ptr<QJDisPlugin>& tile)
{
    // A null tile stands for the more tile and opens the services page, so this check has to come
    // before the jump manager, which ignores a null plug-in.
    if (tile) return QJDisJumpManager::jumpWithVc(navigationController(), tile, 3);
    nw::app::pushJumpScreen(navigationController(), nw::ScreenRegistry::make("QJDisServiceViewController"));
}
