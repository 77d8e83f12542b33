// The entity writers: exact records, the 1e-10 tolerance in extended precision, the segment
// buffer, the solid fallbacks and the dimension's length text.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "BufferLines.h"
#include "JwwGaibu.h"
#include "Solid4Cases.h"

namespace {

// One call on an empty buffer and the records it must leave. The name also becomes part of the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct WriterCase {
    const char* name;
    std::function<void(TJGdata&)> call;
    Lines want;  // empty: the entity is dropped
};

// GoogleTest finds this through the namespace of WriterCase and uses it to show the parameter.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const WriterCase& c, std::ostream* os) {
    *os << c.name;
}

class EntityWriter : public ::testing::TestWithParam<WriterCase> {};

// Every case gets its own TJGdata and the whole buffer is compared, so an extra record fails the
// test as much as a missing or altered one.
TEST_P(EntityWriter, WritesExactlyTheseRecords) {
    TJGdata g;
    GetParam().call(g);
    EXPECT_EQ(BufferLines(g), GetParam().want);
}

// The double nearest 1e-10 lies just above the extended-precision tolerance.
const double kEpsDouble = 1e-10;
// The next double down from kEpsDouble. The pair brackets the tolerance as closely as doubles
// allow: a length of kEpsDouble is kept, one of kBelowEps is dropped.
const double kBelowEps = std::nextafter(1e-10, 0.0);

