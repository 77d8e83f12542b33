// The window's flow without a window: FormFlow driven through a fake view, as both frontends
// drive it. Show, OK with its refusals, Cancel and the close box, the rewritten drawing against
// the headless job and q907-cli, the fill buttons, and loading and saving named settings files
// with their dialogs and messages.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Census.h"
#include "FormFlow.h"
#include "FormView.h"
#include "Layout.h"
#include "Messages.h"
#include "MyFunc.h"
#include "Settings.h"
#include "Support.h"
#include "TextFile.h"
#include "WidthJob.h"

namespace fs = std::filesystem;
using namespace linewidth;
using q907test::ReadAll;
using q907test::SettingsBytes;
using q907test::TempDir;
using q907test::U16;
using q907test::Utf8;
using q907test::WriteAll;

namespace {

using Texts = std::vector<std::u16string>;

// A window as the flow sees it: plain fields in place of controls, a script in place of the
// file dialogs, and a record of what was told.
class FakeView : public FormView {
  public:
    // Indexed by row, then column. Row 0 holds the headings and rows 1 to 49 the line types;
    // column 0 is the name, 1 the count and 2 the width.
    std::array<std::array<std::u16string, layout::kGridCols>, layout::kGridRows> cells;
    // Text typed into a cell whose editing has not ended: the cell takes it on CommitEdit.
    std::optional<std::pair<int32_t, std::u16string>> editing;
    int32_t currentRow = 0, currentCol = 0;
    // Sticky: once a call has asked for focus it stays true, so a test can tell afterwards whether
    // focus was ever requested.
    bool gridFocused = false;
    int32_t selTop = 0, selBottom = 0, selLeft = 0, selRight = 0;
    std::array<bool, 4> ticked{};
    std::array<std::u16string, 4> captions;
    std::u16string fill;
    Texts statuses;
    bool okEnabled = true;
    Texts messages;
    struct Dialog {
        SettingsDialog which;
        std::u16string folder, name;
    };
    std::vector<Dialog> dialogs;
    std::deque<std::optional<std::u16string>> answers;  // nullopt cancels a dialog
    // One screen of 1024 by 768 at the origin. The expected positions in the placement test depend
    // on it.
    std::vector<ScreenRect> areas{{0, 0, 1024, 768}};
    Point at;
    // Counts the close requests; FakeForm::Open() reads zero as "still open".
    int closes = 0;

    // Checked access through at(): a row or column outside the grid throws and fails the test
    // instead of writing past the arrays.
    void SetCell(int32_t row, int32_t col, std::u16string_view text) override {
        cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col)) = text;
    }
    std::u16string Cell(int32_t row, int32_t col) const override {
        return cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col));
    }
    // Moves the pending text into its width cell and then drops it, so a second call cannot put
    // old text back over a newer value. With nothing being edited it does nothing.
    void CommitEdit() override {
        if (editing) SetCell(editing->first, layout::kWidthCol, editing->second);
        editing.reset();
    }
    // Also collapses the selection to this one cell, so a fill straight after it would touch a
    // single row.
    void SetCurrentCell(int32_t row, int32_t col, bool focus) override {
        currentRow = selTop = selBottom = row;
        currentCol = selLeft = selRight = col;
        gridFocused = gridFocused || focus;
    }
    std::pair<int32_t, int32_t> SelectedRows() const override { return {selTop, selBottom}; }
    void SelectCells(int32_t top, int32_t left, int32_t bottom, int32_t right) override {
        selTop = top, selLeft = left, selBottom = bottom, selRight = right;
    }
    bool Ticked(int kind) const override { return ticked.at(static_cast<std::size_t>(kind)); }
    void SetTicked(int kind, bool t) override { ticked.at(static_cast<std::size_t>(kind)) = t; }
    void SetKindCaption(int kind, std::u16string_view text) override {
        captions.at(static_cast<std::size_t>(kind)) = text;
    }
    std::u16string FillText() const override { return fill; }
    void SetFillText(std::u16string_view text) override { fill = text; }
    void SetStatus(std::u16string_view text) override { statuses.emplace_back(text); }
    void SetOkEnabled(bool enabled) override { okEnabled = enabled; }
    void Tell(std::u16string_view text) override { messages.emplace_back(text); }
    // The request is recorded before an answer is looked for, so even an unexpected dialog appears
    // in dialogs. With no scripted answer left, the test is marked failed and the dialog counts as
    // cancelled, which lets the flow return normally.
    std::optional<std::u16string> ChooseFile(SettingsDialog which, std::u16string_view folder,
                                             std::u16string_view name) override {
        dialogs.push_back({which, std::u16string(folder), std::u16string(name)});
        if (answers.empty()) {
            ADD_FAILURE() << "a dialog the test did not expect";
            return std::nullopt;
        }
        std::optional<std::u16string> a = answers.front();
        answers.pop_front();
        return a;
    }
    // Fixed width that makes the partly visible case computable: a window at x = -400 reaches to
    // -400 + 476 = 76, so 76 pixels of its title bar remain on screen.
    int32_t FrameWidth() const override { return 476; }
    int32_t Dpi() const override { return 96; }
    std::vector<ScreenRect> WorkAreas() const override { return areas; }
    void MoveTo(Point p) override { at = p; }
    Point Position() const override { return at; }
    void CloseWindow() override { ++closes; }
};

