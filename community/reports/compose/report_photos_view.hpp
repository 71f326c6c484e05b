#pragma once
// The composers' widgets: the photo strip (ReportPhotosView: picked photos as tiles with a delete
// button, four to a row, and an add tile after them; it tells its host the height it needs) and
// the tool bar over a text box (ReportNewsToolBar: a picture button and a topic button). They
// decide nothing: the host wires the buttons, counts the photos and uploads them.
#include <memory>
#include <vector>

#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/view.hpp"

class ReportPhotosView;

class ReportPhotosViewDelegate {
public:
    virtual ~ReportPhotosViewDelegate() = default;
    // The add tile was tapped.
    virtual void ReportPhotosView_andClickAddButton(ReportPhotosView&, const std::shared_ptr<UIButton>&) {}
    // After a layout that placed a tile: the strip's x, y and width, and the last tile's bottom.
    virtual void ReportPhotosView_andDidFinishLayoutFrame(ReportPhotosView&, CGRect) {}
};

class ReportPhotosView : public UIView {
public:
    static constexpr CGFloat kGap = 5, kDeleteSide = 26;

    std::weak_ptr<ReportPhotosViewDelegate> delegate;

    // The add tile, made on first read.
    std::shared_ptr<UIView> lastView();
    // A photo tile after the current last tile; the next layout moves the add tile behind it.
    void addImage(const std::shared_ptr<UIImage>& image);
    // The photos in strip order.
    std::vector<std::shared_ptr<UIImage>> images() const;
    // The tile side for a strip width: four columns with 5-point gaps.
    static CGFloat tileSide(CGFloat width) { return (width - 15) * 0.25; }

    void deleteButtonClick(const std::shared_ptr<UIButton>& button);
    void addButtonClick(const std::shared_ptr<UIButton>& button);

    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> addTile_;
    std::shared_ptr<UIButton> addButton_;
};

class ReportNewsToolBar : public UIView {
public:
    void initWithFrame(CGRect frame) override;

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UIButton> imgBtn;
    std::shared_ptr<UIButton> topicBtn;
};
