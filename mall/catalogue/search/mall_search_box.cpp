/*
 * Dresses a box as a search field: addSearchField draws the outline, lets addSearchGlass place the
 * magnifier and uses the width it returns to position the text field.
 */
#include "mall/catalogue/search/mall_search_box.hpp"

#include "mall/catalogue/home/mall_look.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/image_view.hpp"

namespace nw::mall {

CGFloat addSearchGlass(UIView& box)
{
    const CGFloat side = W(17);
    auto picture = UIView::make<UIImageView>(CGRectMake(10, (box.bounds().size.height - side) / 2, side, side));
    picture->setImage(UIImage::imageNamed("icon_search"));
    box.addSubview(picture);
    return side;
}

std::shared_ptr<UITextField> addSearchField(UIView& box)
{
    // The corner radius and the field's width are worked out once from this size, so the box needs
    // its final frame before the call.
    const CGSize size = box.frame().size;
    box.layer()->borderWidth = 1;
    box.layer()->borderColor = hex(kLine);
    box.layer()->cornerRadius = size.height / 2;
    const CGFloat side = addSearchGlass(box);
    // In a box 200 wide with a glass of 17, the field starts at 37 and is 163 wide, ending at the
    // box's right edge.
    auto field = UIView::make<UITextField>(CGRectMake(10 + side + 10, 0, size.width - side - 20, size.height));
    box.addSubview(field);
    return field;
}

}  // namespace nw::mall
