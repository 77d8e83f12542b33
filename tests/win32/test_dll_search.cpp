// Where the programs take their DLLs from: a DLL planted in q907.exe's folder under the name of
// one it loads at run time is not loaded, and the DLLs both programs import are ones Windows
// never looks for beside the executable.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "DialogFixture.h"

// After <windows.h>, which DialogFixture.h brings.
#include <psapi.h>

namespace {

// The DLLs the dialog loads at run time (the common controls, their visual styles, the file
// dialogs' library and the screen readers' one) and ones these load in turn, each a name
// planted DLLs take. Wine would take its own built-in DLL of these names even from the
// executable's folder; the suite runs with WINEDLLOVERRIDES telling it to prefer the DLLs it
// finds, so that it searches as Windows does.
const wchar_t* const kPlanted[] = {L"comctl32.dll", L"uxtheme.dll",  L"msimg32.dll",
                                   L"comdlg32.dll", L"winspool.drv", L"compstui.dll",
                                   L"oleacc.dll",   L"dwmapi.dll"};
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The names of the DLLs a program's file imports, read from its import table.
std::vector<std::string> Imports(const fs::path& exe) {
    std::ifstream in(exe, std::ios::binary);
    const std::string f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto at = [&](std::size_t off, auto value) {
        if (off + sizeof(value) > f.size()) throw std::runtime_error("truncated");
        std::memcpy(&value, f.data() + off, sizeof(value));
        return value;
    };
    const std::size_t nt = at(offsetof(IMAGE_DOS_HEADER, e_lfanew), LONG{});
    const auto headers = at(nt, IMAGE_NT_HEADERS64{});
    const DWORD importRva =
        headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    const std::size_t sections =
        nt + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) + headers.FileHeader.SizeOfOptionalHeader;
    auto offsetOf = [&](DWORD rva) -> std::size_t {
        for (WORD i = 0; i < headers.FileHeader.NumberOfSections; ++i) {
            const auto s = at(sections + i * sizeof(IMAGE_SECTION_HEADER), IMAGE_SECTION_HEADER{});
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.SizeOfRawData)
                return rva - s.VirtualAddress + s.PointerToRawData;
        }
        throw std::runtime_error("rva outside the sections");
    };
    std::vector<std::string> names;
    for (std::size_t d = offsetOf(importRva);; d += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto desc = at(d, IMAGE_IMPORT_DESCRIPTOR{});
        if (desc.Name == 0) break;
        names.push_back(Lower(f.c_str() + offsetOf(desc.Name)));
    }
    return names;
}

// Whether the window of process pid is up.
HWND WindowOf(DWORD pid) {
    struct Find {
        DWORD pid;
        HWND found = nullptr;
    } find{pid};
    EnumWindows(
        [](HWND hwnd, LPARAM p) -> BOOL {
            auto* f = reinterpret_cast<Find*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            if (owner == f->pid && IsWindowVisible(hwnd)) f->found = hwnd;
            return f->found == nullptr;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.found;
}

std::vector<std::wstring> ModulesOf(HANDLE process) {
    HMODULE modules[512];
    DWORD bytes = 0;
    std::vector<std::wstring> paths;
    if (!EnumProcessModules(process, modules, sizeof(modules), &bytes)) return paths;
    for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < 512; ++i) {
        wchar_t path[MAX_PATH];
        if (GetModuleFileNameExW(process, modules[i], path, MAX_PATH)) paths.emplace_back(path);
    }
    return paths;
}

}  // namespace

