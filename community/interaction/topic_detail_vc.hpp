#pragma once
// The page of one topic, "话题": its header ("get.interact.topicdetail": picture, name, creator,
// time, number of discussions, description) over the posts filed under it in one column
// ("get.interact.list" with "topicid" and "sourcetype"), paged. Opened from the hot topic list,
// the topic search and the interaction home (its strip, a topic link in a post). A post opens its
// detail; the member deletes their own posts here; the write button opens the composer titled
// "发布我秀" with the topic already chosen. Every load asks the header again, then the page; a page
// becomes the list's page only when its reply is taken, and a failure keeps what is shown.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "community/interaction/wx_cell.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/lists/pull_pages.hpp"

class TopicDetailModel : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t id = 0, discusscount = 0;
    std::string title, details, images, addtime, username;
};

class TopicDetailFrameModel {
public:
    void setTopicDetailModel(const std::shared_ptr<TopicDetailModel>& model);
    const std::shared_ptr<TopicDetailModel>& topicDetailModel() const { return model_; }
    CGRect topicImageViewF{}, topicTitleLabelF{}, authorLabelF{}, timeLabelF{}, discusscountLabelF{}, contentLabelF{};
    double cellHeight = 0;

private:
    std::shared_ptr<TopicDetailModel> model_;
};

class TopicDetailCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "TopicDetailCellID";
    static std::shared_ptr<TopicDetailCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setTopicDetailFrameModel(const std::shared_ptr<TopicDetailFrameModel>& frame);
    std::shared_ptr<UIImageView> topImageView;
    std::shared_ptr<UILabel> topTitleLabel, authorLabel, timeLabel, discusscountLabel, contentLabel;
};

class TopicDetailVC : public UIViewController,
                      public UITableViewDataSource,
                      public UITableViewDelegate,
                      public nw::PullPages,
                      public WXDelegate {
public:
    static constexpr const char* kClassName = "TopicDetailVC";
    static constexpr const char* kTitle = "话题";

    int topicID = 0;
    std::string topicTitle;
    std::string reportNewsVCsourceType;

    std::vector<std::shared_ptr<TopicDetailFrameModel>> topDetailModelArray;
    std::vector<std::shared_ptr<WXDataFrameModel>> dataModelArray;
    std::shared_ptr<PullTableView> tableView;
    std::shared_ptr<UIButton> editButton;

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView&, long section) override
    {
        return section == 0 ? 10 : 0;
    }
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long) override { return 0; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- nw::PullPages
    void loadPulledPage(bool more) override;
    // ---- WXDelegate
    void deleteCell(WXCell& cell, const std::shared_ptr<WXDataFrameModel>& model) override;
    void wxCellClickLookAllButton(WXCell& cell) override;

    // ---- actions
    void requestWXTopicDetailData(bool more);
    void requestMacthTopicDataIsAddData(bool more);
    void editButtonClick();

private:
    void openPost(std::size_t row);
    void endPulls();
    std::optional<long> page_;
};

// Opens a post's detail on the navigation stack with the row's own record.
void openPostDetail(const std::shared_ptr<UINavigationController>& navigation,
                    const std::shared_ptr<WXDataModel>& post);

namespace nw::interaction {
void registerTopicScreens();
}  // namespace nw::interaction
