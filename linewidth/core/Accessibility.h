// What a screen reader is told of the window, alike in both toolkits: the names of the controls
// that have no caption of their own, and what each cell of the grid is and says. The windows
// announce the status line's every new text, the current cell as it moves (focus and
// selection) and a width as it is committed (value).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Layout.h"

namespace linewidth::a11y {

// The grid is named by the heading above it, the fill box by the words before it.
inline constexpr std::u16string_view kGridName = layout::kLabel1.caption;
inline constexpr std::u16string_view kFillBoxName = layout::kLabel3.caption;

// What a cell is: the headings of row 0, the line-type titles of column 0, the counts and the
// widths.
enum class CellRole { ColumnHeader, RowHeader, Count, Width };

constexpr CellRole RoleOf(int32_t row, int32_t col) {
    if (row < layout::kGridFixedRows) return CellRole::ColumnHeader;
    if (col == 0) return CellRole::RowHeader;
    return col == layout::kWidthCol ? CellRole::Width : CellRole::Count;
}

// Only a width takes a value from the user.
constexpr bool Editable(int32_t row, int32_t col) {
    return RoleOf(row, col) == CellRole::Width;
}

// A cell's name. A width, whose text is its value, is named by its row's title and its column's
// heading ("線種1:実線 線幅"), so that the value read alone still says what it is; every other
// cell by its text.
std::u16string CellName(int32_t row, int32_t col, std::u16string_view text);

// A row's name: its cells' texts, one blank between them, as the row is read across.
std::u16string RowName(std::u16string_view title, std::u16string_view count,
                       std::u16string_view width);

}  // namespace linewidth::a11y
