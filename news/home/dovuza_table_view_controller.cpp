/*
 * Shows one channel's records in a table and turns pulls, footer loads and taps into requests and
 * screen pushes. A refresh or a further page asks DOVuzaData, and the reply is written into
 * stores_ under the channel id captured when the request went out. The table is then reloaded, and
 * the data source methods read the rows back through store(), which looks up the channel shown at
 * that moment. A late reply therefore lands in its own channel's rows even if the page has moved
 * on. Each refresh raises a per-channel counter that news and load-more replies are compared with.
 * Taps on rows and pictures meet in openLink, while ads go straight to the jump manager.
 */
#include "news/home/dovuza_table_view_controller.hpp"

#include "api/news/dovuza_data.hpp"
#include "app-kit/routing/dovuza_jump_manager.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "news/article/article_records.hpp"
#include "news/home/cells/dovuza_cell.hpp"
#include "news/home/cells/row_look.hpp"
#include "news/home/cells/picture_rows.hpp"
#include "platform/core/log.hpp"
#include "platform/core/weak_call.hpp"
#include "ui-kit/lists/list_load_state.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {

using nw::news::ChannelKind;
using nw::news::NewsRow;
using Records = std::vector<std::shared_ptr<QJModel>>;

constexpr const char* kListBackground = "#f4f4f4";
constexpr const char* kVideoRowBackground = "#F2F2F2";
// Sent with the video request alone; the other requests pass no page size.
constexpr std::int64_t kListPageSize = 10;
constexpr CGFloat kTopNoticeHeight = 40;
// Topic and album choose a screen in openLink. Live and video are passed as the link type for taps
// on those channels, whose records are opened by kind rather than by a link type of their own.
constexpr std::int64_t kLinkTopic = 8, kLinkAlbum = 6, kLinkLive = 4, kLinkVideo = 5;

// The values are the table's section indexes, so their order is the order on screen. They hold for
// news channels; the special channels put their records in section 0, where kSectionCarousel has
// no meaning.
enum ListSection : long { kSectionCarousel = 0, kSectionTops = 1, kSectionNews = 2 };

// Full-width picture rows and the carousel: 160 points, scaled by the screen height on tall screens.
CGFloat listPictureRowHeight()
{
    // For example, a screen 736 points high that counts as tall gives 736 * 160 / 568, about 207
    // points.
    return nw::news::isTallScreen() ? nw::news::screenHeight() * 160 / 568 : 160;
}

}  // namespace

std::int64_t DOVuzaTableViewController::channelId() const
{
    // The negative test has to come before the cast below, which would turn -1 into a huge index.
    // The result 0 counts as an ordinary news channel in channelKindOf, so a page without a
    // channel lays itself out as an empty news list.
    if (currentIndex_ < 0 || currentIndex_ >= static_cast<long>(channels_.size())) return 0;
    return channels_[static_cast<std::size_t>(currentIndex_)]->mobilecolumnid;
}

bool DOVuzaTableViewController::getIsLoad() const
{
    // The flag is set when initNews starts, not when rows arrive, so it is true while the first
    // replies are still out and stays true if they fail. A channel that has no store entry yet
    // counts as not loaded.
    const auto* current = store();
    return current && current->loaded;
}

// ---- UIViewController

void DOVuzaTableViewController::viewDidLoad()
{
    UITableViewController::viewDidLoad();
    auto table = tableView();
    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    table->setBackgroundColor(UIColor::colorWithHexString(kListBackground));
    table->scrollsToTop = true;
    // The refresh actions are bound to a weak reference, so the callbacks stored in the table's
    // header and footer do not themselves keep this screen alive.
    std::weak_ptr<DOVuzaTableViewController> weak = sharedAs<DOVuzaTableViewController>();
    auto& provider = QJRefreshProvider::sharedInstance();
    table->setRefreshHeader(provider.headerGifWithTarget(shared_from_this(), "initNews",
                                                         nw::weakCall(weak, &DOVuzaTableViewController::initNews)));
    auto footer = provider.footerGifWithTarget(shared_from_this(), "loadNews",
                                               nw::weakCall(weak, &DOVuzaTableViewController::loadNews));
    // There is nothing to page after until a first reply has stored something; showData reveals
    // the footer then.
    footer->setHidden(true);
    table->setRefreshFooter(footer);
}

