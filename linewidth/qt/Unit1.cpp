#include "Unit1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "AppIcon.h"
#include "LineTypes.h"
#include "Messages.h"
#include "MyFunc.h"
#include "Prompts.h"
#include "Scale.h"
#include "StringGrid.h"
#include "ToolFlow.h"
#include "WidthCells.h"
#include "WidthJob.h"
#include "WindowPlace.h"

using namespace linewidth;

namespace {

const QColor kMoneyGreen(192, 220, 192);
const QString kSetFilter = QStringLiteral("設定ファイル(*.set)");

QString Q(std::u16string_view s) {
    return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

std::u16string U(const QString& s) {
    return s.toStdU16String();
}

// Tahoma where it is installed; otherwise a sans serif that has the Japanese captions.
QFont WindowFont() {
    const QStringList families = QFontDatabase::families();
    QFont font;
    for (const char* name : {"Tahoma", "Noto Sans CJK JP"}) {
        if (families.contains(QString::fromLatin1(name))) {
            font.setFamily(QString::fromLatin1(name));
            break;
        }
    }
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    return font;
}

void PaintGreen(QWidget* w) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, kMoneyGreen);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

QFrame* MakePanel(QWidget* parent, const QRect& geometry) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setGeometry(geometry);
    PaintGreen(panel);
    return panel;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, const QRect& geometry) {
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(geometry);
    // As on the host's desktop, Enter presses the button that has the focus.
    b->setAutoDefault(true);
    return b;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(geometry);
    return l;
}

QCheckBox* MakeCheckBox(QWidget* parent, const QString& caption, const QRect& geometry) {
    auto* c = new QCheckBox(caption, parent);
    c->setGeometry(geometry);
    return c;
}

QFileDialog* MakeFileDialog(QWidget* parent, const QString& title, bool save) {
    auto* d = new QFileDialog(parent, title);
    d->setNameFilter(kSetFilter);
    d->setDefaultSuffix(QStringLiteral("set"));
    d->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open: the file must exist. Save: an existing file is replaced only after asking, which
    // the save dialog does by default.
    d->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    d->setSizeGripEnabled(true);
    return d;
}

}  // namespace

TForm1::TForm1(const QString& exePath, Prompts* prompts, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      exePath_(exePath),
      ownPrompts_(prompts ? nullptr : std::make_unique<ModalPrompts>()),
      prompts_(prompts ? prompts : ownPrompts_.get()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Q(kAppTitle));
    setWindowIcon(MakeAppIcon());
    setFixedSize(470, 355);
    setFont(WindowFont());
    PaintGreen(this);

    Panel1 = MakePanel(this, QRect(0, 0, 470, 314));
    Panel2 = MakePanel(this, QRect(0, 314, 470, 41));

    GroupBox1 = new QGroupBox(QStringLiteral("対象図形(&E)"), Panel1);
    GroupBox1->setGeometry(8, 8, 138, 97);
    CheckBox1 = MakeCheckBox(GroupBox1, QStringLiteral("線"), QRect(12, 25, 123, 17));
    CheckBox2 = MakeCheckBox(GroupBox1, QStringLiteral("全円"), QRect(12, 49, 123, 17));
    CheckBox3 = MakeCheckBox(GroupBox1, QStringLiteral("円弧楕円"), QRect(12, 72, 123, 17));

    StringGrid1 = new TStringGrid(kRows + 1, 3, 1, 2, Panel1);
    StringGrid1->setGeometry(152, 24, 313, 209);
    StringGrid1->setColumnWidth(0, 164);
    StringGrid1->setColumnWidth(1, 61);
    StringGrid1->setColumnWidth(2, 59);
    StringGrid1->verticalHeader()->setDefaultSectionSize(24);
    for (int r = 0; r <= kRows; ++r) StringGrid1->setRowHeight(r, 24);
    StringGrid1->setShowGrid(true);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    StringGrid1->setTabKeyNavigation(false);

    Button5 = MakeButton(Panel1, QStringLiteral("全選択"), QRect(152, 262, 78, 33));
    Edit1 = new QLineEdit(Panel1);
    Edit1->setGeometry(329, 262, 49, 33);
    Edit1->setMaxLength(5);
    Edit1->setAttribute(Qt::WA_InputMethodEnabled, false);
    Edit1->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhPreferNumbers);
    Button6 = MakeButton(Panel1, QStringLiteral("へ変更"), QRect(384, 262, 65, 33));
    Label1 = MakeLabel(Panel1, QStringLiteral("線幅設定　（1/100mm単位で指定）"),
                       QRect(152, 8, 213, 16));
    Label2 = MakeLabel(Panel1, QStringLiteral("※未入力状態/負値指定時は”変更しない”"),
                       QRect(152, 240, 259, 16));
    Label3 = MakeLabel(Panel1, QStringLiteral("選択したものを"), QRect(236, 269, 87, 16));
    LabelM = MakeLabel(Panel1, QStringLiteral("LabelM"), QRect(1, 297, 468, 16));
    LabelM->setAlignment(Qt::AlignCenter);

    Button1 = MakeButton(Panel2, QStringLiteral("ＯＫ (&Y)"), QRect(4, 4, 85, 35));
    Button1->setDefault(true);
    Button2 = MakeButton(Panel2, QStringLiteral("キャンセル (&N)"), QRect(100, 4, 130, 35));
    Button3 = MakeButton(Panel2, QStringLiteral("設定呼出"), QRect(264, 4, 90, 35));
    Button4 = MakeButton(Panel2, QStringLiteral("設定保存"), QRect(360, 4, 89, 35));

    OpenDialog2 = MakeFileDialog(this, QStringLiteral("保存した設定ファイルを開く"), false);
    SaveDialog2 = MakeFileDialog(this, QStringLiteral("現在の設定を保存"), true);

    // Tab order: the upper panel first, the button panel last.
    const QList<QWidget*> order = {CheckBox1, CheckBox2, CheckBox3, StringGrid1, Button5, Edit1,
                                   Button6,   Button1,   Button2,   Button3,     Button4};
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    CheckBox1->setFocus();

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
}

