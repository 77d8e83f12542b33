// The window as a screen reader sees it: the grid's accessible table with every text it shows,
// the events as the current cell moves and a width is committed, a width set through the
// accessible value and written by OK, the other controls' names and the status line's
// announcements. The objects are taken in the test's own process.
#include <oleacc.h>

#include <algorithm>
#include <memory>

#include "Accessibility.h"
#include "DialogFixture.h"
#include "GridAccessible.h"
#include "Layout.h"
#include "LineTypes.h"
#include "Messages.h"

namespace {

namespace layout = linewidth::layout;

// One line type 1 with width 10, one of type 2.
const std::string kDrawing = "lw10\r\nlt1\r\n0 0 10 0\r\nlt2\r\n0 1 10 1\r\n";

struct Releaser {
    void operator()(IUnknown* p) const {
        if (p) p->Release();
    }
};
using Acc = std::unique_ptr<IAccessible, Releaser>;

VARIANT Id(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

std::u16string Take(BSTR b) {
    std::u16string s = b ? U(std::wstring_view(b, SysStringLen(b))) : std::u16string();
    SysFreeString(b);
    return s;
}

std::u16string Name(IAccessible* a, LONG id = CHILDID_SELF) {
    BSTR b = nullptr;
    a->get_accName(Id(id), &b);
    return Take(b);
}

std::u16string Value(IAccessible* a, LONG id = CHILDID_SELF) {
    BSTR b = nullptr;
    a->get_accValue(Id(id), &b);
    return Take(b);
}

LONG Role(IAccessible* a, LONG id = CHILDID_SELF) {
    VARIANT v;
    VariantInit(&v);
    a->get_accRole(Id(id), &v);
    return v.vt == VT_I4 ? v.lVal : -1;
}

LONG State(IAccessible* a, LONG id = CHILDID_SELF) {
    VARIANT v;
    VariantInit(&v);
    a->get_accState(Id(id), &v);
    return v.vt == VT_I4 ? v.lVal : -1;
}

long ChildCount(IAccessible* a) {
    long n = -1;
    a->get_accChildCount(&n);
    return n;
}

// The grid's own object, from its answer to WM_GETOBJECT.
Acc GridObject(HWND grid) {
    const LRESULT lr = SendMessageW(grid, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    EXPECT_GT(lr, 0);
    IAccessible* acc = nullptr;
    if (lr > 0) {
        ObjectFromLresult(lr, __uuidof(IAccessible), 0, reinterpret_cast<void**>(&acc));
    }
    return Acc(acc);
}

Acc ChildObject(IAccessible* parent, LONG id) {
    IDispatch* d = nullptr;
    if (parent->get_accChild(Id(id), &d) != S_OK || !d) return nullptr;
    IAccessible* acc = nullptr;
    d->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&acc));
    d->Release();
    return Acc(acc);
}

// The system's object for a control, as a reader asks for it.
Acc ControlObject(HWND hwnd) {
    IAccessible* acc = nullptr;
    AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                               reinterpret_cast<void**>(&acc));
    return Acc(acc);
}

LONG CellId(int row, int col) {
    return grid_a11y::CellId(row, col, layout::kGridCols);
}

// The events raised in this process while it lives, as a reader hears them.
class EventLog {
  public:
    struct Event {
        DWORD event;
        HWND hwnd;
        LONG object, child;
    };

    EventLog() {
        log_ = this;
        hook_ = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, &Hear, GetCurrentProcessId(), 0,
                                WINEVENT_OUTOFCONTEXT);
    }
    ~EventLog() {
        UnhookWinEvent(hook_);
        log_ = nullptr;
    }
    bool Hooked() const { return hook_ != nullptr; }

    // The events of kind event on hwnd heard so far, once the messages that carry them are in.
    std::vector<LONG> Children(TForm1& form, DWORD event, HWND hwnd) {
        ui::Pump(form);
        std::vector<LONG> children;
        for (const Event& e : events_) {
            if (e.event == event && e.hwnd == hwnd && e.object == OBJID_CLIENT)
                children.push_back(e.child);
        }
        return children;
    }
    void Clear(TForm1& form) {
        ui::Pump(form);
        events_.clear();
    }

  private:
    static void CALLBACK Hear(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD,
                              DWORD) {
        if (log_) log_->events_.push_back({event, hwnd, object, child});
    }

    static inline EventLog* log_ = nullptr;
    HWINEVENTHOOK hook_ = nullptr;
    std::vector<Event> events_;
};