void DOVuzaTableViewController::beginRefreshing()
{
    // Starting the header, rather than calling initNews directly, shows the refresh animation that
    // endRefresh later stops. Nothing happens while the table has no header. The reload view's
    // button comes through here too.
    if (auto header = tableView()->refreshHeader()) header->beginRefreshing();
}

// ---- loading

void DOVuzaTableViewController::initNews()
{
    // Taken once and captured by value, because currentIndex_ may change before the replies come
    // back.
    const std::int64_t channel = channelId();
    // The lookup creates the channel's entry on its first refresh. The reference serves the
    // synchronous part below; the callbacks look the entry up again by id.
    auto& current = stores_[channel];
    // Paging restarts with the refresh, not with its reply: after pages up to 4 were loaded, this
    // makes the next loadNews ask for page 2.
    current.pageIndex = 1;
    current.loaded = true;
    // Keeps updateReloader from judging the channel empty while this refresh is still running.
    current.refreshEnded = false;
    // The new number makes older requests recognisable. If the counter goes from 1 to 2 while a
    // load-more holding 1 is out, that reply no longer matches and its rows are dropped.
    const std::uint64_t refresh = ++current.refreshes;
    std::weak_ptr<DOVuzaTableViewController> weak = sharedAs<DOVuzaTableViewController>();

    if (nw::news::channelKindOf(channel) != ChannelKind::News) {
        requestSpecial(channel, 1, [weak, channel](std::optional<Records> records) {
            auto self = weak.lock();
            if (!self) return;
            if (records && !records->empty()) {
                self->stores_[channel].special = std::move(*records);
                self->showData();
            }
            // Called on success and failure alike, and after the records are stored, so
            // updateReloader sees the new rows when it decides whether the list is empty.
            self->refreshEnded(channel);
        });
        return;
    }

    // The pictures and the top notices are independent of the news: each reply redraws the table
    // by itself, in whatever order they arrive, and neither ends the refresh. The news reply does
    // that.
    DOVuzaData::imagesWithCid(channel, [weak, channel](std::optional<Records> records) {
        auto self = weak.lock();
        if (!self || !records || records->empty()) return;
        self->stores_[channel].images = std::move(*records);
        self->showData();
    });
    DOVuzaData::topWithCid(channel, [weak, channel](std::optional<Records> records) {
        auto self = weak.lock();
        if (!self || !records || records->empty()) return;
        self->stores_[channel].tops = std::move(*records);
        self->showData();
    });
    // The news request is nested in the ads reply because insertListAds lays the ads into the rows
    // as they are stored, so listAdv must be settled first. A failed ads reply still goes on to
    // the news.
    DOVuzaData::newsAdvWithChannelId(channel, [weak, channel, refresh](std::optional<Records> ads) {
        auto self = weak.lock();
        if (!self) return;
        // The ads are kept per channel: a failed reply keeps this channel's earlier ads.
        if (ads && !ads->empty())
            if (auto adv = std::dynamic_pointer_cast<DOVuzaListAdv>(ads->front())) self->stores_[channel].listAdv = adv;
        DOVuzaData::newsWithCid(channel, 1, [weak, channel, refresh](std::optional<Records> records) {
            auto self = weak.lock();
            if (!self) return;
            auto& current = self->stores_[channel];
            // Rows asked for by an older refresh are not stored, so they cannot replace those of a
            // newer one. The outer callback passes the number through unchanged, so it dates from
            // the start of the refresh, not from the ads reply.
            if (records && !records->empty() && refresh == current.refreshes) {
                nw::news::NewsRows rows;
                for (const auto& record : *records)
                    if (auto item = std::dynamic_pointer_cast<DOVuza>(record)) rows.push_back(NewsRow::ofNews(item));
                current.news = nw::news::insertListAds(std::move(rows), current.listAdv.get());
                self->showData();
            }
            self->refreshEnded(channel);
        });
    });
}

