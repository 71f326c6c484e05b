/*
 * Runs the older news home: a channel strip over a sideways pager that holds one pull-to-refresh
 * table for each channel. getData settles the channel list, creatColumnView makes strip and pager
 * once, and refershMainView fills the pager with new tables; a later channel loads when first
 * selected. A table's tag leads to its channel, whose kind decides requests, sections, cells and
 * taps. Replies are stored by channel name and page numbers by channel id, after which the table
 * is looked up again and reloaded. A non-empty str hides the strip and logo and directs the news
 * calls to that column.
 */
#include "news/legacy/news_view_controller.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/ads/list_ads.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/row_registry.hpp"
#include "foundation/screens/screen_blocks.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "news/home/cells/row_look.hpp"
#include "news/legacy/cells/legacy_rows.hpp"
#include "news/legacy/cells/tq_news_cell.hpp"
#include "news/legacy/column/tq_channel_detail_controller.hpp"
#include "news/legacy/column_lists.hpp"
#include "news/legacy/download/tq_download_view.hpp"
#include "news/legacy/main_news/tq_main_news_view.hpp"
#include "news/legacy/tq_my_custom_view_controller.hpp"
#include "platform/core/date.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace {

using nw::description;
using nw::integerValue;
using nw::objectAtIndex;
using nw::objectForKey;
using nw::news::scaledX;
using nw::news::screenHeight;
using nw::news::screenWidth;
using nw::news::legacy::ChannelKind;

constexpr const char* kLegacyHomeBackground = "#F4F4F4";
constexpr const char* kLegacyHomeLoading = "正在加载数据";
constexpr const char* kLegacyHomeNoMore = "已无更多数据";
constexpr const char* kLegacyHomeMediaFailed = "数据请求失败";
constexpr const char* kLegacyHomeRed = "#B6292F";
constexpr const char* kLegacyHomeLine = "#EEEEEE";
constexpr CGFloat kLegacyHomeBar = 64;
constexpr CGFloat kLegacyHomeTabBar = 49;
// Where the back button ends: it starts at 5 and is 44 wide, so the logo placed at 49 touches it
// without overlapping.
constexpr CGFloat kLegacyHomeLogoBesideBack = 49;
constexpr double kLegacyHomeAdInterval = 3.0;
// The name under which the row registry is asked for the picture row; it has to match the name
// used at registration.
constexpr const char* kLegacyHomePictureRow = "IsAffairCell";

// Says only that the call itself went well. Most callers also need legacyHomeVerified before they
// store the data, and the two are kept apart because an accepted but unverified reply often still
// ends a spinner or reloads a table.
bool legacyHomeAccepted(const Json& reply, const std::optional<nw::HttpError>& error)
{
    return !error && TQTool::checkData(reply);
}

bool legacyHomeVerified(const Json& reply) { return integerValue(objectForKey(reply, "verification")) == 1; }

// Returns a reference into the reply, or to a shared empty array when "data" is missing or not an
// array. Callers can loop over it untested, but must copy it if it has to outlive the reply.
const Json& legacyHomeData(const Json& reply)
{
    static const Json empty = Json::array();
    const Json* data = objectForKey(reply, "data");
    return data && data->is_array() ? *data : empty;
}

// The same contract for the per-channel dictionaries. The reference points into the store, so it
// must not be held across a write to that store.
const Json& legacyHomeEntry(const Json& store, const std::string& key)
{
    static const Json empty = Json::array();
    const Json* found = objectForKey(store, key);
    return found && found->is_array() ? *found : empty;
}

// Missing and null values both become an empty string, which callers use as "not given". Values of
// other types go through description, so an id sent as a number is still usable as text.
std::string legacyHomeText(const Json& record, const char* key)
{
    const Json* value = objectForKey(record, key);
    if (!value || value->is_null()) return {};
    return description(value);
}

template <class T>
std::shared_ptr<T> legacyHomeDequeue(UITableView& tableView, const std::string& identifier)
{
    return tableView.dequeueOrMakeCell<T>(identifier);
}

// Scale against a 320-point design: a tall screen 375 wide gives 375 / 320 = 1.171875, so the
// 160-point carousel becomes 187.5 high. Screens that are not tall stay at 1.
CGFloat legacyHomeS() { return nw::news::isTallScreen() ? screenWidth() / 320 : 1; }

// The carousel row keeps its carousel, so a reused row finds it again.
class LegacyCarouselCell : public UITableViewCell {
public:
    std::shared_ptr<HHCyclicImageView> carousel;
};

}  // namespace

// ---- UIViewController

void NewsViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    currentIndex_ = 0;
    view()->setBackgroundColor(UIColor::colorWithHexString(kLegacyHomeBackground));
    std::weak_ptr<NewsViewController> weak = sharedAs<NewsViewController>();
    // Queued, so it runs after this method returns. The channel reply and showReloader call
    // buildView as well, and whichever comes first builds the bar.
    dispatch_async(dispatch_get_main_queue(), nw::weakCall(weak, &NewsViewController::buildView));
    // Status 0 takes the offline path: a message at once and the reloader queued behind buildView.
    // No channel request is sent until the user asks for a retry.
    if (CheckNetwork::checkCurrentNetWorkStatus() != 0) {
        getData();
    } else {
        TQTool::showMessage(view());
        dispatch_async(dispatch_get_main_queue(), nw::weakCall(weak, &NewsViewController::showReloader));
    }
}

void NewsViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

void NewsViewController::leftBarClicked()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void NewsViewController::buildView()
{
    // navBar doubles as the "already built" mark. Without this return, the several callers would
    // stack bars and register the button targets again.
    if (navBar) return;
    navBar = UIView::make<KWNavigationBar>(CGRect{0, 0, screenWidth(), kLegacyHomeBar});
    navBar->addSubview(Unit::createImgLine(CGRect{0, kLegacyHomeBar - 1, screenWidth(), 1}));
    // A column, and a home pushed over another screen (its openers hide the tab bar), go back.
    const bool back = !str.empty() || isPushed();
    if (str.empty()) {
        auto logo = UIView::make<UIImageView>(CGRect{back ? kLegacyHomeLogoBesideBack : 20, 25, 64, 30});
        logo->setImage(UIImage::imageNamed("logo"));
        navBar->addSubview(logo);
    }
    if (back) {
        // The bar's own left button is taken out before leftBtn is pointed at the new one;
        // otherwise both would sit in the bar.
        if (navBar->leftBtn) navBar->leftBtn->removeFromSuperview();
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRect{5, 20, 44, 44});
        button->setImage(UIImage::imageNamed("back_btn_white"), UIControlStateNormal);
        button->setImage(UIImage::imageNamed("back_btn_white_h"), UIControlStateHighlighted);
        button->setImage(UIImage::imageNamed("back_btn_white_h"), UIControlStateSelected);
        std::weak_ptr<NewsViewController> weak = sharedAs<NewsViewController>();
        button->addTarget(shared_from_this(), "leftBarClicked", nw::weakCall(weak, &NewsViewController::leftBarClicked),
                          UIControlEventTouchUpInside);
        navBar->leftBtn = button;
        navBar->addSubview(button);
    }
    // The member's button: the older member centre.
    if (navBar->rightBtn) {
        navBar->rightBtn->setHidden(false);
        navBar->rightBtn->setBackgroundImage(UIImage::imageNamed("user_default_btn"), UIControlStateNormal);
        navBar->rightBtn->setBackgroundImage(UIImage::imageNamed("user_default_btn_after"), UIControlStateHighlighted);
        std::weak_ptr<NewsViewController> weakHome = sharedAs<NewsViewController>();
        navBar->rightBtn->addTarget(shared_from_this(), "openMemberCentre",
                                    nw::weakCall(weakHome, &NewsViewController::openMemberCentre),
                                    UIControlEventTouchUpInside);
    }
    view()->addSubview(navBar);
}

