// The re-emission written as it is made. A rewrite re-emits the whole store into the output
// buffer and then saves the buffer; for a large drawing the buffer is about as large as the file,
// and holding it whole beside the store sets the peak memory of the run. Here the buffer holds
// one slice of lines at a time: the slice is written, the buffer begun again, and the next slice
// re-emitted. The bytes are the same, since the re-emission carries nothing but its write cache
// from one entity to the next and the file is the buffer's lines in order.
#include <optional>

#include "FileBytes.h"
#include "JwwGaibu.h"
#include "TextFile.h"

namespace {

// Enough lines that the file's encoder runs on two threads within a slice (see FileBytes), few
// enough that the slice stays a few megabytes.
constexpr int32_t kSliceLines = 1 << 17;

}  // namespace

bool TJGdata::SaveEntAll(const std::u16string& fn, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                         int32_t a5, int32_t a6, int32_t a7, int32_t a8) {
    const Overrides ov{a1, a2, a3, a4, a5, a6, a7, a8};
    if (Zusun) SendMem(u"bz");
    int32_t i = 0;
    bool aborted = false;
    bool last = false;       // the slice being written ends the file
    bool continued = false;  // slices were written before it
    std::optional<FileBytes> bytes;
    const auto fill = [&](std::string& out) {
        for (;;) {
            if (bytes) {
                if (bytes->Next(out, textfile::kWritePiece)) return true;
                bytes.reset();
                if (last) return false;
                t_Mem.clear();
                t_MemN = 0;
                continued = true;
                if (out.size() >= textfile::kWritePiece) return true;
            }
            if (!ReEmitFrom(i, ov, kSliceLines)) {
                aborted = true;
                return false;
            }
            if (i == EntN) {
                S_LGrp(CurLGrp);
                S_Lay(CurLay);
                last = true;
            }
            bytes.emplace(*this, continued);
        }
    };
    bool written = ReplaceTempFile(fn, fill, &aborted);
    bytes.reset();  // its encoder reads the buffer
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