class Accessibility : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    }
    void TearDown() override {
        DialogTest::TearDown();
        CoUninitialize();
    }
};

}  // namespace

// The table holds every text the grid shows: 50 rows of 3 cells, the headings as column
// headers, the titles as row headers, the counts, and the widths as values named by their
// row's title.
TEST_F(Accessibility, GridIsATableOfEveryTextItShows) {
    folder_->CopySample();
    fs::copy_file(fs::path(Q907_SOURCE_DIR) / "examples" / "widths.set",
                  folder_->Path(L"q907.dat"));
    TForm1& f = Show();
    TStringGrid& g = *f.StringGrid1;
    ASSERT_EQ(g.Cell(1, 2), u"35");  // the sample's settings are shown

    Acc table = GridObject(g.Handle());
    ASSERT_TRUE(table);
    EXPECT_EQ(Name(table.get()), ui::Text(f.Label1));
    EXPECT_EQ(Role(table.get()), ROLE_SYSTEM_TABLE);
    ASSERT_EQ(ChildCount(table.get()), 50);

    for (int r = 0; r < 50; ++r) {
        SCOPED_TRACE(r);
        Acc row = ChildObject(table.get(), r + 1);
        ASSERT_TRUE(row);
        EXPECT_EQ(Role(row.get()), ROLE_SYSTEM_ROW);
        ASSERT_EQ(ChildCount(row.get()), 3);
        for (int c = 0; c < 3; ++c) {
            const std::u16string shown = g.Cell(r, c);
            ASSERT_FALSE(shown.empty());
            const LONG role = Role(row.get(), c + 1);
            // The same cell, reached through the row or as the table's simple child.
            EXPECT_EQ(Name(row.get(), c + 1), Name(table.get(), CellId(r, c)));
            EXPECT_EQ(Role(table.get(), CellId(r, c)), role);
            if (r == 0) {
                EXPECT_EQ(role, ROLE_SYSTEM_COLUMNHEADER);
                EXPECT_EQ(Name(row.get(), c + 1), linewidth::kGridHeadings[c]);
            } else if (c == 0) {
                EXPECT_EQ(role, ROLE_SYSTEM_ROWHEADER);
                EXPECT_EQ(Name(row.get(), c + 1), linewidth::RowTitle(r));
            } else if (c == 1) {
                EXPECT_EQ(role, ROLE_SYSTEM_CELL);
                EXPECT_EQ(Name(row.get(), c + 1), shown);
            } else {
                EXPECT_EQ(role, ROLE_SYSTEM_CELL);
                EXPECT_EQ(Value(row.get(), c + 1), shown);
                EXPECT_EQ(Name(row.get(), c + 1), linewidth::RowTitle(r) + u" " +
                                                      std::u16string(linewidth::kGridHeadings[2]));
            }
            const bool readOnly = (State(row.get(), c + 1) & STATE_SYSTEM_READONLY) != 0;
            EXPECT_EQ(readOnly, r == 0 || c != 2);
        }
        // A row reads across: title, count and width.
        EXPECT_EQ(Name(row.get()), g.Cell(r, 0) + u" " + g.Cell(r, 1) + u" " + g.Cell(r, 2));
    }

    // The current cell is focused while the grid has the keyboard, and selected.
    g.SetCurrent(3, 2);
    SetFocus(g.Handle());
    ui::Pump(f);
    EXPECT_EQ(State(table.get(), CellId(3, 2)) & (STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED),
              STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED);
    EXPECT_EQ(State(table.get(), CellId(4, 2)) & (STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED), 0);
    VARIANT focus;
    ASSERT_EQ(table->get_accFocus(&focus), S_OK);
    EXPECT_EQ(focus.vt, VT_I4);
    EXPECT_EQ(focus.lVal, CellId(3, 2));
    SetFocus(f.Edit1);
    EXPECT_EQ(State(table.get(), CellId(3, 2)) & STATE_SYSTEM_FOCUSED, 0);
    EXPECT_NE(State(table.get(), CellId(3, 2)) & STATE_SYSTEM_SELECTED, 0);
    // Rows scrolled out of view say so.
    EXPECT_NE(State(table.get(), CellId(40, 2)) & STATE_SYSTEM_OFFSCREEN, 0);
    EXPECT_EQ(State(table.get(), CellId(2, 2)) & STATE_SYSTEM_OFFSCREEN, 0);

    // The object outlives the window; then it answers no more.
    form_.reset();
    EXPECT_EQ(ChildCount(table.get()), -1);
    BSTR b = nullptr;
    EXPECT_EQ(table->get_accName(Id(CHILDID_SELF), &b), CO_E_OBJNOTCONNECTED);
}