// True only when another screen lies at the bottom of the stack. In [home, article] the home is
// the front and gets no back button; in [other, home] it does. With no navigation controller there
// is nowhere to go back to.
bool NewsViewController::isPushed() const
{
    auto navigation = navigationController();
    if (!navigation) return false;
    const auto& stack = navigation->viewControllers();
    return stack.size() > 1 && stack.front().get() != this;
}

void NewsViewController::showReloader()
{
    // The bar may not exist yet when this is reached straight from a failed reply, and the
    // reloader covers only the area beneath it.
    buildView();
    if (!reloader) {
        std::weak_ptr<NewsViewController> weak = sharedAs<NewsViewController>();
        // The reloader is made once and shown again after later failures. It is a member, so its
        // retry closure holds the controller weakly; it dismisses itself before asking for the
        // channels again.
        reloader = XTNetReloader::make(CGRect{0, kLegacyHomeBar, screenWidth(), screenHeight() - kLegacyHomeBar}, [weak] {
            auto self = weak.lock();
            if (!self) return;
            if (self->reloader) self->reloader->dismiss();
            self->getData();
        });
    }
    reloader->showInView(view());
}

// ---- the channel list

void NewsViewController::getData()
{
    // Fetches the channel list and then rebuilds the pager on both outcomes. A failure falls back
    // to the list stored under kNewsKey, so a user with a saved choice still gets channels, and
    // the reloader appears only when that list is empty too.
    TQTool::showHud(view(), kLegacyHomeLoading, true);
    std::weak_ptr<NewsViewController> weak = sharedAs<NewsViewController>();
    TQHTTPRequest::post({{"mobilecolumnid", 1}}, "get.nextcolumn.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self) return;
        self->buildView();
        auto& defaults = NSUserDefaults::standardUserDefaults();
        // Read once before the outcome is known, because both branches need it: as the fallback
        // after a failure and as the user's choice after a success.
        const Json saved = defaults.objectForKey(nw::news::legacy::kNewsKey);
        if (!legacyHomeAccepted(reply, error)) {
            self->titleDataArray = saved.is_array() ? saved : Json::array();
            self->creatColumnView();
            self->refershMainView();
            TQTool::showMessage(self->view());
            if (self->titleDataArray.empty()) self->showReloader();
            return;
        }
        const Json& list = legacyHomeData(reply);
        // Combines the new server list, the user's saved choice and the server list of the
        // previous time. The last must be read before the setObject below overwrites it, or the
        // comparison would see the new list twice.
        self->titleDataArray =
            nw::news::legacy::chooseChannels(list, saved, defaults.objectForKey(nw::news::legacy::kNews1Key));
        defaults.setObject(list, nw::news::legacy::kNews1Key);
        defaults.synchronize();
        if (self->reloader) self->reloader->dismiss();
        self->creatColumnView();
        self->refershMainView();
    });
    auto shown = view();
    // The indicator is taken down on the next turn of the main queue and does not wait for the
    // reply. The block holds the view itself, so the call stays valid if the controller goes
    // first.
    dispatch_async(dispatch_get_main_queue(), [shown] { TQTool::hideHud(shown, true); });
}

// Safe to call repeatedly: each container is made only while its pointer is null, so a new channel
// list reuses both. It must run before refershMainView, which uses them untested.
void NewsViewController::creatColumnView()
{
    const bool home = str.empty();
    if (!columnView) {
        // Made on a column page too, though it is added to the screen only on the home, because
        // refershMainView hands it the titles in both cases.
        columnView = UIView::make<TQColumnView>(CGRect{0, kLegacyHomeBar, screenWidth(), 0});
        columnView->delegate = std::dynamic_pointer_cast<TQColumnViewDelegate>(shared_from_this());
        if (home) view()->addSubview(columnView);
    }
    if (!bgScrollerView) {
        // The strip is created with height 0, so its height is read back from the frame. On a
        // 568-point screen the home pager always ends at 568 - 49 = 519, above the tab bar, while
        // a column page takes the 504 points below the bar.
        const CGFloat stripBottom = kLegacyHomeBar + columnView->frame().size.height;
        const CGRect frame = home ? CGRect{0, stripBottom, screenWidth(), screenHeight() - kLegacyHomeTabBar - stripBottom}
                                  : CGRect{0, kLegacyHomeBar, screenWidth(), screenHeight() - kLegacyHomeBar};
        bgScrollerView = UIView::make<UIScrollView>(frame);
        bgScrollerView->pagingEnabled = true;
        bgScrollerView->showsHorizontalScrollIndicator = false;
        bgScrollerView->bounces = false;
        bgScrollerView->setDelegate(std::dynamic_pointer_cast<UIScrollViewDelegate>(shared_from_this()));
        view()->addSubview(bgScrollerView);
    }
}

void NewsViewController::refershMainView()
{
    // Walks a copy, since removal changes the list. Only the channel tables are taken out, so
    // other subviews of the pager stay.
    for (const auto& subview : std::vector<std::shared_ptr<UIView>>(bgScrollerView->subviews()))
        if (std::dynamic_pointer_cast<PullTableView>(subview)) subview->removeFromSuperview();
    isLoadArray.clear();
    titleArray.clear();
    for (std::size_t i = 0; i < titleDataArray.size(); ++i) {
        titleArray.push_back(legacyHomeText(titleDataArray[i], "mobilecolumnname"));
        // True means "still to be loaded". Channel 0 starts as false because this method loads it
        // itself at the end; with three channels the array is false, true, true.
        isLoadArray.push_back(i != 0);
    }
    const CGFloat W = screenWidth(), height = bgScrollerView->frame().size.height;
    for (std::size_t i = 0; i < titleDataArray.size(); ++i) {
        auto table = UITableView::withStyle<PullTableView>(CGRect{static_cast<CGFloat>(i) * W, 0, W, height},
                                                           UITableViewStylePlain);
        table->separatorStyle = UITableViewCellSeparatorStyleNone;
        table->setBackgroundColor(UIColor::whiteColor());
        table->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
        table->setDelegate(std::dynamic_pointer_cast<UIScrollViewDelegate>(shared_from_this()));
        table->setPullDelegate(std::dynamic_pointer_cast<PullTableViewDelegate>(shared_from_this()));
        // The tag ties a table to its place in titleDataArray. tableAt searches for it, and the
        // callbacks of all tables arrive at this one controller, which needs it to tell them
        // apart.
        table->tag = kFirstTableTag + static_cast<long>(i);
        table->setPullLastRefreshDate(NSDate::date());
        bgScrollerView->addSubview(table);
    }
    // Height 0 leaves the pager nothing to scroll vertically, so vertical drags are left to the
    // tables.
    bgScrollerView->setContentSize(CGSize{W * static_cast<CGFloat>(titleDataArray.size()), 0});
    bgScrollerView->setContentOffset(CGPoint{0, 0});
    // The strip reports channel 0 when its slide ends; the first channel loads now.
    columnView->setColumnArray(titleArray);
    // With at least one channel the loop above has made the table tagged for 0, so tableAt(0)
    // cannot be null here.
    if (!titleDataArray.empty()) {
        tableAt(0)->setPullTableIsRefreshing(true);
        refershData(0);
    }
}

