#pragma once
// Image views: the image (and the highlighted one), frame animation and content mode. They take no
// touches by default.
//
// Frame animation runs on the run loop's clock: from startAnimating() the animation pictures show in
// turn at equal intervals, one cycle lasting animationDuration (1/30 s a picture when it is 0),
// repeated animationRepeatCount times (0: without end); while it runs they replace the image.
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/image_ref.hpp"
#include "platform/ui/view.hpp"

class UIImageView : public UIView {
public:
    // `initWithImage:`: the frame takes the image's size.
    static std::shared_ptr<UIImageView> withImage(const std::shared_ptr<UIImage>& image);
    void initWithFrame(CGRect frame) override;

    const std::shared_ptr<UIImage>& image() const { return image_; }
    virtual void setImage(std::shared_ptr<UIImage> image);
    std::shared_ptr<UIImage> highlightedImage;
    bool highlighted = false;
    // What is shown now: the current animation picture while animating, else the highlighted image
    // when highlighted and set, else the image.
    std::shared_ptr<UIImage> displayedImage() const;

    std::vector<std::shared_ptr<UIImage>> animationImages;
    double animationDuration = 0;
    int animationRepeatCount = 0;
    void startAnimating();
    void stopAnimating() { animating_ = false; }
    // False again once a counted animation has run all its cycles.
    bool isAnimating() const;
    // The index of the animation picture shown now; -1 when not animating.
    long currentAnimationIndex() const;

    CGSize sizeThatFits(CGSize size) const override;

private:
    std::shared_ptr<UIImage> image_;
    bool animating_ = false;
    double animationStart_ = 0;
};
