// The re-emission written as it is made, on several threads. A rewrite re-emits the whole store
// into the output buffer and then saves the buffer; for a large drawing the buffer is about as
// large as the file, and holding it whole beside the store sets the peak memory of the run.
// Here the drawing is cut into slices of entities, and each slice is re-emitted by an emitter
// of its own (a store without entities, writing into its own buffer) and encoded, several
// slices at once (see SlicedBytes). The re-emission carries nothing but its write cache from
// one entity to the next, so an emitter that starts from the cache ahead of its slice writes
// that slice's lines exactly: the claims walk the drawing's own cache over each slice in turn,
// quietly, writing nothing, and hand the emitter the cache as the slice begins.
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "JwwGaibu.h"
#include "Platform.h"
#include "SlicedBytes.h"
#include "TextFile.h"

namespace {

// Entities to a slice: sixteen slices held are a few megabytes beside the store.
constexpr int32_t kSliceEntities = 2048;
// Smaller stores are written on the caller's thread alone: starting threads costs more than it
// saves there.
constexpr int32_t kThreadsFrom = 1 << 15;
// Beside the caller's: three, five and eleven measured slower or no faster.
constexpr int kMostThreads = 7;

void AppendLines(const TJwwTextArray& lines, int32_t n, textfile::Encoding enc, std::string& out) {
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) lines.AppendEncoded(out, k, enc);
}

// An emitter on cache lines of its own: neighbouring emitters write their buffers at once.
struct alignas(64) Emitter {
    TJGdata d;
};

int ThreadsFor(int32_t entities) {
    if (entities < kThreadsFrom) return 0;
    return std::min(kMostThreads, static_cast<int>(platform::UsableProcessors()) - 1);
}

}  // namespace

bool TJGdata::SaveEntAll(const std::u16string& fn, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                         int32_t a5, int32_t a6, int32_t a7, int32_t a8) {
    const Overrides ov{a1, a2, a3, a4, a5, a6, a7, a8};
    if (Zusun) SendMem(u"bz");
    const textfile::Encoding enc = OutputEncoding();

    // Per slot: the emitter and the positions of its slice.
    std::array<std::unique_ptr<Emitter>, SlicedBytes::kSlots> emitters;
    std::array<std::pair<int32_t, int32_t>, SlicedBytes::kSlots> ranges{};
    int32_t i = 0;
    // Hands the slot's emitter the cache ahead of the next slice and walks the cache over it,
    // with Escape polled as S_EntAll polls it; the last slice walks the closing layer group and
    // layer too. False when Escape was pressed.
    const auto claim = [&](SlicedBytes::Slice& s) {
        std::unique_ptr<Emitter>& em = emitters[s.slot];
        if (!em) em = std::make_unique<Emitter>();
        em->d.TakeWriteState(*this);
        const int32_t begin = i;
        struct Quiet {
            bool& on;
            explicit Quiet(bool& q) : on(q) { on = true; }
            ~Quiet() { on = false; }
        } quiet(w_Quiet);
        // The walk moves a position of its own: one written at every entity beside what the
        // other threads read (the overrides) would take their cache line from them each time.
        int32_t at = i;
        const bool going =
            ReEmitFrom(at, EntN - at > kSliceEntities ? at + kSliceEntities : EntN, ov);
        i = at;
        if (!going) return false;
        s.last = i == EntN;
        if (s.last) {
            S_LGrp(CurLGrp);
            S_Lay(CurLay);
        }
        ranges[s.slot] = {begin, i};
        return true;
    };
    // The slice's lines, after what the buffer held before the first one and with the closing
    // records after the last.
    const auto make = [&](SlicedBytes::Slice& s) {
        TJGdata& em = emitters[s.slot]->d;
        const auto [begin, end] = ranges[s.slot];
        s.bytes.clear();
        s.lines = 0;
        if (begin == 0) {
            AppendLines(t_Mem, t_MemN, enc, s.bytes);
            s.lines += static_cast<std::size_t>(t_MemN);
        }
        em.t_Mem.clear();
        em.t_MemN = 0;
        const Overrides own = ov;  // read at every entity: on this thread's own lines
        em.ReEmitSlice(*this, begin, end, own);
        if (s.last) {
            em.S_LGrp(CurLGrp);
            em.S_Lay(CurLay);
        }
        AppendLines(em.t_Mem, em.t_MemN, enc, s.bytes);
        s.lines += static_cast<std::size_t>(em.t_MemN);
    };
    bool aborted = false;
    // Made at the first piece: a target refused before anything is written costs no re-emission.
    std::optional<SlicedBytes> bytes;
    const auto fill = [&](std::string& out) {
        if (!bytes) bytes.emplace(claim, make, enc, ThreadsFor(EntN));
        if (bytes->Next(out, textfile::kWritePiece)) return true;
        aborted = bytes->Cut();
        return false;
    };
    bool written = ReplaceTempFile(fn, fill, &aborted);
    bytes.reset();  // every thread ends before the store is touched again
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
