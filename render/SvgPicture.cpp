#include "SvgPicture.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <thread>
#include <type_traits>
#include <unordered_map>

#include "Cover.h"
#include "Crew.h"
#include "EntityKinds.h"
#include "LineStyles.h"
#include "MyFunc.h"
#include "Pens.h"
#include "Shapes.h"
#include "SvgText.h"
#include "TextBox.h"
#include "TextFile.h"

namespace render {

namespace {

constexpr double kPanelPx = 1000;    // the longer side of a panel, in pixels
constexpr double kTitlePx = 30;      // band above the panels for their titles
constexpr double kGapPx = 24;        // between two panels
constexpr double kRowPx = 20;        // one line of the legend
constexpr double kHaloPx = 6;        // the highlight's band beyond the stroke
constexpr double kNameOffsetPx = 5;  // a block's name from its insertion point, right and up
constexpr int32_t kInk = 0x202020;
constexpr int32_t kOldWidthsShown = 6;  // more earlier widths of one line type end in "…"
// Below this many entities one thread surveys and draws a panel; above, up to kMostThreads
// share the work.
constexpr std::size_t kThreadedFrom = 32768;
constexpr std::size_t kMostThreads = 16;
// The cover pass draws the texts in this many runs a thread, in the time the bands leave.
constexpr std::size_t kTextRunsPerThread = 4;
using Owners = uint16_t;  // the shares an entity falls to, a bit each
static_assert(kMostThreads <= 16, "the shares an entity falls to are the bits of Owners");
// From this many entities a panel leaves out what later paint covers wholly (Cover.h).
constexpr std::size_t kCoverFrom = 32768;
// The view's least size against the magnitude of its coordinates: below it a double no longer
// tells the points apart, so a single point or a drawing that small is drawn this size.
constexpr double kLeastRelativeSize = 1e-12;
constexpr double kLeastSize = 1e-300;

// What the legend says about one line type: its earlier widths, its new one, how many change.
struct Change {
    // The one entry beyond the shown number is a marker: its presence tells the legend to end the
    // row in "…".
    std::vector<int32_t> was;  // sorted, at most kOldWidthsShown + 1
    // Overwritten by each changed entity of the type, so it holds the new width of the one
    // surveyed last.
    int32_t now = 0;
    int64_t count = 0;
};

// Selects at compile time the kinds that take part in the width comparison and get their stroke
// from the caller.
template <class Kind>
constexpr bool kWidthKind =
    Kind::code == kEntLine || Kind::code == kEntCirc || Kind::code == kEntArc;

// The class of the element of a line, circle or arc.
template <class Kind>
constexpr const char* StrokedClass() {
    // Other kinds would fall through to the last return, so call this under kWidthKind.
    if constexpr (Kind::code == kEntLine) return "line";
    if constexpr (Kind::code == kEntCirc) return "circle";
    return "arc";
}

// The list that matches the kind, by reference into b; as above, a kind outside kWidthKind would
// get the arcs.
template <class Kind>
const std::vector<int32_t>& EarlierOf(const EarlierWidths& b) {
    if constexpr (Kind::code == kEntLine) return b.lines;
    if constexpr (Kind::code == kEntCirc) return b.circles;
    return b.arcs;
}

// Copies n widths by position. A negative n gives an empty list; where n exceeds the records, the
// rest stay 0: n = 5 with three records ends in two zeros.
template <class T>
void TakeKind(std::vector<int32_t>& to, const std::vector<T>& from, int32_t n) {
    to.resize(static_cast<std::size_t>(std::max(n, 0)));
    for (std::size_t i = 0; i < to.size() && i < from.size(); ++i) to[i] = from[i].att.Wid;
}

}  // namespace

// Take this before the widths are rewritten. Later comparison goes by position in each list, so
// records must not be reordered, inserted or removed in between.
EarlierWidths TakeWidths(const TJGdata& jg) {
    EarlierWidths w;
    TakeKind(w.lines, jg.EntLine, jg.EntLineN);
    TakeKind(w.circles, jg.EntCirc, jg.EntCircN);
    TakeKind(w.arcs, jg.EntArc, jg.EntArcN);
    return w;
}

// Entities of one style are one path element of many subpaths: what the picture draws in one
// colour, width and line type shares its attributes once.
struct Group {
    std::string head;  // the element up to its path data
    std::string d;
    std::size_t first;  // the entity that opened it: groups come in this order
};

// What makes two entities share a path: their class, colour, width in hundredths of a pixel
// and line type.
struct StyleKey {
    const char* cls;
    int32_t rgb;
    int64_t width;
    int32_t ltp;
    bool operator==(const StyleKey&) const = default;
};

struct StyleHash {
    std::size_t operator()(const StyleKey& k) const {
        const auto mix = [](uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001B3ULL; };
        uint64_t h = 0xCBF29CE484222325ULL;
        h = mix(h, reinterpret_cast<uintptr_t>(k.cls));
        h = mix(h, static_cast<uint32_t>(k.rgb));
        h = mix(h, static_cast<uint64_t>(k.width));
        h = mix(h, static_cast<uint32_t>(k.ltp));
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// One piece of what a layer draws: the entity, its group (kLoose: a single element) and the
// cells of the panel its reach may touch.
struct Piece {
    uint32_t entity;
    uint32_t group;
    CellBox box;
};
constexpr uint32_t kLoose = UINT32_MAX;

// The width of a style's strokes, in pixels.
double StrokePx(const StyleKey& key) {
    return static_cast<double>(std::max<int64_t>(key.width, 0)) / 100;
}

// The cells of an entity's piece drawn `half` px wide on each side, for the cover pass: worked
// out as the piece is gathered, while the entity is in the cache.
using CellsOf = std::function<CellBox(std::size_t entity, double half)>;

// The bit of each layer (as Layers::All orders them) in the cover pass's marks. Texts are drawn
// last and cover nothing, so nothing hides them.
constexpr std::array<uint8_t, 5> kCoverBit = {1, 2, 0, 4, 8};
// Beside them, the mark of an entity one of whose paths the pass keeps: the panel's draw visits
// only these, as a large drawing's paths are mostly covered.
constexpr uint8_t kShowsBit = 16;

// The kinds whose entities carry a text: their own, a dimension's or a block's name.
constexpr bool HoldsText(int32_t yn) {
    return yn == kEntText || yn == kEntDim || yn == kEntBlk;
}

// One layer of a panel: its groups, then single elements (in arrival order). A large drawing
// is drawn by several threads at once, each drawing the groups whose style falls to its share,
// and the single elements the first; the shares are joined by the entity that opened each
// group, so the bytes do not depend on the threads. Which shares an entity falls to is found
// first, in runs of consecutive entities on all threads, by walking the drawing with `owners`
// set: nothing is drawn then, the entity's shares are marked (a bit each) instead, and each
// thread then visits only the entities of its share. Walked with `pieces` set, the layer lists
// what its share would draw instead, for the cover pass; the paths that pass leaves out are
// marked with the layer's bit in `hidden`, and their groups keep their place by the entity that
// opened them in the layer `gathered`.
struct Layer {
    std::unordered_map<StyleKey, std::size_t, StyleHash> byKey;
    std::vector<Group> groups;
    std::string loose;
    StyleKey lastKey{nullptr, 0, 0, 0};  // neighbours often share a style
    std::size_t last = 0;
    std::size_t share = 0, shares = 1;
    std::size_t at = 0;        // the entity being drawn
    bool off = false;          // another panel's layer is shown in its place
    Owners* owners = nullptr;  // by entity: the shares it falls to
    std::vector<Piece>* pieces = nullptr;
    const CellsOf* cells = nullptr;   // with pieces
    const uint8_t* hidden = nullptr;  // by entity: the layers whose path is left out
    uint8_t bit = 0;                  // this layer's
    const Layer* gathered = nullptr;  // the same share's, gathered with every entity

    bool Skipped() const { return off || (hidden != nullptr && (hidden[at] & bit) != 0); }

    // The path data of the style, or null where another thread draws it.
    std::string* Path(const StyleKey& key, const auto& makeHead) {
        if (Skipped()) return nullptr;
        if (lastKey.cls == nullptr || !(key == lastKey)) {
            const std::size_t mine = shares > 1 ? StyleHash()(key) % shares : 0;
            if (owners != nullptr) {
                owners[at] |= static_cast<Owners>(1U << mine);
                return nullptr;
            }
            if (mine != share) return nullptr;
            const auto [it, fresh] = byKey.try_emplace(key, groups.size());
            if (fresh) {
                groups.push_back(
                    {pieces != nullptr ? std::string() : makeHead(),
                     {},
                     gathered != nullptr ? gathered->groups[gathered->byKey.at(key)].first : at});
            }
            lastKey = key;
            last = it->second;
        }
        if (pieces != nullptr) {
            pieces->push_back({static_cast<uint32_t>(at), static_cast<uint32_t>(last),
                               (*cells)(at, StrokePx(lastKey) / 2)});
            return nullptr;
        }
        return &groups[last].d;
    }
    std::string* Loose() {
        if (Skipped()) return nullptr;
        if (owners != nullptr) {
            owners[at] |= 1;
            return nullptr;
        }
        if (pieces != nullptr) {
            if (share == 0) pieces->push_back({static_cast<uint32_t>(at), kLoose, (*cells)(at, 0)});
            return nullptr;
        }
        return share == 0 ? &loose : nullptr;
    }
};

// The layer's shares as one, in order, moved into parts.
void MoveTo(std::vector<Layer>& shares, std::vector<std::string>& parts) {
    std::vector<Group*> all;
    for (Layer& l : shares) {
        for (Group& g : l.groups) all.push_back(&g);
    }
    std::sort(all.begin(), all.end(),
              [](const Group* a, const Group* b) { return a->first < b->first; });
    for (Group* g : all) {
        parts.push_back(std::move(g->head));
        g->d += "\"/>\n";
        parts.push_back(std::move(g->d));
    }
    shares[0].loose.shrink_to_fit();
    parts.push_back(std::move(shares[0].loose));
    shares.clear();
}

// A layer drawn in runs of consecutive entities, moved into parts: each style's path data as the
// runs drew it, in their order, then the single elements.
void MoveRunsTo(std::vector<Layer>& runs, std::vector<std::string>& parts) {
    struct Joined {
        Group* opened = nullptr;  // the first run's
        std::vector<std::string*> d;
    };
    std::unordered_map<StyleKey, Joined, StyleHash> byKey;
    for (Layer& l : runs) {
        for (const auto& [key, g] : l.byKey) {
            Joined& j = byKey[key];
            if (j.opened == nullptr) j.opened = &l.groups[g];
            j.d.push_back(&l.groups[g].d);
        }
    }
    std::vector<Joined*> all;
    for (auto& [key, j] : byKey) all.push_back(&j);
    std::sort(all.begin(), all.end(),
              [](const Joined* a, const Joined* b) { return a->opened->first < b->opened->first; });
    for (Joined* j : all) {
        parts.push_back(std::move(j->opened->head));
        for (std::string* d : j->d) parts.push_back(std::move(*d));
        parts.emplace_back("\"/>\n");
    }
    for (Layer& l : runs) parts.push_back(std::move(l.loose));
    runs.clear();
}

struct SvgPicture::State {
    const TJGdata& jg;
    Options o;
    Extent ext;  // without the texts' boxes
    // Every text's box, for the view, as each run of the survey found them: a million
    // entities' texts copied into one array cost more than the survey itself, in fresh pages.
    std::vector<std::vector<TextBox>> boxes;
    int64_t leftOut = 0;
    int64_t drawn = 0;
    int64_t texts = 0;
    // Being ordered by key, it gives the legend its rows in ascending line type.
    std::map<int32_t, Change> changes;  // by line type

    int panels = 1;
    double s = 1;           // pixels per drawing unit
    double pw = 0, ph = 0;  // a panel's size in pixels
    double x0 = 0, y0 = 0;  // the drawing's point at a panel's top left corner
    double title = 0;       // height of the title band
    double legend = 0;      // height of the legend band
    double minTextPx = kLegiblePx;
    bool bars = false;  // texts drawn as bars
    double maxStroke = 0;

    mutable std::unique_ptr<Crew> crew;
    std::vector<std::string> parts;  // the picture, handed out in order
    std::size_t nextPart = 0;
    bool built = false;

    State(const TJGdata& d, Options opt)
        : jg(d),
          o(std::move(opt)),
          threads(Entities() < kThreadedFrom
                      ? 1
                      : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1,
                                                kMostThreads)) {}

    bool Highlighting() const { return o.before != nullptr; }
    View PanelView(int k) const {
        View v;
        v.x0 = x0;
        v.y0 = y0;
        v.s = s;
        v.left = k * (pw + kGapPx);
        v.top = title;
        return v;
    }

    // Whether the entity's width changes; its earlier width in `was`.
    template <class Kind, class T>
    bool Changed(int32_t no, const T& e, int32_t& was) const {
        // Set before any early return, so that the "before" panel can draw an unchanged entity
        // with `was` too.
        was = e.att.Wid;
        if constexpr (kWidthKind<Kind>) {
            if (o.before == nullptr) return false;
            const std::vector<int32_t>& b = EarlierOf<Kind>(*o.before);
            // An entity with no counterpart in the snapshot counts as unchanged.
            if (no < 0 || static_cast<std::size_t>(no) >= b.size()) return false;
            was = b[static_cast<std::size_t>(no)];
            return was != e.att.Wid;
        } else {
            (void)no;
            return false;
        }
    }

    double Stroke(int32_t wid) const { return std::min(PenPx(wid), maxStroke); }

    std::size_t Entities() const {
        return std::min(static_cast<std::size_t>(std::max(jg.EntN, 0)), jg.EntNo.size());
    }
    // How many threads survey the drawing and draw each panel: asked of the system once, as
    // each asking reads a file of the system's.
    const std::size_t threads;
    std::size_t Threads() const { return threads; }
    // The threads, kept from the survey to the last panel.
    Crew& Hands() const {
        if (!crew) crew = std::make_unique<Crew>(Threads());
        return *crew;
    }
    // Where run r of `runs` runs of consecutive entities begins (r = runs: the end).
    std::size_t RunStart(std::size_t r, std::size_t runs) const {
        const std::size_t n = Entities();
        return n / runs * r + std::min(n % runs, r);
    }
    std::size_t RunStart(std::size_t r) const { return RunStart(r, Threads()); }
    // fn(r, begin, end) for each of Threads() runs of the entities, each on a thread of its own.
    template <class Fn>
    void ForRuns(const Fn& fn) const {
        Hands().Run([&](std::size_t r) { fn(r, RunStart(r), RunStart(r + 1)); });
    }

    void Survey();
    double Fit(double scale, Extent& view) const;
    void Layout();
    void Head(std::string& out) const;
    struct Layers {
        Layer fills, strokes, words, halos, changed;
        const uint8_t* marks = nullptr;  // by entity, the cover pass's (kShowsBit)
        std::array<Layer*, 5> All() { return {&fills, &strokes, &words, &halos, &changed}; }
        std::array<const Layer*, 5> All() const {
            return {&fills, &strokes, &words, &halos, &changed};
        }
    };
    // What the cover pass leaves out of a panel: by entity, the bits of the layers whose path
    // is hidden (kCoverBit) and whether any path shows (kShowsBit); by share, the layers as
    // gathered, where each group stands. This and a plan's owners are cleared by the threads
    // that fill them, each its run: cleared on one thread, their fresh pages cost milliseconds.
    struct Covered {
        std::unique_ptr<uint8_t[]> hidden;
        std::vector<Layers> gathered;
    };
    bool Covering() const { return !o.keepCovered && Entities() >= kCoverFrom; }
    // A panel's work: the shares its entities fall to (none: one share) and what the cover pass
    // leaves out.
    struct Plan {
        View v;
        bool earlier = false;  // drawn with the widths before the change
        bool shown = false;    // shows the first panel's unchanged drawing
        std::unique_ptr<Owners[]> owners;
        Covered covered;
        std::vector<Layer> words;  // by run, the texts where the cover pass drew them
    };
    // Marks the shares each entity of the panel falls to.
    void Mark(Plan& p) const;
    // The layers as the draw of the plan's panel has them, for the share.
    void SetUp(const Plan& p, Layers& l, std::size_t share) const;
    void Cover(std::vector<Plan>& plans) const;
    // Draws the entities from begin to end; with `mine`, only those whose owners have its bit.
    void Draw(Layers& l, const View& v, bool earlier, std::size_t begin, std::size_t end,
              const Owners* owners = nullptr, Owners mine = 0) const;
    // The texts of run r of `runs` runs of the plan's panel.
    Layer Words(const Plan& p, std::size_t r, std::size_t runs) const;
    void Panel(Plan& p);
    void Tail(std::string& out) const;
    void Build();
};

namespace {

// The path element that holds a group: stroked (a colour, a width in pixels and a line type)
// or filled (a colour).
std::string StrokedHead(const char* cls, int32_t rgb, double width, int32_t ltp) {
    std::string h = "<path class=\"";
    h += cls;
    const std::string dashes = DashArray(ltp, width);
    if (!dashes.empty()) {
        h += " t";
        AppendNum(h, ltp, 0);
    }
    h += "\" stroke=\"";
    AppendColour(h, rgb);
    h += '"';
    h += " stroke-width=\"";
    Px(h, width);
    h += '"';
    if (!dashes.empty()) {
        h += " stroke-dasharray=\"" + dashes + "\" stroke-linecap=\"butt\"";
    }
    h += " d=\"";
    return h;
}

std::string FilledHead(const char* cls, int32_t rgb) {
    std::string h = "<path class=\"";
    h += cls;
    h += "\" stroke=\"none\" fill=\"";
    AppendColour(h, rgb);
    h += "\" d=\"";
    return h;
}

StyleKey Key(const char* cls, int32_t rgb, double width, int32_t ltp) {
    return {cls, rgb, std::llround(width * 100), DashPattern(ltp).empty() ? 0 : ltp};
}

std::string* StrokedPath(Layer& l, const char* cls, int32_t rgb, double width, int32_t ltp) {
    return l.Path(Key(cls, rgb, width, ltp), [&] { return StrokedHead(cls, rgb, width, ltp); });
}

std::string* FilledPath(Layer& l, const char* cls, int32_t rgb) {
    return l.Path(Key(cls, rgb, -1, 0), [&] { return FilledHead(cls, rgb); });
}

// Every entity asks for its colour, on every drawing thread: the colour numbers (1 to 9 and
// 101 to 116, the rest black) are looked up in a table made once.
int32_t Print(int32_t col) {
    constexpr int32_t kNumbers = 128;
    static const std::array<int32_t, kNumbers> table = [] {
        std::array<int32_t, kNumbers> t{};
        for (int32_t c = 0; c < kNumbers; ++c) t[c] = PrintColour(TJGdata::GetColorDisp(c));
        return t;
    }();
    if (col >= 0 && col < kNumbers) return table[static_cast<std::size_t>(col)];
    return PrintColour(TJGdata::GetColorDisp(col));
}

}  // namespace

namespace {

// What the survey of a run of entities found: the first distinct earlier widths of each line
// type in arrival order (as many as the legend keeps), so that runs join as one walk would.
struct RunSurvey {
    struct Seen {
        std::vector<int32_t> was;
        int32_t now = 0;
        int64_t count = 0;
    };
    Extent ext;
    std::vector<TextBox> boxes;
    int64_t leftOut = 0, drawn = 0;
    std::map<int32_t, Seen> changes;
};

}  // namespace

void SvgPicture::State::Survey() {
    std::vector<RunSurvey> runs(Threads());
    ForRuns([&](std::size_t r, std::size_t begin, std::size_t end) {
        RunSurvey& u = runs[r];
        // Reserved whole: the boxes are moved once, not at every doubling.
        u.boxes.reserve(static_cast<std::size_t>(
            std::count_if(jg.EntNo.begin() + static_cast<std::ptrdiff_t>(begin),
                          jg.EntNo.begin() + static_cast<std::ptrdiff_t>(end),
                          [](const TJwwEntNo& at) { return HoldsText(at.yn); })));
        for (std::size_t i = begin; i < end; ++i) {
            const TJwwEntNo at = jg.EntNo[i];
            JwwKinds::Visit(jg, at, [&](auto kind, const auto& e) {
                using Kind = decltype(kind);
                using T = std::decay_t<decltype(e)>;
                if (!Fits(e)) {
                    ++u.leftOut;
                    return;
                }
                ++u.drawn;
                Grow(u.ext, e);
                if constexpr (std::is_same_v<T, TJwwEntText>) {
                    u.boxes.push_back(BoxOf(e));
                } else if constexpr (std::is_same_v<T, TJwwEntDim>) {
                    u.boxes.push_back(BoxOf(e.txt));
                } else if constexpr (std::is_same_v<T, TJwwEntBlk>) {
                    u.boxes.push_back(NameBox(e));
                }
                int32_t was = 0;
                if (!Changed<Kind>(at.no, e, was)) return;
                RunSurvey::Seen& c = u.changes[e.att.Ltp];
                c.now = e.att.Wid;
                ++c.count;
                if (c.was.size() <= kOldWidthsShown &&
                    std::find(c.was.begin(), c.was.end(), was) == c.was.end()) {
                    c.was.push_back(was);
                }
            });
        }
    });
    for (RunSurvey& u : runs) {
        leftOut += u.leftOut;
        drawn += u.drawn;
        ext.Add(u.ext);
        texts += static_cast<int64_t>(u.boxes.size());
        boxes.push_back(std::move(u.boxes));
        for (const auto& [ltp, seen] : u.changes) {
            Change& c = changes[ltp];
            c.now = seen.now;
            c.count += seen.count;
            for (const int32_t was : seen.was) {
                const auto pos = std::lower_bound(c.was.begin(), c.was.end(), was);
                if ((pos == c.was.end() || *pos != was) && c.was.size() <= kOldWidthsShown) {
                    c.was.insert(pos, was);
                }
            }
        }
    }
}

// The pixels per unit that fit the drawing, with its texts drawn at `scale`, into a panel; the
// panel's extent in drawing units in `view`.
double SvgPicture::State::Fit(double scale, Extent& view) const {
    // Each run's boxes on a thread of its own, joined in the runs' order: the extent a single
    // walk would find.
    std::vector<Extent> each(boxes.size());
    Hands().Run([&](std::size_t r) {
        if (r >= boxes.size()) return;
        for (const TextBox& b : boxes[r]) GrowBox(each[r], b, scale, minTextPx);
    });
    Extent all = ext;
    for (const Extent& e : each) all.Add(e);
    if (all.empty) {
        all.Add(0, 0);
        all.Add(100, 70);
    }
    double w = all.x2 - all.x1, h = all.y2 - all.y1;
    const double magnitude =
        std::max({std::fabs(all.x1), std::fabs(all.x2), std::fabs(all.y1), std::fabs(all.y2)});
    const double size = std::max({w, h, magnitude * kLeastRelativeSize, kLeastSize});
    // A drawing of one straight line still gets a panel of some height.
    w = std::max(w, size / 20);
    h = std::max(h, size / 20);
    const double margin = size / 25;
    const double cx = all.x1 / 2 + all.x2 / 2, cy = all.y1 / 2 + all.y2 / 2;
    view = {};
    view.Add(cx - w / 2 - margin, cy - h / 2 - margin);
    view.Add(cx + w / 2 + margin, cy + h / 2 + margin);
    return kPanelPx / std::max(view.x2 - view.x1, view.y2 - view.y1);
}

void SvgPicture::State::Layout() {
    bars = texts > kMostTexts;
    minTextPx = bars ? kBarPx : kLegiblePx;
    // Texts enlarged to the legible size take more of the drawing the smaller it is drawn: a
    // few rounds settle the scale (it only falls from round to round).
    Extent view;
    double scale = Fit(0, view);  // the texts at their own size: the largest scale
    for (int round = 0; round < 12; ++round) {
        const double next = Fit(scale, view);
        const bool settled = next >= scale * (1 - 1e-9);
        scale = next;
        if (settled) break;
    }
    s = scale;
    x0 = view.x1;
    y0 = view.y2;
    pw = (view.x2 - view.x1) * s;
    ph = (view.y2 - view.y1) * s;
    maxStroke = std::min(pw, ph) / 4;
    panels = (Highlighting() && o.sideBySide) ? 2 : 1;
    title = Highlighting() ? kTitlePx : 0;
    if (Highlighting()) {
        const auto rows = static_cast<double>(std::max<std::size_t>(changes.size(), 1) + 3);
        legend = rows * kRowPx;
    }
}

void SvgPicture::State::Head(std::string& out) const {
    const double vw = panels * pw + (panels - 1) * kGapPx;
    const double vh = title + ph + legend;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" xml:lang=\"ja\"";
    if (panels == 2) out += " xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
    AppendAttr(out, "width", vw, 2);
    AppendAttr(out, "height", vh, 2);
    out += " viewBox=\"0 0 ";
    AppendNum(out, vw, 2);
    out += ' ';
    AppendNum(out, vh, 2);
    out += "\" xml:space=\"preserve\">\n";
    out += "<!--\nDrawn by q907-cli render, y up; one drawing unit is ";
    AppendNum(out, s, 6);
    out += " px";
    if (s < 1e-6 || s > 1e6) {
        out += " (";
        out += std::to_string(std::ilogb(s));
        out += " as a power of two)";
    }
    out +=
        ".\nA line width w (1/100 mm, taken within 0..30000) is drawn as a pen: 0.6 px + 5 px "
        "per mm up to 2 mm,\nbeyond growing with the square root (0.13, 0.18, 0.25, 0.35, 0.5, "
        "0.7, 1.0, 1.4, 2.0 mm draw 1.25,\n1.5, 1.85, 2.35, 3.1, 4.1, 5.6, 7.6, 10.6 px). Dash "
        "patterns by the line types' names, a dash unit\n2.5 px or the stroke width where more, "
        "butt caps. Colours as printed on white: a screen colour\nbelow 3:1 contrast is darkened "
        "until it reaches it; solids of colour 10 their own RGB colour.\nTexts at their height, "
        "character width and spacing (a one-byte character half a cell), at\nleast 8 px high "
        "(enlarged about their start); with more than 20000 texts, bars of their boxes\nat least "
        "1 px high. Approximations: the random types are irregular dashes, the double-length\n"
        "types the dotted and chain patterns at twice their length, the SXF user-defined types "
        "medium\ndashes; circular solids are sectors (flag 5: closed by their chord), ring solids "
        "the ring\nbetween the two radii; marks a cross of 8 px times their scale; blocks a square "
        "marker with the\nblock's name; points a dot. Entities of one style are one path.\n";
    out += "Entities drawn: " + std::to_string(drawn) +
           ". Left out (a coordinate or size not "
           "finite or beyond 1e9): " +
           std::to_string(leftOut) + ".\n-->\n";
    out +=
        "<style type=\"text/css\"><![CDATA[\ntext{font-family:\"Yu Gothic\",\"Meiryo\",\"MS "
        "Gothic\",\"Noto Sans CJK JP\",sans-serif}\n]]></style>\n<rect width=\"100%\" "
        "height=\"100%\" fill=\"#ffffff\"/>\n";
    if (drawn == 0) {
        const std::u16string note = leftOut == 0 ? u"Empty drawing: no entity to draw."
                                                 : u"No entity could be drawn: every one has "
                                                   u"coordinates that are not finite or beyond "
                                                   u"1e9.";
        Label(out, 20, title + ph / 2, 18, kInk, note);
        out += '\n';
    }
}

void SvgPicture::State::Draw(Layers& l, const View& v, bool earlier, std::size_t begin,
                             std::size_t end, const Owners* owners, Owners mine) const {
    Layer &fills = l.fills, &strokes = l.strokes, &words = l.words, &halos = l.halos,
          &changed = l.changed;
    // The box is worked out only where texts are drawn.
    const auto text = [&](const auto& box, const char* cls, int32_t rgb, std::u16string_view st) {
        if (words.off) return;
        const TextBox b = box();
        if (bars) {
            if (std::string* d = FilledPath(words, "textbar", rgb)) TextBar(*d, v, b, minTextPx);
        } else if (std::string* d = words.Loose()) {
            // Bytes of the file that are not characters are shown as a reader sees them.
            const std::u16string shown = textfile::HoldsStrayUnits(st)
                                             ? textfile::Readable(st, jg.TempEncoding)
                                             : std::u16string();
            TextElement(*d, v, b, minTextPx, cls, rgb, shown.empty() ? st : shown);
            *d += '\n';
        }
    };
    // Texts alone are drawn in runs of all the entities, most of which hold none.
    const bool textsOnly = fills.off && strokes.off && halos.off && changed.off;
    for (std::size_t i = begin; i < end; ++i) {
        if (owners != nullptr && (owners[i] & mine) == 0) continue;
        if (l.marks != nullptr && (l.marks[i] & kShowsBit) == 0) continue;
        if (textsOnly && !HoldsText(jg.EntNo[i].yn)) continue;
        for (Layer* layer : {&fills, &strokes, &words, &halos, &changed}) layer->at = i;
        const TJwwEntNo& at = jg.EntNo[i];
        JwwKinds::Visit(jg, at, [&](auto kind, const auto& e) {
            using Kind = decltype(kind);
            using T = std::decay_t<decltype(e)>;
            if (!Fits(e)) return;
            if constexpr (kWidthKind<Kind>) {
                int32_t was = 0;
                const bool change = Changed<Kind>(at.no, e, was);
                const double width = Stroke(earlier ? was : e.att.Wid);
                const int32_t rgb = Print(e.att.Col);
                const char* cls = StrokedClass<Kind>();
                std::string* d =
                    StrokedPath(change ? changed : strokes, cls, rgb, width, e.att.Ltp);
                std::string* halo =
                    change ? StrokedPath(halos, "halo", kHighlight, width + kHaloPx, 0) : nullptr;
                for (std::string* to : {d, halo}) {
                    if (to == nullptr) continue;
                    if constexpr (Kind::code == kEntLine) {
                        LinePath(*to, v, e.x1, e.y1, e.x2, e.y2);
                    } else if constexpr (Kind::code == kEntCirc) {
                        CirclePath(*to, v, e.cx, e.cy, e.cr);
                    } else {
                        ArcPath(*to, v, e);
                    }
                }
            } else if constexpr (std::is_same_v<T, TJwwEntText>) {
                text([&] { return BoxOf(e); }, "text", Print(e.att.Col), e.st);
            } else if constexpr (std::is_same_v<T, TJwwEntPnt>) {
                if (std::string* d = FilledPath(fills, "point", Print(e.att.Col))) {
                    DotPath(*d, v, e.px, e.py, kDotPx);
                }
            } else if constexpr (std::is_same_v<T, TJwwEntMark>) {
                if (std::string* d =
                        StrokedPath(strokes, "mark", Print(e.att.Col), Stroke(e.att.Wid), 0)) {
                    MarkPath(*d, v, e);
                }
            } else if constexpr (std::is_same_v<T, TJwwEntDim>) {
                const TJwwEntLine& l = e.lin;
                if (std::string* d = StrokedPath(strokes, "dimline", Print(l.att.Col),
                                                 Stroke(l.att.Wid), l.att.Ltp)) {
                    LinePath(*d, v, l.x1, l.y1, l.x2, l.y2);
                }
                text([&] { return BoxOf(e.txt); }, "dimtext", Print(e.txt.att.Col), e.txt.st);
            } else if constexpr (std::is_same_v<T, TJwwEntBlk>) {
                const int32_t rgb = Print(e.att.Col);
                if (std::string* d = StrokedPath(strokes, "block", rgb, Stroke(0), 0)) {
                    BlockPath(*d, v, e);
                }
                // The name beside the marker's upper right corner, not over it.
                const auto name = [&] {
                    TextBox b = NameBox(e);
                    b.x += kNameOffsetPx / v.s;
                    b.y += kNameOffsetPx / v.s;
                    return b;
                };
                text(name, "blockname", rgb, e.nam);
            } else if constexpr (std::is_same_v<T, TJwwEntSld2>) {
                // Two corners: a band along the line between them, as wide as the solid's width.
                if (std::string* d =
                        StrokedPath(strokes, "solid2", PrintColour(SolidColour(e.att, e.Color)),
                                    Stroke(e.att.Wid), 0)) {
                    LinePath(*d, v, e.x1, e.y1, e.x2, e.y2);
                }
            } else if constexpr (std::is_same_v<T, TJwwEntSld3>) {
                const double xy[6] = {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3};
                if (std::string* d =
                        FilledPath(fills, "solid3", PrintColour(SolidColour(e.att, e.Color)))) {
                    PolygonPath(*d, v, xy, 3);
                }
            } else if constexpr (std::is_same_v<T, TJwwEntSld4>) {
                const double xy[8] = {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4};
                if (std::string* d =
                        FilledPath(fills, "solid4", PrintColour(SolidColour(e.att, e.Color)))) {
                    PolygonPath(*d, v, xy, 4);
                }
            } else if constexpr (std::is_same_v<T, TJwwEntSldC>) {
                if (std::string* d = fills.Loose()) {
                    SectorElement(*d, v, e, Kind::code == kEntSldC ? "solidc" : "solide",
                                  PrintColour(SolidColour(e.att, e.Color)));
                    *d += '\n';
                }
            } else if constexpr (std::is_same_v<T, TJwwEntSldD>) {
                if (std::string* d = fills.Loose()) {
                    RingElement(*d, v, e, Kind::code == kEntSldO ? "solido" : "solidg",
                                PrintColour(SolidColour(e.att, e.Color)));
                    *d += '\n';
                }
            }
        });
    }
}

void SvgPicture::State::Cover(std::vector<Plan>& plans) const {
    const std::size_t shares = Threads();
    // What changes is drawn thin more often than not, with halos a few pixels wider: only fine
    // cells let such paint cover. The rest of a drawing covers mostly with its wide pens, which
    // coarse cells take as well at a quarter of the cells.
    const double cell = Highlighting() ? kFineCellPx : kCellPx;
    // Each layer's groups in the order they are painted, by the entity that opens them; then the
    // single elements.
    struct Run {
        std::size_t first;
        uint32_t share, group;
        uint32_t start;  // where the group's pieces begin in its share's list
    };
    // A share's pieces of a layer with their groups one after another, then the single
    // elements; with each its cells, so that a band passes over what lies under cells covered
    // already, and by band those that meet it, in the same order. A piece's reach is worked out
    // again for the few offers its cells do not answer: kept, it would be most of the pass's
    // memory, and its fresh pages cost more than working it out again.
    struct Pieces {
        std::vector<Run> opened;  // its groups by the entity that opened them, in that order
        std::vector<uint32_t> entity;
        std::vector<CellBox> box;
        std::vector<uint8_t> seen;
        std::vector<double> halves;                 // by group: half its width
        std::vector<uint32_t> start;                // by group, then the single elements
        std::vector<std::vector<double>> patterns;  // by group
        std::vector<uint32_t> bandStart;            // by band, where its pieces begin in inBand
        std::vector<uint32_t> inBand;
    };
    struct Gathered {
        const View* v = nullptr;
        std::vector<std::array<Pieces, 5>> mine;  // by share
        std::array<std::vector<Run>, 5> order;
    };
    // The reach of an entity's piece drawn `half` px wide on each side, packed.
    const auto reachOf = [&](const View& v, std::size_t entity, double half) {
        std::optional<PackedReach> packed;  // none: its kind draws only texts
        JwwKinds::Visit(jg, jg.EntNo[entity], [&](auto, const auto& e) {
            if constexpr (requires { ReachOf(v, e, half); }) packed = Pack(ReachOf(v, e, half));
        });
        return packed;
    };
    // Bands of a few blocks of rows, taken by the threads in turn (a drawing seldom fills its
    // panel evenly), each offered the pieces that reach it.
    const long rows = CoverGrid::Rows(ph, cell);
    constexpr double kBandPx = 64;
    const auto bandRows =
        CoverGrid::kBlockRows * static_cast<long>(kBandPx / (CoverGrid::kBlockRows * cell));
    const long bands = (rows + bandRows - 1) / bandRows;
    std::vector<Gathered> gathered(plans.size());
    // What each layer would draw, gathered by the drawing's shares, so that all the pieces of a
    // style are one share's, in arrival order.
    const auto gather = [&](Plan& plan, Gathered& to) {
        const View& v = plan.v;
        to.v = &v;
        Covered& c = plan.covered;
        c.gathered.resize(shares);
        c.hidden.reset(new uint8_t[Entities()]);
        std::vector<std::array<Pieces, 5>>& mine = to.mine;
        mine.resize(shares);
        const CoverGrid panel(cell, v.left, v.top, pw, ph, 0, 0);
        const CellsOf cellsOf = [&](std::size_t entity, double half) {
            const auto reach = reachOf(v, entity, half);
            return reach ? panel.BoxOf(Unpack(*reach, {})) : CellBox();
        };
        ForRuns([&](std::size_t r, std::size_t begin, std::size_t end) {
            std::fill(c.hidden.get() + begin, c.hidden.get() + end, 0);
            std::array<std::vector<Piece>, 5> arrived;
            const auto all = c.gathered[r].All();
            for (std::size_t k = 0; k < all.size(); ++k) {
                all[k]->share = r;
                all[k]->shares = shares;
                all[k]->pieces = &arrived[k];
                all[k]->cells = &cellsOf;
                all[k]->off = kCoverBit[k] == 0 || (plan.shown && k < 3);
            }
            Draw(c.gathered[r], v, plan.earlier, 0, Entities(), plan.owners.get(),
                 static_cast<Owners>(1U << r));
            for (std::size_t k = 0; k < all.size(); ++k) {
                const Layer& l = *all[k];
                Pieces& p = mine[r][k];
                const std::size_t groups = l.groups.size();
                p.patterns.resize(groups);
                p.halves.resize(groups);
                for (const auto& [key, g] : l.byKey) {
                    p.patterns[g] = DashLengths(key.ltp, StrokePx(key));
                    p.halves[g] = StrokePx(key) / 2;
                }
                p.start.assign(groups + 2, 0);
                for (const Piece& one : arrived[k]) {
                    ++p.start[(one.group == kLoose ? groups : one.group) + 1];
                }
                for (std::size_t g = 1; g < p.start.size(); ++g) p.start[g] += p.start[g - 1];
                // On the share's thread, where its groups were made: read on one thread,
                // each from another's memory, they took 2 ms of the pass.
                p.opened.resize(groups);
                for (std::size_t g = 0; g < groups; ++g) {
                    p.opened[g] = {l.groups[g].first, static_cast<uint32_t>(r),
                                   static_cast<uint32_t>(g), p.start[g]};
                }
                const std::size_t n = arrived[k].size();
                p.entity.resize(n);
                p.box.resize(n);
                p.seen.assign(n, 0);
                std::vector<uint32_t> next(p.start.begin(), p.start.end() - 1);
                for (const Piece& one : arrived[k]) {
                    const uint32_t at = next[one.group == kLoose ? groups : one.group]++;
                    p.entity[at] = one.entity;
                    p.box[at] = one.box;
                }
                const auto eachBand = [&](const auto& fn) {
                    for (uint32_t m = 0; m < n; ++m) {
                        long first = 0, last = 0;
                        CoverGrid::BandsMet(p.box[m], rows, bandRows, first, last);
                        for (long b = first; b <= last; ++b) fn(static_cast<std::size_t>(b), m);
                    }
                };
                p.bandStart.assign(static_cast<std::size_t>(bands) + 1, 0);
                eachBand([&](std::size_t b, uint32_t) { ++p.bandStart[b + 1]; });
                for (std::size_t b = 1; b < p.bandStart.size(); ++b) {
                    p.bandStart[b] += p.bandStart[b - 1];
                }
                p.inBand.resize(p.bandStart.back());
                std::vector<uint32_t> fill(p.bandStart.begin(), p.bandStart.end() - 1);
                eachBand([&](std::size_t b, uint32_t m) { p.inBand[fill[b]++] = m; });
            }
        });
        // A share's groups open in order, so the layer's order merges the shares' lists.
        std::array<std::vector<Run>, 5>& order = to.order;
        for (std::size_t k = 0; k < order.size(); ++k) {
            std::vector<std::size_t> ends;
            for (std::size_t r = 0; r < shares; ++r) {
                const std::vector<Run>& opened = mine[r][k].opened;
                order[k].insert(order[k].end(), opened.begin(), opened.end());
                ends.push_back(order[k].size());
            }
            const auto before = [](const Run& a, const Run& b) { return a.first < b.first; };
            for (std::size_t width = 1; width < ends.size(); width *= 2) {
                for (std::size_t at = 0; at + width < ends.size(); at += 2 * width) {
                    const auto begin = order[k].begin();
                    const std::size_t from = at == 0 ? 0 : ends[at - 1];
                    const std::size_t last = std::min(at + 2 * width, ends.size()) - 1;
                    std::inplace_merge(begin + static_cast<std::ptrdiff_t>(from),
                                       begin + static_cast<std::ptrdiff_t>(ends[at + width - 1]),
                                       begin + static_cast<std::ptrdiff_t>(ends[last]), before);
                }
            }
            const auto loose = static_cast<uint32_t>(c.gathered[0].All()[k]->groups.size());
            order[k].push_back({0, 0, loose, mine[0][k].start[loose]});
        }
    };
    for (std::size_t i = 0; i < plans.size(); ++i) gather(plans[i], gathered[i]);
    // A share's groups come in the order they opened, so going back through the layer's groups,
    // each share's pieces that meet the band are taken from the end of its list. Every band
    // passes every group, most of which have no piece in it or none that shows: what a group
    // needs only for a piece that shows is read only then.
    const auto offer = [&](CoverGrid& grid, Gathered& in, std::size_t k, std::size_t band) {
        std::array<uint32_t, kMostThreads> left{};
        for (std::size_t r = 0; r < shares; ++r) left[r] = in.mine[r][k].bandStart[band + 1];
        for (std::size_t q = in.order[k].size(); q-- > 0;) {
            const Run& run = in.order[k][q];
            const uint32_t r = run.share, g = run.group;
            Pieces& p = in.mine[r][k];
            for (;;) {
                left[r] = grid.SkipCovered(p.box.data(), p.inBand.data(), p.bandStart[band],
                                           left[r], run.start);
                if (left[r] == p.bandStart[band] || p.inBand[left[r] - 1] < run.start) break;
                const uint32_t n = p.inBand[--left[r]];
                const std::span<const double> dashes = g < p.patterns.size()
                                                           ? std::span<const double>(p.patterns[g])
                                                           : std::span<const double>();
                const auto reach =
                    reachOf(*in.v, p.entity[n], g < p.halves.size() ? p.halves[g] : 0);
                if (grid.Offer(Unpack(reach.value_or(PackedReach()), dashes))) {
                    std::atomic_ref<uint8_t>(p.seen[n]).store(1, std::memory_order_relaxed);
                }
            }
        }
    };
    // The bands that meet the most pieces are taken first. Texts cover nothing and nothing
    // hides them: their runs are drawn here after the bands, by the threads that find no band
    // left, in runs short enough that the last of them ends about when the fullest bands do.
    std::vector<long> byWeight(static_cast<std::size_t>(bands));
    {
        std::vector<std::size_t> met(byWeight.size(), 0);
        for (const Gathered& g : gathered) {
            for (const auto& share : g.mine) {
                for (const Pieces& p : share) {
                    for (std::size_t b = 0; b < met.size(); ++b) {
                        met[b] += p.bandStart[b + 1] - p.bandStart[b];
                    }
                }
            }
        }
        for (long b = 0; b < bands; ++b) byWeight[static_cast<std::size_t>(b)] = b;
        std::stable_sort(byWeight.begin(), byWeight.end(), [&](long a, long b) {
            return met[static_cast<std::size_t>(a)] > met[static_cast<std::size_t>(b)];
        });
    }
    std::vector<std::size_t> texts;  // the plans whose panel draws texts
    const std::size_t runs = Threads() * kTextRunsPerThread;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        if (plans[i].shown) continue;
        plans[i].words.resize(runs);
        texts.push_back(i);
    }
    const long tasks = bands + static_cast<long>(texts.size() * runs);
    std::atomic<long> next{0};
    const auto work = [&] {
        for (long task = next++; task < tasks; task = next++) {
            if (task >= bands) {
                const auto t = static_cast<std::size_t>(task - bands);
                Plan& p = plans[texts[t / runs]];
                p.words[t % runs] = Words(p, t % runs, runs);
                continue;
            }
            const long b = byWeight[static_cast<std::size_t>(task)];
            // What changes is painted over the rest, which it covers where it covers it in
            // every panel that shows the rest.
            const long from = b * bandRows, to = from + bandRows;
            const View& v = plans[0].v;
            CoverGrid grid(cell, v.left, v.top, pw, ph, from, to);
            const auto band = static_cast<std::size_t>(b);
            offer(grid, gathered[0], 4, band);
            offer(grid, gathered[0], 3, band);
            if (plans.size() > 1) {
                const View& after = plans[1].v;
                CoverGrid also(cell, after.left, after.top, pw, ph, from, to);
                offer(also, gathered[1], 4, band);
                offer(also, gathered[1], 3, band);
                grid.Intersect(also);
            }
            offer(grid, gathered[0], 1, band);
            offer(grid, gathered[0], 0, band);
        }
    };
    Hands().Run([&](std::size_t) { work(); });
    // An entity has paths in several layers, which may be other shares'.
    for (std::size_t i = 0; i < plans.size(); ++i) {
        ForRuns([&](std::size_t r, std::size_t, std::size_t) {
            for (std::size_t k = 0; k < 5; ++k) {
                const Pieces& p = gathered[i].mine[r][k];
                for (std::size_t n = 0; n < p.entity.size(); ++n) {
                    std::atomic_ref<uint8_t>(plans[i].covered.hidden[p.entity[n]])
                        .fetch_or(p.seen[n] != 0 ? kShowsBit : kCoverBit[k],
                                  std::memory_order_relaxed);
                }
            }
            // The share's pieces go back here, on all threads at once: freed on one thread as
            // the pass returns, their blocks took as long as the bands.
            gathered[i].mine[r] = {};
        });
    }
}

void SvgPicture::State::Mark(Plan& p) const {
    const std::size_t shares = Threads();
    if (shares == 1) return;
    p.owners.reset(new Owners[Entities()]);
    ForRuns([&](std::size_t, std::size_t begin, std::size_t stop) {
        std::fill(p.owners.get() + begin, p.owners.get() + stop, 0);
        Layers marking;
        SetUp(p, marking, 0);
        for (Layer* one : marking.All()) one->owners = p.owners.get();
        Draw(marking, p.v, p.earlier, begin, stop);
    });
}

void SvgPicture::State::SetUp(const Plan& p, Layers& l, std::size_t share) const {
    const auto all = l.All();
    for (std::size_t k = 0; k < all.size(); ++k) {
        all[k]->share = share;
        all[k]->shares = Threads();
        if (p.covered.hidden && kCoverBit[k] != 0) {
            all[k]->hidden = p.covered.hidden.get();
            all[k]->bit = kCoverBit[k];
            all[k]->gathered = p.covered.gathered[share].All()[k];
        }
    }
    l.marks = p.covered.hidden.get();
    l.fills.off = l.strokes.off = p.shown;
    l.words.off = true;  // drawn in runs
}

Layer SvgPicture::State::Words(const Plan& p, std::size_t r, std::size_t runs) const {
    Layers l;
    for (Layer* one : l.All()) one->off = one != &l.words;
    Draw(l, p.v, p.earlier, RunStart(r, runs), RunStart(r + 1, runs));
    return std::move(l.words);
}

void SvgPicture::State::Panel(Plan& p) {
    const View& v = p.v;
    const bool earlier = p.earlier, shown = p.shown;
    std::string open;
    if (Highlighting()) {
        const char16_t* name =
            earlier ? u"Before (変更前)" : u"After: the widths of the settings (変更後)";
        Label(open, v.left + 8, title - 9, 16, kInk, name);
        open += '\n';
    }
    open += "<rect class=\"frame\"";
    AppendAttr(open, "x", v.left, 2);
    AppendAttr(open, "y", title, 2);
    AppendAttr(open, "width", pw, 2);
    AppendAttr(open, "height", ph, 2);
    open += " fill=\"none\" stroke=\"#c0c0c0\" stroke-width=\"1\"/>\n";
    // Side by side, what does not change is the same in both panels: the second shows the
    // first's, moved by the panels' distance, and draws only what changes.
    if (shown) {
        open += "<use xlink:href=\"#unchanged\"";
        AppendAttr(open, "x", v.left - PanelView(0).left, 2);
        open +=
            "/>\n<g class=\"changed\" fill=\"none\" stroke-linecap=\"round\" "
            "stroke-linejoin=\"round\">\n";
    } else {
        open += "<g";
        if (panels == 2) open += " id=\"unchanged\"";
        open += " fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
        if (Highlighting() && o.changedOnly) open += " opacity=\"0.25\"";
        open += ">\n";
    }
    parts.push_back(std::move(open));

    // Solids below lines, texts on top; what changes after everything else, under its halo.
    // A large drawing is drawn by several threads, each its share of the styles (see Layer).
    const std::size_t end = Entities(), shares = Threads();
    std::vector<Layers> run(shares);
    for (std::size_t r = 0; r < shares; ++r) SetUp(p, run[r], r);
    Hands().Run([&](std::size_t r) {
        Draw(run[r], v, earlier, 0, end, p.owners.get(), static_cast<Owners>(1U << r));
    });
    // Texts are drawn in runs of consecutive entities and handed out style by style: a picture
    // of many texts draws them in one or a few styles, which would each fall to a single share.
    std::vector<Layer> words = std::move(p.words);
    if (!shown && words.empty()) {
        words.resize(Threads());
        Hands().Run([&](std::size_t r) { words[r] = Words(p, r, Threads()); });
    }
    const auto layer = [&](Layer Layers::*which) {
        std::vector<Layer> each;
        for (Layers& r : run) each.push_back(std::move(r.*which));
        MoveTo(each, parts);
    };
    if (!shown) {
        layer(&Layers::fills);
        layer(&Layers::strokes);
        MoveRunsTo(words, parts);
    }
    if (Highlighting()) {
        if (!shown) {
            parts.emplace_back(
                "</g>\n<g class=\"changed\" fill=\"none\" stroke-linecap=\"round\" "
                "stroke-linejoin=\"round\">\n");
        }
        layer(&Layers::halos);
        layer(&Layers::changed);
    }
    parts.emplace_back("</g>\n");
}

void SvgPicture::State::Tail(std::string& out) const {
    if (Highlighting()) {
        double y = title + ph + kRowPx * 1.2;
        const double x = 8;
        out += "<g class=\"legend\">\n<path d=\"M";
        AppendNum(out, x, 2);
        out += ' ';
        AppendNum(out, y - 5, 2);
        out += "h30\" fill=\"none\" stroke=\"";
        AppendColour(out, kHighlight);
        out += "\" stroke-width=\"8\"/>";
        Label(out, x + 40, y, 14, kInk,
              u"Lines, circles and arcs whose width changes (widths in 1/100 mm: before → "
              u"after, how many)");
        out += '\n';
        std::u16string row;
        if (changes.empty()) {
            y += kRowPx;
            Label(out, x + 40, y, 14, kInk, u"No line, circle or arc changes its width.");
            out += '\n';
        }
        for (const auto& [ltp, c] : changes) {
            y += kRowPx;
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
            Label(out, x + 40, y, 14, kInk, row);
            out += '\n';
        }
        y += kRowPx;
        Label(out, x, y, 12, kInk,
              u"Colours as printed on white (light ones darkened to 3:1 contrast); widths as pens "
              u"(see the file's opening comment).");
        out += "\n</g>\n";
    }
    out += "</svg>\n";
}

void SvgPicture::State::Build() {
    std::string head;
    Head(head);
    parts.push_back(std::move(head));
    // A large drawing leaves out what later paint covers wholly (Cover.h), in every panel at
    // once: what changes covers the rest beneath it, side by side where it does so in both.
    std::vector<Plan> plans(static_cast<std::size_t>(panels));
    for (int k = 0; k < panels; ++k) {
        Plan& p = plans[static_cast<std::size_t>(k)];
        p.v = PanelView(k);
        p.earlier = panels == 2 && k == 0;
        p.shown = panels == 2 && k == 1;
        Mark(p);
    }
    if (Covering()) Cover(plans);
    for (Plan& p : plans) Panel(p);
    std::string tail;
    Tail(tail);
    parts.push_back(std::move(tail));
    built = true;
}

SvgPicture::SvgPicture(const TJGdata& jg, Options options)
    : s_(std::make_unique<State>(jg, std::move(options))) {
    s_->Survey();
    s_->Layout();
}

// Defaulted here, where State is complete, as unique_ptr needs to delete it.
SvgPicture::~SvgPicture() = default;

int64_t SvgPicture::LeftOut() const {
    return s_->leftOut;
}

bool SvgPicture::Next(std::string& out, std::size_t piece) {
    State& s = *s_;
    if (!s.built) s.Build();
    const std::size_t start = out.size();
    while (s.nextPart < s.parts.size() && out.size() - start < std::max<std::size_t>(piece, 1)) {
        std::string& p = s.parts[s.nextPart++];
        out += p;
        std::string().swap(p);  // handed out: its memory goes back
    }
    return out.size() > start;
}

}  // namespace render
