/*
 * Counts a flash sale down inside a table cell, redrawing its boxes once a second. `refershDic`
 * compares the record's times with the server's "nowtime" to choose whether the start or the end
 * is counted; the ticks then measure the time left from the device clock. When the start is
 * reached, the cell posts its notification with phase "0" and goes over to counting to the end; at
 * the end it posts phase "1" and stops. The timers belong to the record last passed in, so they
 * are stopped on reuse, removal and destruction.
 */
#include "mall/catalogue/groupbuy/time_cell.hpp"

#include <charconv>
#include <cmath>

#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "platform/core/date_format.hpp"
#include "platform/core/notification_center.hpp"

using namespace nw::mall;

namespace {

constexpr CGFloat kBox = 20, kColon = 10, kTop = 5, kFontSize = 15;
constexpr const char* kRed = "#E60006";

std::shared_ptr<UILabel> box(CGRect frame, const std::string& text, const UIColor& fill, const UIColor& ink)
{
    auto label = Unit::createLable(frame, text, kFontSize);
    label->textAlignment = NSTextAlignmentCenter;
    label->setBackgroundColor(fill);
    label->textColor = ink;
    label->numberOfLines = 1;
    // The colons and "天" have a clear fill and need no rounded corners or clipping.
    if (fill != UIColor::clearColor()) {
        label->layer()->cornerRadius = 4;
        label->setClipsToBounds(true);
    }
    return label;
}

// Reads exactly `count` characters as a number: from "2016-03-05 10:20:30", position 5 and count 2
// give 3. A text that is too short, or a non-digit that ends the number early, gives null.
std::optional<std::int64_t> digits(const std::string& text, std::size_t at, std::size_t count)
{
    if (text.size() < at + count) return std::nullopt;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data() + at, text.data() + at + count, value);
    if (error != std::errc() || end != text.data() + at + count) return std::nullopt;
    return value;
}

// Numbers and nulls count as missing here, so a time that is not sent as text ends up unreadable.
std::string countdownTextOf(const Json& record, const char* key)
{
    if (!record.is_object()) return {};
    auto found = record.find(key);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

TimeCell::~TimeCell() { stopTimers(); }

// The boxes run from left to right, each starting where the last ended. On a 320-point screen the
// days take 178 to 198, "天" ends at 218, the hours at 238, the minutes at 268 and the seconds at
// 298.
void TimeCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat w = screenW();
    titleLab = Unit::createLable(CGRectMake(20, kTop, 100, kBox), "倒计时", kFontSize);
    titleLab->textColor = hex("#8C8C8C");
    const auto black = UIColor::blackColor(), white = UIColor::whiteColor(), clear = UIColor::clearColor();
    dayLab = box(CGRectMake(w - 142, kTop, kBox, kBox), "00", black, white);
    dayRight_ = CGRectGetMaxX(dayLab->frame());
    CGFloat x = dayRight_;
    auto next = [&x](CGFloat width) {
        const CGRect frame = CGRectMake(x, kTop, width, kBox);
        x += width;
        return frame;
    };
    tianLab = box(next(kBox), "天", clear, black);
    hourLab = box(next(kBox), "02", hex(kRed), white);
    oneLab = box(next(kColon), ":", clear, black);
    minLab = box(next(kBox), "13", hex(kRed), white);
    twoLab = box(next(kColon), ":", clear, black);
    secondLab = box(next(kBox), "25", hex(kRed), white);
    line = UIView::make(CGRectMake(0, 29, w, 1));
    line->setBackgroundColor(hex("#EEEEEE"));
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{titleLab, dayLab, tianLab, hourLab, oneLab,
                                                                           minLab, twoLab, secondLab, line})
        contentView()->addSubview(view);
}

// Without the stop, a recycled cell would go on ticking for its former record until the next
// `refershDic`.
void TimeCell::prepareForReuse()
{
    UITableViewCell::prepareForReuse();
    stopTimers();
}

void TimeCell::willMoveToSuperview(const std::shared_ptr<UIView>& newSuperview)
{
    UITableViewCell::willMoveToSuperview(newSuperview);
    // A null superview means the cell is being taken out of its table.
    if (!newSuperview) stopTimers();
}

// Hides the views and nothing more: a running timer goes on and still posts its notifications.
void TimeCell::hidden()
{
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{dayLab, tianLab, minLab, oneLab, hourLab,
                                                                           secondLab, twoLab, titleLab, line})
        view->setHidden(true);
}

// Reads fixed positions and ignores the separators, so "2016/03/05 10:20:30" gives the same date
// as the form with dashes. One unreadable field makes the whole date null.
std::optional<NSDate> TimeCell::getDateComponents(const std::string& text)
{
    NSDateComponents parts;
    const std::pair<std::int64_t*, std::pair<std::size_t, std::size_t>> fields[] = {
        {&parts.year, {0, 4}},  {&parts.month, {5, 2}},   {&parts.day, {8, 2}},
        {&parts.hour, {11, 2}}, {&parts.minute, {14, 2}}, {&parts.second, {17, 2}},
    };
    for (const auto& [field, place] : fields) {
        auto value = digits(text, place.first, place.second);
        if (!value) return std::nullopt;
        *field = *value;
    }
    return NSCalendar::currentCalendar().dateFromComponents(parts);
}

