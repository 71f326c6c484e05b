/*
 * Wraps a system text view and a placeholder label in one view; most setters pass their value on
 * to the inner view. The hierarchy owns both children and the wrapper holds only weak pointers, so
 * a method that needs a child locks it first and checks for null. Link items go from setLinkItem()
 * to appendTextWithItems(), which draws each one as an image and records it in itemsDict_.
 * textFromAttributedString() uses that map to turn images back into text, and textViewDidChange()
 * drops the entries whose images were deleted. setAttributedNormalText() has to come before
 * setLinkItem(), because it supplies the text that is drawn.
 */
#include "ui-kit/text/qj_text_view.hpp"

#include <algorithm>
#include <cmath>

#include "foundation/categories/image_categories.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/text/plain_text.hpp"

std::shared_ptr<QJTextView> QJTextView::make(CGRect frame, const std::string& placeholder)
{
    // The shared pointer exists before initWithFrame() runs, because that method calls
    // sharedView() to register the view as the inner view's delegate.
    auto view = std::make_shared<QJTextView>();
    view->initWithFrame(frame, placeholder);
    return view;
}

void QJTextView::initWithFrame(CGRect frame) { initWithFrame(frame, "请输入内容..."); }

void QJTextView::initWithFrame(CGRect frame, const std::string& placeholder)
{
    UIView::initWithFrame(frame);
    // The qualified call is needed to colour the wrapper itself: this class's override forwards to
    // the inner view, which does not exist yet at this point.
    UIView::setBackgroundColor(UIColor::clearColor());

    auto inner = UIView::make<UITextView>(CGRectMake(0, 0, frame.size.width, frame.size.height));
    inner->textColor = UIColor::blackColor();
    inner->keyboardType = UIKeyboardTypeNumbersAndPunctuation;
    currentFont_ = UIFont::systemFontOfSize(15);
    inner->setFont(*currentFont_);
    inner->setDelegate(std::dynamic_pointer_cast<UITextViewDelegate>(sharedView()));
    addSubview(inner);
    // Stored weakly only after addSubview(), so the hierarchy keeps the inner view alive once the
    // local pointer goes.
    txtView_ = inner;

    // Added after the text view so that it lies on top of it. The 10 point margin on both sides
    // makes it 300 wide in a 320 wide frame.
    auto label = UIView::make<UILabel>(CGRectMake(10, 4, frame.size.width - 20, 25));
    label->font = UIFont::systemFontOfSize(15);
    label->textColor = UIColor::colorWithHexString("#cccccc");
    label->setText(placeholder);
    addSubview(label);
    lblPlaceHolder_ = label;
}

void QJTextView::layoutSubviews()
{
    UIView::layoutSubviews();
    // Repeats the two rectangles of initWithFrame() for the current size; change the margins in
    // both places together.
    CGSize size = bounds().size;
    if (auto inner = txtView()) inner->setFrame(CGRectMake(0, 0, size.width, size.height));
    if (auto label = lblPlaceHolder()) label->setFrame(CGRectMake(10, 4, size.width - 20, 25));
}

// ---- text

std::string QJTextView::text() const
{
    // With link items the inner text holds images in place of their words, so it is rebuilt from
    // the styled text.
    if (linkItem_) return textFromAttributedString();
    auto inner = txtView();
    return inner ? inner->text() : std::string();
}

void QJTextView::setText(const std::optional<std::string>& text)
{
    auto inner = txtView();
    if (!inner) return;
    inner->setText(text.value_or(""));
    // Only a missing text shows the placeholder; an empty string clears the field but leaves the
    // label alone.
    if (!text)
        if (auto label = lblPlaceHolder()) label->setHidden(false);
    // The new plain text carries no paragraph style, so the line spacing has to be put on again.
    if (lineHeight_ != 0) applyLineHeight();
}

std::optional<NSAttributedString> QJTextView::attributedText() const
{
    auto inner = txtView();
    return inner ? inner->attributedText() : std::nullopt;
}

