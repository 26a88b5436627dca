// Current date and time. Stand-ins and the module ask the clock, never the machine, so tests can
// fix the day.
#pragma once

#include <string>

namespace suite {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::string Now() const = 0;  // "YYYY-MM-DD HH:MM:SS"
    virtual std::string Today() const;    // "YYYY-MM-DD", the date part of Now()
};

// A clock that shows what it was set to; tests fix it, the console sets it from the session.
class FixedClock : public Clock {
public:
    // Accepts "YYYY-MM-DD" (midnight) or "YYYY-MM-DD HH:MM:SS" (also with "T"); throws
    // suite::Error for anything else.
    explicit FixedClock(const std::string& now);
    std::string Now() const override { return now_; }
    void Set(const std::string& now);
    void AdvanceSeconds(long long seconds);

private:
    std::string now_;
};

// The machine's local time, for a console host that chooses it in its configuration.
class SystemClock : public Clock {
public:
    std::string Now() const override;
};

}  // namespace suite
