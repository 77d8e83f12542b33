// The output buffer, the file writer and the attribute writers with their write cache.
// Every writer builds its record in rec_ and hands it to SendMem; an attribute record is written
// only when its value differs from the one last written or its force flag is set.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "EntityRules.h"
#include "FileBytes.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Platform.h"
#include "TextFile.h"

namespace {

// Upper-case hexadecimal of the value taken as an unsigned 32-bit number, at least one digit.
void AppendHex(std::u16string& out, int32_t v) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    char16_t buf[8];
    int n = 0;
    auto u = static_cast<uint32_t>(v);
    do {
        buf[n++] = kDigits[u & 0xFu];
        u >>= 4;
    } while (u != 0);
    while (n > 0) out.push_back(buf[--n]);
}

// The record without units below U+0020, so that it stays on one line.
void PutOneLine(TJwwTextArray& mem, std::size_t k, std::u16string_view s) {
    unsigned control = 0;
    for (const char16_t c : s) control |= c < 0x20 ? 1u : 0u;
    if (control == 0) {
        mem.Put(k, s);
        return;
    }
    std::u16string clean;
    clean.reserve(s.size());
    for (const char16_t c : s) {
        if (c >= 0x20) clean.push_back(c);
    }
    mem.Put(k, clean);
}

}  // namespace

// The index of the next record, with the buffer's block growth.
std::size_t TJGdata::NextMem() {
    ++t_MemN;
    const auto n = static_cast<std::size_t>(t_MemN);
    if (t_MemN % 1000 == 1) t_Mem.resize(n + 999);
    return n - 1;
}

void TJGdata::SendMem(std::u16string_view s) {
    // Every attribute record comes through here; a quiet pass writes no geometry either.
    if (w_Quiet) return;
    PutOneLine(t_Mem, NextMem(), s);
}

void TJGdata::SendNumbers(std::string_view head, std::initializer_list<double> reals,
                          std::optional<int32_t> tail) {
    t_Mem.PutNumbers(NextMem(), head, std::span(reals.begin(), reals.size()), tail);
}

textfile::Encoding TJGdata::OutputEncoding() const {
    using textfile::Encoding;
    if (MojiCode)
        return TempEncoding == Encoding::Utf8NoMark ? Encoding::Utf8NoMark : Encoding::Utf8;
    if (TempEncoding == Encoding::Utf16LE || TempEncoding == Encoding::Utf16BE) return TempEncoding;
    return textfile::SystemEncoding();
}

std::string TJGdata::TempFileBytes() const {
    std::string out;
    FileBytes bytes(*this);
    while (bytes.Next(out, SIZE_MAX)) {
    }
    return out;
}

bool TJGdata::SaveTempFile(const std::u16string& fn) {
    std::optional<FileBytes> bytes;
    return ReplaceTempFile(fn, [&](std::string& out) {
        if (!bytes) bytes.emplace(*this);
        return bytes->Next(out, textfile::kWritePiece);
    });
}

bool TJGdata::ReplaceTempFile(const std::u16string& fn,
                              const std::function<bool(std::string&)>& fill,
                              const bool* abandoned) {
    namespace fs = std::filesystem;
    if (fn.empty()) return false;
    fs::path p = ToPath(fn);
    std::error_code ec;
    // Replacing goes through a rename: through a link it would replace the link, so the file it
    // points to is replaced instead; a device, pipe or folder is never replaced by a file.
    if (fs::is_symlink(p, ec)) {
        fs::path target = fs::canonical(p, ec);
        if (!ec) p = std::move(target);
    }
    const platform::FileKind kind = platform::KindOf(p);
    if (kind == platform::FileKind::Folder || kind == platform::FileKind::Device) return false;
    // The new file is written beside the old one and takes its place only when complete: a
    // write that fails leaves the old file exactly as it was, so it is never deleted.
    TempChanged = false;
    std::error_code same;
    if (!TempGuard || TempName.empty() ||
        !(fn == TempName || fs::equivalent(p, ToPath(TempName), same))) {
        return textfile::WritePieces(p, fill, abandoned);
    }
    textfile::KeepChanges keep{TempRead};
    const bool written = textfile::WritePieces(p, fill, abandoned, &keep);
    TempChanged = keep.changed;
    return written;
}

