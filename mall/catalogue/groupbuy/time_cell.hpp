#pragma once
// The flash sale's countdown row of the group-buy goods page: "倒计时" and days, hours, minutes and
// seconds counting down once a second to the sale start ("statetime"), then to its end
// ("endtime"). The phase at configuration comes from the server's "nowtime"; the ticks count
// against the device clock. Reaching the start posts "daojishi" with {"phase": "0"} and goes on to
// the end; reaching the end posts it with {"phase": "1"} once and stops. A cell runs one timer at
// a time, stopped by a new configuration, by reuse and when the cell leaves its table. `hidden`
// leaves an empty row.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/date.hpp"
#include "platform/core/json.hpp"
#include "platform/core/timer.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_cell.hpp"

class TimeCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "time";
    static constexpr const char* kNotification = "daojishi";

    ~TimeCell() override;
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void prepareForReuse() override;
    void willMoveToSuperview(const std::shared_ptr<UIView>& newSuperview) override;

    // `refershDic:`.
    void refershDic(const Json& record);
    void hidden();
    // `getDateComponents:`: "yyyy-MM-dd HH:mm:ss" read by position in the device's time zone.
    static std::optional<NSDate> getDateComponents(const std::string& text);
    // `getDataForm:`: the same text read by a date formatter.
    static std::optional<NSDate> getDataForm(const std::string& text);

    void timerFireMethod();
    void timerFireMethod1();

    std::shared_ptr<UILabel> titleLab, dayLab, tianLab, hourLab, oneLab, minLab, twoLab, secondLab;
    std::shared_ptr<UIView> line;
    Json dateDic;
    std::shared_ptr<NSTimer> timer1, timer2;

private:
    void stopTimers();
    void startTimer(bool endPhase);
    // Shows the time left to `target`; false when it has passed.
    bool showLeft(const std::optional<NSDate>& target);
    void showZeros();
    bool startHandled_ = false, endHandled_ = false;
    CGFloat dayRight_ = 0;
};
