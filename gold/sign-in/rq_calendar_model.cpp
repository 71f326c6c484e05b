/*
 * Turns the loosely typed sign-in reply into a month and maps grid cells to its days. Parsing
 * checks the shape of the reply first and then reads each field leniently; the cell methods all
 * shift by firstDayOffset, so they agree on where the first day sits.
 */
#include "gold/sign-in/rq_calendar_model.hpp"

#include "platform/core/values.hpp"

namespace {

std::int64_t numberAt(const Json& record, const char* key) { return nw::integerValue(nw::objectForKey(record, key)); }

std::string textAt(const Json& record, const char* key)
{
    // A missing key and an explicit null both give an empty text.
    const Json* value = nw::objectForKey(record, key);
    return value && !value->is_null() ? nw::description(*value) : std::string();
}

}  // namespace

DaylistModel DaylistModel::fromRecord(const Json& record)
{
    return {numberAt(record, "dayweek"), numberAt(record, "mouthday"), numberAt(record, "issign"),
            numberAt(record, "istaday")};
}

std::optional<RQCalendarModel> RQCalendarModel::fromReply(const Json& reply)
{
    const Json* data = nw::objectForKey(reply, "data");
    // The emptiness test has to come before [0] is read.
    if (!data || !data->is_array() || data->empty() || !(*data)[0].is_object()) return std::nullopt;
    return fromRecord((*data)[0]);
}

RQCalendarModel RQCalendarModel::fromRecord(const Json& record)
{
    RQCalendarModel model;
    model.dayandyear = textAt(record, "dayandyear");
    model.homescore = textAt(record, "homescore");
    model.userscore = textAt(record, "userscore");
    model.todaysigned = numberAt(record, "todaysigned");
    if (const Json* days = nw::objectForKey(record, "daylist"); days && days->is_array()) {
        for (const Json& day : *days) {
            if (model.daylist.size() == kMaxDays) break;
            model.daylist.push_back(DaylistModel::fromRecord(day));
        }
    }
    return model;
}

long RQCalendarModel::firstDayOffset() const
{
    if (daylist.empty()) return 0;
    // The second step keeps the result in 0 to 6 for negative input: 7 gives 0, and -1 gives -1,
    // then 6.
    return static_cast<long>(((daylist.front().dayweek % 7) + 7) % 7);
}

long RQCalendarModel::cellCount() const
{
    return daylist.empty() ? 0 : firstDayOffset() + static_cast<long>(daylist.size());
}

const DaylistModel* RQCalendarModel::dayAtCell(long cell) const
{
    // With an offset of 3, cell 2 gives -1 and is blank, and cell 3 gives the first day.
    const long index = cell - firstDayOffset();
    if (index < 0 || index >= static_cast<long>(daylist.size())) return nullptr;
    return &daylist[static_cast<std::size_t>(index)];
}

std::optional<long> RQCalendarModel::todayCell() const
{
    // The first marked entry wins if there are several.
    for (std::size_t i = 0; i < daylist.size(); ++i)
        if (daylist[i].istaday == 1) return firstDayOffset() + static_cast<long>(i);
    return std::nullopt;
}
