#pragma once
// Two five-star rating controls. RQStarView lays a clipped row of lit stars over five grey ones;
// the lit part is set in whole stars by code, by a tap or by a drag, and a block hears taps.
// StarView is a small title and five star buttons; a tap lights the stars up to the tapped one, or
// turns them off from it onward, and the delegate hears the count.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"

class UIPanGestureRecognizer;
class UITapGestureRecognizer;

class RQStarView : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    // As loaded from an interface file: taps only.
    void initFromNib(CGRect frame);

    std::shared_ptr<UIView> bottomView;
    std::shared_ptr<UIView> topView;
    double starWidth = 0;
    // Lit stars as last chosen by touch (at most 5).
    std::int64_t starNumber = 0;
    std::int64_t sendStarNumber() const { return starNumber; }
    bool enable = true;
    bool isEnable() const { return enable; }
    void setEnable(bool value) { enable = value; }
    // Whether a tap may clear the last lit star.
    bool zero = false;
    bool isZero() const { return zero; }
    void setZero(bool value) { zero = value; }
    std::function<void(long)> blcok;
    void setBlcok(std::function<void(long)> block) { blcok = std::move(block); }
    std::string title;
    long starCount = 0;

    // Shows n lit stars; `starNumber` stays as it is.
    void setStarNumber(std::int64_t n);
    // The touch handlers, by the x of the finger in the control.
    void tapAt(CGFloat x);
    void dragAt(CGFloat x);

private:
    void build(CGRect frame, bool withPan);
    std::shared_ptr<UIPanGestureRecognizer> pan_;
};

class StarView;

class StarDelegate {
public:
    virtual ~StarDelegate() = default;
    virtual void selectIndex(StarView& view, long count) = 0;
};

class StarView : public UIView {
public:
    static std::shared_ptr<StarView> make(CGRect frame, bool isAll);
    void initWithFrame(CGRect frame, bool all);

    std::shared_ptr<UILabel> titleLab;
    std::vector<std::shared_ptr<UIButton>> arrays;
    // Chooses the pictures; read only while the buttons are built.
    bool isAll = false;
    bool isRise = false;
    std::weak_ptr<StarDelegate> delegate;
    void setTitle(const std::string& title);

private:
    using UIView::initWithFrame;
    void select(long index);
};