// Takes the list edited by the user, stores it under kNewsKey so the next getData finds it, and
// rebuilds the tables. Rows already fetched stay in the dictionaries, so a channel that kept its
// name can show them until its own load replaces them.
void NewsViewController::userSetCustomArray(const Json& channels)
{
    currentIndex_ = 0;
    titleDataArray = channels.is_array() ? channels : Json::array();
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(titleDataArray, nw::news::legacy::kNewsKey);
    defaults.synchronize();
    creatColumnView();
    refershMainView();
}

// ---- channels

std::shared_ptr<PullTableView> NewsViewController::tableAt(long channel) const
{
    // Searches by tag rather than by position, since the pager may hold other views. The result is
    // null when the channel list has become shorter or the pager does not exist, which is why the
    // reply handlers look the table up again and test it.
    if (!bgScrollerView) return nullptr;
    for (const auto& subview : bgScrollerView->subviews())
        if (auto table = std::dynamic_pointer_cast<PullTableView>(subview); table && table->tag == kFirstTableTag + channel)
            return table;
    return nullptr;
}

std::int64_t NewsViewController::channelIdAt(long channel) const
{
    // A negative channel is read as channel 0, because the cast would otherwise make it a huge
    // index. An index past the end gives id 0.
    const Json* record = objectAtIndex(titleDataArray, static_cast<std::size_t>(std::max<long>(channel, 0)));
    return record ? integerValue(objectForKey(*record, "mobilecolumnid")) : 0;
}

// The id as text serves both as the key of the page numbers and as the column sent to the server.
std::string NewsViewController::idTextAt(long channel) const
{
    const Json* record = objectAtIndex(titleDataArray, static_cast<std::size_t>(std::max<long>(channel, 0)));
    return record ? legacyHomeText(*record, "mobilecolumnid") : std::string();
}

// Rows, top lists and pictures are all stored under the channel's name, so names have to be unique
// within the list; two channels of one name would share their entries.
std::string NewsViewController::keyAt(long channel) const
{
    const Json* record = objectAtIndex(titleDataArray, static_cast<std::size_t>(std::max<long>(channel, 0)));
    return record ? description(objectForKey(*record, "mobilecolumnname")) : std::string();
}

const Json& NewsViewController::rowsOf(long channel) const { return legacyHomeEntry(dataMutableDictionary, keyAt(channel)); }
const Json& NewsViewController::topListOf(long channel) const
{
    return legacyHomeEntry(topNewsMutableDictionary, keyAt(channel));
}
const Json& NewsViewController::picturesOf(long channel) const
{
    return legacyHomeEntry(topPictureDictionary, keyAt(channel));
}

// No value means that nothing has been stored for this channel yet. loadData passes that on, and
// the request then goes out without "pageIndex".
std::optional<std::int64_t> NewsViewController::pageIndexOf(long channel) const
{
    auto found = pageIndexMutableDictionary.find(idTextAt(channel));
    if (found == pageIndexMutableDictionary.end()) return std::nullopt;
    return found->second;
}

void NewsViewController::selectChannel(long index)
{
    currentIndex_ = index;
    if (index < 0 || index >= static_cast<long>(isLoadArray.size())) return;
    // False means a load was started, not that it has finished.
    if (!isLoadArray[static_cast<std::size_t>(index)]) {
        // Rows that arrived while another channel was shown.
        if (auto table = tableAt(index)) table->reloadData();
        return;
    }
    // Cleared before the request goes out, so returning to the channel while it loads does not
    // send it again. A load that fails is not repeated by selecting the channel; pulling the table
    // is the way to retry.
    isLoadArray[static_cast<std::size_t>(index)] = false;
    if (auto table = tableAt(index)) table->setPullTableIsRefreshing(true);
    refershData(index);
}

void NewsViewController::currentSelcect(long index, const std::string&)
{
    // Moving the pager from code does not end in scrollViewDidEndDecelerating, so the channel has
    // to be selected explicitly below.
    if (bgScrollerView) bgScrollerView->setContentOffset(CGPoint{static_cast<CGFloat>(index) * screenWidth(), 0});
    selectChannel(index);
}

void NewsViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    // The channel tables report to this delegate as well. Without the test, the end of a vertical
    // scroll in a table would be taken for a channel change.
    if (&scrollView != bgScrollerView.get()) return;
    // At width 320 an offset of 640 is channel 2. The strip is moved along first, then the channel
    // is loaded or redrawn.
    const long index = static_cast<long>(scrollView.contentOffset().x / screenWidth());
    if (columnView) columnView->setCurrentPage(index, true);
    selectChannel(index);
}

void NewsViewController::mustShowAddColumnView(const std::shared_ptr<UIButton>&)
{
    auto navigation = navigationController();
    if (!navigation) return;
    // Editing the channels needs a login; others are sent to the login screen and have to tap
    // again afterwards. The editor starts from the current list and returns the new one through
    // userSetCustomArray.
    if (TQUser::isLogin()) {
        std::weak_ptr<NewsViewController> weak = sharedAs<NewsViewController>();
        auto editor = nw::ScreenRegistry::make("TQMyCustomViewController", {{"array", titleDataArray}});
        if (!editor) return;
        // The registry returns a plain view controller, so the callback can be attached only if
        // the screen offers the CallbackScreen interface.
        if (auto custom = std::dynamic_pointer_cast<nw::news::legacy::CallbackScreen>(editor))
            custom->setCallback("userSetCustomArray", nw::weakForward(weak, &NewsViewController::userSetCustomArray));
        editor->hidesBottomBarWhenPushed = true;
        navigation->pushViewController(editor, false);
        return;
    }
    if (auto login = nw::LoginScreen::make()) {
        login->hidesBottomBarWhenPushed = true;
        navigation->pushViewController(login, true);
    }
}

// ---- loading

void NewsViewController::pullTableViewDidTriggerRefresh(PullTableView& tableView) { refershData(channelOf(tableView)); }

void NewsViewController::pullTableViewDidTriggerLoadMore(PullTableView& tableView) { loadData(channelOf(tableView)); }

// Clears both spinners, since one reply handler may serve a refresh as well as a further page.
// With reload false the rows on screen are left as they are.
void NewsViewController::endStates(long channel, bool reload)
{
    auto table = tableAt(channel);
    if (!table) return;
    table->setPullTableIsRefreshing(false);
    table->setPullTableIsLoadingMore(false);
    if (reload) table->reloadData();
}

// Starts the calls of a refresh side by side; they may answer in any order, and each handler
// stores its own part and reloads. A headline channel sends four (pictures, ads, top list, first
// page), a plain news channel two.
void NewsViewController::refershData(long channel)
{
    const auto kind = nw::news::legacy::kindOfChannel(channelIdAt(channel));
    // Galleries ask for no pictures, so nothing is fetched here for their carousel section.
    if (kind != ChannelKind::Gallery) getNewsList(channel);
    if (kind == ChannelKind::Headline) getADList(channel);
    getFirstPage(channel);
}

