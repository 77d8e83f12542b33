/*
 * Builds the window from the design's layout tables and joins it to the flow it inherits from
 * FormFlow. The flow reaches the controls through the nested View, which turns its UTF-16 strings
 * into Qt's and back, while button clicks travel the other way through a table of member
 * functions. The window's first show starts the flow and its close ends it, each guarded by a flag
 * so that repeated events do nothing. Modal questions go through prompts_, which is either the
 * caller's object or one the window owns.
 */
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

#include "Accessibility.h"
#include "AppIcon.h"
#include "Layout.h"
#include "LineTypes.h"
#include "Messages.h"
#include "Prompts.h"
#include "Scale.h"
#include "StringGrid.h"

using namespace linewidth;

namespace {

const QColor kMoneyGreen(layout::kMoneyGreen.red, layout::kMoneyGreen.green,
                         layout::kMoneyGreen.blue);

// QChar and char16_t have the same size, so the text is read in place and then copied into the
// result. The length is passed along, so s needs no terminating null.
QString Q(std::u16string_view s) {
    return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

std::u16string U(const QString& s) {
    return s.toStdU16String();
}

QRect R(const layout::Place& p) {
    return {p.left, p.top, p.width, p.height};
}

// Tahoma where it is installed; otherwise a sans serif that has the Japanese captions.
QFont WindowFont() {
    // The first installed name wins. If neither is there, the family stays the application's
    // default and the style hint guides the substitute.
    const QStringList families = QFontDatabase::families();
    QFont font;
    for (std::string_view name : {layout::kFontFace, std::string_view("Noto Sans CJK JP")}) {
        const QString family =
            QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        if (families.contains(family)) {
            font.setFamily(family);
            break;
        }
    }
    font.setStyleHint(QFont::SansSerif);
    // A pixel height, not a point size: the controls sit at fixed pixel places, and text sized in
    // points would grow or shrink against them with the screen's resolution.
    font.setPixelSize(layout::kFontHeight);
    return font;
}

void PaintGreen(QWidget* w) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, kMoneyGreen);
    w->setPalette(pal);
    // A child widget doesn't paint its Window colour unless told to; without this the palette
    // change wouldn't show on a panel.
    w->setAutoFillBackground(true);
}

// A widget of the design's component c, in its place.
template <class W>
W* Placed(W* w, const layout::Component& c) {
    // The place is relative to the parent, so the widget must be constructed with its parent
    // already given. The same pointer comes back in its own type, which lets a control be made,
    // placed and stored in one expression.
    w->setObjectName(QString::fromLatin1(c.name.data(), static_cast<qsizetype>(c.name.size())));
    w->setGeometry(R(c.at));
    return w;
}

QFrame* MakePanel(QWidget* parent, const layout::Component& c) {
    auto* panel = Placed(new QFrame(parent), c);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    PaintGreen(panel);
    return panel;
}

QPushButton* MakeButton(QWidget* parent, const layout::Component& c) {
    auto* b = Placed(new QPushButton(Q(c.caption), parent), c);
    // As on the host's desktop, Enter presses the button that has the focus.
    b->setAutoDefault(true);
    return b;
}

QLabel* MakeLabel(QWidget* parent, const layout::Component& c) {
    return Placed(new QLabel(Q(c.caption), parent), c);
}

QCheckBox* MakeCheckBox(QWidget* parent, const layout::Component& c) {
    return Placed(new QCheckBox(Q(c.caption), parent), c);
}

QFileDialog* MakeFileDialog(QWidget* parent, std::u16string_view title, bool save) {
    auto* d = new QFileDialog(parent, Q(title));
    d->setNameFilter(Q(layout::kSetFilterText));
    d->setDefaultSuffix(Q(layout::kSetDefaultExt));
    d->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open: the file must exist. Save: an existing file is replaced only after asking, which
    // the save dialog does by default.
    d->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    d->setSizeGripEnabled(true);
    return d;
}

}  // namespace