TForm1::~TForm1() = default;

void TForm1::OpenDatFile(const std::u16string& path) {
    linewidth::OpenDatFile(*this, path);
}

void TForm1::SaveDatFile(const std::u16string& path) {
    linewidth::SaveDatFile(*this, path);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shown_ && !event->spontaneous()) {
        shown_ = true;
        FormShow();
        // Told once the window is on the screen, over it.
        if (!drawing_.message.empty()) {
            QMetaObject::invokeMethod(
                this, [this] { Tell(drawing_.message); }, Qt::QueuedConnection);
        }
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (shown_ && !closed_) {
        closed_ = true;
        FormClose();
    }
    event->accept();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // Keys that no control took: Enter is OK, Escape is Cancel.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        mods == Qt::NoModifier) {
        Button1->click();
        return;
    }
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        Button2->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::FormShow() {
    ExeDir = FolderPart(U(exePath_));
    DatFile = DatFilePath(U(exePath_));
    OpenDatFile(DatFile);

    // The work areas (each screen less its task bars), the primary one first. Qt gives sizes
    // in its own device-independent pixels, which are the 96-DPI design's.
    std::vector<ScreenRect> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    auto note = [&areas](const QScreen* s) {
        const QRect g = s->availableGeometry();
        areas.push_back({g.x(), g.y(), g.width(), g.height()});
    };
    if (primary) note(primary);
    for (const QScreen* s : QGuiApplication::screens()) {
        if (s != primary) note(s);
    }
    const Point at = PlaceWindow(Fmx, Fmy, frameGeometry().width(), kDesignDpi, areas);
    move(at.x, at.y);

    OKflag = false;
    JG = std::make_unique<TJGdata>();
    drawing_ = ReadDrawing(*JG, ExeDir + u"JWC_TEMP.TXT");
    LabelM->setText(Q(drawing_.status));
    Failed = !drawing_.usable;
    // A drawing that cannot be read is never rewritten: OK stays unavailable.
    Button1->setEnabled(drawing_.usable);

    CheckBox1->setText(Q(drawing_.captions[kKindLines]));
    CheckBox2->setText(Q(drawing_.captions[kKindCircles]));
    CheckBox3->setText(Q(drawing_.captions[kKindArcs]));
    CountEntLtp();

    for (int col = 0; col < 3; ++col) StringGrid1->SetCell(0, col, Q(kGridHeadings[col]));
    for (int32_t row = 1; row <= kRows; ++row) {
        StringGrid1->SetCell(row, 0, Q(RowTitle(row)));
        StringGrid1->SetCell(row, 1, Q(drawing_.countTexts[static_cast<std::size_t>(row)]));
    }
    ShowFlagsAndWidths();
    StringGrid1->setCurrentCell(1, 2);
}

