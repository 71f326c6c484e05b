#pragma once
// Image views: the image (and the highlighted one), frame animation state and content mode. They
// take no touches by default.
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
    // What is shown now: the highlighted image when highlighted and set, else the image.
    std::shared_ptr<UIImage> displayedImage() const;

    std::vector<std::shared_ptr<UIImage>> animationImages;
    double animationDuration = 0;
    int animationRepeatCount = 0;
    void startAnimating() { animating_ = !animationImages.empty(); }
    void stopAnimating() { animating_ = false; }
    bool isAnimating() const { return animating_; }

    CGSize sizeThatFits(CGSize size) const override;

private:
    std::shared_ptr<UIImage> image_;
    bool animating_ = false;
};
