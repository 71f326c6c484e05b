/*
 * Lays out the goods row of the review form in code and puts a toolbar over the keyboard. Creating
 * the cell builds its subviews once; the form fills them again each time it hands out the row.
 */
#include "mall/catalogue/reviews/wm_discuss_cell.hpp"

#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/bars.hpp"
#include "ui-kit/bars/done_toolbar.hpp"

using namespace nw::mall;

void WMDiscussCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    BaseCell::initWithStyle(style, reuseIdentifier);
    awakeFromNib();
}

// Heights add up to kRowHeight: the picture ends at 70, the upper line is at 80, the text runs
// from 91 to 191, and the lower line ends at 202. Moving one of them means changing kRowHeight as
// well.
void WMDiscussCell::awakeFromNib()
{
    setBackgroundColor(UIColor::whiteColor());
    const CGFloat W = screenW();
    imgView = UIView::make<UIImageView>(CGRectMake(20, 10, 60, 60));
    imgView->setImage(UIImage::imageNamed("img_moren_wuliu.png"));
    contentView()->addSubview(imgView);
    labTitle = Unit::createLable(CGRectMake(90, 15, 100, 20), "评分", plusSize(16, 14));
    contentView()->addSubview(labTitle);
    starView = WMStarView::make(CGRectMake(90, 45, 120, 20), 1);
    contentView()->addSubview(starView);
    auto upper = UIView::make<UIImageView>(CGRectMake(10, 80, W - 20, 1));
    upper->setImage(UIImage::imageNamed("tg_line_long.png"));
    contentView()->addSubview(upper);
    textView = UIView::make<CustomTextView>(CGRectMake(20, 91, W - 40, 100));
    textView->setPlacehoder(kHint);
    // The cell owns the text view, which owns the toolbar. A strong pointer back to the cell would
    // close a cycle and keep all three alive.
    std::weak_ptr<WMDiscussCell> weak = sharedAs<WMDiscussCell>();
    textView->inputAccessoryView = nw::doneToolbar(CGRectMake(0, 0, W, 30), UIBarButtonItemStyleDone,
                                                   nw::weakCall(weak, &WMDiscussCell::dismissKeyBoard));
    contentView()->addSubview(textView);
    auto lower = UIView::make<UIImageView>(CGRectMake(10, 201, W - 20, 1));
    lower->setImage(UIImage::imageNamed("tg_line_long.png"));
    contentView()->addSubview(lower);
}

void WMDiscussCell::dismissKeyBoard() { textView->endEditing(true); }
