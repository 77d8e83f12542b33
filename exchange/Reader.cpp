// The exchange file reader: loading, the matching table, and the header, layer, attribute and
// structure records. Entity records are in ReaderEntities.cpp.
#include <algorithm>
#include <cstdio>
#include <string>

#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Platform.h"
#include "ReadState.h"
#include "TextFile.h"

namespace {

using sv = std::u16string_view;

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

// False when the token cannot begin any keyword: it is not empty and starts with neither an
// ASCII letter nor "#".
inline bool MayBeKeyword(sv t0) {
    if (t0.empty()) return true;
    const char16_t c = t0[0];
    return c == u'#' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Position of sub in s, or -1.
inline int32_t Pos(sv s, sv sub) {
    const std::size_t p = s.find(sub);
    return p == sv::npos ? -1 : static_cast<int32_t>(p);
}

// The reader's piece of the file: big enough to make the calls few, small enough to stay in
// the caches.
constexpr std::size_t kReadPiece = 1 << 18;

}  // namespace

bool TJGdata::OpenTempFile(const std::u16string& fn) {
    MojiCode = false;
    if (!FileExist(fn)) return false;
    std::FILE* f = platform::OpenForReading(ToPath(fn));
    if (f == nullptr) return false;
    // The file is read in pieces and decoded line by line: only one piece and one line are
    // held at a time. A file that cannot be read at all leaves the store as it was; a read
    // error further on ends the reading there.
    std::string piece(kReadPiece, '\0');
    textfile::LineDecoder dec;
    ReadState rd;
    const auto readLine = [this, &dec, &rd](std::u16string_view line) {
        rd.done = dec.position();
        ReadTempLine(rd, line);
    };
    if (!platform::RegularFileSize(f, rd.size)) rd.size = 0;
    for (;;) {
        const std::size_t got = std::fread(piece.data(), 1, piece.size(), f);
        if (got < piece.size() && std::ferror(f) != 0) break;
        if (!dec.Feed(std::string_view(piece.data(), got), readLine)) break;
        if (got < piece.size()) {
            dec.Finish(readLine);
            break;
        }
    }
    std::fclose(f);
    MojiCode = dec.encoding() == textfile::Encoding::Utf8;
    return false;
}

void TJGdata::OpenTempBytes(std::string_view bytes) {
    textfile::LineDecoder dec;
    ReadState rd;
    rd.size = bytes.size();
    const auto readLine = [this, &dec, &rd](std::u16string_view line) {
        rd.done = dec.position();
        ReadTempLine(rd, line);
    };
    if (dec.Feed(bytes, readLine)) dec.Finish(readLine);
    MojiCode = dec.encoding() == textfile::Encoding::Utf8;
}

void TJGdata::ReadTempLine(ReadState& rd, std::u16string_view line) {
    const JwwTokenizer& tk = rd.tk;
    const int a = rd.tk.Split(line);
    const sv t0 = tk[0];
    if (a == 1 && t0.empty()) return;

    auto real = [&tk](int k) { return TxtToDbl(tk[k]); };
    auto integer = [&tk](int k) { return TxtToInt(tk[k]); };
    // Layer names: the rest of the keyword token, then every further token after one blank.
    auto name = [&]() {
        std::u16string s(After(t0, 3));
        for (int k = 1; k < a; ++k) {
            s.push_back(u' ');
            s.append(tk[k]);
        }
        return s;
    };

    if (t0.find(u"file=") != sv::npos) {
        ZumenFile.assign(After(t0, 5));
        return;
    }
    // Every other keyword of the table begins with a letter or "#": a record that begins
    // otherwise (most of a drawing: its coordinate lines) can only be a plain line.
    if (!MayBeKeyword(t0)) {
        ReadEntityLine(rd);
        return;
    }
    // Keywords are told apart by their first character first; within one first character
    // the table's order holds.
    const char16_t first = t0.empty() ? u'\0' : t0[0];
    if (first == u'h' || first == u'b') {
        if (t0 == u"hk" && a >= 2) {
            Jikukaku = real(1);
            return;
        }
        if (t0 == u"hs" && a >= 17) {
            for (int k = 0; k < 16; ++k) LGrpScale[static_cast<std::size_t>(k)] = real(k + 1);
            return;
        }
        if (t0 == u"hzs" && a >= 3) {
            ZumenXsize = real(1);
            ZumenYsize = real(2);
            return;
        }
        if (t0 == u"hcw" && a >= 11) {
            for (int k = 1; k <= 10; ++k) Mojisyu[static_cast<std::size_t>(k)].mw = real(k);
            return;
        }
        if (t0 == u"hch" && a >= 11) {
            for (int k = 1; k <= 10; ++k) Mojisyu[static_cast<std::size_t>(k)].mh = real(k);
            return;
        }
        if (t0 == u"hcd" && a >= 11) {
            for (int k = 1; k <= 10; ++k) Mojisyu[static_cast<std::size_t>(k)].md = real(k);
            return;
        }
        if (t0 == u"hcc" && a >= 11) {
            for (int k = 1; k <= 10; ++k) Mojisyu[static_cast<std::size_t>(k)].mc = integer(k);
            return;
        }
        if (t0 == u"bz") {
            Zusun = true;
            return;
        }
        if (t0 == u"hn" && a >= 5) {
            AreaX1 = real(1);
            AreaY1 = real(2);
            AreaX2 = real(3);
            AreaY2 = real(4);
            return;
        }
        if (t0 == u"hrgb" && a >= 9) {
            // The colour table holds 356 numbers; further ones are dropped.
            const int n = std::min(a - 1, static_cast<int>(RGB.size()));
            for (int k = 1; k <= n; ++k) RGB[static_cast<std::size_t>(k - 1)] = integer(k);
            return;
        }
    }
    if (first == u'l') {
        if (Begins(t0, u"lgn")) {
            LGrpName[static_cast<std::size_t>(w_LGrp)] = name();
            return;
        }
        if (Begins(t0, u"lyn")) {
            LayName[static_cast<std::size_t>(w_LGrp * 16 + w_Lay)] = name();
            return;
        }
        if (Begins(t0, u"lg")) {
            const int32_t g = HexDigitAt(t0, 2);
            if (w_FlgLGrp) {
                CurLGrp = g;
                w_FlgLGrp = false;
            }
            w_LGrp = g;
            if (a >= 2) LGrpStat[static_cast<std::size_t>(g)] = integer(1);
            w_CrvFl = false;
            return;
        }
        if (Begins(t0, u"ly")) {
            const int32_t g = HexDigitAt(t0, 2);
            if (w_FlgLay) {
                CurLay = g;
                w_FlgLay = false;
            }
            w_Lay = g;
            if (a >= 2) LayStat[static_cast<std::size_t>(w_LGrp * 16 + g)] = integer(1);
            w_CrvFl = false;
            return;
        }
        if (Begins(t0, u"lc")) {
            const int32_t n = TxtToInt(After(t0, 2));
            if (w_FlgCol) {
                CurCol = n;
                w_FlgCol = false;
            }
            w_Col = n;
            if (n == 10 && a >= 2) w_SlCol = integer(1);
            w_CrvFl = false;
            return;
        }
        if (Begins(t0, u"lt")) {
            const int32_t n = TxtToInt(After(t0, 2));
            if (w_FlgLtp) {
                CurLtp = n;
                w_FlgLtp = false;
            }
            w_Ltp = n;
            w_CrvFl = false;
            return;
        }
        if (Begins(t0, u"lw")) {
            const int32_t n = TxtToInt(After(t0, 2));
            if (w_FlgWid) {
                CurWid = n;
                w_FlgWid = false;
            }
            w_Wid = n;
            w_CrvFl = false;
            WidF = true;
            return;
        }
    }
    if (first == u'c') {
        if (Begins(t0, u"cn$")) {
            const sv f = After(t0, 3);
            if (CurFont.empty()) CurFont.assign(f);
            w_Font.assign(f);
            w_CrvFl = false;
            return;
        }
        if (Begins(t0, u"cn")) {
            const int32_t k = TxtToInt(After(t0, 2));
            const bool freeSize = k == 0 && a >= 5;
            if (w_FlgMjs) {
                CurMjs = k;
                if (freeSize) {
                    CurMjsW = real(1);
                    CurMjsH = real(2);
                    CurMjsD = real(3);
                    CurMjsC = integer(4);
                }
                w_FlgMjs = false;
            }
            w_Mjs = k;
            if (freeSize) {
                w_MjsW = real(1);
                w_MjsH = real(2);
                w_MjsD = real(3);
                w_MjsC = integer(4);
            }
            w_CrvFl = false;
            return;
        }
        if (Begins(t0, u"cc")) {
            const int32_t k = TxtToInt(t0.substr(2, 1));
            w_Mbs = (k >= 0 && k <= 8) ? k : 0;
            w_CrvFl = false;
            return;
        }
    }
    if (t0.size() == 2 && t0[0] == u'z' && t0[1] >= u'1' && t0[1] <= u'5') {
        w_Attr |= 1 << (t0[1] - u'1');
        return;
    }
    if (first == u'p') {
        if (Begins(t0, u"pn")) {
            w_PtCol = TxtToInt(After(t0, 2));
            w_CrvFl = false;
            return;
        }
        if (t0 == u"pl") {
            ++w_CrvNo;
            w_CrvFl = true;
            w_DimFl = false;
            return;
        }
    }
    if (t0 == u"msg") {
        w_DimFl = true;
        w_CrvFl = false;
        return;
    }
    if (t0 == u"#") {
        w_CrvFl = false;
        w_DimFl = false;
        return;
    }
    if (first == u'h') {
        if (Begins(t0, u"hp") && a >= 3) {
            // hp<n>[suffix]: each suffix found overrides the ones tested before it.
            int32_t sta = 0;
            sv num = After(t0, 2);
            static constexpr struct {
                char16_t text[3];
                int32_t sta;
            } kSuffix[] = {{u"-", 1}, {u"ln", 2}, {u"ci", 3}, {u"ch", 4}};
            for (const auto& sfx : kSuffix) {
                const int32_t p = Pos(t0, sfx.text);
                if (p >= 0) {
                    num = t0.substr(2, static_cast<std::size_t>(p - 2));
                    sta = sfx.sta;
                }
            }
            const int32_t n = TxtToInt(num);
            if (n >= 1 && n <= 99) {
                TJwwIndPoint& ip = IPoints[static_cast<std::size_t>(n)];
                ip.flg = true;
                ip.x = real(1);
                ip.y = real(2);
                ip.sta = sta;
                ++IPointN;
            }
            return;
        }
        if (Begins(t0, u"hhp")) {
            std::size_t len = t0.size();
            for (sv sfx : {sv(u"ln"), sv(u"ci"), sv(u"ch")}) {
                const int32_t p = Pos(t0, sfx);
                if (p >= 3) len = static_cast<std::size_t>(p - 3);
            }
            w_IPNo = TxtToInt(t0.substr(3, len));
            return;
        }
    }
    ReadEntityLine(rd);
}
