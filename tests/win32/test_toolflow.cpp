// The tool's flow through the native window: OK refused and accepted, Cancel and the close box,
// the rewritten drawing compared with what q907-cli writes, and the settings written at close.
#include "DialogFixture.h"
#include "Messages.h"
#include "TextFile.h"

namespace {

// Adds the outer quotes only, which keep a path with spaces together as one argument. The argument
// must not contain a quote or end in a backslash, since that would escape the closing quote when
// the program splits its command line.
std::wstring Quoted(const std::wstring& arg) {
    return L"\"" + arg + L"\"";
}

// Runs q907-cli.exe with the arguments and waits for it; its exit status, -1 when it did not
// start or did not end within a minute.
int RunCli(const std::vector<std::wstring>& args) {
    const fs::path exe = fs::path(Q907_BIN_DIR) / "q907-cli.exe";
    // The command line starts with the program itself, because a program expects its own name as
    // argument zero.
    std::wstring line = Quoted(exe.wstring());
    for (const std::wstring& a : args) line += L" " + Quoted(a);
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command line buffer, so it gets the string's own
    // modifiable data and not a constant.
    if (!CreateProcessW(exe.wstring().c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &si, &pi)) {
        return -1;
    }
    // Stays -1 when the wait times out, as the exit code is fetched only after the process has
    // ended.
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0)
        GetExitCodeProcess(pi.hProcess, &code);
    // Both handles belong to the caller, the thread's too, although only the process is waited
    // for.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return static_cast<int>(code);
}

using Messages = std::vector<std::u16string>;

}  // namespace

// Keeps the drawing as it was before any window opened. The tests set boxes and cells, press a
// button and then compare the drawing on disk with this copy, and q907.dat with the values
// expected in it.
class ToolFlow : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        folder_->CopySample();
        // Read before Show, so the copy cannot already hold a rewritten drawing.
        sample_ = *folder_->Read(L"JWC_TEMP.TXT");
    }
    std::string sample_;
};

TEST_F(ToolFlow, OkIsRefusedWithoutAnEntityKind) {
    TForm1& f = Show();
    // A valid width, so that the missing kind is the only reason left for a refusal.
    f.StringGrid1->SetCell(1, 2, u"25");
    f.StringGrid1->SetCell(4, 2, u"abc");  // not read: the kind comes first
    ui::Click(f.Button1);
    EXPECT_EQ(prompts_.messages, Messages{std::u16string(linewidth::kMsgNoKind)});
    EXPECT_EQ(prompts_.owners.at(0), f.Handle);
    EXPECT_EQ(ui::OtherWindowsOpen(f.Handle), 0);
    EXPECT_TRUE(f.Visible());
    EXPECT_FALSE(f.OKflag);
    // The cell says 25, but the refusal comes before the widths are taken over.
    EXPECT_EQ(f.JWWwid[1], -1);
    EXPECT_EQ(folder_->Read(L"JWC_TEMP.TXT"), sample_);
}

TEST_F(ToolFlow, OkIsRefusedWithoutAWidth) {
    TForm1& f = Show();
    ui::SetChecked(f.CheckBox2, true);
    // Clears all 49 rows, leaving only the two below; a negative number and a lone full-width
    // space must both count as no width.
    for (int r = 1; r <= 49; ++r) f.StringGrid1->SetCell(r, 2, u"");
    f.StringGrid1->SetCell(3, 2, u"-5");
    f.StringGrid1->SetCell(4, 2, u"　");
    ui::Click(f.Button1);
    EXPECT_EQ(prompts_.messages, Messages{std::u16string(linewidth::kMsgNoWidth)});
    EXPECT_EQ(ui::OtherWindowsOpen(f.Handle), 0);
    EXPECT_TRUE(f.Visible());
    EXPECT_FALSE(f.OKflag);
}

