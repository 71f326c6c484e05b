/*
 * Finds or makes the table cell that carries the ad strip, then refills it on each call, so first
 * show, reuse and an emptied list take one path.
 */
#include "community/square/ad_banner_row.hpp"

#include "community/square/square_values.hpp"

namespace nw::square {

std::shared_ptr<UITableViewCell> adBannerRow(UITableView& table, const char* identifier, long tag, CGFloat height,
                                             const std::shared_ptr<TQShowNewsImageViewDelegate>& delegate,
                                             const Json& ads)
{
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, identifier);
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        auto banner = TQShowNewsImageView1::make(CGRect{0, 0, screenW(), height}, Json::array(), 100);
        banner->tag = tag;
        banner->isAD = true;
        banner->delegate = delegate;
        cell->contentView()->addSubview(banner);
    }
    // The strip is looked up by its tag, so `tag` must stay the same for one `identifier`; a
    // reused cell would otherwise keep its old ads.
    if (auto banner = std::dynamic_pointer_cast<TQShowNewsImageView1>(cell->contentView()->viewWithTag(tag))) {
        banner->setHidden(ads.empty());
        banner->setNewsArray(ads);
        banner->setFrame(CGRect{0, 0, screenW(), ads.empty() ? 0 : height});
    }
    return cell;
}

}  // namespace nw::square
