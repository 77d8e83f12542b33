// The grid as a screen reader sees it (Active Accessibility; UI Automation reaches it through
// the system's proxy): a table named by the grid's window text, whose children are its rows, each
// row's children its cells. A cell is also a simple child of the table, by CellId, so that the
// events the grid raises for a cell can be resolved from the grid's window.
#pragma once

#include <oleacc.h>
#include <windows.h>

#include <string>

class TStringGrid;

namespace grid_a11y {

// The child id of a cell of the table; rows are the children 1 to RowCount.
constexpr LONG kCellIds = 0x10000;
constexpr LONG CellId(int row, int col, int cols) {
    return kCellIds + row * cols + col;
}

// The table's object for grid, with one reference for the caller. After Detach (the grid is
// gone) every call answers that the object is no longer connected.
class Table;
Table* MakeTable(TStringGrid& grid);
IAccessible* AsAccessible(Table* table);
void Detach(Table* table);

}  // namespace grid_a11y
