// The 49 line types of the width grid: titles and the mapping from exchange line types.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace linewidth {

inline constexpr int32_t kRows = 49;

// Grid row 1..49 of an exchange line-type number, 0 when the line type has no row
// (0 and below, 10, 20 to 30, 46, 63 and above).
int32_t LtpToRow(int32_t ltp);

// The exchange line-type number of grid row 1..49 (the inverse of LtpToRow).
int32_t RowToLtp(int32_t row);

// Headings of the grid's row 0: line type, count, width.
inline constexpr std::u16string_view kGridHeadings[3] = {u"線種", u"要素数", u"線幅"};

// Title shown in column 0 of grid row 1..49.
std::u16string RowTitle(int32_t row);

}  // namespace linewidth
