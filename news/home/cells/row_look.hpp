#pragma once
// What the news home's rows share: screen classes, fonts by phone class, and pictures loaded from
// their addresses over a named placeholder.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"

namespace nw::news {

CGFloat screenWidth();
CGFloat screenHeight();
// Taller than 480 points.
bool isTallScreen();
// x × W / 320 on tall screens, else x.
CGFloat scaledX(CGFloat x);
// y × H / 568 on tall screens, else y.
CGFloat scaledY(CGFloat y);
// `large` points on the large phones (1125 × 2001 or 1242 × 2208 pixels), else `normal`.
UIFont rowFont(CGFloat large, CGFloat normal);

// Shows the placeholder image at once, then the picture at `url` when it arrives (for a view that
// still wants that address). An empty address leaves the placeholder.
void showPicture(const std::shared_ptr<UIImageView>& imageView, const std::string& url,
                 const std::string& placeholder = "list_default");

// A record's value at `key` as text (numbers as the server wrote them, see nw::description); "" when
// the record has no such key or it is null.
std::string recordText(const Json& record, const char* key);

// A number sent as text ("7"); 0 for an empty or unreadable text.
std::int64_t intOfText(const std::string& text);

// A label of the row's look: font, colour, clear background.
std::shared_ptr<UILabel> rowLabel(const UIFont& font, const UIColor& color);

}  // namespace nw::news