// The window: the flow over a fake view, which it owns. Closing runs FormClose once, as the
// windows do.
class FakeForm;

// Adds to the fake what a real window does on closing: it calls back into the form. The form
// pointer stays null until FakeForm's constructor body has run, so CloseWindow must not be called
// while the flow is still being constructed.
class ClosingView : public FakeView {
  public:
    FakeForm* form = nullptr;
    void CloseWindow() override;
};

// The public constructor creates the view and delegates to the private one, which needs the same
// pointer twice: once to hand ownership to the flow and once to bind v. The reference is good for
// as long as the flow keeps its view, so tests can script and inspect the view through it.
class FakeForm : public FormFlow {
  public:
    explicit FakeForm(const fs::path& exe) : FakeForm(exe, new ClosingView) {}
    bool Open() const { return v.closes == 0; }

    ClosingView& v;  // owned by the flow

  private:
    FakeForm(const fs::path& exe, ClosingView* view)
        : FormFlow(std::unique_ptr<FormView>(view), U16(exe)), v(*view) {
        v.form = this;
    }
};

void ClosingView::CloseWindow() {
    // The count goes up before FormClose runs, so a CloseWindow call made from inside FormClose
    // finds it nonzero and does not start a second close.
    if (closes++ == 0) form->FormClose();
}

// A settings file's lines.
std::vector<std::string> Lines(const fs::path& p) {
    return q907test::SettingsFileLines(ReadAll(p));
}

// Two lines of line type 1, a circle of 47, an arc of 62 and a line of 10 (no row).
constexpr std::string_view kSmallDrawing =
    "lw10\r\nlt1\r\n0 0 10 0\r\n0 1 10 1\r\nlt47\r\nci 0 0 5\r\n"
    "lt62\r\nci 0 0 5 0 90 1 0\r\nlt10\r\n0 2 10 2\r\n";

// Gives each test its own folder with a copy of the sample drawing. In the tests Button1Click is
// OK, Button2Click Cancel, Button3Click load, Button4Click save, Button5Click select all and
// Button6Click fill.
class FormFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Work on a copy, because a successful OK rewrites the drawing in place and the example in
        // the source tree must stay as it is.
        WriteAll(dir_ / "JWC_TEMP.TXT",
                 ReadAll(fs::path(Q907_SOURCE_DIR) / "examples/JWC_TEMP.TXT"));
        // The untouched bytes, kept to prove later that a refusal, a cancel or a failed write left
        // the drawing alone, and to restore it between rounds.
        sample_ = ReadAll(Drawing());
    }

    // Builds a fresh form and runs the two show steps in order. The previous form is destroyed
    // here, so a reference from an earlier call must not be used after the next one.
    FakeForm& Show() {
        // Nothing is created at this path; it gives the flow its folder and base name, from which
        // the settings file becomes q907.dat beside it.
        form_ = std::make_unique<FakeForm>(dir_ / "q907");
        form_->FormShow();
        form_->FormShown();
        return *form_;
    }
    fs::path Drawing() const { return dir_ / "JWC_TEMP.TXT"; }
    fs::path Dat() const { return dir_ / "q907.dat"; }
    static void SetWidths(FakeForm& f, const std::u16string& text) {
        // Starts at 1 because row 0 is the heading.
        for (int32_t r = 1; r <= 49; ++r) f.v.SetCell(r, layout::kWidthCol, text);
    }

    // Declared before form_, so it is destroyed after it: the folder still exists while the form
    // is being torn down.
    TempDir dir_;
    std::string sample_;
    std::unique_ptr<FakeForm> form_;
};

// The layout's access keys come from the captions.
TEST(FormLayout, AccessKeysAreTheLettersAfterTheAmpersand) {
    EXPECT_EQ(layout::AccessKey(layout::kGroupBox1.caption), u'E');
    EXPECT_EQ(layout::AccessKey(layout::kButton1.caption), u'Y');
    EXPECT_EQ(layout::AccessKey(layout::kButton2.caption), u'N');
    EXPECT_EQ(layout::AccessKey(u"&e"), u'E');  // the letter as typed with Alt, either case
    EXPECT_EQ(layout::AccessKey(layout::kButton3.caption), 0);
    // An ampersand at the very end has no letter after it and gives 0, the same as a caption
    // without an access key.
    EXPECT_EQ(layout::AccessKey(u"end&"), 0);
}

// Show.

