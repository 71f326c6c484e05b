#pragma once
// The class-method toolbox of the kit: the reply path of the tool subclasses, time texts, hex
// colours, text sizes, blank tests and trimming, pattern matching, rows of an array, clearing the
// stored settings, docking a dragged view, and the HTML rewriting of article bodies.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/models/qj_model.hpp"
#include "platform/core/json.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/graphics/attributed_string.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/geometry.hpp"
#include "platform/net/http.hpp"

class UIPanGestureRecognizer;
class UIPinchGestureRecognizer;
class UIScrollView;
class UIWebView;
class UIImage;

class QJTool {
public:
    // ---- replies
    using Success = std::function<void(std::shared_ptr<QJModel> envelope)>;
    using Failure = std::function<void(const nw::HttpError& error)>;

    // The JSON of a UTF-8 text; null when the text is not JSON or nests past nw::kMaxJsonDepth.
    static Json parse(const std::string& text);
    // The reply mapped onto a QJModel envelope (total, error) whose `data` holds one `modelClass`
    // object per dictionary record of the reply's "data", in order. The null class marker maps no
    // record; a "data" that is not an array maps none either.
    static std::shared_ptr<QJModel> parse(const nw::ModelClass& modelClass, const Json& reply);
    // Error set: the failure block (if any) gets it. A reply that fails the envelope check
    // (TQTool::checkData: a dictionary whose "data" is an array) is a failure too, with an
    // UnacceptableReply error. Otherwise the success block (if any) gets the envelope of
    // parse(modelClass, reply); "state" and "msg" of the records are the caller's business.
    static void callBack(const Success& success, const Failure& failure, const std::optional<nw::HttpError>& error,
                         const nw::ModelClass& modelClass, const Json& reply);

    // ---- time texts (read as "yyyy-MM-dd HH:mm:ss" in the device's time zone)
    // "刚刚", or minutes, hours, days, weeks, months or years ago.
    static std::string timeAgoWith(const std::string& time);
    static std::string timeOfText(const std::string& time);
    static std::string timeOfText(const std::string& time, const std::string& format);
    static std::string timeOfTextWithDefaultFormatter(const std::string& time);
    // The general form; "" for a text that does not read as a date.
    static std::string timeOfText(const std::string& time, const std::string& format, bool defaultFormatter,
                                  bool autoYear);

    // ---- colours
    static UIColor colorWithHex(const std::string& text);
    static UIColor colorWithHex(const std::string& text, const UIColor& defaultColor);
    // Red, green and blue as 8-bit fractions, and the alpha.
    static std::array<CGFloat, 4> RGBWithColor(const UIColor& color);
    // The colour's red, green, blue and alpha; none for a pattern colour.
    static std::optional<std::array<CGFloat, 4>> RGBOnlyWithColor(const UIColor& color);

    // ---- text sizes (unrounded)
    static CGSize sizeWithText(const std::string& text, const UIFont& font);
    static CGSize sizeWithText(const std::string& text, CGSize maxSize, const UIFont& font);
    // Within the maximum size with the caller's attributes, from the top-left of the box.
    static CGSize sizeWithText(const std::string& text, CGSize maxSize, const NSAttributes& attr);

    // ---- text tests and patterns
    // True for null and for a text that is empty once spaces and tabs are trimmed from both ends.
    static bool isEmptyString(const Json& object);
    static std::string trimWithString(const std::string& text);
    static std::string trimFullWithString(const std::string& text);
    // Whole-text match; false when either is missing.
    static bool regexWithPattern(const std::optional<std::string>& pattern, const std::optional<std::string>& str);
    // The first match, case-sensitive.
    static std::optional<std::string> regexRWithPattern(const std::optional<std::string>& pattern,
                                                        const std::optional<std::string>& str);
    // The first match, ignoring case.
    static std::optional<std::string> regexEFWithPattern(const std::optional<std::string>& pattern,
                                                         const std::optional<std::string>& str);
    // Every match, ignoring case; none when either is missing.
    static std::optional<std::vector<std::string>> regexEMWithPattern(const std::optional<std::string>& pattern,
                                                                      const std::optional<std::string>& str);
    // The first address in the text whose remainder holds one of the words.
    static std::optional<std::string> domainPatternWithString(const std::string& text,
                                                              const std::vector<std::string>& patternItem);

