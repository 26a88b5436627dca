// New GUIDs: 16 random bytes marked as version 4, laid out as the suite's GUID structure
// (a 32-bit part, two 16-bit parts, eight bytes; the numeric parts little-endian).
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace suite {

using GuidBytes = std::array<std::uint8_t, 16>;

class GuidSource {
public:
    virtual ~GuidSource() = default;
    virtual GuidBytes NewGuid() = 0;
};

class RandomGuidSource : public GuidSource {
public:
    RandomGuidSource();                             // seeded from the operating system
    explicit RandomGuidSource(std::uint64_t seed);  // repeatable, for tests
    GuidBytes NewGuid() override;

private:
    std::mt19937_64 engine_;
};

// 32 upper-case hexadecimal digits: the 32-bit part, the two 16-bit parts, then the eight bytes,
// each zero-padded; no separators.
std::string FormatGuid(const GuidBytes& guid);

}  // namespace suite