void QJTextView::setAttributedText(const std::optional<NSAttributedString>& text)
{
    if (auto inner = txtView()) inner->setAttributedText(text);
    // Any given text hides the placeholder, even one of zero length; a missing one leaves the
    // label as it is.
    if (text)
        if (auto label = lblPlaceHolder()) label->setHidden(true);
}

std::string QJTextView::textFromAttributedString() const
{
    auto inner = txtView();
    if (!inner) return {};
    const auto& styled = inner->attributedText();
    if (!styled) return inner->text();
    // Attachments are matched by pointer, not by picture. One that is not in itemsDict_ adds
    // nothing to the result.
    return nw::plainTextWithAttachments(*styled, [this](const std::shared_ptr<NSTextAttachment>& attachment) {
        std::string text;
        for (const auto& [itemText, itemAttachment] : itemsDict_)
            if (itemAttachment == attachment) text += itemText;
        return text;
    });
}

// ---- pass-through settings

void QJTextView::setKeyboardType(UIKeyboardType type)
{
    if (auto inner = txtView()) inner->keyboardType = type;
}

CGPoint QJTextView::contentOffset() const
{
    auto inner = txtView();
    return inner ? inner->contentOffset() : CGPointZero;
}

void QJTextView::setContentOffset(CGPoint offset)
{
    if (auto inner = txtView()) inner->setContentOffset(offset);
}

CGSize QJTextView::contentSize() const
{
    auto inner = txtView();
    return inner ? inner->contentSize() : CGSizeZero;
}

void QJTextView::setContentSize(CGSize size)
{
    if (auto inner = txtView()) inner->setContentSize(size);
}

UIEdgeInsets QJTextView::contentInset() const
{
    auto inner = txtView();
    return inner ? inner->contentInset() : UIEdgeInsets{};
}

void QJTextView::setContentInset(UIEdgeInsets inset)
{
    if (auto inner = txtView()) inner->setContentInset(inset);
}

void QJTextView::setScrollsToTop(bool scrollsToTop)
{
    if (auto inner = txtView()) inner->scrollsToTop = scrollsToTop;
}

void QJTextView::setBackgroundColor(std::optional<UIColor> color)
{
    if (auto inner = txtView()) inner->setBackgroundColor(std::move(color));
}

void QJTextView::setCornerRadius(CGFloat radius)
{
    if (radius == 0) return;
    auto inner = txtView();
    if (!inner) return;
    inner->layer()->cornerRadius = radius;
    // Without clipping, content would still be drawn over the rounded corners.
    inner->setClipsToBounds(true);
}

void QJTextView::setBorderWidth(CGFloat width)
{
    // 0 passes this check, so it can be used to remove a border.
    if (width <= -1) return;
    if (auto inner = txtView()) inner->layer()->borderWidth = width;
}

void QJTextView::setBorderColor(const std::optional<UIColor>& color)
{
    if (!color) return;
    if (auto inner = txtView()) inner->layer()->borderColor = color;
}

void QJTextView::setTextColor(const std::optional<UIColor>& color)
{
    if (!color) return;
    if (auto inner = txtView()) inner->textColor = *color;
}

void QJTextView::setEditable(bool editable)
{
    editable_ = editable;
    if (auto inner = txtView()) inner->editable = editable;
}

void QJTextView::setShowsHorizontalScrollIndicator(bool shows)
{
    showsHorizontalScrollIndicator = shows;
    if (auto inner = txtView()) inner->showsHorizontalScrollIndicator = shows;
}

void QJTextView::setShowsVerticalScrollIndicator(bool shows)
{
    showsVerticalScrollIndicator = shows;
    if (auto inner = txtView()) inner->showsVerticalScrollIndicator = shows;
}

// ---- fonts and spacing

void QJTextView::setTextFontSize(double size)
{
    textFontSize_ = size;
    // 0 is stored but keeps the current font. Item images already in the text are not redrawn for
    // a new size; only later ones use it.
    if (size == 0) return;
    currentFont_ = UIFont::systemFontOfSize(size);
    if (auto inner = txtView()) inner->setFont(*currentFont_);
}