void NewsViewController::getFirstPage(long channel)
{
    switch (nw::news::legacy::kindOfChannel(channelIdAt(channel))) {
    case ChannelKind::Gallery:
    case ChannelKind::Album: getAtlasPage(channel, 1, true); break;
    case ChannelKind::Live: getLivePage(channel, 1, true); break;
    case ChannelKind::Media: getMediaList(channel); break;
    case ChannelKind::Headline:
        getNewsTopList(channel);
        getNewsPage(channel, 1, true);
        break;
    case ChannelKind::News: getNewsPage(channel, 1, true); break;
    }
}

// Continues from the stored page number: after a first page was kept as 2, the next request asks
// for page 2, and for 3 once that page has brought rows.
void NewsViewController::loadData(long channel)
{
    const auto page = pageIndexOf(channel);
    switch (nw::news::legacy::kindOfChannel(channelIdAt(channel))) {
    case ChannelKind::Gallery:
    case ChannelKind::Album: getAtlasPage(channel, page, false); break;
    case ChannelKind::Live: getLivePage(channel, page, false); break;
    // The media list has no pages, so loading more fetches the same whole list again and replaces
    // it.
    case ChannelKind::Media: getMediaList(channel); break;
    default: getNewsPage(channel, page, false); break;
    }
}

void NewsViewController::getNewsList(long channel)
{
    const bool headline = channelIdAt(channel) == nw::news::legacy::kHeadlineChannel;
    // The headline channel is addressed by place 102 with an empty column. Others use place 104
    // with their own id, or with str when this screen stands for one column.
    Json parameters = {{"coulmntype", headline ? std::string() : (str.empty() ? idTextAt(channel) : str)},
                       {"gallery", 2},
                       {"place", headline ? 102 : 104}};
    std::weak_ptr<NewsViewController> weak = sharedAs<NewsViewController>();
    // Key and id are taken when the request is sent. If the user reorders the channels meanwhile,
    // the reply is still stored under the channel it was asked for.
    const std::string key = keyAt(channel), id = idTextAt(channel);
    TQHTTPRequest::post(parameters, "get.news.picture", "Method",
                        [weak, channel, key, id](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self) return;
        if (auto table = self->tableAt(channel)) table->setPullTableIsRefreshing(false);
        if (!legacyHomeAccepted(reply, error)) return;
        // An unverified reply leaves the earlier pictures in place; the table is reloaded either
        // way.
        if (legacyHomeVerified(reply)) {
            self->topPictureDictionary[key] = legacyHomeData(reply);
            self->pageIndexMutableDictionary[id] = 2;
        }
        if (auto table = self->tableAt(channel)) table->reloadData();
    });
}

void NewsViewController::getADList(long channel)
{
    std::weak_ptr<NewsViewController> weak = sharedAs<NewsViewController>();
    TQHTTPRequest::post({{"adtype", "appnewsad"}}, "get.ad.list", "Method",
                        [weak, channel](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        // A failed ad call is passed over in silence and keeps the ads already held, as the list
        // works without them.
        if (!self || !legacyHomeAccepted(reply, error)) return;
        // One list for the whole screen, not one per channel. newsCell shows it only in row 1 of
        // the headline channel.
        self->ADArray = legacyHomeData(reply);
        if (auto table = self->tableAt(channel)) table->reloadData();
    });
}

void NewsViewController::getNewsTopList(long channel)
{
    const Json parameters = {{"gallery", "2"}, {"articletype", "0"}, {"istop", "0"}, {"iscommend", "0"},
                             {"place", 101},   {"pageSize", 3},      {"pageIndex", 1}};
    std::weak_ptr<NewsViewController> weak = sharedAs<NewsViewController>();
    const std::string key = keyAt(channel);
    TQHTTPRequest::post(parameters, "get.news.list", "Method",
                        [weak, channel, key](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self) return;
        if (auto table = self->tableAt(channel)) table->setPullTableIsRefreshing(false);
        // Only a failed call raises the notice. A reply that came through but is not verified ends
        // quietly below and leaves the earlier top list standing.
        if (!legacyHomeAccepted(reply, error)) {
            Unit::showNetFail();
            return;
        }
        if (!legacyHomeVerified(reply)) return;
        self->topNewsMutableDictionary[key] = legacyHomeData(reply);
        if (auto table = self->tableAt(channel)) table->reloadData();
    });
}

void NewsViewController::getNewsPage(long channel, std::optional<std::int64_t> page, bool first)
{
    const bool headline = channelIdAt(channel) == nw::news::legacy::kHeadlineChannel;
    Json parameters = {{"gallery", "2"}, {"istop", "0"}, {"iscommend", "0"}, {"pageSize", nw::news::legacy::kPageSize}};
    // Headlines are chosen by place and carry no column; every other channel is chosen by column
    // and carries no place.
    if (headline) parameters["place"] = 103;
    else parameters["coulmntype"] = str.empty() ? idTextAt(channel) : str;
    if (page) parameters["pageIndex"] = *page;
    postChannelPage("get.news.list", parameters, channel, first, &NewsViewController::newsPageArrived);
}

// Shared by news and gallery pages, which differ only in the call name, the parameters and the
// handler for further pages. That handler is passed as a member pointer and run on the locked
// self, so it is never called on a controller that is gone.
void NewsViewController::postChannelPage(const char* call, const Json& parameters, long channel, bool first,
                                         void (NewsViewController::*further)(long, const Json&))
{
    std::weak_ptr<NewsViewController> weak = sharedAs<NewsViewController>();
    const std::string key = keyAt(channel), id = idTextAt(channel);
    TQHTTPRequest::post(
        parameters, call, "Method",
        [weak, channel, key, id, first, further](const Json& reply, const std::optional<nw::HttpError>& error) {
            auto self = weak.lock();
            if (!self) return;
            // The error is not passed on: takeFirstPage judges the reply alone and also ends the
            // spinners itself.
            if (first) return self->takeFirstPage(channel, key, id, reply);
            // Stops the spinner before the outcome is tested, so a failed further page does not
            // leave the table stuck in its loading state.
            if (auto table = self->tableAt(channel)) table->setPullTableIsLoadingMore(false);
            if (legacyHomeAccepted(reply, error)) ((*self).*further)(channel, reply);
        });
}

void NewsViewController::newsPageArrived(long channel, const Json& reply)
{
    std::weak_ptr<NewsViewController> weak = sharedAs<NewsViewController>();
    // Works on a later turn of the main queue with its own copy of the reply, since the one passed
    // in may be gone by then. The controller is locked again inside for the same reason.
    dispatch_async(dispatch_get_main_queue(), [weak, channel, reply] {
        auto self = weak.lock();
        if (!self) return;
        if (legacyHomeVerified(reply)) self->takeFurtherPage(channel, legacyHomeData(reply));
        if (auto table = self->tableAt(channel)) table->reloadData();
    });
}

void NewsViewController::atlasPageArrived(long channel, const Json& reply)
{
    // An unverified page changes nothing and causes no reload, unlike newsPageArrived, which
    // reloads in both cases.
    if (!legacyHomeVerified(reply)) return;
    takeFurtherPage(channel, legacyHomeData(reply));
    if (auto table = tableAt(channel)) table->reloadData();
}

// A good first page replaces all rows of the channel and sets the next page to 2. A bad one keeps
// rows and page number, so loading more still continues where it was. The spinners are ended in
// both cases.
void NewsViewController::takeFirstPage(long channel, const std::string& key, const std::string& id, const Json& reply)
{
    // A stored earlier first page handed back with the error counts as the reply.
    if (legacyHomeVerified(reply) && TQTool::checkData(reply)) {
        dataMutableDictionary[key] = legacyHomeData(reply);
        pageIndexMutableDictionary[id] = 2;
    } else {
        Unit::showNetFail();
    }
    endStates(channel, true);
}

