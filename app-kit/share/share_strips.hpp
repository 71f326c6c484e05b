#pragma once
// The other share views, with the main panel's platform numbers, picture rule and failure alert:
//
// - TQHeadShareView: a strip of four icons (微信朋友 22, 朋友圈 23, 新浪 1, 更多) under the older
//   article and media-detail bodies; tags from 13141. It sends the share report itself and hands a
//   granted gift to its delegate (`strGoldShare`). Its Weibo text is not changed.
// - XXShare: the same kind of strip (微信 22, 朋友圈 23, 微博 1, 更多; tags from 0) under the newer
//   article and institution pages; a success goes to the delegate's `shareOver`.
// - XXSharePop: a centred pop-up with five platforms (QQ空间 6, QQ 24, 微博 1, 微信 22, 朋友圈 23;
//   tags from 0) and a close button; a tap first closes it (`shareClose`), a success goes to
//   `shareOver`, a cancelled share shows "取消分享".
//
// "更多" never shares: it calls `touchClicked` / `sharePopView`. On XXShare and XXSharePop a
// missing `shareTitle` becomes `shareString`, and Sina Weibo's text becomes `shareTitle` +
// "（来自：Tarnwick客户端" + link + "）" for good. Without a picture the strips and the pop-up
// share none; without a link they share the mobile site.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/view.hpp"
#include "platform/vendor/share_kit.hpp"

class UILabel;

class TQHeadShareDelegate {
public:
    virtual ~TQHeadShareDelegate() = default;
    virtual void touchClicked() = 0;
    virtual void ShowGoldAlertViewHeadShareView() = 0;
};

class TQHeadShareView : public UIView {
public:
    static constexpr long kFirstTag = 13141;
    static constexpr CGFloat kHeight = 100;

    // `initWithFrame:WithShareString:`.
    static std::shared_ptr<TQHeadShareView> make(CGRect frame, const std::string& shareString);
    void initWithFrame(CGRect frame) override;

    std::string shareString;
    std::string URL;
    std::shared_ptr<UIImage> image;
    std::optional<Json> dicShareGold;
    std::optional<std::string> strGoldShare;
    std::weak_ptr<TQHeadShareDelegate> delegate;

    void touchIMG(long tag);
    // The platform of a tag; none for "更多" and unknown tags.
    static std::optional<ShareType> platformForTag(long tag);
    static const std::vector<ShareType>& platforms();
};

class XXShareDelagate {
public:
    virtual ~XXShareDelagate() = default;
    // Optional: answered when overridden to return true.
    virtual bool sharePopView() { return false; }
    virtual bool shareOver() { return false; }
};

class XXSharePopDelagate {
public:
    virtual ~XXSharePopDelagate() = default;
    virtual bool shareOver() { return false; }
    virtual bool shareClose() { return false; }
};

namespace nw::share {
// What XXShare and XXSharePop share in common.
class NewerShareBase : public UIView {
public:
    std::string shareTitle;
    std::string shareString;
    std::string url;
    std::shared_ptr<UIImage> image;
    // The picture's file as downloaded, decoded only when a share is made; `image` comes first.
    std::string imageData;
    int mediaType = ShareMediaTypeNews;

    // The picture a share carries: `image`, else `imageData` decoded (none when it is no picture).
    std::shared_ptr<UIImage> picture() const;

protected:
    // Steps 3 to 5 of an icon tap: the title default, Weibo's text, the content.
    ShareContent contentFor(ShareType platform);
    void share(ShareType platform, const std::vector<ShareType>& oneKeyList, bool isPop);
    virtual void shareSucceeded() = 0;
};
}  // namespace nw::share

class XXShare : public nw::share::NewerShareBase {
public:
    static constexpr CGFloat kHeight = 100;
    void initWithFrame(CGRect frame) override;

    std::weak_ptr<XXShareDelagate> delegate;
    void touchIMG(long tag);
    static std::optional<ShareType> platformForTag(long tag);
    static const std::vector<ShareType>& platforms();

private:
    void shareSucceeded() override;
};

class XXSharePop : public nw::share::NewerShareBase {
public:
    static constexpr CGFloat kHeight = 170;
    static constexpr double kFade = 0.25;
    void initWithFrame(CGRect frame) override;
    // The frame every screen gives it: x 12, screen width - 24 wide, 170 high, centred vertically.
    static CGRect standardFrame();
    // Fades a pop in over its backdrop (both already in the window): the pop grows from
    // `startScale` to its size, the backdrop darkens to `dimming`.
    static void fadeIn(const std::shared_ptr<XXSharePop>& pop, const std::shared_ptr<UIView>& backdrop,
                       CGFloat startScale, CGFloat dimming);
    // Fades a pop and its backdrop out and takes both out of the window (either may be null).
    static void fadeOut(std::shared_ptr<XXSharePop> pop, std::shared_ptr<UIView> backdrop);

    std::weak_ptr<XXSharePopDelagate> delegate;
    void touchIMG(long tag);
    void btnClose();
    static std::optional<ShareType> platformForTag(long tag);
    static const std::vector<ShareType>& platforms();

private:
    void shareSucceeded() override;
};