TEST_F(FormFlowTest, ShowFillsCaptionsCountsWidthsAndPlace) {
    WriteAll(Drawing(), kSmallDrawing);
    // The arguments are the window's x and y, the ticks for lines, circles and arcs, and then
    // pairs of row and width. Rows not listed get -1, meaning no width.
    WriteAll(Dat(), SettingsBytes(120, 80, true, false, true, {{1, 35}, {49, 0}}));
    FakeForm& f = Show();
    // Three lines, although the grid accounts for two of them: the line of type 10 has no row but
    // still counts towards its kind.
    EXPECT_EQ(f.v.captions[1], u"線　　　(3");
    EXPECT_EQ(f.v.captions[2], u"全円　　(1");
    EXPECT_EQ(f.v.captions[3], u"円弧楕円(1");
    EXPECT_EQ(f.v.ticked, (std::array<bool, 4>{false, true, false, true}));
    EXPECT_EQ(f.v.at, (Point{120, 80}));
    EXPECT_EQ(f.v.statuses, Texts{u""});
    EXPECT_TRUE(f.v.okEnabled);
    EXPECT_TRUE(f.v.messages.empty());
    EXPECT_FALSE(f.OKflag);
    EXPECT_EQ(f.DatFile, U16(Dat()));
    EXPECT_EQ(f.JWWnum[1], 2);
    // Line type 47 lands in row 34 and 62 in row 49, each 13 lower than its number.
    EXPECT_EQ(f.JWWnum[34], 1);

    // Row 49 shows "0" and row 2 "-1": zero is a width that was set, while -1 leaves the line type
    // alone, so the two must not be merged.
    const std::map<std::pair<int, int>, std::u16string> want = {
        {{0, 0}, u"線種"},       {{0, 1}, u"要素数"},      {{0, 2}, u"線幅"},
        {{1, 0}, u"線種1:実線"}, {{18, 0}, u"倍長線種４"}, {{49, 0}, u"SXF USER定義線種 32"},
        {{1, 1}, u"2"},          {{34, 1}, u"1"},          {{49, 1}, u"1"},
        {{9, 1}, u"0"},          {{1, 2}, u"35"},          {{2, 2}, u"-1"},
        {{49, 2}, u"0"},
    };
    for (const auto& [cell, text] : want) {
        EXPECT_EQ(f.v.Cell(cell.first, cell.second), text) << cell.first << "," << cell.second;
    }
    EXPECT_EQ(f.v.currentRow, 1);
    EXPECT_EQ(f.v.currentCol, 2);
    EXPECT_FALSE(f.v.gridFocused);
}

TEST_F(FormFlowTest, ShowPlacesTheWindowWhereItsTitleBarCanBeGrabbed) {
    // Pairs of saved and expected position. Far off screen falls back to 50,50. A top only 5
    // pixels too high does so too, while hanging over the left edge is accepted as long as part of
    // the title bar shows.
    const std::pair<Point, Point> cases[] = {
        {{-5000, -5000}, {50, 50}},
        {{30, 40}, {30, 40}},
        {{-400, 20}, {-400, 20}},  // the title bar partly on screen: left as it is
        {{30, -5}, {50, 50}},      // top cut off
    };
    for (const auto& [saved, want] : cases) {
        WriteAll(Dat(), SettingsBytes(saved.x, saved.y, false, false, false, {}));
        FakeForm& f = Show();
        EXPECT_EQ(f.v.at, want) << saved.x << "," << saved.y;
        // Cancel closes the form and writes the settings, so the corrected x replaces the saved
        // one: -5000 comes back from the file as 50.
        f.Button2Click();
        EXPECT_EQ(Lines(Dat()).at(0), std::to_string(want.x));
    }
}

TEST_F(FormFlowTest, AnUnreadableDrawingKeepsOkUnavailableAndIsTold) {
    fs::remove(Drawing());
    // A folder under the drawing's name makes reading fail even though the name exists. That
    // differs from a missing drawing, which is accepted and counted as empty.
    fs::create_directory(Drawing());
    FakeForm& f = Show();
    EXPECT_FALSE(f.v.okEnabled);
    EXPECT_TRUE(f.Failed);
    EXPECT_EQ(f.v.statuses, Texts{std::u16string(kStatusUnreadable)});
    ASSERT_EQ(f.v.messages.size(), 1u);
    EXPECT_NE(f.v.messages[0].find(kWhyFolder), std::u16string::npos);
    EXPECT_EQ(f.v.captions[1], KindCaptionUncounted(kKindLines));
    // OK, should it be pressed all the same, does nothing.
    f.v.SetTicked(kKindLines, true);
    f.Button1Click();
    EXPECT_TRUE(f.Open());
    EXPECT_FALSE(f.OKflag);
    EXPECT_EQ(f.v.messages.size(), 1u);
}

// OK.

