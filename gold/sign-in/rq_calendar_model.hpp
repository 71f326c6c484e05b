#pragma once
// The month that "get.member.signlog" answers: its days in calendar order, the caption, the gold of
// the member and of the member's family account, and whether the member has signed in today. The
// sign-in screen draws it; nothing else reads it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

// One day of the month. `dayweek` is 0 (or 7) for Sunday up to 6 for Saturday.
struct DaylistModel {
    std::int64_t dayweek = 0, mouthday = 0, issign = 0, istaday = 0;

    // Missing keys read as 0; digit texts count as numbers; other keys are ignored.
    static DaylistModel fromRecord(const Json& record);
};

struct RQCalendarModel {
    // A month has at most 31 days: entries past that are not shown.
    static constexpr std::size_t kMaxDays = 31;

    std::vector<DaylistModel> daylist;
    std::string dayandyear, homescore, userscore;
    std::int64_t todaysigned = 0;

    // The first record of the reply's "data"; none when there is no such record.
    static std::optional<RQCalendarModel> fromReply(const Json& reply);
    static RQCalendarModel fromRecord(const Json& record);

    // Blank cells before the first day: its weekday modulo 7 (0 for an empty month).
    long firstDayOffset() const;
    // The blank cells and the days.
    long cellCount() const;
    // The day shown in a cell, none for a blank one or one past the month.
    const DaylistModel* dayAtCell(long cell) const;
    // The cell of the entry marked as today, none without one.
    std::optional<long> todayCell() const;
};
