// The exchange file reader: loading, the matching of records against the rules, and the
// rules of the header, attribute and structure records. Entity records are in
// ReaderEntities.cpp.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "LinesAhead.h"
#include "MyFunc.h"
#include "ReaderRules.h"
#include "TextFile.h"

namespace {

using sv = std::u16string_view;
using Rule = JwwReader::Rule;
using Record = JwwReader::Record;
using Match = JwwReader::Match;
using Count = JwwReader::Count;

inline bool Begins(sv s, sv prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The part of a keyword token after its first n units (empty when the token is shorter).
inline sv After(sv s, std::size_t n) {
    return n < s.size() ? s.substr(n) : sv();
}

// The single character after a two-letter keyword as a hexadecimal digit; anything else is 0.
int32_t HexDigitAt(sv s, std::size_t pos) {
    if (pos >= s.size()) return 0;
    const char16_t c = s[pos];
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return 0;
}

// Position of sub in s, or -1.
inline int32_t Pos(sv s, sv sub) {
    const std::size_t p = s.find(sub);
    return p == sv::npos ? -1 : static_cast<int32_t>(p);
}

bool Matches(const Rule& rule, sv t0, int tokens) {
    const bool key = rule.match == Match::Exact ? t0 == rule.key : Begins(t0, rule.key);
    return key && (rule.count == Count::Exactly ? tokens == rule.tokens : tokens >= rule.tokens);
}

// The rules by the first character of their keyword, each list in the order of its tables:
// a keyword is compared only with the rules that can match it.
struct RuleIndex {
    std::array<std::vector<const Rule*>, 128> records, entities;

    RuleIndex() {
        const auto add = [](auto& lists, std::span<const Rule> rules) {
            for (const Rule& rule : rules)
                lists[static_cast<std::size_t>(rule.key[0])].push_back(&rule);
        };
        add(records, JwwReader::HeaderRules());
        add(records, JwwReader::AttributeRules());
        add(records, JwwReader::StructureRules());
        add(entities, JwwReader::EntityRules());
        add(entities, JwwReader::SolidRules());
    }
};

const RuleIndex& Index() {
    static const RuleIndex index;
    return index;
}

// The first record of an attribute also gives its current value (the value before any change
// in the drawing); every record sets the carried value. Any such record ends a polyline.
void Carry(bool& first, int32_t& current, int32_t& carried, int32_t n, bool& inPolyline) {
    if (first) {
        current = n;
        first = false;
    }
    carried = n;
    inPolyline = false;
}

// Layer names: the rest of the keyword token, then every further token after one blank.
std::u16string NameOf(const Record& r) {
    std::u16string s(After(r.t0, 3));
    for (int k = 1; k < r.tokens; ++k) {
        s.push_back(u' ');
        s.append(r.Tok(k));
    }
    return s;
}

// Files from this size on are read on several threads, at most this many beside the reader's.
constexpr std::size_t kAheadFrom = std::size_t{4} << 20;
constexpr int kAheadThreads = 6;

std::array<double, 4> PlainValues(const sv* tk) {
    return {TxtToDbl(tk[0]), TxtToDbl(tk[1]), TxtToDbl(tk[2]), TxtToDbl(tk[3])};
}

// Applies the lines that other threads read, split and convert ahead. False when no thread
// could be had (nothing was read then).
bool ReadAhead(TJGdata& d, textfile::FileReader& f, JwwReader::State& rd) {
    LinesAhead ahead(f, kAheadThreads);
    if (!ahead.Started()) return false;
    const JwwReader::Record plain{d, rd, 4, nullptr, {}};
    while (const LinesAhead::Batch* b = ahead.Next()) {
        for (const LinesAhead::Line& l : b->lines) {
            if (l.done != LinesAhead::kNoEnd) rd.done = l.done;
            if (l.plain) {
                JwwReader::ReadPlainLine(plain, l.v);
            } else if (l.rule != nullptr) {
                const sv* tk = b->tokens.data() + l.first;
                l.rule->read(JwwReader::Record{d, rd, l.count, tk, tk[0], b->reals.data() + l.first,
                                               l.ahead});
            }
        }
    }
    d.TempEncoding = ahead.encoding();
    return true;
}

bool IsUtf8(textfile::Encoding e) {
    return e == textfile::Encoding::Utf8 || e == textfile::Encoding::Utf8NoMark;
}

}  // namespace

bool TJGdata::OpenTempFile(const std::u16string& fn) {
    MojiCode = false;
    TempEncoding = textfile::SystemEncoding();
    TempName = fn;
    // The file is read in pieces and decoded line by line: only a few pieces and lines are
    // held at a time.
    textfile::FileReader f(ToPath(fn));
    JwwReader::State rd;
    rd.size = f.result().size;
    if (f.opened() && (rd.size < kAheadFrom || !ReadAhead(*this, f, rd))) {
        textfile::LineDecoder dec;
        const auto readLine = [this, &dec, &rd](std::u16string_view line) {
            rd.done = dec.position();
            JwwReader::ReadLine(*this, rd, line);
        };
        FeedFile(f, dec, readLine, [] { return false; });
        TempEncoding = dec.encoding();
    }
    MojiCode = IsUtf8(TempEncoding);
    TempRead = f.result();
    return TempRead.ok();
}

void TJGdata::OpenTempBytes(std::string_view bytes) {
    textfile::LineDecoder dec;
    JwwReader::State rd;
    rd.size = bytes.size();
    const auto readLine = [this, &dec, &rd](std::u16string_view line) {
        rd.done = dec.position();
        JwwReader::ReadLine(*this, rd, line);
    };
    if (dec.Feed(bytes, readLine)) dec.Finish(readLine);
    TempEncoding = dec.encoding();
    MojiCode = IsUtf8(TempEncoding);
}

void JwwReader::ReadLine(TJGdata& d, State& st, sv line) {
    if (std::array<double, 4> v; FourNumbers(line, v))
        return ReadPlainLine(Record{d, st, 4, nullptr, {}}, v);
    const int tokens = st.tk.Split(line);
    for (int k = 0; k < tokens; ++k) st.views[static_cast<std::size_t>(k)] = st.tk[k];
    if (const Rule* rule = RuleFor(tokens, st.views[0]))
        rule->read(Record{d, st, tokens, st.views.data(), st.views[0]});
}

const Rule* JwwReader::RuleFor(int tokens, sv t0) {
    // Two readings beside the tables: the drawing's file name, wherever the keyword token holds
    // it, and a line of four tokens that no rule reads, which is a line of numbers.
    static constexpr Rule kFile{u"file=", Match::Prefix, Count::AtLeast, 1,
                                [](const Record& r) { r.d.ZumenFile.assign(After(r.t0, 5)); }};
    static constexpr Rule kPlain{u"", Match::Exact, Count::Exactly, 4,
                                 [](const Record& r) { ReadPlainLine(r, PlainValues(r.tk)); }};
    if (tokens == 1 && t0.empty()) return nullptr;
    if (t0.find(u"file=") != sv::npos) return &kFile;
    // Most of a drawing are its coordinate lines, whose first character starts no keyword.
    const std::size_t first = t0.empty() ? 0 : t0[0];
    if (first < 128) {
        const RuleIndex& index = Index();
        for (const auto* list : {&index.records[first], &index.entities[first]}) {
            for (const Rule* rule : *list) {
                if (Matches(*rule, t0, tokens)) return rule;
            }
        }
    }
    return tokens == 4 ? &kPlain : nullptr;
}

bool JwwReader::FourNumbers(sv line, std::array<double, 4>& v) {
    if (line.empty() || line[0] >= 128) return false;
    const RuleIndex& index = Index();
    if (!index.records[line[0]].empty() || !index.entities[line[0]].empty()) return false;
    std::size_t start = 0;
    std::size_t k = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        const char16_t c = i < line.size() ? line[i] : u' ';
        if (c == u' ') {
            // No token may be empty (blanks side by side, or at either end), and four is all.
            if (i == start || k == 4) return false;
            v[k++] = TxtToDbl(line.substr(start, i - start));
            start = i + 1;
        } else if (c < 0x21 || c > 0x7E || c == u'"' || c == u'=') {
            return false;
        }
    }
    return k == 4;
}

