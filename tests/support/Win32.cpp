/*
 * Starts, waits for and interrupts child programs through the Win32 API and covers affinity,
 * folder listing and file locking for the tests. Arguments arrive as UTF-8 and are joined into one
 * quoted command line by CommandLine, because CreateProcessW takes no argument list. RunProcess
 * redirects the child through inheritable handles, while RunInterrupted reaches it by a console
 * event sent to its own process group. Handles are closed by the function that opened them, except
 * in HoldFile, whose result owns its handle.
 */
#include <windows.h>

#include <climits>

#include "Process.h"

namespace q907test::support {

namespace {

std::wstring Wide(const std::string& utf8) {
    // MultiByteToWideChar treats a length of 0 as an error, so the empty text is handled first.
    if (utf8.empty()) return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    return w;
}

// One argument as the program's start-up code splits the command line back: quoted when it
// holds blanks or quotes or is empty; inside quotes, a quote and the backslashes before it, and
// the backslashes before the closing quote, are escaped.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
    // An argument without blanks or quotes goes in as it is, even with backslashes, which are
    // special only in front of a quote.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote the pending backslashes are doubled and one more is added: one backslash
        // and a quote become three backslashes and a quote. Before other characters they are
        // written unchanged.
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    // Backslashes at the end are doubled, or the last one would escape the closing quote and join
    // the next argument to this one.
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

// The program's own name is taken up to the closing quote, without escapes.
std::wstring CommandLine(const std::filesystem::path& program,
                         const std::vector<std::string>& args) {
    std::wstring line = L"\"" + program.wstring() + L"\"";
    for (const std::string& a : args) {
        line += L' ';
        AppendQuoted(line, Wide(a));
    }
    return line;
}

HANDLE OpenInheritable(const wchar_t* name, DWORD access, DWORD disposition) {
    // TRUE makes the handle inheritable; without it the child could not use it as a standard
    // stream.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    return CreateFileW(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

const bool kWindows = true;
const char* const kExeSuffix = ".exe";

unsigned long ProcessId() {
    return GetCurrentProcessId();
}

unsigned SystemCodePage() {
    return GetACP();
}

std::shared_ptr<void> OnOneProcessor() {
    DWORD_PTR process = 0, system = 0;
    // The process mask is reported as 0 when threads run in several processor groups; there is
    // then nothing to narrow.
    if (!::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) || process == 0) {
        return nullptr;
    }
    // Keeps the lowest set bit: 12 (binary 1100) gives 4 (0100). The limit applies to the whole
    // process, and the deleter below puts the saved mask back.
    if (!::SetProcessAffinityMask(::GetCurrentProcess(), process & (~process + 1))) return nullptr;
    auto was = std::make_shared<DWORD_PTR>(process);
    return std::shared_ptr<void>(
        was.get(), [was](void*) { ::SetProcessAffinityMask(::GetCurrentProcess(), *was); });
}

bool MakeFifo(const std::filesystem::path&) {
    return false;
}

int RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& out, const std::filesystem::path& err) {
    std::wstring line = CommandLine(program, args);
    const HANDLE in = OpenInheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE o = OpenInheritable(out.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE e = OpenInheritable(err.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
    int status = -1;
    // If one of the three cannot be opened, the program is not started and the status stays -1.
    if (in != INVALID_HANDLE_VALUE && o != INVALID_HANDLE_VALUE && e != INVALID_HANDLE_VALUE) {
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = in;
        si.hStdOutput = o;
        si.hStdError = e;
        PROCESS_INFORMATION pi{};
        // CreateProcessW may write into the command line, hence the modifiable line.data(). Handle
        // inheritance is TRUE so that the three streams reach the child.
        if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                           nullptr, &si, &pi)) {
            WaitForSingleObject(pi.hProcess, INFINITE);
            DWORD code = 0;
            // Codes past INT_MAX are the system's for a program that crashed.
            if (GetExitCodeProcess(pi.hProcess, &code) && code <= INT_MAX) {
                status = static_cast<int>(code);
            }
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
        }
    }
    // Reached on success and failure alike, so it closes just the handles that were really opened.
    for (const HANDLE h : {in, o, e}) {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    return status;
}

int RunInterrupted(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::function<bool()>& ready, int) {
    std::wstring line = CommandLine(program, args);
    // Console events travel through a console: the program shares this one (made now when
    // the tests run without one).
    AllocConsole();
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // A group of its own, so that Ctrl+Break reaches the program and not the tests.
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                        CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &si, &pi)) {
        return -1;
    }
    int result = 0;
    // A zero time-out makes this a poll. If the program ends before ready() holds, the loop stops
    // with the result still 0.
    while (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) {
        if (ready()) {
            // The process id serves as the group id, because CREATE_NEW_PROCESS_GROUP made the
            // program the root of its group. Ctrl+C is disabled in such a group, so Ctrl+Break is
            // sent.
            if (!GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, pi.dwProcessId)) {
                // No console to carry the event (as under some runners): nothing was sent.
                WaitForSingleObject(pi.hProcess, INFINITE);
                result = -2;
                break;
            }
            WaitForSingleObject(pi.hProcess, INFINITE);
            DWORD code = 0;
            GetExitCodeProcess(pi.hProcess, &code);
            // The system's default handler ends a program with this code; one that handles the
            // event and exits with its own code gives 0.
            result = code == STATUS_CONTROL_C_EXIT ? 1 : 0;
            break;
        }
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return result;
}

std::vector<std::string> FolderNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    std::wstring pattern = dir.wstring();
    while (!pattern.empty() && pattern.back() == L'\\') pattern.pop_back();
    // Trailing backslashes are gone by now, so a folder given with or without one yields the same
    // pattern. A folder that cannot be listed gives an empty result, like one without entries.
    const HANDLE h = FindFirstFileW((pattern + L"\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        // In a do-while loop, continue still evaluates the condition, so the search moves on to
        // the next entry.
        if (name == L"." || name == L"..") continue;
        const int n = WideCharToMultiByte(CP_UTF8, 0, name.data(), static_cast<int>(name.size()),
                                          nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<std::size_t>(n), '\0');
        WideCharToMultiByte(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), utf8.data(), n,
                            nullptr, nullptr);
        names.push_back(utf8);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return names;
}

bool RemoveEmptyFolder(const std::filesystem::path& dir) {
    return RemoveDirectoryW(dir.c_str()) != 0;
}

std::shared_ptr<void> HoldFile(const std::filesystem::path& p, int share) {
    // share is used as an index and must be 0, 1 or 2. None of the modes includes
    // FILE_SHARE_WRITE, so others cannot open the file for writing while it is held.
    const DWORD modes[] = {0, FILE_SHARE_READ, FILE_SHARE_READ | FILE_SHARE_DELETE};
    const HANDLE h = CreateFileW(p.c_str(), GENERIC_READ, modes[share], nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    // A HANDLE is a void pointer, so the shared_ptr carries it directly and closes it with the
    // last copy.
    return std::shared_ptr<void>(h, [](void* held) { CloseHandle(held); });
}

}  // namespace q907test::support
