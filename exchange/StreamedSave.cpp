// The re-emission written as it is made. A rewrite re-emits the whole store into the output
// buffer and then saves the buffer; for a large drawing the buffer is about as large as the file,
// and holding it whole beside the store sets the peak memory of the run. Here the buffer holds
// one slice of lines at a time: the slice is moved out to be encoded and written, the buffer
// begun again, and the next slice re-emitted, on a second thread when there is one (see
// SlicedBytes). The bytes are the same, since the re-emission carries nothing but its write cache
// from one entity to the next and the file is the buffer's lines in order.
#include <optional>

#include "JwwGaibu.h"
#include "SlicedBytes.h"
#include "TextFile.h"

namespace {

// Many chunks of lines to share between two threads, few enough that a slice stays a few
// megabytes: two slices are held beside the store, and at twice this many lines they were 5 MB
// more of the dense drawing's peak, for no measurable gain in time.
constexpr int32_t kSliceLines = 1 << 16;
// Smaller stores, a few slices' worth of lines at most, are written on one thread: starting a
// second one costs more than it saves there.
constexpr int32_t kAheadFrom = 1 << 15;

}  // namespace

bool TJGdata::SaveEntAll(const std::u16string& fn, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                         int32_t a5, int32_t a6, int32_t a7, int32_t a8) {
    const Overrides ov{a1, a2, a3, a4, a5, a6, a7, a8};
    if (Zusun) SendMem(u"bz");
    int32_t i = 0;
    bool first = true;
    // Re-emits the next slice into the blocks of the slice it replaces (written by now) and
    // moves it out, leaving the buffer without blocks: two slices' blocks are all there is,
    // not three. The first slice begins with what the buffer holds already. False when Escape
    // was pressed. The closing records follow the last entity.
    const auto reEmit = [&](SlicedBytes::Slice& s) {
        if (!first) {
            std::swap(s.lines, t_Mem);
            t_Mem.clear();
        }
        first = false;
        if (!ReEmitFrom(i, ov, kSliceLines)) return false;
        s.last = i == EntN;
        if (s.last) {
            S_LGrp(CurLGrp);
            S_Lay(CurLay);
        }
        s.n = t_MemN;
        std::swap(s.lines, t_Mem);
        t_Mem.clear();
        t_MemN = 0;
        return true;
    };
    bool aborted = false;
    // Made at the first piece: a target refused before anything is written costs no re-emission.
    std::optional<SlicedBytes> bytes;
    const auto fill = [&](std::string& out) {
        if (!bytes) bytes.emplace(reEmit, OutputEncoding(), EntN >= kAheadFrom);
        if (bytes->Next(out, textfile::kWritePiece)) return true;
        aborted = bytes->Cut();
        return false;
    };
    bool written = ReplaceTempFile(fn, fill, &aborted);
    bytes.reset();  // the re-emission ends before the store is touched again
    StopJwwGaibu();
    if (aborted) {
        // The file S_EntAll and SaveTempFile would leave: nothing of the slices written so far,
        // the closing layer group and layer against the write cache as the abort left it.
        S_LGrp(CurLGrp);
        S_Lay(CurLay);
        written = SaveTempFile(fn);
        StopJwwGaibu();
    }
    return written;
}
