#pragma once
// The two toasts that show the gold a member has earned. The server's "gift" text is shown as it
// came. Neither toast takes touches, and each call builds a new one: a toast shown while another is
// up lies over it.
#include <memory>
#include <string>

#include "foundation/screens/article_types.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"

// The older toast: the picture "img_jifen" with the text near its top, inside the calling screen's
// view at a chosen height. It stays 1.5 s, then fades and is taken away 0.3 s into its fade.
class GoldViewAlert : public UIImageView {
public:
    static constexpr CGSize kSize{139, 111};
    static constexpr double kShown = 1.5;
    static constexpr double kFade = 1.5;
    static constexpr double kRemovedIntoFade = 0.3;

    // `vertical` is a fraction of the view's height, clamped to 0..1; the toast is centred at the
    // view's horizontal centre. The colour is kept but does not change the look. Returns the toast.
    static std::shared_ptr<GoldViewAlert> showInfo(const std::string& info, const UIColor& bgColor,
                                                   const std::shared_ptr<UIView>& inView, double vertical);
    // Only the frame's size counts.
    static std::shared_ptr<GoldViewAlert> make(CGRect frame, const UIColor& bgColor, const std::string& info);

    const std::shared_ptr<UILabel>& infoLab();
    void fadeAway();
    void remove();

private:
    UIColor bgcolor_;
    std::string info_;
    CGSize fontSize_{};
    std::shared_ptr<UILabel> infoLab_;
};

// The newer toast: the picture "img_jifen_new" with the text on it, centred on the whole screen over
// the key window. `showGlod` shows it; 0.5 s later it fades out over 1 s and is removed.
class QJGlodAlert : public QJBaseView {
public:
    static constexpr double kShown = 0.5;
    static constexpr double kFade = 1.0;

    static std::shared_ptr<QJGlodAlert> make(CGRect frame, const std::string& title);
    // The frame callers use: 150 x 100 points, scaled by screen width / 320 on screens taller than
    // 480 points.
    static CGRect standardFrame();

    void showGlod();
    // Title above the picture instead of on it, on the given background and corners.
    void glodShowWithTitle(const std::string& title, const UIColor& bgColor, double radius);
    void layoutSubviews() override;

    bool cus = false;
    std::weak_ptr<UIView> bgView;
    std::weak_ptr<UILabel> lblTitle;
    std::weak_ptr<UIImageView> imgView;
};
