/*
 * Builds GUIDs from two draws of a 64-bit engine and prints them; the byte order NewGuid fills is
 * the one FormatGuid reads back.
 */
#include "suite/services/guid.h"

#include <cstdio>

namespace suite {

RandomGuidSource::RandomGuidSource() {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    engine_.seed(seed);
}

RandomGuidSource::RandomGuidSource(std::uint64_t seed) : engine_(seed) {}

GuidBytes RandomGuidSource::NewGuid() {
    GuidBytes g{};
    for (size_t i = 0; i < g.size(); i += 8) {
        std::uint64_t r = engine_();
        // Shifting low byte first makes a given seed yield the same bytes on every host.
        for (size_t j = 0; j < 8; ++j) g[i + j] = static_cast<std::uint8_t>(r >> (8 * j));
    }
    g[7] = static_cast<std::uint8_t>((g[7] & 0x0F) | 0x40);  // version 4: high nibble of the third part
    g[8] = static_cast<std::uint8_t>((g[8] & 0x3F) | 0x80);  // RFC variant
    return g;
}

std::string FormatGuid(const GuidBytes& g) {
    // Bytes 78 56 34 12 give 0x12345678; the casts keep the shift by 24 out of signed int.
    unsigned long data1 = static_cast<unsigned long>(g[0]) | static_cast<unsigned long>(g[1]) << 8 |
                          static_cast<unsigned long>(g[2]) << 16 | static_cast<unsigned long>(g[3]) << 24;
    unsigned data2 = static_cast<unsigned>(g[4] | g[5] << 8);
    unsigned data3 = static_cast<unsigned>(g[6] | g[7] << 8);
    // 8 + 4 + 4 + 16 digits and the terminating null.
    char buf[33];
    std::snprintf(buf, sizeof buf, "%08lX%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X", data1, data2, data3, g[8], g[9],
                  g[10], g[11], g[12], g[13], g[14], g[15]);
    return buf;
}

}  // namespace suite