std::span<const Rule> JwwReader::HeaderRules() {
    static constexpr Rule kRules[] = {
        {u"hk", Match::Exact, Count::AtLeast, 2, [](const Record& r) { r.d.Jikukaku = r.Real(1); }},
        {u"hs", Match::Exact, Count::AtLeast, 17,
         [](const Record& r) {
             for (int k = 0; k < 16; ++k)
                 r.d.LGrpScale[static_cast<std::size_t>(k)] = r.Real(k + 1);
         }},
        {u"hzs", Match::Exact, Count::AtLeast, 3,
         [](const Record& r) {
             r.d.ZumenXsize = r.Real(1);
             r.d.ZumenYsize = r.Real(2);
         }},
        {u"hcw", Match::Exact, Count::AtLeast, 11,
         [](const Record& r) {
             for (int k = 1; k <= 10; ++k) r.d.Mojisyu[static_cast<std::size_t>(k)].mw = r.Real(k);
         }},
        {u"hch", Match::Exact, Count::AtLeast, 11,
         [](const Record& r) {
             for (int k = 1; k <= 10; ++k) r.d.Mojisyu[static_cast<std::size_t>(k)].mh = r.Real(k);
         }},
        {u"hcd", Match::Exact, Count::AtLeast, 11,
         [](const Record& r) {
             for (int k = 1; k <= 10; ++k) r.d.Mojisyu[static_cast<std::size_t>(k)].md = r.Real(k);
         }},
        {u"hcc", Match::Exact, Count::AtLeast, 11,
         [](const Record& r) {
             for (int k = 1; k <= 10; ++k) r.d.Mojisyu[static_cast<std::size_t>(k)].mc = r.Int(k);
         }},
        {u"bz", Match::Exact, Count::AtLeast, 1, [](const Record& r) { r.d.Zusun = true; }},
        {u"hn", Match::Exact, Count::AtLeast, 5,
         [](const Record& r) {
             r.d.AreaX1 = r.Real(1);
             r.d.AreaY1 = r.Real(2);
             r.d.AreaX2 = r.Real(3);
             r.d.AreaY2 = r.Real(4);
         }},
        {u"hrgb", Match::Exact, Count::AtLeast, 9,
         [](const Record& r) {
             // The colour table holds 356 numbers; further ones are dropped.
             const int n = std::min(r.tokens - 1, static_cast<int>(r.d.RGB.size()));
             for (int k = 1; k <= n; ++k) r.d.RGB[static_cast<std::size_t>(k - 1)] = r.Int(k);
         }},
    };
    return kRules;
}

