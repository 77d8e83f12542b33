// Loading and saving named settings files through the native window, with the file dialogs
// and the message box answered by a script.
#include "DialogFixture.h"
#include "Messages.h"
#include "TextFile.h"

using Messages = std::vector<std::u16string>;

// Starts each test with the sample copied into the folder. The tests share one order: write the
// settings files, open the window with Show, queue the answers in prompts_, click Button3 to load
// or Button4 to save, then look at the form, the recorded prompts and the folder. An answer has to
// be queued before its click, because the checks straight after the click expect the finished
// result.
class NamedSettings : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        folder_->CopySample();
    }
};

TEST_F(NamedSettings, LoadTicksTheBoxesAndFillsTheWidths) {
    // The two spellings show that the extension is matched without regard to case.
    for (const wchar_t* name : {L"a.set", L"A.Set"}) {
        SCOPED_TRACE(Utf8(U(name)));
        // Both rounds run in one test, so the record is emptied; otherwise the second round would
        // find two dialogs and read the first one's entry.
        prompts_ = ScriptedPrompts();
        // The pairs are grid row and width. Row 2 is not listed and must show "-1", while the
        // listed 0 of row 49 stays "0": no width and width zero are different values.
        folder_->Write(name, SettingsBytes(900, 700, false, true, true, {{1, 12}, {49, 0}}));
        TForm1& f = Show();
        const POINT where = ui::WindowPos(f.Handle);
        const std::u16string count = f.StringGrid1->Cell(1, 1);
        prompts_.answers.push_back(folder_->U16(name));
        ui::Click(f.Button3);
        ASSERT_EQ(prompts_.dialogs.size(), 1u);
        EXPECT_EQ(prompts_.dialogs[0].Title, u"保存した設定ファイルを開く");
        EXPECT_FALSE(prompts_.dialogs[0].Save);
        EXPECT_TRUE(prompts_.messages.empty());
        EXPECT_FALSE(ui::Checked(f.CheckBox1));
        EXPECT_TRUE(ui::Checked(f.CheckBox2));
        EXPECT_TRUE(ui::Checked(f.CheckBox3));
        EXPECT_EQ(f.StringGrid1->Cell(1, 2), u"12");
        EXPECT_EQ(f.StringGrid1->Cell(2, 2), u"-1");
        EXPECT_EQ(f.StringGrid1->Cell(49, 2), u"0");
        EXPECT_EQ(f.StringGrid1->Cell(1, 1), count);  // counts stay
        EXPECT_EQ(ui::WindowPos(f.Handle), where);    // the window does not move
        // The position from the file reaches the form's memory although the window stays where it
        // is.
        EXPECT_EQ(f.Fmx, 900);
        EXPECT_TRUE(f.SetFName.empty());  // line 55 of the file was empty
    }
}

TEST_F(NamedSettings, LoadTakesTheNameStoredInTheFileAndTheDialogsStartThere) {
    fs::create_directories(folder_->Path(L"old"));
    // The stored name differs from the name of the opened file, so the test can tell which one the
    // form keeps. Only the directory is created; no saved.set exists in it.
    const std::u16string stored = folder_->U16(L"old\\saved.set");
    folder_->Write(L"moved.set", SettingsBytes(1, 2, true, false, false, {}, Utf8(stored)));
    TForm1& f = Show();
    prompts_.answers.push_back(folder_->U16(L"moved.set"));
    ui::Click(f.Button3);
    EXPECT_EQ(f.SetFName, stored);

    // An empty answer cancels the save dialog; what counts here is how it was opened. The stored
    // name is split after its last backslash, into the start folder "...old\" and the file name
    // "saved.set".
    prompts_.answers.push_back(std::nullopt);
    ui::Click(f.Button4);
    ASSERT_EQ(prompts_.dialogs.size(), 2u);
    EXPECT_EQ(prompts_.dialogs[1].Title, u"現在の設定を保存");
    EXPECT_TRUE(prompts_.dialogs[1].Save);
    EXPECT_EQ(prompts_.dialogs[1].InitialDir, folder_->U16(L"old\\"));
    EXPECT_EQ(prompts_.dialogs[1].FileName, u"saved.set");
}

TEST_F(NamedSettings, WrongExtensionsAreRefusedWithTheirMessages) {
    folder_->Write(L"a.txt", SettingsBytes(1, 2, true, true, true, {{1, 5}}));
    TForm1& f = Show();
    // The file holds width 5 for this row, so a 44 that survives shows that the refused load did
    // not touch the grid.
    f.StringGrid1->SetCell(1, 2, u"44");
    // The answers are used up in click order: one load, then two saves. A name with no extension
    // is refused like one with a wrong extension.
    prompts_.answers = {folder_->U16(L"a.txt"), folder_->U16(L"b.txt"), folder_->U16(L"noext")};
    ui::Click(f.Button3);
    ui::Click(f.Button4);
    ui::Click(f.Button4);
    EXPECT_EQ(prompts_.messages, (Messages{std::u16string(linewidth::kMsgLoadExt),
                                           std::u16string(linewidth::kMsgSaveExt),
                                           std::u16string(linewidth::kMsgSaveExt)}));
    EXPECT_EQ(ui::OtherWindowsOpen(f.Handle), 0);
    EXPECT_EQ(f.StringGrid1->Cell(1, 2), u"44");
    EXPECT_FALSE(ui::Checked(f.CheckBox1));
    EXPECT_FALSE(fs::exists(folder_->Path(L"b.txt")));
    EXPECT_TRUE(f.SetFName.empty());
}

