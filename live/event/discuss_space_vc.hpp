#pragma once
// "讨论空间", the second tab of the live detail page: the audience's messages, twenty at a time in
// the server's order, each with its avatar, name, time and the message as it came (markup shown as
// text) running under the avatar across the row.
//
// Route: the live detail page (ZhiBoDetailVC) places this page's view in its second page and asks
// it to reload (againRequestData) after a post from its comment bar.
// Calls: "get.live.speak" {"liveid", "type" "1", "pageSize" "20"} on the pull-down (also on open),
// plus "lastspeaktime" (the last row's time) on a pull-up. A first page replaces the rows, a
// later one is appended.
// Failures: a failed page keeps the rows and ends both refreshers; a failed first load with no
// row shows the kit's reload view; an empty first page shows "还没有任何信息，快来发表吧！"; a
// pull-up with no row asks nothing.
#include <memory>
#include <string>
#include <vector>

#include "live/event/event_list_views.hpp"
#include "live/event/event_speaks.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_controller.hpp"

class DiscussSpaceFrameModel : public nw::live::SpeakPartFrames {
public:
    void setDiscussSpaceModel(const std::shared_ptr<DiscussSpaceModel>& model);
    const std::shared_ptr<DiscussSpaceModel>& discussSpaceModel() const { return model_; }

private:
    std::shared_ptr<DiscussSpaceModel> model_;
};

class DiscussSpaceCell : public nw::live::SpeakRowCell {
public:
    static constexpr const char* kIdentifier = "DiscussSpaceCellID";
    static std::shared_ptr<DiscussSpaceCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setDiscussSpaceFrameModel(const std::shared_ptr<DiscussSpaceFrameModel>& frameModel);

private:
    std::shared_ptr<DiscussSpaceFrameModel> frameModel_;
};

class DiscussSpaceVC : public nw::live::EventSpeakListVC {
public:
    static constexpr const char* kEmptyText = "还没有任何信息，快来发表吧！";

    nw::live::EventLiveInputs inputs;
    std::vector<std::shared_ptr<DiscussSpaceFrameModel>> zhiBoDiscussFrameModelArray;

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

protected:
    // ---- EventSpeakListVC
    std::string speaksLiveID() const override { return inputs.liveID(); }
    bool discussion() const override { return true; }
    const char* emptyText() const override { return kEmptyText; }
    const char* logName() const override { return "discussion space"; }
    std::optional<std::string> lastSpeakTime() const override;
    bool holdsRows() const override { return !zhiBoDiscussFrameModelArray.empty(); }
    void takeSpeaks(const std::vector<Json>& records, bool more) override;
};
