// What the reader fuzz programs check, shared with the tests that replay their findings: a
// drawing read from any bytes is written as bytes that read back, and re-emission settles: the
// third emission is byte for byte the fourth. (The first passes may still move a few attribute
// and closing records, as the format makes them.)
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "EntityKinds.h"
#include "JwwGaibu.h"

namespace fuzzcheck {

// a1 .. a8 of S_EntAll and S_EntAllp.
using Overrides = std::array<int32_t, 8>;
inline constexpr Overrides kNoOverrides{-1, -1, -1, -1, -1, -1, -1, 0};

// A store's arrays grow in blocks of 1000 entries; the first block of texts or of dimensions
// is over 128 KB, which the sanitizer's allocator maps afresh for every store and unmaps after
// it: on a small input that costs more than the reading. The rounds of a check therefore hand
// these blocks on, emptied, from a spent store to the next one, whose arrays are empty either
// way, and between checks they wait in a store of their own. Only an array that holds no more
// than its first block is handed on, so that its length still ends where its memory does and an
// access past it is still caught.
inline constexpr std::size_t kFirstBlock = 1000;

template <class T>
void HandOn(std::vector<T>& spent, std::vector<T>& fresh) {
    if (spent.capacity() > kFirstBlock || !fresh.empty()) return;
    spent.clear();
    fresh.swap(spent);
}

inline void HandOnBlocks(TJGdata& spent, TJGdata& fresh) {
    JwwKinds::ForEach(
        [&](auto kind) { HandOn(decltype(kind)::Arr(spent), decltype(kind)::Arr(fresh)); });
    HandOn(spent.EntNo, fresh.EntNo);
}

// Where the first blocks wait from one check to the next. A check hands back what it took, so
// that what each input allocates it frees (libFuzzer looks for leaks where the two differ).
// Never destroyed, so that no order of destruction at exit matters; reachable, so no leak.
inline TJGdata& WaitingBlocks() {
    static auto* const store = new TJGdata();
    return *store;
}

// Reads bytes into a fresh store and re-emits the whole drawing, as the tool does. With spent,
// the store takes the first blocks of the store in *spent (the waiting ones where it holds none)
// and is left there in its place.
inline std::string ReadAndEmit(std::string_view bytes, bool polylines, const Overrides& o,
                               std::unique_ptr<TJGdata>* spent = nullptr) {
    auto d = std::make_unique<TJGdata>();
    if (spent != nullptr) HandOnBlocks(*spent ? **spent : WaitingBlocks(), *d);
    d->OpenTempBytes(bytes);
    d->S_Init();
    if (polylines) {
        d->S_EntAllp(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7]);
    } else {
        d->S_EntAll(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7]);
    }
    std::string bytesOut = d->TempFileBytes();
    if (spent != nullptr) *spent = std::move(d);
    return bytesOut;
}

// Four emissions, each read from the bytes of the one before; the first from the input.
inline std::array<std::string, 4> EmitFourTimes(std::string_view input, bool polylines,
                                                const Overrides& o) {
    std::array<std::string, 4> e;
    e[0] = ReadAndEmit(input, polylines, o);
    for (std::size_t k = 1; k < e.size(); ++k) e[k] = ReadAndEmit(e[k - 1], polylines, o);
    return e;
}

// Empty when the third and fourth emissions agree; otherwise where they first differ.
inline std::string FixedPointFault(const std::array<std::string, 4>& e) {
    const std::string& a = e[2];
    const std::string& b = e[3];
    if (a == b) return {};
    std::size_t diff = 0;
    while (diff < a.size() && diff < b.size() && a[diff] == b[diff]) ++diff;
    const std::size_t from = diff == 0 ? std::string::npos : a.rfind('\n', diff - 1);
    const std::size_t start = from == std::string::npos ? 0 : from + 1;
    auto lineAt = [start](const std::string& s) {
        const std::size_t end = s.find('\r', start);
        return s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    };
    return "third and fourth emissions differ at byte " + std::to_string(diff) + " (sizes " +
           std::to_string(a.size()) + " and " + std::to_string(b.size()) + "): third has \"" +
           lineAt(a) + "\", fourth has \"" + lineAt(b) + "\"";
}

// Overrides from the head of a fuzz input, little-endian: a1 .. a4 one signed byte each, a5 two,
// a6 and a7 one each, a8 four. Signed bytes reach -1 (off), 0 .. 15 and both sides of every range;
// the width takes two bytes to reach past 30000.
inline constexpr std::size_t kOverrideBytes = 12;

inline Overrides OverridesFrom(std::string_view head) {
    std::array<uint8_t, kOverrideBytes> b{};
    std::copy_n(head.begin(), std::min(head.size(), b.size()), b.begin());
    auto s8 = [&b](std::size_t k) { return static_cast<int32_t>(static_cast<int8_t>(b[k])); };
    const auto w = static_cast<int16_t>(static_cast<uint16_t>(b[4] | (b[5] << 8)));
    const uint32_t rgb = static_cast<uint32_t>(b[8]) | static_cast<uint32_t>(b[9]) << 8 |
                         static_cast<uint32_t>(b[10]) << 16 | static_cast<uint32_t>(b[11]) << 24;
    return {s8(0),
            s8(1),
            s8(2),
            s8(3),
            static_cast<int32_t>(w),
            s8(6),
            s8(7),
            static_cast<int32_t>(rgb)};
}

// FixedPointFault(EmitFourTimes(input, ...)), making only the stores it needs: an emission
// that repeats the bytes it was read from (the input for the first) is the fixed point, since
// every later one is read from the same bytes again.
inline std::string SettlingFault(std::string_view input, bool polylines, const Overrides& o) {
    std::array<std::string, 4> e;
    std::string_view from = input;
    std::unique_ptr<TJGdata> spent;
    const auto done = [&spent](std::string fault) {
        HandOnBlocks(*spent, WaitingBlocks());
        return fault;
    };
    for (std::size_t k = 0; k < e.size(); ++k) {
        e[k] = ReadAndEmit(from, polylines, o, &spent);
        if (e[k] == from) return done({});
        from = e[k];
    }
    return done(FixedPointFault(e));
}

// The check of fuzz_reader on one input.
inline std::string ReaderFault(std::string_view input) {
    return SettlingFault(input, false, kNoOverrides);
}

// The check of fuzz_reader_polylines on one input: overrides from the head, the file after it.
inline std::string ReaderPolylinesFault(std::string_view input) {
    if (input.size() < kOverrideBytes) return {};
    return SettlingFault(input.substr(kOverrideBytes), true, OverridesFrom(input));
}

}  // namespace fuzzcheck
