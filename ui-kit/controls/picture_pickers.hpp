#pragma once
// Views that hold the pictures a member is about to upload and offer an "add" tile; neither takes
// pictures itself. QJPictureSelect is a four-column grid of removable thumbnails with an add tile
// and a limit, sizing itself and its container to its content; HHPhotoView is a one-row strip of
// up to four slots with delete badges and an upload button.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"

class QJPictureSelectItemDelegate {
public:
    virtual ~QJPictureSelectItemDelegate() = default;
    virtual void pictureItemDelete(long /*tag*/) {}
    virtual void pictureItemDidClick(long /*tag*/) {}
};

// One tile: the picture and, at its top-right corner, the delete badge.
class QJPictureSelectItem : public UIView {
public:
    void initWithFrame(CGRect frame) override;

    std::shared_ptr<UIImageView> imgView() const { return imgView_.lock(); }
    std::shared_ptr<UIButton> btnDelete() const { return btnDelete_.lock(); }
    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image);
    const std::string& deleteIcon() const { return deleteIcon_; }
    void setDeleteIcon(const std::string& name);
    double deleteIconSize() const { return deleteIconSize_; }
    void setDeleteIconSize(double size);
    bool allowDelete() const { return allowDelete_; }
    // Off removes the badge for good.
    void setAllowDelete(bool allow);
    std::weak_ptr<QJPictureSelectItemDelegate> delegate;

    void layoutSubviews() override;

private:
    std::weak_ptr<UIImageView> imgView_;
    std::weak_ptr<UIButton> btnDelete_;
    std::shared_ptr<UIImage> image_;
    std::string deleteIcon_;
    double deleteIconSize_ = 0;
    bool allowDelete_ = true;
};

class QJPictureSelectDelegate {
public:
    virtual ~QJPictureSelectDelegate() = default;
    virtual void pictureSelectAddItemDidClick() {}
    virtual void pictureSelectItemDidClick(long /*index*/) {}
    virtual void pictureSelectItemWillDelete(const std::shared_ptr<UIImage>& /*image*/) {}
    virtual void pictureSelectItemOverflow() {}
};

class QJPictureSelect : public UIView, public QJPictureSelectItemDelegate {
public:
    std::int64_t limitCount = 9;
    double itemSize = 60;
    double deleteIconSize = 20;
    std::optional<std::string> deleteIcon;
    std::optional<std::string> itemAddIcon;
    bool overLimitHide = false;
    std::weak_ptr<QJPictureSelectDelegate> delegate;

    // Puts the add tile in an empty grid (set itemAddIcon first).
    void loadSelect();
    const std::shared_ptr<UIImage>& image() const { return image_; }
    // Adds a picture unless the grid is full (then the delegate hears of the overflow).
    void setImage(std::shared_ptr<UIImage> image);
    std::vector<std::shared_ptr<UIImage>> images() const;
    // The picture tiles in the order added; the add tile.
    std::vector<std::shared_ptr<QJPictureSelectItem>>& array() { return array_; }
    std::shared_ptr<QJPictureSelectItem> item();

    void layoutSubviews() override;

    void pictureItemDelete(long tag) override;
    void pictureItemDidClick(long tag) override;

private:
    std::shared_ptr<UIImage> image_;
    std::vector<std::shared_ptr<QJPictureSelectItem>> array_;
    std::shared_ptr<QJPictureSelectItem> item_;
};

class HHPhotoDelegate {
public:
    virtual ~HHPhotoDelegate() = default;
    virtual void photoAddImage() = 0;
    virtual void delateImages(const std::vector<std::shared_ptr<UIImage>>& photos, long index) = 0;
};

class HHPhotoView : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    // Replaces the photos and rebuilds the strip.
    void addImage(const std::vector<std::shared_ptr<UIImage>>& images);
    std::vector<std::shared_ptr<UIImage>> photos;
    std::weak_ptr<HHPhotoDelegate> delegate;

private:
    void build();
    void deletePhoto(long tag);
};