TEST_F(FormFlowTest, OkIsRefusedWithoutAnEntityKind) {
    FakeForm& f = Show();
    // A good width, so the missing kind is the one thing that OK can object to first.
    f.v.SetCell(1, 2, u"25");
    f.v.SetCell(4, 2, u"abc");  // not read: the kind comes first
    f.Button1Click();
    EXPECT_EQ(f.v.messages, Texts{std::u16string(kMsgNoKind)});
    EXPECT_TRUE(f.Open());
    EXPECT_FALSE(f.OKflag);
    EXPECT_FALSE(f.v.gridFocused);
    // Row 1 shows 25 but memory still has -1: a refusal for the missing kind takes no widths.
    EXPECT_EQ(f.JWWwid[1], -1);
    EXPECT_EQ(ReadAll(Drawing()), sample_);
}

TEST_F(FormFlowTest, OkIsRefusedWithoutAWidth) {
    // Empty, negative, a full-width space and a padded negative all read as "no width" and not as
    // bad numbers, so the message is about the missing width and not about a cell.
    for (const std::u16string_view blank : {u"", u"-5", u"　", u" -1 "}) {
        FakeForm& f = Show();
        f.v.SetTicked(kKindCircles, true);
        SetWidths(f, std::u16string(blank));
        f.Button1Click();
        EXPECT_EQ(f.v.messages, Texts{std::u16string(kMsgNoWidth)})
            << Utf8(fs::path(std::u16string(blank)));
        EXPECT_TRUE(f.Open());
        EXPECT_FALSE(f.OKflag);
    }
}

TEST_F(FormFlowTest, OkIsRefusedForACellThatIsNoNumberAndShowsTheCell) {
    FakeForm& f = Show();
    f.v.SetTicked(kKindLines, true);
    f.v.SetCell(1, 2, u"25");
    // A decimal fraction is not accepted as a width. Row 20 is named in the message by its line
    // type, and the cursor is sent there with focus.
    f.v.SetCell(20, 2, u"2.5");
    f.Button1Click();
    EXPECT_EQ(f.v.messages, Texts{u"線幅の指定が正しくありません：SXF 2:破線"});
    EXPECT_TRUE(f.Open());
    EXPECT_EQ(f.v.currentRow, 20);
    EXPECT_EQ(f.v.currentCol, 2);
    EXPECT_TRUE(f.v.gridFocused);
    // Row 1 held a good 25 and comes before the bad cell, yet it was not taken: one unreadable
    // cell keeps the whole column out of memory.
    EXPECT_EQ(f.JWWwid[1], -1);
}

TEST_F(FormFlowTest, OkReadsTheCellBeingEdited) {
    FakeForm& f = Show();
    f.v.SetTicked(kKindLines, true);
    // The other widths are -1, so if the pending text were not committed before the cells are
    // read, OK would be refused for want of a width.
    f.v.editing = {{7, u"35"}};
    f.Button1Click();
    EXPECT_TRUE(f.v.messages.empty());
    EXPECT_TRUE(f.OKflag);
    // The width of row r is at index r + 4 of the settings lines, after two lines of position and
    // three of ticks; row 7 is therefore at index 11.
    EXPECT_EQ(Lines(Dat()).at(5 + 6), "35");
}

TEST_F(FormFlowTest, OkRewritesTheDrawingAsTheHeadlessJobAndQ907CliDo) {
    FakeForm& f = Show();
    f.v.SetTicked(kKindLines, true);
    f.v.SetTicked(kKindArcs, true);
    f.v.SetCell(1, 2, u"35");
    // Cells accept full-width digits and surrounding spaces, including the full-width space: this
    // one reads as 35 and the next as 50. Too large a number is capped, so 40000 becomes 30000,
    // and 0 stays 0.
    f.v.SetCell(2, 2, u"３５ ");
    f.v.SetCell(19, 2, u"　50");
    f.v.SetCell(34, 2, u"40000");
    f.v.SetCell(35, 2, u"0");
    f.Button1Click();
    EXPECT_TRUE(f.v.messages.empty());
    EXPECT_TRUE(f.OKflag);
    EXPECT_FALSE(f.Open());
    EXPECT_FALSE(f.Failed);
    EXPECT_FALSE(f.JG);
    EXPECT_EQ(f.v.statuses,
              (Texts{u"", std::u16string(kStatusApplying), std::u16string(kStatusWriting)}));

    const std::string written = ReadAll(Drawing());
    EXPECT_TRUE(written.starts_with("hd\r\n"));
    EXPECT_NE(written, sample_);

    // The settings written at close hold what OK took.
    const std::vector<std::string> dat = Lines(Dat());
    // Two lines of position, three ticks, 49 widths and the name of the settings file: 2 + 3 + 49
    // + 1 = 55.
    ASSERT_EQ(dat.size(), 55u);
    const std::map<std::size_t, std::string> want = {{2, "1"},   {3, "0"},      {4, "1"},
                                                     {5, "35"},  {6, "35"},     {7, "-1"},
                                                     {23, "50"}, {38, "30000"}, {39, "0"}};
    for (const auto& [line, text] : want) EXPECT_EQ(dat[line], text) << "line " << line + 1;

    // The same job without the window, on the original drawing, with those settings: through
    // the library and through q907-cli.
    WriteAll(dir_ / "original.txt", sample_);
    Settings s;
    // Read back from the file written at close, so the comparison also covers the saving and
    // loading of the settings, not just the rewriting.
    OpenDatFile(s, U16(Dat()));
    const ApplyResult r = Apply(s, U16(dir_ / "original.txt"), U16(dir_ / "library.txt"));
    EXPECT_EQ(r.status, ApplyResult::Status::Written);
    EXPECT_EQ(ReadAll(dir_ / "library.txt"), written);

    const q907test::RunResult cli =
        q907test::RunCli({"apply", Utf8(dir_ / "original.txt"), "--settings", Utf8(Dat()), "-o",
                          Utf8(dir_ / "cli.txt")});
    EXPECT_EQ(cli.status, 0);
    EXPECT_EQ(cli.err, "");
    EXPECT_EQ(ReadAll(dir_ / "cli.txt"), written);
}

