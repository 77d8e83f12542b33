/*
 * Keeps the headings in place by showing one item model in two views: the grid itself, which
 * scrolls and edits, and a second view on top that shows just the fixed rows. Signals pass row
 * heights, column widths and sideways scrolling from the grid to the heading, so these are to be
 * set on the grid. The mouse, keyboard and scrolling overrides keep the user from picking a fixed
 * cell and bring a cell that lies beneath the heading into sight.
 */
#include "StringGrid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

TStringGrid::TStringGrid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent)
    : QTableWidget(rows, cols, parent),
      fixedRows_(fixedRows),
      fixedCols_(fixedCols),
      heading_(new QTableView(this)) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Lets a row be lower than the style's usual minimum; the heading gets the same setting, or
    // the heights of the two views could differ.
    verticalHeader()->setMinimumSectionSize(1);
    // The scroll bar then counts whole rows, which scrollTo relies on when it compares the bar's
    // value with row numbers.
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    const QColor fixedColour = palette().color(QPalette::Button);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // Every cell gets its item here, since SetCell skips a cell without one; the table
            // owns the items.
            auto* item = new QTableWidgetItem;
            if (IsFixed(r, c)) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(fixedColour);
            } else {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            }
            setItem(r, c, item);
        }
    }

    // The heading rows are a second view of the same cells laid over the top of this one.
    // Mouse clicks pass through it to this view, which ignores them by their position: once
    // the grid is scrolled, the cells beneath the heading are ordinary rows.
    heading_->setModel(model());
    heading_->horizontalHeader()->hide();
    heading_->verticalHeader()->hide();
    heading_->verticalHeader()->setMinimumSectionSize(1);
    heading_->setFrameShape(QFrame::NoFrame);
    heading_->setFocusPolicy(Qt::NoFocus);
    heading_->setSelectionMode(NoSelection);
    heading_->setEditTriggers(NoEditTriggers);
    heading_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    heading_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    heading_->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (int r = fixedRows; r < rows; ++r) heading_->setRowHidden(r, true);
    heading_->setVisible(fixedRows > 0);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int col, int, int size) { heading_->setColumnWidth(col, size); });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int size) {
        if (row < fixedRows_) {
            heading_->setRowHeight(row, size);
            PlaceHeading();
        }
    });
    // Even without a visible scroll bar the grid can move sideways to show a cell, and the heading
    // has to follow.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, heading_->horizontalScrollBar(),
            &QScrollBar::setValue);
}

QString TStringGrid::Cell(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void TStringGrid::SetCell(int row, int col, const QString& text) {
    if (QTableWidgetItem* it = item(row, col)) it->setText(text);
}

void TStringGrid::CommitEdit() {
    if (state() != EditingState) return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        // The text is stored before the editor is closed, because closing alone does not store it.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

std::pair<int, int> TStringGrid::SelectedRows() const {
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty()) return {currentRow(), currentRow()};
    // Ranges 3..5 and 8..9 give 3..9: the span from the topmost to the lowest selected row, gaps
    // included.
    int top = ranges.front().topRow();
    int bottom = ranges.front().bottomRow();
    for (const QTableWidgetSelectionRange& r : ranges) {
        top = std::min(top, r.topRow());
        bottom = std::max(bottom, r.bottomRow());
    }
    return {top, bottom};
}

void TStringGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTableWidget::scrollTo(index, hint);
    // With the view scrolled down by n rows, row n lies under the heading: a cell there is
    // shown by scrolling one row further up.
    if (index.isValid() && index.row() >= fixedRows_ && fixedRows_ > 0) {
        QScrollBar* bar = verticalScrollBar();
        // With one heading row and the bar at 5, row 5 is hidden; going to it sets the bar to 4,
        // which puts it just under the heading.
        const int hiddenUpTo = bar->value() + fixedRows_ - 1;
        if (bar->value() > 0 && index.row() <= hiddenUpTo) {
            bar->setValue(std::max(0, index.row() - fixedRows_));
        }
    }
}

QModelIndex TStringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex i = QTableWidget::moveCursor(action, modifiers);
    if (!i.isValid() || !IsFixed(i.row(), i.column())) return i;
    // Moves a target on a heading to the nearest ordinary cell: with one fixed row and one fixed
    // column, (0, 0) becomes (1, 1).
    return model()->index(std::max(i.row(), fixedRows_), std::max(i.column(), fixedCols_));
}

bool TStringGrid::OnFixedCell(const QMouseEvent* event) const {
    const QPoint p = event->position().toPoint();
    // The height is tested before the lookup, because indexAt would name the row beneath the
    // heading.
    if (p.y() < HeadingHeight()) return true;
    const QModelIndex i = indexAt(p);
    return i.isValid() && IsFixed(i.row(), i.column());
}

// A press on a fixed cell focuses the grid and nothing else; the moves, release and
// double-click that belong to it are dropped, so that they can neither select, move the
// current cell nor open an editor.
void TStringGrid::mousePressEvent(QMouseEvent* event) {
    if (OnFixedCell(event)) {
        swallowing_ = true;
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    // Clears a flag left over from a press whose release never came.
    swallowing_ = false;
    QTableWidget::mousePressEvent(event);
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
    if (swallowing_) {
        event->accept();
        return;
    }
    QTableWidget::mouseMoveEvent(event);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (swallowing_) {
        swallowing_ = false;
        event->accept();
        return;
    }
    QTableWidget::mouseReleaseEvent(event);
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (OnFixedCell(event)) {
        // A double-click event comes in place of the second press, so the flag is set again for
        // the release that follows.
        swallowing_ = true;
        event->accept();
        return;
    }
    QTableWidget::mouseDoubleClickEvent(event);
}

void TStringGrid::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    PlaceHeading();
}

int TStringGrid::HeadingHeight() const {
    int height = 0;
    for (int r = 0; r < fixedRows_; ++r) height += rowHeight(r);
    return height;
}

void TStringGrid::PlaceHeading() {
    // The heading is a child of the grid, not of the viewport, so its position includes the
    // viewport's offset within the frame.
    heading_->setGeometry(viewport()->x(), viewport()->y(), viewport()->width(), HeadingHeight());
}