void TJGdata::S_Init() {
    w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = w_FlgMjs = w_FlgMbs = w_FlgFont =
        w_FlgPCol = w_FlgSCol = true;
    w_LGrp = w_Lay = w_Wid = w_Mbs = w_SlCol = 0;
    w_Col = w_Ltp = w_Mjs = w_MjsC = w_PtCol = 1;
    w_MjsW = w_MjsH = 2.0;
    w_MjsD = 0.0;
    w_Font = u"<ＭＳ ゴシック>";
}

void TJGdata::TakeWriteState(const TJGdata& from) {
    w_FlgLGrp = from.w_FlgLGrp;
    w_FlgLay = from.w_FlgLay;
    w_FlgCol = from.w_FlgCol;
    w_FlgLtp = from.w_FlgLtp;
    w_FlgWid = from.w_FlgWid;
    w_FlgMjs = from.w_FlgMjs;
    w_FlgMbs = from.w_FlgMbs;
    w_FlgFont = from.w_FlgFont;
    w_FlgPCol = from.w_FlgPCol;
    w_FlgSCol = from.w_FlgSCol;
    w_LGrp = from.w_LGrp;
    w_Lay = from.w_Lay;
    w_Col = from.w_Col;
    w_Ltp = from.w_Ltp;
    w_Wid = from.w_Wid;
    w_Mjs = from.w_Mjs;
    w_MjsW = from.w_MjsW;
    w_MjsH = from.w_MjsH;
    w_MjsD = from.w_MjsD;
    w_MjsC = from.w_MjsC;
    w_Mbs = from.w_Mbs;
    w_Font = from.w_Font;
    w_PtCol = from.w_PtCol;
    w_SlCol = from.w_SlCol;
    // What the writers read besides their cache: the width rule, the current width, font and
    // text style.
    WidF = from.WidF;
    CurWid = from.CurWid;
    CurFont = from.CurFont;
    CurMjs = from.CurMjs;
    CurMjsW = from.CurMjsW;
    CurMjsH = from.CurMjsH;
    CurMjsD = from.CurMjsD;
    CurMjsC = from.CurMjsC;
}

void TJGdata::S_Comment(std::u16string_view s) {
    rec_.assign(u"h#");
    rec_.append(s);
    SendMem(rec_);
}

void TJGdata::S_Area() {
    rec_.assign(u"hn ");
    AppendDblTxt(rec_, AreaX1);
    rec_.push_back(u' ');
    AppendDblTxt(rec_, AreaY1);
    rec_.push_back(u' ');
    AppendDblTxt(rec_, AreaX2);
    rec_.push_back(u' ');
    AppendDblTxt(rec_, AreaY2);
    SendMem(rec_);
}

void TJGdata::S_LGrp(int32_t lgrp) {
    if (!w_FlgLGrp && lgrp == w_LGrp) return;
    rec_.assign(u"lg");
    AppendHex(rec_, lgrp);
    SendMem(rec_);
    w_LGrp = lgrp;
    w_FlgLGrp = false;
    // A layer number means nothing without its group: the next layer record must follow.
    w_FlgLay = true;
}

void TJGdata::S_Lay(int32_t lay) {
    if (!w_FlgLay && lay == w_Lay) return;
    rec_.assign(u"ly");
    AppendHex(rec_, lay);
    SendMem(rec_);
    w_Lay = lay;
    w_FlgLay = false;
}

void TJGdata::S_Col(int32_t col, int32_t mode) {
    if (mode == 1) col = ConvCol(col);
    if (!w_FlgCol && col == w_Col) return;
    rec_.assign(u"lc");
    AppendIntTxt(rec_, col);
    SendMem(rec_);
    w_Col = col;
    w_FlgCol = false;
    w_FlgSCol = false;
}

void TJGdata::S_Ltp(int32_t ltp, int32_t mode) {
    if (mode == 1) ltp = ConvLtp(ltp);
    if (!w_FlgLtp && ltp == w_Ltp) return;
    rec_.assign(u"lt");
    AppendIntTxt(rec_, ltp);
    SendMem(rec_);
    w_Ltp = ltp;
    w_FlgLtp = false;
}

