#pragma once
// Layout helpers on views, labels, tables and texts: short frame accessors, rounded corners and
// borders, labels that size themselves to their text, a view that rides on the keyboard, zero
// separator insets, text measuring, and the split of a text into its laid-out lines.
//
// Operations added to a system class live in a namespace named after the class and the group
// (UIView_Frame::setRight(view, 300)); the receiver comes first.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/notification_center.hpp"
#include "platform/graphics/attributed_string.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/geometry.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

class UITableView;

namespace UIView_Frame {

CGFloat x(const UIView& view);
CGFloat LeftX(const UIView& view);
CGFloat y(const UIView& view);
CGFloat TopY(const UIView& view);
CGFloat width(const UIView& view);
CGFloat Width(const UIView& view);
CGFloat height(const UIView& view);
CGFloat Heigh(const UIView& view);
CGPoint origin(const UIView& view);
CGSize size(const UIView& view);
CGSize Size(const UIView& view);
CGFloat centerX(const UIView& view);
CGFloat centerY(const UIView& view);
CGFloat right(const UIView& view);
CGFloat rightX(const UIView& view);
CGFloat RightX(const UIView& view);
CGFloat bottom(const UIView& view);
CGFloat bottomY(const UIView& view);
CGFloat BottomY(const UIView& view);

void setX(UIView& view, CGFloat x);
void setY(UIView& view, CGFloat y);
void setWidth(UIView& view, CGFloat width);
void setHeight(UIView& view, CGFloat height);
void setOrigin(UIView& view, CGPoint origin);
void setSize(UIView& view, CGSize size);
void setCenterX(UIView& view, CGFloat centerX);
void setCenterY(UIView& view, CGFloat centerY);
// x = right - width; the width stays.
void setRight(UIView& view, CGFloat right);
void setRightX(UIView& view, CGFloat right);
// y = bottom - height; the height stays.
void setBottom(UIView& view, CGFloat bottom);
void setBottomY(UIView& view, CGFloat bottom);

// Keeps the view's bottom on the keyboard while it shows, and the view at y 0 when it hides. The
// subscription ends with the view.
void jianpan(const std::shared_ptr<UIView>& view);
// The handler: animates y to the keyboard's top minus the view's height, or to 0 when the
// keyboard's top lies below the view's height.
void keyboardWillChangeFrame(UIView& view, const NSNotification& notification);

}  // namespace UIView_Frame

namespace UIView_Corner {

// Rounds the corners; clips to the bounds when the radius is above 0 and stops clipping at 0.
void setCornerRadius(UIView& view, CGFloat radius);
CGFloat cornerRadius(const UIView& view);
// Clips to the bounds when the width is above 0.
void setBorderWidth(UIView& view, CGFloat width);
CGFloat borderWidth(const UIView& view);
// Always clips to the bounds.
void setBorderColor(UIView& view, const UIColor& color);
std::optional<UIColor> borderColor(const UIView& view);
// `setBorderWidth:bolorColor:`.
void setBorderWidth(UIView& view, CGFloat width, const UIColor& color);

}  // namespace UIView_Corner

namespace UILabel_AutoSize {

// The height becomes the text's height at the label's width (rounded up to a whole point), or
// `minimumHeight` when that is above 0 and above the text's height.
UILabel& resizeLabelVertical(UILabel& label, CGFloat minimumHeight = 0);
// The width becomes the text's width at the label's height, or `minimumWidth` likewise.
UILabel& resizeLabelHorizontal(UILabel& label, CGFloat minimumWidth = 0);

}  // namespace UILabel_AutoSize

namespace UITableView_Line {

// Separator lines from edge to edge: the table's separator inset and layout margins become zero.
void cellInsetsZeroLine(UITableView& tableView);
void viewDidLayoutSubviews(UITableView& tableView);

}  // namespace UITableView_Line

namespace NSString_QJExt {

// One line.
CGSize sizeOfTextWithAttr(const std::string& text, const NSAttributes& attributes);
CGSize sizeOfTextWithFont(const std::string& text, const UIFont& font);
// Wrapped within the maximum size.
CGSize sizeOfTextWithMaxSize(const std::string& text, CGSize maxSize, const NSAttributes& attributes);
CGSize sizeOfTextWithMaxSize(const std::string& text, CGSize maxSize, const UIFont& font);

}  // namespace NSString_QJExt

class GetEachLineText {
public:
    // The text cut into the lines it is laid out in at that width (line ends stay with their line).
    static std::vector<std::string> getSeparatedLines(const std::string& calculateText, const UIFont& calculateFont,
                                                      CGFloat calculateWidth);
};
