/*
 * Builds a bottom panel of buttons, places its parts by hand and slides it in and out. The view
 * tree is made once by the factory, while colours, fonts and heights are read at layout, so a
 * caller can set them between making the sheet and showing it. Rows and their lines alternate in
 * one container, and the row count, tags and layout rest on that pairing. Choices reach the weakly
 * held delegate through one reporting method. Hiding is separate from reporting, so a tap caught
 * by the sheet itself closes it without sending an index.
 */
#include "ui-kit/controls/qj_action_sheet.hpp"

#include <cmath>

#include "platform/core/weak_call.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/window.hpp"

std::shared_ptr<QJActionSheet> QJActionSheet::make(const std::optional<std::string>& title,
                                                   const std::optional<std::string>& cancelButtonTitle,
                                                   const std::optional<std::string>& destructiveButtonTitle,
                                                   const std::vector<std::string>& otherButtonTitles,
                                                   std::shared_ptr<void> object)
{
    CGRect screen = UIScreen::mainScreen()->bounds();
    auto sheet = UIView::make<QJActionSheet>(CGRectMake(0, 0, screen.size.width, screen.size.height));
    sheet->object = std::move(object);
    sheet->build(title, cancelButtonTitle, destructiveButtonTitle, otherButtonTitles);
    return sheet;
}

void QJActionSheet::build(const std::optional<std::string>& title, const std::optional<std::string>& cancelButtonTitle,
                          const std::optional<std::string>& destructiveButtonTitle,
                          const std::vector<std::string>& otherButtonTitles)
{
    lineColor = separColor;
    // Held weakly by the actions below: the sheet owns its buttons and they own the actions, so a
    // strong pointer would form a cycle and keep the sheet alive.
    std::weak_ptr<QJActionSheet> weak = std::static_pointer_cast<QJActionSheet>(sharedView());

    auto coverView = UIView::make(bounds());
    coverView->userInteractionEnabled = false;
    addSubview(coverView);
    cover_ = coverView;

    auto packView = UIView::make();
    addSubview(packView);
    pack_ = packView;

    auto cancel = UIButton::buttonWithType(UIButtonTypeCustom);
    cancel->setTitle(cancelButtonTitle.value_or(""), UIControlStateNormal);
    cancel->addTarget(nullptr, "cancel", [weak](const auto&) {
        if (auto self = weak.lock()) {
            self->hideAnimation();
            self->report(-1);
        }
    }, UIControlEventTouchUpInside);
    packView->addSubview(cancel);
    btnCancel_ = cancel;

    auto separator = UIView::make();
    packView->addSubview(separator);
    separatorView_ = separator;

    // others_ is weak, so this local pointer keeps the container alive for addRow until packView
    // takes it.
    auto rows = UIView::make();
    others_ = rows;
    for (std::size_t i = 0; i < otherButtonTitles.size(); ++i)
        addRow(otherButtonTitles[i], 0, static_cast<long>(i) + 1);
    // Each earlier row brought two subviews, so half the count plus one is the next tag: three
    // ordinary rows give 6 / 2 + 1 = 4. Adding the title before this would raise the index to 5.
    if (destructiveButtonTitle)
        btnDestructive_ = addRow(*destructiveButtonTitle, 1, static_cast<long>(rows->subviews().size() / 2) + 1);
    if (title) btnTitle_ = addRow(*title, 2, 0);
    packView->addSubview(rows);

    addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &QJActionSheet::hideAnimation)));
}

// Appends a button and the plain view that becomes its line. Layout works upward from the bottom,
// so the first row added is the lowest and the title, added last, is on top.
std::shared_ptr<QJActionSheetItem> QJActionSheet::addRow(const std::string& title, long style, long tag)
{
    auto rows = others();
    auto item = UIView::make<QJActionSheetItem>();
    item->style = style;
    item->tag = tag;
    item->setTitle(title, UIControlStateNormal);
    std::weak_ptr<QJActionSheet> weak = std::static_pointer_cast<QJActionSheet>(sharedView());
    item->addTarget(nullptr, "row", [weak](const std::shared_ptr<UIControl>& sender) {
        auto self = weak.lock();
        if (!self) return;
        auto row = std::static_pointer_cast<QJActionSheetItem>(sender);
        // The title row reports 0 and leaves the sheet up.
        if (row->style != 2) self->hideAnimation();
        self->report(row->style == 2 ? 0 : row->tag);
    }, UIControlEventTouchUpInside);
    rows->addSubview(item);
    rows->addSubview(UIView::make());
    return item;
}

// For cancel and the rows that close the sheet, this runs after the hide has been started, not in
// its completion.
void QJActionSheet::report(long index)
{
    if (auto listener = delegate.lock()) listener->didClickedItem(*this, index, object);
}

