#pragma once
// "奖品一览", the overview of one draw: a carousel of its pictures, the prize levels with their
// quantities ("奖项设置"), the prize details as HTML ("奖品详情"), the sponsoring merchant with logo,
// hours, address, a call button and its HTML introduction ("商家详情"), a tip, and at the bottom the
// state button ("即将开始", "进行中" which opens the shake screen, "已结束"). The bar's
// "中奖名单" opens the winners. Opened with the draw id by the draw list, the shake screen, the
// typed jump "drawdetail" and news rows of link type 7.
//
// Calls: "get.draw.detail" {"DrawId"} with the HUD, then "get.draw.shopdetail" {"MerchantID"}.
// A failed detail leaves the page empty with the state button hidden; a failed merchant leaves
// the merchant block empty. The HTML is shown, never followed: the web views refuse navigations
// their pages start.
#include <cstdint>
#include <memory>
#include <string>

#include "activities/draws/draw_records.hpp"
#include "activities/draws/qj_shake_back_view_controller.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/web/web_view.hpp"
#include "ui-kit/carousels/qj_circulate.hpp"

// A section heading of the overview: a red bar and the title.
class QJPrizeTagView : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    void setTitle(const std::string& title);
    std::shared_ptr<UILabel> lblTitle;
};

// A prize row: "一等奖5份:" and the prize's name.
class QJPrizeItem : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;
    void settingDataWithTitle(const std::string& title, const std::string& des);
    std::shared_ptr<UILabel> lblTitle, lblDes;
};

class QJPrizeShowViewController : public QJShakeBackViewController,
                                  public UIWebViewDelegate,
                                  public QJCirculateImageDelegate {
public:
    static constexpr CGFloat kBottomBar = 52;

    static std::shared_ptr<QJPrizeShowViewController> initWithId(std::int64_t drawId);
    // "一等奖" to "十等奖", any other grade "暂定".
    static std::string levelStringWith(std::int64_t grade);
    // A prize row's title: the level and "%ld份:".
    static std::string itemTitle(const QJPrizeInfo& prize);

    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    bool navgationBarPlusDidClicked(long side, long index) override;
    using QJShakeBackViewController::navgationBarPlusDidClicked;

    // ---- UIWebViewDelegate
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType type) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    // ---- QJCirculateImageDelegate
    void circulateImageWith(const std::shared_ptr<UIImageView>& imageView, const std::string& imageUrl,
                            std::function<void()> finish) override;

    void btnStateDidClick();
    void shopTelDidClick();
    void dataCallBack(const std::shared_ptr<QJPrizeDetail>& detail);
    void resetFrame();
    void resizeScrollViewContentSize();

    std::int64_t pId = 0;
    std::shared_ptr<QJPrizeDetail> prizeDetail;
    std::shared_ptr<QJPrizeShopInfo> shopInfo;

    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<UIView> imgBg;
    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<QJCirculateImage> carousel;
    std::shared_ptr<QJPrizeTagView> tagView1, tagView2, tagView3;
    std::shared_ptr<UIView> itemPack, tagView3Line, shopView, tipView;
    std::shared_ptr<UIWebView> webView, shopIntroduce;
    std::shared_ptr<UIImageView> shopImage;
    std::shared_ptr<UILabel> shopTitle;
    std::shared_ptr<UIButton> shopTime, shopAddr, shopTel;
    std::shared_ptr<UIView> shopAddrEvt, shopTelEvt;
    std::shared_ptr<UIButton> btnState;

private:
    void initConfig();
    void initData();
    void makeShopView();
    void makeTipView();
    void showShop(const QJPrizeShopInfo& shop);
    void stackBelow(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& above, CGFloat height);
    static std::shared_ptr<UIWebView> makeWebView(CGRect frame);
};
