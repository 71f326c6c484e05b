#pragma once
// What the comment views share: the main screen's size, the two font sizes of the large phones,
// the width scale of tall screens and the portraits loaded from their addresses.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/notification_center.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

namespace nw::comments {

CGFloat mainWidth();
CGFloat mainHeight();
// `large` points on the large phones (1125 x 2001 or 1242 x 2208 pixels), else `normal`.
CGFloat sizeByPhone(CGFloat large, CGFloat normal);
UIFont fontByPhone(CGFloat large, CGFloat normal);
// v x W / 320 when the main screen is taller than 480 points, else v.
CGFloat widthScaled(CGFloat value);
// A clear label of that font and colour.
std::shared_ptr<UILabel> commentLabel(const UIFont& font, const UIColor& color);
// The 80-point white header of the older comment lists, screen-wide: a "top_biaoqian" mark, the
// item's title in bold beside it (48 points high, as many lines as fit) and "来源: " + source in
// grey below, over a light line at its foot.
std::shared_ptr<UIView> olderListHeader(const std::string& title, const std::string& source);
// Shows the placeholder at once, then the picture at `url` when it arrives (for a view that still
// wants that address). An empty address leaves the placeholder.
void showPortrait(const std::shared_ptr<UIImageView>& imageView, const std::string& url,
                  const std::string& placeholder = "user_photo_default_s");
// The black cover behind a comment sheet or a panel: hidden and fully clear until the sheet or the
// panel fades it in; a tap calls `onTap` (a cover without one takes the taps and does nothing).
std::shared_ptr<UIView> makeDimmingCover(CGRect frame, std::function<void()> onTap = {});
// The comment sheet rides on the keyboard: on a keyboard change it moves, with the keyboard's own
// duration and curve, to just above the keyboard, or to the foot of the main screen when the
// keyboard goes.
void followKeyboard(const std::shared_ptr<UIView>& sheet, const NSNotification& notification);
// Lowers the sheet below the main screen in `duration` seconds, ending the typing; then hides it
// and the clear backdrop behind it.
void lowerCommentSheet(const std::shared_ptr<UIView>& sheet, const std::shared_ptr<UIView>& backdrop,
                       const std::function<void()>& endTyping, double duration);

}  // namespace nw::comments
