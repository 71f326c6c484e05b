#pragma once
// The sheet in which a select offers its options: at the bottom of the screen, in a window of its
// own at the alert level (as an action sheet shows), the options one to a row in a box over the
// "取消" button. The box grows with the options up to most of the screen's height and scrolls past
// that; its rows are a table view's reused cells, so only the rows on screen are made and a select
// of ten thousand options opens as fast as one of ten. It opens with the chosen option in the
// middle of the box (or as near as the ends allow), its title in bold. A disabled option shows in
// grey and answers no tap.
//
// While it shows it is listed among the alerts on screen (platform/ui/alert.hpp): its buttons are
// the options in order, then "取消", and pressing one by index does what a tap on it does (nothing,
// for a disabled option).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/alert.hpp"
#include "platform/ui/table_view.hpp"

class UIWindow;

namespace nw {

class SelectSheet : public UIView, public OnScreenAlert, public UITableViewDataSource, public UITableViewDelegate {
public:
    // `chosen`: the option chosen now (-1 for none); `disabled`: the options that cannot be picked
    // (by index; shorter than the options for none); `picked` hears the index of a tapped option.
    static std::shared_ptr<SelectSheet> make(std::vector<std::string> options, int chosen,
                                             std::function<void(int index)> picked, std::vector<bool> disabled = {});
    bool optionDisabled(std::size_t index) const { return index < disabled_.size() && disabled_[index]; }

    void show();
    void dismiss();
    bool visible() const { return visible_; }
    // The rows' table and the cancel button, as they show.
    std::shared_ptr<UITableView> table() const { return table_; }
    std::shared_ptr<UIButton> cancelButton() const { return cancel_; }

    // ---- the alert
    std::string alertTitle() const override { return ""; }
    std::string alertMessage() const override { return ""; }
    std::vector<std::string> buttonTitles() const override;
    long alertTag() const override { return tag; }
    void pressButton(std::size_t index) override;

    // ---- the rows
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

private:
    std::vector<std::string> options_;
    std::vector<bool> disabled_;
    int chosen_ = -1;
    std::function<void(int)> picked_;
    std::shared_ptr<UIView> box_;
    std::shared_ptr<UITableView> table_;
    std::shared_ptr<UIView> cancelBox_;
    std::shared_ptr<UIButton> cancel_;
    std::weak_ptr<UIWindow> window_;
    bool visible_ = false;
    bool placed_ = false;
};

}  // namespace nw
