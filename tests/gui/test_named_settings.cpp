// Loading and saving named settings files through the window, with the file dialogs and the
// message box answered by a script.
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "GuiFixture.h"
#include "Messages.h"
#include "ScriptedPrompts.h"
#include "StringGrid.h"
#include "TextFile.h"
#include "Unit1.h"

// Drives loading (Button3) and saving (Button4) of settings files in a real TForm1. A test first
// writes its files into folder_, then calls Show(), queues the dialog answers in prompts_ and
// clicks; an answer has to be queued before the click that uses it. The results are read back from
// the grid, the form's fields, the recorded prompts and the bytes on disk.
class NamedSettingsTest : public WindowTest {
    Q_OBJECT

  public:
    NamedSettingsTest() : WindowTest(true) {}

  private slots:
    void loadTicksTheBoxesAndFillsTheWidths_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("lower case") << "a.set";
        // Both rows must load without a message, so the extension is matched without regard to
        // case.
        QTest::newRow("mixed case") << "A.Set";
    }

    void loadTicksTheBoxesAndFillsTheWidths() {
        QFETCH(QString, name);
        // Rows left out of the list load as "-1", as row 2 shows below, while row 49 has an
        // explicit 0; no width and width 0 must stay distinct.
        folder_->Write(name, SettingsBytes(900, 700, false, true, true, {{1, 12}, {49, 0}}));
        TForm1& f = Show();
        // Taken before the load, because the file's 900 goes into Fmx but must not move the open
        // window.
        const QPoint where = f.pos();
        const QString count = f.StringGrid1->Cell(1, 1);
        prompts_.answers.push_back(folder_->Path(name));
        QTest::mouseClick(f.Button3, Qt::LeftButton);
        QCOMPARE(prompts_.dialogTitles, QStringList{QStringLiteral("保存した設定ファイルを開く")});
        QVERIFY(prompts_.messages.isEmpty());
        QVERIFY(!f.CheckBox1->isChecked());
        QVERIFY(f.CheckBox2->isChecked());
        QVERIFY(f.CheckBox3->isChecked());
        QCOMPARE(f.StringGrid1->Cell(1, 2), QStringLiteral("12"));
        QCOMPARE(f.StringGrid1->Cell(2, 2), QStringLiteral("-1"));
        QCOMPARE(f.StringGrid1->Cell(49, 2), QStringLiteral("0"));
        QCOMPARE(f.StringGrid1->Cell(1, 1), count);  // counts stay
        QCOMPARE(f.pos(), where);                    // the window does not move
        QCOMPARE(f.Fmx, 900);
        QCOMPARE(f.SetFName, QString().toStdU16String());  // line 55 of the file was empty
    }

    // The name stored inside the file wins over the path picked in the dialog: moved.set is
    // opened, yet SetFName becomes old/saved.set.
    void loadTakesTheNameStoredInTheFileAndTheDialogStartsThere() {
        // Only the folder is made. No saved.set exists in it, so the stored name is taken without
        // a file behind it.
        QVERIFY(QDir(folder_->Path(".")).mkpath("old"));
        folder_->Write("moved.set",
                       SettingsBytes(1, 2, true, false, false, {}, folder_->Path("old/saved.set")));
        TForm1& f = Show();
        prompts_.answers.push_back(folder_->Path("moved.set"));
        QTest::mouseClick(f.Button3, Qt::LeftButton);
        QCOMPARE(f.SetFName, folder_->Path("old/saved.set").toStdU16String());

        // An empty answer cancels the dialog. The click is made just to record the folder in which
        // the save dialog opens.
        prompts_.answers.push_back(QString());
        QTest::mouseClick(f.Button4, Qt::LeftButton);
        QCOMPARE(prompts_.dialogFolders.last(), QDir(folder_->Path("old")).absolutePath());
        QCOMPARE(f.SaveDialog2->windowTitle(), prompts_.dialogTitles.last());
    }

    void wrongExtensionsAreRefusedWithTheirMessages() {
        // The content is valid and differs from the window (box ticked, width 5), so reading it in
        // spite of the extension would show in the checks below.
        folder_->Write("a.txt", SettingsBytes(1, 2, true, true, true, {{1, 5}}));
        TForm1& f = Show();
        f.StringGrid1->SetCell(1, 2, QStringLiteral("44"));
        // Answers are used up in order: a.txt by the load, b.txt and noext by the two saves. A
        // name without an extension is refused too, not completed to ".set".
        prompts_.answers = {folder_->Path("a.txt"), folder_->Path("b.txt"), folder_->Path("noext")};
        QTest::mouseClick(f.Button3, Qt::LeftButton);
        QTest::mouseClick(f.Button4, Qt::LeftButton);
        QTest::mouseClick(f.Button4, Qt::LeftButton);
        QCOMPARE(prompts_.messages,
                 QStringList({Q(linewidth::kMsgLoadExt), Q(linewidth::kMsgSaveExt),
                              Q(linewidth::kMsgSaveExt)}));
        QCOMPARE(f.StringGrid1->Cell(1, 2), QStringLiteral("44"));
        QVERIFY(!f.CheckBox1->isChecked());
        QVERIFY(!QFile::exists(folder_->Path("b.txt")));
        QVERIFY(f.SetFName.empty());
    }

    void cancelledDialogsChangeNothing() {
        TForm1& f = Show();
        f.StringGrid1->SetCell(1, 2, QStringLiteral("44"));
        prompts_.answers = {QString(), QString()};
        QTest::mouseClick(f.Button3, Qt::LeftButton);
        QTest::mouseClick(f.Button4, Qt::LeftButton);
        QVERIFY(prompts_.messages.isEmpty());
        QCOMPARE(prompts_.unexpectedDialogs, 0);
        QCOMPARE(f.StringGrid1->Cell(1, 2), QStringLiteral("44"));
        // The folder still holds its one file, so a cancelled save leaves nothing behind.
        QCOMPARE(QDir(folder_->Path(".")).entryList(QDir::Files).size(), 1);
    }

    // Saving turns each cell's text into a number: empty and "-9" become -1, "40000" is capped at
    // 30000, full-width "３５" reads as 35, and "0" stays 0.
    void saveWritesCellsByTheOkRule() {
        // Must be written before Show(), which takes the position from it. 321 and 123 differ from
        // the move to (10, 10), so the saved lines tell the remembered position from the actual
        // one.
        folder_->Write("q907.dat", SettingsBytes(321, 123, false, false, false, {}));
        TForm1& f = Show();
        f.move(10, 10);
        f.CheckBox1->setChecked(true);
        f.StringGrid1->SetCell(1, 2, QString());
        f.StringGrid1->SetCell(2, 2, QStringLiteral("40000"));
        f.StringGrid1->SetCell(3, 2, QStringLiteral("３５"));
        f.StringGrid1->SetCell(4, 2, QStringLiteral("0"));
        f.StringGrid1->SetCell(5, 2, QStringLiteral("-9"));
        prompts_.answers.push_back(folder_->Path("A.Set"));
        QTest::mouseClick(f.Button4, Qt::LeftButton);
        QVERIFY(prompts_.messages.isEmpty());
        QCOMPARE(prompts_.dialogTitles, QStringList{QStringLiteral("現在の設定を保存")});

        const QByteArray bytes = folder_->Read("A.Set");
        // The file starts with the UTF-8 byte-order mark, and its last line is ended by CR LF as
        // well.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.endsWith("\r\n"));
        const QList<QByteArray> lines = folder_->Lines("A.Set");
        // 2 position lines, 3 tick boxes, 49 widths and the file name make 55. Grid row r is
        // therefore at lines[r + 4]: row 1 at lines[5], row 5 at lines[9].
        QCOMPARE(lines.size(), 55);
        QCOMPARE(lines[0], QByteArray("321"));  // the position held in memory, not the window's
        QCOMPARE(lines[1], QByteArray("123"));
        QCOMPARE(lines[2], QByteArray("1"));
        QCOMPARE(lines[5], QByteArray("-1"));  // an empty cell keeps its line type
        QCOMPARE(lines[6], QByteArray("30000"));
        QCOMPARE(lines[7], QByteArray("35"));
        QCOMPARE(lines[8], QByteArray("0"));
        QCOMPARE(lines[9], QByteArray("-1"));
        // The file records its own path, which a later load takes as SetFName.
        QCOMPARE(lines[54], folder_->Path("A.Set").toUtf8());
        QCOMPARE(f.SetFName, folder_->Path("A.Set").toStdU16String());

        // Loading it back shows what was saved: the empty cell as "-1", not as width 0.
        f.StringGrid1->SetCell(1, 2, QStringLiteral("99"));
        prompts_.answers.push_back(folder_->Path("A.Set"));
        QTest::mouseClick(f.Button3, Qt::LeftButton);
        QCOMPARE(f.StringGrid1->Cell(1, 2), QStringLiteral("-1"));
        QCOMPARE(f.StringGrid1->Cell(3, 2), QStringLiteral("35"));
    }

    // One unreadable cell stops the whole save: no file, no new SetFName, and the tick box is not
    // taken over either. The message names the line type and the cursor moves to the bad cell, row
    // 5, column 2.
    void saveRefusesACellThatIsNoNumber() {
        TForm1& f = Show();
        f.CheckBox1->setChecked(true);
        f.StringGrid1->SetCell(5, 2, QStringLiteral("1x"));
        prompts_.answers.push_back(folder_->Path("c.set"));
        QTest::mouseClick(f.Button4, Qt::LeftButton);
        QCOMPARE(prompts_.messages,
                 QStringList{QStringLiteral("線幅の指定が正しくありません：線種5:一点鎖線１")});
        QCOMPARE(f.StringGrid1->currentRow(), 5);
        QCOMPARE(f.StringGrid1->currentColumn(), 2);
        QVERIFY(!QFile::exists(folder_->Path("c.set")));
        QVERIFY(!f.JWWchk[1]);
        QVERIFY(f.SetFName.empty());
    }

    void aFailedSaveKeepsThePreviousNamedFile() {
        const QByteArray previous = SettingsBytes(1, 2, true, false, false, {{1, 5}});
        folder_->Write("keep.set", previous);
        TForm1& f = Show();
        // Makes the new content differ from the old, so that a save which got through would change
        // the file.
        f.StringGrid1->SetCell(1, 2, QStringLiteral("77"));
        prompts_.answers.push_back(folder_->Path("keep.set"));
        // Armed only now, after the test's own Write, so that the failure hits the window's save.
        textfile::testing::FailWritesAfter(4);
        QTest::mouseClick(f.Button4, Qt::LeftButton);
        // Switched off straight after the click, because a failure left armed could hit later
        // writes as well.
        textfile::testing::FailWritesAfter(-1);
        // The old bytes must be there in full, neither cut short nor mixed with new ones.
        QCOMPARE(folder_->Read("keep.set"), previous);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(NamedSettingsTest)
#include "test_named_settings.moc"
