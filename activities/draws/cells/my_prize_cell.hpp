#pragma once
// A row of the older prize list, 137 points high: the card (pink while usable, grey when used or
// expired), the prize, validity, pick-up address, consume code and the stamp ("sign_used",
// "sign_out of date").
#include <memory>

#include "foundation/screens/base_cells.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"

class MyPrizeCell : public BaseCell {
public:
    static constexpr const char* kIdentifier = "MyPrizeCell";
    static constexpr CGFloat kHeight = 137;
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    // The texts and the look by "isexpire" (0: expired, whatever "winissue") and "winissue" (1 or 2: used).
    void setRecord(const Json& prize);

    std::shared_ptr<UIImageView> imgBgView, imgState;
    std::shared_ptr<UILabel> labTitle, labTime, labAddress, labCode;
};
