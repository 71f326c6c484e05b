#pragma once
// The older settings screens.
//
// SettingViewController  "设置", pushed by the older centre's "设置" row. Rows: "字号" (the stored
//                        "font_type" word and three spaces, "中   " when none; opens the font page),
//                        "推送设置" and "仅在WIFI条件下加载图片" (switches that store "isTuiSong" and
//                        "isHavePicture" at once), "离线下载" (the offline-download overlay over the
//                        screen), "清除缓存" with the caches' size: a tap shows "清除中……" for one turn
//                        of the run loop, empties the caches, says "清除缓存成功" and shows the new
//                        size; "意见反馈" (a guest gets the login screen) and "关于我们".
// TQSetFontViewController "字体设置": "超大", "大", "中", "小"; the stored word carries the check mark
//                        ("中" when none); a tap stores the word and moves the mark.
// RQSettingVC            the older user centre's "设置": the same rows in the newer look; its font row
//                        shows the word or "特大" and opens the newer font choice page; clearing runs
//                        at once; the size is counted off the main thread before each appearance.
//
// No server calls. Pushing and clearing follow the newer settings' rules: switching push off
// unregisters at once, and clearing re-creates the stores kept in the caches folder.
#include <memory>
#include <string>

#include "platform/ui/controls.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/ui/view_controller.hpp"
#include "foundation/screens/rq_base_vc.hpp"

class TQBarView;
class TQSwitch;

// A row of SettingViewController: title, a switch (type 1), an arrow (type 2) and a right-hand mark.
class TQSettingCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "settingCell";
    static std::shared_ptr<TQSettingCell> cellWithTableView(UITableView& tableView);

    void setCellType(long type);
    long cellType = 0;

    std::shared_ptr<UILabel> titleLabel;
    std::shared_ptr<TQSwitch> switch_TQ;
    std::shared_ptr<UILabel> markLable;
    std::shared_ptr<UIImageView> arrowView;

private:
    void build();
};

class SettingViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr long kPushSwitchTag = 1001;
    static constexpr long kPictureSwitchTag = 1003;

    void init() override { hidesBottomBarWhenPushed = true; }
    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long numberOfRowsInSection(UITableView&, long section) override { return section == 0 ? 5 : 2; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 44; }
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, long section) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView&, long) override { return 0.0001; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    // ---- the screen's own actions
    void switchChange(UIControl& sender);
    void clearFileCache();
    void tureClearFileCache();
    void openOfflineDownload();

    std::shared_ptr<TQBarView> navBar;
    std::shared_ptr<UITableView> settingTableView;
    std::string sizeString;
    std::weak_ptr<UILabel> fileSizeLabel;
    std::shared_ptr<UIView> clearView;
    // The cache row's title while clearing runs ("清除中……"), else "清除缓存".
    std::string cacheTitle = "清除缓存";
};

class TQSetFontViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;

    long numberOfRowsInSection(UITableView&, long) override { return 4; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    std::shared_ptr<TQBarView> navBar;
    std::shared_ptr<UITableView> fontTypeTableView;
};

// A row of RQSettingVC: title, mark and a switch with "#D21114" off and "#898989" on.
class RQSetCell : public UITableViewCell {
public:
    static std::shared_ptr<RQSetCell> creatCellWithTableView(UITableView& tableView);
    // Fills the row for its place in RQSettingVC (the cache row's mark is the screen's).
    void markIndexPath(const NSIndexPath& indexPath);
    void setPushMessage(UISwitch& sender);
    void showPicture(UISwitch& sender);

    std::shared_ptr<UILabel> titleLab;
    std::shared_ptr<UILabel> markLab;
    std::shared_ptr<UISwitch> switch_TQ;

private:
    void build();
};

class RQSettingVC : public RQBaseVC, public UITableViewDataSource {
public:
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long numberOfRowsInSection(UITableView&, long section) override { return section == 0 ? 5 : 2; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 44; }
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long section) override
    {
        return section == 0 ? 0 : 10;
    }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void clearFileCache();

    std::shared_ptr<UITableView> myTableView;
    std::string sizeString;
    std::weak_ptr<UILabel> fileSizeLabel;
    std::shared_ptr<UIView> clearView;
};

namespace nw::me {
// The font row's mark of SettingViewController: the stored word and three spaces, "中   " when none.
std::string olderFontMark();
}  // namespace nw::me