// Despite its name this also serves ordinary news: loadNews uses it for further pages of every
// channel kind, while initNews uses it for page 1 of the special channels. Exactly one request is
// sent, and the completion is moved into it.
void DOVuzaTableViewController::requestSpecial(std::int64_t channelId, std::int64_t pageIndex,
                                               std::function<void(std::optional<Records>)> completion)
{
    switch (nw::news::channelKindOf(channelId)) {
    case ChannelKind::Video: DOVuzaData::videoWithPageSize(kListPageSize, pageIndex, std::move(completion)); break;
    case ChannelKind::Live: DOVuzaData::liveWithCid(nw::news::kLiveChannel, pageIndex, std::move(completion)); break;
    case ChannelKind::Album: DOVuzaData::visualWithCid(nw::news::kAlbumChannel, pageIndex, std::move(completion)); break;
    case ChannelKind::News: DOVuzaData::newsWithCid(channelId, pageIndex, std::move(completion)); break;
    }
}

void DOVuzaTableViewController::loadNews()
{
    const std::int64_t channel = channelId();
    auto& current = stores_[channel];
    // The stored page number is left alone until a reply is accepted. If page 2 fails or comes
    // back empty, pageIndex stays 1 and the next pull of the footer asks for page 2 again.
    const std::int64_t next = current.pageIndex + 1;
    // Read without raising it: loading more belongs to the refresh whose rows it extends.
    const std::uint64_t refresh = current.refreshes;
    std::weak_ptr<DOVuzaTableViewController> weak = sharedAs<DOVuzaTableViewController>();
    requestSpecial(channel, next, [weak, channel, refresh, next](std::optional<Records> records) {
        if (auto self = weak.lock()) self->loadNewsDidCallBack(channel, refresh, std::move(records), next);
    });
}

void DOVuzaTableViewController::loadNewsDidCallBack(std::int64_t channelId, std::uint64_t refresh,
                                                    std::optional<Records> records, std::int64_t pageIndex)
{
    auto& current = stores_[channelId];
    // A reply that comes back after a newer refresh of the channel started is dropped, so no page
    // is skipped or counted twice.
    if (records && !records->empty() && refresh == current.refreshes) {
        if (nw::news::channelKindOf(channelId) == ChannelKind::News) {
            // Earlier ads are taken out before the new page is appended, then laid in again over
            // the whole list below. Appending to the mixed list instead would leave the old ads in
            // place and insert them a second time.
            auto rows = nw::news::newsRowsOnly(current.news);
            for (const auto& record : *records)
                if (auto item = std::dynamic_pointer_cast<DOVuza>(record)) rows.push_back(NewsRow::ofNews(item));
            current.news = nw::news::hasListAds(current.listAdv.get())
                               ? nw::news::insertListAds(std::move(rows), current.listAdv.get())
                               : std::move(rows);
        } else {
            // Special channels carry no list ads, so the new records simply follow the old ones.
            current.special.insert(current.special.end(), records->begin(), records->end());
        }
        // Advanced together with the rows, so pageIndex names the last page that was really added.
        current.pageIndex = pageIndex;
        tableView()->reloadData();
    }
    // Outside the condition on purpose of control flow: failed, empty and dropped replies must
    // stop the footer too, or its animation would go on running.
    if (auto footer = tableView()->refreshFooter()) footer->endRefreshing();
}

// Runs after a reply has stored something, possibly for a channel other than the one shown. That
// is harmless to the display, since the reload reads the shown channel's store. The reload view is
// rechecked last, against the rows just stored.
void DOVuzaTableViewController::showData()
{
    auto table = tableView();
    table->reloadData();
    if (auto header = table->tableHeaderView()) header->setHidden(false);
    if (auto footer = table->refreshFooter()) footer->setHidden(false);
    updateReloader();
}

