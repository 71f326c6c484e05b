#pragma once
// The album page's caption box: a half-transparent black panel over the lower part of the
// pictures with the shown picture's title (two lines at most), its number ("3/" in white) and the
// number of pictures (grey), its time and its text. A swipe up or down is only reported; the page
// decides whether the box expands (grows upward by the title block so the text scrolls) or
// collapses back to the frame it was made with.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/models/qj_model.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"
#include "ui-kit/text/qj_text_view.hpp"

// One caption, filled field by field by the album page.
class QJSwipeAlbumBoxModel : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t targetId = 0;
    std::string title, time, content;
};

class QJSwipeAlbumBoxDelegate {
public:
    virtual ~QJSwipeAlbumBoxDelegate() = default;
    // 0: a swipe up; 1: a swipe down.
    virtual void swipeAlbumBoxDidChange(long direction) = 0;
};

class QJSwipeAlbumBox : public UIView {
public:
    static std::shared_ptr<QJSwipeAlbumBox> make(CGRect frame, long total = 0);
    void initWithFrame(CGRect frame) override { initWithFrame(frame, 0); }
    void initWithFrame(CGRect frame, long total);

    const std::shared_ptr<QJSwipeAlbumBoxModel>& model() const { return model_; }
    // A nil record is kept and changes nothing on screen.
    void setModel(const std::shared_ptr<QJSwipeAlbumBoxModel>& model);
    void setIndex(long index);  // "3/"
    void setTotal(long total);  // "12"
    bool enabledScroll() const { return enabledScroll_; }
    // YES grows the box upward by the title block (once); NO scrolls the text to its top and brings
    // the box back to its first frame (once).
    void setEnabledScroll(bool enabled);
    long rowNumber() const;
    CGFloat margin = 0;
    std::weak_ptr<QJSwipeAlbumBoxDelegate> delegate;

    void layoutSubviews() override;

    std::shared_ptr<UILabel> lblTitle() const { return lblTitle_.lock(); }
    std::shared_ptr<UILabel> lblIndex() const { return lblIndex_.lock(); }
    std::shared_ptr<UILabel> lblTotal() const { return lblTotal_.lock(); }
    std::shared_ptr<UILabel> lblTime() const { return lblTime_.lock(); }
    std::shared_ptr<QJTextView> txtView() const { return txtView_.lock(); }
    CGFloat packHeight() const { return packHeight_; }
    CGRect selfFrameOld() const { return selfFrameOld_; }

private:
    void boxSwipe(long direction);

    std::shared_ptr<QJSwipeAlbumBoxModel> model_;
    bool enabledScroll_ = false;
    CGFloat packHeight_ = 0;
    CGRect selfFrameOld_{};
    std::weak_ptr<UIView> cover_, packView_;
    std::weak_ptr<UILabel> lblTitle_, lblIndex_, lblTotal_, lblTime_;
    std::weak_ptr<QJTextView> txtView_;
};
