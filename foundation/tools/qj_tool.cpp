/*
 * Turns raw replies into model envelopes and offers stateless helpers for time texts, colours,
 * text measuring, patterns, arrays and stored settings, plus handlers for drag, scroll and pinch
 * gestures. A reply passes through callBack, which picks the failure or the success block and maps
 * records only for success. The public time, colour and pattern methods are mostly thin forms of
 * one general method or local helper, so a change there reaches several callers. State lives in
 * few places: the scroll reports keep a last position per axis for the process, while the pinch
 * handler keeps its sizes in variables the caller owns.
 */
#include "foundation/tools/qj_tool.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/models/tq_tool.hpp"
#include "platform/core/date.hpp"
#include "platform/core/date_format.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/regex.hpp"
#include "platform/core/text.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/view.hpp"
#include "platform/web/web_view.hpp"

// ---- replies

Json QJTool::parse(const std::string& text)
{
    auto value = NSJSONSerialization::JSONObjectWithData(text);
    // Text that cannot be read becomes a null Json, which callBack later refuses as a reply.
    return value ? std::move(*value) : Json();
}

std::shared_ptr<QJModel> QJTool::parse(const nw::ModelClass& modelClass, const Json& reply)
{
    auto envelope = QJModel::modelOfDictionary(reply);
    // Drops whatever the envelope mapping put into `data`, so that the list holds only objects
    // made by `modelClass`, even on the early returns below.
    envelope->data.clear();
    if (!modelClass || !reply.is_object()) return envelope;
    auto records = reply.find("data");
    if (records == reply.end() || !records->is_array()) return envelope;
    for (const auto& record : *records) {
        // Records that are not dictionaries, and those for which the class yields no object, are
        // skipped without a gap. Positions in `data` can therefore differ from positions in the
        // reply.
        if (!record.is_object()) continue;
        auto model = modelClass();
        if (!model) continue;
        model->initWithDictionary(record);
        envelope->data.push_back(std::move(model));
    }
    return envelope;
}

void QJTool::callBack(const Success& success, const Failure& failure, const std::optional<nw::HttpError>& error,
                      const nw::ModelClass& modelClass, const Json& reply)
{
    // The error wins even when a reply came with it. Each path calls at most one block, and a
    // missing block is passed over.
    if (error) {
        if (failure) failure(*error);
        return;
    }
    // A page of HTML, a bare text, an array or a dictionary without a "data" array is no answer of
    // the API: the caller must not take it for an empty list (and write it over what it keeps).
    if (!TQTool::checkData(reply)) {
        NSLog("Reply refused: not a reply envelope with a \"data\" array");
        if (failure) failure(nw::HttpError{nw::HttpError::UnacceptableReply, "The reply is not a reply envelope."});
        return;
    }
    if (success) success(parse(modelClass, reply));
}

// ---- time texts

namespace {

std::optional<NSDate> readTime(const std::string& time)
{
    NSDateFormatter formatter;
    formatter.dateFormat = "yyyy-MM-dd HH:mm:ss";
    return formatter.dateFromString(time);
}

std::string writeTime(NSDate date, const std::string& format)
{
    NSDateFormatter formatter;
    formatter.dateFormat = format;
    return formatter.stringFromDate(date);
}

// Rounds down, so 119 minutes, passed as 1.98 hours, reads as 1 hour.
std::string count(double value, const char* unit)
{
    return std::to_string(static_cast<long long>(std::floor(value))) + unit;
}

}  // namespace

std::string QJTool::timeAgoWith(const std::string& time)
{
    auto date = readTime(time);
    // The absolute value makes a future time read like a past one of the same distance. A text
    // that cannot be read counts as 0 seconds and gives the "just now" answer.
    double seconds = date ? std::fabs(NSDate::date().timeIntervalSinceDate(*date)) : 0;
    if (seconds < 60) return "刚刚";
    double minutes = seconds / 60;
    if (minutes < 60) return count(minutes, "分钟前");
    if (minutes < 1440) return count(minutes / 60, "小时前");
    if (minutes < 10080) return count(minutes / 1440, "天前");
    // The month and year limits lie just above their divisors, so rounding down cannot give 0. At
    // 44640 minutes (31 days) the result is 44640 / 43200 = 1 month; one minute earlier it is
    // still 4 weeks.
    if (minutes < 44640) return count(minutes / 10080, "周前");
    if (minutes < 525960) return count(minutes / 43200, "个月前");
    return count(minutes / 525600, "年前");
}

