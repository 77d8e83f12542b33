// The platform layer on Linux and other POSIX systems: ICU for code page 932 (as "windows-31j")
// and for upper-casing, POSIX for files.
#include <limits.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/utf16.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>  // mallopt
#endif

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "Codecs.h"
#include "Platform.h"

namespace platform {
namespace {

// One converter per thread. Conversions stop at the first sequence it cannot map, so that
// such a sequence is reported rather than substituted.
class Cp932 {
  public:
    // When ICU cannot open the converter, get() gives nullptr, and both conversions then answer
    // false for every input.
    Cp932() {
        UErrorCode err = U_ZERO_ERROR;
        cnv_ = ucnv_open("windows-31j", &err);
        if (U_FAILURE(err)) {
            cnv_ = nullptr;
            return;
        }
        ucnv_setToUCallBack(cnv_, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
        ucnv_setFromUCallBack(cnv_, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    }
    ~Cp932() {
        if (cnv_ != nullptr) ucnv_close(cnv_);
    }
    Cp932(const Cp932&) = delete;
    Cp932& operator=(const Cp932&) = delete;
    UConverter* get() const { return cnv_; }

  private:
    UConverter* cnv_;
};

// An ICU converter keeps state between calls and must not be used by two threads at once, so each
// thread opens its own on its first conversion and closes it when it ends.
UConverter* Converter() {
    thread_local Cp932 cnv;
    return cnv.get();
}

}  // namespace

unsigned SystemCodePage() {
    return 932;
}

bool IsSystemLeadByte(unsigned b) {
    return codec::IsCp932Lead(b);
}

bool DecodeSystemCodePage(std::string_view bytes, char16_t& unit) {
    UConverter* cnv = Converter();
    if (cnv == nullptr) return false;
    ucnv_resetToUnicode(cnv);
    UChar out[4];
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n =
        ucnv_toUChars(cnv, out, 4, bytes.data(), static_cast<int32_t>(bytes.size()), &err);
    // Exactly one unit may come out: the bytes "AB" give n = 2 and are refused, and so is an empty
    // input with n = 0.
    if (U_FAILURE(err) || n != 1) return false;
    unit = out[0];
    return true;
}

bool EncodeSystemCodePage(char16_t unit, std::string& bytes) {
    UConverter* cnv = Converter();
    if (cnv == nullptr) return false;
    ucnv_resetFromUnicode(cnv);
    char out[8];
    UErrorCode err = U_ZERO_ERROR;
    const UChar in[1] = {unit};
    const int32_t n = ucnv_fromUChars(cnv, out, sizeof out, in, 1, &err);
    if (U_FAILURE(err) || n < 1) return false;
    // The length comes from n and not from a terminating zero, so U+0000 keeps its one zero byte.
    bytes.assign(out, static_cast<std::size_t>(n));
    return true;
}

std::u16string UpperCase(std::u16string_view s) {
    std::u16string out(s);
    std::size_t i = 0;
    while (i < out.size()) {
        // A pair of surrogates is one character; its upper case is a pair as well.
        UChar32 c = out[i];
        std::size_t len = 1;
        if (U16_IS_LEAD(out[i]) && i + 1 < out.size() && U16_IS_TRAIL(out[i + 1])) {
            c = U16_GET_SUPPLEMENTARY(out[i], out[i + 1]);
            len = 2;
        }
        // u_toupper maps one code point to one code point, so "ß" stays as it is instead of
        // growing to "SS". A lone surrogate comes back unchanged.
        const UChar32 u = u_toupper(c);
        // An upper case that needs another number of units is not applied, which keeps the length
        // of the text and every index into it.
        if (U16_LENGTH(u) == static_cast<int32_t>(len)) {
            if (len == 1) {
                out[i] = static_cast<char16_t>(u);
            } else {
                out[i] = U16_LEAD(u);
                out[i + 1] = U16_TRAIL(u);
            }
        }
        i += len;
    }
    return out;
}

std::filesystem::path PathOf(std::u16string_view name) {
    std::string bytes;
    codec::AppendAsUtf8(name, bytes);
    return std::filesystem::path(bytes);
}

FileKind KindOf(const std::filesystem::path& p) {
    std::error_code ec;
    const auto st = std::filesystem::status(p, ec);
    // A link whose target is missing counts as None. Pipes and sockets fall through to Device at
    // the end.
    if (!std::filesystem::exists(st)) return FileKind::None;
    if (std::filesystem::is_regular_file(st)) return FileKind::Regular;
    return std::filesystem::is_directory(st) ? FileKind::Folder : FileKind::Device;
}

std::FILE* OpenForReading(const std::filesystem::path& p) {
    return std::fopen(p.c_str(), "rb");
}

std::FILE* CreateNew(const std::filesystem::path& p) {
    // The "x" makes the test for the name and the creation one step, so two processes cannot both
    // get the same file.
    return std::fopen(p.c_str(), "wbx");
}

bool MoveReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    // rename replaces the target in one step but does not cross file systems, which is why the
    // temporary file is made beside its target. Another program having the target open does not
    // hinder it here, so there is no second try.
    std::filesystem::rename(from, to, ec);
    return !ec;
}

bool RemoveFile(const std::filesystem::path& p) {
    struct stat st {};
    // lstat looks at the name itself, so a link to a folder can be removed as a link.
    return ::lstat(p.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && ::unlink(p.c_str()) == 0;
}

namespace {

// The files to remove on an interrupt. The handler reads only lock-free flags and the paths
// they guard, and calls only unlink, sigaction and raise, which a signal handler may.
struct Guarded {
    std::atomic<bool> armed{false};
    // A fixed array, because the handler may run at any moment and must not meet a string that is
    // being reallocated.
    char path[PATH_MAX];
};
Guarded g_guarded[8];
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[std::size(kSignals)];
bool g_installed[std::size(kSignals)];
std::mutex g_guardLock;  // taking and giving back slots, installing and restoring handlers
// Live guards that hold a slot, counted under g_guardLock; the handlers are in place while it is
// above 0.
int g_armed = 0;

extern "C" void RemoveGuardedAndEnd(int sig) {
    for (Guarded& g : g_guarded) {
        // A guard may still be armed after its file was moved into place; the name is then gone
        // and unlink just fails. g_guardLock is not taken, since the interrupted thread may hold
        // it.
        if (g.armed.load()) ::unlink(g.path);
    }
    // The interrupt then does what it would have done without the guard.
    for (std::size_t k = 0; k < std::size(kSignals); ++k) {
        // The old action must be back before raise. The signal is blocked while its own handler
        // runs, so the raised one is delivered under the old action once this function returns.
        if (kSignals[k] == sig && g_installed[k]) ::sigaction(sig, &g_previous[k], nullptr);
    }
    ::raise(sig);
}

}  // namespace

RemovedOnInterrupt::RemovedOnInterrupt(const std::filesystem::path& p) : slot_(-1) {
    const std::string& name = p.native();
    // The array must hold the final zero too, so the longest guarded name has PATH_MAX - 1 bytes.
    if (name.size() >= PATH_MAX) return;
    const std::lock_guard<std::mutex> lock(g_guardLock);
    for (int k = 0; k < static_cast<int>(std::size(g_guarded)); ++k) {
        Guarded& g = g_guarded[k];
        if (g.armed.load()) continue;
        // The path is complete before armed is set, so the handler never reads a half-copied name.
        std::memcpy(g.path, name.c_str(), name.size() + 1);
        g.armed.store(true);
        slot_ = k;
        break;
    }
    // The count rises only for an object that got a slot, matching the early return in the
    // destructor. Only the step from 0 to 1 installs handlers; a second install would store this
    // handler as its own predecessor.
    if (slot_ < 0 || g_armed++ > 0) return;
    struct sigaction act {};
    act.sa_handler = &RemoveGuardedAndEnd;
    sigemptyset(&act.sa_mask);
    for (std::size_t k = 0; k < std::size(kSignals); ++k) {
        // A signal the program ignores (SIGHUP under nohup) stays ignored.
        struct sigaction old {};
        g_installed[k] = ::sigaction(kSignals[k], nullptr, &old) == 0 &&
                         old.sa_handler != SIG_IGN &&
                         ::sigaction(kSignals[k], &act, &g_previous[k]) == 0;
    }
}

RemovedOnInterrupt::~RemovedOnInterrupt() {
    if (slot_ < 0) return;
    const std::lock_guard<std::mutex> lock(g_guardLock);
    // In ReplaceWith the guard is declared first and so destroyed last, after the temporary file
    // was moved or removed.
    g_guarded[slot_].armed.store(false);
    if (--g_armed > 0) return;
    for (std::size_t k = 0; k < std::size(kSignals); ++k) {
        if (g_installed[k]) ::sigaction(kSignals[k], &g_previous[k], nullptr);
        g_installed[k] = false;
    }
}

bool RegularFileSize(std::FILE* f, std::size_t& size) {
    struct stat st {};
    if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size = static_cast<std::size_t>(st.st_size);
    return true;
}

int64_t ModifiedTime(std::FILE* f) {
    struct stat st {};
    if (::fstat(::fileno(f), &st) != 0) return 0;
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

std::filesystem::path ProgramPath() {
    std::error_code ec;
    // On failure the path is empty.
    return std::filesystem::read_symlink("/proc/self/exe", ec);
}

std::vector<std::string> ArgumentsUtf8(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

namespace {

// The whole processors that the CPU quota of the control group allows, the group's ancestors
// included (cgroup v2 "cpu.max", v1 "cpu.cfs_quota_us"); 0 when none limits the process.
unsigned QuotaProcessors() {
    std::ifstream groups("/proc/self/cgroup");
    std::string line;
    unsigned fewest = 0;
    const auto limit = [&](double quota, double period) {
        if (quota <= 0 || period <= 0) return;
        // Rounded down, but at least 1: 250000 / 100000 gives 2, and 50000 / 100000 gives 1. Of
        // several limits the smallest wins.
        const auto n = static_cast<unsigned>(std::max(1.0, quota / period));
        if (fewest == 0 || n < fewest) fewest = n;
    };
    while (std::getline(groups, line)) {
        // "id:controllers:path"; v2 has the id 0 and no controllers, v1 names "cpu".
        const std::size_t a = line.find(':'), b = line.find(':', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        const std::string controllers = line.substr(a + 1, b - a - 1);
        const bool v2 = line.compare(0, a, "0") == 0 && controllers.empty();
        // The added commas make the match whole: "cpu,cpuacct" matches, "cpuset" alone does not.
        const bool v1 = ("," + controllers + ",").find(",cpu,") != std::string::npos;
        if (!v1 && !v2) continue;
        const std::filesystem::path root = v2 ? "/sys/fs/cgroup" : "/sys/fs/cgroup/cpu";
        // The leading slash has to go, because root / "/a" would be just "/a".
        std::filesystem::path rel = std::filesystem::path(line.substr(b + 1)).relative_path();
        // For "a/b" this reads a/b, then a, then the root itself. The break below is needed, as
        // the parent of an empty path is empty again.
        for (;; rel = rel.parent_path()) {
            const std::filesystem::path dir = rel.empty() ? root : root / rel;
            if (v2) {
                std::ifstream max(dir / "cpu.max");
                std::string quota;
                double period = 0;
                // The quota is read as a word because "max 100000" stands for no limit.
                if (max >> quota >> period && quota != "max")
                    limit(std::atof(quota.c_str()), period);
            } else {
                std::ifstream q(dir / "cpu.cfs_quota_us"), p(dir / "cpu.cfs_period_us");
                double quota = 0, period = 0;
                if (q >> quota && p >> period) limit(quota, period);
            }
            if (rel.empty()) break;
        }
    }
    return fewest;
}

}  // namespace

unsigned UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    unsigned n = 1;
    // If the mask cannot be read, n stays 1.
    if (::sched_getaffinity(0, sizeof set, &set) == 0) n = std::max(1, CPU_COUNT(&set));
    const unsigned quota = QuotaProcessors();
    // A quota of 0 means no limit and must not enter the minimum.
    return quota > 0 ? std::min(n, quota) : n;
}

// POSIX streams do not translate line ends, so nothing has to be switched.
void UseBinaryStdio() {}

void LargeHeapPages() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    // The heap grows by 8 MB beyond each request from now on. Its first such growth is made
    // here so that it starts a page below a large page's boundary, and the large pages it then
    // covers whole are asked for: a small drawing's store lies in the first of them.
    constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;  // the x86-64 and AArch64 size
    constexpr std::uintptr_t kPage = 4096;
    constexpr int kPad = 8 << 20;
    if (::mallopt(M_TOP_PAD, kPad) == 0) return;
    // A large page is had only where nothing of its range was touched before the advice, and
    // below the first boundary the heap has small pages alone; where that boundary falls moves
    // with each run's heap start. So the break is moved on to a page below the next boundary
    // (malloc takes that as another's sbrk, and its top starts anew there), what is left of
    // malloc's top is taken up, and a small request then makes the growth: the headers it
    // writes lie in that page.
    const auto begin = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    const std::uintptr_t start = ((begin + kPage + kLarge - 1) & ~(kLarge - 1)) - kPage;
    if (::sbrk(static_cast<intptr_t>(start - begin)) == reinterpret_cast<void*>(-1)) return;
    // Requests below the size malloc maps on its own, so that they are cut from the top; the
    // start leaves a top of some 100 KB. (volatile: a malloc and free that nothing reads may
    // be left out by the compiler.)
    void* volatile taken[8] = {};
    std::size_t n = 0;
    constexpr std::size_t kLast = kPage * 3 / 4;
    for (std::size_t top = ::mallinfo2().keepcost; top > kLast && n < 7;
         top = ::mallinfo2().keepcost) {
        taken[n++] = std::malloc(std::min<std::size_t>(top - kPage / 2, std::size_t{64} << 10));
    }
    taken[n++] = std::malloc(kLast);
    const auto end = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    while (n > 0) std::free(taken[--n]);
    const std::uintptr_t from = start + kPage;
    const std::uintptr_t to = end & ~(kLarge - 1);
    // Only advice: where it is refused (no transparent large pages), nothing changes.
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

}  // namespace platform