void TJGdata::S_Wid(int32_t wid) {
    if (!WidF) return;
    wid = jwwrules::WidthOf(wid, CurWid);
    if (!w_FlgWid && wid == w_Wid) return;
    rec_.assign(u"lw");
    AppendIntTxt(rec_, wid);
    SendMem(rec_);
    w_Wid = wid;
    w_FlgWid = false;
}

void TJGdata::S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
    if (mode == 1) col = ConvCol(col);
    const jwwrules::TextStyle st = jwwrules::StyleOf(*this, {mjs, mw, mh, md, col});
    mjs = st.mjs;
    mw = st.mw;
    mh = st.mh;
    md = st.md;
    col = st.col;
    const bool sizeChanged =
        mjs == 0 && (mw != w_MjsW || mh != w_MjsH || md != w_MjsD || col != w_MjsC);
    if (!w_FlgMjs && mjs == w_Mjs && !sizeChanged) return;
    if (mjs != 0) {
        rec_.assign(u"cn");
        AppendIntTxt(rec_, mjs);
    } else {
        rec_.assign(u"cn0 ");
        AppendDblTxt(rec_, mw);
        rec_.push_back(u' ');
        AppendDblTxt(rec_, mh);
        rec_.push_back(u' ');
        AppendDblTxt(rec_, md);
        rec_.push_back(u' ');
        AppendDblTxt(rec_, static_cast<double>(col));
        w_MjsW = mw;
        w_MjsH = mh;
        w_MjsD = md;
        w_MjsC = col;
    }
    SendMem(rec_);
    w_Mjs = mjs;
    w_FlgMjs = false;
}

void TJGdata::S_Mbs(int32_t mbs) {
    mbs = jwwrules::CcOf(mbs);
    if (!w_FlgMbs && mbs == w_Mbs) return;
    rec_.assign(u"cc");
    AppendIntTxt(rec_, mbs);
    SendMem(rec_);
    w_Mbs = mbs;
    w_FlgMbs = false;
}

void TJGdata::S_Font(std::u16string_view fnt) {
    fnt = jwwrules::FontOf(fnt, CurFont);
    if (!w_FlgFont && fnt == w_Font) return;
    // The double quote makes the rest of the line one token, so a name with blanks reads back.
    rec_.assign(u"cn\"$");
    rec_.append(fnt);
    SendMem(rec_);
    w_Font.assign(fnt);
    w_FlgFont = false;
}

void TJGdata::S_PCol(int32_t col, int32_t mode) {
    if (mode == 1) col = ConvCol(col);
    if (!w_FlgPCol && col == w_PtCol) return;
    rec_.assign(u"pn");
    AppendIntTxt(rec_, col);
    SendMem(rec_);
    w_PtCol = col;
    w_FlgPCol = false;
}

void TJGdata::S_SCol(int32_t col) {
    col = jwwrules::RgbOf(col);
    // The record is a colour record too: it must follow any "lc" of another colour.
    if (!w_FlgCol && w_Col == 10 && !w_FlgSCol && col == w_SlCol) return;
    rec_.assign(u"lc10 ");
    AppendIntTxt(rec_, col);
    SendMem(rec_);
    w_SlCol = col;
    w_FlgSCol = false;
    w_Col = 10;
    w_FlgCol = false;
}

void TJGdata::S_SColRGB(int32_t r, int32_t g, int32_t b) {
    const int32_t col = jwwrules::RgbOf(r, g, b);
    if (!w_FlgSCol && col == w_SlCol) return;
    rec_.assign(u"lc10 ");
    AppendIntTxt(rec_, col);
    SendMem(rec_);
    w_SlCol = col;
    w_FlgSCol = false;
}

void TJGdata::S_Attr(int32_t att) {
    S_Attr((att & 1) != 0, (att & 2) != 0, (att & 4) != 0, (att & 8) != 0, (att & 16) != 0);
}

void TJGdata::S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5) {
    if (at1) SendMem(u"z1");
    if (at2) SendMem(u"z2");
    if (at3) SendMem(u"z3");
    if (at4 && !at5) SendMem(u"z4");
    if (at5) SendMem(u"z5");
}

void TJGdata::S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5) {
    S_Attr(at1 != 0, at2 != 0, at3 != 0, at4 != 0, at5 != 0);
}