void NewsViewController::takeFurtherPage(long channel, const Json& records)
{
    // A page shorter than kPageSize is taken to be the last, so the notice appears even when the
    // page brought some rows. A last page of exactly kPageSize shows no notice until the
    // following, empty one.
    if (static_cast<std::int64_t>(records.size()) < nw::news::legacy::kPageSize)
        GoldViewAlert::showInfo(kLegacyHomeNoMore, UIColor::blackColor(), view(), 0.7);
    // Returns before the page number moves, so the next attempt asks for the same page again.
    if (records.empty()) return;
    const std::string key = keyAt(channel), id = idTextAt(channel);
    dataMutableDictionary[key] = nw::news::legacy::appendUnseen(legacyHomeEntry(dataMutableDictionary, key), records);
    // A stored 2 becomes 3, and a channel without an entry becomes 1. The number moves for any
    // page that brought records, whatever appendUnseen made of them.
    auto found = pageIndexMutableDictionary.find(id);
    pageIndexMutableDictionary[id] = (found == pageIndexMutableDictionary.end() ? 0 : found->second) + 1;
}

void NewsViewController::getAtlasPage(long channel, std::optional<std::int64_t> page, bool first)
{
    Json parameters = {{"pageSize", nw::news::legacy::kPageSize}};
    if (page) parameters["pageIndex"] = *page;
    postChannelPage("get.atlas.list", parameters, channel, first, &NewsViewController::atlasPageArrived);
}

// Kept apart from postChannelPage because lives go into the three groups of live_ rather than into
// a channel's row list. That one set of groups serves whichever live channel is shown.
void NewsViewController::getLivePage(long channel, std::optional<std::int64_t> page, bool first)
{
    Json parameters = {{"pageSize", nw::news::legacy::kPageSize}};
    if (page) parameters["pageIndex"] = *page;
    std::weak_ptr<NewsViewController> weak = sharedAs<NewsViewController>();
    const std::string id = idTextAt(channel);
    TQHTTPRequest::post(parameters, "get.live.online", "Method",
                        [weak, channel, id, first](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self) return;
        if (!legacyHomeAccepted(reply, error)) {
            TQTool::showMessage(self->view());
        } else {
            const Json& records = legacyHomeData(reply);
            if (first) {
                // Only a first page empties the groups, and only once its reply is accepted. A
                // failed refresh therefore keeps the lives on screen, and further pages are filed
                // into what is already there.
                self->live_ = {};
                self->pageIndexMutableDictionary[id] = 2;
            } else {
                if (static_cast<std::int64_t>(records.size()) < nw::news::legacy::kPageSize)
                    GoldViewAlert::showInfo(kLegacyHomeNoMore, UIColor::blackColor(), self->view(), 0.7);
                if (!records.empty()) {
                    auto found = self->pageIndexMutableDictionary.find(id);
                    self->pageIndexMutableDictionary[id] =
                        (found == self->pageIndexMutableDictionary.end() ? 0 : found->second) + 1;
                }
            }
            nw::news::legacy::fileLive(self->live_, records);
        }
        self->endStates(channel, true);
    });
}

void NewsViewController::getMediaList(long channel)
{
    // Asks for pictures in the size they will be shown at: 100 points at scale 1.171875 is
    // 117.1875, sent as "117".
    const std::string scaled = std::to_string(static_cast<long>(std::lround(100 * legacyHomeS())));
    // Without a login the user id goes out empty; the pointer test covers a login state without a
    // user record.
    const auto user = TQUser::sharedUser();
    const Json parameters = {{"topnum", "20"},
                             {"userid", TQUser::isLogin() && user ? user->userid : std::string()},
                             {"picheight", scaled},
                             {"picwidth", scaled}};
    std::weak_ptr<NewsViewController> weak = sharedAs<NewsViewController>();
    const std::string key = keyAt(channel), id = idTextAt(channel);
    TQHTTPRequest::post(parameters, "get.media.subscribe", "Method",
                        [weak, channel, key, id](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self) return;
        if (!legacyHomeAccepted(reply, error)) {
            TQTool::showMessage(self->view(), kLegacyHomeMediaFailed);
            self->endStates(channel, false);
            return;
        }
        // The sections of the media table read this member, not the per-channel entry, so both are
        // set from the same reply before the reload.
        self->mediaListArray = legacyHomeData(reply);
        self->dataMutableDictionary[key] = self->mediaListArray;
        self->pageIndexMutableDictionary[id] = 2;
        self->endStates(channel, true);
    });
}

// ---- UITableViewDataSource

long NewsViewController::numberOfSectionsInTableView(UITableView& tableView)
{
    // Section layout by kind: a gallery has carousel and rows; a live channel has carousel,
    // running, announced and past; news has carousel, top list and rows. Media gets one section
    // for each institution. The row, cell, height and tap methods follow the same numbering and
    // must change together.
    switch (nw::news::legacy::kindOfChannel(channelIdAt(channelOf(tableView)))) {
    case ChannelKind::Gallery: return 2;
    case ChannelKind::Media: return static_cast<long>(mediaListArray.size());
    case ChannelKind::Live: return 4;
    case ChannelKind::Album: return 1;
    default: return 3;
    }
}

long NewsViewController::numberOfRowsInSection(UITableView& tableView, long section)
{
    const long channel = channelOf(tableView);
    // Tests that an entry exists, not that it holds pictures. An empty list still yields one
    // carousel row, which heightForRowAtIndexPath gives height 0 and carouselCell hides. Live
    // channels test for emptiness below instead.
    const bool hasPictures = objectForKey(topPictureDictionary, keyAt(channel)) != nullptr;
    auto count = [](const Json& list) { return static_cast<long>(list.is_array() ? list.size() : 0); };
    switch (nw::news::legacy::kindOfChannel(channelIdAt(channel))) {
    case ChannelKind::Gallery: return section == 0 ? (hasPictures ? 1 : 0) : count(rowsOf(channel));
    case ChannelKind::Media: {
        // Each record carries its own items under "information"; a record without them gives an
        // empty section under its header.
        const Json* record = objectAtIndex(mediaListArray, static_cast<std::size_t>(section));
        const Json* items = record ? objectForKey(*record, "information") : nullptr;
        return items ? count(*items) : 0;
    }
    case ChannelKind::Live:
        if (section == 0) return picturesOf(channel).empty() ? 0 : 1;
        return count(section == 1 ? live_.now : section == 2 ? live_.will : live_.once);
    case ChannelKind::Album: return count(rowsOf(channel));
    default:
        if (section == 0) return hasPictures ? 1 : 0;
        if (section == 1) return count(topListOf(channel));
        return count(rowsOf(channel));
    }
}

