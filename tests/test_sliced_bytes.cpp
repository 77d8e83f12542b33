// The bytes of a file made a slice at a time, on two threads and on one: every line in order,
// whatever the slices' sizes against the chunks of lines, the output ending where the slices are
// cut short, and a failure of the fill passed on to the writer.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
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

// Fills slices of the given sizes with consecutive lines; `cutAt` slices then false (none: -1),
// and a throw at slice `throwAt`. Records a fill that starts while another is running.
struct Slices {
    std::vector<int32_t> sizes;
    int cutAt = -1;
    int throwAt = -1;
    std::size_t next = 0;  // the next line
    int filled = 0;
    std::atomic<bool> filling{false};
    std::atomic<bool> overlapped{false};
    bool overfilled = false;  // asked for a slice after the last

    SlicedBytes::Fill Fill() {
        return [this](SlicedBytes::Slice& s) {
            if (filling.exchange(true)) overlapped = true;
            const bool more = Run(s);
            filling = false;
            return more;
        };
    }
    bool Run(SlicedBytes::Slice& s) {
        if (filled == cutAt) return false;
        if (filled == throwAt) throw std::runtime_error("fill failed");
        if (filled == static_cast<int>(sizes.size())) {
            overfilled = true;
            return false;
        }
        const auto n = static_cast<std::size_t>(sizes[static_cast<std::size_t>(filled)]);
        s.lines.clear();
        s.lines.resize(n);
        for (std::size_t k = 0; k < n; ++k) s.lines.Put(k, LineText(next++));
        s.n = static_cast<int32_t>(n);
        s.last = ++filled == static_cast<int>(sizes.size());
        return true;
    }
    // The bytes of the first `count` slices' lines, as a whole file.
    std::string Want(std::size_t count, bool utf8) const {
        std::vector<std::u16string> lines;
        for (std::size_t i = 0; i < count; ++i) {
            for (int32_t k = 0; k < sizes[i]; ++k) lines.push_back(LineText(lines.size()));
        }
        if (lines.empty()) return utf8 ? "\xEF\xBB\xBFhq\r\n" : "hq\r\n";
        return textfile::EncodeLines(lines.data(), lines.size(), Utf8Or932(utf8));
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
    // Chunks are 4,096 lines: slices shorter, longer and exactly as long, an empty slice first,
    // between others and at the end, and one slice alone. No line at all is "hq".
    const std::vector<std::vector<int32_t>> layouts = {
        {0},
        {0, 0},
        {0, 5000},
        {1},
        {4096},
        {4097, 1, 0, 12289, 4095},
        {20000, 20000, 20000, 0},
        {3, 40000, 5},
    };
    for (int pinned = 0; pinned < 2; ++pinned) {
        const auto one = pinned == 1 ? q907test::OnOneProcessor() : nullptr;
        if (pinned == 1) {
            ASSERT_NE(one, nullptr);
        }
        for (const auto& sizes : layouts) {
            for (const bool utf8 : {false, true}) {
                for (const std::size_t piece : {std::size_t{1000}, textfile::kWritePiece}) {
                    SCOPED_TRACE(::testing::Message() << "one processor " << pinned << ", "
                                                      << sizes.size() << " slices from " << sizes[0]
                                                      << ", utf8 " << utf8 << ", piece " << piece);
                    Slices s{sizes};
                    SlicedBytes bytes(s.Fill(), Utf8Or932(utf8), true);
                    const std::string got = All(bytes, piece);
                    EXPECT_FALSE(bytes.Cut());
                    EXPECT_TRUE(got == s.Want(sizes.size(), utf8));
                    EXPECT_FALSE(s.overlapped);
                    EXPECT_FALSE(s.overfilled);
                }
            }
        }
    }
}

TEST(SlicedBytes, CutShortAndFailedFills) {
    for (int pinned = 0; pinned < 2; ++pinned) {
        const auto one = pinned == 1 ? q907test::OnOneProcessor() : nullptr;
        if (pinned == 1) {
            ASSERT_NE(one, nullptr);
        }
        SCOPED_TRACE(pinned);
        // Cut at the start, after one slice and after three: the bytes of the slices before.
        for (const int cut : {0, 1, 3}) {
            Slices s{{5000, 9000, 4096, 7000, 100}, cut};
            SlicedBytes bytes(s.Fill(), Utf8Or932(false), true);
            const std::string got = All(bytes, 1000);
            EXPECT_TRUE(bytes.Cut());
            const std::string want = s.Want(static_cast<std::size_t>(cut), false);
            EXPECT_TRUE(got == (cut == 0 ? std::string() : want)) << cut;
        }
        // A fill that throws, first or later: the writer sees the failure.
        for (const int at : {0, 2}) {
            Slices s{{5000, 9000, 4096, 7000}, -1, at};
            SlicedBytes bytes(s.Fill(), Utf8Or932(true), true);
            EXPECT_THROW(All(bytes, 1000), std::runtime_error) << at;
        }
    }
}

// Given up part way, as a failed write does: the second thread ends and nothing is left running.
TEST(SlicedBytes, GivenUpPartWay) {
    Slices s{{50000, 50000, 50000, 50000}};
    {
        SlicedBytes bytes(s.Fill(), Utf8Or932(false), true);
        std::string out;
        EXPECT_TRUE(bytes.Next(out, 1000));
        EXPECT_GE(out.size(), 1000u);
    }
    EXPECT_FALSE(s.filling);
    EXPECT_LE(s.filled, 2);  // the one handed out and the one after it
}

}  // namespace