TEST_F(FormFlowTest, AMissingDrawingStillGivesAnHdFileAfterOk) {
    fs::remove(Drawing());
    FakeForm& f = Show();
    EXPECT_EQ(f.v.captions[1], u"線　　　(0");
    // A missing drawing counts as one with no entities, so OK stays available, unlike for an
    // unreadable one.
    EXPECT_TRUE(f.v.okEnabled);
    f.v.SetTicked(kKindLines, true);
    f.v.SetCell(1, 2, u"10");
    f.Button1Click();
    EXPECT_TRUE(ReadAll(Drawing()).starts_with("hd\r\n"));
    EXPECT_FALSE(f.Failed);
}

TEST_F(FormFlowTest, AnUnwrittenDrawingIsToldAndKept) {
    FakeForm& f = Show();
    f.v.SetTicked(kKindLines, true);
    f.v.SetCell(1, 2, u"10");
    textfile::testing::FailWritesAfter(100);
    f.Button1Click();
    // The failure switch lives outside the form and outlasts this test, so it is turned off before
    // anything else is checked. The close must happen while it is on, as Button1Click does both
    // the rewrite and the close.
    textfile::testing::FailWritesAfter(-1);
    EXPECT_TRUE(f.Failed);
    // The failing disk keeps the settings from being written at close too, and that is told.
    EXPECT_EQ(f.v.messages,
              (Texts{UnwrittenMessage(U16(Drawing())), SettingsUnsavedMessage(U16(Dat()))}));
    EXPECT_EQ(ReadAll(Drawing()), sample_);
}

// Another program changes the drawing between show and OK (a second copy of the tool, the host
// started twice): OK writes nothing over it, says so and ends with status 1. Each change shows
// in another way: the size, the time, or only the bytes (same size, the time set back), and a
// drawing that was missing at show and is there at OK.
TEST_F(FormFlowTest, ADrawingChangedAfterShowIsNotWrittenOver) {
    // Two bytes are cut from the end and two are added, so the length is unchanged and the size
    // gives nothing away.
    const std::string other = sample_.substr(0, sample_.size() - 2) + "X\r";  // same size
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"longer", [&] { WriteAll(Drawing(), sample_ + "ci 0 0 1\r\n"); }},
        {"same size, time set back",
         [&] {
             // The time has to be read before the write, which would change it, and put back
             // afterwards, leaving the bytes as the sole difference.
             const auto t = fs::last_write_time(Drawing());
             WriteAll(Drawing(), other);
             fs::last_write_time(Drawing(), t);
         }},
        {"there now", [&] { WriteAll(Drawing(), sample_); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This case needs the drawing absent when the form is shown; its change then creates it
        // before OK.
        if (std::string_view(c.what) == "there now") fs::remove(Drawing());
        FakeForm& f = Show();
        f.v.SetTicked(kKindLines, true);
        f.v.SetCell(1, layout::kWidthCol, u"111");
        c.change();
        // Taken after the change and before OK: what must survive is the other program's version,
        // not the original sample.
        const std::string left = ReadAll(Drawing());
        f.Button1Click();
        EXPECT_FALSE(f.Open());
        EXPECT_TRUE(f.Failed);
        EXPECT_EQ(f.v.messages, Texts{ChangedMessage(U16(Drawing()))});
        EXPECT_EQ(ReadAll(Drawing()), left);
        // The two entries are the drawing and q907.dat, which is still written at close although
        // the drawing was refused.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator{}), 2)
            << "no temporary file stays";
        WriteAll(Drawing(), sample_);
    }
    // Unchanged, it is rewritten as always.
    FakeForm& f = Show();
    f.v.SetTicked(kKindLines, true);
    f.v.SetCell(1, layout::kWidthCol, u"111");
    f.Button1Click();
    EXPECT_FALSE(f.Failed);
    EXPECT_TRUE(f.v.messages.empty());
    EXPECT_EQ(ReadAll(Drawing()).rfind("hd\r\n", 0), 0u);
}