// As the current cell moves, a reader hears of the new cell as the focus and the selection,
// and it finds that cell from the event; a width committed in the cell's editor is a value
// change of that cell.
TEST_F(Accessibility, MovingAndCommittingRaiseEventsForTheCell) {
    folder_->Write(L"JWC_TEMP.TXT", kDrawing);
    EventLog log;
    ASSERT_TRUE(log.Hooked());
    TForm1& f = Show();
    TStringGrid& g = *f.StringGrid1;
    const HWND grid = g.Handle();
    SetFocus(grid);
    g.SetCurrent(1, 2);
    log.Clear(f);

    ui::Key(f, VK_DOWN);
    ASSERT_EQ(g.Row(), 2);
    EXPECT_EQ(log.Children(f, EVENT_OBJECT_FOCUS, grid), std::vector<LONG>{CellId(2, 2)});
    EXPECT_EQ(log.Children(f, EVENT_OBJECT_SELECTION, grid), std::vector<LONG>{CellId(2, 2)});

    IAccessible* raw = nullptr;
    VARIANT child;
    ASSERT_EQ(AccessibleObjectFromEvent(grid, static_cast<DWORD>(OBJID_CLIENT), CellId(2, 2), &raw,
                                        &child),
              S_OK);
    Acc found(raw);
    EXPECT_EQ(Name(found.get(), child.lVal),
              linewidth::RowTitle(2) + u" " + std::u16string(linewidth::kGridHeadings[2]));

    // Shift extends the selection: the new cell is added to it.
    log.Clear(f);
    ui::Key(f, VK_DOWN, true);
    EXPECT_EQ(log.Children(f, EVENT_OBJECT_SELECTIONADD, grid), std::vector<LONG>{CellId(3, 2)});

    // Typing opens the editor, which is named as its cell and shows what is typed as its value.
    g.SetCurrent(2, 2);
    log.Clear(f);
    ui::Type(f, u"42");
    ASSERT_TRUE(g.Editing());
    Acc editor = ControlObject(g.Editor());
    ASSERT_TRUE(editor);
    EXPECT_EQ(Name(editor.get()), Name(found.get(), child.lVal));
    EXPECT_EQ(Role(editor.get()), ROLE_SYSTEM_TEXT);
    EXPECT_EQ(Value(editor.get()), u"42");
    EXPECT_TRUE(log.Children(f, EVENT_OBJECT_VALUECHANGE, grid).empty());
    ui::Key(f, VK_RETURN);
    ASSERT_FALSE(g.Editing());
    EXPECT_EQ(g.Cell(2, 2), u"42");
    EXPECT_EQ(log.Children(f, EVENT_OBJECT_VALUECHANGE, grid), std::vector<LONG>{CellId(2, 2)});
    // Enter on an unchanged value changes nothing to announce.
    log.Clear(f);
    ui::Key(f, VK_F2);
    ui::Key(f, VK_RETURN);
    EXPECT_TRUE(log.Children(f, EVENT_OBJECT_VALUECHANGE, grid).empty());
}