// The writers treat bad values differently. A mark is kept and corrected: a code outside -7 to 11
// becomes -3, a scale within the tolerance of zero becomes 1. A negative circle radius drops the
// circle, while a negative flatness is kept and only one near zero drops the arc. Blank text drops
// a text record, but in a dimension it is replaced by the length, as 3 and 4 give 5. A ring is
// dropped when outer minus inner is below the tolerance: with outer 1, an inner of 1 - 2e-10 is
// written and 1 - 5e-11 is not.
const WriterCase kWriterCases[] = {
    // Lines: the same point means both differences strictly below the tolerance.
    {"LineWritten", [](TJGdata& g) { g.S_Line(1, 2.5, -3, 1e20); }, {"1 2.5 -3 1E20"}},
    {"LineZeroLength", [](TJGdata& g) { g.S_Line(7, 7, 7, 7); }, {}},
    {"LineOneNanometreInX", [](TJGdata& g) { g.S_Line(0, 0, 1e-9, 0); }, {"0 0 1E-9 0"}},
    {"LineBelowToleranceInBoth", [](TJGdata& g) { g.S_Line(0, 0, 5e-11, -5e-11); }, {}},
    {"LineDoubleNearestTolerance",
     [](TJGdata& g) { g.S_Line(0, 0, 0, kEpsDouble); },
     {"0 0 0 1E-10"}},
    {"LineJustBelowTolerance", [](TJGdata& g) { g.S_Line(0, 0, kBelowEps, 0); }, {}},
    // The difference is taken in extended precision: in doubles it would round up to the
    // double nearest 1e-10 and the line would be kept.
    {"LineDifferenceInExtendedPrecision",
     [](TJGdata& g) { g.S_Line(kBelowEps, 0, -8e-27, 0); },
     {}},
    {"LineFarInYOnly", [](TJGdata& g) { g.S_Line(0, 0, 5e-11, 1); }, {"0 0 5E-11 1"}},

    {"Point", [](TJGdata& g) { g.S_Ten(-1.5, 0); }, {"pt -1.5 0"}},
    {"PointAtOrigin", [](TJGdata& g) { g.S_Ten(0, 0); }, {"pt 0 0"}},
    {"Mark", [](TJGdata& g) { g.S_Mark(1, 2, 0.5, 45, -7); }, {"pt 1 2 0.5 45 -7"}},
    {"MarkCodeAboveRange", [](TJGdata& g) { g.S_Mark(1, 2, 3, 4, 12); }, {"pt 1 2 3 4 -3"}},
    {"MarkCodeBelowRange", [](TJGdata& g) { g.S_Mark(1, 2, 3, 4, -8); }, {"pt 1 2 3 4 -3"}},
    {"MarkCodeTopOfRange", [](TJGdata& g) { g.S_Mark(1, 2, 3, 4, 11); }, {"pt 1 2 3 4 11"}},
    {"MarkZeroScale", [](TJGdata& g) { g.S_Mark(1, 2, 0, 4, 1); }, {"pt 1 2 1 4 1"}},
    {"MarkTinyNegativeScale", [](TJGdata& g) { g.S_Mark(1, 2, -1e-11, 4, 1); }, {"pt 1 2 1 4 1"}},
    {"MarkNegativeScaleKept", [](TJGdata& g) { g.S_Mark(1, 2, -2, 4, 1); }, {"pt 1 2 -2 4 1"}},

    {"Circle", [](TJGdata& g) { g.S_Circle(1, 2, 3); }, {"ci 1 2 3"}},
    {"CircleTinyRadius", [](TJGdata& g) { g.S_Circle(1, 2, 5e-11); }, {}},
    {"CircleZeroRadius", [](TJGdata& g) { g.S_Circle(1, 2, 0); }, {}},
    {"CircleNegativeRadius", [](TJGdata& g) { g.S_Circle(1, 2, -3); }, {}},
    {"CircleRadiusDoubleNearestTolerance",
     [](TJGdata& g) { g.S_Circle(0, 0, kEpsDouble); },
     {"ci 0 0 1E-10"}},
    {"CircleRadiusJustBelowTolerance", [](TJGdata& g) { g.S_Circle(0, 0, kBelowEps); }, {}},

    {"ArcAnglesBeforeFlatness",
     [](TJGdata& g) { g.S_Arc(1, 2, 3, 10, 20, 0.5, 30); },
     {"ci 1 2 3 10 20 0.5 30"}},
    {"ArcNegativeFlatnessKept",
     [](TJGdata& g) { g.S_Arc(1, 2, 3, 10, 20, -0.5, 30); },
     {"ci 1 2 3 10 20 -0.5 30"}},
    {"ArcZeroFlatness", [](TJGdata& g) { g.S_Arc(1, 2, 3, 10, 20, 0, 30); }, {}},
    {"ArcTinyFlatness", [](TJGdata& g) { g.S_Arc(1, 2, 3, 10, 20, -5e-11, 30); }, {}},
    {"ArcZeroRadius", [](TJGdata& g) { g.S_Arc(1, 2, 0, 10, 20, 1, 30); }, {}},

    {"TextKeepsItsStringUnchanged",
     [](TJGdata& g) { g.S_Text(0, 1, 2, 3, 4, u"  a \"quoted\" =x　"); },
     {"ch 1 2 3 4 \"  a \"quoted\" =x　"}},
    {"TextZeroVector", [](TJGdata& g) { g.S_Text(0, 1, 2, 0, 0, u"a"); }, {}},
    {"TextTinyVector", [](TJGdata& g) { g.S_Text(0, 1, 2, 1e-11, -1e-11, u"a"); }, {}},
    {"TextVectorInYOnly",
     [](TJGdata& g) { g.S_Text(0, 1, 2, 0, 1e-9, u"a"); },
     {"ch 1 2 0 1E-9 \"a"}},
    {"TextBlank", [](TJGdata& g) { g.S_Text(0, 1, 2, 3, 4, u" \u3000\t "); }, {}},
    {"TextEmpty", [](TJGdata& g) { g.S_Text(0, 1, 2, 3, 4, u""); }, {}},

    {"DimensionWithItsText",
     [](TJGdata& g) { g.S_Dim(0, 0, 10, 0, 1, 2, 3, 0, u"10mm"); },
     {"msg", "0 0 10 0", "cs 1 2 3 0 \"10mm"}},
    {"DimensionBlankTextIsTheLength",
     [](TJGdata& g) { g.S_Dim(0, 0, 3, 4, 1, 1, 1, 0, u" \u3000"); },
     {"msg", "0 0 3 4", "cs 1 1 1 0 \"5"}},
    {"DimensionLengthRoundedToTenDecimals",
     [](TJGdata& g) { g.S_Dim(0, 0, 1, 1, 0, 0, 1, 0, u""); },
     {"msg", "0 0 1 1", "cs 0 0 1 0 \"1.4142135624"}},
    // 2^-11 = 0.00048828125 exactly: a half at the eleventh decimal rounds up.
    {"DimensionLengthRoundedHalfUp",
     [](TJGdata& g) { g.S_Dim(0, 0, 0, 0.00048828125, 0, 0, 1, 0, u""); },
     {"msg", "0 0 0 0.00048828125", "cs 0 0 1 0 \"0.0004882813"}},
    {"DimensionZeroLine", [](TJGdata& g) { g.S_Dim(2, 2, 2, 2, 0, 0, 1, 0, u"x"); }, {}},
    {"DimensionZeroTextVector", [](TJGdata& g) { g.S_Dim(0, 0, 1, 0, 5, 5, 0, 0, u"x"); }, {}},

    {"Solid2", [](TJGdata& g) { g.S_Solid2(0, 0, 1, 1); }, {"sl 0 0 1 1"}},
    {"Solid2Collapsed", [](TJGdata& g) { g.S_Solid2(1, 1, 1, 1); }, {}},
    {"Solid3", [](TJGdata& g) { g.S_Solid3(0, 0, 1, 0, 1, 1); }, {"sl 0 0 1 0 1 1"}},
    {"Solid3FirstSecond", [](TJGdata& g) { g.S_Solid3(0, 0, 0, 0, 1, 1); }, {}},
    {"Solid3SecondThird", [](TJGdata& g) { g.S_Solid3(0, 0, 1, 1, 1, 1); }, {}},
    {"Solid3ThirdFirst", [](TJGdata& g) { g.S_Solid3(0, 0, 1, 1, 0, 0); }, {}},

    {"SolidC", [](TJGdata& g) { g.S_SolidC(1, 2, 3, 0.5, 6, 7, 8, 5); }, {"sc 1 2 3 0.5 6 7 8 5"}},
    {"SolidCZeroRadius", [](TJGdata& g) { g.S_SolidC(1, 2, 0, 0.5, 6, 7, 8, 0); }, {}},
    {"SolidCZeroFlatness", [](TJGdata& g) { g.S_SolidC(1, 2, 3, 0, 6, 7, 8, 0); }, {}},
    {"SolidD",
     [](TJGdata& g) { g.S_SolidD(1, 2, 3, -1, 6, 7, 8, 100); },
     {"se 1 2 3 -1 6 7 8 100"}},
    {"SolidO", [](TJGdata& g) { g.S_SolidO(1, 2, 3, 1, 6, 7, 8, 2); }, {"so 1 2 3 1 6 7 8 2"}},
    {"SolidOInnerEqualsOuter", [](TJGdata& g) { g.S_SolidO(0, 0, 1, 1, 0, 0, 0, 1); }, {}},
    {"SolidOInnerJustBelowOuter",
     [](TJGdata& g) { g.S_SolidO(0, 0, 1, 1, 0, 0, 0, 1 - 2e-10); },
     {"so 0 0 1 1 0 0 0 0.9999999998"}},
    {"SolidOInnerWithinToleranceOfOuter",
     [](TJGdata& g) { g.S_SolidO(0, 0, 1, 1, 0, 0, 0, 1 - 5e-11); },
     {}},
    {"SolidOZeroInner", [](TJGdata& g) { g.S_SolidO(0, 0, 1, 1, 0, 0, 0, 0); }, {}},
    {"SolidOZeroFlatness", [](TJGdata& g) { g.S_SolidO(0, 0, 2, 0, 0, 0, 0, 1); }, {}},
    {"SolidG", [](TJGdata& g) { g.S_SolidG(1, 2, 3, 1, 6, 7, 8, 2); }, {"sg 1 2 3 1 6 7 8 2"}},
    {"SolidGInnerAboveOuter", [](TJGdata& g) { g.S_SolidG(0, 0, 1, 1, 0, 0, 0, 2); }, {}},
};

