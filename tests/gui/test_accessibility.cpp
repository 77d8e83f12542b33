// The window as a screen reader sees it through Qt's accessibility: the controls' names and
// roles, the grid's table with every text it shows and its headers, and a width set through
// the accessible cell. (Qt raises the events for the current cell and the status line itself;
// the offscreen platform delivers none to a test.)
#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "Accessibility.h"
#include "GuiFixture.h"
#include "Layout.h"
#include "LineTypes.h"
#include "StringGrid.h"
#include "Unit1.h"

namespace {

QAccessibleInterface* Of(QObject* o) {
    return QAccessible::queryAccessibleInterface(o);
}

QString Strip(QString s) {
    return s.remove(QLatin1Char('&'));
}

}  // namespace

class AccessibilityTest : public WindowTest {
    Q_OBJECT

  public:
    AccessibilityTest() : WindowTest(true) {}

  private slots:
    // Every control with its role and a name: the captions, the fill box by the words before
    // it, the grid by its heading.
    void controlsAreNamed() {
        TForm1& f = Show();
        const struct {
            QWidget* w;
            QAccessible::Role role;
            QString name;
        } cases[] = {
            {f.GroupBox1, QAccessible::Grouping, Strip(f.GroupBox1->title())},
            {f.CheckBox1, QAccessible::CheckBox, f.CheckBox1->text()},
            {f.CheckBox2, QAccessible::CheckBox, f.CheckBox2->text()},
            {f.CheckBox3, QAccessible::CheckBox, f.CheckBox3->text()},
            {f.StringGrid1, QAccessible::Table, f.Label1->text()},
            {f.Button5, QAccessible::Button, f.Button5->text()},
            {f.Edit1, QAccessible::EditableText, f.Label3->text()},
            {f.Button6, QAccessible::Button, f.Button6->text()},
            {f.Label1, QAccessible::StaticText, f.Label1->text()},
            {f.Label2, QAccessible::StaticText, f.Label2->text()},
            {f.Label3, QAccessible::StaticText, f.Label3->text()},
            {f.Button1, QAccessible::Button, Strip(f.Button1->text())},
            {f.Button2, QAccessible::Button, Strip(f.Button2->text())},
            {f.Button3, QAccessible::Button, f.Button3->text()},
            {f.Button4, QAccessible::Button, f.Button4->text()},
        };
        for (const auto& c : cases) {
            QAccessibleInterface* a = Of(c.w);
            QVERIFY(a);
            QVERIFY(!c.name.isEmpty());
            QCOMPARE(a->role(), c.role);
            QCOMPARE(a->text(QAccessible::Name), c.name);
        }
        QCOMPARE(Of(f.Edit1)->text(QAccessible::Name), Q(linewidth::a11y::kFillBoxName));
        f.Edit1->setText(QStringLiteral("120"));
        QCOMPARE(Of(f.Edit1)->text(QAccessible::Value), QStringLiteral("120"));
    }

    // The table holds every text the grid shows, with the headings as column headers, the
    // titles as row headers, and each width described by its row's title and column.
    void gridIsATableOfEveryTextItShows() {
        TForm1& f = Show();
        TStringGrid& g = *f.StringGrid1;
        QAccessibleTableInterface* table = Of(&g)->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 50);
        QCOMPARE(table->columnCount(), 3);
        for (int c = 0; c < 3; ++c)
            QCOMPARE(table->columnDescription(c), Q(linewidth::kGridHeadings[c]));
        for (int r = 0; r < 50; ++r) {
            if (r > 0) QCOMPARE(table->rowDescription(r), Q(linewidth::RowTitle(r)));
            for (int c = 0; c < 3; ++c) {
                QAccessibleInterface* cell = table->cellAt(r, c);
                QVERIFY(cell);
                QVERIFY(!g.Cell(r, c).isEmpty());
                QCOMPARE(cell->text(QAccessible::Name), g.Cell(r, c));
                // Moving across, a reader names the column and the row of the cell it reaches.
                QAccessibleTableCellInterface* at = cell->tableCellInterface();
                QVERIFY(at);
                const QList<QAccessibleInterface*> column = at->columnHeaderCells();
                QCOMPARE(column.size(), 1);
                QCOMPARE(column.front()->text(QAccessible::Name), Q(linewidth::kGridHeadings[c]));
                if (r > 0) {
                    const QList<QAccessibleInterface*> row = at->rowHeaderCells();
                    QCOMPARE(row.size(), 1);
                    QCOMPARE(row.front()->text(QAccessible::Name), Q(linewidth::RowTitle(r)));
                }
                // Only the widths take the cursor (Qt marks no cell read-only or editable).
                QCOMPARE(cell->state().focusable, r > 0 && c == 2);
                if (r > 0 && c == 2) {
                    QCOMPARE(cell->text(QAccessible::Description),
                             Q(linewidth::a11y::CellName(r, c, g.Cell(r, c).toStdU16String())));
                }
            }
        }
    }

    // A width set through the accessible cell is what typing it gives: OK writes it.
    void widthSetThroughTheCellIsWrittenByOk() {
        folder_->Write("JWC_TEMP.TXT", "lw10\r\nlt1\r\n0 0 10 0\r\nlt3\r\n0 1 10 1\r\n");
        TForm1& f = Show();
        TStringGrid& g = *f.StringGrid1;
        QAccessibleInterface* width = Of(&g)->tableInterface()->cellAt(3, 2);
        width->setText(QAccessible::Value, QStringLiteral("77"));
        QCOMPARE(g.Cell(3, 2), QStringLiteral("77"));
        QCOMPARE(width->text(QAccessible::Name), QStringLiteral("77"));

        f.CheckBox1->setChecked(true);
        f.Button1->click();
        QVERIFY(!f.isVisible());
        const QByteArray written = folder_->Read("JWC_TEMP.TXT");
        QVERIFY2(written.contains("lt3\r\nlw77\r\n0 1 10 1\r\n"), written.constData());
    }
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