void DOVuzaTableViewController::refreshEnded(std::int64_t channelId)
{
    stores_[channelId].refreshEnded = true;
    // A reply for another channel sets that channel's flag but leaves the header running, as the
    // header may belong to a refresh of the channel now shown. The qualified call is needed
    // because the parameter hides the method's name.
    if (channelId == this->channelId()) endRefresh();
    updateReloader();
}

void DOVuzaTableViewController::updateReloader()
{
    const auto* current = store();
    // Needs a finished refresh, so a first load in progress does not count as empty. A channel
    // fills either news or special, hence both are tested. Pictures and top notices do not count:
    // a news channel with pictures but no news rows still gets the reload view.
    const bool empty = current && current->refreshEnded && current->news.empty() && current->special.empty();
    if (!empty) {
        if (reloader_) reloader_->dismiss();
        reloader_.reset();
        return;
    }
    // Several replies can find the list empty in turn; the view already up is kept rather than
    // stacked.
    if (reloader_) return;
    std::weak_ptr<DOVuzaTableViewController> weak = sharedAs<DOVuzaTableViewController>();
    auto table = tableView();
    // Under the search header, where the end of a refresh leaves the top of the table.
    nw::showListReloader(reloader_, table,
                         CGRectMake(0, kSearchHeaderHeight, table->bounds().size.width, table->bounds().size.height),
                         nw::weakCall(weak, &DOVuzaTableViewController::beginRefreshing));
}

void DOVuzaTableViewController::endRefresh()
{
    auto table = tableView();
    if (auto header = table->refreshHeader()) header->endRefreshing();
    // The animation blocks hold the table weakly, so a running animation does not keep a closed
    // page's table alive. The completion sets the same offset once more, which brings the table
    // back to 40 points if something moved it during the animation.
    std::weak_ptr<UITableView> weakTable = table;
    UIView::animateWithDuration(
        kEndRefreshDuration, [weakTable] {
            if (auto view = weakTable.lock()) view->setContentOffset(CGPointMake(0, kSearchHeaderHeight));
        },
        [weakTable](bool) {
            if (auto view = weakTable.lock()) view->setContentOffset(CGPointMake(0, kSearchHeaderHeight), true);
        });
}

void DOVuzaTableViewController::navgationBarPlusStatusBarDidClick()
{
    auto navigation = delegate_.lock();
    // The empty test must precede back() below, which is undefined on an empty stack.
    if (!navigation || navigation->viewControllers().empty()) return;
    // Taps are ignored while another screen covers the home, so the list does not scroll out of
    // view behind it.
    if (nw::ScreenRegistry::classNameOf(navigation->viewControllers().back()) != "DOVuzaViewController") return;
    tableView()->setContentOffset(CGPointMake(0, kSearchHeaderHeight), true);
}

// ---- UITableViewDataSource

long DOVuzaTableViewController::numberOfSectionsInTableView(UITableView&)
{
    // News channels report three sections even when some are empty; those have zero rows, which
    // keeps the section numbers fixed.
    return nw::news::channelKindOf(channelId()) == ChannelKind::News ? 3 : 1;
}

long DOVuzaTableViewController::numberOfRowsInSection(UITableView&, long section)
{
    const auto* current = store();
    // Before a channel's first refresh there may be no store. Reporting zero rows keeps the table
    // from asking for cells or heights that would need one.
    if (!current) return 0;
    if (nw::news::channelKindOf(channelId()) != ChannelKind::News) return static_cast<long>(current->special.size());
    switch (section) {
    // However many pictures there are, they share one row, since the carousel swipes between them
    // itself.
    case kSectionCarousel: return current->images.empty() ? 0 : 1;
    case kSectionTops: return static_cast<long>(current->tops.size());
    default: return static_cast<long>(current->news.size());
    }
}

