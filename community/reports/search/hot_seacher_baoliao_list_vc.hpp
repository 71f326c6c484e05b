#pragma once
// The hot-search panel of the report search: the heading "热门搜索" over the hot keywords
// ("get.hotsearch.list" {"pageIndex": "1", "pageSize": "10", "type": "3"}, once when the view
// loads) as buttons in two columns, one 44-point row of the table per two. A tapped keyword is
// announced by "hotSeacherBaoLiaoListClickButtonNotification" with the keyword under
// "hotSeacherBaoLiaoListClickButtonNotificationKey". A failed load leaves only the heading.
// The search screen adds it over its result list while its field is empty.
#include <memory>
#include <string>
#include <vector>

#include "foundation/models/qj_model.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/ui/view_controller.hpp"

class HotSeacherBaoLiaoListModel : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t ID = 0;
    std::string searchkey;
    std::int64_t searchcount = 0;
};

class HotSeacherBaoLiaoListCell;

class HotSeacherBaoLiaoListCellDelegate {
public:
    virtual ~HotSeacherBaoLiaoListCellDelegate() = default;
    virtual void hotSeacherBaoLiaoListCell(HotSeacherBaoLiaoListCell& cell, const std::shared_ptr<UIButton>& button,
                                           const std::shared_ptr<HotSeacherBaoLiaoListModel>& model) = 0;
};

class HotSeacherBaoLiaoListCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "HotSeacherBaoLiaoListCellID";
    static constexpr CGFloat kRowHeight = 44;
    static std::shared_ptr<HotSeacherBaoLiaoListCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;

    const std::vector<std::shared_ptr<HotSeacherBaoLiaoListModel>>& hotSeacherBaoLiaoListArrayModel() const { return models_; }
    // Rebuilds the keyword buttons, one per record in order.
    void setHotSeacherBaoLiaoListArrayModel(std::vector<std::shared_ptr<HotSeacherBaoLiaoListModel>> models);
    void topButtonClick(const std::shared_ptr<UIButton>& button);

    std::vector<std::shared_ptr<UIButton>> btns;
    std::weak_ptr<HotSeacherBaoLiaoListCellDelegate> delegate;
    std::weak_ptr<UIView> bgView;

private:
    std::vector<std::shared_ptr<HotSeacherBaoLiaoListModel>> models_;
};

class HotSeacherBaoLiaoListVC : public UIViewController,
                                public UITableViewDataSource,
                                public UITableViewDelegate,
                                public HotSeacherBaoLiaoListCellDelegate {
public:
    static constexpr const char* kNotification = "hotSeacherBaoLiaoListClickButtonNotification";
    static constexpr const char* kNotificationKey = "hotSeacherBaoLiaoListClickButtonNotificationKey";
    static constexpr const char* kHeading = "热门搜索";

    std::string columnid;
    std::vector<std::shared_ptr<HotSeacherBaoLiaoListModel>> hotSeacherBaoLiaoListArrayModel;
    std::shared_ptr<UITableView> myTableView();

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView&, long) override { return 1; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- HotSeacherBaoLiaoListCellDelegate
    void hotSeacherBaoLiaoListCell(HotSeacherBaoLiaoListCell& cell, const std::shared_ptr<UIButton>& button,
                                   const std::shared_ptr<HotSeacherBaoLiaoListModel>& model) override;

    // With false, loads the keywords; with true, nothing.
    void requestHotSeacherBaoLiaoDataIsAddData(bool addData);

protected:
    // What the little-reporter panel says differently: the "type" it asks for and the
    // notification (and its key) that carry a tapped keyword.
    virtual std::string hotSearchType() const { return "3"; }
    virtual const char* announcement() const { return kNotification; }
    virtual const char* announcementKey() const { return kNotificationKey; }

private:
    std::shared_ptr<UIView> makeHeader();
    std::shared_ptr<UITableView> table_;
};

// The little-reporter search's panel: the same design, asking for the keywords of its host's
// column ("type": the `columnid` text, "5" for the little-reporter column) and announcing a tap by
// "hotSeacherLittleReportListClickButtonNotification", with the keyword under the same text.
class HotSeacherLittleReportListVC : public HotSeacherBaoLiaoListVC {
public:
    static constexpr const char* kNotification = "hotSeacherLittleReportListClickButtonNotification";
    static constexpr const char* kNotificationKey = kNotification;

protected:
    std::string hotSearchType() const override { return columnid; }
    const char* announcement() const override { return kNotification; }
    const char* announcementKey() const override { return kNotificationKey; }
};

namespace nw::reports {
void registerHotSearchRecords();
}  // namespace nw::reports
