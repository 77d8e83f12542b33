// An editable text grid whose first rows and columns are fixed: headings that the user can
// neither select nor edit and that stay in place when the grid scrolls vertically.
#pragma once

#include <QTableWidget>

class QTableView;

class TStringGrid : public QTableWidget {
    Q_OBJECT
  public:
    TStringGrid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent = nullptr);

    int FixedRows() const { return fixedRows_; }
    int FixedCols() const { return fixedCols_; }

    // The text of a cell; empty for a cell that was never written.
    QString Cell(int row, int col) const;
    void SetCell(int row, int col, const QString& text);

    // Ends in-place editing, keeping what was typed.
    void CommitEdit();

    // Rows spanned by the selection; the current row when nothing is selected; an empty
    // range (first > last) when there is no current cell either.
    std::pair<int, int> SelectedRows() const;

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool IsFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }
    // Under the heading (whichever row it covers) or on a fixed column.
    bool OnFixedCell(const QMouseEvent* event) const;
    int HeadingHeight() const;
    void PlaceHeading();

    int fixedRows_;
    int fixedCols_;
    QTableView* heading_;      // the fixed rows, drawn over the top of the scrolling cells
    bool swallowing_ = false;  // the button went down on a fixed cell: drop what follows
};
