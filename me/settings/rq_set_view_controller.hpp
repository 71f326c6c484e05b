#pragma once
// "设置", pushed by the member centre's settings row. Rows: "正文字号" (the stored size's word; opens
// the font page), "推送设置" (the push switch), "语音播报" (opens the voice page); "关于我们" and
// "意见反馈" (the about page and the feedback form, no login asked); "清理缓存" with the size of the
// caches folder, which a tap empties at once, without asking: the toast "清理完毕" slides up to the
// middle of the screen in 1.0 s, fades in 2.0 s and goes, and the row shows what is left.
//
// No server calls. The list and the size are read again each time the screen is about to show.
#include <memory>
#include <string>

#include "foundation/screens/base_screens.hpp"
#include "foundation/screens/rq_base_vc.hpp"

class RQSetViewController : public BaseTableViewController {
public:
    static constexpr double kToastSlideSeconds = 1.0;
    static constexpr double kToastFadeSeconds = 2.0;

    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void initViews() override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override { return 3; }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 55; }
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- the screen's own actions
    void setfileSzie();
    void clearFileCache();

    std::string sizeString;
    std::weak_ptr<UILabel> fileSizeLabel;
    // The toast of the last clearing while it is on screen.
    std::weak_ptr<UIView> clearedToast;

private:
    void push(const std::shared_ptr<UIViewController>& screen);
    void showClearedToast();
};

// The choice page: "正文字号" (setType 1: "特大", "大", "中", "小") or "语音模式" (any other
// setType: the six voices). The stored choice carries the red check mark; a tap stores the row's
// value at once and moves the mark; the page stays until the member goes back.
class RQSetFontVC : public RQBaseVC, public UITableViewDataSource {
public:
    static constexpr long kFontMode = 1;

    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView&, long) override { return static_cast<long>(titles.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 55; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void config();
    void videoConfig();

    long setType = 0;
    std::vector<std::string> titles;
    long indexSelect = -1;
    std::shared_ptr<UITableView> tableView;
};