void TForm1::CountEntLtp() {
    JWWnum = drawing_.counts;
}

void TForm1::FormClose() {
    if (OKflag) RunGaibuProc();
    JG.reset();
    Fmx = x();
    Fmy = y();
    SaveDatFile(DatFile);
}

void TForm1::RunGaibuProc() {
    LabelM->setText(Q(kStatusApplying));
    LabelM->repaint();
    const std::u16string file = ExeDir + u"JWC_TEMP.TXT";
    const bool written = WriteWithWidths(*JG, *this, file, [this] {
        LabelM->setText(Q(kStatusWriting));
        LabelM->repaint();
    });
    if (!written) {
        Failed = true;
        Tell(UnwrittenMessage(file));
    }
}

void TForm1::Button1Click() {
    if (!drawing_.usable) return;
    StringGrid1->CommitEdit();
    const Verdict v = TakeOk(*this, TickedKinds(), WidthCells());
    if (!v.accepted) {
        if (v.badRow != 0) SelectWidthCell(v.badRow);
        Tell(v.message);
        return;
    }
    OKflag = true;
    close();
}

void TForm1::Button2Click() {
    OKflag = false;
    close();
}

void TForm1::Button3Click() {
    if (!SetFName.empty()) {
        OpenDialog2->setDirectory(Q(FolderPart(SetFName)));
        OpenDialog2->selectFile(Q(NamePart(SetFName)));
    }
    const std::optional<QString> chosen = prompts_->ChooseFile(*OpenDialog2);
    if (!chosen) return;
    const std::u16string path = U(*chosen);
    if (!HasSetExtension(path)) {
        Tell(kMsgLoadExt);
        return;
    }
    LoadNamed(*this, path);
    ShowFlagsAndWidths();
}

void TForm1::Button4Click() {
    if (!SetFName.empty()) {
        SaveDialog2->setDirectory(Q(FolderPart(SetFName)));
        SaveDialog2->selectFile(Q(NamePart(SetFName)));
    }
    const std::optional<QString> chosen = prompts_->ChooseFile(*SaveDialog2);
    if (!chosen) return;
    const std::u16string path = U(*chosen);
    if (!HasSetExtension(path)) {
        Tell(kMsgSaveExt);
        return;
    }
    StringGrid1->CommitEdit();
    const Verdict v = SaveNamed(*this, TickedKinds(), WidthCells(), path);
    if (!v.accepted) {
        SelectWidthCell(v.badRow);
        Tell(v.message);
    }
}

void TForm1::Button5Click() {
    StringGrid1->clearSelection();
    StringGrid1->setRangeSelected(
        QTableWidgetSelectionRange(StringGrid1->FixedRows(), StringGrid1->FixedCols(),
                                   StringGrid1->rowCount() - 1, StringGrid1->columnCount() - 1),
        true);
}

void TForm1::Button6Click() {
    const int32_t v = FillValue(U(Edit1->text()));
    const QString text = Q(IntToTxt(v));
    Edit1->setText(text);
    const auto [top, bottom] = StringGrid1->SelectedRows();
    const RowSpan rows = WidthRowsOf(top, bottom);
    for (int32_t row = rows.first; row <= rows.last; ++row) StringGrid1->SetCell(row, 2, text);
}

void TForm1::ShowFlagsAndWidths() {
    CheckBox1->setChecked(JWWchk[kKindLines]);
    CheckBox2->setChecked(JWWchk[kKindCircles]);
    CheckBox3->setChecked(JWWchk[kKindArcs]);
    for (int32_t row = 1; row <= kRows; ++row) {
        StringGrid1->SetCell(row, 2, Q(IntToTxt(JWWwid[static_cast<std::size_t>(row)])));
    }
}

KindFlags TForm1::TickedKinds() const {
    return {false, CheckBox1->isChecked(), CheckBox2->isChecked(), CheckBox3->isChecked()};
}

RowTexts TForm1::WidthCells() const {
    RowTexts cells;
    for (int32_t row = 1; row <= kRows; ++row) {
        cells[static_cast<std::size_t>(row)] = U(StringGrid1->Cell(row, 2));
    }
    return cells;
}

void TForm1::SelectWidthCell(int32_t row) {
    StringGrid1->setCurrentCell(row, 2);
    StringGrid1->setFocus();
}

void TForm1::Tell(std::u16string_view text) {
    prompts_->Message(this, Q(text));
}
