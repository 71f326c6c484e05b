#pragma once
// "我的互动": every item the signed-in member published, of every kind, ten to a page in the
// server's order ("get.interact.list" with "sourcetype" "0" and the member as "userid" and
// "ownerid"). A row shows the text, the pictures, "【column】", the comment and like counts and the
// date part of the time. Opened from the member centre's row "我的互动" (registry
// "HuDongViewController"), for a signed-in member; without a stored member it asks nothing and
// shows an empty list.
// Pulling down loads page 1, pulling up the next page; a page counts only when its reply is taken,
// so a failed page is asked again; a failure keeps the rows, and both pull indicators end on every
// outcome. Coming back into view reloads from page 1. A show item (kind 4) opens the older item
// detail ("HudongDetailController", which may delete it); kinds 1 to 3 are fetched again by
// "sourceid" and open the little-reporter detail. "deleteCellFinish" removes the row of the item
// whose "sourceid" it names.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "community/interaction/wx_data_frame_model.hpp"
#include "community/interaction/wx_data_model.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/lists/pull_pages.hpp"

class KWNavigationBar;

// The row layout of one item at the screen width.
class InteractionFrameModel {
public:
    void setHdDataModel(const std::shared_ptr<HuDongModel>& item);
    const std::shared_ptr<HuDongModel>& hdDataModel() const { return item_; }
    CGRect contentLabelF{}, photosF{}, sourceTypeF{}, separator1F{}, commentCountF{}, separator2F{}, zanCountF{},
        timeLabF{};
    double cellHeight = 0;

private:
    std::shared_ptr<HuDongModel> item_;
};

namespace nw::interaction {
// The part of a time before its first blank (the whole text without one).
std::string datePart(const std::string& time);
}  // namespace nw::interaction

class InteractionCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "InteractionCell";
    static std::shared_ptr<InteractionCell> creatCellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setDataFrameInteract(const std::shared_ptr<InteractionFrameModel>& frame);

    std::shared_ptr<UILabel> contentLabel, sourceTypeLabel, commentCountLabel, zanCountLabel, timeLabel;
    std::shared_ptr<WXPhotosView> photosView;
    std::shared_ptr<UIView> separator1, separator2;
};

class HuDongViewController : public UIViewController,
                             public UITableViewDataSource,
                             public UITableViewDelegate,
                             public nw::PullPages {
public:
    static constexpr const char* kClassName = "HuDongViewController";
    static constexpr const char* kTitle = "我的互动";
    ~HuDongViewController() override;

    // The page last taken (0 before the first).
    long pageIndex = 0;
    std::vector<std::shared_ptr<InteractionFrameModel>> dataArr;
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<PullTableView> tableView;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView&, long) override { return static_cast<long>(dataArr.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- nw::PullPages
    void loadPulledPage(bool more) override;

    // Page 1, or with `isload` the page after the one last taken.
    void requestNetworkisload(bool isload);
    void deleteCellFinish(const std::string& sourceid);

private:
    void endPulls();
    void openLittleReport(const std::string& sourceid);
    std::string memberId_;
    bool appeared_ = false;
};

namespace nw::interaction {
void registerOwnItemScreens();
}  // namespace nw::interaction
