// The platform layer on Windows: the system's ANSI code page (932 on a Japanese system) and
// locale, and the wide-character file functions.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// shellapi.h needs the declarations of windows.h.
#include <shellapi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <string>

#include "Platform.h"

namespace platform {

unsigned SystemCodePage() {
    return ::GetACP();
}

bool IsSystemLeadByte(unsigned b) {
    return ::IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(b)) != FALSE;
}

bool DecodeSystemCodePage(std::string_view bytes, char16_t& unit) {
    wchar_t out[4];
    const int n = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(),
                                        static_cast<int>(bytes.size()), out, 4);
    if (n != 1) return false;
    unit = static_cast<char16_t>(out[0]);
    return true;
}

bool EncodeSystemCodePage(char16_t unit, std::string& bytes) {
    char out[8];
    BOOL usedDefault = FALSE;
    const wchar_t in[1] = {static_cast<wchar_t>(unit)};
    // No best fit: a character the code page lacks is reported, never replaced by a look-alike.
    const int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, in, 1, out, sizeof out,
                                        nullptr, &usedDefault);
    if (n < 1 || usedDefault) return false;
    bytes.assign(out, static_cast<std::size_t>(n));
    return true;
}

std::u16string UpperCase(std::u16string_view s) {
    if (s.empty()) return {};
    std::wstring out(s.size(), L'\0');
    const int n =
        ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_UPPERCASE | LCMAP_LINGUISTIC_CASING,
                        reinterpret_cast<const wchar_t*>(s.data()), static_cast<int>(s.size()),
                        out.data(), static_cast<int>(out.size()), nullptr, nullptr, 0);
    if (n != static_cast<int>(s.size())) return std::u16string(s);
    return std::u16string(reinterpret_cast<const char16_t*>(out.data()), out.size());
}

namespace {

// Names this long may not fit the system's classic limit of MAX_PATH characters, the name of a
// temporary file beside them even less.
constexpr std::size_t kLongName = MAX_PATH - 64;

// The name as a \\?\ path, which the file functions take up to 32,767 characters long (the
// manifest's long-path opt-in is not honoured everywhere). Such a path is taken literally, so it
// is made absolute and normal first. Device names (\\.\) stay as they are.
std::wstring LongForm(const std::wstring& name) {
    if (name.size() < kLongName || name.starts_with(L"\\\\?\\") || name.starts_with(L"\\\\.\\")) {
        return name;
    }
    std::wstring full(name.size() + MAX_PATH, L'\0');
    const DWORD n =
        ::GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0 || n >= full.size()) return name;
    full.resize(n);
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

}  // namespace

std::filesystem::path PathOf(std::u16string_view name) {
    return std::filesystem::path(LongForm(std::wstring(name.begin(), name.end())));
}

FileKind KindOf(const std::filesystem::path& p) {
    // Devices such as NUL open like files but are not disk files (some even report file
    // attributes), so the type of an open handle decides.
    const HANDLE h =
        ::CreateFileW(p.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD attrs = ::GetFileAttributesW(p.c_str());
        if (attrs == INVALID_FILE_ATTRIBUTES) return FileKind::None;
        return (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::Folder : FileKind::Regular;
    }
    FileKind kind = FileKind::Device;
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(h) == FILE_TYPE_DISK && ::GetFileInformationByHandle(h, &info)) {
        kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::Folder
                                                                       : FileKind::Regular;
    }
    ::CloseHandle(h);
    return kind;
}

std::FILE* OpenForReading(const std::filesystem::path& p) {
    return ::_wfopen(p.c_str(), L"rb");
}

std::FILE* CreateNew(const std::filesystem::path& p) {
    // CREATE_NEW fails when the name is taken; the C runtime's "x" mode is not honoured everywhere.
    // Shared for deletion only, so that an interrupt can remove it while it is written.
    const HANDLE h = ::CreateFileW(p.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd == -1) {
        ::CloseHandle(h);
        return nullptr;
    }
    std::FILE* f = ::_fdopen(fd, "wb");
    if (f == nullptr) ::_close(fd);
    return f;
}

bool MoveReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    // A file that another program holds open refuses the move with one of these; such holds
    // are brief, so the move is tried again for about two seconds.
    constexpr DWORD kTries = 40;
    constexpr DWORD kPauseMs = 50;
    for (DWORD k = 0;; ++k) {
        if (::MoveFileExW(from.c_str(), to.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return true;
        }
        const DWORD err = ::GetLastError();
        const bool held = err == ERROR_SHARING_VIOLATION || err == ERROR_ACCESS_DENIED ||
                          err == ERROR_LOCK_VIOLATION;
        if (!held || k + 1 >= kTries) return false;
        ::Sleep(kPauseMs);
    }
}

