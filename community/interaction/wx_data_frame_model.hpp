#pragma once
// The frames of an interaction post row, worked out once per post (WXDataFrameModel), and the
// row's picture grid (WXPhotosView of nine WXPhotoView). Lists cut a text taller than 89.475 pt
// and put "查看全文" (60 x 25) under it; the detail shows the whole text. The grid holds at most
// nine pictures, s = (W - 40) / 3 apart by 10: four stand in two columns, other counts in three,
// and a single picture fills a (W - 20) square. A tap on a picture opens the photo browser on the
// post's first nine pictures.
#include <memory>
#include <string>
#include <vector>

#include "community/interaction/wx_data_model.hpp"
#include "platform/graphics/geometry.hpp"
#include "platform/ui/image_view.hpp"

class WXDataFrameModel {
public:
    static constexpr CGFloat kCutHeight = 89.475;

    // Counts only when set before the post.
    bool isLimitTextLength = false;
    void setWxDataModel(const std::shared_ptr<WXDataModel>& post);
    const std::shared_ptr<WXDataModel>& wxDataModel() const { return post_; }

    CGRect iconViewF{}, authorLabelF{}, timeLabelF{}, contentLabelF{}, lookAllTextButtonF{}, photosF{}, bottomViewF{},
        statusToolViewF{}, grayViewF{};
    double cellHeight = 0;

private:
    std::shared_ptr<WXDataModel> post_;
};

class WXPhotoView : public UIImageView {
public:
    void initWithFrame(CGRect frame) override;
    const std::string& photoUrl() const { return photoUrl_; }
    void setPhotoUrl(const std::string& address);
    std::weak_ptr<UIImageView> gifView;

private:
    std::string photoUrl_;
};

class WXPhotosView : public UIView {
public:
    static constexpr std::size_t kMaxPictures = 9;
    // The grid's size for that many pictures (at least 1; more than nine count as nine).
    static CGSize sizeWithPhotosCount(std::size_t count);
    static CGSize sizeWithPhotosCount(std::size_t count, CGFloat screenWidth);
    // The grid's frame at `x` below `top`: `gap` below it and as large as `count` pictures need,
    // or empty at `top` for none.
    static CGRect frameBelow(std::size_t count, CGFloat screenWidth, CGFloat x, CGFloat top, CGFloat gap);

    void initWithFrame(CGRect frame) override;
    const std::vector<std::string>& pic_urls() const { return picUrls_; }
    void setPic_urls(const std::vector<std::string>& addresses);
    void layoutSubviews() override;
    // Opens the photo browser at the picture with that tag.
    void tapPhoto(long tag);
    std::shared_ptr<WXPhotoView> photoAt(std::size_t index) const;

private:
    std::vector<std::string> picUrls_;
    std::vector<std::weak_ptr<WXPhotoView>> photos_;
};