    // ---- other tools
    // Consecutive rows of `count` elements (the last may be shorter); the array itself when count
    // is 0 or less or the array is shorter than count.
    static Json subarrayOfArray(const Json& array, long count);
    // Every stored setting whose key begins with the prefix (all of them without one), then saved.
    static void clearUserDefaultsDataWithPrefix(const std::optional<std::string>& prefix);
    static void clearAllUserDefaultsDataForDomain();
    // The height the keyboard covers: the screen height minus the top of the keyboard's final frame.
    static CGFloat positionWithNotification(const NSNotification& notification);
    // Moves the gesture's view with the finger; when the gesture ends, docks it at the nearer side
    // between the top and bottom bands. Values of 0 or less take 64, 49, 10 and 0.5 s.
    static void dockPositionWithRecognizer(UIPanGestureRecognizer& recognizer, CGFloat ignoreTop,
                                           CGFloat ignoreBottom, CGFloat margin, double duration);
    // Step reports of scrolling: with the offset along the axis as a whole number y, and only while
    // 1 <= y < `offset`, a move of more than `value` beyond the last report calls `toUp` (or
    // `toLeft`) with the distance, a move back of at least `value` calls `toDown` (`toRight`).
    // Each axis keeps one last-report value for the process, shared by all callers.
    static void scrollViewDidPosition_toUp_toDown(UIScrollView& scrollView, CGFloat offset, CGFloat value,
                                                  const std::function<void(long)>& toUp,
                                                  const std::function<void(long)>& toDown);
    static void scrollViewDidPosition_toLeft_toRight(UIScrollView& scrollView, CGFloat offset, CGFloat value,
                                                     const std::function<void(long)>& toLeft,
                                                     const std::function<void(long)>& toRight);
    // Grows or shrinks a web page's text by pinching: sizes 12 to 22 in even steps of one per 0.2 of
    // pinch scale from the size at the pinch's start (`changeSize`); a new size is stored in
    // `fontSize`, applied to the page's body as a text-size percentage, and the web view is made
    // all but flat so that the page lays out again before `callBack` runs.
    static void changeWebViewFontSizeWithPinchGestureRecognizer(UIPinchGestureRecognizer& pinch, UIWebView& webView,
                                                                long& fontSize, long& changeSize,
                                                                const std::function<void(UIWebView&)>& callBack);

    // ---- pictures (each a new picture drawn offscreen; the given one is left as it is)
    // Redrawn upright: the bitmap turned by its orientation, orientation up, scale 1 (one point a
    // pixel). An orientation outside the eight known ones reads as up.
    static std::shared_ptr<UIImage> rotateImage(const std::shared_ptr<UIImage>& image);
    // The size times the factor, at scale 1.
    static std::shared_ptr<UIImage> scaleImage(const std::shared_ptr<UIImage>& image, double scale);
    // The largest centred square.
    static std::shared_ptr<UIImage> adjustImage(const std::shared_ptr<UIImage>& image);
    // Scaled to fill the size, centred, the overflow cut off, at scale 1; null for a null picture.
    static std::shared_ptr<UIImage> scaleImage(const std::shared_ptr<UIImage>& image, CGSize size);
    // Stretched to the size and clipped to a rounded rectangle of the radius, at the screen's
    // scale, transparent outside the corners.
    static std::shared_ptr<UIImage> scaleImage(const std::shared_ptr<UIImage>& image, CGSize size, CGFloat radius);
    // Stretched to the size, at scale 1.
    static std::shared_ptr<UIImage> imageOf(const std::shared_ptr<UIImage>& image, CGSize scaleToSize);
    static std::shared_ptr<UIImage> imageWithColor(const UIColor& color);
    static std::shared_ptr<UIImage> imageWithColor(const UIColor& color, CGSize size);

    // ---- HTML (no parser: patterns and literal replacement)
    static std::string htmlWithString(const std::string& html);
    static std::string htmlWithString_hasHref(const std::string& html, bool hasHref);
    static std::string htmlWithString_hasImg(const std::string& html, bool hasImg);
    static std::string htmlWithString(const std::string& html, bool hasImg, bool hasHref);
    static std::string htmlWithString(const std::string& html, bool hasImg, bool hasHref, const std::string& placeHolder);
    // Pictures on and links on: each picture whose address is http or https becomes a link to its
    // address. Pictures off: every picture address becomes the placeholder. `loadImg` embeds each
    // http(s) picture as Base64 data, fetched synchronously.
    static std::string htmlWithString(const std::string& html, bool hasImg, bool hasHref, const std::string& placeHolder,
                                      bool loadImg);
    static std::vector<std::string> imgWithHtml(const std::string& html, bool onlySrc = true);
    // The opening tags (up to the first ">") of the tag name, or the values of the attribute in them.
    static std::vector<std::string> elementWithHtml(const std::string& html, const std::string& tag,
                                                    const std::optional<std::string>& attr = std::nullopt);
};
