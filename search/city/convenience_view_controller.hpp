#pragma once
// ConvenienceViewController: the older services page "便民", opened by class name
// ("ConvenienceViewController"; no screen links to it). Under the bar with its scan button: the
// ad carousel ("get.ad.list" "appshake"), three activity buttons (抽奖, 报名, 投票) and the grid of
// service buttons ("get.plug.list", four a row). A slide opens its goods or merchant (a "url" of
// JSON "goodsdetail" or "shopdetail") or its web page; a service button opens its page
// (ConvenienceWebViewController); the scan button presents the QR scanner. Pulling the page down
// past 100 points asks for both lists again and ends 2.0 s later ("刷新完成") whatever came back.
// A reply that fails the check changes nothing; offline, each ad gives "网络不给力呀". A new plug-in
// list replaces the buttons of the last one.
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/scroll_view.hpp"

namespace nw {
class PictureCarousel;
}

class ConvenienceViewController : public BaseViewController, public UIScrollViewDelegate {
public:
    static constexpr const char* kClassName = "ConvenienceViewController";
    static constexpr const char* kTitle = "便民";
    static constexpr const char* kAdPlaceholder = "请输入广告链接地址";
    // A carousel entry that is no address, so its slide shows no picture.
    static constexpr const char* kNoPicture = "<#string#>";
    static constexpr long kServiceTag = 100;
    static constexpr long kDrawListTag = 10;
    static constexpr long kSignUpTag = 11;
    static constexpr long kVoteTag = 12;
    static constexpr CGFloat kPullThreshold = 100;
    static constexpr CGFloat kPullInset = 50;
    static constexpr double kPullHold = 2.0;

    // Design sizes for the main screen: the head area, a service button's side and gap.
    static CGFloat headHeight();
    static CGFloat buttonSide();
    static CGFloat buttonGap();
    // The frame of service button `index` in the scroll view.
    static CGRect serviceButtonFrame(std::size_t index);

    // ---- UIViewController
    void viewWillAppear(bool animated) override;
    // ---- BaseViewController
    void loadCustomNav() override;
    void initViews() override;
    void initData() override;
    // ---- UIScrollViewDelegate
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;

    // ---- actions
    void btnClickedForScan();
    void btnClickedOnConvenienceForWebview(long tag);
    void btnClickedOnConvenience(long tag);
    void slideTapped(long index);

    Json arrWebBanner = Json::array();
    std::vector<std::string> arrBanner;
    Json arrBtn = Json::array();
    bool isShouldLoad = false;

    std::shared_ptr<UIButton> scanButton;
    std::shared_ptr<UIScrollView> scrView;
    std::shared_ptr<UIView> HeadView;
    std::shared_ptr<UIView> bannerView;
    std::shared_ptr<nw::PictureCarousel> carousel;
    std::shared_ptr<UILabel> labelReload;
    std::shared_ptr<UIImageView> myArrowImage;
    std::shared_ptr<UIActivityIndicatorView> myIndicator;
    std::vector<std::shared_ptr<UIButton>> serviceButtons;

private:
    void makeHeadView();
    void makePullViews();
    void requestAds();
    void requestPlugins();
    void layoutServiceButtons();
    void buildCarousel();
    void finishPull();
    void push(const std::shared_ptr<UIViewController>& screen);
};