// Settings that cannot be written at close (here a folder holds the settings file's name) are
// told of once, naming the file; the drawing's result stands.
TEST_F(FormFlowTest, SettingsThatCannotBeSavedAreTold) {
    // The folder is already there when the form is shown, yet the one message expected is that of
    // the close: failing to load q907.dat at show is not reported.
    fs::create_directory(Dat());
    for (const bool ok : {false, true}) {
        FakeForm& f = Show();
        if (ok) {
            f.v.SetTicked(kKindLines, true);
            f.v.SetCell(1, layout::kWidthCol, u"111");
            f.Button1Click();
        } else {
            f.Button2Click();
        }
        EXPECT_FALSE(f.Open());
        // Failed speaks for the drawing, so settings that could not be saved do not set it, either
        // after Cancel or after OK.
        EXPECT_FALSE(f.Failed);
        EXPECT_EQ(f.v.messages, Texts{SettingsUnsavedMessage(U16(Dat()))});
        EXPECT_TRUE(fs::is_directory(Dat()));
    }
    EXPECT_EQ(ReadAll(Drawing()).rfind("hd\r\n", 0), 0u);
}

// Cancel and the close box.

TEST_F(FormFlowTest, CancelAndTheCloseBoxLeaveTheDrawingAndWriteTheSettings) {
    for (const bool viaCancel : {true, false}) {
        WriteAll(Dat(), SettingsBytes(200, 150, false, false, false, {{3, 7}}));
        FakeForm& f = Show();
        f.v.SetTicked(kKindLines, true);
        f.v.SetCell(1, 2, u"25");
        // Stands for the user dragging the window; the flow learns of it by asking the view for
        // its position at close.
        f.v.MoveTo({230, 140});
        if (viaCancel) {
            f.Button2Click();
        } else {
            f.v.CloseWindow();
        }
        EXPECT_FALSE(f.Open());
        EXPECT_FALSE(f.OKflag);
        EXPECT_FALSE(f.JG);
        EXPECT_EQ(ReadAll(Drawing()), sample_);
        // The window's position is saved; flags and widths stay as loaded (OK never read them).
        const std::vector<std::string> dat = Lines(Dat());
        ASSERT_EQ(dat.size(), 55u);
        EXPECT_EQ(dat[0], "230");
        EXPECT_EQ(dat[1], "140");
        EXPECT_EQ(dat[2], "0");
        // Row 1 stays -1 in the file although its cell showed 25, and row 3 keeps the loaded 7.
        EXPECT_EQ(dat[5], "-1");
        EXPECT_EQ(dat[7], "7");
    }
}

TEST_F(FormFlowTest, CancelAfterARefusedOkSavesWhatTheRefusalTook) {
    FakeForm& f = Show();
    f.v.SetTicked(kKindArcs, true);
    SetWidths(f, u"-1");
    f.Button1Click();
    EXPECT_EQ(f.v.messages, Texts{std::u16string(kMsgNoWidth)});
    f.Button2Click();
    EXPECT_EQ(ReadAll(Drawing()), sample_);
    const std::vector<std::string> dat = Lines(Dat());
    EXPECT_EQ(dat.at(2), "0");
    // The ticks are taken before the widths are found missing, so the arcs tick set for the
    // refused OK reaches the file even though the user then cancels.
    EXPECT_EQ(dat.at(4), "1");
}

TEST_F(FormFlowTest, AFailedSettingsWriteKeepsThePreviousFile) {
    const std::string previous = SettingsBytes(10, 20, true, true, true, {{1, 5}});
    WriteAll(Dat(), previous);
    FakeForm& f = Show();
    f.v.MoveTo({300, 300});
    textfile::testing::FailWritesAfter(8);
    f.Button2Click();
    textfile::testing::FailWritesAfter(-1);
    EXPECT_EQ(ReadAll(Dat()), previous);
    // Exactly these two names: the write that broke off leaves no partial file beside the previous
    // settings.
    EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"JWC_TEMP.TXT", "q907.dat"}));
}

// The fill buttons.

TEST_F(FormFlowTest, FillWritesTheBoxIntoTheSelectedRowsWidthsOnly) {
    struct Case {
        std::u16string box, shown;
        int32_t top, bottom;  // bottom 0: "全選択" first
    };
    // The box has its own reading rule. Here "３５" gives 0, while the same text in a width cell
    // gives 35, and "abc" gives 0 where a cell would be refused. 40000 is capped to 30000, -3
    // becomes -1, and the box then shows the value that was filled in.
    const Case cases[] = {
        {u"25", u"25", 1, 0},   {u"40000", u"30000", 5, 7}, {u"-3", u"-1", 1, 0},
        {u"12", u"12", 10, 10}, {u"abc", u"0", 3, 4},       {u"３５", u"0", 3, 3},
    };
    for (const Case& c : cases) {
        FakeForm& f = Show();
        // Marks the count column with a different text per row, so a fill that strays out of the
        // width column is noticed.
        for (int32_t r = 1; r <= 49; ++r) f.v.SetCell(r, 1, u"n" + IntToTxt(r));
        int32_t bottom = c.bottom;
        if (bottom == 0) {
            f.Button5Click();
            bottom = 49;
        } else {
            f.v.SelectCells(c.top, 2, bottom, 2);
        }
        f.v.fill = c.box;
        f.Button6Click();
        EXPECT_EQ(f.v.fill, c.shown);
        for (int32_t r = 1; r <= 49; ++r) {
            const bool inside = r >= c.top && r <= bottom;
            EXPECT_EQ(f.v.Cell(r, 2), inside ? c.shown : u"-1") << "row " << r;
            EXPECT_EQ(f.v.Cell(r, 1), u"n" + IntToTxt(r));
        }
    }
}

