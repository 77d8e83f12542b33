// The tool's flow through the real window: OK refused and accepted, Cancel and the close box,
// the rewritten drawing compared with the headless job, and the settings written at close.
#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "GuiFixture.h"
#include "Messages.h"
#include "ScriptedPrompts.h"
#include "Settings.h"
#include "StringGrid.h"
#include "TextFile.h"
#include "Unit1.h"
#include "WidthJob.h"

// Runs the form from Show() to its end by OK (Button1), Cancel (Button2) or close(), with prompts_
// recording the messages. What counts is the state left behind: the drawing JWC_TEMP.TXT, which an
// accepted OK rewrites in place, and q907.dat, which is written when the window closes. Files a
// test needs at the start must be in folder_ before Show().
class ToolFlowTest : public WindowTest {
    Q_OBJECT

    static QByteArray RunCli(const QStringList& args, int& exitCode) {
        QProcess p;
        p.start(QStringLiteral(Q907_BIN_DIR "/q907-cli"), args);
        // On a time-out or a failed start exitCode is left as it was. Callers set it to -1
        // beforehand, since the empty result alone looks like a run without error output.
        if (!p.waitForFinished(60000)) return {};
        exitCode = p.exitCode();
        return p.readAllStandardError();
    }

  public:
    ToolFlowTest() : WindowTest(true) {}

  private slots:
    void okIsRefusedWithoutAnEntityKind() {
        const QByteArray before = folder_->Read("JWC_TEMP.TXT");
        TForm1& f = Show();
        f.StringGrid1->SetCell(1, 2, QStringLiteral("25"));
        f.StringGrid1->SetCell(4, 2, QStringLiteral("abc"));  // not read: the kind comes first
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QCOMPARE(prompts_.messages, QStringList{Q(linewidth::kMsgNoKind)});
        QVERIFY(f.isVisible());
        QVERIFY(!f.OKflag);
        // Row 1 holds a good "25", but the refusal comes before any width is taken over.
        QCOMPARE(f.JWWwid[1], -1);
        QCOMPARE(folder_->Read("JWC_TEMP.TXT"), before);
    }

    void okIsRefusedWithoutAWidth() {
        TForm1& f = Show();
        f.CheckBox2->setChecked(true);
        // Rows 1 to 49 are the line types; row 0 is not touched. All are emptied first so that the
        // two cells set next are the only candidates for a width.
        for (int r = 1; r <= 49; ++r) f.StringGrid1->SetCell(r, 2, QString());
        f.StringGrid1->SetCell(3, 2, QStringLiteral("-5"));
        // A full-width blank counts as an empty cell, and "-5" as no width, so neither is reported
        // as a bad number.
        f.StringGrid1->SetCell(4, 2, QStringLiteral("　"));
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QCOMPARE(prompts_.messages, QStringList{Q(linewidth::kMsgNoWidth)});
        QVERIFY(f.isVisible());
        QVERIFY(!f.OKflag);
    }

    void okIsRefusedForACellThatIsNoNumber() {
        TForm1& f = Show();
        f.CheckBox1->setChecked(true);
        f.StringGrid1->SetCell(1, 2, QStringLiteral("25"));
        f.StringGrid1->SetCell(20, 2, QStringLiteral("2.5"));
        // Puts the cursor elsewhere, so that finding it on row 20 afterwards shows that the
        // refusal moved it.
        f.StringGrid1->setCurrentCell(1, 2);
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QCOMPARE(prompts_.messages,
                 QStringList{QStringLiteral("線幅の指定が正しくありません：SXF 2:破線")});
        QVERIFY(f.isVisible());
        QCOMPARE(f.StringGrid1->currentRow(), 20);
        QCOMPARE(f.StringGrid1->currentColumn(), 2);
        // Row 1 is valid and comes before the bad row, yet its 25 is not kept: the widths are
        // taken over all together or not at all.
        QCOMPARE(f.JWWwid[1], -1);
    }

