#pragma once
// SignUpCell: one event of the sign-up list, 210 points high (scaled by screen height / 568 above
// 480 points): the cover (placeholder "bg_content") with the state mark at its corner, then the
// title, the organiser, the person in charge, the start date and "已参与12/剩余38". On the large
// phones (1125 x 2001 and 1242 x 2208 modes) every label is bold at 14 x screen width / 320.
#include <memory>
#include <string>

#include "foundation/screens/base_cells.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"

class SignUpCell : public BaseCell {
public:
    static constexpr const char* kIdentifier = "SignUpCell";

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // The row of a "get.active.list" record; `showPicture` false shows the placeholder only.
    void setRecord(const Json& record, bool showPicture);
    static CGFloat rowHeight();
    // The state mark of a state text; "" leaves the mark as it is.
    static std::string stateImageName(const std::string& state);

    std::shared_ptr<UIImageView> imgView, imgState;
    std::shared_ptr<UILabel> labTitle, labUnits, labPerson, labTime, labNum;
};
