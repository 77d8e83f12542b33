// Round trips on generated drawings (bench/make_drawing.py): read, re-emit, read again gives the
// same entities, and repeated re-emission settles on the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "EntityText.h"
#include "JwwGaibu.h"
#include "Support.h"

namespace fs = std::filesystem;

namespace {

// Equal lists, or the first difference in a short message.
::testing::AssertionResult SameEntities(const std::vector<std::string>& got,
                                        const std::vector<std::string>& want) {
    for (std::size_t i = 0; i < got.size() && i < want.size(); ++i) {
        if (got[i] != want[i]) {
            return ::testing::AssertionFailure()
                   << "entity " << i << "\n  read back: " << got[i] << "\n  expected:  " << want[i];
        }
    }
    if (got.size() != want.size()) {
        return ::testing::AssertionFailure()
               << got.size() << " entities read back, " << want.size() << " expected";
    }
    return ::testing::AssertionSuccess();
}

struct Drawing {
    int seed;
    const char* encoding;
};

void PrintTo(const Drawing& c, std::ostream* os) {
    *os << "seed " << c.seed << " " << c.encoding;
}

// The generator's bytes for 3000 entities, made by the build (tests/CMakeLists.txt); empty when
// they are missing.
std::string Generated(const Drawing& d) {
    return q907test::ReadAll(fs::path(Q907_DRAWINGS) /
                             ("seed" + std::to_string(d.seed) + "-" + d.encoding + ".txt"));
}

// Reads the bytes into a fresh store, re-emits it as the tool does and returns the file's bytes.
std::string Emit(std::string_view bytes, bool polylines, TJGdata& g) {
    g.OpenTempBytes(bytes);
    g.S_Init();
    if (polylines) {
        g.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
    } else {
        g.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    }
    return g.TempFileBytes();
}

class GeneratedDrawing : public ::testing::TestWithParam<Drawing> {};

// What the writers leave out: blocks (no writer), and entities whose geometry a writer drops;
// among the generator's, 3-point solids whose third corner repeats the first (the reader reduces
// only the other coinciding pairs). The attributes the file cannot carry back are listed in
// EntityText.h.
TEST_P(GeneratedDrawing, SecondReadHoldsWhatTheWritersKeep) {
    ASSERT_TRUE(q907test::HasCodePage932());
    const std::string input = Generated(GetParam());
    ASSERT_FALSE(input.empty());

    TJGdata first;
    const std::string emitted = Emit(input, false, first);
    TJGdata second;
    second.OpenTempBytes(emitted);

    EXPECT_EQ(second.MojiCode, first.MojiCode);
    EXPECT_EQ(first.MojiCode, std::string(GetParam().encoding) == "utf8");
    const std::vector<std::string> kept = entitytext::All(first, true);
    const std::vector<std::string> back = entitytext::All(second, false);
    EXPECT_TRUE(SameEntities(back, kept));
    // Only blocks and collapsed triangles are left out, and most of the drawing comes back.
    int32_t blocks = 0;
    int32_t triangles = 0;
    for (int32_t i = 0; i < first.EntN; ++i) {
        const TJwwEntNo& e = first.EntNo[static_cast<std::size_t>(i)];
        if (entitytext::WrittenBack(first, e)) continue;
        blocks += e.yn == kEntBlk;
        triangles += e.yn == kEntSld3;
        EXPECT_TRUE(e.yn == kEntBlk || e.yn == kEntSld3) << entitytext::Of(first, e);
    }
    EXPECT_GT(blocks, 0);
    EXPECT_EQ(second.EntBlkN, 0);
    EXPECT_EQ(static_cast<std::size_t>(first.EntN - blocks - triangles), back.size());
    EXPECT_GT(back.size(), 2500u);
}

TEST_P(GeneratedDrawing, ReEmissionReachesAFixedPointByTheThirdPass) {
    const std::string input = Generated(GetParam());
    ASSERT_FALSE(input.empty());
    for (const bool polylines : {false, true}) {
        std::vector<std::string> pass{input};
        for (int k = 0; k < 4; ++k) {
            TJGdata g;
            pass.push_back(Emit(pass.back(), polylines, g));
        }
        // pass[k] is the output of the k-th emission.
        EXPECT_TRUE(pass[3] == pass[4]) << "polylines " << polylines;
    }
}

const Drawing kDrawings[] = {{1, "cp932"}, {1, "utf8"},   {2, "cp932"},
                             {3, "utf8"},  {17, "cp932"}, {42, "utf8"}};

INSTANTIATE_TEST_SUITE_P(RoundTrip, GeneratedDrawing, ::testing::ValuesIn(kDrawings),
                         [](const auto& info) {
                             return "seed" + std::to_string(info.param.seed) + "_" +
                                    info.param.encoding;
                         });

}  // namespace
