#pragma once
// The rows the application form and the seller information screen share.
//
//   HeadCell      a title at the left (x 10, y 12, 100 x 20, font 14), a text field beside it
//                 (x 110, 200 x 20) and a value label (x 110, 190 x 20) that screens show instead
//                 of the field; no selection highlight.
//   HeadViewCell  the shop photo row, 80 high: the title (x 10, y 30) and the photo at the right
//                 (80 x 60), "shangjia_photo@2x.png" until a picture arrives.
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/ui/text_field.hpp"

class HeadCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    std::shared_ptr<UILabel> titleLab;
    std::shared_ptr<UITextField> textField;
    std::shared_ptr<UILabel> contentLab;
    std::shared_ptr<UIImageView> headIMG;
};

class HeadViewCell : public UITableViewCell {
public:
    static constexpr CGFloat kHeight = 80;
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // The merchant record's "headimg", blanks trimmed at both ends, loaded into the photo.
    void refershUI(const Json& record);

    std::shared_ptr<UILabel> titleLab;
    std::shared_ptr<UIImageView> headIMG;
};
