/*
 * Gives the current time as "YYYY-MM-DD HH:MM:SS" text, either from a fixed moment that is set and
 * moved by hand or from the machine, whose day an environment variable can replace. Text coming in
 * passes through ParseDateTime and results go out through Format, so Today can simply cut off the
 * first ten characters.
 */
#include "suite/services/clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "suite/base/error.h"

namespace suite {
namespace {

struct DateTime {
    int y, mo, d, h, mi, s;
};

// The size test comes first, so text that is too short answers false instead of being read past
// its end.
bool Digits(const std::string& t, size_t from, size_t n) {
    for (size_t i = from; i < from + n; ++i)
        if (i >= t.size() || t[i] < '0' || t[i] > '9') return false;
    return true;
}

// Takes a bare date of 10 characters, with midnight as its time, or 19 characters with a space or
// T in the middle. The shape is tested before stoi, which would itself let signs and leading
// blanks through.
DateTime ParseDateTime(const std::string& text) {
    bool dateOk = text.size() >= 10 && Digits(text, 0, 4) && text[4] == '-' && Digits(text, 5, 2) && text[7] == '-' &&
                  Digits(text, 8, 2);
    bool timeOk =
        text.size() == 10 || (text.size() == 19 && (text[10] == ' ' || text[10] == 'T') && Digits(text, 11, 2) &&
                              text[13] == ':' && Digits(text, 14, 2) && text[16] == ':' && Digits(text, 17, 2));
    if (!dateOk || !timeOk) throw Error(13, "日期时间格式错误: " + text);
    DateTime dt{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2)), 0, 0, 0};
    if (text.size() == 19) {
        dt.h = std::stoi(text.substr(11, 2));
        dt.mi = std::stoi(text.substr(14, 2));
        dt.s = std::stoi(text.substr(17, 2));
    }
    std::chrono::year_month_day ymd{std::chrono::year{dt.y}, std::chrono::month{static_cast<unsigned>(dt.mo)},
                                    std::chrono::day{static_cast<unsigned>(dt.d)}};
    // The right shape is not enough: 2026-02-30 has it and fails ymd.ok(). Hours, minutes and
    // seconds need no lower bound, as two digits cannot be negative.
    if (!ymd.ok() || dt.h > 23 || dt.mi > 59 || dt.s > 59) throw Error(13, "日期时间格式错误: " + text);
    return dt;
}

std::string Format(const DateTime& dt) {
    char buf[80];  // room for any int in each field, so the text is never cut
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", dt.y, dt.mo, dt.d, dt.h, dt.mi, dt.s);
    return buf;
}

// Stands in for the machine's day (YYYY-MM-DD), the time of day staying the machine's: a whole
// road can be walked as if on another day. An invalid one throws.
constexpr const char* kTodayVariable = "PLENMOR_TODAY";

}  // namespace

std::string Clock::Today() const { return Now().substr(0, 10); }

FixedClock::FixedClock(const std::string& now) { Set(now); }

void FixedClock::Set(const std::string& now) { now_ = Format(ParseDateTime(now)); }

void FixedClock::AdvanceSeconds(long long seconds) {
    using namespace std::chrono;
    DateTime dt = ParseDateTime(now_);
    // std::chrono::day and std::chrono::seconds are written out in full because the local variable
    // and the parameter of the same names hide them.
    sys_days day =
        year_month_day{year{dt.y}, month{static_cast<unsigned>(dt.mo)}, std::chrono::day{static_cast<unsigned>(dt.d)}};
    auto t =
        sys_seconds{day} + hours{dt.h} + minutes{dt.mi} + std::chrono::seconds{dt.s} + std::chrono::seconds{seconds};
    // Rounding down to midnight keeps the time of day from going negative, for days before 1970
    // too. One second back from 2026-01-01 00:00:00 gives 2025-12-31 23:59:59.
    sys_days newDay = floor<days>(t);
    year_month_day ymd{newDay};
    hh_mm_ss hms{t - newDay};
    now_ = Format(DateTime{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                           static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(hms.hours().count()),
                           static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count())});
}

std::string SystemClock::Now() const {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    DateTime now{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    // Read at each call, so a change of the variable shows in the next result. An empty value
    // counts as unset.
    const char* day = std::getenv(kTodayVariable);
    if (day && *day) {
        DateTime fixed{};
        try {
            // ParseDateTime would also accept a text with a time of day, so the length is tested
            // first. Both failures land in the catch below, which names the variable in the
            // message.
            if (std::string(day).size() != 10) throw Error(13, day);
            fixed = ParseDateTime(day);
        } catch (const Error&) {
            throw Error(13, std::string(kTodayVariable) + " 应为 YYYY-MM-DD 的有效日期: " + day);
        }
        now.y = fixed.y;
        now.mo = fixed.mo;
        now.d = fixed.d;
    }
    return Format(now);
}

}  // namespace suite