std::shared_ptr<UITableViewCell> DOVuzaTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                 const NSIndexPath& indexPath)
{
    const auto* current = store();
    // Row numbers follow the counts given by numberOfRowsInSection, and at() throws when they no
    // longer fit. Any change to the stored rows therefore has to be followed by a reload, as the
    // reply handlers do.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (nw::news::channelKindOf(channelId()) != ChannelKind::News) {
        auto cell = specialCell(tableView, current->special.at(row));
        if (nw::news::channelKindOf(channelId()) == ChannelKind::Video)
            cell->setBackgroundColor(UIColor::colorWithHexString(kVideoRowBackground));
        return cell;
    }
    switch (indexPath.section) {
    case kSectionCarousel: return carouselCell();
    case kSectionTops: {
        auto cell = QJTopNewsCell::cellWithTableView(tableView);
        cell->setModel(std::dynamic_pointer_cast<DOVuzaPicture>(current->tops.at(row)));
        return cell;
    }
    default: return newsRowCell(tableView, current->news.at(row));
    }
}

std::shared_ptr<UITableViewCell> DOVuzaTableViewController::carouselCell()
{
    // Made anew on each call instead of being dequeued, so a swipe view is not added on top of an
    // older one in a reused cell.
    auto cell = UITableViewCell::withStyle(UITableViewCellStyleDefault, "");
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat W = nw::news::screenWidth();
    // The picture keeps a 2:1 shape from the width, while the row height comes from the screen
    // height in listPictureRowHeight. On a tall screen of 414 by 736 that gives 207 points here
    // and about 207.3 for the row.
    const CGFloat H = nw::news::isTallScreen() ? W * 160 / 320 : 160;
    QJSwipeImage::Data items;
    for (const auto& record : store()->images) {
        // The stored record is rebuilt as the carousel's own model through its dictionary. These
        // are the objects handed back on a tap, so the link fields must survive this step for
        // swipeImageDidClick to use them.
        auto item = QJModel::modelOfDictionary<QJSwipeImageModel>(record->dictionary());
        item->articletypeMark = QJArticleTypeManager::getMarkStr(static_cast<long>(item->articletype));
        items.push_back(item);
    }
    auto swipe = QJSwipeImage::initWithFrame(CGRectMake(0, 0, W, H), items);
    swipe->delegate = sharedAs<QJSwipeImageDelegate>();
    cell->contentView()->addSubview(swipe);
    return cell;
}

// The choice of cell class must mirror heightForRowAtIndexPath branch by branch, because the
// height is computed from the class without a cell. Changing one switch alone gives rows the wrong
// height.
std::shared_ptr<UITableViewCell> DOVuzaTableViewController::newsRowCell(UITableView& tableView, const NewsRow& row)
{
    switch (row.kind) {
    case NewsRow::Kind::News: {
        auto cell = DOVuzaCell::cellWithTableView(tableView);
        cell->setModel(row.news);
        return cell;
    }
    case NewsRow::Kind::Ad:
        // A single ad with a positive adshowstyle uses the same cell as the ad carousel, given a
        // list of one. Other ads, and an entry without an ad, take the plain cell.
        if (row.ad && row.ad->adshowstyle > 0) {
            auto cell = DOVuzaAdvCellB::cellWithTableView(tableView);
            cell->setDelegate(sharedAs<DOVuzaAdvCellBDelegate>());
            cell->setData({row.ad});
            return cell;
        } else {
            auto cell = DOVuzaAdvCell::cellWithTableView(tableView);
            cell->setModel(row.ad);
            return cell;
        }
    case NewsRow::Kind::AdCarousel: {
        auto cell = DOVuzaAdvCellB::cellWithTableView(tableView);
        cell->setDelegate(sharedAs<DOVuzaAdvCellBDelegate>());
        cell->setData(row.carousel);
        return cell;
    }
    }
    // Reached only if kind holds none of the listed values, since each case returns.
    return nullptr;
}

