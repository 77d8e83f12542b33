// The store as JSON. Texts are converted from UTF-16 to UTF-8. A text that holds bytes of the
// file that are not characters (or, from UTF-16, a surrogate without its partner) is an object
// instead: "text", as a reader sees it (such bytes shown as the character they have elsewhere
// in the code page, else U+FFFD), and "bytes", the text's bytes in the file's encoding in
// hexadecimal, so that the result always serialises and loses nothing.
#include "StoreJson.h"

#include <cmath>
#include <string>

#include "EntityKinds.h"
#include "MyFunc.h"
#include "TextFile.h"

namespace {

using OJson = nlohmann::ordered_json;

// Most callers get a plain JSON string. The object form is built only when stray units are
// present, so a consumer must accept both forms wherever a text appears.
OJson Text(const std::u16string& s, textfile::Encoding enc) {
    if (!textfile::HoldsStrayUnits(s)) return ToUtf8(s);
    std::string bytes;
    textfile::AppendEncoded(bytes, s, enc);
    std::string hex;
    static constexpr char kDigits[] = "0123456789abcdef";
    for (const char c : bytes) {
        // The cast comes before the shift because char may be signed: a byte such as 0x8F would
        // otherwise be negative and index before the table. With it, 0x8F gives "8" and then "f".
        hex.push_back(kDigits[static_cast<unsigned char>(c) >> 4]);
        hex.push_back(kDigits[static_cast<unsigned char>(c) & 0xF]);
    }
    return OJson{{"text", ToUtf8(textfile::Readable(s, enc))}, {"bytes", hex}};
}

// Shared by entities, the parts of a dimension and the pending dimension line, so that "att" has
// the same shape everywhere.
OJson Att(const TJwwEntAttr& a) {
    return OJson{{"IPNo", a.IPNo}, {"LGrp", a.LGrp}, {"Lay", a.Lay},  {"Col", a.Col},
                 {"Ltp", a.Ltp},   {"Wid", a.Wid},   {"Attr", a.Attr}};
}

// Appends to an object that already exists, which lets plain line entities and LineObject share
// one field list. Keys come out in the order of these assignments.
void LineFields(OJson& j, const TJwwEntLine& l) {
    j["CrvNo"] = l.CrvNo;
    j["x1"] = RealToJson(l.x1);
    j["y1"] = RealToJson(l.y1);
    j["x2"] = RealToJson(l.x2);
    j["y2"] = RealToJson(l.y2);
}

void TextFields(OJson& j, const TJwwEntText& t, textfile::Encoding enc) {
    // Named "kind" for nested texts too, although only an entity's top level has a "no" to collide
    // with.
    j["kind"] = t.no;
    j["cc"] = t.cc;
    j["cn"] = t.cn;
    j["mw"] = RealToJson(t.mw);
    j["mh"] = RealToJson(t.mh);
    j["md"] = RealToJson(t.md);
    j["x1"] = RealToJson(t.x1);
    j["y1"] = RealToJson(t.y1);
    j["x2"] = RealToJson(t.x2);
    j["y2"] = RealToJson(t.y2);
    j["fo"] = Text(t.fo, enc);
    j["st"] = Text(t.st, enc);
}

// A record with its attributes first, as a nested object (the parts of a dimension).
OJson LineObject(const TJwwEntLine& l) {
    // The double braces make an object with the one key "att"; LineFields then adds the rest
    // behind it.
    OJson j{{"att", Att(l.att)}};
    LineFields(j, l);
    return j;
}

OJson TextObject(const TJwwEntText& t, textfile::Encoding enc) {
    OJson j{{"att", Att(t.att)}};
    TextFields(j, t, enc);
    return j;
}

void Reals(OJson& j, std::initializer_list<std::pair<const char*, double>> fields) {
    // Every real passes through RealToJson, so that no infinity or not-a-number reaches the
    // serialiser. The order of the list is the order of the keys.
    for (const auto& [key, v] : fields) j[key] = RealToJson(v);
}

// The fields of each record after its attributes, in declared order.
void Fields(OJson& j, const TJwwEntLine& r) {
    LineFields(j, r);
}
void Fields(OJson& j, const TJwwEntCircle& r) {
    Reals(j, {{"cx", r.cx}, {"cy", r.cy}, {"cr", r.cr}});
}
void Fields(OJson& j, const TJwwEntArc& r) {
    Reals(j, {{"cx", r.cx},
              {"cy", r.cy},
              {"cr", r.cr},
              {"sa", r.sa},
              {"ea", r.ea},
              {"he", r.he},
              {"ka", r.ka}});
}
// The records that hold texts take the encoding they were read in.
void Fields(OJson& j, const TJwwEntText& r, textfile::Encoding enc) {
    // The extra parameter is what EntityToJson looks for when it picks an overload: a record type
    // that gains a text has to move to this three-argument form.
    TextFields(j, r, enc);
}
void Fields(OJson& j, const TJwwEntPnt& r) {
    Reals(j, {{"px", r.px}, {"py", r.py}});
}
void Fields(OJson& j, const TJwwEntMark& r) {
    Reals(j, {{"px", r.px}, {"py", r.py}, {"bai", r.bai}, {"ang", r.ang}});
    j["cod"] = r.cod;
}
void Fields(OJson& j, const TJwwEntDim& r, textfile::Encoding enc) {
    // Both parts carry their own "att", beside the one EntityToJson writes for the dimension
    // itself.
    j["lin"] = LineObject(r.lin);
    j["txt"] = TextObject(r.txt, enc);
}
void Fields(OJson& j, const TJwwEntBlk& r, textfile::Encoding enc) {
    Reals(j, {{"px", r.px}, {"py", r.py}});
    j["nam"] = Text(r.nam, enc);
}
void Fields(OJson& j, const TJwwEntSld2& r) {
    j["Color"] = r.Color;
    Reals(j, {{"x1", r.x1}, {"y1", r.y1}, {"x2", r.x2}, {"y2", r.y2}});
}
void Fields(OJson& j, const TJwwEntSld3& r) {
    j["Color"] = r.Color;
    Reals(j, {{"x1", r.x1}, {"y1", r.y1}, {"x2", r.x2}, {"y2", r.y2}, {"x3", r.x3}, {"y3", r.y3}});
}
void Fields(OJson& j, const TJwwEntSld4& r) {
    j["Color"] = r.Color;
    Reals(j, {{"x1", r.x1},
              {"y1", r.y1},
              {"x2", r.x2},
              {"y2", r.y2},
              {"x3", r.x3},
              {"y3", r.y3},
              {"x4", r.x4},
              {"y4", r.y4}});
}
void Fields(OJson& j, const TJwwEntSldC& r) {
    j["Color"] = r.Color;
    Reals(j, {{"cx", r.cx},
              {"cy", r.cy},
              {"cr", r.cr},
              {"he", r.he},
              {"ka", r.ka},
              {"sa", r.sa},
              {"da", r.da}});
    j["fl"] = r.fl;
}
void Fields(OJson& j, const TJwwEntSldD& r) {
    j["Color"] = r.Color;
    Reals(j, {{"cx", r.cx},
              {"cy", r.cy},
              {"cr", r.cr},
              {"he", r.he},
              {"ka", r.ka},
              {"sa", r.sa},
              {"da", r.da},
              {"ri", r.ri}});
}

}  // namespace