class TForm1::View final : public FormView {
  public:
    // Runs while the bases of TForm1 are still being built, when no control exists yet. It may
    // therefore only keep the reference; the control pointers are read at each later call.
    explicit View(TForm1& form) : f_(form) {}

    void SetCell(int32_t row, int32_t col, std::u16string_view text) override {
        f_.StringGrid1->SetCell(row, col, Q(text));
    }
    std::u16string Cell(int32_t row, int32_t col) const override {
        return U(f_.StringGrid1->Cell(row, col));
    }
    void CommitEdit() override { f_.StringGrid1->CommitEdit(); }
    void SetCurrentCell(int32_t row, int32_t col, bool focus) override {
        f_.StringGrid1->setCurrentCell(row, col);
        if (focus) f_.StringGrid1->setFocus();
    }
    std::pair<int32_t, int32_t> SelectedRows() const override {
        return f_.StringGrid1->SelectedRows();
    }
    void SelectCells(int32_t top, int32_t left, int32_t bottom, int32_t right) override {
        // setRangeSelected adds to what is selected, so the old block must go first. The bounds
        // are inclusive: top 3, bottom 5 and left and right both 2 select three cells. The current
        // cell isn't moved.
        f_.StringGrid1->clearSelection();
        f_.StringGrid1->setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right),
                                         true);
    }

    bool Ticked(int kind) const override { return Box(kind)->isChecked(); }
    void SetTicked(int kind, bool ticked) override { Box(kind)->setChecked(ticked); }
    void SetKindCaption(int kind, std::u16string_view text) override {
        Box(kind)->setText(Q(text));
    }

    std::u16string FillText() const override { return U(f_.Edit1->text()); }
    void SetFillText(std::u16string_view text) override { f_.Edit1->setText(Q(text)); }

    void SetStatus(std::u16string_view text) override {
        f_.LabelM->setText(Q(text));
        // Paints at once instead of waiting for the event loop, so the text is seen even while a
        // handler is still busy.
        f_.LabelM->repaint();
    }
    void SetOkEnabled(bool enabled) override { f_.Button1->setEnabled(enabled); }
    void Tell(std::u16string_view text) override { f_.prompts_->Message(&f_, Q(text)); }
    std::optional<std::u16string> ChooseFile(SettingsDialog which, std::u16string_view folder,
                                             std::u16string_view name) override {
        QFileDialog* d = f_.FileDialog(which);
        // The dialogs are kept between uses. When both strings are empty nothing is set, and the
        // dialog stays in the folder where it was last left; when either is given, both are
        // applied.
        if (!folder.empty() || !name.empty()) {
            d->setDirectory(Q(folder));
            d->selectFile(Q(name));
        }
        const std::optional<QString> chosen = f_.prompts_->ChooseFile(*d);
        if (!chosen) return std::nullopt;
        return U(*chosen);
    }

    int32_t FrameWidth() const override { return f_.frameGeometry().width(); }
    // Qt gives sizes in its own device-independent pixels, which are the 96-DPI design's.
    int32_t Dpi() const override { return kDesignDpi; }
    std::vector<ScreenRect> WorkAreas() const override {
        std::vector<ScreenRect> areas;
        const QScreen* primary = QGuiApplication::primaryScreen();
        auto note = [&areas](const QScreen* s) {
            const QRect g = s->availableGeometry();
            areas.push_back({g.x(), g.y(), g.width(), g.height()});
        };
        // The primary screen always comes first: with screens A, B and C and B the primary, the
        // list is B, A, C. The loop skips it so that it isn't listed twice. With no screen at all
        // the list is empty.
        if (primary) note(primary);
        for (const QScreen* s : QGuiApplication::screens()) {
            if (s != primary) note(s);
        }
        return areas;
    }
    // For a top-level window move, x and y all refer to the corner of the outer frame, so a
    // position read by Position can be given back here without drifting by the title bar's height.
    void MoveTo(Point at) override { f_.move(at.x, at.y); }
    Point Position() const override { return {f_.x(), f_.y()}; }
    // Goes through closeEvent, so the flow's FormClose runs on this path as well as when the user
    // closes the window.
    void CloseWindow() override { f_.close(); }

  private:
    // kind must be 1, 2 or 3; nothing here checks it. The empty slot 0 makes the index equal to
    // the check box's number, so kind 2 gives CheckBox2.
    QCheckBox* Box(int kind) const {
        const std::array<QCheckBox*, 4> boxes = {nullptr, f_.CheckBox1, f_.CheckBox2, f_.CheckBox3};
        return boxes[static_cast<std::size_t>(kind)];
    }

    TForm1& f_;
};

