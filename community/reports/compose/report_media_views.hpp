#pragma once
// The widgets of the composer with attachments: its bottom bar (KWBottomView: a picture button
// and a voice button, laid out across the screen) and the attachment row (TQMediaCell: a type
// icon, the file's name and a delete button on a long input box). The host wires the buttons.
#include <memory>
#include <string>

#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/ui/view.hpp"

class KWBottomView : public UIView {
public:
    static constexpr CGFloat kHeight = 49;
    void initWithFrame(CGRect frame) override;

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UIButton> imgBtn, audioBtn;
};

class TQMediaCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "mediaCell";
    static constexpr CGFloat kRowHeight = 50;

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // 0 a picture ("pic_pic"), 1 or 2 a recording ("voice_pic"); another value shows no icon.
    void setMediaType(long type);
    long mediaType() const { return mediaType_; }

    std::shared_ptr<UIImageView> backgroundImageView, mediaTypeIconImageView;
    std::shared_ptr<UILabel> nameLabel;
    std::shared_ptr<UIButton> deleteButton;

private:
    long mediaType_ = -1;
};