TEST_F(ToolFlow, OkIsRefusedForACellThatIsNoNumber) {
    TForm1& f = Show();
    ui::SetChecked(f.CheckBox1, true);
    f.StringGrid1->SetCell(1, 2, u"25");
    // Row 1 is valid, so the refusal comes from row 20 alone: widths are whole numbers.
    f.StringGrid1->SetCell(20, 2, u"2.5");
    ui::Click(f.Button1);
    EXPECT_EQ(prompts_.messages, Messages{u"線幅の指定が正しくありません：SXF 2:破線"});
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.StringGrid1->Row(), 20);
    EXPECT_EQ(f.StringGrid1->Col(), 2);
    EXPECT_EQ(GetFocus(), f.StringGrid1->Handle());
    // Row 1 was good and comes before the bad cell, yet it is not taken either: one bad cell holds
    // back the whole grid.
    EXPECT_EQ(f.JWWwid[1], -1);
}

TEST_F(ToolFlow, OkRewritesTheDrawingAsQ907CliDoes) {
    TForm1& f = Show();
    ui::SetChecked(f.CheckBox1, true);
    ui::SetChecked(f.CheckBox2, false);
    ui::SetChecked(f.CheckBox3, true);
    TStringGrid& g = *f.StringGrid1;
    g.SetCell(1, 2, u"35");
    // Spaces around a number, half or full width, are ignored, and full-width digits count: this
    // row is saved as 35 and row 19 as 50.
    g.SetCell(2, 2, u"３５ ");
    g.SetCell(19, 2, u"　50");
    g.SetCell(34, 2, u"40000");
    g.SetCell(35, 2, u"0");
    // A value still being typed counts.
    SetFocus(g.Handle());
    g.SetCurrent(3, 2);
    ui::Type(f, u"12");
    // Makes sure the 12 is still in the cell editor, so that its arrival in the settings shows
    // that OK ends the edit first.
    ASSERT_TRUE(g.Editing());
    ui::Click(f.Button1);
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_TRUE(f.OKflag);
    EXPECT_TRUE(f.Closed());
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(ui::Text(f.LabelM), linewidth::kStatusWriting);

    const std::string written = *folder_->Read(L"JWC_TEMP.TXT");
    EXPECT_EQ(written.rfind("hd\r\n", 0), 0u);
    EXPECT_NE(written, sample_);

    // The settings written at close hold what OK took.
    const std::vector<std::string> dat = SettingsLines(folder_->Read(L"q907.dat"));
    ASSERT_EQ(dat.size(), 55u);
    EXPECT_EQ(dat[2], "1");
    EXPECT_EQ(dat[3], "0");
    EXPECT_EQ(dat[4], "1");
    EXPECT_EQ(dat[5], "35");
    EXPECT_EQ(dat[6], "35");
    EXPECT_EQ(dat[7], "12");
    EXPECT_EQ(dat[23], "50");
    EXPECT_EQ(dat[38], "30000");
    EXPECT_EQ(dat[39], "0");

    // q907-cli on the original drawing with the settings the window wrote.
    folder_->Write(L"original.txt", sample_);
    // The command line tool works on a copy of the untouched drawing, since OK has already
    // rewritten JWC_TEMP.TXT. Both results must then agree byte for byte.
    ASSERT_EQ(
        RunCli({L"apply", folder_->Path(L"original.txt").wstring(), L"--settings",
                folder_->Path(L"q907.dat").wstring(), L"-o", folder_->Path(L"cli.txt").wstring()}),
        0);
    EXPECT_EQ(folder_->Read(L"cli.txt"), written);
}

TEST_F(ToolFlow, FullWidthDigitsFromTheInputMethodGiveTheirWidth) {
    // The smallest drawing that shows a change: the lw5 before the line must become lw123, the
    // width typed into row 1.
    folder_->Write(L"JWC_TEMP.TXT", "lt1\r\nlw5\r\n0 0 10 0\r\n");
    TForm1& f = Show();
    ui::SetChecked(f.CheckBox1, true);
    TStringGrid& g = *f.StringGrid1;
    SetFocus(g.Handle());
    g.SetCurrent(1, 2);
    for (char16_t c : std::u16string_view(u"１２３")) PostMessageW(g.Handle(), WM_IME_CHAR, c, 1);
    // The characters were only posted, so the queue has to be worked off before the click.
    ui::Pump(f);
    ui::Click(f.Button1);
    EXPECT_TRUE(prompts_.messages.empty());
    ASSERT_TRUE(f.Closed());
    const std::string written = folder_->Read(L"JWC_TEMP.TXT").value_or("");
    EXPECT_NE(written.find("lw123\r\n0 0 10 0\r\n"), std::string::npos) << written;
}

