#pragma once
// The kit's navigation bar, drawn by each kit screen at the top of its own view: a 64-point plain
// view whose lowest 44 points hold left views, a centre view or a title, and right views, with a
// 1-point line along the bottom. Taps on the side and centre views are reported with their side
// and position; a tap on the status bar ("kStatusBarTappedNotification") is relayed to the
// delegate by every bar alive, visible or not.
//
// Views carry their side and position in their tag: left 100 + i, centre 200, right 300 + i.
// Side and centre views keep their own size; the layout pass only places them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

inline constexpr const char* kStatusBarTappedNotification = "kStatusBarTappedNotification";

class QJNavgationBarProtocol {
public:
    enum Side : long { SideLeft = 0, SideCenter = 1, SideRight = 2 };

    virtual ~QJNavgationBarProtocol() = default;
    // `navgationBar:didClicked:index:`: the tapped view, its side and its position within the
    // side. Returns false when not answered.
    virtual bool didClicked(const std::shared_ptr<UIView>& /*view*/, long /*side*/, long /*index*/) { return false; }
    // Returns false when not answered.
    virtual bool navgationBarStatusBarDidClick() { return false; }
};

class QJNavgationBar : public UIView {
public:
    static constexpr long kLeftTag = 100;
    static constexpr long kCenterTag = 200;
    static constexpr long kRightTag = 300;

    void initWithFrame(CGRect frame) override;
    ~QJNavgationBar() override;

    // Gap at the outer edges and between the views of one side; 0 stands for 5 (set at layout).
    CGFloat margin() const { return margin_; }
    void setMargin(CGFloat margin);
    CGFloat padding() const { return padding_; }
    void setPadding(CGFloat padding);

    // The bottom line's colour.
    void setShadowColor(const std::optional<UIColor>& color);

    // Each call replaces the whole side; the views taken out leave the bar at once, the new ones
    // come in at the next layout pass.
    void setLeftView(const std::shared_ptr<UIView>& view);
    void setLeftViews(const std::vector<std::shared_ptr<UIView>>& views);
    void setRightView(const std::shared_ptr<UIView>& view);
    void setRightViews(const std::vector<std::shared_ptr<UIView>>& views);
    void removeFromSuperviewLeft();
    void removeFromSuperviewRight();

    // A title and a centre view exclude each other: setting one takes the other out.
    void setCenterTitle(const std::string& title);
    // Only once a title is set.
    void setCenterTitleSize(CGFloat size);
    void setCenterTitleColor(const UIColor& color);
    std::shared_ptr<UIView> centerView() const { return centerView_; }
    void setCenterView(const std::shared_ptr<UIView>& view);

    std::weak_ptr<QJNavgationBarProtocol> delegate;

    const std::vector<std::shared_ptr<UIView>>& leftViewPack() const { return leftViewPack_; }
    const std::vector<std::shared_ptr<UIView>>& rightViewPack() const { return rightViewPack_; }
    std::shared_ptr<UILabel> lblTitle() const { return lblTitle_; }
    std::shared_ptr<UIView> lineView() const { return lineView_.lock(); }

    void statusBarTappedAction();
    void leftViewTap(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void centerViewTap(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void rightViewTap(const std::shared_ptr<UIGestureRecognizer>& recognizer);

    void layoutSubviews() override;

private:
    using Tap = void (QJNavgationBar::*)(const std::shared_ptr<UIGestureRecognizer>&);
    void attachTap(const std::shared_ptr<UIView>& view, const std::string& selector, Tap tap);
    void report(const std::shared_ptr<UIGestureRecognizer>& recognizer, long side, long baseTag);
    void removeCenter();
    // Fills a side's pack with `views` (nulls skipped), tagged from `firstTag` on, each tap to `tap`.
    void packSideViews(std::vector<std::shared_ptr<UIView>>& pack, const std::vector<std::shared_ptr<UIView>>& views,
                       long firstTag, const std::string& selector, Tap tap);

    CGFloat margin_ = 0;
    CGFloat padding_ = 0;
    std::shared_ptr<UIView> centerView_;
    std::vector<std::shared_ptr<UIView>> leftViewPack_;
    std::vector<std::shared_ptr<UIView>> rightViewPack_;
    std::shared_ptr<UILabel> lblTitle_;
    std::weak_ptr<UIView> lineView_;
};
