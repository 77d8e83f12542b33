// Writes textutil/Cp932Data.h, the text layer's built-in code page 932, from what the system's
// converter reads and writes:
//   build/default/bin/make-cp932-table > textutil/Cp932Data.h
#include <cstdio>
#include <vector>

#include "Codecs.h"
#include "Cp932Table.h"
#include "SystemCp932.h"

namespace {

// Writes ten units to a row. The second condition closes a last row that is not full: 128 units
// make twelve rows of ten and one of eight.
void PrintUnits(const std::vector<char16_t>& units) {
    for (std::size_t k = 0; k < units.size(); ++k) {
        std::printf(k % 10 == 0 ? "    " : " ");
        std::printf("0x%04X,", static_cast<unsigned>(units[k]));
        if (k % 10 == 9 || k + 1 == units.size()) std::printf("\n");
    }
}

}  // namespace

int main() {
    const SystemCp932 t = SystemCp932::Ask();
    std::printf(
        "// Written by crosscheck/MakeCp932Table.cpp from the system's converter; see "
        "Cp932Table.h.\n"
        "#pragma once\n\n"
        "#include \"Cp932Table.h\"\n\n"
        "namespace codec::cp932 {\n\n"
        "// clang-format off\n");
    std::printf("inline constexpr char16_t kSingles[128] = {\n");
    // Only bytes 0x80 to 0xFF are stored, so the entry for byte b stands at b - 0x80.
    PrintUnits(std::vector<char16_t>(t.single.begin() + 0x80, t.single.end()));
    std::printf("};\n\ninline constexpr char16_t kPairs[kLeads * kTrails] = {\n");
    std::vector<char16_t> pairs;
    // Zero means that no sequence has been found yet, which is why byte 0 and unit 0 are left out
    // of the loops.
    std::vector<uint16_t> first(65536, 0);  // the first sequence that reads as each unit
    for (unsigned b = 1; b < 0x100; ++b) {
        if (!codec::IsCp932Lead(b) && t.single[b] != 0xFFFD && first[t.single[b]] == 0) {
            first[t.single[b]] = static_cast<uint16_t>(b);
        }
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!codec::IsCp932Lead(lead)) continue;
        // Values that are not trail bytes still get an entry, 0xFFFD, so every lead has the same
        // 189 places and a pair's position can be computed.
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const auto pattern = static_cast<uint16_t>(lead << 8 | trail);
            const char16_t u = codec::IsCp932Trail(trail) ? t.pairs[pattern] : char16_t{0xFFFD};
            pairs.push_back(u);
            // Single bytes were entered before, and pairs come in rising order, so the lowest
            // sequence wins. Lead 0x81 with trail 0x40 is recorded as 0x8140.
            if (u != 0xFFFD && first[u] == 0) first[u] = pattern;
        }
    }
    PrintUnits(pairs);
    std::printf("};\n\ninline constexpr Written kWritten[] = {\n");
    for (std::size_t u = 1; u < t.encode.size(); ++u) {
        // Only exceptions are listed: units the converter writes differently from the first
        // sequence that reads as them. The rest can be derived from the two tables above.
        if (t.encode[u] == first[u]) continue;
        std::printf("    {0x%04X, 0x%04X},\n", static_cast<unsigned>(u),
                    static_cast<unsigned>(t.encode[u]));
    }
    std::printf(
        "};\n\n"
        "// clang-format on\n\n"
        "}  // namespace codec::cp932\n");
}
