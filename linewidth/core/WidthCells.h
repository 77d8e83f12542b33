// Reading the width cells of the grid and the value of the fill box.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "RowValues.h"

namespace linewidth {

// One width cell. Blanks (half- and full-width) and control characters around the number are
// ignored, and full-width digits and signs count as their half-width forms, so "３５" and "35 "
// both read 35. An empty or blank cell and a value below 0 give -1 (the line type stays), a
// value above 30000 gives 30000. A cell that still does not hold a whole number (decimal, or
// hexadecimal after "$", "x" or "0x") gives nothing.
std::optional<int32_t> ReadWidthCell(std::u16string_view cell);

struct CellReading {
    RowValues wid{};
    int32_t badRow = 0;  // first row whose cell is not a whole number; 0 when all read
};

// Reads the width cells of rows 1..49.
CellReading ReadWidthCells(const RowTexts& cells);

// The message that refuses an unreadable cell: the fixed text and the row's title.
std::u16string BadWidthMessage(int32_t row);

// The width rows among the grid rows top..bottom that a selection spans (first > last when
// there are none): the rows the fill button writes.
struct RowSpan {
    int32_t first = 1, last = 0;
};
RowSpan WidthRowsOf(int32_t top, int32_t bottom);

// The value the fill button writes: the box read as a plain integer (anything else is 0),
// brought into range.
int32_t FillValue(std::u16string_view box);

}  // namespace linewidth