    // One drawing is rewritten three ways: by the window, by linewidth::Apply and by q907-cli. The
    // outputs must agree byte for byte. The two headless runs use the q907.dat left by the window,
    // so that file must also carry everything the job needs.
    void okRewritesTheDrawingAsTheHeadlessJobDoes() {
        // Kept in memory because OK overwrites the drawing in place; the headless runs need the
        // untouched input.
        const QByteArray original = folder_->Read("JWC_TEMP.TXT");
        TForm1& f = Show();
        f.CheckBox1->setChecked(true);
        f.CheckBox2->setChecked(false);
        f.CheckBox3->setChecked(true);
        f.StringGrid1->SetCell(1, 2, QStringLiteral("35"));
        f.StringGrid1->SetCell(2, 2, QStringLiteral("３５ "));
        f.StringGrid1->SetCell(19, 2, QStringLiteral("　50"));
        f.StringGrid1->SetCell(34, 2, QStringLiteral("40000"));
        f.StringGrid1->SetCell(35, 2, QStringLiteral("0"));
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QVERIFY(prompts_.messages.isEmpty());
        QVERIFY(f.OKflag);
        // An accepted OK closes the window, which is also what writes q907.dat.
        QVERIFY(!f.isVisible());
        QCOMPARE(f.LabelM->text(), Q(linewidth::kStatusWriting));

        const QByteArray written = folder_->Read("JWC_TEMP.TXT");
        QVERIFY(written.startsWith("hd\r\n"));
        QVERIFY(written != original);

        // The settings written at close hold what OK took.
        const QList<QByteArray> dat = folder_->Lines("q907.dat");
        QCOMPARE(dat.size(), 55);
        QCOMPARE(dat[2], QByteArray("1"));
        QCOMPARE(dat[3], QByteArray("0"));
        QCOMPARE(dat[4], QByteArray("1"));
        QCOMPARE(dat[5], QByteArray("35"));
        QCOMPARE(dat[6], QByteArray("35"));
        // Row r is at dat[r + 4], after 2 position lines and 3 tick boxes: row 19 at dat[23], row
        // 34 at dat[38], where 40000 has been capped at 30000.
        QCOMPARE(dat[23], QByteArray("50"));
        QCOMPARE(dat[38], QByteArray("30000"));
        QCOMPARE(dat[39], QByteArray("0"));

        // The same job without the window, on the original drawing, with those settings:
        // through the library and through q907-cli.
        folder_->Write("original.txt", original);
        linewidth::Settings s;
        linewidth::OpenDatFile(s, folder_->Dat().toStdU16String());
        const linewidth::ApplyResult r =
            linewidth::Apply(s, folder_->Path("original.txt").toStdU16String(),
                             folder_->Path("library.txt").toStdU16String());
        QCOMPARE(int(r.status), int(linewidth::ApplyResult::Status::Written));
        QCOMPARE(folder_->Read("library.txt"), written);

        // Stays -1 when the program does not start or finish, so the comparison with 0 fails in
        // that case.
        int exitCode = -1;
        const QByteArray err = RunCli(
            {QStringLiteral("apply"), folder_->Path("original.txt"), QStringLiteral("--settings"),
             folder_->Dat(), QStringLiteral("-o"), folder_->Path("cli.txt")},
            exitCode);
        QCOMPARE(exitCode, 0);
        QVERIFY2(err.isEmpty(), err.constData());
        QCOMPARE(folder_->Read("cli.txt"), written);
    }

    void cancelAndTheCloseBoxLeaveTheDrawingAndWriteTheSettings_data() {
        QTest::addColumn<bool>("viaCancel");
        QTest::newRow("Cancel") << true;
        QTest::newRow("close box") << false;
    }