TEST_F(ToolFlow, CancelAndTheCloseBoxLeaveTheDrawingAndWriteTheSettings) {
    for (const bool viaCancel : {true, false}) {
        SCOPED_TRACE(viaCancel ? "Cancel" : "close box");
        // Written anew in each round, because closing the first window has overwritten it.
        folder_->Write(L"q907.dat", SettingsBytes(200, 150, false, false, false, {{3, 7}}));
        TForm1& f = Show();
        ui::SetChecked(f.CheckBox1, true);
        f.StringGrid1->SetCell(1, 2, u"25");
        SetWindowPos(f.Handle, nullptr, 230, 140, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        if (viaCancel) {
            ui::Click(f.Button2);
        } else {
            // The command Windows sends when the close box is used.
            SendMessageW(f.Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        EXPECT_TRUE(f.Closed());
        EXPECT_FALSE(f.Visible());
        EXPECT_FALSE(f.OKflag);
        EXPECT_FALSE(f.JG);
        EXPECT_EQ(folder_->Read(L"JWC_TEMP.TXT"), sample_);

        // The window's position is saved; flags and widths stay as loaded (OK never read them).
        const std::vector<std::string> dat = SettingsLines(folder_->Read(L"q907.dat"));
        ASSERT_EQ(dat.size(), 55u);
        EXPECT_EQ(dat[0], "230");
        EXPECT_EQ(dat[1], "140");
        EXPECT_EQ(dat[2], "0");
        EXPECT_EQ(dat[5], "-1");
        EXPECT_EQ(dat[7], "7");
    }
}

TEST_F(ToolFlow, CancelAfterARefusedOkSavesWhatTheRefusalTook) {
    TForm1& f = Show();
    ui::SetChecked(f.CheckBox3, true);
    // With a kind ticked and every width at -1, OK gets past the first check and fails at the
    // second.
    for (int r = 1; r <= 49; ++r) f.StringGrid1->SetCell(r, 2, u"-1");
    ui::Click(f.Button1);
    EXPECT_EQ(prompts_.messages, Messages{std::u16string(linewidth::kMsgNoWidth)});
    ui::Click(f.Button2);
    EXPECT_EQ(folder_->Read(L"JWC_TEMP.TXT"), sample_);
    const std::vector<std::string> dat = SettingsLines(folder_->Read(L"q907.dat"));
    ASSERT_EQ(dat.size(), 55u);
    EXPECT_EQ(dat[2], "0");
    // The flags were taken before the width check refused, so the later Cancel saves the tick from
    // CheckBox3.
    EXPECT_EQ(dat[4], "1");
}

TEST_F(ToolFlow, AFailedSettingsWriteKeepsThePreviousFile) {
    const std::string previous = SettingsBytes(10, 20, true, true, true, {{1, 5}});
    folder_->Write(L"q907.dat", previous);
    TForm1& f = Show();
    // Gives the form a new position to save, so that a write that went through would change the
    // file.
    SetWindowPos(f.Handle, nullptr, 300, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    textfile::testing::FailWritesAfter(8);
    f.Close();
    textfile::testing::FailWritesAfter(-1);
    EXPECT_EQ(folder_->Read(L"q907.dat"), previous);
    // The drawing and q907.dat; a partly written file left behind would make three.
    EXPECT_EQ(folder_->FileCount(), 2u);  // no stray file
}

TEST_F(ToolFlow, AMissingDrawingStillGivesAnHdFileAfterOk) {
    fs::remove(folder_->Path(L"JWC_TEMP.TXT"));
    TForm1& f = Show();
    EXPECT_EQ(ui::Text(f.CheckBox1), u"線　　　(0");
    ui::SetChecked(f.CheckBox1, true);
    // OK asks for a kind and a width even when there is no drawing to apply them to.
    f.StringGrid1->SetCell(1, 2, u"10");
    ui::Click(f.Button1);
    EXPECT_EQ(folder_->Read(L"JWC_TEMP.TXT").value_or("").rfind("hd\r\n", 0), 0u);
}