// The record's own type picks the cell, not the channel. Whatever is neither live nor video is
// handled as an album record, and the cell gets a null model if that cast fails.
std::shared_ptr<UITableViewCell> DOVuzaTableViewController::specialCell(UITableView& tableView,
                                                                       const std::shared_ptr<QJModel>& record)
{
    if (auto live = std::dynamic_pointer_cast<DOVuzaLive>(record)) {
        auto cell = DOVuzaLiveCell::cellWithTableView(tableView);
        cell->setModel(live);
        return cell;
    }
    if (auto video = std::dynamic_pointer_cast<DOVuzaVideo>(record)) {
        auto cell = DOVuzaVideoCell::cellWithTableView(tableView);
        cell->setModel(video);
        return cell;
    }
    auto cell = DOVuzaVisualCell::cellWithTableView(tableView);
    cell->setModel(std::dynamic_pointer_cast<DOVuzaVisual>(record));
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> DOVuzaTableViewController::heightForRowAtIndexPath(UITableView&,
                                                                          const NSIndexPath& indexPath)
{
    if (nw::news::channelKindOf(channelId()) != ChannelKind::News) return listPictureRowHeight();
    switch (indexPath.section) {
    case kSectionCarousel: return store() && !store()->images.empty() ? listPictureRowHeight() : 0;
    case kSectionTops: return kTopNoticeHeight;
    default: break;
    }
    // The row's cell class tells its height without a cell being made: a reload asks every row.
    const auto& row = store()->news.at(static_cast<std::size_t>(indexPath.row));
    // Keep in step with newsRowCell, including the adshowstyle test.
    switch (row.kind) {
    case NewsRow::Kind::News: return row.news ? DOVuzaCell::heightFor(*row.news) : 0;
    case NewsRow::Kind::Ad:
        if (row.ad && row.ad->adshowstyle > 0) return DOVuzaAdvCellB::heightFor({row.ad});
        return DOVuzaAdvCell::heightFor(row.ad.get());
    case NewsRow::Kind::AdCarousel: return DOVuzaAdvCellB::heightFor(row.carousel);
    }
    return 0;
}

void DOVuzaTableViewController::willDisplayCell(UITableView&, const std::shared_ptr<UITableViewCell>& cell,
                                                const NSIndexPath&)
{
    cell->separatorInset = UIEdgeInsetsZero;
    cell->layoutMargins = UIEdgeInsetsZero;
}

void DOVuzaTableViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const auto* current = store();
    if (!current) return;
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The special channels finish inside this switch, as their rows have no sections to tell
    // apart. News breaks out to the section checks below.
    switch (nw::news::channelKindOf(channelId())) {
    case ChannelKind::Live: {
        auto live = std::dynamic_pointer_cast<DOVuzaLive>(current->special.at(row));
        // A live without an id has nothing to open.
        if (live && live->LiveID >= 1) openLink(kLinkLive, "", live->LiveID, "", 0, "", "");
        return;
    }
    case ChannelKind::Album: {
        auto album = std::dynamic_pointer_cast<DOVuzaVisual>(current->special.at(row));
        // The album id travels in the connectId place and the news id in its own; openLink hands
        // them to jumpToAlbumWithNewsId in the opposite order, news id first.
        if (album) openLink(kLinkAlbum, "", album->albumId, "", album->newsid, album->albumTitle, album->CoverImageUrl);
        return;
    }
    case ChannelKind::Video: {
        auto video = std::dynamic_pointer_cast<DOVuzaVideo>(current->special.at(row));
        // No connect id is given. If the jump manager declines the link, openLink falls through to
        // the article screen with this news id.
        if (video) openLink(kLinkVideo, "", 0, "", video->newsid, "", "");
        return;
    }
    case ChannelKind::News: break;
    }
    if (indexPath.section == kSectionTops) {
        auto top = std::dynamic_pointer_cast<DOVuzaPicture>(current->tops.at(row));
        // A top notice holds its link type and news id as text, so both are converted to the
        // numbers openLink takes.
        if (top) openLink(nw::news::intOfText(top->linktype), top->connecturl, top->connectid, "", nw::news::intOfText(top->newsid), "", "");
        return;
    }
    // This leaves out the carousel row, whose index does not refer to news; its taps arrive
    // through swipeImageDidClick.
    if (indexPath.section != kSectionNews) return;
    const auto& newsRow = current->news.at(row);
    // Ads open from their own views; the carousel entry and placeholders open nothing.
    if (newsRow.kind == NewsRow::Kind::Ad && !newsRow.isPlaceholderAd()) newsAdvViewDidClick(newsRow.ad);
    // Also ends the path of an ad opened just above, so the code below sees news rows alone. The
    // rows built here come from records that passed the cast, so their news pointer is set.
    if (newsRow.kind != NewsRow::Kind::News) return;
    const auto& item = *newsRow.news;
    openLink(item.linktype, item.connecturl, item.connectid, item.veer, item.newsid, item.tlilte, item.breviaryimges);
}

