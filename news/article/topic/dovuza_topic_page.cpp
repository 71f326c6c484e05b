/*
 * Shows one topic as a table: a header with the topic's picture and column tags, then a section
 * for each column with its news as rows. A request by connectId brings the topic, which is stored
 * together with its column names, and header and table are then filled from that stored state. Row
 * counts, cells, heights and taps read the news through one lookup, so a row index means the same
 * item everywhere. Rows and the header picture lead to other screens, while a tag only moves the
 * table to its column.
 */
#include "news/article/topic/dovuza_topic_page.hpp"

#include "app-kit/routing/dovuza_jump_manager.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "news/article/article_replies.hpp"
#include "news/home/cells/dovuza_cell.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/list_load_state.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {

constexpr CGFloat kTopicPageBarHeight = 64;
constexpr CGFloat kTopicSectionHeight = 46;
constexpr CGFloat kTopicStripHeight = 6;
// Mark and title share a centre line: 18.5 + 15 / 2 = 26 and 16 + 20 / 2 = 26, which is also the
// middle of the space between the strip (6) and the bottom of the section header (46).
constexpr CGRect kTopicMarkFrame{{10, 18.5}, {8, 15}};
constexpr CGRect kTopicSectionLabelFrame{{26, 16}, {200, 20}};
constexpr double kTopicHudLimit = 3.0;
constexpr const char* kTopicBarTitle = "专题";
constexpr const char* kTopicBarColour = "#909090";
constexpr CGFloat kTopicBarTitleSize = 19;
constexpr const char* kTopicStripColour = "#f4f4f4";
constexpr const char* kTopicMarkColour = "#e60006";
constexpr const char* kTopicLoading = "加载中";

// The list cell shows a DOVuza, so the fields it displays are copied into one. The link fields are
// not copied; a tap goes back to the topic's own item for them.
std::shared_ptr<DOVuza> topicRowRecord(const QJTopicNewsItem& item)
{
    auto row = std::make_shared<DOVuza>();
    row->newsid = item.newsid;
    row->articletype = item.articletype;
    row->tlilte = item.cellphonetlilte;
    row->breviaryimges = item.breviaryimges;
    row->clickNum = item.clickNum;
    row->updatetime = item.updatetime;
    return row;
}

}  // namespace

// Must run before the view loads, because viewDidLoad already requests the topic with this id.
void DOVuzaSpecialTopicViewController::initWithConnectId(std::int64_t id)
{
    init();
    connectId = id;
}

void DOVuzaSpecialTopicViewController::viewDidLoad()
{
    QJBackViewController::viewDidLoad();
    setCenterTitle(kTopicBarTitle);
    setCenterTitleColor(UIColor::colorWithHexString(kTopicBarColour));
    setCenterTitleSize(kTopicBarTitleSize);
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat W = screen.size.width, H = screen.size.height;
    tableView = UITableView::withStyle(CGRectMake(0, kTopicPageBarHeight, W, H - kTopicPageBarHeight),
                                       UITableViewStylePlain);
    tableView->setDataSource(sharedAs<UITableViewDataSource>());
    tableView->setDelegate(sharedAs<UITableViewDelegate>());
    tableView->separatorInset = UIEdgeInsetsZero;
    tableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    std::weak_ptr<DOVuzaSpecialTopicViewController> weak = sharedAs<DOVuzaSpecialTopicViewController>();
    // Pulling the table down runs the same initData as the first load, so both share one reply
    // handler.
    tableView->setRefreshHeader(QJRefreshProvider::sharedInstance().headerGifWithTarget(
        shared_from_this(), "initData", nw::weakCall(weak, &DOVuzaSpecialTopicViewController::initData)));
    view()->addSubview(tableView);
    // Starts with no height; initDataCallBack fills it and hands it to the table again.
    header = UIView::make<QJTopicHeader>(CGRectMake(0, 0, W, 0));
    header->delegate = sharedAs<QJTopicHeaderDelegate>();
    tableView->setTableHeaderView(header);
    // Comes last, since the reply handler uses both the table and the header.
    initData();
}

