#pragma once
// A row of the profile editor: the title (set by the screen), a grey value on the right, the
// arrow, and by row the identity mark, the level icons with the round "Lv" badge, or the referral
// code with its "分享" button. 55 points high with its own 1-point line at the bottom.
//
// "分享" puts the invitation on the key window: a black dimming control and over it the share
// pop-up (XXSharePop) with the invitation's title and text (the member's nickname), the app's
// picture and the invitation page with the referral code and the nickname. Both fade in within
// 0.25 s (the pop-up from 1.2 times its size); a tap on the dimmed area or the pop-up's close
// fades them out and removes them. Sharing itself is the pop-up's.
#include <memory>
#include <string>

#include "app-kit/share/share_strips.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class TQLevelView;
class RQUser;
class UIControl;

class RQInfoCell : public UITableViewCell, public XXSharePopDelagate {
public:
    static constexpr CGFloat kShareDimming = 0.4;
    static constexpr CGFloat kSharePopScale = 1.2;

    static std::shared_ptr<RQInfoCell> creatCellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    // Fills the row at (section, row) from the stored member and `infoDic`.
    void refershCellAtIndex(const NSIndexPath& indexPath);

    // The identity record (may be null).
    Json infoDic;
    std::shared_ptr<UILabel> infoLable;
    std::shared_ptr<UIImageView> markView;
    std::shared_ptr<UIImageView> identityMark;
    std::shared_ptr<TQLevelView> levelView;
    std::shared_ptr<UIButton> btnLv;
    std::shared_ptr<UIButton> shareButton;
    // The row's own line, at the bottom of its height.
    std::shared_ptr<UIView> bottomLine;

    // The badge's fill by level: pink to 5, yellow 6-10, 16-20, 26-30, blue otherwise.
    static std::string levelColourHex(long level);

    // ---- XXSharePopDelagate
    bool shareClose() override;

    // ---- the invitation
    void btnClickedForShare();
    void bgViewClickedDismissShare();
    // The dimming control and the pop-up while the invitation shows; null otherwise.
    std::shared_ptr<UIControl> bgView;
    std::shared_ptr<XXSharePop> sharePop;
};
