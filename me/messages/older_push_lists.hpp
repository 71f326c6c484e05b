#pragma once
// The older push-message lists, both on "get.mobile.pushmsg" ("num" "40", "mobiletype" "2", twenty a
// page), both opening a message's older article, special topic or live by its type.
//
// PushMessageViewController  "推送消息", pushed by the older centre's "消息推送" for a member. Offline
//                            at open: the toast "网络不给力呀" and nothing asked until a pull. Rows
//                            (`PushCell`) 77 points high on a 568-point screen, scaled by height.
// RQPushInfoVC               "推送消息" of the older user centre; rows (`RQPushCell`) 80 high.
//
// Pull down asks for page 1, pull up for the next; a failed or refused page keeps the rows, and a
// later page that fails is asked for again by the next pull-up.
#include <memory>
#include <string>

#include "foundation/screens/base_cells.hpp"
#include "foundation/screens/rq_base_vc.hpp"
#include "me/favourites/paged_list.hpp"
#include "platform/data/model.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/ui/view_controller.hpp"

class TQBarView;

class PushCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "PushCell";
    static std::shared_ptr<PushCell> cellWithTableView(UITableView& tableView);
    // Title, time and picture of a push record (pictures on Wi-Fi only honoured).
    void setRecord(const Json& record);

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> labTitle, labTime;

private:
    void build();
};

class RQPushModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string content, sendtime;
};

class RQPushCell : public UITableViewCell {
public:
    static std::shared_ptr<RQPushCell> creatCellWithTableView(UITableView& tableView);
    void refershCell(const RQPushModel& model);

    std::shared_ptr<UIImageView> iconImageView;
    std::shared_ptr<UILabel> tilteLab, timeLab;

private:
    void build();
};

class PushMessageViewController : public UIViewController,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public PullTableViewDelegate {
public:
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    long numberOfRowsInSection(UITableView&, long) override { return static_cast<long>(dataArray.rows().size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void pullTableViewDidTriggerRefresh(PullTableView&) override;
    void pullTableViewDidTriggerLoadMore(PullTableView&) override;

    void initUIView();
    void refershData(const nw::me::PagedList::Ask& ask);
    void back();

    std::shared_ptr<TQBarView> navBar;
    std::shared_ptr<PullTableView> tabview;
    nw::me::PagedList dataArray;
};

class RQPushInfoVC : public RQBaseVC, public UITableViewDataSource {
public:
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;

    long numberOfRowsInSection(UITableView&, long) override { return static_cast<long>(dataArray.rows().size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 80; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void refreshDate();
    void loadData();
    void requestData(const nw::me::PagedList::Ask& ask);

    std::shared_ptr<UITableView> myTableView;
    nw::me::PagedList dataArray;
};

namespace nw::me {
// The row height of PushMessageViewController: 77 up to a 480-point screen, else height / 568 × 77.
double pushRowHeight(double screenHeight);
// Pushes the push content's target, if it has one.
void openPushTarget(UIViewController& from, const std::optional<std::pair<std::string, Json>>& target);
}  // namespace nw::me
