#include "SvgPicture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <type_traits>

#include "EntityKinds.h"
#include "LineStyles.h"
#include "MyFunc.h"
#include "Shapes.h"
#include "SvgText.h"

namespace render {

namespace {

constexpr double kPanelPx = 1000;         // the longer side of a panel, in pixels
constexpr double kTitlePx = 30;           // band above the panels for their titles
constexpr double kGapPx = 24;             // between two panels
constexpr double kRowPx = 20;             // one line of the legend
constexpr double kDashUnitPx = 2.5;       // one unit of the dash patterns
constexpr int32_t kHighlight = 0x0060FF;  // orange (red 255, green 96, blue 0)
constexpr int32_t kInk = 0x202020;
constexpr int32_t kOldWidthsShown = 6;  // more earlier widths of one line type end in "…"

// What the legend says about one line type: its earlier widths, its new one, how many change.
struct Change {
    std::vector<int32_t> was;  // sorted, at most kOldWidthsShown + 1
    int32_t now = 0;
    int64_t count = 0;
};

template <class Kind>
constexpr bool kWidthKind =
    Kind::code == kEntLine || Kind::code == kEntCirc || Kind::code == kEntArc;

// The class of the element of a line, circle or arc.
template <class Kind>
constexpr const char* StrokedClass() {
    if constexpr (Kind::code == kEntLine) return "line";
    if constexpr (Kind::code == kEntCirc) return "circle";
    return "arc";
}

template <class Kind>
const std::vector<int32_t>& EarlierOf(const EarlierWidths& b) {
    if constexpr (Kind::code == kEntLine) return b.lines;
    if constexpr (Kind::code == kEntCirc) return b.circles;
    return b.arcs;
}

template <class T>
void TakeKind(std::vector<int32_t>& to, const TJwwArray<T>& from, int32_t n) {
    to.resize(static_cast<std::size_t>(std::max(n, 0)));
    for (std::size_t i = 0; i < to.size() && i < from.size(); ++i) to[i] = from[i].att.Wid;
}

}  // namespace

EarlierWidths TakeWidths(const TJGdata& jg) {
    EarlierWidths w;
    TakeKind(w.lines, jg.EntLine, jg.EntLineN);
    TakeKind(w.circles, jg.EntCirc, jg.EntCircN);
    TakeKind(w.arcs, jg.EntArc, jg.EntArcN);
    return w;
}

struct SvgPicture::State {
    enum class Phase { Head, PanelOpen, Base, Changed, PanelClose, Tail, Done };

    const TJGdata& jg;
    Options o;
    Extent ext;
    int64_t leftOut = 0;
    int64_t drawn = 0;
    std::map<int32_t, Change> changes;  // by line type

    int panels = 1;
    double px = 1;          // picture units per pixel
    double pw = 0, ph = 0;  // a panel's size
    double title = 0;       // height of the title band
    double legend = 0;      // height of the legend band
    double x0 = 0, y0 = 0;  // the drawing's point at a panel's top left corner
    int decimals = 2;

    Phase phase = Phase::Head;
    int panel = 0;
    std::size_t next = 0;  // the next entry of the order list in an entity phase

    State(const TJGdata& d, Options opt) : jg(d), o(std::move(opt)) {}

    bool Highlighting() const { return o.before != nullptr; }
    Frame PanelFrame(int k) const {
        Frame f;
        f.dx = k * (pw + kGapPx * px) - x0;
        f.dy = title + y0;
        f.px = px;
        f.minStroke = kMinStrokePx * px;
        f.decimals = decimals;
        return f;
    }

    // Whether the entity's width changes; its earlier width in `was`.
    template <class Kind, class T>
    bool Changed(int32_t no, const T& e, int32_t& was) const {
        was = e.att.Wid;
        if constexpr (kWidthKind<Kind>) {
            if (o.before == nullptr) return false;
            const std::vector<int32_t>& b = EarlierOf<Kind>(*o.before);
            if (no < 0 || static_cast<std::size_t>(no) >= b.size()) return false;
            was = b[static_cast<std::size_t>(no)];
            return was != e.att.Wid;
        } else {
            (void)no;
            return false;
        }
    }

