// The embedded engine's date and time functions as the server computes them, to the same value:
// what cannot be (a modifier or format the server has no exact form for) is refused.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace suite {

// A modifier of date(), datetime() or strftime(): the content of a literal, or the server's text of
// an expression that gives one when the statement runs.
struct DateModifier {
    bool literal = false;
    std::string text;
};

// The server's timestamp for the time value `value` (the server's text of it; `now` for 'now', the
// statement's time in UTC as the embedded engine takes it) moved by each modifier in turn.
// Literal modifiers: '±N days|hours|minutes|seconds|months|years' and 'start of day|month|year';
// months and years keep the day of the month and run over into the next month as the embedded
// engine does ('2024-01-31' +1 month is '2024-03-02'). A modifier given by an expression is taken
// as such a count of units; a text the server cannot take as one fails there.
// Throws DbError naming any other modifier ('localtime', 'weekday 1', …).
std::string ServerMoment(const std::string& value, bool now, const std::vector<DateModifier>& modifiers);

// strftime(format, …) of the moment, as text: %Y %m %d %H %M %S %j %w %s and %%. Throws DbError
// naming another conversion.
std::string ServerStrftime(const std::string& format, const std::string& moment);

// A %-format (strftime's, printf's) as the server's concatenation: the text between conversions
// quoted, each conversion (its flags and width, then its letter: "02d") made by `conversion`, joined
// by ||; %% is a %. "''" for an empty format.
std::string ConcatenatedFormat(const std::string& format,
                               const std::function<std::string(const std::string& conversion)>& conversion);

// Throws the dialect's refusal of a construct, named in the message.
[[noreturn]] void RefuseConstruct(const std::string& construct);

}  // namespace suite
