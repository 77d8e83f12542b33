// The window over a drawing it cannot read (a folder of that name, which no permission lets
// even root read as a file; a read error) or cannot replace (a write that breaks off, as on a
// full disk): the user is told, the drawing stays as the host wrote it, the settings are still
// saved, and the program's status says the job was not done.
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "FileRead.h"
#include "GuiFixture.h"
#include "Messages.h"
#include "ScriptedPrompts.h"
#include "StringGrid.h"
#include "TextFile.h"
#include "Unit1.h"

class DrawingFaultsTest : public WindowTest {
    Q_OBJECT

    // After show: the reason told, nothing counted, OK unavailable; Enter and the button leave
    // the drawing alone, Cancel closes and the settings are saved.
    void ExpectRefusedAtShow(TForm1& f, const QString& reason) {
        QTRY_COMPARE(prompts_.messages.size(), 1);
        const QString m = prompts_.messages[0];
        QVERIFY2(m.contains(QDir::toNativeSeparators(folder_->Drawing())) ||
                     m.contains(folder_->Drawing()),
                 qPrintable(m));
        QVERIFY2(m.contains(reason), qPrintable(m));
        QVERIFY(m.contains(Q(linewidth::kMsgDrawingKept)));
        QCOMPARE(f.LabelM->text(), Q(linewidth::kStatusUnreadable));
        QCOMPARE(f.CheckBox1->text(), QStringLiteral("線　　　(－"));
        QCOMPARE(f.StringGrid1->Cell(1, 1), QString());
        QVERIFY(!f.Button1->isEnabled());
        QVERIFY(f.Failed);

        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QTest::keyClick(&f, Qt::Key_Return);
        QVERIFY(f.isVisible());
        QVERIFY(!f.OKflag);
        QTest::mouseClick(f.Button2, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(folder_->Lines("q907.dat").value(5), QByteArray("35"));
    }

  public:
    DrawingFaultsTest() : WindowTest(true) {}

  private slots:
    void cleanup() { textfile::testing::SetReadHook({}); }

    void folderOfThatNameAtShow() {
        folder_->Write("q907.dat", SettingsBytes(50, 50, true, true, true, {{1, 35}}));
        QVERIFY(QFile::remove(folder_->Drawing()));
        QVERIFY(QDir().mkdir(folder_->Drawing()));
        TForm1& f = Show();
        ExpectRefusedAtShow(f, QStringLiteral("フォルダー"));
        QVERIFY(QFileInfo(folder_->Drawing()).isDir());
    }

    void readErrorAtShow() {
        folder_->Write("q907.dat", SettingsBytes(50, 50, true, true, true, {{1, 35}}));
        const QByteArray before = folder_->Read("JWC_TEMP.TXT");
        // Every read of the drawing fails; the settings file reads as usual.
        textfile::testing::SetReadHook([](const std::filesystem::path& p, std::size_t) {
            return p.filename() != "JWC_TEMP.TXT";
        });
        TForm1& f = Show();
        textfile::testing::SetReadHook({});
        ExpectRefusedAtShow(f, QStringLiteral("読み取りエラー"));
        QCOMPARE(folder_->Read("JWC_TEMP.TXT"), before);
    }

    void writeBreakingOffAfterOk() {
        folder_->Write("q907.dat", SettingsBytes(50, 50, true, true, true, {{1, 35}}));
        const QByteArray before = folder_->Read("JWC_TEMP.TXT");
        TForm1& f = Show();
        QVERIFY(prompts_.messages.isEmpty());
        textfile::testing::FailWritesAfter(100);
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        textfile::testing::FailWritesAfter(-1);
        QVERIFY(!f.isVisible());
        // The failing disk keeps the settings from being saved at close too, and that is told.
        QCOMPARE(prompts_.messages.size(), 2);
        QVERIFY(prompts_.messages[0].contains(QStringLiteral("書き込めませんでした")));
        QVERIFY(prompts_.messages[0].contains(Q(linewidth::kMsgDrawingKept)));
        QVERIFY(prompts_.messages[1].contains(Q(linewidth::kMsgSettingsUnsaved)));
        QVERIFY(f.Failed);
        QCOMPARE(folder_->Read("JWC_TEMP.TXT"), before);
        QCOMPARE(QDir(folder_->Path(".")).entryList(QDir::Files).size(), 2);
    }
};

QTEST_MAIN(DrawingFaultsTest)
#include "test_drawing_faults.moc"