TEST_F(NamedSettings, CancelledDialogsChangeNothing) {
    TForm1& f = Show();
    f.StringGrid1->SetCell(1, 2, u"44");
    prompts_.answers = {std::nullopt, std::nullopt};
    ui::Click(f.Button3);
    ui::Click(f.Button4);
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(prompts_.unexpectedDialogs, 0);
    EXPECT_EQ(f.StringGrid1->Cell(1, 2), u"44");
    // The one file is the copied sample, so neither click wrote anything.
    EXPECT_EQ(folder_->FileCount(), 1u);
}

TEST_F(NamedSettings, SaveWritesCellsByTheOkRule) {
    folder_->Write(L"q907.dat", SettingsBytes(321, 123, false, false, false, {}));
    TForm1& f = Show();
    // Moves the window away from the loaded 321, 123, so that the first two saved lines show which
    // position was taken.
    SetWindowPos(f.Handle, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ui::SetChecked(f.CheckBox1, true);
    TStringGrid& g = *f.StringGrid1;
    // One cell for each case of the rule: empty and negative give -1, 40000 is cut to 30000,
    // full-width digits are read as numbers, and 0 stays 0.
    g.SetCell(1, 2, u"");
    g.SetCell(2, 2, u"40000");
    g.SetCell(3, 2, u"３５");
    g.SetCell(4, 2, u"0");
    g.SetCell(5, 2, u"-9");
    prompts_.answers.push_back(folder_->U16(L"A.Set"));
    ui::Click(f.Button4);
    EXPECT_TRUE(prompts_.messages.empty());

    const std::string bytes = *folder_->Read(L"A.Set");
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    const std::vector<std::string> lines = SettingsLines(bytes);
    // Two lines of position, three flags, 49 widths and the file's own name make 55. Grid row r is
    // therefore at index r + 4: row 1 at 5, row 5 at 9, and the name at 54.
    ASSERT_EQ(lines.size(), 55u);
    EXPECT_EQ(lines[0], "321");  // the position held in memory, not the window's
    EXPECT_EQ(lines[1], "123");
    EXPECT_EQ(lines[2], "1");
    EXPECT_EQ(lines[5], "-1");  // an empty cell keeps its line type
    EXPECT_EQ(lines[6], "30000");
    EXPECT_EQ(lines[7], "35");
    EXPECT_EQ(lines[8], "0");
    EXPECT_EQ(lines[9], "-1");
    EXPECT_EQ(lines[54], Utf8(folder_->U16(L"A.Set")));
    EXPECT_EQ(f.SetFName, folder_->U16(L"A.Set"));

    // Loading it back shows what was saved: the empty cell as "-1", not as width 0.
    g.SetCell(1, 2, u"99");
    prompts_.answers.push_back(folder_->U16(L"A.Set"));
    ui::Click(f.Button3);
    EXPECT_EQ(g.Cell(1, 2), u"-1");
    EXPECT_EQ(g.Cell(3, 2), u"35");
}

TEST_F(NamedSettings, SaveRefusesACellThatIsNoNumber) {
    TForm1& f = Show();
    ui::SetChecked(f.CheckBox1, true);
    f.StringGrid1->SetCell(5, 2, u"1x");
    prompts_.answers.push_back(folder_->U16(L"c.set"));
    ui::Click(f.Button4);
    EXPECT_EQ(prompts_.messages, Messages{u"線幅の指定が正しくありません：線種5:一点鎖線１"});
    // The refusal also moves the grid's selection to the offending cell.
    EXPECT_EQ(f.StringGrid1->Row(), 5);
    EXPECT_EQ(f.StringGrid1->Col(), 2);
    EXPECT_FALSE(fs::exists(folder_->Path(L"c.set")));
    // The box is ticked in the window, but a refused save does not carry it over into the form's
    // own flags.
    EXPECT_FALSE(f.JWWchk[1]);
    EXPECT_TRUE(f.SetFName.empty());
}

TEST_F(NamedSettings, AFailedSaveKeepsThePreviousNamedFile) {
    const std::string previous = SettingsBytes(1, 2, true, false, false, {{1, 5}});
    folder_->Write(L"keep.set", previous);
    TForm1& f = Show();
    f.StringGrid1->SetCell(1, 2, u"77");
    prompts_.answers.push_back(folder_->U16(L"keep.set"));
    textfile::testing::FailWritesAfter(4);
    ui::Click(f.Button4);
    // Ends the forced failure at once, so that it does not reach into later writes.
    textfile::testing::FailWritesAfter(-1);
    EXPECT_EQ(folder_->Read(L"keep.set"), previous);
}
