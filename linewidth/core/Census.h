// How many stored lines, full circles and arcs use each line type of the grid.
#pragma once

#include <cstdint>
#include <string>

#include "JwwGaibu.h"
#include "RowValues.h"

namespace linewidth {

struct Census {
    // Every stored line, full circle and arc, whatever its line type.
    int32_t lines = 0;
    int32_t circles = 0;
    int32_t arcs = 0;
    // Lines, circles and arcs per grid row; line types without a row count nowhere.
    RowValues rows{};
};

Census TakeCensus(const TJGdata& jg);

// Caption of the check box of kind 1..3: its name padded with full-width blanks, an opening
// parenthesis and the count ("線　　　(12"); no closing parenthesis follows.
std::u16string KindCaption(int kind, int32_t count);
// The caption when the drawing could not be counted: a dash in place of the count.
std::u16string KindCaptionUncounted(int kind);

}  // namespace linewidth
