#pragma once
// Where "now" comes from. The app runs on the system clock; tests switch the main run loop to a
// virtual clock that only moves when the test advances it. Nothing in the client reads the wall
// clock directly: it asks NSDate::date() or RunLoop::main().now().

namespace nw {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1970-01-01 00:00:00 UTC.
    virtual double now() const = 0;
};

class SystemClock final : public Clock {
public:
    double now() const override;
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double start) : time_(start) {}
    double now() const override { return time_; }
    void set(double t) { time_ = t; }

private:
    double time_;
};

}  // namespace nw
