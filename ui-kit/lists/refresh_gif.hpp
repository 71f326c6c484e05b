#pragma once
// Pull-to-refresh with pictures instead of texts.
//
// QJRefreshGifHeader and QJRefreshBackGifFooter are the platform's state header and back footer
// with a picture view: one picture per state, or frames that play while the state lasts. While the
// member pulls in the idle state the idle pictures follow the pulling percent; pulling and
// refreshing show their picture still, or play their frames over the stored duration without end.
// The footer hides its picture view when there is no more data and shows it again in any state
// with pictures, and in idle.
//
// QJRefreshProvider makes both with the kit's pictures: "xiala_hi" while pulling, "xiala_nor" once
// the pull is far enough, and the 27 frames "xiala_1" to "xiala_27" (2.7 s a cycle) while the list
// loads; the texts and the update time are hidden.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/image_view.hpp"
#include "platform/ui/refresh_control.hpp"

using QJRefreshImages = std::vector<std::shared_ptr<UIImage>>;

// The picture handling both share; `Base` is the platform's state header or back footer.
template <class Base>
class QJRefreshGifComponent : public Base {
public:
    static constexpr double kSecondsPerPicture = 0.1;

    // The picture view: made on first use and added at once; the view tree owns it.
    std::shared_ptr<UIImageView> gifView();

    // Stores the pictures and the duration of one cycle for a state, replacing what was there. No
    // array (nullopt) changes nothing. Pictures taller than the view make it half their height.
    void setImages(const std::optional<QJRefreshImages>& images, double duration, int state);
    // The duration is 0.1 s a picture.
    void setImages(const std::optional<QJRefreshImages>& images, int state);

    std::map<int, QJRefreshImages>& stateImages() { return stateImages_; }
    void setStateImages(std::map<int, QJRefreshImages> images) { stateImages_ = std::move(images); }
    std::map<int, double>& stateDurations() { return stateDurations_; }
    void setStateDurations(std::map<int, double> durations) { stateDurations_ = std::move(durations); }

    void setPullingPercent(double percent) override;
    void setState(int state) override;

protected:
    void placeSubviews() override;
    // Whether the base shows a text beside the picture.
    virtual bool showsText() const = 0;
    // The picture view's part in a state change, after the pictures of pulling and refreshing.
    virtual void idleOrNoMoreData(int state) = 0;
    // Before pulling or refreshing pictures are shown.
    virtual void willShowStatePictures() {}

private:
    std::weak_ptr<UIImageView> gifView_;
    std::map<int, QJRefreshImages> stateImages_;
    std::map<int, double> stateDurations_;
};

class QJRefreshGifHeader : public QJRefreshGifComponent<nw::RefreshStateHeader> {
protected:
    bool showsText() const override;
    // Idle stops the animation; the header ignores no more data.
    void idleOrNoMoreData(int state) override;
};

class QJRefreshBackGifFooter : public QJRefreshGifComponent<nw::RefreshBackStateFooter> {
protected:
    bool showsText() const override;
    // Idle shows the picture view again (its animation is not stopped); no more data hides it.
    void idleOrNoMoreData(int state) override;
    void willShowStatePictures() override;
};

class QJRefreshProvider {
public:
    // Made once, on the first call from any thread.
    static QJRefreshProvider& sharedInstance();

    // The control calls `action` on `target` (held weakly) each time the header or footer starts
    // refreshing; `selector` names the action.
    std::shared_ptr<QJRefreshGifHeader> headerGifWithTarget(const std::shared_ptr<void>& target,
                                                            const std::string& selector,
                                                            nw::RefreshComponent::Action action) const;
    std::shared_ptr<QJRefreshBackGifFooter> footerGifWithTarget(const std::shared_ptr<void>& target,
                                                                const std::string& selector,
                                                                nw::RefreshComponent::Action action) const;

private:
    QJRefreshProvider() = default;
};