void DOVuzaTableViewController::openLink(std::int64_t linktype, const std::string& connectUrl, std::int64_t connectId,
                                         const std::string& veer, std::int64_t newsId, const std::string& title,
                                         const std::string& image)
{
    // A true result means the link has been dealt with. Otherwise the fallback picks its id by
    // type: type 8 with connectId 12 opens topic 12, type 6 uses both ids, and other types, such
    // as 4 or 5, open the article by newsId alone.
    if (DOVuzaJumpManager::jumpConnectWithVc(delegate_.lock(), linktype, connectUrl, connectId, veer)) return;
    if (linktype == kLinkTopic) jumpTopicWithConnectId(connectId);
    else if (linktype == kLinkAlbum) jumpToAlbumWithNewsId(newsId, connectId, title, image);
    else jumpToDetailWithNewsId(newsId);
}

// ---- QJSwipeImageDelegate

void DOVuzaTableViewController::swipeImageDidClick(long, const std::shared_ptr<QJSwipeImageModel>& obj)
{
    // The index is not needed, because the model itself carries the link.
    if (!obj) return;
    openLink(obj->linktype, obj->connecturl, obj->connectid, "", obj->newsid, obj->title, obj->breviaryimges);
}

// ---- DOVuzaAdvCellBDelegate

void DOVuzaTableViewController::newsAdvViewDidClick(const std::shared_ptr<DOVuzaAdv>& adv)
{
    // Reached from the ad cells' delegate call and from didSelectRowAtIndexPath for plain ad rows.
    if (!adv) return;
    DOVuzaJumpManager::jumpAdvWithVc(delegate_.lock(), adv->url, adv->isshowhead != 0);
}

// ---- opening targets

void DOVuzaTableViewController::push(const std::shared_ptr<UIViewController>& screen)
{
    // The navigation controller is held weakly, so it may be gone by the time of a tap; the push
    // is then skipped.
    auto navigation = delegate_.lock();
    if (!screen || !navigation) return;
    // Has to be set before the push, because UIKit reads it while pushing.
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, true);
}

void DOVuzaTableViewController::jumpTopicWithConnectId(std::int64_t connectId)
{
    // The class name and parameter keys are plain strings, so the compiler will not notice if they
    // stop matching the target screen. The same goes for the two methods below.
    push(nw::ScreenRegistry::make("DOVuzaSpecialTopicViewController", {{"connectId", connectId}}));
}

void DOVuzaTableViewController::jumpToAlbumWithNewsId(std::int64_t newsId, std::int64_t albumId,
                                                      const std::string& title, const std::string& image)
{
    push(nw::ScreenRegistry::make("DOVuzaAlbumViewController",
                                  {{"newsId", newsId}, {"albumId", albumId}, {"title", title}, {"image", image}}));
}

void DOVuzaTableViewController::jumpToDetailWithNewsId(std::int64_t newsId)
{
    push(nw::ScreenRegistry::make("DOVuzaDetailViewController", {{"newsId", newsId}}));
}
