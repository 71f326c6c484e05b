/*
 * Turns a favourite's record into typed fields and builds the row that shows it. The layout is
 * made in code: buildNewsFavouriteRow() creates the views and sizes, and awakeFromNib() then adds
 * fonts and the removal button. The button hangs mostly outside the content view, so hitTest() has
 * to route taps to it. A tap is passed on to the delegate with the button, whose tag the list
 * screen has set to identify the row.
 */
#include "me/favourites/rq_news_collection_cell.hpp"

#include "foundation/screens/base_screens.hpp"
#include "me/centre/centre_parts.hpp"
#include "me/centre/me_look.hpp"
#include "platform/core/log.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/nib.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/nib_rows.hpp"

const nw::ModelSchema& RQNewsCollectionModel::modelSchema()
{
    // Built once, on first use, and shared by all records. Each entry ties a key of the record to
    // a member, so a new field needs both the member and an entry here.
    static const nw::ModelSchema schema("RQNewsCollectionModel", nullptr,
                                        {
                                            nw::property("othertype", &RQNewsCollectionModel::othertype),
                                            nw::property("connectname", &RQNewsCollectionModel::connectname),
                                            nw::property("breviaryimges", &RQNewsCollectionModel::breviaryimges),
                                            nw::property("addtime", &RQNewsCollectionModel::addtime),
                                            nw::property("imagecount", &RQNewsCollectionModel::imagecount),
                                            nw::property("connecttype", &RQNewsCollectionModel::connecttype),
                                            nw::property("collectionid", &RQNewsCollectionModel::collectionid),
                                            nw::property("otherinfotype", &RQNewsCollectionModel::otherinfotype),
                                            nw::property("sourceid", &RQNewsCollectionModel::sourceid),
                                            nw::property("connectid", &RQNewsCollectionModel::connectid),
                                        });
    return schema;
}

namespace {

std::vector<std::shared_ptr<UIView>> buildNewsFavouriteRow(const std::shared_ptr<void>&)
{
    // With H at 100 the picture is 80 high and 80 * 4 / 3, about 106.7, wide. It ends at about
    // 116.7, and the texts start 10 points further on.
    const CGFloat W = nw::screenWidth(), H = nw::me::scaledH(100), picture = H - 20;
    auto cell = UITableViewCell::withStyle<RQNewsCollectionCell>(UITableViewCellStyleDefault,
                                                                 RQNewsCollectionCell::kReuseIdentifier);
    // The frame must be set before awakeFromNib() runs, which centres the removal button by the
    // cell's height.
    cell->setFrame(CGRectMake(0, 0, W, H));
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    auto content = cell->contentView();
    auto image = UIView::make<UIImageView>(CGRectMake(10, 10, picture * 4 / 3, picture));
    image->contentMode = UIViewContentModeScaleAspectFill;
    // Aspect fill lets a picture of another shape spill over its frame; clipping cuts off the
    // excess.
    image->setClipsToBounds(true);
    const CGFloat textX = CGRectGetMaxX(image->frame()) + 10;
    auto title = UIView::make<UILabel>(CGRectMake(textX, 10, W - textX - 10, 44));
    title->numberOfLines = 2;
    title->textColor = UIColor::colorWithHexString("#333333");
    auto time = UIView::make<UILabel>(CGRectMake(textX, H - 30, W - textX - 10, 20));
    auto line = UIView::make<UIView>(CGRectMake(0, H - 1, W, 1));
    line->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    for (const auto& view : std::vector<std::shared_ptr<UIView>>{image, title, time, line}) content->addSubview(view);
    // These members are weak references. The content view owns the subviews, so they must have
    // been added to it before the local pointers go.
    cell->imgView = image;
    cell->labTitle = title;
    cell->labTime = time;
    return {cell};
}

}  // namespace

std::shared_ptr<RQNewsCollectionCell> RQNewsCollectionCell::cellWithTableView(UITableView& tableView)
{
    return nw::dequeueOrLoadCell<RQNewsCollectionCell>(tableView, kReuseIdentifier, buildNewsFavouriteRow);
}

void RQNewsCollectionCell::awakeFromNib()
{
    BaseCell::awakeFromNib();
    const bool large = nw::isLargePhoneScreen();
    if (auto title = labTitle.lock()) title->font = UIFont::systemFontOfSize(large ? 18 : 16);
    if (auto time = labTime.lock()) {
        time->font = UIFont::systemFontOfSize(large ? 14 : 12);
        time->textColor = UIColor::colorWithHexString("#999999");
    }
    btnEdit = UIButton::buttonWithType(UIButtonTypeCustom);
    // The button spans x from -35 to 9, so most of it lies left of the content and its right edge
    // stops one point short of the picture at 10.
    btnEdit->setFrame(CGRectMake(-35, 0, 44, 44));
    btnEdit->setImage(nw::namedImage("pic_delete"), UIControlStateNormal);
    CGPoint centre = btnEdit->center();
    centre.y = frame().size.height / 2;
    btnEdit->setCenter(centre);
    // The cell owns the button and the button holds this handler, so a strong pointer to the cell
    // would keep both alive for good.
    std::weak_ptr<RQNewsCollectionCell> weak = std::static_pointer_cast<RQNewsCollectionCell>(shared_from_this());
    btnEdit->addTarget(
        nullptr, "btnClickedForDeleteGoods:",
        [weak](const std::shared_ptr<UIControl>& sender) {
            if (auto cell = weak.lock()) cell->btnClickedForDeleteGoods(std::dynamic_pointer_cast<UIButton>(sender));
        },
        UIControlEventTouchUpInside);
    contentView()->addSubview(btnEdit);
}

void RQNewsCollectionCell::btnClickedForDeleteGoods(const std::shared_ptr<UIButton>& button)
{
    // The delegate is held weakly; when the list screen is gone, the tap is only logged.
    if (auto listener = delegate.lock())
        listener->btnClicked(button, std::static_pointer_cast<BaseCell>(shared_from_this()));
    else
        NSLog("代理没有响应，快去看看吧");
}

std::shared_ptr<UIView> RQNewsCollectionCell::hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event)
{
    // Default hit testing does not look inside a view for points outside its bounds, so a button
    // beyond the content's left edge would get no taps. The point is therefore converted to the
    // button's own coordinates and tested first. A missing or hidden button leaves the decision to
    // the base class.
    if (btnEdit && !btnEdit->hidden()) {
        const CGPoint inside = convertPointToView(point, btnEdit);
        if (CGRectContainsPoint(btnEdit->bounds(), inside)) return btnEdit;
    }
    return BaseCell::hitTest(point, event);
}