bool RemoveFile(const std::filesystem::path& p) {
    return ::DeleteFileW(p.c_str()) != 0;
}

namespace {

// The files to remove when the console interrupts the program. The handler runs on a thread
// of its own; it reads only lock-free flags and the paths they guard.
struct Guarded {
    std::atomic<bool> armed{false};
    std::wstring path;
};
Guarded g_guarded[8];
std::mutex g_guardLock;  // taking and giving back slots, adding and removing the handler
int g_armed = 0;

BOOL WINAPI RemoveGuarded(DWORD) {
    for (Guarded& g : g_guarded) {
        // The file is shared for deletion: it goes when the writer's handle closes, at the
        // latest when the program ends.
        if (g.armed.load()) ::DeleteFileW(g.path.c_str());
    }
    return FALSE;  // the next handler, in the end the system's, ends the program as before
}

}  // namespace

RemovedOnInterrupt::RemovedOnInterrupt(const std::filesystem::path& p) : slot_(-1) {
    const std::lock_guard<std::mutex> lock(g_guardLock);
    for (int k = 0; k < static_cast<int>(std::size(g_guarded)); ++k) {
        Guarded& g = g_guarded[k];
        if (g.armed.load()) continue;
        g.path = p.native();
        g.armed.store(true);
        slot_ = k;
        break;
    }
    if (slot_ >= 0 && g_armed++ == 0) ::SetConsoleCtrlHandler(&RemoveGuarded, TRUE);
}

RemovedOnInterrupt::~RemovedOnInterrupt() {
    if (slot_ < 0) return;
    const std::lock_guard<std::mutex> lock(g_guardLock);
    g_guarded[slot_].armed.store(false);
    if (--g_armed == 0) ::SetConsoleCtrlHandler(&RemoveGuarded, FALSE);
}

bool RegularFileSize(std::FILE* f, std::size_t& size) {
    const HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(f)));
    if (h == INVALID_HANDLE_VALUE || ::GetFileType(h) != FILE_TYPE_DISK) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    size = static_cast<std::size_t>((static_cast<unsigned long long>(info.nFileSizeHigh) << 32) |
                                    info.nFileSizeLow);
    return true;
}

int64_t ModifiedTime(std::FILE* f) {
    const HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(f)));
    FILETIME t{};
    if (h == INVALID_HANDLE_VALUE || !::GetFileTime(h, nullptr, nullptr, &t)) return 0;
    return static_cast<int64_t>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                                t.dwLowDateTime);
}

std::filesystem::path ProgramPath() {
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return {};
        if (n < buf.size()) {
            buf.resize(n);
            return std::filesystem::path(buf);
        }
        buf.resize(buf.size() * 2);
    }
}

std::vector<std::string> ArgumentsUtf8(int argc, char** argv) {
    int n = 0;
    wchar_t** wargv = ::CommandLineToArgvW(::GetCommandLineW(), &n);
    if (wargv == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> out;
    for (int k = 0; k < n; ++k) {
        const int len =
            ::WideCharToMultiByte(CP_UTF8, 0, wargv[k], -1, nullptr, 0, nullptr, nullptr);
        std::string s(len > 0 ? static_cast<std::size_t>(len) : 1, '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, wargv[k], -1, s.data(), len, nullptr, nullptr);
        s.resize(s.size() - 1);  // the terminating NUL
        out.push_back(std::move(s));
    }
    ::LocalFree(wargv);
    return out;
}

namespace {
UINT g_consoleCp = 0;  // the console's code page before the program changed it
void RestoreConsoleCp() {
    ::SetConsoleOutputCP(g_consoleCp);
}
}  // namespace

unsigned UsableProcessors() {
    DWORD_PTR process = 0, system = 0;
    if (!::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system)) return 1;
    unsigned n = 0;
    for (; process != 0; process &= process - 1) ++n;
    return n > 0 ? n : 1;
}

void LargeHeapPages() {}

void UseBinaryStdio() {
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    // The console belongs to the user's command window: its code page is given back at exit.
    g_consoleCp = ::GetConsoleOutputCP();
    if (g_consoleCp != 0 && g_consoleCp != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
        std::atexit(RestoreConsoleCp);
    }
}

}  // namespace platform