// The last argument names each test after its case instead of its index, as in
// Writers/EntityWriter.WritesExactlyTheseRecords/LineWritten, so a single case can be picked with
// a filter.
INSTANTIATE_TEST_SUITE_P(Writers, EntityWriter, ::testing::ValuesIn(kWriterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Kinds 1 to 9 have prefixes of their own; 0 and the numbers tried on either side of the range,
// -1, 10 and 1000, fall back to ch.
TEST(TextWriter, KindSelectsThePrefix) {
    const struct {
        int32_t no;
        const char* prefix;
    } cases[] = {{-1, "ch"}, {0, "ch"}, {1, "cv"}, {2, "cs"}, {3, "cr"},  {4, "co"},   {5, "cp"},
                 {6, "ct"},  {7, "ck"}, {8, "cz"}, {9, "c2"}, {10, "ch"}, {1000, "ch"}};
    for (const auto& c : cases) {
        TJGdata g;
        // The vector 1, 0 and the text x are enough to keep the record from being dropped, so the
        // kind alone decides the result.
        g.S_Text(c.no, 0, 0, 1, 0, u"x");
        EXPECT_EQ(BufferLines(g), Lines{std::string(c.prefix) + " 0 0 1 0 \"x"}) << c.no;
    }
}

// The loop starts below the lowest known code, -1, and ends above the highest, 100, so the codes
// next to both ends are tried as well as the gaps between.
TEST(SolidCodes, OnlyTheKnownFillCodesAreWritten) {
    for (int32_t cod = -3; cod <= 101; ++cod) {
        TJGdata g;
        // Radius and flatness are 1 in both calls, so nothing but the code can drop a record.
        g.S_SolidC(0, 0, 1, 1, 0, 0, 0, cod);
        g.S_SolidD(0, 0, 1, 1, 0, 0, 0, cod);
        const bool sc = cod == -1 || cod == 0 || cod == 5 || cod == 100;
        const bool se = cod == 0 || cod == 100;
        // Both writers share one buffer and the record count is compared: code 0 gives 2, code 5
        // gives 1 because S_SolidD does not take it, and code 7 gives 0.
        EXPECT_EQ(g.t_MemN, int(sc) + int(se)) << cod;
    }
}

// The cases come from a shared table of eight coordinates and the text expected to survive, held
// without its sl prefix. An empty text means that no record is written.
TEST(Solid4, DegenerateQuadrilateralsFallBackToATriangleOrNothing) {
    for (const Solid4Case& c : kSolid4Cases) {
        TJGdata g;
        g.S_Solid4(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7]);
        const std::string kept = c.kept;
        EXPECT_EQ(BufferLines(g), kept.empty() ? Lines{} : Lines{"sl " + kept}) << c.name;
    }
}

// The steps build on one another: the segments stay in the buffer until S_PLineReset, while
// TakeLines empties the written records, so each expectation sees just what the latest S_PLine
// wrote.
TEST(SegmentBuffer, WritesNothingOneBareLineOrABlock) {
    TJGdata g;
    g.S_PLine();
    EXPECT_EQ(g.t_MemN, 0);

    g.S_PLineSet(0, 0, 1, 0);
    g.S_PLine();
    // A single segment is written as a plain line, without the pl and # around it.
    EXPECT_EQ(TakeLines(g), Lines{"0 0 1 0"});

    g.S_PLineSet(1, 0, 1, 1);
    g.S_PLineSet(1, 1, 1, 1);  // zero length: dropped inside the block
    g.S_PLineSet(1, 1, 0, 1);
    // One segment from the step above and three new ones. The zero-length one is stored and
    // counted too; it is left out when the block is written, which is why four segments give three
    // lines.
    EXPECT_EQ(g.t_PLineN, 4);
    EXPECT_EQ(g.t_PLine.size(), 4u);
    g.S_PLine();
    const Lines block{"pl", "0 0 1 0", "1 0 1 1", "1 1 0 1", "#"};
    EXPECT_EQ(TakeLines(g), block);
    // Writing leaves the segments in place.
    g.S_PLine();
    // A second S_PLine gives the same block again, so a caller that starts a new outline has to
    // call S_PLineReset first, or the old segments are written with the new ones.
    EXPECT_EQ(TakeLines(g), block);

    g.S_PLineReset();
    EXPECT_EQ(g.t_PLineN, 0);
    EXPECT_TRUE(g.t_PLine.empty());
    g.S_PLine();
    // The records were taken before the reset, so a count of 0 shows that S_PLine wrote nothing
    // from the emptied buffer.
    EXPECT_EQ(g.t_MemN, 0);
}

// Whether a block is written depends on the number of stored segments, not on how many survive.
// Two are stored here, so pl and # appear even though both lines between them are dropped.
TEST(SegmentBuffer, ZeroLengthSegmentsLeaveAnEmptyBlock) {
    TJGdata g;
    g.S_PLineSet(2, 2, 2, 2);
    g.S_PLineSet(3, 3, 3, 3);
    g.S_PLine();
    EXPECT_EQ(BufferLines(g), (Lines{"pl", "#"}));
}

// S_PLineStart and S_PLineEnd write their marks straight to the output. The line between them goes
// through S_Line, so no segment is stored and the block is written although it holds a single
// line.
TEST(SegmentBuffer, StartAndEndStandAlone) {
    TJGdata g;
    g.S_PLineStart();
    g.S_Line(0, 0, 1, 1);
    g.S_PLineEnd();
    EXPECT_EQ(BufferLines(g), (Lines{"pl", "0 0 1 1", "#"}));
}

// The digits are rounded, not cut: 2/3 ends in 7, and the sixteen-digit radius loses its final 6,
// which raises the 5 before it to 6. The radius also shows the exponent form, E15 without a plus
// sign.
TEST(EntityWriter, RealsUseFifteenSignificantDigits) {
    TJGdata g;
    g.S_Circle(1.0 / 3, 2.0 / 3, 1234567890123456.0);
    EXPECT_EQ(BufferLines(g), Lines{"ci 0.333333333333333 0.666666666666667 1.23456789012346E15"});
}

}  // namespace
