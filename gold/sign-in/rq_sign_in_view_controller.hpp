#pragma once
// "签到", the daily sign-in: the month as a calendar with the signed days stamped, the gold the
// member (or the member's family account) holds, and a round button that signs in for today.
//
// Opened from the me tab's "签到" and from the gold mall's member row (registry
// "RQSignInViewController"; the mall hands the block "block", run when the member leaves by back).
// Calls: "get.member.signlog" {"userid"} on opening, again after a sign-in for the new gold;
// "set.member.signrecord" {"UserID"} on the button. While the month loads the page shows "加载中";
// a failed load leaves the page below the bar empty. A refused sign-in shows the server's "msg" for
// a second. A sign-in counts once: the button sends nothing while its call runs nor after a
// sign-in on this visit; a success stamps today, then shows "获得…金币" over the page.
#include <functional>
#include <memory>
#include <optional>

#include "foundation/screens/base_screens.hpp"
#include "gold/sign-in/rq_calendar_model.hpp"
#include "platform/core/timer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/collection_view.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"

// A day of the grid: its number and the stamp.
class RQSignCollectionCell : public UICollectionViewCell {
public:
    static constexpr const char* kIdentifier = "RQSignCollectionCell";
    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;
    // A blank cell for none.
    void setDay(const DaylistModel* day);

    std::shared_ptr<UILabel> labCal;
    std::shared_ptr<UIImageView> imgView;
};

class RQSignInViewController : public BaseMallViewController,
                               public UICollectionViewDataSource,
                               public UICollectionViewDelegate {
public:
    static constexpr const char* kClassName = "RQSignInViewController";
    static constexpr double kPulseInterval = 4.0, kPulseStep = 2.0, kStampDuration = 2.0, kSuccessDelay = 2.0;
    static constexpr int kStampFrames = 24;

    std::function<void()> block;

    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<UIView> halo, ring, loadingCover;
    std::shared_ptr<UIButton> signButton;
    std::shared_ptr<UILabel> buttonLabel, goldLabel, captionLabel;
    std::shared_ptr<UIView> calendarBlock;
    std::shared_ptr<UICollectionView> grid;
    std::shared_ptr<UIControl> successView;
    std::shared_ptr<UILabel> labMoney, labDetail;
    std::shared_ptr<NSTimer> pulseTimer;

    const std::optional<RQCalendarModel>& calendar() const { return calendar_; }
    bool signing() const { return signing_; }

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    // ---- BaseMallViewController
    void initViews() override;
    void initData() override;
    void leftBarClicked() override;

    // ---- UICollectionViewDataSource
    long numberOfItemsInSection(UICollectionView& collectionView, long section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 const NSIndexPath& indexPath) override;

    // ---- the screen's own actions
    void signIn();
    void ControlClickedForDismiss();

private:
    void makeHeader(CGFloat s);
    void makeCalendar(CGFloat s);
    void makeSuccessView();
    void loadSignLog(bool goldOnly);
    void showCalendar(const RQCalendarModel& model);
    void showGold(const RQCalendarModel& model);
    void showSigned();
    void showUnsigned();
    void signAnswered(const Json& reply, bool failed);
    void stampToday();
    void showSuccess(const std::string& score);
    void startPulse();
    void stopPulse();

    std::optional<RQCalendarModel> calendar_;
    bool signing_ = false, signedNow_ = false;
};

namespace nw::gold {
// Registers the sign-in screens with the screen registry.
void registerSignInScreens();
}  // namespace nw::gold
