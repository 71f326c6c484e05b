/*
 * Searches news, merchants or goods and lists the results page by page. mytype is the centre of
 * the state: it decides the request method in keyString, the word on the scope button, the kind of
 * cell and the screen a row opens. Searching, pulling down and loading more each set pageIndex and
 * moreFlag and then call refreshData(), which fills dataArray. SearchView is the small popup for
 * the scope; it reports the tapped row to chooseScope(), which changes the scope fields together.
 */
#include "search/general/search_view_controller1.hpp"

#include <numbers>

#include "api/requests/tq_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/row_registry.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "news/legacy/cells/tq_news_cell.hpp"
#include "platform/core/date.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace {

// The popup's height in selectType() follows from kPopupRow: three rows of 30 and the 10 points
// left free above the table make 100.
constexpr CGFloat kSearchBarHeight = 64, kPopupRow = 30, kGoodsRow = 80;
constexpr std::size_t kSummaryCut = 28;
// These numbers are also what a caller passes as "mytype" when it opens the screen by name, so
// they cannot be renumbered here alone.
constexpr std::int64_t kScopeGoods = 0, kScopeMerchants = 1, kScopeNews = 2;
constexpr const char* kSearchGrey = "#F4F4F4";

CGSize scopeScreenSize() { return UIScreen::mainScreen()->bounds().size; }

// Popup rows in order: news, merchants, goods.
std::int64_t scopeOfPopupRow(long row)
{
    // Row 0 gives 2, row 1 gives 1 and row 2 gives 0. The mapping depends on the order of
    // SearchView::titles(), so the two have to change together.
    return row == 0 ? kScopeNews : row == 1 ? kScopeMerchants : kScopeGoods;
}

std::string text(const Json& record, const char* key)
{
    // A value that is not a string, such as a number or null, counts as empty and is not
    // converted.
    const Json* value = nw::objectForKey(record, key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace

// ---- SearchView

const std::vector<std::string>& SearchView::titles()
{
    static const std::vector<std::string> words = {"新闻", "商户", "团购"};
    return words;
}

const std::vector<std::string>& SearchView::images()
{
    // Paired with titles() by index. The cell code checks the row against titles() only, so this
    // list must never be the shorter one.
    static const std::vector<std::string> names = {"search_icon01", "search_icon02", "search_icon03"};
    return names;
}

void SearchView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    auto background = UIView::make<UIImageView>(bounds());
    background->setImage(UIImage::imageNamed("search_bg"));
    // An image view ignores touches by default, and the table lies inside it; without this line no
    // row could be tapped.
    background->userInteractionEnabled = true;
    addSubview(background);
    table_ = UITableView::withStyle(CGRectMake(0, 10, frame.size.width, frame.size.height - 10), UITableViewStylePlain);
    table_->setBackgroundColor(UIColor::clearColor());
    table_->separatorStyle = UITableViewCellSeparatorStyleNone;
    table_->setDataSource(sharedAs<UITableViewDataSource>());
    table_->setDelegate(sharedAs<UITableViewDelegate>());
    background->addSubview(table_);
}

long SearchView::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(titles().size()); }

std::shared_ptr<UITableViewCell> SearchView::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier("cell");
    std::shared_ptr<UILabel> label;
    // The label is created once per cell and marked with tag 1. A recycled cell already has it, so
    // it is looked up by that tag; adding another would draw text over text.
    if (!cell) {
        cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "cell");
        cell->setBackgroundColor(UIColor::clearColor());
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        label = UIView::make<UILabel>(CGRectMake(45, 5, frame().size.width - 45, 20));
        label->textColor = UIColor::whiteColor();
        label->font = UIFont::systemFontOfSize(14);
        label->tag = 1;
        cell->contentView()->addSubview(label);
    } else {
        label = std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(1));
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < titles().size()) {
        cell->imageView()->setImage(UIImage::imageNamed(images()[row]));
        if (label) label->setText(titles()[row]);
    }
    return cell;
}

std::optional<CGFloat> SearchView::heightForRowAtIndexPath(UITableView&, const NSIndexPath&) { return kPopupRow; }

void SearchView::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Stays the last step, because the handler set by selectType() removes this popup from the
    // page while it runs.
    if (block) block(indexPath.row);
}

// ---- SearchViewController1