    void Survey();
    void Layout();
    void Head(std::string& out) const;
    void PanelOpen(std::string& out) const;
    void Entity(std::string& out, const TJwwEntNo& at) const;
    void Tail(std::string& out) const;
};

void SvgPicture::State::Survey() {
    for (int32_t i = 0; i < jg.EntN && static_cast<std::size_t>(i) < jg.EntNo.size(); ++i) {
        const TJwwEntNo at = jg.EntNo[static_cast<std::size_t>(i)];
        JwwKinds::Visit(jg, at, [&](auto kind, const auto& e) {
            using Kind = decltype(kind);
            if (!Fits(e)) {
                ++leftOut;
                return;
            }
            ++drawn;
            Grow(ext, e);
            int32_t was = 0;
            if (!Changed<Kind>(at.no, e, was)) return;
            Change& c = changes[e.att.Ltp];
            c.now = e.att.Wid;
            ++c.count;
            const auto pos = std::lower_bound(c.was.begin(), c.was.end(), was);
            if ((pos == c.was.end() || *pos != was) && c.was.size() <= kOldWidthsShown) {
                c.was.insert(pos, was);
            }
        });
    }
}

void SvgPicture::State::Layout() {
    if (ext.empty) {
        ext.Add(0, 0);
        ext.Add(100, 70);
    }
    double w = ext.x2 - ext.x1, h = ext.y2 - ext.y1;
    // A drawing of one point or one straight line still gets a square of some size.
    const double size = std::max({w, h, std::fabs(ext.x1) * 1e-9, std::fabs(ext.y1) * 1e-9, 1e-6});
    if (w < size / 20) w = size / 20;
    if (h < size / 20) h = size / 20;
    const double margin = size / 25;
    pw = w + 2 * margin;
    ph = h + 2 * margin;
    x0 = (ext.x1 + ext.x2) / 2 - pw / 2;
    y0 = (ext.y1 + ext.y2) / 2 + ph / 2;
    px = std::max(pw, ph) / kPanelPx;
    panels = (Highlighting() && o.sideBySide) ? 2 : 1;
    title = Highlighting() ? kTitlePx * px : 0;
    if (Highlighting()) {
        const auto rows = static_cast<double>(std::max<std::size_t>(changes.size(), 1) + 2);
        legend = rows * kRowPx * px;
    }
    // A hundredth of a pixel is the finest step the numbers keep.
    decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(px / 100))), 0, 12);
}