OJson RealToJson(double v) {
    // Left as numbers, these values would be dumped by nlohmann::json as null, and the three cases
    // could no longer be told apart.
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    return v;
}

// Visit finds the record e refers to and calls the lambda with its actual type, so overload
// resolution picks the matching Fields at compile time. A new kind of record needs a Fields
// overload, or this does not compile.
OJson EntityToJson(const TJGdata& d, const TJwwEntNo& e) {
    OJson j{{"yn", e.yn}, {"no", e.no}};
    JwwKinds::Visit(d, e, [&](auto, const auto& r) {
        j["att"] = Att(r.att);
        // The test depends on the lambda's parameter type, so a record without a three-argument
        // Fields makes it false instead of a compile error. A type with both overloads would take
        // the three-argument one.
        if constexpr (requires { Fields(j, r, d.TempEncoding); }) {
            Fields(j, r, d.TempEncoding);
        } else {
            Fields(j, r);
        }
    });
    return j;
}

// The sequence of assignments is the sequence of keys in the output, so moving a line here changes
// the text of the dump. All texts are converted with the encoding the store keeps in TempEncoding.
OJson StoreToJson(const TJGdata& d) {
    OJson j;
    j["MojiCode"] = d.MojiCode;
    j["WidF"] = d.WidF;
    j["Zusun"] = d.Zusun;
    j["ZumenFile"] = Text(d.ZumenFile, d.TempEncoding);
    j["Jikukaku"] = RealToJson(d.Jikukaku);
    OJson scales = OJson::array();
    // Converted one by one because a scale may be infinite or not a number; integer arrays such as
    // LGrpStat can be assigned whole.
    for (double s : d.LGrpScale) scales.push_back(RealToJson(s));
    j["LGrpScale"] = std::move(scales);
    j["ZumenXsize"] = RealToJson(d.ZumenXsize);
    j["ZumenYsize"] = RealToJson(d.ZumenYsize);
    OJson styles = OJson::array();
    // Styles are numbered from 1 and index 0 is passed over, so style 1 stands at position 0 of
    // the JSON array and style 10 at position 9.
    for (int k = 1; k <= 10; ++k) {
        const TJwwMojisyu& m = d.Mojisyu[static_cast<std::size_t>(k)];
        styles.push_back(OJson{{"mw", RealToJson(m.mw)},
                               {"mh", RealToJson(m.mh)},
                               {"md", RealToJson(m.md)},
                               {"mc", m.mc}});
    }
    j["Mojisyu"] = std::move(styles);
    j["RGB"] = d.RGB;
    j["AreaX1"] = RealToJson(d.AreaX1);
    j["AreaY1"] = RealToJson(d.AreaY1);
    j["AreaX2"] = RealToJson(d.AreaX2);
    j["AreaY2"] = RealToJson(d.AreaY2);
    j["CurLGrp"] = d.CurLGrp;
    j["CurLay"] = d.CurLay;
    j["CurCol"] = d.CurCol;
    j["CurLtp"] = d.CurLtp;
    j["CurWid"] = d.CurWid;
    j["CurMjs"] = d.CurMjs;
    j["CurMjsW"] = RealToJson(d.CurMjsW);
    j["CurMjsH"] = RealToJson(d.CurMjsH);
    j["CurMjsD"] = RealToJson(d.CurMjsD);
    j["CurMjsC"] = d.CurMjsC;
    j["CurFont"] = Text(d.CurFont, d.TempEncoding);
    j["IPointN"] = d.IPointN;
    OJson points = OJson::array();
    for (std::size_t n = 0; n < d.IPoints.size(); ++n) {
        const TJwwIndPoint& p = d.IPoints[n];
        // Slots not in use are left out, so a point's place in the array is not its number; "no"
        // keeps that. With only slots 3 and 7 set, the array has two objects, numbered 3 and 7.
        if (!p.flg) continue;
        points.push_back(OJson{{"no", static_cast<int32_t>(n)},
                               {"x", RealToJson(p.x)},
                               {"y", RealToJson(p.y)},
                               {"sta", p.sta}});
    }
    j["IPoints"] = std::move(points);
    j["LGrpStat"] = d.LGrpStat;
    OJson names = OJson::array();
    for (const auto& s : d.LGrpName) names.push_back(Text(s, d.TempEncoding));
    j["LGrpName"] = std::move(names);
    j["LayStat"] = d.LayStat;
    // The move above left names null. Without a fresh array, an empty LayName would be written as
    // null instead of [].
    names = OJson::array();
    for (const auto& s : d.LayName) names.push_back(Text(s, d.TempEncoding));
    j["LayName"] = std::move(names);
    j["EntSunLine"] = LineObject(d.EntSunLine);
    j["EntN"] = d.EntN;
    JwwKinds::ForEach([&](auto kind) {
        using Kind = decltype(kind);
        // ForEach passes a value for each kind only to carry its type; the name and the count come
        // from static members. The key is the kind's name with "N" appended.
        j[std::string(Kind::name) + "N"] = Kind::Count(d);
    });
    OJson ents = OJson::array();
    // EntN sets the bound, not the size of EntNo, so entries beyond the count are not written;
    // EntNo must hold at least EntN entries.
    for (int32_t k = 0; k < d.EntN; ++k) {
        ents.push_back(EntityToJson(d, d.EntNo[static_cast<std::size_t>(k)]));
    }
    j["entities"] = std::move(ents);
    return j;
}