std::string SearchViewController1::scopeWord(std::int64_t type)
{
    // Any value other than goods and merchants reads as news, here and in scopeMethod(), so word
    // and request agree even for an unexpected number.
    return type == kScopeGoods ? "团购" : type == kScopeMerchants ? "商户" : "新闻";
}

std::string SearchViewController1::scopeMethod(std::int64_t type)
{
    return type == kScopeGoods ? "get.goods.list" : type == kScopeMerchants ? "get.merchant.list" : "get.news.list";
}

// The centre was given a plain pointer to this object, so the registration has to end before the
// object does.
SearchViewController1::~SearchViewController1() { NSNotificationCenter::defaultCenter().removeObserver(this); }

void SearchViewController1::viewDidLoad()
{
    UIViewController::viewDidLoad();
    hidesBottomBarWhenPushed = true;
    // Reduces an unknown scope to news before anything uses it. This and keyString must be settled
    // before creatMainUI(), which shows the scope's word and already sends the first request.
    if (mytype != kScopeGoods && mytype != kScopeMerchants) mytype = kScopeNews;
    keyString = scopeMethod(mytype);
    view()->setBackgroundColor(UIColor::colorWithHexString(kSearchGrey));
    navBar = TQBarView::make(CGRectMake(0, 0, scopeScreenSize().width, kSearchBarHeight), "搜索");
    std::weak_ptr<SearchViewController1> weak = sharedAs<SearchViewController1>();
    // The bar belongs to the page, so its handler holds the page weakly to avoid a cycle.
    navBar->myblock = [weak](const std::shared_ptr<UIButton>&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
    };
    view()->addSubview(navBar);
    creatMainUI();
    // Registered after creatMainUI() because the field must exist: passing it as the sender limits
    // the calls to changes in this one field.
    NSNotificationCenter::defaultCenter().addObserver(this, nw::weakCall(weak, &SearchViewController1::textChanged),
                                                      UITextFieldTextDidChangeNotification, searchTextField.get());
}

// Lays out the page from the top down and then loads the first page of results. On a screen 320
// wide the box spans x 8 to 268, the search button 273 to 313, and the text field ends at 55 + 195
// = 250 inside the box. The box runs from y 69 to 98, so the table starts at 103.
void SearchViewController1::creatMainUI()
{
    const CGFloat W = scopeScreenSize().width;
    std::weak_ptr<SearchViewController1> weak = sharedAs<SearchViewController1>();
    searchBox = UIView::make<UIImageView>(CGRectMake(8, kSearchBarHeight + 5, W - 60, 29));
    searchBox->setImage(UIImage::imageNamed("search_box"));
    // The scope button and the text field are subviews of this image view, which would otherwise
    // keep touches from them.
    searchBox->userInteractionEnabled = true;
    view()->addSubview(searchBox);

    selectBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    selectBtn->setFrame(CGRectMake(0, 2, 50, 25));
    selectBtn->setImage(UIImage::imageNamed("search_arrow"), UIControlStateNormal);
    selectBtn->setImage(UIImage::imageNamed("search_arrow"), UIControlStateHighlighted);
    selectBtn->setTitle(scopeWord(mytype), UIControlStateNormal);
    selectBtn->titleLabel()->font = UIFont::systemFontOfSize(14);
    selectBtn->setTitleColor(UIColor::colorWithHexString("#8C8C8C"), UIControlStateNormal);
    selectBtn->contentHorizontalAlignment = UIControlContentHorizontalAlignmentLeft;
    selectBtn->contentVerticalAlignment = UIControlContentVerticalAlignmentCenter;
    // Leaves the arrow a space 50 - 40 - 2 = 8 wide and 25 - 9 - 9 = 7 high at the right end of
    // the button, after the word.
    selectBtn->imageEdgeInsets = UIEdgeInsetsMake(9, 40, 9, 2);
    selectBtn->addTarget(nullptr, "selectType", nw::weakCall(weak, &SearchViewController1::selectType),
                         UIControlEventTouchUpInside);
    searchBox->addSubview(selectBtn);

    searchTextField = Unit::createTextField(CGRectMake(55, 0, W - 125, 29), "请输入您想查找的内容...");
    searchTextField->clearButtonMode = UITextFieldViewModeWhileEditing;
    searchTextField->returnKeyType = UIReturnKeySearch;
    searchTextField->setDelegate(sharedAs<UITextFieldDelegate>());
    searchBox->addSubview(searchTextField);

    const CGRect box = searchBox->frame();
    searchBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    searchBtn->setFrame(CGRectMake(CGRectGetMaxX(box) + 5, box.origin.y, 40, 29));
    searchBtn->layer()->borderWidth = 1;
    searchBtn->layer()->borderColor = UIColor::colorWithHexString("#EEEEEE");
    searchBtn->layer()->cornerRadius = 4;
    searchBtn->titleLabel()->font = UIFont::systemFontOfSize(12);
    searchBtn->setTitle("搜索", UIControlStateNormal);
    searchBtn->setTitleColor(UIColor::colorWithHexString("#E60006"), UIControlStateNormal);
    searchBtn->setTitleColor(UIColor::lightGrayColor(), UIControlStateDisabled);
    // The field starts empty; textChanged() enables the button as soon as it holds text.
    searchBtn->setEnabled(false);
    searchBtn->addTarget(nullptr, "searchDetail", nw::weakCall(weak, &SearchViewController1::searchDetail),
                         UIControlEventTouchUpInside);
    view()->addSubview(searchBtn);

    const CGFloat top = CGRectGetMaxY(box) + 5;
    myTableView = UITableView::withStyle(CGRectMake(0, top, W, view()->frame().size.height - top), UITableViewStylePlain);
    myTableView->setBackgroundColor(UIColor::colorWithHexString(kSearchGrey));
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    myTableView->setDataSource(sharedAs<UITableViewDataSource>());
    myTableView->setDelegate(sharedAs<UITableViewDelegate>());
    // Header and footer sit in a table the page owns, so both get weak calls back to the page.
    auto header = nw::RefreshStateHeader::withRefreshingBlock<nw::RefreshStateHeader>(
        nw::weakCall(weak, &SearchViewController1::pullDown));
    header->lastUpdatedTime = NSDate::date().timeIntervalSince1970();
    myTableView->setRefreshHeader(header);
    myTableView->setRefreshFooter(nw::RefreshBackStateFooter::withRefreshingBlock<nw::RefreshBackStateFooter>(
        nw::weakCall(weak, &SearchViewController1::loadMoreData)));
    view()->addSubview(myTableView);

    // The first request goes out with an empty field, so the page opens with an unfiltered list.
    pageIndex = 1;
    moreFlag = false;
    refreshData();
}