// The flags list the title bar's parts one by one, which leaves out the maximise button, as the
// size is fixed. FormFlow receives its View before any control is made, so the view can't be used
// until the body below has run. ownPrompts_ is declared before prompts_ and so is ready when
// prompts_ takes its pointer; a caller's own prompts object isn't owned and must outlive the
// window.
TForm1::TForm1(const QString& exePath, Prompts* prompts, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      FormFlow(std::make_unique<View>(*this), U(exePath)),
      ownPrompts_(prompts ? nullptr : std::make_unique<ModalPrompts>()),
      prompts_(prompts ? prompts : ownPrompts_.get()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Q(kAppTitle));
    setWindowIcon(MakeAppIcon());
    setFixedSize(layout::kClientWidth, layout::kClientHeight);
    setFont(WindowFont());
    PaintGreen(this);

    Panel1 = MakePanel(this, layout::kPanel1);
    Panel2 = MakePanel(this, layout::kPanel2);

    GroupBox1 = Placed(new QGroupBox(Q(layout::kGroupBox1.caption), Panel1), layout::kGroupBox1);
    CheckBox1 = MakeCheckBox(GroupBox1, layout::kCheckBox1);
    CheckBox2 = MakeCheckBox(GroupBox1, layout::kCheckBox2);
    CheckBox3 = MakeCheckBox(GroupBox1, layout::kCheckBox3);

    StringGrid1 = Placed(new TStringGrid(layout::kGridRows, layout::kGridCols,
                                         layout::kGridFixedRows, layout::kGridFixedCols, Panel1),
                         layout::kStringGrid1);
    for (int c = 0; c < layout::kGridCols; ++c) {
        StringGrid1->setColumnWidth(c, layout::kGridColWidths[static_cast<std::size_t>(c)]);
    }
    StringGrid1->verticalHeader()->setDefaultSectionSize(layout::kGridRowHeight);
    for (int r = 0; r < layout::kGridRows; ++r)
        StringGrid1->setRowHeight(r, layout::kGridRowHeight);
    StringGrid1->setShowGrid(true);
    // One unbroken block of cells, which a single first and last row, as SelectedRows returns, can
    // describe.
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Tab leaves the grid for the next control in the order set below, instead of stepping from
    // cell to cell.
    StringGrid1->setTabKeyNavigation(false);
    // A screen reader's view: the grid named by its heading, the hidden headers giving the
    // table's column headings and row titles, each width described by its row and column.
    StringGrid1->setAccessibleName(Q(a11y::kGridName));
    QStringList headings, titles;
    for (std::u16string_view h : kGridHeadings) headings << Q(h);
    for (int r = 0; r < layout::kGridRows; ++r) {
        titles << Q(RowTitle(r));
        if (r >= layout::kGridFixedRows) {
            // item() returns null for a cell that has no item, so the grid must have its width
            // cells' items by now. The fixed heading rows are skipped.
            StringGrid1->item(r, layout::kWidthCol)
                ->setData(Qt::AccessibleDescriptionRole,
                          Q(a11y::CellName(r, layout::kWidthCol, {})));
        }
    }
    StringGrid1->setHorizontalHeaderLabels(headings);
    StringGrid1->setVerticalHeaderLabels(titles);

    Button5 = MakeButton(Panel1, layout::kButton5);
    Edit1 = Placed(new QLineEdit(Panel1), layout::kEdit1);
    Edit1->setMaxLength(layout::kEdit1MaxLength);
    // Keys go straight into the box, with no input method composing them first.
    Edit1->setAttribute(Qt::WA_InputMethodEnabled, false);
    Edit1->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhPreferNumbers);
    Edit1->setAccessibleName(Q(a11y::kFillBoxName));
    Button6 = MakeButton(Panel1, layout::kButton6);
    Label1 = MakeLabel(Panel1, layout::kLabel1);
    Label2 = MakeLabel(Panel1, layout::kLabel2);
    Label3 = MakeLabel(Panel1, layout::kLabel3);
    LabelM = MakeLabel(Panel1, layout::kLabelM);
    LabelM->setAlignment(Qt::AlignCenter);

    Button1 = MakeButton(Panel2, layout::kButton1);
    // Marks the button as the default one. Outside a QDialog that doesn't make Enter press it from
    // other controls; keyPressEvent does.
    Button1->setDefault(true);
    Button2 = MakeButton(Panel2, layout::kButton2);
    Button3 = MakeButton(Panel2, layout::kButton3);
    Button4 = MakeButton(Panel2, layout::kButton4);

    // Tab order: the upper panel first, the button panel last.
    const QList<QWidget*> order = {CheckBox1, CheckBox2, CheckBox3, StringGrid1, Button5, Edit1,
                                   Button6,   Button1,   Button2,   Button3,     Button4};
    // Each call puts the second widget right after the first, so the pairs must be linked in
    // ascending order. The eleven controls give ten calls.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    CheckBox1->setFocus();

    const std::pair<QPushButton*, void (FormFlow::*)()> handlers[] = {
        {Button1, &FormFlow::Button1Click}, {Button2, &FormFlow::Button2Click},
        {Button3, &FormFlow::Button3Click}, {Button4, &FormFlow::Button4Click},
        {Button5, &FormFlow::Button5Click}, {Button6, &FormFlow::Button6Click},
    };
    for (const auto& [button, handler] : handlers) {
        // h copies the member pointer into the lambda, because the array is gone by the time a
        // button is clicked. With this as the context object, the connection ends with the window.
        connect(button, &QPushButton::clicked, this, [this, h = handler] { (this->*h)(); });
    }
}