// Unlike `getDateComponents`, this goes through a formatter with the full pattern. Both work in
// the device's time zone, so differences between their results hold.
std::optional<NSDate> TimeCell::getDataForm(const std::string& text)
{
    NSDateFormatter formatter;
    formatter.locale = "zh_CN";
    formatter.dateFormat = "yyyy-MM-dd HH:mm:ss";
    return formatter.dateFromString(text);
}

void TimeCell::stopTimers()
{
    // The run loop keeps a scheduled repeating timer alive, so dropping the pointer alone would
    // not stop it.
    for (auto* timer : {&timer1, &timer2})
        if (*timer) {
            (*timer)->invalidate();
            timer->reset();
        }
}

void TimeCell::startTimer(bool endPhase)
{
    // The weak pointer keeps the timer from holding the cell alive. `shared_from_this` requires
    // the cell to be owned by a shared pointer already.
    std::weak_ptr<TimeCell> weak = std::static_pointer_cast<TimeCell>(shared_from_this());
    auto timer = NSTimer::scheduledTimerWithTimeInterval(
        1.0, nullptr,
        [weak, endPhase](NSTimer&) {
            auto self = weak.lock();
            if (!self) return;
            if (endPhase)
                self->timerFireMethod1();
            else
                self->timerFireMethod();
        },
        nullptr, true);
    (endPhase ? timer2 : timer1) = timer;
}

void TimeCell::refershDic(const Json& record)
{
    // Old timers go first, so repeated calls never leave two counting at once; clearing the flags
    // lets the new record announce its own start and end.
    stopTimers();
    startHandled_ = endHandled_ = false;
    dateDic = record;
    const auto start = getDateComponents(countdownTextOf(record, "statetime"));
    const auto end = getDateComponents(countdownTextOf(record, "endtime"));
    const auto now = getDataForm(countdownTextOf(record, "nowtime"));
    if (!start || !end || !now) {
        showZeros();
        return;
    }
    // For a sale from 10:00 to 12:00, a server time of 09:00 counts to the start and 11:00 to the
    // end; at 12:00 the zeros show at once and no notification is posted.
    if (std::floor(start->timeIntervalSinceDate(*now)) > 0)
        startTimer(false);
    else if (std::floor(end->timeIntervalSinceDate(*now)) > 0)
        startTimer(true);
    else
        showZeros();
}

void TimeCell::showZeros()
{
    for (const auto& label : {dayLab, hourLab, minLab, secondLab}) label->setText("00");
}

// Writes the time left into the boxes without leading zeros, so 7 minutes show as "7". On false
// the labels are untouched and the caller puts up the zeros.
bool TimeCell::showLeft(const std::optional<NSDate>& target)
{
    if (!target) return false;
    const unsigned units = NSCalendarUnitDay | NSCalendarUnitHour | NSCalendarUnitMinute | NSCalendarUnitSecond;
    const auto left = NSCalendar::currentCalendar().components(units, NSDate::date(), *target);
    if (left.second < 0) return false;
    dayLab->setText(std::to_string(left.day));
    hourLab->setText(std::to_string(left.hour));
    minLab->setText(std::to_string(left.minute));
    secondLab->setText(std::to_string(left.second));
    // A wider day count grows to the left, its right edge staying beside "天".
    const CGFloat width = Unit::widthWithString(dayLab->text(), dayLab->font);
    // With a right edge of 198, a text 26 wide gives a box 31 wide starting at 167. The next tick
    // compares with the widened box, so it does not grow again, nor does it shrink for a shorter
    // count.
    if (width > dayLab->frame().size.width) {
        CGRect frame = dayLab->frame();
        frame.size.width = width + 5;
        frame.origin.x = dayRight_ - frame.size.width;
        dayLab->setFrame(frame);
    }
    return true;
}

void TimeCell::timerFireMethod()
{
    if (showLeft(getDateComponents(countdownTextOf(dateDic, "statetime")))) return;
    showZeros();
    if (startHandled_) return;
    // Set before the notification goes out, so that the start is announced once per record.
    startHandled_ = true;
    if (timer1) timer1->invalidate();
    timer1.reset();
    NSNotificationCenter::defaultCenter().postNotificationName(kNotification, this, {{"phase", "0"}});
    // Observers run during the post and may already have refreshed this cell; the check avoids a
    // second end timer beside the one that started.
    if (!timer2) startTimer(true);
}

void TimeCell::timerFireMethod1()
{
    if (showLeft(getDateComponents(countdownTextOf(dateDic, "endtime")))) return;
    showZeros();
    if (endHandled_) return;
    endHandled_ = true;
    NSNotificationCenter::defaultCenter().postNotificationName(kNotification, this, {{"phase", "1"}});
    // Nothing is left to count once the end has been announced.
    if (timer2) timer2->invalidate();
    timer2.reset();
}
