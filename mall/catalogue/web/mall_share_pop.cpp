/*
 * Builds the two layers of a share pop-up, a transparent black backdrop and a panel set to media
 * type 2, and takes both down together.
 */
#include "mall/catalogue/web/mall_share_pop.hpp"

#include <utility>

#include "platform/graphics/color.hpp"

namespace nw::mall {

std::shared_ptr<UIControl> makeShareBackdrop(CGRect frame)
{
    auto backdrop = UIView::make<UIControl>(frame);
    backdrop->setBackgroundColor(UIColor::blackColor());
    backdrop->setAlpha(0);
    return backdrop;
}

std::shared_ptr<XXSharePop> makeWebSharePop(CGRect frame, const std::string& title, const std::string& text,
                                            const std::string& url)
{
    auto pop = UIView::make<XXSharePop>(frame);
    pop->mediaType = 2;
    pop->shareTitle = title;
    pop->shareString = text;
    pop->url = url;
    return pop;
}

void closeSharePop(std::shared_ptr<XXSharePop>& pop, std::shared_ptr<UIControl>& backdrop)
{
    if (!pop) return;
    XXSharePop::fadeOut(std::move(pop), std::move(backdrop));
    // Leaves both of the caller's pointers null whatever fadeOut did with them; openSharePop opens
    // a new panel only while sharePop is null.
    pop.reset();
    backdrop.reset();
}

}  // namespace nw::mall
