/*
 * Builds one cart row and fills it from an item dictionary. The views are laid out once on
 * creation with placeholder texts; each refresh then sets the texts and shifts the two prices to
 * suit their widths. The row changes no cart data itself: minus, plus and delete go to the
 * delegate, which tells them apart by tag, while the select button and the number field are
 * connected by the page.
 */
#include "mall/catalogue/cart/rq_shop_cart_cell.hpp"

#include <functional>

#include "foundation/categories/layout_categories.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/catalogue/cart/mall_cart_store.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/bars.hpp"
#include "ui-kit/bars/done_toolbar.hpp"
#include "ui-kit/lists/image_views.hpp"

using namespace nw::mall;

// The sum of the layout below: 10 + picture + 10 + stepper + 10 + a line of 1, so the fixed part
// is 31. A change to the spacing in initWithStyle() has to be made here as well.
CGFloat RQShopCartCell::rowHeight() { return W(100) + W(25) + 31; }

void RQShopCartCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    BaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat Ws = screenW(), side = W(100), step = W(25);
    std::weak_ptr<RQShopCartCell> weak = sharedAs<RQShopCartCell>();
    // One handler serves the three buttons, so each must have its tag set to be recognised.
    // btnSelect is left out because the page attaches its own handler to it.
    const auto wire = [this](const std::shared_ptr<UIButton>& button) {
        nw::mall::onTouchUp(button, sharedAs<RQShopCartCell>(),
                            "btnClickedForCart:", std::mem_fn(&RQShopCartCell::btnClickedForCart));
    };
    btnSelect = UIButton::buttonWithType(UIButtonTypeCustom);
    btnSelect->setFrame(CGRectMake(0, 0, W(20) + 20, W(20) + 20));
    btnSelect->setImage(UIImage::imageNamed("change_no"), UIControlStateNormal);
    btnSelect->setImage(UIImage::imageNamed("change_yes"), UIControlStateSelected);
    contentView()->addSubview(btnSelect);
    // The select button's width decides where the picture starts, and the texts and the stepper
    // are placed from there.
    const CGFloat pictureX = btnSelect->frame().size.width;
    imgView = UIView::make<UIImageView>(CGRectMake(pictureX, 10, side, side));
    imgView->layer()->borderWidth = 1;
    imgView->layer()->borderColor = hex(kLine);
    imgView->setImage(UIImage::imageNamed("shangpin"));
    contentView()->addSubview(imgView);
    // Possible only now that the picture has its frame: the button moves down to the picture's
    // middle.
    btnSelect->setCenter(CGPointMake(btnSelect->center().x, imgView->center().y));
    const CGFloat pictureRight = pictureX + side;
    labTitle = Unit::createLable(CGRectMake(pictureRight + 10, 10, Ws - pictureRight - 20, 50), "", plusSize(16, 14));
    labTitle->textColor = hex(kBodyText);
    contentView()->addSubview(labTitle);
    // The top is 20 above the picture's lower edge and the label is 20 high, so the two end level.
    labDisPrice = Unit::createLable(CGRectMake(pictureRight + 10, 10 + side - 20, 50, 20), "", plusSize(16, 14));
    labDisPrice->textColor = hex(kMallRed);
    contentView()->addSubview(labDisPrice);
    labPrice = Unit::createLable(CGRectMake(pictureRight + 70, 10 + side - 20, 60, 20), "", plusSize(14, 12));
    labPrice->textColor = hex(kGreyText);
    contentView()->addSubview(labPrice);
    // A view one point high that serves as the strike-through of the former price. Its x and width
    // are provisional, as are those of the price, until refershCell() sets them.
    imgPrice = UIView::make(CGRectMake(pictureRight + 70, 0, 60, 1));
    imgPrice->setBackgroundColor(hex(kGreyText));
    imgPrice->setCenter(CGPointMake(imgPrice->center().x, labPrice->center().y));
    contentView()->addSubview(imgPrice);
    // Ends 10 points above the price line.
    labMark = Unit::createLable(CGRectMake(pictureRight + 10, 10 + side - 50, labTitle->frame().size.width, 20), "",
                                plusSize(14, 12));
    labMark->textColor = hex(kGreyText);
    contentView()->addSubview(labMark);

    const CGFloat stepTop = 10 + side + 10;
    btnReduce = UIButton::buttonWithType(UIButtonTypeCustom);
    btnReduce->setFrame(CGRectMake(pictureX, stepTop, step, step));
    btnReduce->setBackgroundImage(UIImage::imageNamed("jian"), UIControlStateNormal);
    btnReduce->tag = kMinusTag;
    wire(btnReduce);
    contentView()->addSubview(btnReduce);
    auto fieldImage = UIView::make<UIImageView>(CGRectMake(pictureX + step, stepTop, W(60), step));
    fieldImage->setImage(UIImage::imageNamed("shuliang"));
    contentView()->addSubview(fieldImage);
    // Takes the frame of the image added just before, so the image shows as the field's
    // background.
    filedNum = UIView::make<UITextField>(fieldImage->frame());
    filedNum->textAlignment = NSTextAlignmentCenter;
    filedNum->keyboardType = UIKeyboardTypeNumberPad;
    filedNum->setText("1");
    // The number pad has no return key, so this toolbar gives the way to finish typing. It gets a
    // weak pointer, since the cell owns the field and the field owns the toolbar.
    filedNum->inputAccessoryView = nw::doneToolbar(CGRectMake(0, 0, Ws, 30), UIBarButtonItemStyleDone,
                                                   nw::weakCall(weak, &RQShopCartCell::dismissKeyBoard));
    contentView()->addSubview(filedNum);
    btnAdd = UIButton::buttonWithType(UIButtonTypeCustom);
    btnAdd->setFrame(CGRectMake(pictureX + step + W(60), stepTop, step, step));
    btnAdd->setBackgroundImage(UIImage::imageNamed("jia"), UIControlStateNormal);
    btnAdd->tag = kPlusTag;
    wire(btnAdd);
    contentView()->addSubview(btnAdd);
    btnDelete = UIButton::buttonWithType(UIButtonTypeCustom);
    btnDelete->setFrame(CGRectMake(Ws - W(35) - 10, stepTop, W(35), W(35)));
    btnDelete->setImage(UIImage::imageNamed("btn_delete"), UIControlStateNormal);
    btnDelete->tag = kDeleteTag;
    wire(btnDelete);
    contentView()->addSubview(btnDelete);
    auto bottom = UIView::make(CGRectMake(0, stepTop + step + 10, Ws, 1));
    bottom->setBackgroundColor(hex("#f4f4f4"));
    contentView()->addSubview(bottom);
}

