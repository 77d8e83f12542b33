// What the window's buttons decide, without the window: OK, and the named settings files.
#pragma once

#include <cstdint>
#include <string>

#include "RowValues.h"
#include "Settings.h"

namespace linewidth {

struct Verdict {
    bool accepted = false;
    std::u16string message;  // the refusal's message; empty when accepted
    int32_t badRow = 0;      // the row of the cell that refused, if any
};

// OK. The ticked kinds are taken into JWWchk first; with none ticked OK is refused before
// the cells are read. A cell that is not a whole number refuses OK and leaves JWWwid as it
// was. Otherwise the cells' widths are taken into JWWwid, and OK is refused when no row has
// a width of 0 or more.
Verdict TakeOk(Settings& s, const KindFlags& ticked, const RowTexts& cells);

// Saving a named settings file (its extension already checked): the cells are read by the
// rule of OK, and an unreadable cell refuses the save without changing anything. Otherwise
// the ticked kinds and the widths are taken, SetFName becomes path and the file is written
// with the window position held in memory; a file that cannot be written is refused with a
// message that names it (badRow 0).
Verdict SaveNamed(Settings& s, const KindFlags& ticked, const RowTexts& cells,
                  const std::u16string& path);

// Loading a named settings file (its extension already checked): SetFName becomes path, then
// the file is read like the per-executable one, so its line 55 may replace SetFName again.
void LoadNamed(Settings& s, const std::u16string& path);

}  // namespace linewidth
