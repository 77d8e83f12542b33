// The resources of the built programs as Windows reads them: the manifest, loaded into an
// activation context the way the system loads it when the program starts, and the version
// information of the file's properties. Both carry the project's version.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <fstream>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Program {
    const char* label;
    const char* file;      // name in the build's bin folder
    const char* assembly;  // the name its manifest gives the program
    bool commonControls;   // draws windows with the current common controls
};

// Test names show the file, not the structure's bytes.
void PrintTo(const Program& program, std::ostream* out) {
    *out << program.file;
}

const Program kPrograms[] = {
    {"Dialog", "q907.exe", "q907", true},
    {"Cli", "q907-cli.exe", "q907-cli", false},
};

std::wstring Wide(const std::string& utf8) {
    std::wstring w(utf8.size(), L'\0');
    w.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(),
                                 static_cast<int>(w.size())));
    return w;
}

std::string Utf8(const std::wstring& w) {
    std::string s(w.size() * 3, '\0');
    s.resize(WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(),
                                 static_cast<int>(s.size()), nullptr, nullptr));
    return s;
}

// The project's version in the four parts of a Windows version: 1.2.3 is 1.2.3.0.
std::vector<unsigned> VersionParts() {
    std::vector<unsigned> parts;
    std::istringstream in(Q907_VERSION);
    for (std::string part; std::getline(in, part, '.');) parts.push_back(std::stoul(part));
    parts.resize(4, 0);
    return parts;
}

// The copyright line of the repository's LICENSE.
std::string LicenseCopyright() {
    std::ifstream in(Q907_SOURCE_DIR "/LICENSE");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Copyright ", 0) == 0) return line;
    }
    return {};
}

BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR out) {
    reinterpret_cast<std::vector<ULONG_PTR>*>(out)->push_back(reinterpret_cast<ULONG_PTR>(name));
    return TRUE;
}

BOOL CALLBACK CountLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD, LONG_PTR out) {
    ++*reinterpret_cast<int*>(out);
    return TRUE;
}

// The namespace of windowsSettings that longPathAware belongs to.
constexpr wchar_t kSettings2016[] = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";

// The supportedOS entries of the manifest as the system reads them. Newer Windows added
// MaxVersionTested to each element, so the elements are read at the stride the returned size
// shows.
std::set<std::string> SupportedOs(HANDLE context) {
    SIZE_T needed = 0;
    QueryActCtxW(0, context, nullptr, CompatibilityInformationInActivationContext, nullptr, 0,
                 &needed);
    std::vector<unsigned char> buffer(needed);
    std::set<std::string> ids;
    if (needed < sizeof(DWORD) ||
        !QueryActCtxW(0, context, nullptr, CompatibilityInformationInActivationContext,
                      buffer.data(), buffer.size(), &needed)) {
        return ids;
    }
    DWORD count = 0;
    std::memcpy(&count, buffer.data(), sizeof count);
    struct Layout {
        size_t offset, stride;
    };
    for (const Layout layout : {Layout{4, 20}, Layout{8, 32}}) {
        if (count == 0 || layout.offset + count * layout.stride != needed) continue;
        for (DWORD i = 0; i < count; ++i) {
            const unsigned char* element = buffer.data() + layout.offset + i * layout.stride;
            GUID id;
            ACTCTX_COMPATIBILITY_ELEMENT_TYPE type;
            std::memcpy(&id, element, sizeof id);
            std::memcpy(&type, element + sizeof id, sizeof type);
            if (type != ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS) continue;
            wchar_t text[40];
            StringFromGUID2(id, text, 40);
            ids.insert(Utf8(text));
        }
    }
    return ids;
}

class ProgramResources : public ::testing::TestWithParam<Program> {
  protected:
    std::wstring Path() const { return Wide(std::string(Q907_BIN_DIR) + "/" + GetParam().file); }