void SvgPicture::State::Head(std::string& out) const {
    const Frame f = PanelFrame(0);
    const double vw = panels * pw + (panels - 1) * kGapPx * px;
    const double vh = title + ph + legend;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
    AppendAttr(out, "width", vw / px, 2);
    AppendAttr(out, "height", vh / px, 2);
    out += " viewBox=\"0 0 ";
    AppendNum(out, vw, decimals);
    out += ' ';
    AppendNum(out, vh, decimals);
    out += "\" xml:space=\"preserve\">\n";
    out +=
        "<!--\nDrawn by q907-cli render. One drawing unit is one unit of this picture, y up; 1 px "
        "= ";
    AppendNum(out, px, decimals + 2);
    out +=
        " units at the stated size.\nA line width w (the exchange file's unit, 1/100 mm) is "
        "drawn w/100 units wide, or, where more, 4 px per 100 up to 12 px,\nand at least 0.75 "
        "px (";
    AppendNum(out, kMinStrokePx * px, decimals + 2);
    out +=
        " units) so that width 0 still shows; widths above 30000 as 30000.\n"
        "Colours are the screen colours of the colour numbers; solids of colour 10 their own "
        "RGB colour.\nLine types are dash patterns by their names (a dash unit is 2.5 px). "
        "Approximations: the random types are\nirregular dashes, the double-length types the "
        "dotted and chain patterns at twice their length, the SXF\nuser-defined types medium "
        "dashes; circular solids are sectors (flag 5: closed by their chord),\nring solids the "
        "ring between the two radii; marks a cross of 8 px times their scale; blocks a\nsquare "
        "marker with the block's name; points a dot.\n";
    out += "Entities drawn: " + std::to_string(drawn) +
           ". Left out (a coordinate or size not "
           "finite or beyond 1e9): " +
           std::to_string(leftOut) + ".\n-->\n";
    out += "<style type=\"text/css\"><![CDATA[\ntext{font-family:sans-serif}\n";
    const double unit = kDashUnitPx * px;
    for (int32_t ltp = 1; ltp <= kLastPatternedLtp; ++ltp) {
        const auto pattern = DashPattern(ltp);
        if (pattern.empty()) continue;
        out += ".t";
        AppendNum(out, ltp, 0);
        out += "{stroke-dasharray:";
        for (std::size_t k = 0; k < pattern.size(); ++k) {
            if (k > 0) out += ',';
            AppendNum(out, pattern[k] * unit, decimals);
        }
        out += "}\n";
    }
    out += "]]></style>\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    if (drawn == 0) {
        const std::u16string note = leftOut == 0 ? u"Empty drawing: no entity to draw."
                                                 : u"No entity could be drawn: every one has "
                                                   u"coordinates that are not finite or beyond "
                                                   u"1e9.";
        Label(out, 20 * px, title + ph / 2, 18, kInk, note, f);
        out += '\n';
    }
}

void SvgPicture::State::PanelOpen(std::string& out) const {
    const Frame f = PanelFrame(panel);
    const double left = panel * (pw + kGapPx * px);
    if (Highlighting()) {
        const char16_t* name = panels == 2 && panel == 0
                                   ? u"Before (変更前)"
                                   : u"After: the widths of the settings (変更後)";
        Label(out, left + 8 * px, title - 9 * px, 16, kInk, name, f);
        out += '\n';
    }
    out += "<rect class=\"frame\"";
    AppendAttr(out, "x", left, f.decimals);
    AppendAttr(out, "y", title, f.decimals);
    AppendAttr(out, "width", pw, f.decimals);
    AppendAttr(out, "height", ph, f.decimals);
    out += " fill=\"none\" stroke=\"#c0c0c0\"";
    AppendAttr(out, "stroke-width", px, f.decimals);
    out += "/>\n<g fill=\"none\" stroke-linecap=\"round\"";
    if (Highlighting() && o.changedOnly) out += " opacity=\"0.25\"";
    out += ">\n";
}

void SvgPicture::State::Entity(std::string& out, const TJwwEntNo& at) const {
    const Frame f = PanelFrame(panel);
    const bool earlier = panels == 2 && panel == 0;
    JwwKinds::Visit(jg, at, [&](auto kind, const auto& e) {
        using Kind = decltype(kind);
        using T = std::decay_t<decltype(e)>;
        if (!Fits(e)) return;
        int32_t was = 0;
        const bool changed = Changed<Kind>(at.no, e, was);
        if (changed != (phase == Phase::Changed)) return;
        if constexpr (kWidthKind<Kind>) {
            const int32_t wid = earlier ? was : e.att.Wid;
            const double width = StrokeWidth(f, wid);
            if (changed) {
                Draw(out, f, e, Stroke{"halo", kHighlight, width + 6 * px, 0});
            }
            Draw(out, f, e,
                 Stroke{StrokedClass<Kind>(), TJGdata::GetColorDisp(e.att.Col), width, e.att.Ltp});
        } else if constexpr (std::is_same_v<T, TJwwEntSldC>) {
            Draw(out, f, e, Kind::code == kEntSldC ? "solidc" : "solide");
        } else if constexpr (std::is_same_v<T, TJwwEntSldD>) {
            Draw(out, f, e, Kind::code == kEntSldO ? "solido" : "solidg");
        } else {
            Draw(out, f, e);
        }
        out += '\n';
    });
}

