#pragma once
// ShareView: the client's main share panel. A screen builds one per tap on its share button over
// the whole window (black at alpha 0.8), fills in the text, title, link, picture and, for content
// that earns gold, the report parameters, adds it to the key window (web pages) or its navigation
// controller's view, and calls showHeadView: a white 300 x 300 box slides up to the middle with
// six platforms ("新浪微博" 1, "微信" 22, "QQ空间" 6, "QQ" 24, "朋友圈" 23, "短信" 19; the icon's
// tag is its place).
//
// An icon tap closes the panel and opens the aggregator's editor of that platform with:
//   - title: `title` when set; otherwise `shareString`, except "摇一摇，中大奖！！！" for a prize
//     (`shakeWin` "1") on every platform but Moments;
//   - for Sina Weibo the link goes into the text: before the first "（来自" when there is one and a
//     link is set, else at the end (nothing without a link); the panel keeps the new text;
//   - link `URL`, else the paper's mobile site; picture `image`, else "icon_share".
// The result: a failure shows "温馨提示" with the error and "知道了"; a success sends the share
// report (share_support.hpp) and a granted gift goes to the delegate, which reads `strGoldShare`;
// begun and cancelled show nothing.
//
// A tap anywhere else on the panel, or on the close button, closes it without sharing: the box
// slides out (0.5 s) and the panel is removed 0.6 s after the close began.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/view.hpp"
#include "platform/vendor/share_kit.hpp"

class TQShareDelegate {
public:
    virtual ~TQShareDelegate() = default;
    // A share report granted gold; the panel's `strGoldShare` holds it.
    virtual void ShowGoldAlertViewShareView() = 0;
};

class ShareView : public UIView {
public:
    static constexpr CGFloat kBoxSide = 300;
    static constexpr double kSlideDuration = 0.5;
    static constexpr double kRemoveDelay = 0.6;

    void initWithFrame(CGRect frame) override;
    // `initWithFrame:WithShareString:`.
    static std::shared_ptr<ShareView> make(CGRect frame, const std::string& shareString);
    // The full-window panel as every web page opens it: black at alpha 0.8.
    static std::shared_ptr<ShareView> makeOverScreen();

    // ---- content
    std::string shareString;
    // Empty: not set (derived at share time).
    std::string title;
    std::string shakeWin;
    // Empty: the mobile site.
    std::string URL;
    std::shared_ptr<UIImage> image;
    // The report parameters; none: an empty set.
    std::optional<Json> dicShareGold;
    // The last report's "gift"; none when its record had no "gift".
    std::optional<std::string> strGoldShare;
    std::weak_ptr<TQShareDelegate> delegate;

    // ---- operations
    void showHeadView();
    void hiddenHeadView();
    void closeView();
    void removeView();
    // The icon with that tag was tapped.
    void tapImageView(long tag);

    // The platforms in tag order.
    static const std::vector<ShareType>& platforms();

    std::shared_ptr<UIView> bgView;

private:
    void makeBox();
    ShareContent contentFor(ShareType platform);
    void shareFinished(ShareResponseState state, const std::optional<ShareError>& error);
};