std::span<const Rule> JwwReader::AttributeRules() {
    static constexpr Rule kRules[] = {
        {u"lgn", Match::Prefix, Count::AtLeast, 1,
         [](const Record& r) { r.d.LGrpName[static_cast<std::size_t>(r.d.w_LGrp)] = NameOf(r); }},
        {u"lyn", Match::Prefix, Count::AtLeast, 1,
         [](const Record& r) {
             r.d.LayName[static_cast<std::size_t>(r.d.w_LGrp * 16 + r.d.w_Lay)] = NameOf(r);
         }},
        {u"lg", Match::Prefix, Count::AtLeast, 1,
         [](const Record& r) {
             TJGdata& d = r.d;
             const int32_t g = HexDigitAt(r.t0, 2);
             Carry(d.w_FlgLGrp, d.CurLGrp, d.w_LGrp, g, d.w_CrvFl);
             if (r.tokens >= 2) d.LGrpStat[static_cast<std::size_t>(g)] = r.Int(1);
         }},
        {u"ly", Match::Prefix, Count::AtLeast, 1,
         [](const Record& r) {
             TJGdata& d = r.d;
             const int32_t g = HexDigitAt(r.t0, 2);
             Carry(d.w_FlgLay, d.CurLay, d.w_Lay, g, d.w_CrvFl);
             if (r.tokens >= 2) d.LayStat[static_cast<std::size_t>(d.w_LGrp * 16 + g)] = r.Int(1);
         }},
        {u"lc", Match::Prefix, Count::AtLeast, 1,
         [](const Record& r) {
             TJGdata& d = r.d;
             const int32_t n = TxtToInt(After(r.t0, 2));
             Carry(d.w_FlgCol, d.CurCol, d.w_Col, n, d.w_CrvFl);
             if (n == 10 && r.tokens >= 2) d.w_SlCol = r.Int(1);
         }},
        {u"lt", Match::Prefix, Count::AtLeast, 1,
         [](const Record& r) {
             TJGdata& d = r.d;
             Carry(d.w_FlgLtp, d.CurLtp, d.w_Ltp, TxtToInt(After(r.t0, 2)), d.w_CrvFl);
         }},
        {u"lw", Match::Prefix, Count::AtLeast, 1,
         [](const Record& r) {
             TJGdata& d = r.d;
             Carry(d.w_FlgWid, d.CurWid, d.w_Wid, TxtToInt(After(r.t0, 2)), d.w_CrvFl);
             d.WidF = true;
         }},
        {u"cn$", Match::Prefix, Count::AtLeast, 1,
         [](const Record& r) {
             const sv f = After(r.t0, 3);
             if (r.d.CurFont.empty()) r.d.CurFont.assign(f);
             r.d.w_Font.assign(f);
             r.d.w_CrvFl = false;
         }},
        {u"cn", Match::Prefix, Count::AtLeast, 1, ReadTextStyle},
        {u"cc", Match::Prefix, Count::AtLeast, 1,
         [](const Record& r) {
             const int32_t k = TxtToInt(r.t0.substr(2, 1));
             r.d.w_Mbs = (k >= 0 && k <= 8) ? k : 0;
             r.d.w_CrvFl = false;
         }},
        {u"z1", Match::Exact, Count::AtLeast, 1, [](const Record& r) { r.d.w_Attr |= 1; }},
        {u"z2", Match::Exact, Count::AtLeast, 1, [](const Record& r) { r.d.w_Attr |= 2; }},
        {u"z3", Match::Exact, Count::AtLeast, 1, [](const Record& r) { r.d.w_Attr |= 4; }},
        {u"z4", Match::Exact, Count::AtLeast, 1, [](const Record& r) { r.d.w_Attr |= 8; }},
        {u"z5", Match::Exact, Count::AtLeast, 1, [](const Record& r) { r.d.w_Attr |= 16; }},
        {u"pn", Match::Prefix, Count::AtLeast, 1,
         [](const Record& r) {
             r.d.w_PtCol = TxtToInt(After(r.t0, 2));
             r.d.w_CrvFl = false;
         }},
    };
    return kRules;
}

