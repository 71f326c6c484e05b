/*
 * Builds an answer row in two phases. initWithStyle stacks the views from the dot downwards at
 * fixed heights and leaves the answer label and its box with no height. refershCellData then fills
 * in the texts, measures the notes and grows the label, the box and finally cellHeigh from that
 * measurement. It reads frames that initWithStyle set, so it must run after it, and cellHeigh
 * stays 0 until then.
 */
#include "government/questions/cells/reply_cell.hpp"

#include "foundation/tools/unit.hpp"
#include "government/hall/hall_look.hpp"
#include "platform/graphics/image.hpp"

namespace {

using namespace nw::government;

constexpr const char* kAnswerRed = "#E60006";
constexpr const char* kAnswerGrey = "#999999";
constexpr const char* kAnswerBox = "#F4F4F4";

}  // namespace

void ReplyCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat width = screenWidth();
    rightView = UIView::make<UIImageView>(CGRect{20, 15, scaledH(15), scaledV(15)});
    rightView->setImage(UIImage::imageNamed("banner_circle_red"));
    contentView()->addSubview(rightView);

    const CGFloat left = CGRectGetMaxX(rightView->frame()) + 10;
    const CGFloat textWidth = scaledH(width - CGRectGetMaxX(rightView->frame()) - 20);
    markLab = UIView::make<UILabel>(CGRect{left, CGRectGetMidY(rightView->frame()) - 10, textWidth, 20});
    markLab->setText(kMark);
    markLab->textColor = UIColor::colorWithHexString(kAnswerRed);
    markLab->font = UIFont::systemFontOfSize(plusSize(16, 18));
    contentView()->addSubview(markLab);

    auto grey = [&](CGFloat y) {
        auto label = UIView::make<UILabel>(CGRect{left, y, textWidth, 20});
        label->textColor = UIColor::colorWithHexString(kAnswerGrey);
        label->font = UIFont::systemFontOfSize(plusSize(12, 14));
        contentView()->addSubview(label);
        return label;
    };
    titleLab = grey(CGRectGetMaxY(markLab->frame()) + 10);
    timeLab = grey(CGRectGetMaxY(titleLab->frame()) + 10);

    // The labels above have fixed heights, so this top edge is final and filling the row changes
    // just the heights from here down.
    conView = UIView::make<UIView>(CGRect{left, CGRectGetMaxY(timeLab->frame()) + 10, textWidth, 0});
    conView->setBackgroundColor(UIColor::colorWithHexString(kAnswerBox));
    contentLab = UIView::make<UILabel>(CGRect{10, 10, textWidth - 20, 0});
    contentLab->numberOfLines = 0;
    contentLab->font = UIFont::systemFontOfSize(plusSize(16, 18));
    conView->addSubview(contentLab);
    contentView()->addSubview(conView);
}

void ReplyCell::refershCellData(const Json& answer)
{
    titleLab->setText(textOf(answer, "XenDomU"));
    timeLab->setText(textOf(answer, "createtime"));
    const std::string notes = textOf(answer, "notes");
    contentLab->setText(notes);
    CGRect text = contentLab->frame();
    // Measured with the label's own font and width, so a reused row also shrinks again after a
    // longer answer.
    text.size.height = Unit::heightWithString(notes, contentLab->font, text.size.width);
    contentLab->setFrame(text);
    CGRect box = conView->frame();
    // 10 points above the text and 10 below: a text 60 high gives a box of 80.
    box.size.height = text.size.height + 20;
    conView->setFrame(box);
    cellHeigh = CGRectGetMaxY(box) + 10;
}