void QJTextView::setLineHeight(double height)
{
    lineHeight_ = height;
    // 0 only stores the value: text that is already spaced keeps its spacing until it is replaced.
    if (height != 0) applyLineHeight();
}

NSAttributes QJTextView::attributesWithLineHeight(double lineHeight, const UIFont& font, const UIColor& txtColor)
{
    NSParagraphStyle paragraph;
    // The height is extra space between lines, not the full height of a line, and its fraction is
    // dropped: 4.7 gives 4.
    paragraph.lineSpacing = std::trunc(lineHeight);
    paragraph.alignment = NSTextAlignmentJustified;
    return {{NSFontAttributeName, font}, {NSForegroundColorAttributeName, txtColor},
            {NSParagraphStyleAttributeName, paragraph}};
}

void QJTextView::applyLineHeight()
{
    auto inner = txtView();
    if (!inner) return;
    // Builds the styled text anew from the plain text, with one font, colour and spacing for the
    // whole of it, so styles on single ranges are not carried over.
    inner->setAttributedText(
        NSAttributedString(inner->text(), attributesWithLineHeight(lineHeight_, inner->font(), inner->textColor)));
}

// ---- placeholder

void QJTextView::setPlaceHolder(const std::optional<std::string>& placeHolder)
{
    auto label = lblPlaceHolder();
    if (!label) return;
    if (placeHolder) {
        label->setText(*placeHolder);
        label->setHidden(false);
    } else {
        label->setHidden(true);
    }
}

void QJTextView::setPlaceholderColor(const std::optional<UIColor>& color)
{
    if (!color) return;
    if (auto label = lblPlaceHolder()) label->textColor = *color;
}

void QJTextView::setPlaceholderFontSize(double size)
{
    if (size == 0) return;
    if (auto label = lblPlaceHolder()) label->font = UIFont::systemFontOfSize(size);
}

// ---- measures and focus

long QJTextView::rowNumber() const
{
    auto inner = txtView();
    if (!inner) return 0;
    // One row is the measured height of a sample text plus the line spacing. With 18 and 5 a row
    // is 23, and content 100 high counts as 4 rows, since the part row is cut off.
    double rowHeight = std::trunc(QJTool::sizeWithText("大小", inner->font()).height + lineHeight_);
    if (rowHeight <= 0) return 0;
    return static_cast<long>(std::trunc(inner->contentSize().height / rowHeight));
}

double QJTextView::positionWithNotification(const NSNotification& notification)
{
    CGRect end = nw::keyboardRectFromUserInfo(notification.userInfo, UIKeyboardFrameEndUserInfoKey);
    // On an 800 high screen a keyboard whose top ends at 500 gives 300; one that ends below the
    // screen, at 800, gives 0.
    return UIScreen::mainScreen()->bounds().size.height - end.origin.y;
}

void QJTextView::becomeFirstResponder(std::shared_ptr<void> context)
{
    object = std::move(context);
    if (auto inner = txtView()) inner->becomeFirstResponder();
}

// ---- link items

void QJTextView::setLinkItem(const QJLinkLabelItems& items)
{
    if (!currentFont_) return;
    // The first call takes the list as it is. Later calls compare item texts and add only the new
    // ones; a null item and one without a value count as equal.
    if (!linkItem_) {
        linkItem_ = items;
        for (const auto& item : items) appendTextWithItems(item);
        return;
    }
    QJLinkLabelItems list = *linkItem_;
    auto textOf = [](const std::shared_ptr<QJLinkLabelItem>& item) { return item ? item->itemValue : std::nullopt; };
    for (const auto& item : items) {
        bool known = std::any_of(list.begin(), list.end(), [&](const auto& old) { return textOf(old) == textOf(item); });
        if (known) continue;
        // Added to the list at once, so a repeat later in the same call is also skipped.
        list.push_back(item);
        appendTextWithItems(item);
    }
    linkItem_ = list;
}