std::shared_ptr<UITableViewCell> NewsViewController::carouselCell(UITableView& tableView, long channel)
{
    // Looks for a carousel row first and builds one only if none can be reused, so the delegate is
    // set once and only the pictures are refilled each time.
    auto cell = std::dynamic_pointer_cast<LegacyCarouselCell>(tableView.dequeueReusableCellWithIdentifier("cell"));
    if (!cell) {
        cell = UITableViewCell::withStyle<LegacyCarouselCell>(UITableViewCellStyleDefault, "cell");
        cell->carousel = UIView::make<HHCyclicImageView>(CGRect{0, 0, screenWidth(), 160 * legacyHomeS()});
        cell->carousel->delegate = std::dynamic_pointer_cast<HHCylicImageViewDelegate>(shared_from_this());
        cell->contentView()->addSubview(cell->carousel);
    }
    const Json& pictures = picturesOf(channel);
    cell->carousel->setHidden(pictures.empty());
    if (!pictures.empty()) {
        // The carousel receives the whole records, not only their addresses, because a tap hands
        // the record back to cyclicImageViewSelectIndex.
        cell->carousel->setImageURLArray(std::vector<Json>(pictures.begin(), pictures.end()));
        cell->carousel->setAutoSrollerTimerInterval(kLegacyHomeAdInterval);
        // Only the headline carousel moves by itself, at the 3-second interval set above.
        cell->carousel->setAutoSroller(channelIdAt(channel) == nw::news::legacy::kHeadlineChannel);
    }
    return cell;
}

std::shared_ptr<UITableViewCell> NewsViewController::newsCell(UITableView& tableView, long channel,
                                                              const NSIndexPath& indexPath)
{
    const Json& rows = rowsOf(channel);
    const Json* row = objectAtIndex(rows, static_cast<std::size_t>(indexPath.row));
    // A row index beyond the list gets a blank cell, since a table view cannot accept a null one.
    if (!row) return UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "empty");
    // Picture sets are tested before the ad, so one in row 1 keeps its own cell and no ad appears.
    // heightForRowAtIndexPath tests in the same order; changing one alone would give cells the
    // wrong height.
    if (integerValue(objectForKey(*row, "articletype")) == 10) {
        auto cell = legacyHomeDequeue<TQAtlasForThreePictureCell>(tableView, "atlasCell1");
        const Json* pictures = objectForKey(*row, "breviaryimges");
        if (pictures && pictures->is_string()) cell->fillPictures(pictures->get<std::string>(), "list_default");
        cell->titleLabel->setText(legacyHomeText(*row, "tlilte"));
        cell->setIsReaded(nw::boolValue(objectForKey(*row, "isReaded_tq_tq_tq")));
        return cell;
    }
    // The ad does not take a row of its own: this cell shows record 1 together with the ads. Row
    // numbers therefore stay equal to record indexes, which the tap handling depends on.
    if (indexPath.row == 1 && channelIdAt(channel) == nw::news::legacy::kHeadlineChannel && !ADArray.empty()) {
        auto cell = legacyHomeDequeue<TQADNewsCell>(tableView, "newsCell1");
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        cell->refershOptional(row);
        cell->adVie()->adCellLoadData(ADArray);
        std::weak_ptr<NewsViewController> weak = sharedAs<NewsViewController>();
        cell->adVie()->toucheAdWithBlock([weak](const Json& ad) {
            auto self = weak.lock();
            if (!self) return;
            const std::string url = legacyHomeText(ad, "url");
            if (url.empty()) return;
            // The prefix "http" also covers "https". Any other address is treated as a jump inside
            // the app and goes to pushTyep; an empty one was dropped before.
            if (url.rfind("http", 0) != 0) return self->pushTyep(url);
            // Two different web screens are used: a nonzero "isshowhead" selects RQWebView with
            // type 1, zero or a missing value the plain WebViewController.
            if (integerValue(objectForKey(ad, "isshowhead")) != 0)
                self->open("RQWebView", {{"type", 1}, {"OutUrl", url}});
            else
                self->open("WebViewController", {{"URL", url}});
        });
        return cell;
    }
    auto cell = legacyHomeDequeue<TQNewsCell>(tableView, "newsCell");
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    cell->refersh(*row);
    return cell;
}

std::shared_ptr<UITableViewCell> NewsViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                           const NSIndexPath& indexPath)
{
    const long channel = channelOf(tableView);
    const auto kind = nw::news::legacy::kindOfChannel(channelIdAt(channel));
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (kind == ChannelKind::Live) {
        // Section 0 is the carousel; the three groups follow as sections 1 to 3, and the same
        // choice between them is made again when a row is tapped.
        if (indexPath.section == 0) return carouselCell(tableView, channel);
        auto cell = legacyHomeDequeue<LiveCell>(tableView, "LiveCell");
        // Running lives carry the "on-live" mark, announced ones "begin", past ones "over".
        cell->setMarkImg(indexPath.section == 1 ? 2 : indexPath.section == 2 ? 0 : 1);
        const Json& list = indexPath.section == 1 ? live_.now : indexPath.section == 2 ? live_.will : live_.once;
        if (const Json* record = objectAtIndex(list, row)) cell->setCellUI(*record);
        return cell;
    }
    if (kind == ChannelKind::Media) {
        const Json* record = objectAtIndex(mediaListArray, static_cast<std::size_t>(indexPath.section));
        const Json* items = record ? objectForKey(*record, "information") : nullptr;
        const Json* item = items ? objectAtIndex(*items, row) : nullptr;
        // A missing item becomes an empty object, so the text lookups below give empty strings and
        // the text row is chosen.
        const Json value = item ? *item : Json::object();
        // An item with a picture is the information row of the institution pages, which their
        // library offers through the row registry; the text row shows the others.
        if (legacyHomeText(value, "indeximg").rfind("http", 0) == 0)
            return nw::RowRegistry::row(kLegacyHomePictureRow, tableView,
                                        nw::RowRequest{"isAffairCell1", value, {{"fill", "refershCell1"}}, {}});
        auto cell = legacyHomeDequeue<NOPictureCell>(tableView, "isAffairCell");
        cell->refershCell1(value);
        return cell;
    }
    if (kind == ChannelKind::Album) {
        auto cell = NewsPhotosCell::cellWithTableView(tableView);
        const Json* record = objectAtIndex(rowsOf(channel), row);
        const Json value = record ? *record : Json::object();
        cell->setTitleLabelString(legacyHomeText(value, "albumTitle"));
        // The cover field holds several addresses in one string, so "a,b" is cut into two
        // pictures.
        cell->setImagesArrayUrl(nw::news::legacy::splitAtComma(legacyHomeText(value, "CoverImageUrl")));
        return cell;
    }
    if (indexPath.section == 0) return carouselCell(tableView, channel);
    if (indexPath.section == 1) {
        // Section 1 means different things: in a gallery it holds the channel's rows, in the news
        // kinds the short top list.
        if (kind == ChannelKind::Gallery) {
            auto cell = legacyHomeDequeue<TQAtlasCell>(tableView, "atlasCell");
            if (const Json* record = objectAtIndex(rowsOf(channel), row)) cell->refershCell(*record);
            return cell;
        }
        auto cell = legacyHomeDequeue<TQSortCell>(tableView, "sortCell");
        const Json* record = objectAtIndex(topListOf(channel), row);
        const Json value = record ? *record : Json::object();
        cell->setMarkInteger(integerValue(objectForKey(value, "articletype")));
        cell->titleLabel->setText(legacyHomeText(value, "tlilte"));
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        return cell;
    }
    return newsCell(tableView, channel, indexPath);
}

// ---- UITableViewDelegate

