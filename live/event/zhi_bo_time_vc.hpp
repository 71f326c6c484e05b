#pragma once
// "实况直播", the first tab of the live detail page: the live's cover and title as the table's
// header (the record's header row, clipped under the title) over the host timeline: each speak
// with its author, time, text, up to five pictures in a column (a tap opens the photo browser on
// the shown ones) and a voice clip that plays in place (a second tap stops it, another speak's
// tap stops the first; the end of the clip resets the button).
//
// Route: the live detail page (ZhiBoDetailVC) places this page's view in its first page.
// Calls: id mode, the header record "get.live.online" {"liveid", "pageIndex" "1", "pageSize"
// "10"}; "get.live.speak" {"liveid"} on the pull-down (also on open), plus "lastspeaktime" (the
// last row's time) on a pull-up. A first page replaces the rows, a later one is appended.
// Failures: a failed page keeps the rows and ends both refreshers; a failed first load with no
// row shows the kit's reload view; an empty first page shows "直播还没开始，请耐心等待呦！"; a
// pull-up with no row asks nothing.
#include <memory>
#include <string>
#include <vector>

#include "live/event/event_list_views.hpp"
#include "live/event/event_speaks.hpp"
#include "platform/device/video.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_controller.hpp"

// The picture column: up to five pictures, one under another, each width × width / 2.
class ZhiBoPhotosView : public UIView {
public:
    static constexpr std::size_t kMaxPictures = 5;
    void initWithFrame(CGRect frame) override;
    static CGSize sizeWithPhotosCount(std::size_t count, CGFloat width);
    void setPic_urls(const std::vector<Json>& pictures);
    const std::vector<Json>& pic_urls() const { return pictures_; }
    // The tapped picture's index, for the photo browser.
    std::function<void(std::size_t index)> onPictureTapped;

    std::vector<std::shared_ptr<UIImageView>> imageViews;

private:
    std::vector<Json> pictures_;
};

class ZhiBoTimeFrameModel : public nw::live::SpeakPartFrames {
public:
    void setZhiBoTimeModel(const std::shared_ptr<ZhiBoTimeModel>& model);
    const std::shared_ptr<ZhiBoTimeModel>& zhiBoTimeModel() const { return model_; }

    CGRect zhiBoPhotosViewF{}, audioButtonF{}, bgViewF{};

private:
    std::shared_ptr<ZhiBoTimeModel> model_;
};

class ZhiBoTimeCell;

class ZhiBoTimeCellDelegate {
public:
    virtual ~ZhiBoTimeCellDelegate() = default;
    virtual void zhiBoTimeCell_didClickAudioButton(ZhiBoTimeCell& cell, const std::shared_ptr<UIButton>& button) = 0;
    virtual void zhiBoTimeCell_didTapPicture(ZhiBoTimeCell& cell, std::size_t index) = 0;
};

class ZhiBoTimeCell : public nw::live::SpeakRowCell {
public:
    static constexpr const char* kIdentifier = "ZhiBoTimeCellID";
    static std::shared_ptr<ZhiBoTimeCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setZhiBoTimeFrameModel(const std::shared_ptr<ZhiBoTimeFrameModel>& frameModel);
    const std::shared_ptr<ZhiBoTimeFrameModel>& zhiBoTimeFrameModel() const { return frameModel_; }

    std::weak_ptr<ZhiBoTimeCellDelegate> delegate;
    std::shared_ptr<UIView> bgView;
    std::shared_ptr<ZhiBoPhotosView> zhiBoPhotosView;
    std::shared_ptr<UIButton> audioButton;

private:
    std::shared_ptr<ZhiBoTimeFrameModel> frameModel_;
};

class ZhiBoTimeVC : public nw::live::EventSpeakListVC, public ZhiBoTimeCellDelegate {
public:
    static constexpr const char* kEmptyText = "直播还没开始，请耐心等待呦！";

    nw::live::EventLiveInputs inputs;
    std::vector<std::shared_ptr<ZhiBoTimeFrameModel>> zhiBoTimeFrameModelArray;
    Json zhiBoDetailDictionary;
    std::shared_ptr<AVPlayer> player;
    std::shared_ptr<UIButton> playingButton;
    std::shared_ptr<ZhiBoTimeModel> playingZhiBoTimeModel;

    ~ZhiBoTimeVC() override;

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long) override { return 10; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    // ---- ZhiBoTimeCellDelegate
    void zhiBoTimeCell_didClickAudioButton(ZhiBoTimeCell& cell, const std::shared_ptr<UIButton>& button) override;
    void zhiBoTimeCell_didTapPicture(ZhiBoTimeCell& cell, std::size_t index) override;

    void playbackEnded();

protected:
    // ---- EventSpeakListVC
    std::string speaksLiveID() const override { return inputs.liveID(); }
    bool discussion() const override { return false; }
    const char* emptyText() const override { return kEmptyText; }
    const char* logName() const override { return "live timeline"; }
    std::optional<std::string> lastSpeakTime() const override;
    bool holdsRows() const override { return !zhiBoTimeFrameModelArray.empty(); }
    void takeSpeaks(const std::vector<Json>& records, bool more) override;

private:
    void requestHeader();
    void showHeader(const std::shared_ptr<ZhiBoModel>& record);
};
