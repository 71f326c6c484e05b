#pragma once
// The row of the square pages' ad strip.
#include <memory>

#include "news/legacy/main_news/tq_show_news_image_view.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/table_view.hpp"

namespace nw::square {

// The ad strip's row under `identifier`: made once with a strip tagged `tag` that reports taps to
// `delegate`, then filled with `ads` at `height`, or hidden and flat when there are none.
std::shared_ptr<UITableViewCell> adBannerRow(UITableView& table, const char* identifier, long tag, CGFloat height,
                                             const std::shared_ptr<TQShowNewsImageViewDelegate>& delegate,
                                             const Json& ads);

}  // namespace nw::square
