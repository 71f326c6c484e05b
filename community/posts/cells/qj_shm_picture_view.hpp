#pragma once
// A post's picture grid: nine image views made once; the first `totalCount` show the addresses
// (placeholder "list_default"). One picture fills the grid, four stand 2 x 2, others in rows of
// three; S = (screen width - 32) / 3 with gaps of 4. A tap reports the picture's index.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/image_view.hpp"
#include "platform/ui/view.hpp"

class QJShmPictureView;

class QJShmPictureViewDelegate {
public:
    virtual ~QJShmPictureViewDelegate() = default;
    virtual void pictureItemDidClick(QJShmPictureView& /*view*/, long /*index*/) {}
};

class QJShmPictureView : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    const std::vector<std::string>& pics() const { return pics_; }
    void setPics(const std::vector<std::string>& pics);
    long totalCount() const;
    std::shared_ptr<UIImageView> imageViewAt(long index) const;

    static CGFloat side(CGFloat screenWidth);
    static CGSize sizeWithPicsCount(long count);
    static CGSize sizeWithPicsCount(long count, CGFloat screenWidth);

    std::weak_ptr<QJShmPictureViewDelegate> delegate;

private:
    std::vector<std::string> pics_;
    std::vector<std::weak_ptr<UIImageView>> images_;
};
