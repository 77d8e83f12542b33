// The window over a drawing it cannot read or cannot replace: held by another program without
// sharing, a folder of that name, a read error; a replace refused for longer than the retry.
// The user is told, the drawing stays exactly as the host wrote it, the settings are still
// saved, and the program's status says that the job was not done. And the tool in a folder
// whose path is longer than 260 characters.
#include <thread>

#include "DialogFixture.h"
#include "FileRead.h"
#include "Messages.h"
#include "MyFunc.h"
#include "TextFile.h"

namespace {

// Holds a file as a scanner or a sync client does: opened for reading with a share mode.
class Held {
  public:
    Held(const fs::path& p, DWORD share)
        : h_(CreateFileW(p.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~Held() { Release(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    bool held() const { return h_ != INVALID_HANDLE_VALUE; }
    void Release() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
    }

  private:
    HANDLE h_;
};

constexpr DWORD kShareModes[] = {0, FILE_SHARE_READ, FILE_SHARE_READ | FILE_SHARE_DELETE};

bool Has(const std::u16string& text, std::u16string_view part) {
    return text.find(part) != std::u16string::npos;
}

}  // namespace

class DrawingFaults : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        folder_->CopySample();
        sample_ = folder_->Read(L"JWC_TEMP.TXT");
        folder_->Write(L"q907.dat", SettingsBytes(50, 50, true, true, true, {{1, 35}}));
    }
    void TearDown() override {
        textfile::testing::SetReadHook({});
        DialogTest::TearDown();
    }

    // After show: the reason told over the window, nothing counted, OK unavailable.
    void ExpectRefusedAtShow(TForm1& f, std::u16string_view reason) {
        ASSERT_EQ(prompts_.messages.size(), 1u);
        const std::u16string& m = prompts_.messages[0];
        EXPECT_TRUE(Has(m, folder_->U16(L"JWC_TEMP.TXT"))) << Utf8(m);
        EXPECT_TRUE(Has(m, reason)) << Utf8(m);
        EXPECT_TRUE(Has(m, linewidth::kMsgDrawingKept)) << Utf8(m);
        EXPECT_EQ(prompts_.owners[0], f.Handle());
        EXPECT_EQ(ui::Text(f.LabelM), linewidth::kStatusUnreadable);
        EXPECT_EQ(ui::Text(f.CheckBox1), u"線　　　(－");
        EXPECT_EQ(f.StringGrid1->Cell(1, 1), u"");
        EXPECT_FALSE(IsWindowEnabled(f.Button1));
        EXPECT_TRUE(f.Failed);

        // Neither the button nor Enter rewrites the drawing; Cancel still closes.
        ui::Click(f.Button1);
        SetFocus(f.CheckBox1);
        ui::Key(f, VK_RETURN);
        EXPECT_TRUE(f.Visible());
        EXPECT_FALSE(f.OKflag);
        ui::Click(f.Button2);
        EXPECT_TRUE(f.Closed());
        // The settings are still saved at close.
        EXPECT_EQ(SettingsLines(folder_->Read(L"q907.dat")).at(5), "35");
    }