std::string QJTool::timeOfText(const std::string& time)
{
    return timeOfText(time, "yyyy-MM-dd HH:mm:ss", false, false);
}

std::string QJTool::timeOfText(const std::string& time, const std::string& format)
{
    return timeOfText(time, format, false, false);
}

std::string QJTool::timeOfTextWithDefaultFormatter(const std::string& time)
{
    return timeOfText(time, "", true, false);
}

std::string QJTool::timeOfText(const std::string& time, const std::string& format, bool defaultFormatter,
                               bool autoYear)
{
    auto date = readTime(time);
    if (!date) return "";
    // Counts whole years elapsed from the date to now, not calendar years: last December seen in
    // January is still within the year. A future date gives 0 or less and counts as within it too.
    auto difference = NSCalendar::currentCalendar().components(NSCalendarUnitYear, *date, NSDate::date());
    bool withinYear = difference.year <= 0;
    std::string chosen = format;
    // The default formatter overrides both `format` and `autoYear`. Otherwise autoYear only
    // removes the literal "yyyy-", so "yyyy-MM-dd" becomes "MM-dd", while a format that writes the
    // year another way stays as it is.
    if (defaultFormatter) chosen = withinYear ? "M-d" : "yyyy-M-d";
    else if (autoYear && withinYear) chosen = nw::stringByReplacingOccurrencesOfString(format, "yyyy-", "");
    return writeTime(*date, chosen);
}

// ---- colours

