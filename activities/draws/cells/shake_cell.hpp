#pragma once
// A draw of the draw list, 165 design points high: the draw's picture with the state badge at its
// corner, the title, "共N份" with a bar of the prizes gone, and the state button at the right.
// `setRecord` fills it from a draw record; the list decides the picture (pictures may be off on
// mobile data). A tap on the state button goes to the delegate's btnClicked when the button takes
// touches (the draw list lets taps go to the row instead).
#include <memory>
#include <string>

#include "foundation/screens/base_cells.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/controls.hpp"

class ShakeCell : public BaseCell {
public:
    static constexpr const char* kIdentifier = "ShakeCell";
    static constexpr CGFloat kDesignHeight = 165;

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;

    // Title, count, progress, badge and button from "drawname", "totalCount", "useCount", "state".
    void setRecord(const Json& record);
    // The row height on this screen.
    static CGFloat rowHeight();
    // "useCount" / "totalCount"; 0 without prizes.
    static float progressOf(const Json& record);
    // The badge and button pictures of a state: 0 not started, 1 running, any other ended.
    struct StateLook {
        const char* badge;
        const char* button;
        const char* buttonHighlighted;  // null: none
    };
    static StateLook stateLook(std::int64_t state);

    void btnClickedOnShakeCell(const std::shared_ptr<UIControl>& sender);

    std::shared_ptr<UILabel> labTItle;
    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> labNum;
    std::shared_ptr<UIView> detailsView;
    std::shared_ptr<UIProgressView> progressView;
    std::shared_ptr<UIImageView> imgState;
    std::shared_ptr<UIButton> btnRemind;

private:
    std::shared_ptr<UIView> card_;
};