void SvgPicture::State::Tail(std::string& out) const {
    if (Highlighting()) {
        const Frame f = PanelFrame(0);
        double y = title + ph + kRowPx * px * 1.2;
        const double x = 8 * px;
        out += "<g class=\"legend\">\n<path d=\"M";
        AppendNum(out, x, decimals);
        out += ' ';
        AppendNum(out, y - 5 * px, decimals);
        out += " h";
        AppendNum(out, 30 * px, decimals);
        out += "\" fill=\"none\" stroke=\"";
        AppendColour(out, kHighlight);
        out += "\" stroke-opacity=\"0.45\"";
        AppendAttr(out, "stroke-width", 8 * px, f.decimals);
        out += "/>";
        Label(out, x + 40 * px, y, 14, kInk,
              u"Lines, circles and arcs whose width changes (widths in 1/100 mm: before → "
              u"after, how many)",
              f);
        out += '\n';
        std::u16string row;
        if (changes.empty()) {
            y += kRowPx * px;
            Label(out, x + 40 * px, y, 14, kInk, u"No line, circle or arc changes its width.", f);
            out += '\n';
        }
        for (const auto& [ltp, c] : changes) {
            y += kRowPx * px;
            row = o.lineTypeName ? o.lineTypeName(ltp) : std::u16string();
            if (row.empty()) row = u"line type " + IntToTxt(ltp);
            row += u": ";
            for (std::size_t k = 0; k < c.was.size() && k < kOldWidthsShown; ++k) {
                if (k > 0) row += u", ";
                row += IntToTxt(c.was[k]);
            }
            if (c.was.size() > kOldWidthsShown) row += u", …";
            row +=
                u" → " + IntToTxt(c.now) + u" (" + IntToTxt(static_cast<int32_t>(c.count)) + u")";
            Label(out, x + 40 * px, y, 14, kInk, row, f);
            out += '\n';
        }
        out += "</g>\n";
    }
    out += "</svg>\n";
}

SvgPicture::SvgPicture(const TJGdata& jg, Options options)
    : s_(std::make_unique<State>(jg, std::move(options))) {
    s_->Survey();
    s_->Layout();
}

SvgPicture::~SvgPicture() = default;

int64_t SvgPicture::LeftOut() const {
    return s_->leftOut;
}

bool SvgPicture::Next(std::string& out, std::size_t piece) {
    State& s = *s_;
    using Phase = State::Phase;
    if (s.phase == Phase::Done) return false;
    const std::size_t start = out.size();
    const auto entities = static_cast<std::size_t>(std::max(s.jg.EntN, 0));
    const std::size_t end = std::min(entities, s.jg.EntNo.size());
    while (s.phase != Phase::Done && out.size() - start < piece) {
        switch (s.phase) {
            case Phase::Head:
                s.Head(out);
                s.phase = Phase::PanelOpen;
                break;
            case Phase::PanelOpen:
                s.PanelOpen(out);
                s.next = 0;
                s.phase = Phase::Base;
                break;
            case Phase::Base:
            case Phase::Changed:
                if (s.next < end) {
                    s.Entity(out, s.jg.EntNo[s.next++]);
                } else if (s.phase == Phase::Base && s.Highlighting()) {
                    // What changes is drawn last, on top, and never dimmed.
                    out += "</g>\n<g class=\"changed\" fill=\"none\" stroke-linecap=\"round\">\n";
                    s.next = 0;
                    s.phase = Phase::Changed;
                } else {
                    s.phase = Phase::PanelClose;
                }
                break;
            case Phase::PanelClose:
                out += "</g>\n";
                s.phase = ++s.panel < s.panels ? Phase::PanelOpen : Phase::Tail;
                break;
            case Phase::Tail:
                s.Tail(out);
                s.phase = Phase::Done;
                break;
            case Phase::Done:
                break;
        }
    }
    return out.size() > start;
}

}  // namespace render