TEST(DllSearch, DllsPlantedBesideTheDialogAreNotLoaded) {
    ToolFolder folder;
    fs::copy_file(Q907_DIALOG_EXE, folder.Path(L"q907.exe"));
    fs::copy_file(Q907_PROBE_EXE, folder.Path(L"probe.exe"));
    folder.CopySample();
    for (const wchar_t* name : kPlanted) fs::copy_file(Q907_PLANTED_DLL, folder.Path(name));

    // The planted DLL leaves its mark when a program that restricts nothing loads it by name.
    ASSERT_EQ(q907test::Run(folder.Path(L"probe.exe"), {"oleacc.dll"}).status, 0);
    ASSERT_TRUE(fs::exists(folder.Path(L"oleacc.dll.loaded")));
    fs::remove(folder.Path(L"oleacc.dll.loaded"));

    // The dialog, started in its folder as the host starts it, asked for its grid's accessible
    // object (it loads oleacc then), made to open and close its file dialog, and closed.
    std::wstring command = L"\"" + folder.Path(L"q907.exe").wstring() + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               folder.Dir().c_str(), &si, &pi));
    HWND window = nullptr;
    for (int i = 0; i < 300 && !window; ++i) {
        Sleep(50);
        window = WindowOf(pi.dwProcessId);
    }
    ASSERT_TRUE(window);
    HWND panel = FindWindowExW(window, nullptr, L"TPanel", nullptr);
    HWND grid = FindWindowExW(panel, nullptr, L"TStringGrid", nullptr);
    ASSERT_TRUE(grid);
    SendMessageW(grid, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    HWND buttons = FindWindowExW(window, panel, L"TPanel", nullptr);
    HWND load = FindWindowExW(buttons, nullptr, L"Button", L"設定呼出");
    ASSERT_TRUE(load);
    PostMessageW(load, BM_CLICK, 0, 0);
    HWND dialog = nullptr;
    for (int i = 0; i < 300 && !dialog; ++i) {
        Sleep(50);
        HWND w = WindowOf(pi.dwProcessId);
        if (w && w != window) dialog = w;
    }
    EXPECT_TRUE(dialog);
    const std::vector<std::wstring> modules = ModulesOf(pi.hProcess);
    if (dialog) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    for (int i = 0; i < 100 && dialog && IsWindow(dialog); ++i) Sleep(50);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);

    for (const wchar_t* name : kPlanted) {
        SCOPED_TRACE(Utf8(U(name)));
        EXPECT_FALSE(fs::exists(folder.Path(std::wstring(name) + L".loaded")));
    }
    // It did load them, the system's (the common controls from its side-by-side store).
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    for (const std::string name : {"oleacc.dll", "uxtheme.dll", "comdlg32.dll", "comctl32.dll"}) {
        SCOPED_TRACE(name);
        const auto found = std::find_if(modules.begin(), modules.end(), [&](const std::wstring& m) {
            return Lower(fs::path(m).filename().string()) == name;
        });
        ASSERT_NE(found, modules.end());
        EXPECT_NE(Lower(fs::path(*found).parent_path().string()), Lower(folder.Dir().string()));
        if (name != "comctl32.dll") {
            EXPECT_EQ(Lower(fs::path(*found).parent_path().string()),
                      Lower(fs::path(system).string()));
        }
    }
}

// Windows loads a program's imports before its first instruction, searching the program's
// folder first for every DLL that is not one of the system's known DLLs. Both programs import
// only known DLLs; the dialog also the common controls, which its manifest takes from the
// system's side-by-side store whatever lies beside it.
TEST(DllSearch, ProgramsImportOnlyDllsWindowsTakesFromTheSystem) {
    const std::set<std::string> known = {
        "advapi32.dll", "comdlg32.dll", "gdi32.dll",    "imm32.dll",    "kernel32.dll",
        "msvcrt.dll",   "ole32.dll",    "oleaut32.dll", "shell32.dll",  "shlwapi.dll",
        "user32.dll",   "ws2_32.dll",   "rpcrt4.dll",   "setupapi.dll", "psapi.dll"};
    struct Case {
        const char* exe;
        std::set<std::string> also;
    };
    const Case cases[] = {{Q907_DIALOG_EXE, {"comctl32.dll"}}, {Q907_CLI_EXE, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exe);
        const std::vector<std::string> imports = Imports(c.exe);
        EXPECT_FALSE(imports.empty());
        for (const std::string& dll : imports) {
            EXPECT_TRUE(known.count(dll) || c.also.count(dll)) << dll;
        }
    }
}
