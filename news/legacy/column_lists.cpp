/*
 * Builds two screens of a column in code, one a table of news and the other a grid of sub-columns,
 * and registers both by class name. A registered factory copies the opening arguments into the
 * screen's fields, and viewDidLoad then reads them from there, so the arguments must be in place
 * before the view loads. The news screen keeps its records in one Json array: load changes it when
 * a reply arrives, and the table methods look rows up in it by index. The grid screen sends no
 * request; it draws the array it was given and finds the tapped entry again through the button's
 * tag. Taps lead on by class name through one push helper.
 */
#include "news/legacy/column_lists.hpp"

#include "api/requests/tq_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "news/home/cells/row_look.hpp"
#include "news/legacy/cells/legacy_rows.hpp"
#include "news/legacy/cells/tq_news_cell.hpp"
#include "news/legacy/legacy_lists.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace {

constexpr const char* kColumnListBackground = "#F4F4F4";
constexpr CGFloat kColumnListBar = 64;
// Grid tile j carries the tag 100 + j. The offset keeps tile 0 apart from views whose tag was left
// at the usual default of 0; choose and buttonAt both have to undo or apply the same offset.
constexpr long kMoreFirstTag = 100;

// Turns the bar's left button into a back button with the given pictures, or does nothing if the
// bar has no such button. Both screens call it right after making their bar.
void columnListBack(UIViewController& screen, const std::shared_ptr<KWNavigationBar>& bar, const char* normal,
                    const char* highlighted)
{
    if (!bar->leftBtn) return;
    bar->leftBtn->setHidden(false);
    bar->leftBtn->setBackgroundImage(UIImage::imageNamed(normal), UIControlStateNormal);
    bar->leftBtn->setBackgroundImage(UIImage::imageNamed(highlighted), UIControlStateHighlighted);
    // The screen holds the bar through navBar, so a handler holding the screen strongly could keep
    // both alive for good. A tap after the screen is gone, or while it has no navigation
    // controller, does nothing.
    std::weak_ptr<UIViewController> weak = screen.sharedAs<UIViewController>();
    bar->leftBtn->addTarget(screen.shared_from_this(), "leftBarClicked", [weak](const std::shared_ptr<UIControl>&) {
        auto self = weak.lock();
        if (auto navigation = self ? self->navigationController() : nullptr) navigation->popViewControllerAnimated(true);
    }, UIControlEventTouchUpInside);
}

// Opens a screen by its registered class name. If the registry yields no screen, or the calling
// screen is not inside a navigation controller, the tap has no effect.
void columnListPush(UIViewController& from, const std::string& className, const Json& arguments)
{
    auto screen = nw::ScreenRegistry::make(className, arguments);
    auto navigation = from.navigationController();
    if (screen && navigation) navigation->pushViewController(screen, true);
}

}  // namespace

// ---- NewsListViewController

void NewsListViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    hidesBottomBarWhenPushed = true;
    view()->setBackgroundColor(UIColor::colorWithHexString(kColumnListBackground));
    const CGFloat W = nw::news::screenWidth();
    navBar = UIView::make<KWNavigationBar>(CGRect{0, 0, W, kColumnListBar});
    columnListBack(*this, navBar, "back_btn_white", "back_btn_white_h");
    view()->addSubview(navBar);
    // The table takes what the bar leaves over: a view 568 high gives a table 504 high, starting
    // at 64.
    myTableView = UITableView::withStyle<PullTableView>(
        CGRect{0, kColumnListBar, W, view()->frame().size.height - kColumnListBar}, UITableViewStylePlain);
    myTableView->setBackgroundColor(UIColor::colorWithHexString(kColumnListBackground));
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    // The interfaces are reached by a dynamic cast from the object's shared pointer. Dropping one
    // of them from the class would still compile here but hand the table a null pointer.
    myTableView->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
    myTableView->setDelegate(std::dynamic_pointer_cast<UIScrollViewDelegate>(shared_from_this()));
    myTableView->setPullDelegate(std::dynamic_pointer_cast<PullTableViewDelegate>(shared_from_this()));
    myTableView->setPullLastRefreshDate(NSDate::date());
    view()->addSubview(myTableView);
    // This comes last because load and its reply handler both use myTableView, which must exist by
    // then.
    load(1, false);
}