void SearchViewController1::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

void SearchViewController1::viewWillDisappear(bool animated)
{
    UIViewController::viewWillDisappear(animated);
    Unit::statusWithStyle(UIStatusBarStyleLightContent);
}

void SearchViewController1::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    // The keyboard comes up when the page first appears. Once a row has been opened,
    // isPopController stays set, and coming back leaves the results uncovered.
    if (!isPopController && searchTextField) searchTextField->becomeFirstResponder();
}

void SearchViewController1::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    UIViewController::touchesBegan(touches, event);
    view()->endEditing(true);
}

void SearchViewController1::textChanged() { searchBtn->setEnabled(!searchTextField->text().empty()); }

// ---- requests

Json SearchViewController1::parameters() const
{
    Json parameters = {{"picwidth", "160"}, {"picheight", "120"}, {"pageSize", kPageSize}, {"pageIndex", pageIndex}};
    // The field's text is read at the moment of the request, so loading more after the word was
    // edited uses the new word. An empty one is left out entirely and is not sent as "".
    const std::string key = searchTextField ? searchTextField->text() : std::string();
    if (!key.empty()) parameters["searchkey"] = key;
    return parameters;
}

void SearchViewController1::refreshData()
{
    // Numbers the requests so that a reply can tell whether a newer one has been sent since. The
    // mode and page are copied as well, because the fields may have moved on by the time the reply
    // arrives.
    const std::uint64_t serial = ++requestSerial_;
    const bool more = moreFlag;
    const std::int64_t page = pageIndex;
    TQTool::showHud(view(), "正在加载数据", true);
    std::weak_ptr<SearchViewController1> weak = sharedAs<SearchViewController1>();
    TQHTTPRequest::post(parameters(), keyString, "Method",
                        [weak, serial, more, page](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            // Done for every reply, even an outdated one, since each request put
                            // up its own message. An early return above this point would leave the
                            // message and the refresh controls running.
                            TQTool::hideHud(self->view(), true);
                            if (auto header = self->myTableView->refreshHeader()) header->endRefreshing();
                            if (auto footer = self->myTableView->refreshFooter()) footer->endRefreshing();
                            // If request 4 answers after request 5 was sent, requestSerial_ is 5
                            // and the late rows are dropped instead of replacing the newer ones.
                            if (serial != self->requestSerial_) return;
                            if (error || !TQTool::checkData(reply)) {
                                TQTool::showMessage(self->view());
                                // loadMoreData() had already raised the index. When page 3 fails
                                // it goes back to 2, so the next attempt asks for page 3 again and
                                // leaves no gap in the list.
                                if (more && self->pageIndex == page) self->pageIndex = page - 1;
                                return;
                            }
                            const Json* rows = nw::objectForKey(reply, "data");
                            // Rows are taken only from an array in a reply whose "verification" is
                            // 1; otherwise the present list stays on screen.
                            if (!rows || !rows->is_array() || nw::integerValue(nw::objectForKey(reply, "verification")) != 1)
                                return;
                            // A first page replaces the list and later pages are appended to it.
                            // Clearing only now, not when sending, keeps the old rows visible if
                            // the request fails.
                            if (!more) self->dataArray.clear();
                            for (const Json& row : *rows) self->dataArray.push_back(row);
                            self->myTableView->reloadData();
                            // A new first page is read from its top.
                            if (!more) self->myTableView->setContentOffset(CGPointMake(0, 0));
                        });
}