    // Cancel and the close box must have the same effect: the drawing stays as it was, while
    // q907.dat is still written.
    void cancelAndTheCloseBoxLeaveTheDrawingAndWriteTheSettings() {
        QFETCH(bool, viaCancel);
        folder_->Write("q907.dat", SettingsBytes(200, 150, false, false, false, {{3, 7}}));
        const QByteArray before = folder_->Read("JWC_TEMP.TXT");
        TForm1& f = Show();
        f.CheckBox1->setChecked(true);
        f.StringGrid1->SetCell(1, 2, QStringLiteral("25"));
        // Moved away from the loaded (200, 150), so the saved position shows whether it comes from
        // the window or from the file.
        f.move(230, 140);
        if (viaCancel) {
            QTest::mouseClick(f.Button2, Qt::LeftButton);
        } else {
            QVERIFY(f.close());
        }
        QVERIFY(!f.isVisible());
        QVERIFY(!f.OKflag);
        QCOMPARE(folder_->Read("JWC_TEMP.TXT"), before);
        QVERIFY(!f.JG);

        // The window's position is saved; flags and widths stay as loaded (OK never read them).
        const QList<QByteArray> dat = folder_->Lines("q907.dat");
        QCOMPARE(dat.size(), 55);
        QCOMPARE(dat[0], QByteArray("230"));
        QCOMPARE(dat[1], QByteArray("140"));
        // The box was ticked and row 1 set to 25 in the window, but only OK takes these over; the
        // file keeps 0 and -1, and row 3 its loaded 7.
        QCOMPARE(dat[2], QByteArray("0"));
        QCOMPARE(dat[5], QByteArray("-1"));
        QCOMPARE(dat[7], QByteArray("7"));
    }

    // A refusal for a missing width comes after the tick boxes have been read. Box 3, ticked here,
    // is therefore saved by the Cancel that follows, unlike a Cancel without an OK before it.
    void cancelAfterARefusedOkSavesWhatTheRefusalTook() {
        const QByteArray before = folder_->Read("JWC_TEMP.TXT");
        TForm1& f = Show();
        f.CheckBox3->setChecked(true);
        // "-1" is the text for no width; with it in all 49 rows, OK has nothing to apply.
        for (int r = 1; r <= 49; ++r) f.StringGrid1->SetCell(r, 2, QStringLiteral("-1"));
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QCOMPARE(prompts_.messages, QStringList{Q(linewidth::kMsgNoWidth)});
        QTest::mouseClick(f.Button2, Qt::LeftButton);
        QCOMPARE(folder_->Read("JWC_TEMP.TXT"), before);
        const QList<QByteArray> dat = folder_->Lines("q907.dat");
        QCOMPARE(dat[2], QByteArray("0"));
        QCOMPARE(dat[4], QByteArray("1"));
    }

    void aFailedSettingsWriteKeepsThePreviousFile() {
        const QByteArray previous = SettingsBytes(10, 20, true, true, true, {{1, 5}});
        folder_->Write("q907.dat", previous);
        TForm1& f = Show();
        // Without the move the new settings could equal the old ones, and the comparison below
        // would prove nothing.
        f.move(300, 300);
        textfile::testing::FailWritesAfter(8);
        f.close();
        // Must come after close(), since closing is what writes the settings.
        textfile::testing::FailWritesAfter(-1);
        QCOMPARE(folder_->Read("q907.dat"), previous);
        QCOMPARE(QDir(folder_->Path(".")).entryList(QDir::Files).size(), 2);  // no stray file
    }

    void aMissingDrawingStillGivesAnHdFileAfterOk() {
        // Removed before Show(), so the window starts without a drawing and its label shows a
        // count of 0.
        QVERIFY(QFile::remove(folder_->Drawing()));
        TForm1& f = Show();
        QCOMPARE(f.CheckBox1->text(), QStringLiteral("線　　　(0"));
        f.CheckBox1->setChecked(true);
        f.StringGrid1->SetCell(1, 2, QStringLiteral("10"));
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QVERIFY(folder_->Read("JWC_TEMP.TXT").startsWith("hd\r\n"));
    }
};

QTEST_MAIN(ToolFlowTest)
#include "test_toolflow.moc"