std::optional<CGFloat> NewsViewController::heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    const long channel = channelOf(tableView);
    const CGFloat S = legacyHomeS();
    const auto kind = nw::news::legacy::kindOfChannel(channelIdAt(channel));
    // Collapses the carousel row when there are no pictures, matching the hidden carousel in
    // carouselCell.
    const CGFloat carousel = picturesOf(channel).empty() ? 0 : 160 * S;
    switch (kind) {
    case ChannelKind::Gallery: return indexPath.section == 0 ? carousel : 200;
    case ChannelKind::Album: return 180;
    case ChannelKind::Live: return indexPath.section == 0 ? carousel : 60 * S + 10;
    // Measures by building the real cell, so every height query fills one. cellForRowAtIndexPath
    // must therefore never ask for a row height itself, or the two would call each other without
    // end.
    case ChannelKind::Media: {
        // The text row reports its height; a registered picture row is sized to its content.
        auto cell = cellForRowAtIndexPath(tableView, indexPath);
        if (auto text = std::dynamic_pointer_cast<NOPictureCell>(cell)) return static_cast<CGFloat>(text->cellHeigh());
        return cell ? cell->frame().size.height : 0;
    }
    default: break;
    }
    if (indexPath.section == 0) return carousel;
    if (indexPath.section == 1) return nw::isLargePhoneScreen() ? 44 : 40;
    if (indexPath.section != 2) return 0;
    const Json* row = objectAtIndex(rowsOf(channel), static_cast<std::size_t>(indexPath.row));
    // The order repeats the one in newsCell. At scale 1 the heights are 115 for a picture set, 160
    // for the row with the ad and 80 for plain news; at 1.171875 they are 128.75, 170.3125 and
    // 90.3125.
    if (row && integerValue(objectForKey(*row, "articletype")) == 10) return 80 * S + 35;
    if (indexPath.row == 1 && kind == ChannelKind::Headline && !ADArray.empty()) return 60 * S + 100;
    return 60 * S + 20;
}

std::optional<CGFloat> NewsViewController::heightForHeaderInSection(UITableView& tableView, long section)
{
    switch (nw::news::legacy::kindOfChannel(channelIdAt(channelOf(tableView)))) {
    case ChannelKind::Live:
        if (section == 0) return 0;
        // A live group without rows gets height 0, so its title does not stand over an empty
        // space.
        return numberOfRowsInSection(tableView, section) > 0 ? 30 : 0;
    case ChannelKind::Media: return 35;
    default: return 0;
    }
}

std::shared_ptr<UIView> NewsViewController::viewForHeaderInSection(UITableView& tableView, long section)
{
    const CGFloat W = screenWidth();
    const auto kind = nw::news::legacy::kindOfChannel(channelIdAt(channelOf(tableView)));
    if (kind == ChannelKind::Live && section >= 1 && section <= 3) {
        auto header = UIView::make<UIView>(CGRect{0, 0, W, 30});
        header->setBackgroundColor(UIColor::colorWithHexString(kLegacyHomeBackground));
        // Section 0 has no title, so section 1 reads headArray entry 0 and section 3 entry 2. The
        // range test above keeps the index within these three.
        auto label = Unit::createLable(CGRect{20, 5, 200, 20}, headArray[static_cast<std::size_t>(section - 1)], 14);
        label->setBackgroundColor(UIColor::clearColor());
        label->textColor = UIColor::colorWithHexString(kLegacyHomeRed);
        header->addSubview(label);
        auto line = UIView::make<UIView>(CGRect{0, 29, W, 1});
        line->setBackgroundColor(UIColor::colorWithHexString(kLegacyHomeLine));
        header->addSubview(line);
        return header;
    }
    if (kind != ChannelKind::Media) return nullptr;
    const Json* record = objectAtIndex(mediaListArray, static_cast<std::size_t>(section));
    auto header = UIView::make<UIView>(CGRect{0, 0, W, 35});
    header->setBackgroundColor(UIColor::whiteColor());
    // The tag marks which institution the header stands for; the tap below does not read it, but
    // carries its own copy of the section.
    header->tag = kMediaHeaderTag + section;
    auto mark = UIView::make<UIImageView>(CGRect{0, 5, 5, 25});
    mark->setImage(UIImage::imageNamed("top_biaoqian"));
    mark->setBackgroundColor(UIColor::colorWithHexString(kLegacyHomeRed));
    auto label = nw::news::rowLabel(UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 17 : 16),
                                    UIColor::colorWithHexString("#8C8C8C"));
    label->setFrame(CGRect{15, 7.5, W - 40, 20});
    label->setText(record ? description(objectForKey(*record, "name")) : std::string());
    auto arrow = UIView::make<UIImageView>(CGRect{W - 26, 12, 6, 10});
    arrow->setImage(UIImage::imageNamed("arrow"));
    auto line = UIView::make<UIView>(CGRect{15, 34, W, 1});
    line->setBackgroundColor(UIColor::colorWithHexString(kLegacyHomeLine));
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{mark, label, arrow, line}) header->addSubview(view);
    // The section is captured when the header is built, and the list may have been replaced by the
    // time of the tap. dingyueDetail looks the record up again and does nothing if it is gone.
    auto tap = UIGestureRecognizer::make<UITapGestureRecognizer>(
        [weak = std::weak_ptr<NewsViewController>(sharedAs<NewsViewController>()),
         section](const std::shared_ptr<UIGestureRecognizer>&) {
        if (auto self = weak.lock()) self->dingyueDetail(section);
    });
    header->addGestureRecognizer(tap);
    return header;
}

void NewsViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // Reloading drops the selection, so the tapped row does not stay highlighted when the user
    // comes back.
    tableView.reloadData();
    const long channel = channelOf(tableView);
    const auto kind = nw::news::legacy::kindOfChannel(channelIdAt(channel));
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (kind == ChannelKind::Gallery || kind == ChannelKind::Album) {
        const Json* record = objectAtIndex(rowsOf(channel), row);
        if (!record) return;
        const std::string veer = legacyHomeText(*record, "veer");
        // A record with its own link follows that link in place of opening the picture set.
        if (!veer.empty()) return jump(veer);
        return open("TQAtlasDetailViewController", {{"dataDictionary", *record}});
    }
    if (kind == ChannelKind::Media) {
        const Json* record = objectAtIndex(mediaListArray, static_cast<std::size_t>(indexPath.section));
        const Json* items = record ? objectForKey(*record, "information") : nullptr;
        const Json* item = items ? objectAtIndex(*items, row) : nullptr;
        if (item) open("TopDetailTabViewController", {{"detailType", 10}, {"dataDic", *item}});
        return;
    }
    if (kind == ChannelKind::Live && indexPath.section >= 1) {
        const Json& list = indexPath.section == 1 ? live_.now : indexPath.section == 2 ? live_.will : live_.once;
        const Json* record = objectAtIndex(list, row);
        if (!record) return;
        // A live record carries its mode in "LiveModel", compared as the text "1". The top list
        // below uses "livemodel" and compares a number, so the two tests cannot be swapped.
        const bool sports = nw::isEqualToString(objectForKey(*record, "LiveModel"), "1");
        return open(sports ? "LivingSportsViewController" : "LivingViewController", {{"dataDic", *record}});
    }
    if (indexPath.section == 1) {
        const Json* record = objectAtIndex(topListOf(channel), row);
        if (!record) return;
        const std::int64_t mark = integerValue(objectForKey(*record, "articletype"));
        // In the top list the type decides before the link: a live, topic or picture set with a
        // "veer" value still opens its own page, and the link counts only for the remaining types.
        if (mark == 5) {
            if (integerValue(objectForKey(*record, "livemodel")) == 1)
                return open("LivingSportsViewController", {{"dataDic", *record}});
            return open("ZhiBoDetailVC", {{"pushLiveID", legacyHomeText(*record, "connectid")}, {"isSquare", "1"}});
        }
        if (mark == 11 || mark == 3) return open("TQNewsSpecialTopicViewController1", {{"dataDictionary", *record}});
        if (mark == 10) return open("TQAtlasDetailViewController", {{"dataDictionary", *record}});
        const std::string veer = legacyHomeText(*record, "veer");
        if (!veer.empty()) return jump(veer);
        return open("NVRNewsDetailViewController", {{"newsDictionary", *record}});
    }
    // The carousel row of section 0 also ends here, since its pictures report their taps through
    // cyclicImageViewSelectIndex.
    if (indexPath.section != 2) return;
    const Json* record = objectAtIndex(rowsOf(channel), row);
    if (!record) return;
    const std::int64_t mark = integerValue(objectForKey(*record, "articletype"));
    // In the paged rows only picture sets come before the link. A row of type 5 with a "veer"
    // value follows the link here, while the same record in the top list would open the live page.
    if (mark == 10) return open("TQAtlasDetailViewController", {{"dataDictionary", *record}});
    const std::string veer = legacyHomeText(*record, "veer");
    if (!veer.empty()) return jump(veer);
    if (mark == 5)
        return open("ZhiBoDetailVC", {{"pushLiveID", legacyHomeText(*record, "connectid")}, {"isSquare", "1"}});
    if (mark == 11 || mark == 3) return open("TQNewsSpecialTopicViewController1", {{"dataDictionary", *record}});
    // Made by hand instead of through open, because the callback has to be attached before the
    // screen is pushed.
    auto article = nw::ScreenRegistry::make("NVRNewsDetailViewController", {{"newsDictionary", *record}});
    if (!article) return;
    // The article reports a read back: the row's count grows by one.
    const std::string key = keyAt(channel);
    std::weak_ptr<NewsViewController> weak = sharedAs<NewsViewController>();
    if (auto callbacks = std::dynamic_pointer_cast<nw::news::legacy::CallbackScreen>(article))
        callbacks->setCallback("backRefresh", [weak, key, row, channel](const Json&) {
        auto self = weak.lock();
        if (!self) return;
        // Tests for the key first, since operator[] would create an entry for a missing one.
        Json* rows = self->dataMutableDictionary.contains(key) ? &self->dataMutableDictionary[key] : nullptr;
        // A refresh may have shortened the list while the article was open, so the row is checked
        // against the current size. The count is kept as text: "7" becomes "8".
        if (!rows || !rows->is_array() || row >= rows->size()) return;
        (*rows)[row]["clickNum"] = std::to_string(integerValue(objectForKey((*rows)[row], "clickNum")) + 1);
        if (auto table = self->tableAt(channel)) table->reloadData();
    });
    push(article);
}

// Decides by the type alone and does not look at "veer". The position is ignored, as the record
// that comes with it is enough to open the page.
void NewsViewController::cyclicImageViewSelectIndex(long, const Json& dataDictionary)
{
    const std::int64_t mark = integerValue(objectForKey(dataDictionary, "articletype"));
    if (mark == 5) return open("LivingViewController", {{"dataDic", dataDictionary}});
    if (mark == 10) return open("TQAtlasDetailViewController", {{"dataDictionary", dataDictionary}});
    if (mark == 11 || mark == 3) return open("TQNewsSpecialTopicViewController1", {{"dataDictionary", dataDictionary}});
    open("NVRNewsDetailViewController", {{"newsDictionary", dataDictionary}});
}

// ---- opening targets

void NewsViewController::push(const std::shared_ptr<UIViewController>& screen)
{
    auto navigation = navigationController();
    // Accepts a null screen, so open can pass on whatever the registry returns; an unknown class
    // name then simply leaves the user where they are.
    if (!screen || !navigation) return;
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, true);
}

void NewsViewController::openMemberCentre() { open("AdminViewController", Json::object()); }

void NewsViewController::open(const std::string& className, const Json& arguments)
{
    push(nw::ScreenRegistry::make(className, arguments));
}

void NewsViewController::jump(const std::string& link)
{
    if (link.empty()) return;
    // Web links open with type 0, whereas the ad cell uses type 1 for the same screen. Everything
    // else is handed to pushTyep as a jump inside the app.
    if (link.rfind("http", 0) == 0) return open("RQWebView", {{"type", 0}, {"OutUrl", link}});
    pushTyep(link);
}

void NewsViewController::pushTyep(const std::string& jumpText)
{
    auto target = nw::news::legacy::legacyJumpTarget(jumpText);
    // An unknown target is logged and nothing opens, so new link forms sent by the server do not
    // disturb the list.
    if (!target) {
        NSLog("legacy news: a jump without a known target: %s", jumpText.c_str());
        return;
    }
    std::shared_ptr<UIViewController> screen;
    // The login page is made through LoginScreen; all other targets come from the registry with
    // the arguments found in the link.
    if (target->className == "LoginViewController") screen = nw::LoginScreen::make();
    else screen = nw::ScreenRegistry::make(target->className, target->arguments);
    auto navigation = navigationController();
    if (!screen || !navigation) return;
    // Each target decides for itself whether the tab bar is hidden, which is why push, which hides
    // it every time, is not used here.
    screen->hidesBottomBarWhenPushed = target->hidesBottomBar;
    navigation->pushViewController(screen, true);
}

void NewsViewController::dingyueDetail(long section)
{
    const Json* record = objectAtIndex(mediaListArray, static_cast<std::size_t>(section));
    if (!record) return;
    std::weak_ptr<NewsViewController> weak = sharedAs<NewsViewController>();
    const nw::ScreenBlocks::Block reload = [weak](const Json&) {
        // Refreshes the channel that is current when the block runs, which need not be the one
        // shown when the page was opened.
        if (auto self = weak.lock()) self->refershData(self->currentIndex_);
    };
    auto screen = nw::ScreenBlocks::make("SubscribeDetailViewController", {{"dataDic", *record}}, {{"block", reload}});
    if (!screen) return;
    push(screen);
}

namespace nw::news::legacy {

// Has to run before any of these screens is opened by name, since open and mustShowAddColumnView
// find them only through the registry. Each factory builds a new screen for every request.
void registerLegacyScreens()
{
    registerColumnListScreens();
    registerColumnPage();
    registerMainNewsScreen();
    registerOfflineDownload();
    registerLegacyRows();
    ScreenRegistry::registerScreen("TQMyCustomViewController", [](const Json& arguments) {
        auto editor = UIViewController::make<TQMyCustomViewController>();
        // Copies the list only if it really is an array; otherwise the editor keeps its own
        // default.
        if (const Json* list = objectForKey(arguments, "array"); list && list->is_array()) editor->array = *list;
        return editor;
    });
    ScreenRegistry::registerScreen("NewsViewController", [](const Json& arguments) {
        auto screen = UIViewController::make<NewsViewController>();
        const Json* column = objectForKey(arguments, "str");
        // Set before the screen is handed out, because the bar, the pager frame and the news calls
        // all read str. description also accepts a numeric id; without a value the screen is the
        // home.
        if (column && !column->is_null()) screen->str = description(column);
        return screen;
    });
}

}  // namespace nw::news::legacy
