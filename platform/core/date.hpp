#pragma once
// A point in time, as the phone's date objects are: seconds since 1970 in a double.
#include <compare>

class NSDate {
public:
    // Seconds between 1970-01-01 and the phone's reference date 2001-01-01 (UTC).
    static constexpr double kReferenceDateOffset = 978307200.0;

    constexpr NSDate() = default;
    constexpr explicit NSDate(double secondsSince1970) : seconds_(secondsSince1970) {}

    // The clock's now (virtual in tests).
    static NSDate date();
    static constexpr NSDate dateWithTimeIntervalSince1970(double s) { return NSDate(s); }
    static constexpr NSDate dateWithTimeIntervalSinceReferenceDate(double s)
    {
        return NSDate(s + kReferenceDateOffset);
    }
    static NSDate dateWithTimeIntervalSinceNow(double s);
    // Far enough away that a timer set to it never fires, or always is due.
    static constexpr NSDate distantFuture() { return NSDate(64092211200.0); }
    static constexpr NSDate distantPast() { return NSDate(-62135769600.0); }

    constexpr double timeIntervalSince1970() const { return seconds_; }
    constexpr double timeIntervalSinceReferenceDate() const { return seconds_ - kReferenceDateOffset; }
    double timeIntervalSinceNow() const;
    constexpr double timeIntervalSinceDate(NSDate other) const { return seconds_ - other.seconds_; }
    constexpr NSDate dateByAddingTimeInterval(double s) const { return NSDate(seconds_ + s); }

    constexpr auto operator<=>(const NSDate&) const = default;

private:
    double seconds_ = 0;
};
