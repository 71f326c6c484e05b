#pragma once
// "嘉宾", the third page of the live room: the live's guests (role 2 of
// "get.live.mastersguestlist"), ten a page, each row the guest's introduction picture (when there is
// one, 180 points high) over the introduction text.
//
// Calls: "get.live.mastersguestlist" {liveid (text), mgrole 2, pageindex, pagesize 10} (lower-case
// keys): page 1 when the tab loads and on a pull down, the next page on a pull up.
// Failures: a failed or refused page keeps the rows and the page and ends both controls; nothing
// is shown. An empty later page still moves the page on.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "live/models/rq_live_people_detail_model.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/ui/table_view_controller.hpp"

class RQLivePeopleDetailCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "RQLivePeopleDetailCellID";
    static constexpr CGFloat kPictureHeight = 180;

    static std::shared_ptr<RQLivePeopleDetailCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setModel(const std::shared_ptr<RQLivePeopleDetailModel>& model);
    const std::shared_ptr<RQLivePeopleDetailModel>& model() const { return model_; }
    // 200 + the text's height with a picture, 20 + the text's height without.
    static CGFloat heightFor(const RQLivePeopleDetailModel& model, CGFloat width);

    std::shared_ptr<UIImageView> topDetailView;
    std::shared_ptr<UILabel> detailLabel;
    std::shared_ptr<UIView> lineView;

    void layoutSubviews() override;

private:
    void setup();
    std::shared_ptr<RQLivePeopleDetailModel> model_;
};

class RQLiveDetailPeopleController : public UITableViewController {
public:
    static constexpr const char* kCall = "get.live.mastersguestlist";

    std::int64_t offset = 1;
    std::int64_t Numtable = 10;
    std::string liveID;
    std::vector<std::shared_ptr<RQLivePeopleDetailModel>> modelsArray;

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override { return 1; }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void loadNewData();
    void loadMoreData();
    void getLiveSpeakerIsAddData(bool more);

private:
    std::map<std::size_t, CGFloat> heights_;
};