void NewsListViewController::load(std::int64_t page, bool more)
{
    // Two different things share a name: "pageSize" in the request is the number of records
    // wanted, while the field pageSize set further down is the number of the last page taken in.
    const Json parameters = {{"gallery", "2"}, {"coulmntype", newsId}, {"istop", "0"}, {"iscommend", "0"},
                             {"pageSize", nw::news::legacy::kPageSize}, {"pageIndex", page}};
    TQTool::showHud(view(), "正在加载数据", true);
    // The reply may arrive after the screen has been closed; the weak pointer lets the handler
    // notice that and stop.
    std::weak_ptr<NewsListViewController> weak = sharedAs<NewsListViewController>();
    TQHTTPRequest::post(parameters, "get.news.list", "Method",
                        [weak, page, more](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self) return;
        if (error || !TQTool::checkData(reply)) {
            TQTool::showMessage(self->view());
            return;
        }
        const Json& records = reply["data"];
        // A first page replaces the whole list even when it is empty, so a refresh can clear the
        // table, and counting starts again at page 1. An empty further page leaves the list and
        // the page number alone: at page 3 the next pull asks for 4 again.
        if (!more) {
            self->dataArray = records;
            self->pageSize = 1;
        } else if (!records.empty()) {
            self->dataArray = nw::news::legacy::appendUnseen(self->dataArray, records);
            // The page number moves on whenever records came, even if appendUnseen found nothing
            // new among them, so the next pull asks for the following page and not for the same
            // one.
            self->pageSize = page;
        }
        self->myTableView->reloadData();
    });
    myTableView->setPullTableIsRefreshing(false);
    myTableView->setPullTableIsLoadingMore(false);
    TQTool::hideHud(view(), true);
}

long NewsListViewController::numberOfRowsInSection(UITableView&, long)
{
    // dataArray is taken from the reply as it came, so a value that is not an array is counted as
    // no rows.
    return static_cast<long>(dataArray.is_array() ? dataArray.size() : 0);
}

std::shared_ptr<UITableViewCell> NewsListViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                               const NSIndexPath& indexPath)
{
    const Json* row = nw::objectAtIndex(dataArray, static_cast<std::size_t>(indexPath.row));
    // Rows with articletype 10 use the three-picture cell. The two cell classes need separate
    // reuse names, so that a cell dequeued for one kind is not one made for the other. A row that
    // cannot be found falls to the plain news cell.
    if (row && nw::integerValue(nw::objectForKey(*row, "articletype")) == 10) {
        auto cell = tableView.dequeueOrMakeCell<TQAtlasForThreePictureCell>("atlasCell");
        cell->loadDataForUpdate(dataArray, indexPath);
        return cell;
    }
    auto cell = tableView.dequeueOrMakeCell<TQNewsCell>("newsCell");
    cell->loadDataForUpdate(dataArray, indexPath);
    return cell;
}

// Uses the same articletype test as cellForRowAtIndexPath, and the two must stay in step or a cell
// gets the wrong height. On a tall screen the base grows with the screen height over 568: at 667,
// 80 becomes about 94 and 115 about 135.
std::optional<CGFloat> NewsListViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const Json* row = nw::objectAtIndex(dataArray, static_cast<std::size_t>(indexPath.row));
    const CGFloat base = row && nw::integerValue(nw::objectForKey(*row, "articletype")) == 10 ? 115 : 80;
    return nw::news::isTallScreen() ? base * nw::news::screenHeight() / 568 : base;
}

void NewsListViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const Json* row = nw::objectAtIndex(dataArray, static_cast<std::size_t>(indexPath.row));
    if (!row) return;
    tableView.reloadData();
    const std::int64_t mark = nw::integerValue(nw::objectForKey(*row, "articletype"));
    // The argument key differs with the target screen and is looked up by name there, so its
    // spelling is part of the contract. Kinds other than 10, 5 and 11 open the ordinary news
    // detail.
    if (mark == 10) return columnListPush(*this, "TQAtlasDetailViewController", {{"dataDictionary", *row}});
    if (mark == 5) return columnListPush(*this, "TQInterviewViewController", {{"stuioDictionary", *row}});
    if (mark == 11) return columnListPush(*this, "TQNewsSpecialTopicViewController1", {{"dataDictionary", *row}});
    columnListPush(*this, "NVRNewsDetailViewController", {{"newsDictionary", *row}});
}

// ---- MoreChannelViewController

void MoreChannelViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    hidesBottomBarWhenPushed = true;
    view()->setBackgroundColor(UIColor::colorWithHexString(kColumnListBackground));
    const CGFloat W = nw::news::screenWidth();
    navBar = UIView::make<KWNavigationBar>(CGRect{0, 0, W, kColumnListBar});
    columnListBack(*this, navBar, "back_btn_black", "back_btn_black_h");
    if (navBar->titleLable) {
        navBar->titleLable->setHidden(false);
        navBar->titleLable->setText("更多");
    }
    view()->addSubview(navBar);
    titleLabe = nw::news::rowLabel(UIFont::boldSystemFontOfSize(18), UIColor::colorWithHexString("#E60006"));
    titleLabe->setFrame(CGRect{12.5, kColumnListBar + 15, 200, 20});
    titleLabe->setText(title);
    view()->addSubview(titleLabe);
    // The heading ends at 64 + 15 + 20 = 99, which puts the line at 111 and the first row of tiles
    // at 124.
    const CGFloat headingBottom = kColumnListBar + 15 + 20;
    auto line = UIView::make<UIView>(CGRect{0, headingBottom + 12, W, 1});
    line->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    view()->addSubview(line);
    std::weak_ptr<MoreChannelViewController> weak = sharedAs<MoreChannelViewController>();
    for (std::size_t j = 0; dataArray.is_array() && j < dataArray.size(); ++j) {
        // Three tiles to a row: j = 4 gives row 1, place 1, so its left edge is scaledX(12.5) +
        // scaledX(100) and its top 124 + 55 = 179. Widths and the horizontal step scale with the
        // screen, the row step of 55 does not.
        const long i = static_cast<long>(j / 3), k = static_cast<long>(j % 3);
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRect{nw::news::scaledX(12.5) + static_cast<CGFloat>(k) * nw::news::scaledX(100),
                                headingBottom + 25 + static_cast<CGFloat>(i) * 55, nw::news::scaledX(95),
                                nw::news::scaledY(41)});
        button->setTitle(nw::description(nw::objectForKey(dataArray[j], "mobilecolumnname")), UIControlStateNormal);
        button->titleLabel()->font = UIFont::systemFontOfSize(nw::news::scaledX(12));
        button->titleLabel()->numberOfLines = 2;
        button->setTitleColor(UIColor::colorWithHexString("#8C8C8C"), UIControlStateNormal);
        button->setBackgroundImage(UIImage::imageNamed("rec_btn_bg.png"), UIControlStateNormal);
        button->setBackgroundImage(UIImage::imageNamed("rec_btn_bg_h.png"), UIControlStateHighlighted);
        button->setBackgroundColor(UIColor::whiteColor());
        button->tag = static_cast<long>(j) + kMoreFirstTag;
        // The handler passes the tag on, and choose turns it back into an index; no entry is
        // copied into the button.
        button->addTarget(shared_from_this(), "choose:", [weak](const std::shared_ptr<UIControl>& sender) {
            if (auto self = weak.lock()) self->choose(sender->tag);
        }, UIControlEventTouchUpInside);
        view()->addSubview(button);
    }
}

std::shared_ptr<UIButton> MoreChannelViewController::buttonAt(long index) const
{
    // The cast is there because this method is const while the view lookup is not. An index
    // without a tile, or a tag that belongs to something other than a button, gives null.
    return std::dynamic_pointer_cast<UIButton>(const_cast<MoreChannelViewController*>(this)->view()->viewWithTag(index + kMoreFirstTag));
}

void MoreChannelViewController::choose(long tag)
{
    // Tag 104 leads to entry 4. Tags below 100 are held at 0, since a negative difference would
    // turn into a huge unsigned index; an index past the end finds no entry and the tap is
    // dropped.
    const Json* entry = nw::objectAtIndex(dataArray, static_cast<std::size_t>(std::max<long>(tag - kMoreFirstTag, 0)));
    if (!entry) return;
    columnListPush(*this, "SellerListViewController", {{"dataDic", *entry}, {"isChoose", isChoose.empty() ? "1" : isChoose}});
}

namespace nw::news::legacy {

// Has to run before either screen can be opened by name. Arguments that are absent or of the wrong
// type leave the field's default in place.
void registerColumnListScreens()
{
    ScreenRegistry::registerScreen("NewsListViewController", [](const Json& arguments) {
        auto screen = UIViewController::make<NewsListViewController>();
        // Unlike the arguments of the other screen, the id may be of another type than string:
        // description turns a number into text. Only null is turned away.
        if (const Json* id = objectForKey(arguments, "newsId"); id && !id->is_null()) screen->newsId = description(id);
        return screen;
    });
    ScreenRegistry::registerScreen("MoreChannelViewController", [](const Json& arguments) {
        auto screen = UIViewController::make<MoreChannelViewController>();
        if (const Json* list = objectForKey(arguments, "dataArray"); list && list->is_array()) screen->dataArray = *list;
        if (const Json* title = objectForKey(arguments, "title"); title && title->is_string()) screen->title = title->get<std::string>();
        if (const Json* choose = objectForKey(arguments, "isChoose"); choose && choose->is_string()) screen->isChoose = choose->get<std::string>();
        return screen;
    });
}

}  // namespace nw::news::legacy