void RQShopCartCell::refershCell(const std::any& item)
{
    // The pointer form of any_cast answers null for another type instead of throwing. The row is
    // then filled from an empty object, which also clears what a reused cell showed before.
    const Json* found = std::any_cast<Json>(&item);
    const Json row = found && found->is_object() ? *found : Json::object();
    const auto record = nw::modelOfDictionary<RQMallCartModel>(row);
    btnSelect->setSelected(nw::mall::cart::isSelected(row));
    nw::showWebPicture(imgView, record->goodsimg, "shangpin");
    labTitle->setText(record->goodsname);
    labMark->setText(record->attrname);
    // The prices are read from the dictionary in cents, not from the record's floating-point
    // fields, so they agree with the footer's sums.
    labDisPrice->setText("￥" + nw::money::yuanTextTwoDecimals(nw::mall::cart::buyCents(row)));
    labPrice->setText("￥" + nw::money::yuanTextTwoDecimals(nw::mall::centsOf(row, "groupprice")));
    // The steps depend on each other: the first price must have its final width before the former
    // price can be placed after it. At x 140 and 48 wide, it puts the former price at 140 + 48 +
    // 10 = 198.
    UILabel_AutoSize::resizeLabelHorizontal(*labDisPrice);
    const CGRect unit = labDisPrice->frame();
    CGRect former = labPrice->frame();
    former.origin.x = unit.origin.x + unit.size.width + 10;
    labPrice->setFrame(former);
    UILabel_AutoSize::resizeLabelHorizontal(*labPrice);
    labPrice->setCenter(CGPointMake(labPrice->center().x, labDisPrice->center().y));
    // Taken after the former price has its final place and width, so the line covers exactly that
    // text.
    CGRect strike = imgPrice->frame();
    strike.origin.x = labPrice->frame().origin.x;
    strike.size.width = labPrice->frame().size.width;
    imgPrice->setFrame(strike);
    filedNum->setText(std::to_string(nw::mall::cart::quantityOf(row)));
}

void RQShopCartCell::btnClickedForCart(const std::shared_ptr<UIButton>& button)
{
    // The delegate is held weakly; once the page is gone a tap does nothing.
    if (auto listener = delegate.lock()) listener->btnClicked(button, sharedAs<BaseCell>());
}

// Ending the edit triggers the page's textFieldDidEndEditing(), where the typed number is checked
// and stored.
void RQShopCartCell::dismissKeyBoard() { filedNum->endEditing(true); }
