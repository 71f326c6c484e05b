#pragma once
// "中奖名单", the older winners list of one draw: the sponsor line "该奖项由<商户>提供" (the name in
// orange) over the winners (activities/draws/cells/win_list_cell.hpp); without winners, or with an
// empty reply, the "暂无中奖名单" area instead. Opened by the older prize overview's strip.
//
// Calls: "get.draw.winner" {"DrawId"} with the HUD "正在加载数据"; a failure or a bad reply shows
// "网络不给力呀".
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"
#include "platform/graphics/attributed_string.hpp"

class WinListViewController : public BaseViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    // "该奖项由%@提供" with the name (from the fifth character, for its length) in orange.
    static NSAttributedString merchantLine(const std::string& name);

    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void initViews() override;
    void initData() override;

    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // Shows the first record of "data" (none: no winners).
    void showWinners(const Json* record);

    double PrizeID = 0;
    std::string strName;
    std::vector<Json> arrTable;
    std::shared_ptr<UITableView> myTableView;
    std::shared_ptr<UILabel> label;
    std::shared_ptr<UIView> winView, NoWinView, footerView;
};
