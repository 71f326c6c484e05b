#pragma once
// "中奖名单", the winners of one draw: the sponsor line "该奖项由…提供" (the merchant's name in red)
// over one row per winner. Opened from the prize overview's bar with the draw id.
//
// Calls: "get.draw.winner" {"DrawId"} with the HUD; a draw id of 0 or less sends nothing. A failed
// call shows the kit's reload view, a draw without winners the empty view "暂无中奖名单".
#include <cstdint>
#include <memory>

#include "activities/draws/draw_records.hpp"
#include "activities/draws/qj_shake_back_view_controller.hpp"
#include "platform/graphics/attributed_string.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/lists/list_load_state.hpp"

class QJPrizeLucklyUserViewController : public QJShakeBackViewController,
                                        public UITableViewDataSource,
                                        public UITableViewDelegate {
public:
    static constexpr CGFloat kRowHeight = 60;

    static std::shared_ptr<QJPrizeLucklyUserViewController> initWithId(std::int64_t drawId);
    // "该奖项由%@提供" with the name coloured over its own characters.
    static NSAttributedString sponsorText(const std::string& merchantName);

    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kRowHeight; }

    void initData();
    void dataCallBack(const std::shared_ptr<QJPrizeLucklyUser>& winners);

    std::int64_t pId = 0;
    std::shared_ptr<QJPrizeLucklyUser> lucklyUser;
    std::shared_ptr<UIView> headView;
    std::shared_ptr<UILabel> headShop;
    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<UIView> footerView;

private:
    nw::ListLoadStateViews loadState_;
};