// Draws the text from setAttributedNormalText() into an image and files it under the item's own
// value. With the normal text "Topic" and the value "[id7]", the user sees Topic while text()
// reads back [id7].
void QJTextView::appendTextWithItems(const std::shared_ptr<QJLinkLabelItem>& item)
{
    auto inner = txtView();
    if (!inner || !item || !currentFont_) return;
    if (auto label = lblPlaceHolder()) label->setHidden(true);

    CGSize size = QJTool::sizeWithText(attributedNormalText_, *currentFont_);
    auto label = UIView::make<QJLinkLabel>(CGRectMake(0, 0, size.width, size.height));
    label->setAttributedText(QJLinkLabelItemAttributed::attributedStringOf(
        attributedNormalText_, currentFont_, inner->textColor, linkItemColor_, {item}));
    // The label is never put on screen, so it is laid out by hand before its picture is taken.
    label->layoutIfNeeded();

    auto attachment = std::make_shared<NSTextAttachment>();
    attachment->image = UIImage_CaptureView::captureImageWithView(label);
    // The negative y lowers the image 3 points below the baseline.
    attachment->bounds = CGRectMake(0, -3, size.width, size.height);
    // There is one attachment for each item text, so appending the same text again replaces the
    // entry.
    itemsDict_[item->itemValue.value_or("")] = attachment;

    auto token = NSAttributedString::attributedStringWithAttachment(attachment);
    // A text view with plain text has that text as its styled text too, as on the phone.
    std::optional<NSAttributedString> current = inner->attributedText();
    if (!current && !inner->text().empty())
        current = NSAttributedString(inner->text(), {{NSFontAttributeName, inner->font()},
                                                     {NSForegroundColorAttributeName, inner->textColor}});
    if (current) {
        NSMutableAttributedString text(*current);
        // The caret position is capped at the text's end, as inserting beyond it is not valid: 12
        // in a text of length 10 becomes 10.
        std::size_t at = std::min(inner->selectedRange().location, text.length());
        text.insertAttributedString(token, at);
        inner->setAttributedText(text);
    } else {
        inner->setAttributedText(token);
    }
    // The inserted token brings no font of its own, so the current one is set again after the text
    // was replaced.
    inner->setFont(*currentFont_);
}

// Walks the attachments of the whole styled text and looks each up by pointer; a text with no
// styled form yields an empty list.
std::vector<std::string> QJTextView::itemTextsInText() const
{
    std::vector<std::string> texts;
    auto inner = txtView();
    if (!inner || !inner->attributedText()) return texts;
    const auto& styled = *inner->attributedText();
    styled.enumerateAttribute(NSAttachmentAttributeName, NSMakeRange(0, styled.length()),
                              [&](const std::optional<NSAttributeValue>& value, NSRange, bool*) {
                                  if (!value) return;
                                  const auto* attachment = std::get_if<std::shared_ptr<NSTextAttachment>>(&*value);
                                  for (const auto& [itemText, itemAttachment] : itemsDict_)
                                      if (attachment && itemAttachment == *attachment) texts.push_back(itemText);
                              });
    return texts;
}

// Also runs when editing begins. After an edit it matches the item list to the images left: if the
// list is A and B and the user deletes B's image, B leaves both the list and itemsDict_, and can
// be added again later.
void QJTextView::textViewDidChange(UITextView& textView)
{
    if (auto label = lblPlaceHolder()) label->setHidden(!textView.text().empty());
    if (!linkItem_) return;
    std::vector<std::string> present = itemTextsInText();
    // Erasing happens in a copy, because the loop is still walking the original list.
    QJLinkLabelItems list = *linkItem_;
    for (const auto& item : *linkItem_) {
        std::string itemText = item && item->itemValue ? *item->itemValue : std::string();
        if (std::find(present.begin(), present.end(), itemText) != present.end()) continue;
        auto first = std::find_if(list.begin(), list.end(), [&](const auto& candidate) {
            return (candidate && candidate->itemValue ? *candidate->itemValue : std::string()) == itemText;
        });
        if (first != list.end()) list.erase(first);
        itemsDict_.erase(itemText);
    }
    // The list stays set even when it is now empty, so text() goes on reading the styled text.
    linkItem_ = list;
}
