#pragma once
// The text of an interaction post with tappable topic links. The label takes a touch only where a
// link is drawn (anywhere else the touch goes to the row behind it); a touched link gets a grey
// rounded highlight under each line it covers, and a tap posts
// "InteractionTopicLinkDidSelectedNotification" to the whole app with {"ID", "text"} of the link
// under "InteractionTopicLinkModel". The highlights go 0.25 s after the finger lifts. The text is
// clipped to the label, so a text cut by the row layout draws only what fits.
#include <memory>
#include <optional>

#include "community/interaction/wx_data_model.hpp"
#include "ui-kit/text/link_label.hpp"

class WXContentLabel : public nw::LinkLabelBase<WXContentLink> {
public:
    static constexpr const char* kLinkNotification = "InteractionTopicLinkDidSelectedNotification";
    static constexpr const char* kLinkKey = "InteractionTopicLinkModel";
    static constexpr long kHighlightTag = 10000;
    static constexpr double kHighlightLinger = 0.25;

    // The link a notification carries; none when it carries none.
    static std::optional<WXContentLink> linkOf(const Json& userInfo);

    void initWithFrame(CGRect frame) override;
    void showLinkBackground(const std::shared_ptr<WXContentLink>& link) override;
    // Removes the highlights at once.
    void removeAllLinkBackground();
    void touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

protected:
    const char* linkTextAttribute() const override { return nw::interaction::kTopicLinkText; }
    const char* linkIdAttribute() const override { return nw::interaction::kTopicLinkID; }
    void readLinkId(WXContentLink& link, const std::optional<NSAttributeValue>& id) const override;
    void announceTap(const WXContentLink& link) override;
};