void SearchViewController1::searchDetail()
{
    view()->endEditing(true);
    // Index and flag belong together: with moreFlag still set, the first page would be appended to
    // the old results.
    pageIndex = 1;
    moreFlag = false;
    refreshData();
}

void SearchViewController1::pullDown()
{
    view()->endEditing(true);
    pageIndex = 1;
    moreFlag = false;
    refreshData();
}

void SearchViewController1::loadMoreData()
{
    // Raised before sending because parameters() reads the field; refreshData() takes it back if
    // the request fails.
    pageIndex += 1;
    moreFlag = true;
    refreshData();
}

bool SearchViewController1::textFieldShouldReturn(UITextField&)
{
    // The return key does not look at the search button's state, so with an empty field it fetches
    // the unfiltered list.
    searchDetail();
    return true;
}

// ---- scope

void SearchViewController1::selectType()
{
    // Allows one popup at a time. closePopup() resets the pointer, and only then can the button
    // open another.
    if (searchView) return;
    const CGRect box = searchBox->frame();
    // With the box ending at y = 98 the popup starts at 93, overlapping it by 5 points, and lines
    // up with its left edge.
    searchView = UIView::make<SearchView>(CGRectMake(box.origin.x, CGRectGetMaxY(box) - 5, 90, 100));
    std::weak_ptr<SearchViewController1> weak = sharedAs<SearchViewController1>();
    searchView->block = nw::weakForward(weak, &SearchViewController1::chooseScope);
    view()->addSubview(searchView);
    rotationArrowByAnimationIsUp(true);
    // A clear view over the whole page catches taps outside the popup. Such a tap closes the popup
    // and does not reach the list or the buttons beneath.
    keepOut_ = UIView::make(view()->bounds());
    keepOut_->setBackgroundColor(UIColor::clearColor());
    keepOut_->addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(shared_from_this(), "doTap:", [weak](const auto& recognizer) {
            auto self = weak.lock();
            if (self && recognizer->state() == UIGestureRecognizerStateEnded) self->closePopup();
        }));
    // Needs searchView to be in the page already, as it is placed relative to it. On top of the
    // popup it would take the taps meant for the rows.
    view()->insertSubviewBelow(keepOut_, searchView);
}

void SearchViewController1::chooseScope(long popupRow)
{
    const std::int64_t chosen = scopeOfPopupRow(popupRow);
    // Compared before mytype is overwritten; choosing the current scope again keeps its results.
    if (chosen != mytype) {
        // Rows of the old kind would open as the new one: the list waits for the next search.
        dataArray.clear();
        myTableView->reloadData();
    }
    // Type, request method and button word have to change as one. Cells go by mytype, requests by
    // keyString, and the row height is chosen by the button's word.
    mytype = chosen;
    keyString = scopeMethod(mytype);
    selectBtn->setTitle(scopeWord(mytype), UIControlStateNormal);
    closePopup();
}

