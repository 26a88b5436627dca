// The texts the file engine gives its numbers, made here from the numbers: asked of the engine,
// each number's text is printed into an allocation of the value it is held in.
#pragma once

#include <cstddef>
#include <string_view>

namespace suite {

// Room enough for either text.
inline constexpr std::size_t kEngineNumberRoom = 32;

// An integer's text, in decimal, written into `room`.
std::string_view EngineIntegerText(long long value, char* room);

// A real's text: 15 significant digits, trailing zeros dropped but one ("1.0"), an exponent of two
// digits at least from 1e15 up and below 1e-4 ("1.0e+15", "1.5e-05"). Empty where the text here
// might not be the engine's (not finite, from 1e100 up, or so near a rounding's half way that the
// engine's own arithmetic may round it the other way): the caller asks the engine then.
std::string_view EngineRealText(double value, char* room);

}  // namespace suite
