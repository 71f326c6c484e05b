#pragma once
// Plain views and cells: the grey separator line, a transparent touch cover, and two simple cells
// that come from interface files ("SelectOrNotCell", "LeftCell"; their builders are registered with
// the nib loader).
#include <memory>

#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/ui/view.hpp"

// A 1-point separator that always paints itself "#EEEEEE": a colour set from outside is undone at
// its next layout.
class RQLineView : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    void awakeFromNib() override;
    void layoutSubviews() override;
    // Lays out as UIView does, then paints the line colour again.
    void layoutIfNeeded();

private:
    void paint();
};

// Fully transparent; laid over content to catch touches.
class RQClearView : public UIView {
public:
    void initWithFrame(CGRect frame) override;
};

// A text and a selection button; the button shows "btn_open" once built.
class SelectOrNotCell : public UITableViewCell {
public:
    static constexpr const char* kNibName = "SelectOrNotCell";
    std::weak_ptr<UILabel> textLB;
    std::weak_ptr<UIButton> selectBtn;
    void awakeFromNib() override;
};

// A centred title and a marker at the left edge (hidden until the owner shows it); reuse
// identifier "leftCell".
class LeftCell : public UITableViewCell {
public:
    static constexpr const char* kNibName = "LeftCell";
    static constexpr const char* kReuseIdentifier = "leftCell";
    static constexpr const char* kTitleColour = "#333333";
    static constexpr const char* kMarkerColour = "#E60006";
    ~LeftCell() override;
    std::weak_ptr<UILabel> titleLabel;
    std::weak_ptr<UIImageView> leftImg;
};
