#pragma once
// A paging picture carousel: addresses of pictures, each shown over a placeholder picture until it
// has loaded (and kept when it fails), a row of page dots (one picture for the current page, another
// for the rest) centred near the bottom, a tap callback with the page's index, and automatic paging
// every `timeInterval` seconds while there are two pictures or more. Before any address is given it
// shows the placeholder alone and its taps report nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/image_view.hpp"
#include "ui-kit/carousels/endless_pager.hpp"

namespace nw {

class PictureCarousel : public EndlessPager {
public:
    static constexpr CGFloat kDotSize = 7;
    static constexpr CGFloat kDotPitch = 12;

    // A carousel of the frame with the placeholder and dot pictures named.
    static std::shared_ptr<PictureCarousel> make(CGRect frame, const std::string& placeholder,
                                                 const std::string& currentDot, const std::string& otherDot);

    // Replaces the pictures; page 0 becomes current.
    void setImageURLs(std::vector<std::string> urls);
    const std::vector<std::string>& imageURLs() const { return urls_; }
    // The page tapped.
    std::function<void(long index)> onTap;
    // The page now in view, after a swipe or an automatic move.
    std::function<void(long index)> onPageChanged;

    const std::vector<std::shared_ptr<UIImageView>>& pages() const { return pages_; }
    const std::vector<std::shared_ptr<UIImageView>>& dots() const { return dots_; }

protected:
    long itemCount() const override { return static_cast<long>(urls_.size()); }
    void refersh(long index) override;
    bool wantsTimer() const override { return urls_.size() >= 2; }
    void didChangePage() override
    {
        if (onPageChanged) onPageChanged(currentIndex);
    }

private:
    void build(CGRect frame);
    void show(const std::shared_ptr<UIImageView>& page, const std::string& url);
    void layoutDots();
    void tapped();

    std::string placeholder_, currentDot_, otherDot_;
    std::vector<std::string> urls_;
    std::vector<std::shared_ptr<UIImageView>> pages_;
    std::vector<std::shared_ptr<UIImageView>> dots_;
    std::shared_ptr<UIView> dotRow_;
};

}  // namespace nw
