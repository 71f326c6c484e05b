#pragma once
// The measures of the newer group-buy screens: lengths scaled from the 320-point design (S), the
// font of the phone's screen class (F: large, medium, small), and the texts and colours the pages
// share.
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/screen_class.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "platform/core/json.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

class QJActionSheetDelegate;

namespace nw::groupbuy {

using nw::mall::screenH;
using nw::mall::screenW;

// v × screen width / 320 on screens taller than 480 points, else v.
inline CGFloat S(CGFloat v) { return nw::mall::W(v); }
inline CGFloat F(CGFloat large, CGFloat medium, CGFloat small)
{
    switch (nw::screenClass()) {
    case nw::ScreenClass::large: return large;
    case nw::ScreenClass::medium: return medium;
    default: return small;
    }
}
inline UIFont font(CGFloat large, CGFloat medium, CGFloat small)
{
    return UIFont::systemFontOfSize(F(large, medium, small));
}

inline constexpr const char* kRed = "#ee0c00";
inline constexpr const char* kText = "#333333";
inline constexpr const char* kGrey = "#999999";
inline constexpr const char* kLineColour = "#EEEEEE";
inline constexpr const char* kPageBack = "#F4F4F4";

// A label of the font and colour.
std::shared_ptr<UILabel> makeLabel(const UIFont& font, const char* colour);
// Shows the placeholder, then the picture at `url` cut to the centred part of the ratio (width to
// height) once it arrives; ratio 0 shows it uncut. A new load for the view replaces the last one.
void showCroppedPicture(const std::shared_ptr<UIImageView>& view, const std::string& url, const char* placeholder,
                        double ratio);

// The number as dialled (blanks left out).
std::string dialNumber(const std::string& number);
// Shows the untitled dial sheet: "取消" and "拨打电话" + the number (item 1), in the sizes of the
// group-buy pages.
void showDialSheet(const std::string& number, const std::shared_ptr<QJActionSheetDelegate>& delegate);

// A reply or record value as text: texts as they are, numbers in their shortest form, else "".
std::string scalarText(const Json& record, const char* key);
// The addresses of a comma-joined list, empty pieces left out.
std::vector<std::string> splitPictures(const std::string& joined);

}  // namespace nw::groupbuy
