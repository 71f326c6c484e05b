#pragma once
// Drawing the view tree into bitmaps.
//
// A layer draws, in order: its background (rounded by the corner radius), its contents picture, its
// view's own content (a label's text, an image view's picture by content mode, a button's
// background picture, a text field's border, text or placeholder and caret, a text view's text and
// caret, the lines below a plain table's last row, a shape layer's path, a gradient layer's
// colours, then drawRect), its sublayers, its view's subviews, what lies above them (a table
// cell's separator), and last its border. Opacity applies to the whole group, hidden layers draw
// nothing, and masksToBounds clips what lies above the background to the (rounded) bounds. Shadows
// and masks are not drawn.
//
// A label draws as the phone does: nothing without room (a zero width or height), its lines
// centred vertically in its bounds and cut at them, the last line that fits truncated by its
// break mode. A caret shows in the tint while a text field or text view is first responder.
// Table separators are hairlines of the screen in the table's separator colour, inset by the
// cell's separatorInset where the cell changed it, else by the table's; a grouped table draws
// each section's top and bottom lines across the whole width.
//
// screenshot() draws what the screen shows at the clock's time (animations in progress where they
// have got to, see animation.hpp); renderLayer, renderInContext and snapshotView draw the model
// values.
#include <filesystem>
#include <memory>

#include "platform/graphics/context.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/view.hpp"
#include "platform/ui/window.hpp"

namespace nw {

// Draws the layer in its own coordinates (its bounds at the context's current origin).
void renderLayer(CGContext& context, CALayer& layer);
// A picture of the view's bounds at `scale` (0: the screen's), transparent where nothing is drawn.
std::shared_ptr<UIImage> snapshotView(const std::shared_ptr<UIView>& view, CGFloat scale = 0);
// The visible windows, back to front, as the screen shows them (screen size, screen scale, white
// under everything); the key window alone when `keyWindowOnly`.
std::shared_ptr<UIImage> screenshot(bool keyWindowOnly = false);
// `screenshot()` written as a PNG file; false when it could not be written.
bool writeScreenshot(const std::filesystem::path& path);

}  // namespace nw
