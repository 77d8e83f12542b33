// The job done after an accepted OK: new widths into the store, the whole drawing written back.
#pragma once

#include <functional>
#include <string>

#include "JwwGaibu.h"
#include "RowValues.h"
#include "Settings.h"
#include "ToolFlow.h"

namespace linewidth {

// For every stored line, full circle and arc of a ticked kind whose line type has a row with
// a width of 0 or more: that width becomes the entity's width. Nothing else changes.
void ApplyWidthRule(TJGdata& jg, const KindFlags& chk, const RowValues& wid);

// The width rule, then "hd" and every stored entity with its own attributes into the output
// buffer, then the buffer saved to out. beforeSave runs between the two long steps (the
// window updates its status line there); without it they are one step that writes the output
// as it is made (TJGdata::SaveEntAll). Where out is the drawing that was read, it is replaced
// only while no other program has changed it since (jg.TempChanged tells when one had).
// Returns whether the file was written.
bool WriteWithWidths(TJGdata& jg, const Settings& s, const std::u16string& out,
                     const std::function<void()>& beforeSave = {});

// The settings' flags and widths through the checks OK makes on the window's cells after a load:
// on acceptance job holds what the width rule is to apply.
Verdict TakeSettings(const Settings& s, Settings& job);

struct ApplyResult {
    // Changed: out is the drawing read, and another program changed it after it was read.
    enum class Status { Written, Refused, ReadFailed, WriteFailed, Changed };
    Status status = Status::Refused;
    std::u16string message;     // the refusal's message
    textfile::ReadResult read;  // how reading the drawing went
};

// The whole job without a window, as show, OK and close would do it with these settings: the
// drawing read from file (a drawing that is there but cannot be read whole stops the job),
// the OK checks on the settings' flags and widths, the widths applied and the result written
// to out (which may be file itself; a failed write leaves it as it was, and so does another
// program's change to it since it was read).
ApplyResult Apply(const Settings& s, const std::u16string& file, const std::u16string& out);

}  // namespace linewidth