TEST_F(FormFlowTest, SelectAllSelectsTheWholeWidthColumn) {
    FakeForm& f = Show();
    f.Button5Click();
    EXPECT_EQ((std::array{f.v.selTop, f.v.selLeft, f.v.selBottom, f.v.selRight}),
              (std::array<int32_t, 4>{1, 2, 49, 2}));
}

// Named settings files.

TEST_F(FormFlowTest, LoadTicksTheBoxesAndFillsTheWidths) {
    // The extension is accepted in either case.
    for (const std::string name : {"a.set", "A.Set"}) {
        WriteAll(dir_ / name, SettingsBytes(900, 700, false, true, true, {{1, 12}, {49, 0}}));
        FakeForm& f = Show();
        const Point where = f.v.at;
        const std::u16string count = f.v.Cell(1, 1);
        f.v.answers.push_back(U16(dir_ / name));
        f.Button3Click();
        ASSERT_EQ(f.v.dialogs.size(), 1u);
        EXPECT_EQ(f.v.dialogs[0].which, SettingsDialog::Open);
        EXPECT_TRUE(f.v.messages.empty());
        EXPECT_EQ(f.v.ticked, (std::array<bool, 4>{false, false, true, true}));
        EXPECT_EQ(f.v.Cell(1, 2), u"12");
        EXPECT_EQ(f.v.Cell(2, 2), u"-1");
        EXPECT_EQ(f.v.Cell(49, 2), u"0");
        EXPECT_EQ(f.v.Cell(1, 1), count);  // counts stay
        EXPECT_EQ(f.v.at, where);          // the window does not move
        // The loaded position is held in memory although the window stays put, and a later save to
        // a named file writes the one in memory.
        EXPECT_EQ(f.Fmx, 900);
        EXPECT_EQ(f.SetFName, u"");  // line 55 of the file was empty
    }
}

TEST_F(FormFlowTest, LoadTakesTheNameStoredInTheFileAndTheDialogsStartThere) {
    // This folder is not created: the name on the file's last line is taken as it stands and
    // replaces the path that was actually chosen.
    const fs::path stored = dir_ / "old" / "saved.set";
    WriteAll(dir_ / "moved.set", SettingsBytes(1, 2, true, false, false, {}, Utf8(stored)));
    FakeForm& f = Show();
    // One answer per dialog in order: the load succeeds, then a save and a second load are
    // cancelled. Cancelling leaves SetFName alone, so both later dialogs start from the same
    // place.
    f.v.answers = {U16(dir_ / "moved.set"), std::nullopt, std::nullopt};
    f.Button3Click();
    EXPECT_EQ(f.SetFName, U16(stored));
    f.Button4Click();
    f.Button3Click();
    ASSERT_EQ(f.v.dialogs.size(), 3u);
    EXPECT_EQ(f.v.dialogs[0].folder, u"");  // nothing loaded or saved yet: the system's choice
    EXPECT_EQ(f.v.dialogs[0].name, u"");
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(f.v.dialogs[i].folder, FolderPart(U16(stored)));
        EXPECT_EQ(f.v.dialogs[i].name, u"saved.set");
    }
    EXPECT_EQ(f.v.dialogs[1].which, SettingsDialog::Save);
    EXPECT_EQ(f.v.dialogs[2].which, SettingsDialog::Open);
}

TEST_F(FormFlowTest, WrongExtensionsAreRefusedWithTheirMessages) {
    // The contents are valid settings, so the refusal can rest on nothing but the extension; the
    // unchanged cell and tick below show that they were not loaded.
    WriteAll(dir_ / "a.txt", SettingsBytes(1, 2, true, true, true, {{1, 5}}));
    FakeForm& f = Show();
    f.v.SetCell(1, 2, u"44");
    f.v.answers = {U16(dir_ / "a.txt"), U16(dir_ / "b.txt"), U16(dir_ / "noext")};
    f.Button3Click();
    f.Button4Click();
    f.Button4Click();
    EXPECT_EQ(f.v.messages, (Texts{std::u16string(kMsgLoadExt), std::u16string(kMsgSaveExt),
                                   std::u16string(kMsgSaveExt)}));
    EXPECT_EQ(f.v.Cell(1, 2), u"44");
    EXPECT_FALSE(f.v.ticked[1]);
    EXPECT_FALSE(fs::exists(dir_ / "b.txt"));
    EXPECT_TRUE(f.SetFName.empty());
}