void SearchViewController1::closePopup()
{
    // Both pointers are checked, so closing without an open popup only turns the arrow back.
    if (keepOut_) keepOut_->removeFromSuperview();
    keepOut_.reset();
    if (searchView) searchView->removeFromSuperview();
    searchView.reset();
    rotationArrowByAnimationIsUp(false);
}

void SearchViewController1::rotationArrowByAnimationIsUp(bool up)
{
    auto arrow = selectBtn->imageView();
    if (!arrow) return;
    UIView::animateWithDuration(0.5, [arrow, up] {
        // Half a turn, pi radians, points the arrow the other way; the identity transform restores
        // it. The animation block shares ownership of the arrow and does not need the page.
        arrow->setTransform(up ? CGAffineTransformMakeRotation(std::numbers::pi) : CGAffineTransformIdentity);
    });
}

// ---- table

long SearchViewController1::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(dataArray.size()); }

std::shared_ptr<UITableViewCell> SearchViewController1::cellForRowAtIndexPath(UITableView& tableView,
                                                                              const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row beyond the data gets an empty record, so a table that is behind dataArray draws a
    // blank cell and does not read past the end.
    const Json record = row < dataArray.size() ? dataArray[row] : Json::object();
    // Every scope has its own reuse identifier, so after a change of scope a recycled cell of one
    // kind is not filled with records of another.
    if (mytype == kScopeMerchants)
        return nw::RowRegistry::row("ChannelDetailCell", tableView, {"cell3", record, {{"fill", "refershCell"}}, {}});
    if (mytype == kScopeGoods)
        return nw::RowRegistry::row("GoodsCell", tableView, {"cellID", record, {{"fill", "refershCell1"}}, {}});
    auto cell = tableView.dequeueOrMakeCell<TQNewsCell>("newsCell");
    cell->refersh(record);
    const std::string notes = text(record, "notes");
    // Notes of 40 characters are cut to their first 28; notes of 28 or fewer appear whole.
    cell->contentLabel->setText(nw::length(notes) > kSummaryCut ? nw::substringToIndex(notes, kSummaryCut) : notes);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    cell->setIsReaded(nw::boolValue(nw::objectForKey(record, "isReaded_tq_tq_tq")));
    return cell;
}

std::optional<CGFloat> SearchViewController1::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    // Goods rows are fixed at 80. The word compared here must stay equal to the one scopeWord()
    // returns for goods.
    if (selectBtn->titleForState(UIControlStateNormal) == "团购") return kGoodsRow;
    const CGSize screen = scopeScreenSize();
    // On taller screens the height grows with the width: 320 gives 60 + 20 = 80, and 375 gives
    // 70.3 + 20 = 90.3. Screens up to 480 high use 80.
    return screen.height > 480 ? screen.width / 320 * 60 + 20 : kGoodsRow;
}

void SearchViewController1::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= dataArray.size()) return;
    // Set before the push, so that viewDidAppear() does not raise the keyboard when the member
    // returns from the opened page.
    isPopController = true;
    std::shared_ptr<UIViewController> page;
    // The news page takes its record under "newsDictionary", the other two under "dataDic"; the
    // whole list record is passed on unchanged.
    if (mytype == kScopeNews)
        page = nw::ScreenRegistry::make("NVRNewsDetailViewController", {{"newsDictionary", dataArray[row]}});
    else if (mytype == kScopeMerchants)
        page = nw::ScreenRegistry::make("SellerDetailViewController", {{"dataDic", dataArray[row]}});
    else
        page = nw::ScreenRegistry::make("GoodsDetailViewController", {{"dataDic", dataArray[row]}});
    auto navigation = navigationController();
    if (!page || !navigation) return;
    navigation->pushViewController(page, true);
}

void SearchViewController1::scrollViewWillBeginDragging(UIScrollView&) { view()->endEditing(true); }

namespace nw::search {

void registerGeneralSearchScreen()
{
    ScreenRegistry::registerScreen(SearchViewController1::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<SearchViewController1>();
        // Has to be set before the view loads, since viewDidLoad() turns the scope into the
        // request method and sends the first request. 0 opens goods, 1 merchants, and any other
        // number news.
        screen->mytype = integerValue(objectForKey(arguments, "mytype"));
        return std::static_pointer_cast<UIViewController>(screen);
    });
}

}  // namespace nw::search
