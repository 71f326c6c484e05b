#pragma once
// "使用金币": which purse pays the gold of a mall order. Two rows, "家庭金币" with the family
// account's count (`goldFamily`) and "个人金币" with the member's own (`goldUser`); the family row
// is grey and takes no taps unless the member is the family account's master (`isMaster`). A tap
// marks a row and sets `goldType` (family 2, personal 1). "确定" answers `goldType` (0 when no row
// was tapped); back answers 0. It answers once, however it is left.
//
// Opened by the order confirmation through the screen blocks ("RQGlodSelectViewController", with
// "goldFamily", "goldUser", "isMaster" and the block "getGlodNum", told the type as a number).
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

class RQGlodSelectViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "RQGlodSelectViewController";
    static constexpr const char* kTitle = "使用金币";
    static constexpr const char* kConfirmTitle = "确定";

    std::int64_t goldFamily = 0, goldUser = 0;
    bool isMaster = false;
    long goldType = 0;
    std::shared_ptr<MyCustomNavView> navView;
    std::shared_ptr<UITableView> tableView;

    void getGlodNum(std::function<void(long)> block) { answer_ = std::move(block); }

    // ---- UIViewController
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView&, long) override { return 2; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- the picker's own actions
    void confirm();
    void back();

private:
    void answerOnce(long type);
    std::function<void(long)> answer_;
    bool answered_ = false;
};

namespace nw::gold {
// Registers the gold screens with the screen registry.
void registerGoldScreens();
}  // namespace nw::gold
