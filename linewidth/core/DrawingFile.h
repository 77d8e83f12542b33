// The host's drawing as the window shows it: read when the window is shown, rewritten after
// OK. A drawing that is missing is an empty one (the host selected nothing); one that is there
// but cannot be read whole is never taken for one, and OK never rewrites it.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "FileRead.h"
#include "JwwGaibu.h"
#include "RowValues.h"

namespace linewidth {

struct DrawingView {
    bool usable = false;                     // OK may rewrite the drawing
    std::array<std::u16string, 4> captions;  // of the check boxes of kinds 1..3
    RowValues counts{};                      // lines, circles and arcs per grid row
    RowTexts countTexts;                     // the grid's count column; empty when unreadable
    std::u16string status;                   // the status line
    std::u16string message;                  // told once the window is up; empty when none
};

// Reads the drawing into jg (fresh), resets its write cache and counts it. A drawing that OK
// could not write back as it is (a text that the file's encoding cannot hold) is refused as
// one that cannot be read.
DrawingView ReadDrawing(TJGdata& jg, const std::u16string& file);

// The first text that the re-emission would write and the file's encoding cannot hold; none
// when every text goes back as it is.
std::optional<std::u16string> TextOutOfReach(const TJGdata& jg);

// The message for a drawing that cannot be read whole: the file and the reason.
std::u16string UnreadableMessage(std::u16string_view file, const textfile::ReadResult& r);

// The message for a drawing with a text that the system's code page cannot hold.
std::u16string OutOfReachMessage(std::u16string_view file, std::u16string_view text);

// The message for a drawing that could not be written, which is then as it was.
std::u16string UnwrittenMessage(std::u16string_view file);

// The message for a drawing that another program changed after it was read, which is then as
// that program left it.
std::u16string ChangedMessage(std::u16string_view file);

// The message for the settings file that could not be written at close, and for a named one
// that could not be saved.
std::u16string SettingsUnsavedMessage(std::u16string_view file);
std::u16string NamedUnsavedMessage(std::u16string_view file);

}  // namespace linewidth
