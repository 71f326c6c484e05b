#pragma once
// The mall's empty notice: a picture, a title in the body text and, `gap` below the title, a grey
// centred hint; made hidden, for the page to show when its list is empty.
#include <memory>

#include "platform/graphics/geometry.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace nw::mall {

std::shared_ptr<RQNoDataView> emptyNotice(CGRect frame, const char* picture, const char* title, const char* hint,
                                          CGFloat gap);

}  // namespace nw::mall
