#pragma once
// One show post in a list: avatar and name, the menu button, the pinned mark "置顶", the text with
// its topic links, the picture grid, the relative time, and the like and comment buttons, placed
// at the frames of the post's layout model. The cell asks nothing of the server: every tap goes
// to its owner (QJShmCellDelegate, all optional), which handles it as nw::posts::PostOwner does.
#include <memory>

#include "community/posts/cells/qj_shm_frame_model.hpp"
#include "community/posts/cells/qj_shm_picture_view.hpp"
#include "foundation/screens/base_cells.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/text/link_label.hpp"

class QJShmCell;

class QJShmCellDelegate {
public:
    virtual ~QJShmCellDelegate() = default;
    virtual void shmShowmeCellIconDidClick(const std::shared_ptr<QJShmShowme>& /*post*/) {}
    virtual void shmShowmeCellMenuDidClick(QJShmCell& /*cell*/, const std::shared_ptr<QJShmShowme>& /*post*/) {}
    virtual void shmShowmePictureView(QJShmPictureView& /*view*/, long /*index*/) {}
    virtual void shmShowmeCellSupportDidClick(const std::shared_ptr<QJShmShowme>& /*post*/,
                                              const std::shared_ptr<UIButton>& /*button*/)
    {}
    virtual void shmShowmeCellCommentDidClick(const std::shared_ptr<QJShmShowme>& /*post*/,
                                              const std::shared_ptr<UIButton>& /*button*/)
    {}
};

class QJShmCell : public QJBaseCell, public QJShmPictureViewDelegate {
public:
    static constexpr const char* kIdentifier = "shmshowme_cell_identifier_qj";
    static std::shared_ptr<QJShmCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    const std::shared_ptr<QJShmFrameModel>& model() const { return model_; }
    void setModel(const std::shared_ptr<QJShmFrameModel>& model);
    double sepHeight = 0;
    std::weak_ptr<QJShmCellDelegate> delegate;

    std::shared_ptr<UIImageView> iconView;
    std::shared_ptr<UILabel> lblName, lblTop;
    std::shared_ptr<UIButton> btnMenu, btnTime, btnSupport, btnComment;
    std::shared_ptr<QJLinkLabel> lblContent;
    std::shared_ptr<QJShmPictureView> picView;
    std::shared_ptr<UIView> sepView;

    // ---- QJShmPictureViewDelegate
    void pictureItemDidClick(QJShmPictureView& view, long index) override;

private:
    std::shared_ptr<QJShmShowme> post() const { return model_ ? model_->model() : nullptr; }
    // Taps passed on to the delegate.
    void iconClick();
    void menuClick();
    void supportClick();
    void commentClick();
    std::shared_ptr<QJShmFrameModel> model_;
};
