/*
 * Builds the names read out for the grid: a width cell from its row title and column heading, a
 * row from its texts.
 */
#include "Accessibility.h"

#include "LineTypes.h"

namespace linewidth::a11y {

std::u16string CellName(int32_t row, int32_t col, std::u16string_view text) {
    if (!Editable(row, col)) return std::u16string(text);
    return RowTitle(row) + u" " + std::u16string(kGridHeadings[col]);
}

std::u16string RowName(std::u16string_view title, std::u16string_view count,
                       std::u16string_view width) {
    std::u16string name(title);
    for (std::u16string_view part : {count, width}) {
        // An empty part adds no blank, so nothing doubles or trails.
        if (part.empty()) continue;
        name += u' ';
        name += part;
    }
    return name;
}

}  // namespace linewidth::a11y
