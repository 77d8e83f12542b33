/*
 * Turns the texts of the width cells and the fill box into widths from -1 to 30000. ReadWidthCell
 * is strict and gives nothing for text that is no whole number, while FillValue clamps whatever
 * TxtToInt returns. ReadWidthCells goes through the rows and keeps the first failure for
 * BadWidthMessage to name.
 */
#include "WidthCells.h"

#include "Messages.h"
#include "MyFunc.h"

namespace linewidth {

namespace {

// Full-width digits and signs as their half-width forms.
char16_t HalfWidth(char16_t c) {
    if (c >= u'０' && c <= u'９') return static_cast<char16_t>(u'0' + (c - u'０'));
    if (c == u'－' || c == u'\u2212') return u'-';
    if (c == u'＋') return u'+';
    return c;
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

std::optional<int32_t> ReadWidthCell(std::u16string_view cell) {
    std::size_t b = 0;
    std::size_t e = cell.size();
    while (b < e && IsBlankChar(cell[b])) ++b;
    while (e > b && IsBlankChar(cell[e - 1])) --e;
    if (b == e) return kWidthUnchanged;

    std::u16string s;
    s.reserve(e - b);
    for (std::size_t i = b; i < e; ++i) s.push_back(HalfWidth(cell[i]));

    std::u16string_view body(s);
    const bool negative = body.starts_with(u'-');
    if (negative || body.starts_with(u'+')) body.remove_prefix(1);

    if (const std::size_t p = HexPrefixLength(body); p > 0) {
        const std::u16string_view digits = body.substr(p);
        if (digits.empty() || digits.size() > 8) return std::nullopt;
        for (char16_t c : digits) {
            if (HexDigitValue(c) < 0) return std::nullopt;
        }
        // Takes s rather than body, so that the sign reaches TxtToInt.
        return ClampWidth(TxtToInt(s));
    }

    if (body.empty()) return std::nullopt;
    // Saturates: any number above the limit means the limit, however long it is.
    int32_t v = 0;
    for (char16_t c : body) {
        if (!IsDigit(c)) return std::nullopt;
        // v stops growing once it passes 30000, so it peaks at 300009 and cannot overflow. Later
        // digits are still checked: "999999x" is refused.
        if (v <= kMaxWidth) v = v * 10 + (c - u'0');
    }
    // "-0" gives the width 0, while "-5" means unchanged.
    return negative ? (v == 0 ? 0 : kWidthUnchanged) : ClampWidth(v);
}

CellReading ReadWidthCells(const RowTexts& cells) {
    CellReading r;
    r.wid.fill(kWidthUnchanged);
    for (int32_t row = 1; row <= kRows; ++row) {
        const auto w = ReadWidthCell(cells[static_cast<std::size_t>(row)]);
        if (w) {
            r.wid[static_cast<std::size_t>(row)] = *w;
        } else if (r.badRow == 0) {
            // The loop goes on after a bad cell, but only the topmost one is reported.
            r.badRow = row;
        }
    }
    return r;
}

std::u16string BadWidthMessage(int32_t row) {
    return std::u16string(kMsgBadWidth) + RowTitle(row);
}

int32_t FillValue(std::u16string_view box) {
    return ClampWidth(TxtToInt(box));
}

RowSpan WidthRowsOf(int32_t top, int32_t bottom) {
    // A selection on the heading row alone, 0 to 0, gives first 1 and last 0, so the caller's loop
    // fills nothing.
    return {top < 1 ? 1 : top, bottom > kRows ? kRows : bottom};
}

}  // namespace linewidth
