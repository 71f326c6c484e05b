#pragma once
// The mall search page, opened by the home page's search button and the category page's search
// box. Under the bar (the word field and "搜索") it shows "最近搜索", the words searched on this
// phone, newest first, in one row of those that fit (or "暂无搜索历史"), with a clear button that
// asks "是否清空搜索记录？"; and "热门搜索", the hot words of "get.goods.hotsearch" in two rows. The
// page stays under "加载中" until the hot words answer; a failed answer leaves that area empty.
//
// "搜索" refuses a word made only of spaces ("请输入正确的搜索关键词"); a typed or hot word is stored
// as the newest and opens RQMallSearchDetailsVC with it; a recent word opens it without touching
// the store. The recent words are laid out again every time the page comes into view.
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/text_field.hpp"
#include "ui-kit/alerts/confirm_cards.hpp"

class RQMallSearchVC : public BaseMallViewController {
public:
    static constexpr const char* kClassName = "RQMallSearchVC";
    static constexpr long kHotTagBase = 20, kHistoryTagBase = 100;

    std::shared_ptr<UITextField> filedSearch;
    std::shared_ptr<UIButton> btnDelete;
    std::shared_ptr<UIView> historyView;
    std::shared_ptr<UIView> hotView;
    // The hot-word rows of the last accepted reply.
    std::vector<Json> arrData;
    // The recent words as shown, newest first.
    std::vector<std::string> keyArr;

    // ---- UIViewController
    void viewDidLoad() override;
    void initViews() override;
    void initData() override;
    void viewWillAppear(bool animated) override;
    // "搜索".
    void btnRightClicked() override;

    // ---- the page's own actions
    void initViewsForHistory();
    void btnClickedForHistory(const std::shared_ptr<UIButton>& button);
    void btnClickedForSearch(const std::shared_ptr<UIButton>& button);
    void btnClickedForClear();
    void sureClear();
    // The empty-history label, made on first use.
    std::shared_ptr<UILabel> noSearchLab();

private:
    void makeSearchField();
    void clearHistoryView();
    void showHotWords(const std::vector<Json>& rows);
    void search(const std::string& word, bool store);
    std::shared_ptr<UIButton> wordButton(const std::string& word, CGFloat width, long tag);

    std::shared_ptr<UILabel> noSearchLab_;
    std::shared_ptr<DeOrderView> clearView;
    std::shared_ptr<UIView> hudView;
};

namespace nw::mall {
// Registers RQMallSearchVC.
void registerSearchPage();
}  // namespace nw::mall