    std::string sample_;
};

TEST_F(DrawingFaults, HeldWithoutSharingAtShow) {
    {
        Held held(folder_->Path(L"JWC_TEMP.TXT"), 0);
        ASSERT_TRUE(held.held());
        TForm1& f = Show();
        ExpectRefusedAtShow(f, u"他のプログラムが使用中");
    }
    EXPECT_EQ(folder_->Read(L"JWC_TEMP.TXT"), sample_);
}

TEST_F(DrawingFaults, FolderOfThatNameAtShow) {
    fs::remove(folder_->Path(L"JWC_TEMP.TXT"));
    fs::create_directory(folder_->Path(L"JWC_TEMP.TXT"));
    TForm1& f = Show();
    ExpectRefusedAtShow(f, u"フォルダー");
    EXPECT_TRUE(fs::is_directory(folder_->Path(L"JWC_TEMP.TXT")));
}

TEST_F(DrawingFaults, ReadErrorPartWay) {
    // Every read of the drawing fails; the settings file reads as usual.
    textfile::testing::SetReadHook(
        [](const std::filesystem::path& p, std::size_t) { return p.filename() != "JWC_TEMP.TXT"; });
    TForm1& f = Show();
    textfile::testing::SetReadHook({});
    ExpectRefusedAtShow(f, u"読み取りエラー");
    EXPECT_EQ(folder_->Read(L"JWC_TEMP.TXT"), sample_);
}

// A hold that outlasts the retry, with each share mode: the drawing as it was, no temporary
// file, the message after OK, the settings saved, status 1. A hold that ends within the retry
// lets the replace through.
TEST_F(DrawingFaults, ReplaceRefusedByAHold) {
    for (const DWORD share : kShareModes) {
        SCOPED_TRACE("share " + std::to_string(share));
        prompts_ = ScriptedPrompts();
        folder_->Write(L"JWC_TEMP.TXT", sample_);
        TForm1& f = Show();
        ASSERT_TRUE(prompts_.messages.empty());
        Held held(folder_->Path(L"JWC_TEMP.TXT"), share);
        ASSERT_TRUE(held.held());
        ui::Click(f.Button1);
        EXPECT_TRUE(f.Closed());
        held.Release();  // a hold without sharing would keep the test from reading the file too
        const std::string now = folder_->Read(L"JWC_TEMP.TXT");
        if (f.Failed) {
            ASSERT_EQ(prompts_.messages.size(), 1u);
            EXPECT_TRUE(Has(prompts_.messages[0], u"書き込めませんでした"));
            EXPECT_TRUE(Has(prompts_.messages[0], linewidth::kMsgDrawingKept));
            EXPECT_EQ(now, sample_);
        } else {
            // Only a hold that shares deletion may let the file be replaced under it.
            EXPECT_EQ(share, kShareModes[2]);
            EXPECT_TRUE(prompts_.messages.empty());
            EXPECT_EQ(now.rfind("hd\r\n", 0), 0u);
        }
        if (share != kShareModes[2]) {
            EXPECT_TRUE(f.Failed);
        }
        EXPECT_EQ(folder_->FileCount(), 2u);  // JWC_TEMP.TXT and q907.dat
    }
}

TEST_F(DrawingFaults, HoldEndingWithinTheRetry) {
    TForm1& f = Show();
    auto held = std::make_unique<Held>(folder_->Path(L"JWC_TEMP.TXT"), 0);
    ASSERT_TRUE(held->held());
    std::thread letGo([&held] {
        Sleep(400);
        held->Release();
    });
    ui::Click(f.Button1);
    letGo.join();
    EXPECT_TRUE(f.Closed());
    EXPECT_FALSE(f.Failed);
    EXPECT_TRUE(prompts_.messages.empty());
    const std::string now = folder_->Read(L"JWC_TEMP.TXT");
    EXPECT_NE(now, sample_);
    EXPECT_EQ(now.rfind("hd\r\n", 0), 0u);
    EXPECT_EQ(folder_->FileCount(), 2u);
}

// The tool in a folder whose path passes the classic limit of 260 characters: the drawing is
// read and rewritten there, and the settings file is written beside the program.
TEST_F(DrawingFaults, ToolInAFolderBeyond260Characters) {
    // Removed deepest first, also when a check fails: the C runtime's removal of a tree does
    // not reach names this long.
    struct LongFolders {
        std::vector<std::wstring> made;
        ~LongFolders() {
            for (auto it = made.rbegin(); it != made.rend(); ++it) {
                for (const wchar_t* name : {L"JWC_TEMP.TXT", L"q907.dat"}) {
                    DeleteFileW((*it + L"\\" + name).c_str());
                }
                RemoveDirectoryW(it->c_str());
            }
        }
    } folders;
    std::wstring dir = L"\\\\?\\" + folder_->Dir().wstring();
    while (dir.size() < 320) {
        dir += L"\\長いフォルダーの名前_" + std::wstring(40, L'x');
        ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr)) << GetLastError();
        folders.made.push_back(dir);
    }
    for (const wchar_t* name : {L"JWC_TEMP.TXT", L"q907.dat"}) {
        ASSERT_TRUE(CopyFileW((L"\\\\?\\" + folder_->Path(name).wstring()).c_str(),
                              (dir + L"\\" + name).c_str(), TRUE));
    }
    const std::u16string exe = U(dir.substr(4)) + u"\\q907.exe";
    {
        TForm1 f(exe, &prompts_);
        f.Show();
        ui::Pump(f);
        EXPECT_TRUE(prompts_.messages.empty());
        EXPECT_EQ(ui::Text(f.CheckBox1).rfind(u"線　　　(", 0), 0u);
        EXPECT_NE(ui::Text(f.CheckBox1), u"線　　　(0");
        ui::Click(f.Button1);
        EXPECT_TRUE(f.Closed());
        EXPECT_FALSE(f.Failed);
    }
    std::string drawing, dat;
    ASSERT_TRUE(textfile::ReadBytes(ToPath(U(dir) + u"\\JWC_TEMP.TXT"), drawing));
    EXPECT_EQ(drawing.rfind("hd\r\n", 0), 0u);
    ASSERT_TRUE(textfile::ReadBytes(ToPath(U(dir) + u"\\q907.dat"), dat));
    EXPECT_EQ(SettingsLines(dat).at(5), "35");
}