void QJActionSheet::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect screen = UIScreen::mainScreen()->bounds();
    CGFloat W = screen.size.width, H = screen.size.height, h = itemHeight;
    auto coverView = cover();
    auto packView = pack();
    auto cancel = btnCancel();
    auto separator = separatorView();
    auto rows = others();
    if (!coverView || !packView || !cancel || !separator || !rows) return;

    coverView->setBackgroundColor(coverColor);
    coverView->setAlpha(coverAlpha);
    cancel->setTitleColor(itemColor, UIControlStateNormal);
    cancel->titleLabel()->font = itemFont;
    cancel->setBackgroundColor(itemBackgroundColor);
    separator->setBackgroundColor(separColor);

    // A row and its line count as one: three rows give c = 6 and, at 44 points, C = 132, so the
    // panel is 132 + 10 + 44 = 186 high.
    std::size_t c = rows->subviews().size();
    CGFloat C = static_cast<CGFloat>(c) * 0.5 * h;
    packView->setFrame(CGRectMake(0, H - C - h - 10, W, C + h + 10));
    cancel->setFrame(CGRectMake(0, C + 10, W, h));
    separator->setFrame(CGRectMake(0, C - separHieght, W, separHieght + 10));
    // C allows the title one itemHeight, so a taller title would not fit. The cap is written back
    // to the field.
    if (titleHeight > itemHeight) titleHeight = itemHeight;

    CGFloat y = C - h;
    for (const auto& view : rows->subviews()) {
        CGFloat hc = itemHeight;
        auto row = std::dynamic_pointer_cast<QJActionSheetItem>(view);
        if (!row) {
            // y has already moved up past the row, so adding itemHeight back finds its top edge.
            // After the lowest of three 44-point rows y is 44, and the line goes to 44 + 44 - 1 =
            // 87, where that row starts.
            view->setFrame(CGRectMake(0, y + hc - lineHeight, W, lineHeight));
            view->setBackgroundColor(lineColor);
            continue;
        }
        CGFloat d = 0;
        if (row->style == 1) {
            row->setTitleColor(destItemColor, UIControlStateNormal);
            row->titleLabel()->font = itemFont;
        } else if (row->style == 2) {
            row->setTitleColor(titleColor, UIControlStateNormal);
            row->titleLabel()->font = titleFont;
            // A shorter title is pushed down against the row below it: at 30 points d is 14, and
            // the spare space stays above. A height of 0 means the full itemHeight.
            if (titleHeight != 0) {
                hc = titleHeight;
                d = std::fabs(itemHeight - titleHeight);
            }
        } else {
            row->setTitleColor(itemColor, UIControlStateNormal);
            row->titleLabel()->font = itemFont;
        }
        row->setBackgroundColor(itemBackgroundColor);
        row->setFrame(CGRectMake(0, y - lineHeight + d, W, hc));
        y -= hc;
    }
    CGFloat rowsHeight = std::floor(static_cast<CGFloat>(c) / 2) * h;
    rows->setFrame(CGRectMake(0, C - rowsHeight, W, rowsHeight));
}

void QJActionSheet::show()
{
    auto window = UIWindow::keyWindow();
    if (window) showInView(window);
}

void QJActionSheet::showInView(const std::shared_ptr<UIView>& view)
{
    if (!view) return;
    // The panel needs its final height before the slide, which changes only its y: 186 points high
    // on a 667-point screen, it travels from 667 to 481.
    layoutSubviews();
    auto packView = pack();
    auto coverView = cover();
    if (!packView || !coverView) return;
    CGFloat H = UIScreen::mainScreen()->bounds().size.height;
    CGRect f = packView->frame();
    f.origin.y = H;
    packView->setFrame(f);
    view->addSubview(sharedView());
    coverView->setAlpha(0);
    double alpha = coverAlpha;
    std::weak_ptr<UIView> weakPack = packView, weakCover = coverView;
    UIView::animateWithDuration(0.25, [weakPack, weakCover, H, alpha] {
        auto p = weakPack.lock();
        auto c = weakCover.lock();
        if (p) {
            CGRect frame = p->frame();
            frame.origin.y = H - frame.size.height;
            p->setFrame(frame);
        }
        if (c) c->setAlpha(alpha);
    });
}

void QJActionSheet::hideAnimation()
{
    CGFloat H = UIScreen::mainScreen()->bounds().size.height;
    std::weak_ptr<UIView> weakPack = pack(), weakCover = cover();
    // The view tree holds the sheet until the slide ends; then the completion removes it.
    auto self = sharedView();
    UIView::animateWithDuration(
        0.25,
        [weakPack, weakCover, H] {
            if (auto p = weakPack.lock()) {
                CGRect frame = p->frame();
                frame.origin.y = H;
                p->setFrame(frame);
            }
            if (auto c = weakCover.lock()) c->setAlpha(0);
        },
        [self](bool) { self->removeFromSuperview(); });
}
