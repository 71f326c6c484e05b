/*
 * Stacks the results table and the keyword panel in the same area and switches between them by
 * fading the panel, so the table keeps its state underneath. Typed text and clicked words meet in
 * beginSearch, which ends in dataWithKey; that only starts the header's refresh, and the header
 * calls back into initData. The screen holds the box, table and panel weakly, so they are locked
 * and checked for null before later use.
 */
#include "search/keyword/keyword_search_screen.hpp"

#include "foundation/tools/unit.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "search/models/qj_search_key.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

void KeywordSearchScreen::buildKeywordSearch(const std::string& defaultsKey)
{
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, false);
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGFloat W = screen.width, H = screen.height;
    auto box = UIView::make<QJSearchBox>(CGRectMake(0, 0, W, QJSearchBox::kHeight));
    box->setPlaceholder("输入关键字");
    box->setText(searchValue);
    box->setDelegate(sharedAs<QJSearchBoxDelegate>());
    setCenterView(box);
    setShadowColor(UIColor::colorWithHexString("#f4f4f4"));
    // Only a weak pointer is kept, so the box must already have its owner through setCenterView
    // before the local pointer goes.
    searchBox_ = box;

    auto table = UITableView::withStyle(CGRectMake(0, kSearchTop, W, H - kSearchTop), UITableViewStylePlain);
    table->setDataSource(sharedAs<UITableViewDataSource>());
    table->setDelegate(sharedAs<UITableViewDelegate>());
    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    table->setBackgroundColor(UIColor::colorWithHexString("#f4f4f4"));
    // The header and footer callbacks hold the screen weakly; a strong pointer here would let the
    // table keep alive the screen that shows it.
    std::weak_ptr<KeywordSearchScreen> weak = sharedAs<KeywordSearchScreen>();
    auto& provider = QJRefreshProvider::sharedInstance();
    table->setRefreshHeader(
        provider.headerGifWithTarget(shared_from_this(), "initData", nw::weakCall(weak, &KeywordSearchScreen::initData)));
    table->setRefreshFooter(
        provider.footerGifWithTarget(shared_from_this(), "loadData", nw::weakCall(weak, &KeywordSearchScreen::loadData)));
    view()->addSubview(table);
    tableView_ = table;

    // Added after the table with the same frame, so the panel covers the results until the first
    // search.
    auto panel = nw::search::keywordPanel(CGRectMake(0, kSearchTop, W, H - kSearchTop), defaultsKey,
                                          sharedAs<QJSearchTagsDelegate>());
    view()->addSubview(panel);
    scrollView_ = panel;
}

void KeywordSearchScreen::viewWillAppear(bool animated)
{
    QJViewControllerPlus::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

// The text is ignored: beginning to edit brings back the panel but leaves searchKey and the loaded
// rows alone.
void KeywordSearchScreen::searchWillBoxDoSearch(const std::string&) { nw::search::showKeywordPanel(scrollView()); }

void KeywordSearchScreen::searchBoxCancel()
{
    view()->endEditing(true);
    if (auto nav = navigationController()) nav->dismissViewControllerAnimated(true);
}

void KeywordSearchScreen::beginSearch(const std::string& text)
{
    // An empty text changes nothing: keyboard, panel and searchKey stay as they are.
    if (text.empty()) return;
    view()->endEditing(true);
    nw::search::hideKeywordPanel(scrollView());
    dataWithKey(text);
}

void KeywordSearchScreen::dataWithKey(const std::string& key)
{
    // Stored before the refresh begins, because initData takes no argument and the key has to be
    // in place when it runs.
    searchKey = key;
    if (auto box = searchBox()) box->setText(key);
    if (auto table = tableView(); table && table->refreshHeader()) table->refreshHeader()->beginRefreshing();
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
    // A stored value that is not an array gives no words, yet the title and an empty tag view are
    // still built. Entries that are not objects or have an empty word are skipped and leave no gap
    // in the grid.
    if (kept.is_array())
        for (const auto& entry : kept)
            if (entry.is_object()) {
                const std::string word = QJModel::modelOfDictionary<QJSearchKey>(entry)->curxWord;
                if (!word.empty()) words.push_back(word);
            }
    // Height 0 is enough because make sizes the view from its word count. The view starts 10
    // points inside the title's frame, but its first row sits 12 lower, at 46, clear of the
    // title's end at 44.
    auto tags = QJSearchTags::make(CGRectMake(0, 34, W, 0), words);
    tags->setDelegate(delegate);
    panel->addSubview(tags);
    // Equals the tag view's top, 34, plus the height it gives itself, so both formulas must change
    // together. Five words: 5 / 2 = 2 whole rows, 2 × 44 + 90 = 178, which is 34 + 144.
    panel->setContentSize(CGSizeMake(W, static_cast<CGFloat>(words.size() / 2) * QJSearchTags::kRowHeight + 90));
    return panel;
}

void showKeywordPanel(const std::shared_ptr<UIScrollView>& panel)
{
    if (!panel) return;
    // Un-hidden before the fade, since a hidden view would not show the alpha change.
    panel->setHidden(false);
    UIView::animateWithDuration(KeywordSearchScreen::kPanelFade, [panel] { panel->setAlpha(1); });
}

void hideKeywordPanel(const std::shared_ptr<UIScrollView>& panel)
{
    if (!panel) return;
    std::weak_ptr<UIScrollView> weakPanel = panel;
    UIView::animateWithDuration(
        KeywordSearchScreen::kPanelFade, [panel] { panel->setAlpha(0); },
        [weakPanel](bool) {
            // Hidden only in the completion, as hiding at once would cut the fade short; a panel
            // already released by then is skipped.
            if (auto hidden = weakPanel.lock()) hidden->setHidden(true);
        });
}

std::string searchValueArgument(const Json& arguments)
{
    // The key is looked up only in an object that contains it, because a const lookup cannot add a
    // missing one. A value such as the number 5 gives an empty text.
    const Json* value = arguments.is_object() && arguments.contains("value") ? &arguments["value"] : nullptr;
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace nw::search
