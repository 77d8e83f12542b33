// The bytes of a file made a slice at a time, on several threads and on one: every line in
// order whatever the slices' sizes, claims one at a time and in order while makes share the
// threads, the output ending where the claims are cut short, and a failure of a claim or a make
// passed on to the writer.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "SlicedBytes.h"
#include "Support.h"
#include "TextFile.h"

namespace {

// Line k of the test output: ASCII mostly, a character beyond ASCII every 7th line, so that the
// encoding shows.
std::u16string LineText(std::size_t k) {
    std::u16string s = u"line " + std::u16string(1, static_cast<char16_t>(u'0' + k % 10));
    if (k % 7 == 0) s += u" 図面";
    return s;
}

// Slices of the given sizes of consecutive lines: the claims hand each slot its first line and
// count, the makes encode them. `cutAt` claims then false (none: -1); a throw at claim
// `throwAt`, or at the make of slice `makeThrowAt`. Records a claim that starts while another
// runs, claims beyond the last, and how many makes ran at once.
struct Slices {
    std::vector<std::size_t> sizes;
    int cutAt = -1;
    int throwAt = -1;
    int makeThrowAt = -1;
    textfile::Encoding enc = Utf8Or932(false);

    std::size_t next = 0;  // the next line
    int claimed = 0;
    std::array<std::size_t, SlicedBytes::kSlots> first{}, count{};
    std::array<int, SlicedBytes::kSlots> index{};
    std::atomic<bool> claiming{false};
    std::atomic<bool> overlapped{false};
    std::atomic<int> making{0};
    std::atomic<int> mostMaking{0};
    bool overclaimed = false;

    SlicedBytes::Claim Claim() {
        return [this](SlicedBytes::Slice& s) {
            if (claiming.exchange(true)) overlapped = true;
            const bool more = RunClaim(s);
            claiming = false;
            return more;
        };
    }
    bool RunClaim(SlicedBytes::Slice& s) {
        if (claimed == cutAt) return false;
        if (claimed == throwAt) throw std::runtime_error("claim failed");
        if (claimed == static_cast<int>(sizes.size())) {
            overclaimed = true;
            return false;
        }
        first[s.slot] = next;
        count[s.slot] = sizes[static_cast<std::size_t>(claimed)];
        index[s.slot] = claimed;
        next += count[s.slot];
        s.last = ++claimed == static_cast<int>(sizes.size());
        return true;
    }
    SlicedBytes::Make Make() {
        return [this](SlicedBytes::Slice& s) {
            const int now = ++making;
            for (int most = mostMaking;
                 now > most && !mostMaking.compare_exchange_weak(most, now);) {
            }
            if (index[s.slot] == makeThrowAt) {
                --making;
                throw std::runtime_error("make failed");
            }
            s.bytes.clear();
            for (std::size_t k = 0; k < count[s.slot]; ++k) {
                textfile::AppendEncodedLine(s.bytes, LineText(first[s.slot] + k), enc);
            }
            s.lines = count[s.slot];
            --making;
        };
    }
    // The bytes of the first `n` slices' lines, as a whole file.
    std::string Want(std::size_t n) const {
        std::vector<std::u16string> lines;
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t k = 0; k < sizes[i]; ++k) lines.push_back(LineText(lines.size()));
        }
        if (lines.empty()) return std::string(textfile::MarkOf(enc)) + "hq\r\n";
        return textfile::EncodeLines(lines.data(), lines.size(), enc);
    }
};

// Every byte, in pieces of `piece` bytes at least.
std::string All(SlicedBytes& bytes, std::size_t piece) {
    std::string all, out;
    bool more = true;
    while (more) {
        more = bytes.Next(out, piece);
        all += out;
        out.clear();
    }
    return all;
}

TEST(SlicedBytes, EveryLineInOrder) {
    // Empty slices first, between others and at the end, one slice alone, and more slices than
    // slots. No line at all is "hq".
    std::vector<std::size_t> many(40);
    for (std::size_t k = 0; k < many.size(); ++k) many[k] = 100 + k * 37 % 500;
    const std::vector<std::vector<std::size_t>> layouts = {
        {0}, {0, 0}, {0, 5000}, {1}, {4097, 1, 0, 12289, 4095}, {20000, 20000, 20000, 0}, many,
    };
    for (const int threads : {0, 1, 3}) {
        for (const auto& sizes : layouts) {
            for (const bool utf8 : {false, true}) {
                for (const std::size_t piece : {std::size_t{1000}, textfile::kWritePiece}) {
                    SCOPED_TRACE(::testing::Message()
                                 << threads << " threads, " << sizes.size() << " slices from "
                                 << sizes[0] << ", utf8 " << utf8 << ", piece " << piece);
                    Slices s{sizes};
                    s.enc = Utf8Or932(utf8);
                    SlicedBytes bytes(s.Claim(), s.Make(), s.enc, threads);
                    const std::string got = All(bytes, piece);
                    EXPECT_FALSE(bytes.Cut());
                    EXPECT_TRUE(got == s.Want(sizes.size()));
                    EXPECT_FALSE(s.overlapped);
                    EXPECT_FALSE(s.overclaimed);
                    if (threads == 0) {
                        EXPECT_EQ(s.mostMaking, 1);
                    }
                }
            }
        }
    }
}

TEST(SlicedBytes, CutShortAndFailures) {
    const std::vector<std::size_t> sizes = {5000, 9000, 4096, 7000, 100};
    for (const int threads : {0, 3}) {
        SCOPED_TRACE(threads);
        // Cut at the start, after one slice and after three: the bytes of the slices before.
        for (const int cut : {0, 1, 3}) {
            Slices s{sizes, cut};
            SlicedBytes bytes(s.Claim(), s.Make(), s.enc, threads);
            const std::string got = All(bytes, 1000);
            EXPECT_TRUE(bytes.Cut());
            EXPECT_TRUE(got == (cut == 0 ? std::string() : s.Want(static_cast<std::size_t>(cut))))
                << cut;
        }
        // A claim or a make that throws, first or later: the writer sees the failure.
        for (const int at : {0, 2}) {
            Slices claims{sizes, -1, at};
            SlicedBytes a(claims.Claim(), claims.Make(), claims.enc, threads);
            EXPECT_THROW(All(a, 1000), std::runtime_error) << at;
            Slices makes{sizes, -1, -1, at};
            SlicedBytes b(makes.Claim(), makes.Make(), makes.enc, threads);
            EXPECT_THROW(All(b, 1000), std::runtime_error) << at;
        }
    }
}

// Given up part way, as a failed write does: the threads end, nothing is left running, and no
// more slices were claimed than the slots hold beside the one handed out.
TEST(SlicedBytes, GivenUpPartWay) {
    Slices s{std::vector<std::size_t>(100, 5000)};
    {
        SlicedBytes bytes(s.Claim(), s.Make(), s.enc, 3);
        std::string out;
        EXPECT_TRUE(bytes.Next(out, 1000));
        EXPECT_GE(out.size(), 1000u);
    }
    EXPECT_FALSE(s.claiming);
    EXPECT_EQ(s.making, 0);
    EXPECT_LE(s.claimed, static_cast<int>(SlicedBytes::kSlots) + 1);
}

}  // namespace
