#include "search/keyword/qj_search_view_controller.hpp"

#include "api/news/dovuza_data.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "news/home/cells/dovuza_cell.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "search/models/qj_search_key.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {
constexpr CGFloat kSearchTop = 64;

CGSize screenSize() { return UIScreen::mainScreen()->bounds().size; }

std::vector<std::shared_ptr<DOVuza>> newsItems(const DOVuzaData::Records& records)
{
    std::vector<std::shared_ptr<DOVuza>> items;
    for (const auto& record : records)
        if (auto item = std::dynamic_pointer_cast<DOVuza>(record)) items.push_back(item);
    return items;
}
}  // namespace

std::shared_ptr<QJSearchViewController> QJSearchViewController::initWithValue(const std::string& value)
{
    auto screen = UIViewController::make<QJSearchViewController>();
    screen->searchValue = value;
    return screen;
}

void QJSearchViewController::viewDidLoad()
{
    QJViewControllerPlus::viewDidLoad();
    currentIndex = 1;
    buildViews();
}

void QJSearchViewController::buildViews()
{
    const CGFloat W = screenSize().width, H = screenSize().height;
    std::weak_ptr<QJSearchViewController> weak = sharedAs<QJSearchViewController>();
    auto frame =
        nw::search::buildKeywordSearchFrame(*this, searchValue, nw::weakCall(weak, &QJSearchViewController::initData),
                                            nw::weakCall(weak, &QJSearchViewController::loadData));
    searchBox_ = frame.box;
    tableView_ = frame.table;

    auto panel = nw::search::keywordPanel(CGRectMake(0, kSearchTop, W, H - kSearchTop), "QJSearchKey",
                                          sharedAs<QJSearchTagsDelegate>());
    view()->addSubview(panel);
    scrollView_ = panel;

    view()->addGestureRecognizer(
        UIGestureRecognizer::make<UIPanGestureRecognizer>(shared_from_this(), "pan:", [weak](const auto&) {
            if (auto self = weak.lock()) self->view()->endEditing(true);
        }));
}

void QJSearchViewController::viewWillAppear(bool animated)
{
    QJViewControllerPlus::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

// ---- searching

void QJSearchViewController::searchWillBoxDoSearch(const std::string&) { nw::search::showKeywordPanel(scrollView()); }

void QJSearchViewController::searchBoxDoSearch(const std::string& text) { beginSearch(text); }
void QJSearchViewController::searchTagDidClick(const std::string& keyword) { beginSearch(keyword); }

void QJSearchViewController::searchBoxCancel()
{
    view()->endEditing(true);
    if (auto nav = navigationController()) nav->dismissViewControllerAnimated(true);
}

void QJSearchViewController::beginSearch(const std::string& text)
{
    if (text.empty()) return;
    view()->endEditing(true);
    nw::search::hideKeywordPanel(scrollView());
    searchKey = text;
    if (auto box = searchBox()) box->setText(text);
    if (auto table = tableView(); table && table->refreshHeader()) table->refreshHeader()->beginRefreshing();
}

void QJSearchViewController::initData()
{
    currentIndex = 1;
    const std::uint64_t serial = ++requestSerial_;
    std::weak_ptr<QJSearchViewController> weak = sharedAs<QJSearchViewController>();
    DOVuzaData::searchNewsWithKey(searchKey, 1, [weak, serial](std::optional<DOVuzaData::Records> records) {
        auto self = weak.lock();
        if (!self) return;
        auto table = self->tableView();
        if (records && serial == self->requestSerial_) {
            self->dataArray = newsItems(*records);
            if (table) table->reloadData();
        }
        if (table && table->refreshHeader()) table->refreshHeader()->endRefreshing();
    });
}

void QJSearchViewController::loadData()
{
    currentIndex += 1;
    const std::uint64_t serial = ++requestSerial_;
    const std::int64_t page = currentIndex;
    std::weak_ptr<QJSearchViewController> weak = sharedAs<QJSearchViewController>();
    DOVuzaData::searchNewsWithKey(searchKey, page, [weak, serial, page](std::optional<DOVuzaData::Records> records) {
        auto self = weak.lock();
        if (!self) return;
        auto table = self->tableView();
        if (serial == self->requestSerial_) {
            if (records) {
                for (auto& item : newsItems(*records)) self->dataArray.push_back(std::move(item));
                if (table) table->reloadData();
            } else if (self->currentIndex == page) {
                self->currentIndex = page - 1;
            }
        }
        if (table && table->refreshFooter()) table->refreshFooter()->endRefreshing();
    });
}

// ---- table

long QJSearchViewController::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(dataArray.size()); }

std::shared_ptr<UITableViewCell> QJSearchViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                               const NSIndexPath& indexPath)
{
    auto cell = DOVuzaCell::cellWithTableView(tableView);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < dataArray.size()) cell->setModel(dataArray[row]);
    return cell;
}

std::optional<CGFloat> QJSearchViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    return row < dataArray.size() ? DOVuzaCell::heightFor(*dataArray[row]) : 0;
}

void QJSearchViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < dataArray.size()) open(*dataArray[row]);
}

void QJSearchViewController::open(const DOVuza& item)
{
    std::shared_ptr<UIViewController> page;
    if (item.articletype == 11)
        page = nw::ScreenRegistry::make("DOVuzaSpecialTopicViewController", {{"connectId", item.connectid}});
    else if (item.articletype == 10)
        page = nw::ScreenRegistry::make("DOVuzaAlbumViewController", {{"newsId", item.connectid},
                                                                     {"albumId", item.connectid},
                                                                     {"title", item.tlilte},
                                                                     {"image", item.breviaryimges}});
    else
        page = nw::ScreenRegistry::make("DOVuzaDetailViewController", {{"newsId", item.newsid}});
    auto nav = navigationController();
    if (!page || !nav) return;
    page->hidesBottomBarWhenPushed = true;
    nav->pushViewController(page, true);
}

namespace nw::search {

std::shared_ptr<UIScrollView> keywordPanel(CGRect frame, const std::string& defaultsKey,
                                           const std::shared_ptr<QJSearchTagsDelegate>& delegate)
{
    const CGFloat W = frame.size.width;
    auto panel = UIView::make<UIScrollView>(frame);
    panel->setBackgroundColor(UIColor::whiteColor());
    auto title = UIView::make<UILabel>(CGRectMake(12, 0, W - 24, 44));
    title->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 20 : 18);
    title->textColor = UIColor::blackColor();
    title->setText("热门搜索");
    panel->addSubview(title);
    std::vector<std::string> words;
    const Json kept = NSUserDefaults::standardUserDefaults().objectForKey(defaultsKey);
    if (kept.is_array())
        for (const auto& entry : kept)
            if (entry.is_object()) {
                const std::string word = QJModel::modelOfDictionary<QJSearchKey>(entry)->curxWord;
                if (!word.empty()) words.push_back(word);
            }
    auto tags = QJSearchTags::make(CGRectMake(0, 34, W, 0), words);
    tags->setDelegate(delegate);
    panel->addSubview(tags);
    panel->setContentSize(CGSizeMake(W, static_cast<CGFloat>(words.size() / 2) * QJSearchTags::kRowHeight + 90));
    return panel;
}

KeywordSearchFrame buildKeywordSearchFrame(QJViewControllerPlus& screen, const std::shared_ptr<QJSearchBoxDelegate>& boxDelegate,
                                           const std::shared_ptr<UITableViewDataSource>& source,
                                           const std::shared_ptr<UITableViewDelegate>& delegate, const std::string& value,
                                           std::function<void()> initData, std::function<void()> loadData)
{
    if (auto nav = screen.navigationController()) nav->setNavigationBarHidden(true, false);
    screen.view()->setBackgroundColor(UIColor::whiteColor());
    const CGFloat W = screenSize().width, H = screenSize().height;
    auto box = UIView::make<QJSearchBox>(CGRectMake(0, 0, W, QJSearchBox::kHeight));
    box->setPlaceholder("输入关键字");
    box->setText(value);
    box->setDelegate(boxDelegate);
    screen.setCenterView(box);
    screen.setShadowColor(UIColor::colorWithHexString("#f4f4f4"));

    auto table = UITableView::withStyle(CGRectMake(0, kSearchTop, W, H - kSearchTop), UITableViewStylePlain);
    table->setDataSource(source);
    table->setDelegate(delegate);
    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    table->setBackgroundColor(UIColor::colorWithHexString("#f4f4f4"));
    auto& provider = QJRefreshProvider::sharedInstance();
    table->setRefreshHeader(provider.headerGifWithTarget(screen.shared_from_this(), "initData", std::move(initData)));
    table->setRefreshFooter(provider.footerGifWithTarget(screen.shared_from_this(), "loadData", std::move(loadData)));
    screen.view()->addSubview(table);
    return {box, table};
}

void showKeywordPanel(const std::shared_ptr<UIScrollView>& panel)
{
    if (!panel) return;
    panel->setHidden(false);
    UIView::animateWithDuration(QJSearchViewController::kPanelFade, [panel] { panel->setAlpha(1); });
}

void hideKeywordPanel(const std::shared_ptr<UIScrollView>& panel)
{
    if (!panel) return;
    std::weak_ptr<UIScrollView> weakPanel = panel;
    UIView::animateWithDuration(
        QJSearchViewController::kPanelFade, [panel] { panel->setAlpha(0); },
        [weakPanel](bool) {
            if (auto hidden = weakPanel.lock()) hidden->setHidden(true);
        });
}

void registerKeywordSearchScreen()
{
    ScreenRegistry::registerScreen(QJSearchViewController::kClassName, [](const Json& arguments) {
        const Json* value = arguments.is_object() && arguments.contains("value") ? &arguments["value"] : nullptr;
        const std::string text = value && value->is_string() ? value->get<std::string>() : std::string();
        return std::static_pointer_cast<UIViewController>(QJSearchViewController::initWithValue(text));
    });
}

}  // namespace nw::search