void DOVuzaSpecialTopicViewController::viewWillAppear(bool animated)
{
    QJBackViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

void DOVuzaSpecialTopicViewController::initData()
{
    // firstLoad turns true once a reply has come, so it reads as "has loaded": the loading text
    // shows only before the first reply.
    if (!firstLoad) QJNetworkHUD::showHudTitle(kTopicLoading);
    // Takes the loading text away after three seconds even when no reply has come. The block
    // captures nothing of the page, so it may run after the page is gone.
    dispatch_after(kTopicHudLimit, dispatch_get_main_queue(), [] { QJNetworkHUD::hideHud(); });
    std::weak_ptr<DOVuzaSpecialTopicViewController> weak = sharedAs<DOVuzaSpecialTopicViewController>();
    DOVuzaData::topicWithCollectId(connectId,
                                   nw::weakForward(weak, &DOVuzaSpecialTopicViewController::initDataCallBack));
}

void DOVuzaSpecialTopicViewController::initDataCallBack(const std::optional<DOVuzaData::Records>& records)
{
    // Set for a failed reply too, and the refresh header is ended before the reply is examined, so
    // a failure does not leave it spinning.
    firstLoad = true;
    QJNetworkHUD::hideHud();
    if (auto refresher = tableView->refreshHeader()) refresher->endRefreshing();
    // Only the first record counts. No reply, an empty list and a record of another type all
    // become null and are handled as one failure.
    auto received = records && !records->empty() ? std::dynamic_pointer_cast<QJTopic>(records->front()) : nullptr;
    // A failed or empty reply keeps the topic already shown; with none shown, the reload view.
    if (!received) {
        if (!topic) showReloader();
        return;
    }
    hideReloader();
    topic = received;
    // Emptied first, or every refresh would append the column names once more.
    colArray.clear();
    for (const auto& record : topic->column)
        if (auto column = std::dynamic_pointer_cast<QJTopicColumn>(record)) colArray.push_back(column->columnname);
    header->initDataTitle(topic->projectname, topic->projectimage, colArray, topic->imgtonewsid,
                          topic->imgtonewstitle, topic->imgtonewstype);
    // A table takes the height of its header when the header is set, so it is set again after its
    // content has changed; otherwise the rows could keep their old offset.
    tableView->setTableHeaderView(header);
    tableView->reloadData();
}

void DOVuzaSpecialTopicViewController::showReloader()
{
    // Repeated failures must not stack reload views. The retry handler clears reloader before it
    // calls initData, so another failure can show a fresh one.
    if (reloader) return;
    std::weak_ptr<DOVuzaSpecialTopicViewController> weak = sharedAs<DOVuzaSpecialTopicViewController>();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    nw::showListReloader(
        reloader, view(),
        CGRectMake(0, kTopicPageBarHeight, screen.size.width, screen.size.height - kTopicPageBarHeight),
        nw::reloadRetry(weak, &DOVuzaSpecialTopicViewController::initData));
}

// Resetting the pointer matters as much as the dismissal, because showReloader takes a set pointer
// to mean that the view is up.
void DOVuzaSpecialTopicViewController::hideReloader()
{
    if (!reloader) return;
    reloader->dismiss();
    reloader.reset();
}

// Returns an empty list when there is no topic, the section is out of range or the record is not a
// column, so callers need to check only the row. Records that are not news items are dropped here,
// which shifts the rows after them in the same way for every caller.
std::vector<std::shared_ptr<QJTopicNewsItem>> DOVuzaSpecialTopicViewController::columnNews(long section) const
{
    std::vector<std::shared_ptr<QJTopicNewsItem>> news;
    if (!topic || section < 0 || section >= static_cast<long>(topic->column.size())) return news;
    auto column = std::dynamic_pointer_cast<QJTopicColumn>(topic->column[static_cast<std::size_t>(section)]);
    if (!column) return news;
    for (const auto& record : column->news)
        if (auto item = std::dynamic_pointer_cast<QJTopicNewsItem>(record)) news.push_back(item);
    return news;
}

// ---- UITableViewDataSource

long DOVuzaSpecialTopicViewController::numberOfSectionsInTableView(UITableView&)
{
    return topic ? static_cast<long>(topic->column.size()) : 0;
}

long DOVuzaSpecialTopicViewController::numberOfRowsInSection(UITableView&, long section)
{
    return static_cast<long>(columnNews(section).size());
}

std::shared_ptr<UITableViewCell> DOVuzaSpecialTopicViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                         const NSIndexPath& indexPath)
{
    auto cell = DOVuzaCell::cellWithTableView(table);
    const auto news = columnNews(indexPath.section);
    // A row outside the list still gets a cell, only without a model, because the table has to be
    // given one.
    if (indexPath.row >= 0 && indexPath.row < static_cast<long>(news.size()))
        cell->setModel(topicRowRecord(*news[static_cast<std::size_t>(indexPath.row)]));
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> DOVuzaSpecialTopicViewController::heightForRowAtIndexPath(UITableView& table,
                                                                                 const NSIndexPath& indexPath)
{
    // Builds and fills the row's cell just to ask it for its height, so height and content come
    // from the same code. Each height query therefore costs a whole cell setup.
    auto cell = std::dynamic_pointer_cast<DOVuzaCell>(cellForRowAtIndexPath(table, indexPath));
    return cell ? cell->cellHeight() : 0;
}

std::optional<CGFloat> DOVuzaSpecialTopicViewController::heightForHeaderInSection(UITableView&, long)
{
    return kTopicSectionHeight;
}

std::shared_ptr<UIView> DOVuzaSpecialTopicViewController::viewForHeaderInSection(UITableView&, long section)
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    auto view = UIView::make<UIView>(CGRectMake(0, 0, W, kTopicSectionHeight));
    view->setBackgroundColor(UIColor::whiteColor());
    auto strip = UIView::make<UIView>(CGRectMake(0, 0, W, kTopicStripHeight));
    strip->setBackgroundColor(UIColor::colorWithHexString(kTopicStripColour));
    view->addSubview(strip);
    auto mark = UIView::make<UIView>(kTopicMarkFrame);
    mark->setBackgroundColor(UIColor::colorWithHexString(kTopicMarkColour));
    view->addSubview(mark);
    auto line = UIView::make<UIView>(CGRectMake(0, kTopicSectionHeight - 1, W, 1));
    line->setBackgroundColor(UIColor::colorWithHexString(kTopicStripColour));
    view->addSubview(line);
    auto label = UIView::make<UILabel>(kTopicSectionLabelFrame);
    label->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 17 : 15);
    label->textColor = UIColor::blackColor();
    label->textAlignment = NSTextAlignmentLeft;
    // The name comes from colArray, which is filled with the topic; an index beyond it leaves the
    // label without text.
    if (section >= 0 && section < static_cast<long>(colArray.size()))
        label->setText(colArray[static_cast<std::size_t>(section)]);
    view->addSubview(label);
    return view;
}

void DOVuzaSpecialTopicViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const auto news = columnNews(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(news.size())) return;
    openRow(news[static_cast<std::size_t>(indexPath.row)]);
}

// ---- QJTopicHeaderDelegate

void DOVuzaSpecialTopicViewController::topicImageDidClickedNewsId(std::int64_t newsId, const std::string&,
                                                                  std::int64_t)
{
    // The picture opens an article only for ids from 1 up; 0 or a negative id makes the tap do
    // nothing. The title and type passed along are not used.
    if (newsId >= 1) open(nw::ScreenRegistry::make("DOVuzaDetailViewController", {{"newsId", newsId}}));
}

void DOVuzaSpecialTopicViewController::topicTagItemDidClicked(long index)
{
    // A column without news has no row to go to.
    if (columnNews(index).empty()) return;
    // Selecting the column's first row scrolls that row to the top. A selection made by code does
    // not call didSelectRowAtIndexPath, so no article opens.
    tableView->selectRowAtIndexPath(NSIndexPath::indexPathForRow(0, index), true, UITableViewScrollPositionTop);
}

// ---- the page's own

void DOVuzaSpecialTopicViewController::openRow(const std::shared_ptr<QJTopicNewsItem>& item)
{
    // The jump manager is asked first, and true means it has dealt with the link. Only otherwise
    // is a screen chosen from the item's link type and ids.
    if (DOVuzaJumpManager::jumpConnectWithVc(navigationController(), item->linktype, item->connecturl,
                                             item->connectid, ""))
        return;
    open(nw::news::newsRowScreen(item->linktype, item->connectid, item->newsid, item->cellphonetlilte,
                                 item->breviaryimges));
}

// Accepts null, so callers can pass on a lookup that found no screen. The bottom bar flag is set
// before the push because it is read when the screen is pushed.
void DOVuzaSpecialTopicViewController::open(const std::shared_ptr<UIViewController>& screen)
{
    if (!screen) return;
    screen->hidesBottomBarWhenPushed = true;
    pushViewController(screen);
}

namespace nw::news {

void registerTopicScreen()
{
    ScreenRegistry::registerScreen("DOVuzaSpecialTopicViewController", [](const Json& arguments) {
        auto page = UIViewController::make<DOVuzaSpecialTopicViewController>();
        std::int64_t id = 0;
        // Only a JSON integer is accepted: 12 gives 12, while the text "12" or a missing argument
        // leaves the id at 0.
        if (auto found = arguments.find("connectId"); found != arguments.end() && found->is_number_integer())
            id = found->get<std::int64_t>();
        page->initWithConnectId(id);
        return std::static_pointer_cast<UIViewController>(page);
    });
}

}  // namespace nw::news