namespace {

// Reads as far as the characters are hex digits; 0 when the first is not.
int readHexPrefix(const std::string& pair)
{
    // "1G" gives 1 and "G1" gives 0. Two digits reach at most 255, which keeps the colour
    // fractions within 0 to 1.
    int value = 0;
    for (char c : pair) {
        int digit = nw::hexDigitValue(c);
        if (digit < 0) break;
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

UIColor QJTool::colorWithHex(const std::string& text)
{
    return colorWithHex(text, UIColor::blackColor());
}

UIColor QJTool::colorWithHex(const std::string& text, const UIColor& defaultColor)
{
    // Uppercasing first lets the single "0X" test below also catch "0x".
    std::string hex = nw::uppercaseString(nw::stringByTrimmingCharactersInSet(text, nw::CharacterSet::whitespaceAndNewline));
    if (hex.size() < 6) return defaultColor;
    if (hex.starts_with("0X")) hex.erase(0, 2);
    if (hex.starts_with("#")) hex.erase(0, 1);
    // The length is tested again because a prefix may have used up part of it: "0x1234" passes the
    // first test with six characters but leaves four, and gives the default colour. Characters
    // that are not hex digits do not cause the default; they only cut their pair short.
    if (hex.size() != 6) return defaultColor;
    return UIColor::colorWithRed(readHexPrefix(hex.substr(0, 2)) / 255.0, readHexPrefix(hex.substr(2, 2)) / 255.0,
                                 readHexPrefix(hex.substr(4, 2)) / 255.0, 1);
}

std::array<CGFloat, 4> QJTool::RGBWithColor(const UIColor& color)
{
    auto byte = [](CGFloat component) {
        // Snaps to the nearest of 256 levels after clamping: 0.5 becomes 127.5, rounds to 128 and
        // returns 128 / 255, about 0.502. Alpha is passed through unrounded and unclamped.
        return std::lround(std::clamp(component, CGFloat(0), CGFloat(1)) * 255) / 255.0;
    };
    return {byte(color.red()), byte(color.green()), byte(color.blue()), color.alpha()};
}

std::optional<std::array<CGFloat, 4>> QJTool::RGBOnlyWithColor(const UIColor& color)
{
    if (color.isPattern()) return std::nullopt;
    return color.components();
}

// ---- text sizes

CGSize QJTool::sizeWithText(const std::string& text, const UIFont& font)
{
    // The width of 1e9 is large enough that it does not limit ordinary text.
    return nw::measureText(text, font, 1e9, 1);
}

CGSize QJTool::sizeWithText(const std::string& text, CGSize maxSize, const UIFont& font)
{
    CGSize size = nw::measureText(text, font, maxSize.width, 0, NSLineBreakByWordWrapping);
    // The measured text can exceed the box, so both sides are cut to the maximum.
    return CGSize{std::min(size.width, maxSize.width), std::min(size.height, maxSize.height)};
}

CGSize QJTool::sizeWithText(const std::string& text, CGSize maxSize, const NSAttributes& attr)
{
    return nw::boundingRectWithSize(text, maxSize, NSStringDrawingUsesLineFragmentOrigin, attr).size;
}

CGFloat QJTool::positionWithNotification(const NSNotification& notification)
{
    CGRect end = nw::keyboardRectFromUserInfo(notification.userInfo, UIKeyboardFrameEndUserInfoKey);
    // With a screen 800 high and a keyboard whose final frame starts at 500, the result is 300. A
    // final frame starting at the bottom edge gives 0.
    return UIScreen::mainScreen()->bounds().size.height - end.origin.y;
}

// ---- text tests and patterns

namespace {

std::string trimSpacesAndTabs(const std::string& text)
{
    auto begin = text.find_first_not_of(" \t");
    // Nothing but spaces and tabs, or an empty text, ends here; the length below would otherwise
    // be worked out from npos. Line breaks are not trimmed.
    if (begin == std::string::npos) return "";
    auto end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

std::vector<std::string> matches(const std::string& pattern, const std::string& text, unsigned options, bool firstOnly)
{
    std::vector<std::string> found;
    auto expression = NSRegularExpression::regularExpressionWithPattern(pattern, options);
    // A pattern that does not compile gives an empty list, the same as a pattern without a match.
    if (!expression) return found;
    if (firstOnly) {
        if (auto match = expression->firstMatchInString(text)) found.push_back(nw::substringWithRange(text, match->range));
        return found;
    }
    for (const auto& match : expression->matchesInString(text)) found.push_back(nw::substringWithRange(text, match.range));
    return found;
}

std::optional<std::string> firstMatch(const std::optional<std::string>& pattern, const std::optional<std::string>& str,
                                      unsigned options)
{
    // A missing argument, an unusable pattern and no match all give none, so callers cannot tell
    // them apart.
    if (!pattern || !str) return std::nullopt;
    auto found = matches(*pattern, *str, options, true);
    if (found.empty()) return std::nullopt;
    return found.front();
}

}  // namespace

bool QJTool::isEmptyString(const Json& object)
{
    if (object.is_null()) return true;
    // Numbers, booleans, arrays and dictionaries are not blank here, not even an empty array.
    if (!object.is_string()) return false;
    return trimSpacesAndTabs(object.get<std::string>()).empty();
}

std::string QJTool::trimWithString(const std::string& text)
{
    return trimSpacesAndTabs(text);
}

std::string QJTool::trimFullWithString(const std::string& text)
{
    // Removes every space, including those between words, but leaves tabs and line breaks, unlike
    // trimWithString.
    return nw::stringByReplacingOccurrencesOfString(text, " ", "");
}

bool QJTool::regexWithPattern(const std::optional<std::string>& pattern, const std::optional<std::string>& str)
{
    if (!pattern || !str) return false;
    return nw::matchesWholeText(*str, *pattern);
}

std::optional<std::string> QJTool::regexRWithPattern(const std::optional<std::string>& pattern,
                                                     const std::optional<std::string>& str)
{
    return firstMatch(pattern, str, 0);
}

std::optional<std::string> QJTool::regexEFWithPattern(const std::optional<std::string>& pattern,
                                                      const std::optional<std::string>& str)
{
    return firstMatch(pattern, str, NSRegularExpressionCaseInsensitive);
}

std::optional<std::vector<std::string>> QJTool::regexEMWithPattern(const std::optional<std::string>& pattern,
                                                                   const std::optional<std::string>& str)
{
    // None is returned only for a missing argument; a search without a match returns an empty
    // list.
    if (!pattern || !str) return std::nullopt;
    return matches(*pattern, *str, NSRegularExpressionCaseInsensitive, false);
}

std::optional<std::string> QJTool::domainPatternWithString(const std::string& text,
                                                           const std::vector<std::string>& patternItem)
{
    std::string words;
    // Joins the words as pattern alternatives, so "one" and "two" become (one|two). They go in
    // unescaped, so a "." in a word matches any character.
    for (std::size_t i = 0; i < patternItem.size(); ++i) words += (i ? "|" : "") + patternItem[i];
    // The match must start at the beginning of the text, contain no blanks, and have at least one
    // character on either side of the word.
    return regexRWithPattern("^((https|http)?:\\/\\/)[^\\s]+(" + words + ")[^\\s]+", text);
}

// ---- other tools

Json QJTool::subarrayOfArray(const Json& array, long count)
{
    if (!array.is_array()) return Json::array();
    // These cases return the flat array, not rows. An array of exactly `count` elements goes on
    // and comes back as one row inside an outer array, so the nesting depth depends on the length.
    if (count <= 0 || array.size() < static_cast<std::size_t>(count)) return array;
    Json rows = Json::array();
    Json row = Json::array();
    for (const auto& element : array) {
        row.push_back(element);
        if (row.size() == static_cast<std::size_t>(count)) {
            rows.push_back(std::move(row));
            // The row was moved from, so it needs a new array before the next element. Five
            // elements with a count of 2 give rows of 2, 2 and 1.
            row = Json::array();
        }
    }
    if (!row.empty()) rows.push_back(std::move(row));
    return rows;
}

void QJTool::clearUserDefaultsDataWithPrefix(const std::optional<std::string>& prefix)
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    // The loop runs over this copy, so removing keys from the store does not disturb it. An empty
    // prefix matches every key, just as a missing one does.
    Json all = defaults.dictionaryRepresentation();
    for (const auto& [key, value] : all.items())
        if (!prefix || key.starts_with(*prefix)) defaults.removeObjectForKey(key);
    defaults.synchronize();
}

void QJTool::clearAllUserDefaultsDataForDomain()
{
    NSUserDefaults::standardUserDefaults().removePersistentDomainForName(NSBundle::mainBundle().bundleIdentifier());
}

void QJTool::dockPositionWithRecognizer(UIPanGestureRecognizer& recognizer, CGFloat ignoreTop, CGFloat ignoreBottom,
                                        CGFloat margin, double duration)
{
    auto view = recognizer.view();
    if (!view) return;
    auto superview = view->superview();
    CGPoint translation = recognizer.translationInView(superview);
    CGPoint center = view->center();
    center.x += translation.x;
    center.y += translation.y;
    view->setCenter(center);
    // Resetting the translation makes the next call report only new movement; otherwise the whole
    // distance would be added to the center again each time.
    recognizer.setTranslation(CGPoint{0, 0}, superview);

    // Because 0 also selects the default, a caller cannot ask for no band, no margin or no
    // animation.
    if (ignoreTop <= 0) ignoreTop = 64;
    if (ignoreBottom <= 0) ignoreBottom = 49;
    if (margin <= 0) margin = 10;
    if (duration <= 0) duration = 0.5;
    // The move above runs in every state, but docking only when the gesture ended; a cancelled one
    // leaves the view where it was dragged.
    if (recognizer.state() != UIGestureRecognizerStateEnded) return;

    CGRect screen = UIScreen::mainScreen()->bounds();
    CGFloat w = view->frame().size.width;
    CGFloat h = view->frame().size.height;
    CGFloat y = center.y;
    // With a height of 60, margin 10 and top band 64, a center above 104 is set to 104. The top
    // test comes first and wins if the bands leave too little room. The bottom test has 6 extra
    // points, so it takes hold slightly before the docking position is reached.
    if (y - h / 2 - margin < ignoreTop) y = ignoreTop + h / 2 + margin;
    else if (y + h / 2 + margin + 6 > screen.size.height - ignoreBottom)
        y = screen.size.height - ignoreBottom - h / 2 - margin;
    // A center exactly in the middle docks at the right side.
    CGPoint target = center.x < screen.size.width / 2 ? CGPoint{w / 2 + margin, y}
                                                      : CGPoint{screen.size.width - w / 2 - margin, y};
    // The animation block holds the view weakly, so it does not keep a removed view alive.
    std::weak_ptr<UIView> weak = view;
    UIView::animateWithDuration(duration, [weak, target] {
        if (auto v = weak.lock()) v->setCenter(target);
    });
}

namespace {

// The step report shared by both axes; `last` is that axis's value for the process.
void reportScrollStep(CGFloat along, CGFloat offset, CGFloat value, long& last, const std::function<void(long)>& forward,
                      const std::function<void(long)>& back)
{
    const long y = static_cast<long>(along);
    // Positions outside the range leave `last` untouched, so the next report measures from the
    // last position reported inside it.
    if (y < 1 || y >= offset) return;
    // The comparison is strict forwards and inclusive backwards. With `value` 20 and `last` 100,
    // 120 reports nothing and 121 reports 21; from there 101 reports 20 back. Small moves add up,
    // because `last` changes only with a report.
    if (y - last > value) {
        const long distance = y - last;
        last = y;
        if (forward) forward(distance);
    } else if (last - y >= value) {
        const long distance = last - y;
        last = y;
        if (back) back(distance);
    }
}

long textSizePercent(long size)
{
    // The percentages are not plain ratios to 16: 12 / 16 would be 75 and 22 / 16 about 137, where
    // the table has 80 and 160.
    switch (size) {
    case 12: return 80;
    case 14: return 90;
    case 16: return 100;
    case 18: return 120;
    case 20: return 140;
    case 22: return 160;
    default: return size * 100 / 16;  // only reached from an odd starting size
    }
}

}  // namespace

void QJTool::scrollViewDidPosition_toUp_toDown(UIScrollView& scrollView, CGFloat offset, CGFloat value,
                                               const std::function<void(long)>& toUp,
                                               const std::function<void(long)>& toDown)
{
    // Static, so scroll views that report through this method measure against each other's last
    // position. The horizontal method has its own.
    static long last = 0;
    reportScrollStep(scrollView.contentOffset().y, offset, value, last, toUp, toDown);
}

void QJTool::scrollViewDidPosition_toLeft_toRight(UIScrollView& scrollView, CGFloat offset, CGFloat value,
                                                  const std::function<void(long)>& toLeft,
                                                  const std::function<void(long)>& toRight)
{
    static long last = 0;
    reportScrollStep(scrollView.contentOffset().x, offset, value, last, toLeft, toRight);
}

void QJTool::changeWebViewFontSizeWithPinchGestureRecognizer(UIPinchGestureRecognizer& pinch, UIWebView& webView,
                                                             long& fontSize, long& changeSize,
                                                             const std::function<void(UIWebView&)>& callBack)
{
    // The size is remembered at the start because the pinch scale is relative to that moment;
    // adding to the current size would compound the steps. The caller must keep `changeSize`
    // between calls.
    if (pinch.state() == UIGestureRecognizerStateBegan) changeSize = fontSize;
    else if (pinch.state() != UIGestureRecognizerStateChanged) return;

    // The cast cuts towards zero, so small pinches change nothing. From 16, a scale of 1.5 gives
    // 2.5, cut to 2 steps, so 20; a scale of 0.7 gives -1.5, cut to -1, so 14.
    long candidate = changeSize + 2 * static_cast<long>((pinch.scale - 1) / 0.2);
    candidate = std::max(candidate, 12L);
    if (candidate == 13 || candidate == 15 || candidate == 17 || candidate == 19) ++candidate;
    candidate = std::min(candidate, 22L);
    // Stops repeated gesture events from running the script and flattening the view again while
    // the size stays the same.
    if (candidate == fontSize) return;

    fontSize = candidate;
    webView.stringByEvaluatingJavaScriptFromString(
        "document.getElementsByTagName('body')[0].style.webkitTextSizeAdjust= '" +
        std::to_string(textSizePercent(candidate)) + "%'");
    CGRect frame = webView.frame();
    // The height is not restored here, so whatever sets it again has to run in `callBack` or
    // later.
    frame.size.height = 0.00001;
    webView.setFrame(frame);
    if (callBack) callBack(webView);
}
