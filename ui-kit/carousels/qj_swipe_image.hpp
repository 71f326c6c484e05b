#pragma once
// The banner that heads a news list: the picture carousel (changing by itself every three seconds,
// swiped either way without end) with a shaded band at the bottom showing the article-type mark,
// the title of the picture on show and a counter ("3/" and "5"). A tap hands the item on show to the
// owner. Every layout pass returns the banner to item 0.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/models/qj_model.hpp"
#include "platform/ui/label.hpp"
#include "ui-kit/carousels/qj_circulate.hpp"
#include "ui-kit/controls/small_controls.hpp"

class QJSwipeImageModel : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t newsid = 0;
    std::string title;
    std::string notes;
    std::int64_t articletype = 0;
    // The owner fills it from the article type; "普通" means no mark.
    std::string articletypeMark;
    std::int64_t connectid = 0;
    std::int64_t linktype = 0;
    std::string breviaryimges;
    std::string connecturl;
};

class QJSwipeImageDelegate {
public:
    virtual ~QJSwipeImageDelegate() = default;
    virtual void swipeImageDidClick(long /*index*/, const std::shared_ptr<QJSwipeImageModel>& /*obj*/) {}
};

class QJSwipeImage : public UIView, public QJCirculateImageDelegate {
public:
    using Data = std::vector<std::shared_ptr<QJSwipeImageModel>>;

    static std::shared_ptr<QJSwipeImage> initWithFrame(CGRect frame, Data data);
    void initWithFrame(CGRect frame) override;

    const Data& data() const { return data_; }
    // The item on show, as last reported by the carousel.
    long currentIndex = 0;
    std::weak_ptr<QJSwipeImageDelegate> delegate;

    std::shared_ptr<QJCirculateImage> cirImage() const { return cirImage_.lock(); }
    std::shared_ptr<QJGradientView> cover() const { return cover_.lock(); }
    std::shared_ptr<UIView> packView() const { return packView_.lock(); }
    std::shared_ptr<UILabel> lblMark() const { return lblMark_.lock(); }
    std::shared_ptr<UILabel> lblTitle() const { return lblTitle_.lock(); }
    std::shared_ptr<UILabel> lblIndex() const { return lblIndex_.lock(); }
    std::shared_ptr<UILabel> lblTotal() const { return lblTotal_.lock(); }

    // Starts the carousel again at item 0, then lays out the band.
    void layoutSubviews() override;
    // Lays out the band and its labels from the current frame and texts.
    void reset();

    // QJCirculateImageDelegate
    void circulateImageWith(const std::shared_ptr<UIImageView>& imageView, const std::string& imageUrl,
                            std::function<void()> finish) override;
    void circulateImageDidScroll(long index) override;
    void circulateImageDidClick(long index) override;

private:
    Data data_;
    std::weak_ptr<QJCirculateImage> cirImage_;
    std::weak_ptr<QJGradientView> cover_;
    std::weak_ptr<UIView> packView_;
    std::weak_ptr<UILabel> lblMark_, lblTitle_, lblIndex_, lblTotal_;
};