// A width set through the cell's accessible value is what typing it would give: OK writes it
// into the drawing. Cells that take no input refuse a value. The status line's new texts are
// read out as a live region's.
TEST_F(Accessibility, WidthSetThroughTheValueIsWrittenByOk) {
    folder_->Write(L"JWC_TEMP.TXT", kDrawing);
    EventLog log;
    TForm1& f = Show();
    TStringGrid& g = *f.StringGrid1;
    Acc table = GridObject(g.Handle());
    ASSERT_TRUE(table);
    Acc row1 = ChildObject(table.get(), 2);  // grid row 1: line type 1
    ASSERT_TRUE(row1);
    log.Clear(f);

    BSTR width = SysAllocString(L"77");
    EXPECT_EQ(row1->put_accValue(Id(3), width), S_OK);
    EXPECT_EQ(g.Cell(1, 2), u"77");
    EXPECT_EQ(Value(table.get(), CellId(1, 2)), u"77");
    EXPECT_EQ(log.Children(f, EVENT_OBJECT_VALUECHANGE, g.Handle()),
              std::vector<LONG>{CellId(1, 2)});
    // Titles, counts and headings stay as they are.
    const std::u16string count = g.Cell(1, 1);
    EXPECT_NE(row1->put_accValue(Id(2), width), S_OK);
    EXPECT_NE(table->put_accValue(Id(CellId(0, 2)), width), S_OK);
    EXPECT_EQ(g.Cell(1, 1), count);
    EXPECT_EQ(g.Cell(0, 2), linewidth::kGridHeadings[2]);
    SysFreeString(width);

    ui::SetChecked(f.CheckBox1, true);
    log.Clear(f);
    ui::Click(f.Button1);
    ui::Pump(f);
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_TRUE(f.Closed());
    const std::string written = folder_->Read(L"JWC_TEMP.TXT");
    EXPECT_NE(written.find("lt1\r\nlw77\r\n0 0 10 0\r\n"), std::string::npos) << written;
    // The line of type 2 keeps its width 10.
    EXPECT_NE(written.find("lt2\r\nlw10\r\n0 1 10 1\r\n"), std::string::npos) << written;
    EXPECT_FALSE(log.Children(f, EVENT_OBJECT_LIVEREGIONCHANGED, f.LabelM).empty());
}

// Every other control is named by its caption (without the access key's mark), the fill box
// by the words before it; the group box and the labels too.
TEST_F(Accessibility, EveryControlHasAName) {
    folder_->Write(L"JWC_TEMP.TXT", kDrawing);
    TForm1& f = Show();
    auto withoutMark = [](std::u16string s) {
        s.erase(std::remove(s.begin(), s.end(), u'&'), s.end());
        return s;
    };
    for (HWND w : {f.GroupBox1, f.CheckBox1, f.CheckBox2, f.CheckBox3, f.Button5, f.Button6,
                   f.Label1, f.Label2, f.Label3, f.Button1, f.Button2, f.Button3, f.Button4}) {
        SCOPED_TRACE(Utf8(ui::Text(w)));
        Acc a = ControlObject(w);
        ASSERT_TRUE(a);
        EXPECT_FALSE(ui::Text(w).empty());
        EXPECT_EQ(Name(a.get()), withoutMark(ui::Text(w)));
    }
    Acc fill = ControlObject(f.Edit1);
    ASSERT_TRUE(fill);
    EXPECT_EQ(Name(fill.get()), linewidth::a11y::kFillBoxName);
    EXPECT_EQ(Name(fill.get()), ui::Text(f.Label3));
    EXPECT_EQ(Role(fill.get()), ROLE_SYSTEM_TEXT);
    SetText(f.Edit1, u"120");
    EXPECT_EQ(Value(fill.get()), u"120");
}