TEST_F(FormFlowTest, CancelledDialogsChangeNothing) {
    FakeForm& f = Show();
    f.v.SetCell(1, 2, u"44");
    f.v.answers = {std::nullopt, std::nullopt};
    f.Button3Click();
    f.Button4Click();
    EXPECT_TRUE(f.v.messages.empty());
    // Both answers were used up, so each button did open its dialog before giving up.
    EXPECT_TRUE(f.v.answers.empty());
    EXPECT_EQ(f.v.Cell(1, 2), u"44");
    EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"JWC_TEMP.TXT"});
}

TEST_F(FormFlowTest, SaveWritesCellsByTheOkRuleAndLoadsBack) {
    // This position is loaded at show and the window is then moved to 10,10, so the saved file
    // tells which of the two is used.
    WriteAll(Dat(), SettingsBytes(321, 123, false, false, false, {}));
    FakeForm& f = Show();
    f.v.MoveTo({10, 10});
    f.v.SetTicked(kKindLines, true);
    f.v.SetCell(1, 2, u"");
    f.v.SetCell(2, 2, u"40000");
    f.v.SetCell(3, 2, u"３５");
    f.v.SetCell(4, 2, u"0");
    f.v.SetCell(5, 2, u"-9");
    f.v.editing = {{6, u"66"}};
    f.v.answers.push_back(U16(dir_ / "A.Set"));
    f.Button4Click();
    EXPECT_TRUE(f.v.messages.empty());
    ASSERT_EQ(f.v.dialogs.size(), 1u);
    EXPECT_EQ(f.v.dialogs[0].which, SettingsDialog::Save);

    const std::string bytes = ReadAll(dir_ / "A.Set");
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.ends_with("\r\n"));
    const std::vector<std::string> lines = Lines(dir_ / "A.Set");
    ASSERT_EQ(lines.size(), 55u);
    EXPECT_EQ(lines[0], "321");  // the position held in memory, not the window's
    EXPECT_EQ(lines[1], "123");
    EXPECT_EQ(lines[2], "1");
    EXPECT_EQ(lines[5], "-1");  // an empty cell keeps its line type
    EXPECT_EQ(lines[6], "30000");
    EXPECT_EQ(lines[7], "35");
    EXPECT_EQ(lines[8], "0");
    EXPECT_EQ(lines[9], "-1");
    EXPECT_EQ(lines[10], "66");  // the cell being edited
    // The file records its own full path as its last line, which is what a later load puts back
    // into SetFName.
    EXPECT_EQ(lines[54], Utf8(dir_ / "A.Set"));
    EXPECT_EQ(f.SetFName, U16(dir_ / "A.Set"));

    // Loading it back shows what was saved: the empty cell as "-1", not as width 0.
    f.v.SetCell(1, 2, u"99");
    f.v.answers.push_back(U16(dir_ / "A.Set"));
    f.Button3Click();
    EXPECT_EQ(f.v.Cell(1, 2), u"-1");
    EXPECT_EQ(f.v.Cell(3, 2), u"35");
}

TEST_F(FormFlowTest, SaveRefusesACellThatIsNoNumber) {
    FakeForm& f = Show();
    f.v.SetTicked(kKindLines, true);
    f.v.SetCell(5, 2, u"1x");
    // A usable name is waiting, so if the bad cell were let through, c.set would be created and
    // the check below would fail.
    f.v.answers.push_back(U16(dir_ / "c.set"));
    f.Button4Click();
    EXPECT_EQ(f.v.messages, Texts{u"線幅の指定が正しくありません：線種5:一点鎖線１"});
    EXPECT_EQ(f.v.currentRow, 5);
    EXPECT_EQ(f.v.currentCol, 2);
    EXPECT_TRUE(f.v.gridFocused);
    EXPECT_FALSE(fs::exists(dir_ / "c.set"));
    // Lines were ticked in the window but not in memory: a refused save takes neither ticks nor
    // widths.
    EXPECT_FALSE(f.JWWchk[1]);
    EXPECT_TRUE(f.SetFName.empty());
}

TEST_F(FormFlowTest, AFailedSaveKeepsThePreviousNamedFile) {
    const std::string previous = SettingsBytes(1, 2, true, false, false, {{1, 5}});
    WriteAll(dir_ / "keep.set", previous);
    FakeForm& f = Show();
    // Differs from the 5 in the file, so a save that got through would change the bytes compared
    // at the end.
    f.v.SetCell(1, 2, u"77");
    f.v.answers.push_back(U16(dir_ / "keep.set"));
    textfile::testing::FailWritesAfter(4);
    f.Button4Click();
    textfile::testing::FailWritesAfter(-1);
    // Byte for byte the old contents: a save that breaks off partway must not cost the user the
    // settings already stored under that name.
    EXPECT_EQ(ReadAll(dir_ / "keep.set"), previous);
}

}  // namespace
