/*
 * Maps exchange line-type numbers to grid rows and back, and titles the rows. Both mappings cut
 * the numbers into the same four runs and shift each run by a constant, so a changed range has to
 * be changed in both, and in the titles.
 */
#include "LineTypes.h"

#include "MyFunc.h"

namespace linewidth {

// The shift grows at each gap in the numbers: 11 goes to row 10, 31 to row 19, 47 to row 34 and 62
// to row 49.
int32_t LtpToRow(int32_t ltp) {
    if (ltp >= 1 && ltp <= 9) return ltp;
    if (ltp >= 11 && ltp <= 19) return ltp - 1;
    if (ltp >= 31 && ltp <= 45) return ltp - 12;
    if (ltp >= 47 && ltp <= 62) return ltp - 13;
    return 0;
}

int32_t RowToLtp(int32_t row) {
    if (row >= 1 && row <= 9) return row;
    if (row >= 10 && row <= 18) return row + 1;
    if (row >= 19 && row <= 33) return row + 12;
    if (row >= 34 && row <= 49) return row + 13;
    return 0;
}

std::u16string RowTitle(int32_t row) {
    static const char16_t* const kTitles[33] = {
        u"線種1:実線",         u"線種2:点線１",     u"線種3:点線２",       u"線種4:点線３",
        u"線種5:一点鎖線１",   u"線種6:一点鎖線２", u"線種7:二点鎖線１",   u"線種8:二点鎖線２",
        u"補助線種",           u"ランダム線１",     u"ランダム線２",       u"ランダム線３",
        u"ランダム線４",       u"ランダム線５",     u"倍長線種１",         u"倍長線種２",
        u"倍長線種３",         u"倍長線種４",       u"SXF 1:実線",         u"SXF 2:破線",
        u"SXF 3:跳び破線",     u"SXF 4:一点長鎖線", u"SXF 5:二点長鎖線",   u"SXF 6:三点長鎖線",
        u"SXF 7:点線",         u"SXF 8:一点鎖線",   u"SXF 9:二点鎖線",     u"SXF10:一点短鎖線",
        u"SXF11:一点二短鎖線", u"SXF12:二点短鎖線", u"SXF13:二点二短鎖線", u"SXF14:三点短鎖線",
        u"SXF15:三点二短鎖線"};
    if (row >= 1 && row <= 33) return kTitles[row - 1];
    // Row 34 is titled with 17 and row 49 with 32.
    if (row >= 34 && row <= kRows) return u"SXF USER定義線種 " + IntToTxt(row - 17);
    return {};
}

}  // namespace linewidth
