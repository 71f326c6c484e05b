#pragma once
// The project's class-method toolbox: one-line view factories, text measurement, input validators,
// the status-bar style and the read side of the review switch; and the scaling of design lengths
// drawn for a 320 x 568 point screen.
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/geometry.hpp"
#include "platform/ui/application.hpp"

class UIView;
class UILabel;
class UIButton;
class UIImage;
class UIImageView;
class UIAlertView;
class UITextField;
class UITableView;
class UITableViewDelegate;
class UITableViewDataSource;
class UIScrollView;
class UIScrollViewDelegate;
class NSAttributedString;

class Unit {
public:
    // ---- view factories (new views, not yet added anywhere)
    // Label with the text, the system font of that size, clear background, any number of lines.
    static std::shared_ptr<UILabel> createLable(CGRect frame, const std::string& name, CGFloat font);
    // Custom button with the title for the normal state and the background images for the normal,
    // highlighted and selected states.
    static std::shared_ptr<UIButton> creatButton(CGRect frame, const std::string& name,
                                                 std::shared_ptr<UIImage> normalImg,
                                                 std::shared_ptr<UIImage> highlightImg,
                                                 std::shared_ptr<UIImage> selectImg);
    // No border, the placeholder, the system font of size 14.
    static std::shared_ptr<UITextField> createTextField(CGRect frame, const std::string& withPlaceholder);
    // A plain table whose delegate and data source are the one object (both held weakly).
    template <class T>
    static std::shared_ptr<UITableView> createTableView(CGRect frame, const std::shared_ptr<T>& withDelegate)
    {
        return createTableView(frame, std::shared_ptr<UITableViewDelegate>(withDelegate),
                               std::shared_ptr<UITableViewDataSource>(withDelegate));
    }
    static std::shared_ptr<UITableView> createTableView(CGRect frame, const std::shared_ptr<UITableViewDelegate>& delegate,
                                                        const std::shared_ptr<UITableViewDataSource>& dataSource);
    // Paging on, bouncing off, no scroll indicators.
    static std::shared_ptr<UIScrollView> createScrollView(CGRect frame,
                                                          const std::shared_ptr<UIScrollViewDelegate>& withDelegate,
                                                          CGSize withContentSize);
    // Round: corner radius of half the height, a clear 1-point border, clipped to its bounds.
    static std::shared_ptr<UIImageView> createImageView(CGRect frame, bool isRound);
    // A separator line: background "#EEEEEE".
    static std::shared_ptr<UIImageView> createImgLine(CGRect frame);
    // Section header of grouped lists: screen width x 10, "#F0F0F0", with a line at y 9.
    static std::shared_ptr<UIView> headerView();

    // ---- text
    // Rounded up to whole points, plus 0.5.
    static CGFloat heightWithString(const std::string& text, const UIFont& font, CGFloat constrainedToWidth);
    // The width of the text's widest line (a text with line breaks has several).
    static CGFloat widthWithString(const std::string& text, const UIFont& font);
    // The text struck through once over its whole length (old prices).
    static NSAttributedString string(const std::string& text);
    // "" for texts shorter than 8 characters; else the 4th to 7th characters become "****".
    static std::string encodeMobile(const std::string& text);

    // ---- validators
    // Exactly 11 digits beginning with 1.
    static bool isMobileNumber(const std::string& text);
    static bool isMobile(const std::string& text);
    // Top-level domains of two to four letters.
    static bool isEmail(const std::string& text);
    // An 18-character resident ID number with a fitting check character.
    static bool isIdCardValidation(const std::string& text);
    // Not empty, and not empty once every space is removed.
    static bool isInputCorrect(const std::string& text);

    // ---- alerts
    // Titled "提示", no buttons; a 1.0 s timer of the clock dismisses it (button index 0).
    static std::shared_ptr<UIAlertView> showAlert(const std::string& message);
    // "温馨提示", "数据加载失败,请检查网络重新加载", one button "知道了".
    static std::shared_ptr<UIAlertView> showNetFail();

    // ---- pictures (see QJTool's picture tools)
    // Redrawn upright at scale 1, orientation up.
    static std::shared_ptr<UIImage> rotateImage(const std::shared_ptr<UIImage>& image);
    // The size times the factor, at scale 1.
    static std::shared_ptr<UIImage> scaleImage(const std::shared_ptr<UIImage>& image, float toScale);
    // The largest centred part whose width / height is `scale`, measured in the upright bitmap's pixels.
    static std::shared_ptr<UIImage> imageWithScale(CGFloat scale, const std::shared_ptr<UIImage>& image);
    // A 1 x 1 picture of the colour.
    static std::shared_ptr<UIImage> createImageWithColor(const UIColor& color);

    // ---- system settings
    static void statusWithStyle(UIStatusBarStyle style);
    // Sets the view's width to the screen width and lays it out at once.
    static void getLayoutHeight(const std::shared_ptr<UIView>& view);
    // True exactly when the stored setting "checkIosKeytq" is the integer 1.
    static bool checkIOSSettingReview();
};

class AutoFitWidthHeight {
public:
    static CGFloat autoFitWidthBase5S(CGFloat length);
    static CGFloat autoFitHeightBase5S(CGFloat length);
};

class RQTool {
public:
    // A line at (x, y) of width screen width - 2x, height 1, background "#EEEEEE".
    static std::shared_ptr<UIView> creatLineView(CGFloat y, CGFloat withOrigin);
    // The local time as "yyyy-MM-dd-HH-mm-ss".
    static std::string creatTimeData();
    // Opens the photo browser over the key window on the one picture, zooming out of the image view.
    static void showImageView(const std::shared_ptr<UIImageView>& imageView, const std::string& imageURL);
    // The photo browser on at most 9 pictures, one per image view with the address at the same
    // position (as many as there are both views and addresses), starting at the index.
    static void showImageViews(const std::vector<std::shared_ptr<UIImageView>>& imageViews,
                               const std::vector<std::string>& imageURLs, std::size_t atIndex);
    // Every tag replaced by one space, every "&nbsp" removed.
    static std::string removeHTML(const std::string& text);
};

namespace nw {
// The light grey of the separator lines that the factories make.
const UIColor& unitLineColor();
}  // namespace nw
