#pragma once
// The general search ("SearchViewController1" {"mytype"}): group-buy goods (团购, mytype 0, the
// default), merchants (商户, 1) or news (新闻, 2; any other value reads as 2), switched in the
// scope popup `SearchView`. The field's text searches the scope's list call twenty rows a page
// (none: the list unfiltered); 搜索 is enabled while the field holds text. A row opens the goods,
// the merchant or the article.
//
// A new scope empties the list until the next search, so that no row of one kind opens as
// another. A failed page keeps the rows ("网络不给力呀") and is asked for again next time; the
// footer's pages join the rows; only the newest request is answered, an older reply only ends its
// HUD and pull.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_controller.hpp"

class TQBarView;

// The scope popup: "新闻", "商户", "团购" with their icons, 30 points a row on "search_bg".
class SearchView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
public:
    static const std::vector<std::string>& titles();
    static const std::vector<std::string>& images();
    void initWithFrame(CGRect frame) override;
    std::shared_ptr<UITableView> myTableView() const { return table_; }
    // Gets the chosen row's index.
    std::function<void(long index)> block;

    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
    std::shared_ptr<UITableView> table_;
};

class SearchViewController1 : public UIViewController,
                              public UITableViewDataSource,
                              public UITableViewDelegate,
                              public UITextFieldDelegate {
public:
    static constexpr const char* kClassName = "SearchViewController1";
    static constexpr std::int64_t kPageSize = 20;
    ~SearchViewController1() override;

    std::int64_t mytype = 0;
    std::string keyString;
    std::int64_t pageIndex = 1;
    bool moreFlag = false;
    bool isPopController = false;
    std::vector<Json> dataArray;
    std::shared_ptr<SearchView> searchView;
    std::shared_ptr<TQBarView> navBar;
    std::shared_ptr<UIImageView> searchBox;
    std::shared_ptr<UIButton> selectBtn, searchBtn;
    std::shared_ptr<UITextField> searchTextField;
    std::shared_ptr<UITableView> myTableView;

    // The scope's word, list call and row kind, for 0 (团购), 1 (商户) and 2 (新闻).
    static std::string scopeWord(std::int64_t type);
    static std::string scopeMethod(std::int64_t type);
    // The request's parameters: picture size, page size, the page and the field's text, if any.
    Json parameters() const;

    void selectType();
    void chooseScope(long popupRow);
    void searchDetail();
    void refreshData();
    void loadMoreData();
    void pullDown();

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    // ---- UITextFieldDelegate
    bool textFieldShouldReturn(UITextField& field) override;

private:
    void creatMainUI();
    void closePopup();
    void rotationArrowByAnimationIsUp(bool up);
    void textChanged();
    std::shared_ptr<UIView> keepOut_;
    std::uint64_t requestSerial_ = 0;
};

namespace nw::search {
void registerGeneralSearchScreen();
}  // namespace nw::search
