// The main window itself: its components and layout, what it shows after it is shown, the
// fill buttons, the grid's fixed cells, the keys and the window's placement.
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>
#include <memory>

#include "GuiFixture.h"
#include "Layout.h"
#include "Messages.h"
#include "ScriptedPrompts.h"
#include "StringGrid.h"
#include "Unit1.h"

namespace {

// Two lines of line type 1, a circle of 47, an arc of 62 and a line of 10 (no row).
const QByteArray kSmallDrawing =
    "lw10\r\nlt1\r\n0 0 10 0\r\n0 1 10 1\r\nlt47\r\nci 0 0 5\r\n"
    "lt62\r\nci 0 0 5 0 90 1 0\r\nlt10\r\n0 2 10 2\r\n";

namespace layout = linewidth::layout;

}  // namespace

// Checks the window against the layout constants and against small files written for each test.
// The folder starts empty, so a test writes its drawing and settings before Show(), and what the
// window then displays comes from them. The form belongs to the fixture: the reference from Show()
// is good until the next Show() or the cleanup.
class MainWindowTest : public WindowTest {
    Q_OBJECT

  public:
    // No sample drawing is copied, so a test that writes none runs the window with the drawing
    // missing.
    MainWindowTest() : WindowTest(false) {}

  private slots:
    void componentsSitWhereTheLayoutPutsThem() {
        TForm1& f = Show();
        // Every component in its container, where the design puts it, with the design's
        // caption (the check boxes and the status line get theirs when the window is shown).
        struct Place {
            // One row of the table: the widget, the container it must sit in and the design it is
            // held against. The captions are copied when the table is built, which is after
            // Show().
            QWidget* w;
            QWidget* parent;
            const layout::Component& design;
            QString caption;  // null where the design's is replaced
        };
        const Place places[] = {
            {f.Panel1, &f, layout::kPanel1, {}},
            {f.Panel2, &f, layout::kPanel2, {}},
            {f.GroupBox1, f.Panel1, layout::kGroupBox1, f.GroupBox1->title()},
            {f.CheckBox1, f.GroupBox1, layout::kCheckBox1, {}},
            {f.CheckBox2, f.GroupBox1, layout::kCheckBox2, {}},
            {f.CheckBox3, f.GroupBox1, layout::kCheckBox3, {}},
            {f.StringGrid1, f.Panel1, layout::kStringGrid1, {}},
            {f.Button5, f.Panel1, layout::kButton5, f.Button5->text()},
            {f.Edit1, f.Panel1, layout::kEdit1, f.Edit1->text()},
            {f.Button6, f.Panel1, layout::kButton6, f.Button6->text()},
            {f.Label1, f.Panel1, layout::kLabel1, f.Label1->text()},
            {f.Label2, f.Panel1, layout::kLabel2, f.Label2->text()},
            {f.Label3, f.Panel1, layout::kLabel3, f.Label3->text()},
            {f.LabelM, f.Panel1, layout::kLabelM, {}},
            {f.Button1, f.Panel2, layout::kButton1, f.Button1->text()},
            {f.Button2, f.Panel2, layout::kButton2, f.Button2->text()},
            {f.Button3, f.Panel2, layout::kButton3, f.Button3->text()},
            {f.Button4, f.Panel2, layout::kButton4, f.Button4->text()},
        };
        // geometry() is relative to the parent, so the parent is compared first: the same numbers
        // in another container would be another place on the window.
        for (const Place& p : places) {
            const layout::Place& at = p.design.at;
            QCOMPARE(p.w->parentWidget(), p.parent);
            QCOMPARE(p.w->geometry(), QRect(at.left, at.top, at.width, at.height));
            // Tests for null, not for empty: a row given {} is skipped, while a caption that is
            // empty but not null is still compared.
            if (!p.caption.isNull()) QCOMPARE(p.caption, Q(p.design.caption));
        }

        QCOMPARE(f.windowTitle(), Q(linewidth::kAppTitle));
        const QSize client(layout::kClientWidth, layout::kClientHeight);
        // size() leaves out the frame, so it can be compared with the client size. Minimum and
        // maximum equal to it mean that the user cannot resize the window.
        QCOMPARE(f.size(), client);
        QCOMPARE(f.minimumSize(), client);
        QCOMPARE(f.maximumSize(), client);
        QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(f.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(f.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!f.windowIcon().isNull());
        // The casts give the braced list a single element type, without which the loop would not
        // compile.
        for (QWidget* w : {static_cast<QWidget*>(&f), static_cast<QWidget*>(f.Panel1),
                           static_cast<QWidget*>(f.Panel2)}) {
            QCOMPARE(w->palette().color(QPalette::Window),
                     QColor(layout::kMoneyGreen.red, layout::kMoneyGreen.green,
                            layout::kMoneyGreen.blue));
            // A child widget paints its palette's window colour only with this flag set; the
            // colour alone would pass the check above and still not show on the panels.
            QVERIFY(w->autoFillBackground());
        }
        // pixelSize() is -1 for a font set in points, so this also holds the font to a size in
        // pixels, independent of the screen's resolution.
        QCOMPARE(f.font().pixelSize(), layout::kFontHeight);

        QVERIFY(f.LabelM->alignment() & Qt::AlignHCenter);
        QVERIFY(f.Button1->isDefault());
        QVERIFY(!f.Button2->isDefault());

        QCOMPARE(f.Edit1->maxLength(), layout::kEdit1MaxLength);
        QVERIFY(!f.Edit1->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(f.Edit1->text().isEmpty());

        // Made on first use, once.
        QVERIFY(f.OpenDialog2 == nullptr && f.SaveDialog2 == nullptr);
        QFileDialog* open = f.FileDialog(linewidth::SettingsDialog::Open);
        QFileDialog* save = f.FileDialog(linewidth::SettingsDialog::Save);
        QVERIFY(open != nullptr && save != nullptr && open != save);
        QCOMPARE(open, f.OpenDialog2);
        QCOMPARE(save, f.SaveDialog2);
        // Asking again must hand back the same object, not build a second dialog.
        QCOMPARE(f.FileDialog(linewidth::SettingsDialog::Open), open);
        QCOMPARE(f.OpenDialog2->windowTitle(), Q(layout::kOpenDialogTitle));
        QCOMPARE(f.SaveDialog2->windowTitle(), Q(layout::kSaveDialogTitle));
        for (QFileDialog* d : {f.OpenDialog2, f.SaveDialog2}) {
            QCOMPARE(d->nameFilters(), QStringList{Q(layout::kSetFilterText)});
            QCOMPARE(d->defaultSuffix(), Q(layout::kSetDefaultExt));
        }
        QCOMPARE(f.OpenDialog2->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(f.OpenDialog2->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(f.SaveDialog2->acceptMode(), QFileDialog::AcceptSave);
        // The option is a negative one: while it is off, the dialog asks before an existing file
        // is overwritten.
        QVERIFY(!f.SaveDialog2->testOption(QFileDialog::DontConfirmOverwrite));
    }

    void gridHasFixedHeadingsAndTwentyFourPixelRows() {
        // The expected sizes are taken from the layout constants and not from literals here.
        TForm1& f = Show();
        TStringGrid* g = f.StringGrid1;
        QCOMPARE(g->columnCount(), layout::kGridCols);
        QCOMPARE(g->rowCount(), layout::kGridRows);
        for (int c = 0; c < layout::kGridCols; ++c) {
            QCOMPARE(g->columnWidth(c), layout::kGridColWidths[static_cast<std::size_t>(c)]);
        }
        for (int r = 0; r < layout::kGridRows; ++r)
            QCOMPARE(g->rowHeight(r), layout::kGridRowHeight);
        QCOMPARE(g->selectionMode(), QAbstractItemView::ContiguousSelection);
        for (int r = 0; r < 50; ++r) {
            for (int c = 0; c < 3; ++c) {
                // A cell is fixed when it lies in a heading row or in a heading column, so one of
                // the two is enough. Fixed cells must be neither editable nor selectable, the
                // others both. item() has to return an item for each of the 150 cells, as its
                // flags are read without a null check.
                const bool fixed = r < layout::kGridFixedRows || c < layout::kGridFixedCols;
                const Qt::ItemFlags flags = g->item(r, c)->flags();
                QCOMPARE(bool(flags & Qt::ItemIsEditable), !fixed);
                QCOMPARE(bool(flags & Qt::ItemIsSelectable), !fixed);
            }
        }
    }

    // Follows Qt's focus chain once round from CheckBox1 and keeps the widgets listed in want. The
    // chain also holds widgets that are no tab stops here, such as labels and panels, and these
    // are passed over.
    void tabOrderRunsThroughTheUpperPanelFirst() {
        TForm1& f = Show();
        const QList<QWidget*> want = {f.CheckBox1, f.CheckBox2, f.CheckBox3, f.StringGrid1,
                                      f.Button5,   f.Edit1,     f.Button6,   f.Button1,
                                      f.Button2,   f.Button3,   f.Button4};
        QList<QWidget*> got;
        QWidget* w = f.CheckBox1;
        do {
            if (want.contains(w)) got << w;
            // The chain is a ring, so the walk ends on coming back to CheckBox1. The limit of 20,
            // well above the 11 wanted, ends it too if wanted widgets keep repeating without that.
            w = w->nextInFocusChain();
        } while (w != f.CheckBox1 && got.size() < 20);
        QCOMPARE(got, want);
    }

    void formShowFillsCaptionsCountsAndWidths() {
        folder_->Write("JWC_TEMP.TXT", kSmallDrawing);
        // Only rows 1 and 49 are given a width; the rest are written as -1. The 0 for row 49 shows
        // that zero is kept as a width of its own and not taken for -1.
        folder_->Write("q907.dat", SettingsBytes(120, 80, true, false, true, {{1, 35}, {49, 0}}));
        TForm1& f = Show();
        // Three lines: the two of type 1 and the one of type 10. That last one has no row in the
        // grid but still counts here, so this number can exceed the sum of the rows.
        QCOMPARE(f.CheckBox1->text(), QStringLiteral("線　　　(3"));
        QCOMPARE(f.CheckBox2->text(), QStringLiteral("全円　　(1"));
        QCOMPARE(f.CheckBox3->text(), QStringLiteral("円弧楕円(1"));
        QVERIFY(f.CheckBox1->isChecked());
        QVERIFY(!f.CheckBox2->isChecked());
        QVERIFY(f.CheckBox3->isChecked());
        QCOMPARE(f.pos(), QPoint(120, 80));
        QCOMPARE(f.LabelM->text(), QString());
        QVERIFY(!f.OKflag);
        // The settings file is looked for beside the executable path given to the form: q907 leads
        // to q907.dat in the same folder.
        QCOMPARE(f.DatFile, folder_->Dat().toStdU16String());

        TStringGrid* g = f.StringGrid1;
        // Cell takes the row first, then the column: (0, 1) is the heading of the second column.
        QCOMPARE(g->Cell(0, 0), QStringLiteral("線種"));
        QCOMPARE(g->Cell(0, 1), QStringLiteral("要素数"));
        QCOMPARE(g->Cell(0, 2), QStringLiteral("線幅"));
        QCOMPARE(g->Cell(1, 0), QStringLiteral("線種1:実線"));
        QCOMPARE(g->Cell(18, 0), QStringLiteral("倍長線種４"));
        QCOMPARE(g->Cell(34, 0), QStringLiteral("SXF USER定義線種 17"));
        QCOMPARE(g->Cell(49, 0), QStringLiteral("SXF USER定義線種 32"));
        QCOMPARE(g->Cell(1, 1), QStringLiteral("2"));
        // Rows are not numbered like line types in this range: type 47 is shown in row 34 and type
        // 62 in row 49, both 13 lower.
        QCOMPARE(g->Cell(34, 1), QStringLiteral("1"));
        QCOMPARE(g->Cell(49, 1), QStringLiteral("1"));
        QCOMPARE(g->Cell(9, 1), QStringLiteral("0"));
        QCOMPARE(g->Cell(1, 2), QStringLiteral("35"));
        QCOMPARE(g->Cell(2, 2), QStringLiteral("-1"));
        QCOMPARE(g->Cell(49, 2), QStringLiteral("0"));
    }

    // A missing drawing counts as an empty one and shows zeros, unlike one that cannot be read,
    // whose counts stay blank. With no settings file the flags are off, the widths are -1 and the
    // window goes to (50, 50).
    void withoutDrawingOrSettingsEverythingIsZeroAndDefault() {
        TForm1& f = Show();
        QCOMPARE(f.CheckBox1->text(), QStringLiteral("線　　　(0"));
        QCOMPARE(f.CheckBox2->text(), QStringLiteral("全円　　(0"));
        QCOMPARE(f.CheckBox3->text(), QStringLiteral("円弧楕円(0"));
        QVERIFY(!f.CheckBox1->isChecked() && !f.CheckBox2->isChecked() &&
                !f.CheckBox3->isChecked());
        for (int r = 1; r <= 49; ++r) {
            QCOMPARE(f.StringGrid1->Cell(r, 1), QStringLiteral("0"));
            QCOMPARE(f.StringGrid1->Cell(r, 2), QStringLiteral("-1"));
        }
        QCOMPARE(f.pos(), QPoint(50, 50));
    }

    // Each row gives the text typed in the box, the text expected afterwards in both the box and
    // the filled cells, and the rows to fill. Equal top and bottom mean that nothing is selected
    // and only the current cell counts.
    void fillButtonWritesTheSelectedRows_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");  // 0: "全選択" first
        QTest::newRow("select all, 25") << "25"
                                        << "25" << 1 << 0;
        // Above the range: 40000 is brought down to 30000, as -3 below is brought up to -1.
        QTest::newRow("rows 5-7, 40000") << "40000"
                                         << "30000" << 5 << 7;
        QTest::newRow("select all, -3") << "-3"
                                        << "-1" << 1 << 0;
        QTest::newRow("current cell only") << "12"
                                           << "12" << 10 << 10;
        QTest::newRow("not a number") << "abc"
                                      << "0" << 3 << 4;
        // Full-width digits are not read as a number, so this ends as 0, like "abc", and not as
        // 35.
        QTest::newRow("full-width digits") << "３５"
                                           << "0" << 3 << 3;
    }

    void fillButtonWritesTheSelectedRows() {
        QFETCH(QString, box);
        QFETCH(QString, shown);
        QFETCH(int, top);
        QFETCH(int, bottom);
        TForm1& f = Show();
        TStringGrid* g = f.StringGrid1;
        // Marks the count column with n1 to n49, so that a fill spilling over into it would be
        // noticed.
        for (int r = 1; r <= 49; ++r) g->SetCell(r, 1, QStringLiteral("n%1").arg(r));
        if (bottom == 0) {
            QTest::mouseClick(f.Button5, Qt::LeftButton);
            // The data's 0 was only a sign for the button; from here on the comparison needs the
            // real last row.
            bottom = 49;
        } else if (top == bottom) {
            g->clearSelection();
            // NoUpdate moves the current cell without selecting it, which leaves the selection
            // empty and makes the fill fall back on the current cell.
            g->setCurrentCell(top, 2, QItemSelectionModel::NoUpdate);
        } else {
            g->clearSelection();
            g->setRangeSelected(QTableWidgetSelectionRange(top, 2, bottom, 2), true);
        }
        f.Edit1->setText(box);
        QTest::mouseClick(f.Button6, Qt::LeftButton);
        // The box itself is rewritten with the value that was used, so the user sees the corrected
        // number.
        QCOMPARE(f.Edit1->text(), shown);
        for (int r = 1; r <= 49; ++r) {
            const bool inside = r >= top && r <= bottom;
            // With rows 5 to 7 and 40000, rows 5, 6 and 7 must hold 30000 while rows 4 and 8 still
            // hold -1.
            QCOMPARE(g->Cell(r, 2), inside ? shown : QStringLiteral("-1"));
            QCOMPARE(g->Cell(r, 1), QStringLiteral("n%1").arg(r));  // only column 2 changes
        }
    }

    void selectAllSelectsTheWholeWidthColumn() {
        TForm1& f = Show();
        QTest::mouseClick(f.Button5, Qt::LeftButton);
        const QList<QTableWidgetSelectionRange> ranges = f.StringGrid1->selectedRanges();
        // Checked before the elements are used: QCOMPARE leaves the function on failure, so
        // ranges[0] is never read from an empty list.
        QCOMPARE(ranges.size(), 1);
        QCOMPARE(ranges[0].topRow(), 1);
        QCOMPARE(ranges[0].bottomRow(), 49);
        QCOMPARE(ranges[0].leftColumn(), 2);
        QCOMPARE(ranges[0].rightColumn(), 2);
    }

    void fixedCellsTakeNeitherTheCursorNorInput() {
        TForm1& f = Show();
        TStringGrid* g = f.StringGrid1;
        f.activateWindow();
        // Without an active window focusWidget() returns null, and the editor below could not be
        // found.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        g->setFocus();
        // The corner of the editable area: Up from here leads to the heading row and Left to the
        // count column, so both keys must leave the cursor where it is.
        g->setCurrentCell(1, 2);
        QTest::keyClick(g, Qt::Key_Up);
        QCOMPARE(g->currentRow(), 1);
        QTest::keyClick(g, Qt::Key_Left);
        QCOMPARE(g->currentColumn(), 2);

        const QRect fixedCell = g->visualItemRect(g->item(3, 0));
        // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to
        // the grid around it.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, fixedCell.center());
        QCOMPARE(g->currentRow(), 1);
        QCOMPARE(g->currentColumn(), 2);

        // Typing into a width cell edits it in place.
        g->setCurrentCell(3, 2);
        // The key opens the editor and becomes its first character, replacing the old -1. The next
        // key has to go to the editor, which now has the focus, and together they give 42.
        QTest::keyClick(g, Qt::Key_4);
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != g);
        QTest::keyClicks(editor, QStringLiteral("2"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(g->Cell(3, 2), QStringLiteral("42"));
        QVERIFY(f.isVisible());  // Enter ended the editing, it did not press OK
        QVERIFY(prompts_.messages.isEmpty());
    }

    void scrolledRowsStayBelowTheHeading() {
        TForm1& f = Show();
        TStringGrid* g = f.StringGrid1;
        g->scrollToBottom();
        // Makes sure that the grid really scrolls; otherwise the check below would hold without
        // testing anything.
        QVERIFY(g->verticalScrollBar()->value() > 0);
        g->setCurrentCell(20, 2);
        g->scrollTo(g->model()->index(20, 2));
        const int top = g->visualItemRect(g->item(20, 2)).top();
        // The heading covers the top of the viewport, so a row lined up with the viewport's upper
        // edge would count as visible to Qt and yet be hidden. Its top must lie at or below the
        // heading's height.
        QVERIFY2(top >= g->rowHeight(0), qPrintable(QString::number(top)));
    }

    void headingIgnoresClicksWhileScrolled_data() {
        QTest::addColumn<int>("col");
        QTest::newRow("線種") << 0;
        QTest::newRow("要素数") << 1;
        QTest::newRow("線幅") << 2;
    }

    // The heading is drawn over the scrolled rows: a click there must not reach the row beneath.
    void headingIgnoresClicksWhileScrolled() {
        QFETCH(int, col);
        TForm1& f = Show();
        TStringGrid* g = f.StringGrid1;
        // Sets a current cell apart from the selection, so that a click which moves either of them
        // is noticed.
        g->setCurrentCell(20, 2, QItemSelectionModel::NoUpdate);
        g->verticalScrollBar()->setValue(10);
        QTest::mouseClick(f.Button5, Qt::LeftButton);
        const QList<QTableWidgetSelectionRange> selected = g->selectedRanges();
        QCOMPARE(selected.size(), 1);
        const int scrolled = g->verticalScrollBar()->value();
        QCOMPARE(scrolled, 10);

        const QPoint heading(g->columnViewportPosition(col) + g->columnWidth(col) / 2,
                             g->rowHeight(0) / 2);
        // The premise of the test: by Qt's own reckoning this point belongs to row 10. If it did
        // not, clicks that change nothing would prove nothing.
        QCOMPARE(g->indexAt(heading).row(), 10);  // the row hidden under the heading
        // Compares selection, current cell and scroll position with the state before the clicks,
        // and looks for an open editor. A failing check inside returns only from the lambda, so
        // the caller asks currentTestFailed() before it goes on.
        const auto unchanged = [&] {
            const QList<QTableWidgetSelectionRange> now = g->selectedRanges();
            QCOMPARE(now.size(), 1);
            QCOMPARE(now[0].topRow(), selected[0].topRow());
            QCOMPARE(now[0].bottomRow(), selected[0].bottomRow());
            QCOMPARE(now[0].leftColumn(), selected[0].leftColumn());
            QCOMPARE(now[0].rightColumn(), selected[0].rightColumn());
            QCOMPARE(g->currentRow(), 20);
            QCOMPARE(g->currentColumn(), 2);
            QCOMPARE(g->verticalScrollBar()->value(), scrolled);
            for (int r = 0; r < g->rowCount(); ++r) {
                QVERIFY(!g->indexWidget(g->model()->index(r, col)));
            }
            // Looks for editors a second way, by widget, whichever cell they belong to. Only
            // visible ones count, since a closed editor may live on until the event loop deletes
            // it.
            for (const QLineEdit* e : g->viewport()->findChildren<QLineEdit*>()) {
                QVERIFY(!e->isVisible());
            }
        };
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, heading);
        unchanged();
        if (QTest::currentTestFailed()) return;
        // A click on a selected cell opens its editor once the double-click time has passed.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        unchanged();
        if (QTest::currentTestFailed()) return;
        // A double click is tried separately because it can open an editor at once, without the
        // wait.
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, heading);
        unchanged();
    }

    void fillBoxTakesAtMostFiveCharacters() {
        TForm1& f = Show();
        // Typed key by key, as a user would: the first five digits stay and the 6 and 7 are
        // dropped.
        QTest::keyClicks(f.Edit1, QStringLiteral("1234567"));
        QCOMPARE(f.Edit1->text(), QStringLiteral("12345"));
    }

    void enterPressesOkAndEscapePressesCancel() {
        folder_->Write("JWC_TEMP.TXT", kSmallDrawing);
        TForm1& f = Show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.Edit1->setFocus();
        QTest::keyClick(f.Edit1, Qt::Key_Return);
        // Enter in the box presses the default button. With no settings file no kind is checked,
        // so OK only reports that and the window stays. Comparing the whole list also proves that
        // there was just one message.
        QCOMPARE(prompts_.messages, QStringList{Q(linewidth::kMsgNoKind)});
        QVERIFY(f.isVisible());

        // Escape while a cell is being edited only ends the editing.
        f.StringGrid1->setFocus();
        f.StringGrid1->setCurrentCell(2, 2);
        QTest::keyClick(f.StringGrid1, Qt::Key_7);
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != f.StringGrid1);
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(f.isVisible());
        // The 7 typed into the editor is discarded and the cell keeps its old value.
        QCOMPARE(f.StringGrid1->Cell(2, 2), QStringLiteral("-1"));

        // With no editor open the same key reaches the window and cancels it: the drawing keeps
        // its bytes, while the settings file, absent until now, is written.
        QTest::keyClick(f.StringGrid1, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        QCOMPARE(folder_->Read("JWC_TEMP.TXT"), kSmallDrawing);
        QVERIFY(QFile::exists(folder_->Dat()));
    }

    void positionOffEveryScreenMovesToFiftyFifty() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint primary = screen.topLeft();
        // Pairs of saved and expected position. right() is the last column inside the rectangle,
        // so right() + 1 is the first one off the screen: 800 on a screen 800 wide that starts at
        // 0. The fallback is counted from the primary screen's corner, which need not be (0, 0).
        const std::pair<QPoint, QPoint> cases[] = {
            {{-5000, -5000}, primary + QPoint(50, 50)},
            {{screen.right() + 1, 10}, primary + QPoint(50, 50)},
            {{screen.left() + 30, screen.top() + 40}, {screen.left() + 30, screen.top() + 40}},
            {{-400, 20}, {-400, 20}},  // the title bar partly on screen: left as it is
            {{screen.left() + 30, screen.top() - 5}, primary + QPoint(50, 50)},  // top cut off
        };
        for (const auto& [saved, want] : cases) {
            folder_->Write("q907.dat",
                           SettingsBytes(saved.x(), saved.y(), false, false, false, {}));
            // Each pass replaces the form of the pass before, so the position has to be in the
            // settings file by now.
            TForm1& f = Show();
            QCOMPARE(f.pos(), want);
            f.close();
            // Closing saves the corrected position. The first 3 bytes are the byte-order mark, and
            // the text from there to the first CR is x: a saved -5000 comes back as 50 on a screen
            // that starts at 0.
            QCOMPARE(folder_->Read("q907.dat").mid(3, 20).split('\r').first(),
                     QByteArray::number(want.x()));
        }
    }
};

// Supplies main() with an application object. The moc output has to be included after the class
// because Q_OBJECT is used in a .cpp file; without it the meta-object code would be missing when
// linking.
QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"
