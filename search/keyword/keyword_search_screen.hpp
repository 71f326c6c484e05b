#pragma once
// What the keyword search screens share: the navigation bar hidden on a white view, the box
// ("输入关键字", the screen's first text) at the bar's centre over a "#f4f4f4" shadow, below the bar
// the results table (no separators, "#f4f4f4") with the kit's animated pull (initData) and
// load-more (loadData), and over it the panel "热门搜索" of the words kept under the screen's key.
// The box beginning to edit brings the panel back; the search key or a word searches a text that
// is not empty: the keyboard goes down, the panel fades out, the box shows the text and the pull
// begins. "取消" closes the presented screen. The screens keep their lists, rows and calls.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/screens/qj_view_controller_plus.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/table_view.hpp"
#include "search/keyword/qj_search_box.hpp"

class KeywordSearchScreen : public QJViewControllerPlus,
                            public UITableViewDataSource,
                            public UITableViewDelegate,
                            public QJSearchBoxDelegate,
                            public QJSearchTagsDelegate {
public:
    // The top of the table and the panel, below the bar.
    static constexpr CGFloat kSearchTop = 64;
    static constexpr double kPanelFade = 0.25;

    std::string searchValue, searchKey;
    std::int64_t currentIndex = 1;
    std::shared_ptr<QJSearchBox> searchBox() const { return searchBox_.lock(); }
    std::shared_ptr<UITableView> tableView() const { return tableView_.lock(); }
    std::shared_ptr<UIScrollView> scrollView() const { return scrollView_.lock(); }

    // ---- UIViewController
    void viewWillAppear(bool animated) override;
    // ---- QJSearchBoxDelegate
    void searchWillBoxDoSearch(const std::string& text) override;
    void searchBoxDoSearch(const std::string& text) override { beginSearch(text); }
    void searchBoxCancel() override;
    // ---- QJSearchTagsDelegate
    void searchTagDidClick(const std::string& keyword) override { beginSearch(keyword); }

    // A text that is not empty: the keyboard down, the panel out, then dataWithKey.
    void beginSearch(const std::string& text);
    // Searches `key` at once: the box shows it and the table's pull begins.
    void dataWithKey(const std::string& key);
    // Page 1 of the results (the pull), and the next page (the footer).
    virtual void initData() = 0;
    virtual void loadData() = 0;

protected:
    // Builds the box, the table and the panel of the words kept under `defaultsKey`.
    void buildKeywordSearch(const std::string& defaultsKey);

private:
    std::weak_ptr<QJSearchBox> searchBox_;
    std::weak_ptr<UITableView> tableView_;
    std::weak_ptr<UIScrollView> scrollView_;
};

namespace nw::search {
// The panel "热门搜索" with the words kept under `defaultsKey`, two a row; its content is
// (n div 2) × 44 + 90 high.
std::shared_ptr<UIScrollView> keywordPanel(CGRect frame, const std::string& defaultsKey,
                                           const std::shared_ptr<QJSearchTagsDelegate>& delegate);
// The panel back over the results (un-hidden, faded in over 0.25 s), or faded out and hidden.
void showKeywordPanel(const std::shared_ptr<UIScrollView>& panel);
void hideKeywordPanel(const std::shared_ptr<UIScrollView>& panel);
// The argument "value" of a keyword search screen: a text, else empty.
std::string searchValueArgument(const Json& arguments);
// Registers a keyword search screen under its class name, made by its initWithValue with that value.
template <class Screen>
void registerKeywordSearch()
{
    ScreenRegistry::registerScreen(Screen::kClassName, [](const Json& arguments) {
        return std::static_pointer_cast<UIViewController>(Screen::initWithValue(searchValueArgument(arguments)));
    });
}
}  // namespace nw::search
