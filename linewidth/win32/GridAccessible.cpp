#include "GridAccessible.h"

#include <string_view>

#include "Accessibility.h"
#include "AccessibleObject.h"
#include "Oleacc.h"
#include "StringGrid.h"
#include "WinText.h"

namespace grid_a11y {

namespace {

using linewidth::a11y::CellRole;

BSTR Bstr(std::u16string_view s) {
    const std::wstring w = W(s);
    return SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
}

// The id a VARIANT names; false for any other kind of VARIANT.
bool IdOf(const VARIANT& v, LONG& id) {
    if (v.vt != VT_I4) return false;
    id = v.lVal;
    return true;
}

void SetId(VARIANT* v, LONG id) {
    VariantInit(v);
    v->vt = VT_I4;
    v->lVal = id;
}

RECT OnScreen(HWND hwnd, RECT r) {
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// What the two objects below share beyond IUnknown and IDispatch.
class Object : public AccessibleObject {
  public:
    // Neither object has help, a shortcut of its own or a default action, and names are not
    // set from outside.
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override { return None(help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (topic) *topic = 0;
        return None(file);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* key) override {
        return None(key);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* action) override {
        return None(action);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* end) override {
        if (end) VariantInit(end);
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }

  protected:
    static HRESULT None(BSTR* out) {
        if (!out) return E_POINTER;
        *out = nullptr;
        return S_FALSE;
    }

  private:
};

}  // namespace

// The table, named by the grid's window text: its own properties, its rows as objects and its cells
// as simple children.
class Table final : public Object {
  public:
    explicit Table(TStringGrid& grid) : grid_(&grid) {}
    void Detach() { grid_ = nullptr; }
    TStringGrid* Grid() const { return grid_; }

    // A cell's properties, shared by the table (cell ids) and the rows (columns 1 to 3).
    HRESULT CellName(int row, int col, BSTR* out) const {
        *out = Bstr(linewidth::a11y::CellName(row, col, grid_->Cell(row, col)));
        return S_OK;
    }
    HRESULT CellValue(int row, int col, BSTR* out) const {
        if (!linewidth::a11y::Editable(row, col)) return None(out);
        *out = Bstr(grid_->Cell(row, col));
        return S_OK;
    }
    LONG CellRoleOf(int row, int col) const {
        switch (linewidth::a11y::RoleOf(row, col)) {
            case CellRole::ColumnHeader:
                return ROLE_SYSTEM_COLUMNHEADER;
            case CellRole::RowHeader:
                return ROLE_SYSTEM_ROWHEADER;
            default:
                return ROLE_SYSTEM_CELL;
        }
    }
    LONG CellState(int row, int col) const {
        LONG state = 0;
        if (!linewidth::a11y::Editable(row, col)) state |= STATE_SYSTEM_READONLY;
        if (row >= grid_->FixedRows() && col >= grid_->FixedCols()) {
            state |= STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
            const TStringGrid::TGridRect s = grid_->Selection();
            if (row >= s.Top && row <= s.Bottom && col >= s.Left && col <= s.Right)
                state |= STATE_SYSTEM_SELECTED;
            if (row == grid_->Row() && col == grid_->Col() && grid_->HasFocus())
                state |= STATE_SYSTEM_FOCUSED;
        }
        const RECT r = grid_->CellRect(row, col);
        if (r.right <= r.left) state |= STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_INVISIBLE;
        return state;
    }
    RECT CellLocation(int row, int col) const {
        return OnScreen(grid_->Handle(), grid_->CellRect(row, col));
    }
    HRESULT SetCellValue(int row, int col, BSTR value) const {
        if (!linewidth::a11y::Editable(row, col)) return E_INVALIDARG;
        const std::wstring_view text(value ? value : L"", value ? SysStringLen(value) : 0);
        grid_->EnterText(row, col, U(text));
        return S_OK;
    }
    HRESULT SelectCell(long flags, int row, int col) const {
        if (row < grid_->FixedRows() || col < grid_->FixedCols()) return E_INVALIDARG;
        if (flags & ~(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION)) return E_INVALIDARG;
        if (flags & SELFLAG_TAKESELECTION) grid_->SetCurrent(row, col);
        if (flags & SELFLAG_TAKEFOCUS) SetFocus(grid_->Handle());
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        if (!grid_) return CO_E_OBJNOTCONNECTED;
        IAccessible* window = oleacc::StandardObject(grid_->Handle(), OBJID_WINDOW);
        *parent = window;
        return window ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        if (!grid_) return CO_E_OBJNOTCONNECTED;
        *count = grid_->RowCount();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        return WithCell(
            child, out,
            [&] {
                *out = Bstr(WindowText(grid_->Handle()));
                return S_OK;
            },
            [&](int r, int c) { return CellName(r, c, out); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        return WithCell(
            child, out, [&] { return None(out); },
            [&](int r, int c) { return CellValue(r, c, out); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        return WithCell(
            child, out, [&] { return None(out); }, [&](int, int) { return None(out); });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        return WithCell(
            child, out,
            [&] {
                SetId(out, ROLE_SYSTEM_TABLE);
                return S_OK;
            },
            [&](int r, int c) {
                SetId(out, CellRoleOf(r, c));
                return S_OK;
            });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        return WithCell(
            child, out,
            [&] {
                SetId(out, STATE_SYSTEM_FOCUSABLE | (grid_->HasFocus() ? STATE_SYSTEM_FOCUSED : 0));
                return S_OK;
            },
            [&](int r, int c) {
                SetId(out, CellState(r, c));
                return S_OK;
            });
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        if (!grid_) return CO_E_OBJNOTCONNECTED;
        if (!grid_->HasFocus()) return S_FALSE;
        SetId(out, Id(grid_->Row(), grid_->Col()));
        return S_OK;
    }
    // The current cell stands for the selection; every selected cell says so in its state.
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        if (!grid_) return CO_E_OBJNOTCONNECTED;
        SetId(out, Id(grid_->Row(), grid_->Col()));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        int row, col;
        if (!grid_) return CO_E_OBJNOTCONNECTED;
        if (!Cell(child, row, col)) return E_INVALIDARG;
        return SelectCell(flags, row, col);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h,
                                          VARIANT child) override {
        if (!x || !y || !w || !h) return E_POINTER;
        if (!grid_) return CO_E_OBJNOTCONNECTED;
        RECT r{};
        LONG id = 0;
        int row, col;
        if (IdOf(child, id) && id == CHILDID_SELF) {
            GetClientRect(grid_->Handle(), &r);
            r = OnScreen(grid_->Handle(), r);
        } else if (Cell(child, row, col)) {
            r = CellLocation(row, col);
        } else {
            return E_INVALIDARG;
        }
        *x = r.left;
        *y = r.top;
        *w = r.right - r.left;
        *h = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        if (!grid_) return CO_E_OBJNOTCONNECTED;
        POINT pt{x, y};
        ScreenToClient(grid_->Handle(), &pt);
        RECT client;
        GetClientRect(grid_->Handle(), &client);
        if (!PtInRect(&client, pt)) return S_FALSE;
        const auto [row, col] = grid_->HitTest(pt);
        SetId(out, row < 0 ? CHILDID_SELF : Id(row, col));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        int row, col;
        if (!grid_) return CO_E_OBJNOTCONNECTED;
        if (!Cell(child, row, col)) return E_INVALIDARG;
        return SetCellValue(row, col, value);
    }

  private:
    LONG Id(int row, int col) const { return CellId(row, col, grid_->ColCount()); }
    bool Cell(const VARIANT& child, int& row, int& col) const {
        LONG id = 0;
        if (!IdOf(child, id) || id < kCellIds) return false;
        const LONG n = id - kCellIds;
        if (n >= grid_->RowCount() * grid_->ColCount()) return false;
        row = static_cast<int>(n / grid_->ColCount());
        col = static_cast<int>(n % grid_->ColCount());
        return true;
    }
    // Answers for the table itself (self) or for one of its cells (cell); rows are objects of
    // their own, asked directly.
    template <class Out, class Self, class OfCell>
    HRESULT WithCell(const VARIANT& child, Out* out, Self self, OfCell cell) {
        if (!out) return E_POINTER;
        if (!grid_) return CO_E_OBJNOTCONNECTED;
        LONG id = 0;
        int row, col;
        if (IdOf(child, id) && id == CHILDID_SELF) return self();
        if (Cell(child, row, col)) return cell(row, col);
        return E_INVALIDARG;
    }
    TStringGrid* grid_;
};

namespace {

// One row: its cells are its simple children 1 to the column count.
class Row final : public Object {
  public:
    Row(Table& table, int row) : table_(table), row_(row) { table_.AddRef(); }
    ~Row() override { table_.Release(); }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        table_.AddRef();
        *parent = &table_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        if (!Grid()) return CO_E_OBJNOTCONNECTED;
        *count = Grid()->ColCount();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        int col;
        if (!Grid()) return CO_E_OBJNOTCONNECTED;
        return Column(child, col) ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        return With(
            child, out,
            [&] {
                const TStringGrid& g = *Grid();
                *out = Bstr(
                    linewidth::a11y::RowName(g.Cell(row_, 0), g.Cell(row_, 1), g.Cell(row_, 2)));
                return S_OK;
            },
            [&](int c) { return table_.CellName(row_, c, out); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        return With(
            child, out, [&] { return None(out); },
            [&](int c) { return table_.CellValue(row_, c, out); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        return With(
            child, out, [&] { return None(out); }, [&](int) { return None(out); });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        return With(
            child, out,
            [&] {
                SetId(out, ROLE_SYSTEM_ROW);
                return S_OK;
            },
            [&](int c) {
                SetId(out, table_.CellRoleOf(row_, c));
                return S_OK;
            });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        return With(
            child, out,
            [&] {
                const RECT r = Grid()->CellRect(row_, 0);
                SetId(out, STATE_SYSTEM_READONLY |
                               (r.right <= r.left ? STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_INVISIBLE
                                                  : 0));
                return S_OK;
            },
            [&](int c) {
                SetId(out, table_.CellState(row_, c));
                return S_OK;
            });
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        if (!Grid()) return CO_E_OBJNOTCONNECTED;
        if (!Grid()->HasFocus() || Grid()->Row() != row_) return S_FALSE;
        SetId(out, Grid()->Col() + 1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        if (!Grid()) return CO_E_OBJNOTCONNECTED;
        if (Grid()->Row() != row_) return S_FALSE;
        SetId(out, Grid()->Col() + 1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        int col;
        if (!Grid()) return CO_E_OBJNOTCONNECTED;
        if (!Column(child, col)) return E_INVALIDARG;
        return table_.SelectCell(flags, row_, col);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h,
                                          VARIANT child) override {
        if (!x || !y || !w || !h) return E_POINTER;
        if (!Grid()) return CO_E_OBJNOTCONNECTED;
        RECT r{};
        LONG id = 0;
        int col;
        if (IdOf(child, id) && id == CHILDID_SELF) {
            const RECT first = table_.CellLocation(row_, 0);
            const RECT last = table_.CellLocation(row_, Grid()->ColCount() - 1);
            r = {first.left, first.top, last.right, last.bottom};
        } else if (Column(child, col)) {
            r = table_.CellLocation(row_, col);
        } else {
            return E_INVALIDARG;
        }
        *x = r.left;
        *y = r.top;
        *w = r.right - r.left;
        *h = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        if (!Grid()) return CO_E_OBJNOTCONNECTED;
        for (int c = 0; c < Grid()->ColCount(); ++c) {
            const RECT r = table_.CellLocation(row_, c);
            if (PtInRect(&r, POINT{x, y})) {
                SetId(out, c + 1);
                return S_OK;
            }
        }
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        int col;
        if (!Grid()) return CO_E_OBJNOTCONNECTED;
        if (!Column(child, col)) return E_INVALIDARG;
        return table_.SetCellValue(row_, col, value);
    }

  private:
    TStringGrid* Grid() const { return table_.Grid(); }
    bool Column(const VARIANT& child, int& col) const {
        LONG id = 0;
        if (!IdOf(child, id) || id < 1 || id > Grid()->ColCount()) return false;
        col = static_cast<int>(id - 1);
        return true;
    }
    template <class Out, class Self, class OfCell>
    HRESULT With(const VARIANT& child, Out* out, Self self, OfCell cell) {
        if (!out) return E_POINTER;
        if (!Grid()) return CO_E_OBJNOTCONNECTED;
        LONG id = 0;
        int col;
        if (IdOf(child, id) && id == CHILDID_SELF) return self();
        if (Column(child, col)) return cell(col);
        return E_INVALIDARG;
    }

    Table& table_;
    int row_;
};

}  // namespace

HRESULT Table::get_accChild(VARIANT child, IDispatch** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!grid_) return CO_E_OBJNOTCONNECTED;
    LONG id = 0;
    int row, col;
    if (IdOf(child, id) && id >= 1 && id <= grid_->RowCount()) {
        *out = new Row(*this, static_cast<int>(id - 1));
        return S_OK;
    }
    return Cell(child, row, col) ? S_FALSE : E_INVALIDARG;
}

Table* MakeTable(TStringGrid& grid) {
    return new Table(grid);
}

IAccessible* AsAccessible(Table* table) {
    return table;
}

void Detach(Table* table) {
    table->Detach();
}

}  // namespace grid_a11y
