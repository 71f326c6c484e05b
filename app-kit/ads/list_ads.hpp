#pragma once
// The ads of the news lists: the ad record of the current lists (DOVuzaAdv) and the ad strip of
// the legacy list (HBadView), which shows one ad picture a screen wide at a time, moves on every
// 3.0 s and hands a tapped ad to its owner.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/models/qj_model.hpp"
#include "platform/ui/view.hpp"

class NSTimer;
class UIButton;
class UIImageView;
class UIScrollView;

// One ad of a channel's list ads ("get.newsad.list") or of the ads inside an article ("get.ad.list").
class DOVuzaAdv : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t pid = 0;
    std::string pname;
    std::string url;     // the ad's link, for the news jump manager
    std::string imgurl;  // the ad picture
    std::string body;
    std::int64_t adshowstyle = 0;   // 0 or less: the single-ad row; above 0: the carousel row
    std::int64_t isshowhead = 0;    // non-zero: the ad page shows its bar
    std::int64_t newscateshow = 0;  // the ad slot of the list (0, 1, 2...)
};

class HBadView : public UIView {
public:
    static constexpr CGFloat kStripHeight = 79;
    static constexpr double kAdvanceInterval = 3.0;
    static constexpr long kFirstButtonTag = 30;

    using AdBlock = std::function<void(const Json& ad)>;

    ~HBadView() override;
    void initWithFrame(CGRect frame) override;

    // Shows the ads (dictionaries with "imgurl", "url" and "isshowhead"), starting at the first,
    // and restarts the advance timer. A new load replaces the previous buttons and rule.
    void adCellLoadData(const Json& ads);
    // Sets the tap handler; a missing block leaves the previous one.
    void toucheAdWithBlock(AdBlock block);
    // The timer's step: the next ad, after the last the first again.
    void autoSetCurrentPageForScrollView();
    // A tapped ad: handed to the owner when its "url" is not empty.
    void clikedAdButton(const std::shared_ptr<UIButton>& button);

    std::shared_ptr<UIScrollView> scrollerView();
    std::shared_ptr<NSTimer> timer;
    std::int64_t currentPageCount = 0;
    std::int64_t count = 0;
    Json dataArray = Json::array();
    AdBlock AdBlock_;

private:
    std::shared_ptr<UIScrollView> scrollerView_;
    std::shared_ptr<UIImageView> rule_;
};

namespace nw::app {
void registerAdRecords();
}  // namespace nw::app
