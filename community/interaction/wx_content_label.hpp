#pragma once
// The text of an interaction post with tappable topic links. The label takes a touch only where a
// link is drawn (anywhere else the touch goes to the row behind it); a touched link gets a grey
// rounded highlight under each line it covers, and a tap posts
// "InteractionTopicLinkDidSelectedNotification" to the whole app with {"ID", "text"} of the link
// under "InteractionTopicLinkModel". The highlights go 0.25 s after the finger lifts. The text is
// clipped to the label, so a text cut by the row layout draws only what fits.
#include <memory>
#include <optional>
#include <vector>

#include "community/interaction/wx_data_model.hpp"
#include "platform/ui/text_view.hpp"
#include "platform/ui/view.hpp"

class WXContentLabel : public UIView {
public:
    static constexpr const char* kLinkNotification = "InteractionTopicLinkDidSelectedNotification";
    static constexpr const char* kLinkKey = "InteractionTopicLinkModel";
    static constexpr long kHighlightTag = 10000;
    static constexpr double kHighlightLinger = 0.25;

    // The link a notification carries; none when it carries none.
    static std::optional<WXContentLink> linkOf(const Json& userInfo);

    void initWithFrame(CGRect frame) override;
    const NSAttributedString& attributedText() const { return attributedText_; }
    void setAttributedText(const NSAttributedString& text);
    std::shared_ptr<UITextView> textView() const { return textView_.lock(); }

    const std::vector<std::shared_ptr<WXContentLink>>& links();
    std::shared_ptr<WXContentLink> touchingLinkWithPoint(CGPoint point);
    void showLinkBackground(const std::shared_ptr<WXContentLink>& link);
    void removeAllLinkBackground();

    void layoutSubviews() override;
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

private:
    NSAttributedString attributedText_;
    std::weak_ptr<UITextView> textView_;
    std::optional<std::vector<std::shared_ptr<WXContentLink>>> links_;
};