    // The program's manifest resource as text; the program is loaded as a data file only.
    std::string ManifestText() const {
        HMODULE module = LoadLibraryExW(Path().c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        if (!module) {
            ADD_FAILURE() << "cannot load " << GetParam().file << ": " << GetLastError();
            return {};
        }
        std::string text;
        HRSRC found = FindResourceW(module, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
        if (found) {
            const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
            text.assign(bytes, SizeofResource(module, found));
        }
        FreeLibrary(module);
        return text;
    }
};

// One manifest, under the identifier the system looks for when it starts a program: a second
// one (a toolchain's default manifest linked beside ours) would leave it to chance which of the
// two the system takes.
TEST_P(ProgramResources, HoldsExactlyOneManifestWhereTheSystemLooks) {
    HMODULE module = LoadLibraryExW(Path().c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr) << GetLastError();
    std::vector<ULONG_PTR> names;
    EnumResourceNamesW(module, RT_MANIFEST, CollectName, reinterpret_cast<LONG_PTR>(&names));
    int languages = 0;
    EnumResourceLanguagesW(module, RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID, CountLanguage,
                           reinterpret_cast<LONG_PTR>(&languages));
    FreeLibrary(module);
    EXPECT_EQ(names, std::vector<ULONG_PTR>{1});
    EXPECT_EQ(languages, 1);
}

TEST_P(ProgramResources, ManifestNamesTheProgramAtTheProjectVersion) {
    const std::string text = ManifestText();
    // The program's own identity is the assembly's first; the dependencies' come after it.
    std::smatch identity;
    ASSERT_TRUE(std::regex_search(text, identity, std::regex("<assemblyIdentity\\b[^>]*>")))
        << text;
    const std::string element = identity.str();
    std::smatch name, version;
    ASSERT_TRUE(std::regex_search(element, name, std::regex("\\bname=\"([^\"]*)\"")));
    ASSERT_TRUE(std::regex_search(element, version, std::regex("\\bversion=\"([^\"]*)\"")));
    const std::vector<unsigned> parts = VersionParts();
    EXPECT_EQ(name[1], GetParam().assembly);
    EXPECT_EQ(version[1], std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." +
                              std::to_string(parts[2]) + "." + std::to_string(parts[3]));

    const std::regex commonControls(
        "<dependentAssembly>\\s*<assemblyIdentity\\b[^>]*"
        "name=\"Microsoft\\.Windows\\.Common-Controls\"[^>]*version=\"6\\.0\\.0\\.0\"");
    EXPECT_EQ(std::regex_search(text, commonControls), GetParam().commonControls);
}

// What the system makes of the manifest: a manifest it cannot parse fails here, and so does a
// setting in the wrong namespace or element.
TEST_P(ProgramResources, SystemReadsSupportedOsLongPathsAndRunLevel) {
    const std::wstring path = Path();
    ACTCTXW request{};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = path.c_str();
    request.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
    HANDLE context = CreateActCtxW(&request);
    ASSERT_NE(context, INVALID_HANDLE_VALUE) << "manifest rejected: " << GetLastError();

    const std::set<std::string> vistaTo11 = {
        "{E2011457-1546-43C5-A5FE-008DEEE3D3F0}",  // Vista
        "{35138B9A-5D96-4FBD-8E2D-A2440225F93A}",  // 7
        "{4A2F28E3-53B9-4441-BA9C-D69D4A4A6E38}",  // 8
        "{1F676C76-80E1-4239-95BB-83D0F6D0DA78}",  // 8.1
        "{8E0F7A12-BFB3-4FE8-B9A5-48FD50A15A9A}",  // 10 and 11
    };
    EXPECT_EQ(SupportedOs(context), vistaTo11);

    wchar_t value[16] = {};
    SIZE_T written = 0;
    EXPECT_TRUE(QueryActCtxSettingsW(0, context, kSettings2016, L"longPathAware", value,
                                     std::size(value), &written))
        << GetLastError();
    EXPECT_STREQ(value, L"true");

    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION runLevel{};
    EXPECT_TRUE(QueryActCtxW(0, context, nullptr, RunlevelInformationInActivationContext, &runLevel,
                             sizeof runLevel, &written));
    EXPECT_EQ(runLevel.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
    EXPECT_FALSE(runLevel.UiAccess);
    ReleaseActCtx(context);
}

TEST_P(ProgramResources, VersionInformationCarriesTheProjectVersionAndCopyright) {
    const std::wstring path = Path();
    DWORD ignored = 0;
    std::vector<unsigned char> info(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    ASSERT_FALSE(info.empty()) << GetLastError();
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    const std::vector<unsigned> parts = VersionParts();
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(parts[1], parts[0]));
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(parts[3], parts[2]));
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);

    // The strings are looked up under the language and code page the file declares.
    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    ASSERT_GE(length, 2 * sizeof(WORD));
    wchar_t block[32];
    swprintf(block, std::size(block), L"\\StringFileInfo\\%04x%04x\\", translation[0],
             translation[1]);
    const auto value = [&](const wchar_t* name) -> std::string {
        wchar_t* text = nullptr;
        UINT chars = 0;
        if (!VerQueryValueW(info.data(), (std::wstring(block) + name).c_str(),
                            reinterpret_cast<void**>(&text), &chars)) {
            return "(missing)";
        }
        return Utf8(text);
    };
    const std::string copyright = LicenseCopyright();
    ASSERT_FALSE(copyright.empty()) << "no copyright line in LICENSE";
    EXPECT_EQ(value(L"FileVersion"), Q907_VERSION);
    EXPECT_EQ(value(L"ProductVersion"), Q907_VERSION);
    EXPECT_EQ(value(L"LegalCopyright"), copyright);
    EXPECT_EQ(value(L"OriginalFilename"), GetParam().file);
    EXPECT_EQ(value(L"ProductName"), "q907");
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramResources, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& info) {
                             return std::string(info.param.label);
                         });

}  // namespace