// "cn<k>": text style k; the free style 0 with four numbers gives its size and colour too.
void JwwReader::ReadTextStyle(const Record& r) {
    TJGdata& d = r.d;
    const int32_t k = TxtToInt(After(r.t0, 2));
    const bool freeSize = k == 0 && r.tokens >= 5;
    if (d.w_FlgMjs) {
        d.CurMjs = k;
        if (freeSize) {
            d.CurMjsW = r.Real(1);
            d.CurMjsH = r.Real(2);
            d.CurMjsD = r.Real(3);
            d.CurMjsC = r.Int(4);
        }
        d.w_FlgMjs = false;
    }
    d.w_Mjs = k;
    if (freeSize) {
        d.w_MjsW = r.Real(1);
        d.w_MjsH = r.Real(2);
        d.w_MjsD = r.Real(3);
        d.w_MjsC = r.Int(4);
    }
    d.w_CrvFl = false;
}

std::span<const Rule> JwwReader::StructureRules() {
    static constexpr Rule kRules[] = {
        {u"pl", Match::Exact, Count::AtLeast, 1,
         [](const Record& r) {
             ++r.d.w_CrvNo;
             r.d.w_CrvFl = true;
             r.d.w_DimFl = false;
         }},
        {u"msg", Match::Exact, Count::AtLeast, 1,
         [](const Record& r) {
             r.d.w_DimFl = true;
             r.d.w_CrvFl = false;
         }},
        {u"#", Match::Exact, Count::AtLeast, 1,
         [](const Record& r) {
             r.d.w_CrvFl = false;
             r.d.w_DimFl = false;
         }},
        {u"hp", Match::Prefix, Count::AtLeast, 3, ReadIndexedPoint},
        {u"hhp", Match::Prefix, Count::AtLeast, 1,
         [](const Record& r) {
             std::size_t len = r.t0.size();
             for (sv sfx : {sv(u"ln"), sv(u"ci"), sv(u"ch")}) {
                 const int32_t p = Pos(r.t0, sfx);
                 if (p >= 3) len = static_cast<std::size_t>(p - 3);
             }
             r.d.w_IPNo = TxtToInt(r.t0.substr(3, len));
         }},
    };
    return kRules;
}

// "hp<n>[suffix] x y": indexed point n (1..99); each suffix found overrides the ones tested
// before it.
void JwwReader::ReadIndexedPoint(const Record& r) {
    int32_t sta = 0;
    sv num = After(r.t0, 2);
    static constexpr struct {
        char16_t text[3];
        int32_t sta;
    } kSuffix[] = {{u"-", 1}, {u"ln", 2}, {u"ci", 3}, {u"ch", 4}};
    for (const auto& sfx : kSuffix) {
        const int32_t p = Pos(r.t0, sfx.text);
        if (p >= 0) {
            num = r.t0.substr(2, static_cast<std::size_t>(p - 2));
            sta = sfx.sta;
        }
    }
    const int32_t n = TxtToInt(num);
    if (n < 1 || n > 99) return;
    TJwwIndPoint& ip = r.d.IPoints[static_cast<std::size_t>(n)];
    ip.flg = true;
    ip.x = r.Real(1);
    ip.y = r.Real(2);
    ip.sta = sta;
    ++r.d.IPointN;
}