// Defined here, where Prompts is a complete type: the header only declares it, and unique_ptr
// needs the full class to delete it.
TForm1::~TForm1() = default;

// Returns the same dialog at every call for the same purpose. The window is its parent and deletes
// it, so callers must not.
QFileDialog* TForm1::FileDialog(SettingsDialog which) {
    if (which == SettingsDialog::Open) {
        if (OpenDialog2 == nullptr) {
            OpenDialog2 = MakeFileDialog(this, layout::kOpenDialogTitle, false);
        }
        return OpenDialog2;
    }
    if (SaveDialog2 == nullptr) SaveDialog2 = MakeFileDialog(this, layout::kSaveDialogTitle, true);
    return SaveDialog2;
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored, and must not start the flow again. shown_ covers a later hide and show by the
    // program, and is set before FormShow so that a nested show event can't repeat it.
    if (!shown_ && !event->spontaneous()) {
        shown_ = true;
        FormShow();
        // Told once the window is on the screen, over it.
        QMetaObject::invokeMethod(
            this, [this] { FormShown(); }, Qt::QueuedConnection);
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A window that was never shown has no started flow to end. closed_ is set before the call, so
    // a second close arriving during FormClose doesn't run it again. The event is accepted in
    // every case: the flow can't refuse to close.
    if (shown_ && !closed_) {
        closed_ = true;
        FormClose();
    }
    event->accept();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // Keys that no control took: Enter is OK, Escape is Cancel.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    // The keypad's Enter carries KeypadModifier, which was masked out above so that both Enter
    // keys match. With another modifier, as in Ctrl+Enter, the key goes on to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        mods == Qt::NoModifier) {
        // click() does nothing on a disabled button, so Enter has no effect while SetOkEnabled has
        // turned OK off.
        Button1->click();
        return;
    }
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        Button2->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
