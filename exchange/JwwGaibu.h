// The exchange data library: the in-memory store of one exchange file (JWC_TEMP.TXT), its
// reader, its output buffer with the attribute and entity writers, the re-emission of a whole
// drawing and the adders that build a drawing in memory.
//
// Col and Ltp in every stored entity are the exchange file's own numbers; only callers that pass
// a mode of 1 give user numbers, which ConvCol and ConvLtp convert.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FileRead.h"
#include "TextFile.h"

// Common attribute record at the head of every entity.
struct TJwwEntAttr {
    int32_t IPNo = 0;  // indexed point the entity is tied to, 0 = none
    int32_t LGrp = 0;  // layer group 0..15
    int32_t Lay = 0;   // layer 0..15
    int32_t Col = 0;   // exchange colour number
    int32_t Ltp = 0;   // exchange line-type number
    int32_t Wid = 0;   // line width
    int32_t Attr = 0;  // "z1".."z5" as bits 1, 2, 4, 8, 16
};

struct TJwwEntLine {
    TJwwEntAttr att;
    int32_t CrvNo = 0;  // polyline number, 0 = a free line
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntCircle {
    TJwwEntAttr att;
    double cx = 0, cy = 0, cr = 0;
};

struct TJwwEntArc {
    TJwwEntAttr att;
    double cx = 0, cy = 0, cr = 0, sa = 0, ea = 0, he = 0, ka = 0;
};

struct TJwwEntText {
    TJwwEntAttr att;
    int32_t no = 0;  // text kind 0..9: ch cv cs cr co cp ct ck cz c2
    int32_t cc = 0;  // value of the last "cc" record, 0..8
    int32_t cn = 0;  // text style, 0 = free size
    double mw = 0, mh = 0, md = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::u16string fo;  // font name
    std::u16string st;  // the string
};

struct TJwwEntPnt {
    TJwwEntAttr att;
    double px = 0, py = 0;
};

struct TJwwEntMark {
    TJwwEntAttr att;
    double px = 0, py = 0, bai = 0, ang = 0;
    int32_t cod = 0;
};

struct TJwwEntDim {
    TJwwEntAttr att;
    TJwwEntLine lin;  // the dimension line
    TJwwEntText txt;  // the dimension text
};

struct TJwwEntBlk {
    TJwwEntAttr att;
    double px = 0, py = 0;
    std::u16string nam;
};

struct TJwwEntSld2 {
    TJwwEntAttr att;
    int32_t Color = 0;  // red + green*256 + blue*65536, used with colour 10
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntSld3 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};

struct TJwwEntSld4 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
};

// "sc" and "se" solids.
struct TJwwEntSldC {
    TJwwEntAttr att;
    int32_t Color = 0;
    double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
    int32_t fl = 0;
};

// "so" and "sg" solids.
struct TJwwEntSldD {
    TJwwEntAttr att;
    int32_t Color = 0;
    double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0, ri = 0;
};

struct TJwwIndPoint {
    bool flg = false;  // the point was set
    double x = 0, y = 0;
    int32_t sta = 0;  // suffix of its "hp" record: none 0, "-" 1, "ln" 2, "ci" 3, "ch" 4
};

struct TJwwEntNo {
    int32_t yn = 0;  // kind code
    int32_t no = 0;  // 0-based index into that kind's array
};

struct TJwwPLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwMojisyu {
    double mw = 0, mh = 0, md = 0;  // character width, height, spacing
    int32_t mc = 0;                 // colour number
};

// The output buffer's growable array of texts. It reads like an array of UTF-16 texts whose
// length grows as its owner sets it, but holds the texts compactly, as a large drawing writes
// millions of lines: an ASCII text at one byte a unit, a record of numbers as its numbers (its
// text is made when it is read or written), in blocks that are never moved or zero-filled.
// Entries are read by value; entries past the last one written read as empty texts.
class TJwwTextArray {
  public:
    TJwwTextArray() = default;
    TJwwTextArray(std::initializer_list<std::u16string_view> texts) { *this = texts; }
    TJwwTextArray& operator=(std::initializer_list<std::u16string_view> texts);

    std::size_t size() const { return length_; }
    bool empty() const { return length_ == 0; }
    std::u16string operator[](std::size_t k) const;

    // Sets the length; entries past a shorter length are dropped.
    void resize(std::size_t n);
    // Empties the array; Release also gives its memory back.
    void clear();
    void Release();

    // Writes entry k (below the length). The array is written in order: the texts of the
    // entries after k are dropped.
    void Put(std::size_t k, std::u16string_view s);
    // The same for the record "head r1 r2 ... tail": an ASCII head (none for a plain line),
    // the reals in the general form of DblToTxt, and a whole number when there is one, one
    // blank between each. Held as its numbers (as its text beyond 255 reals).
    void PutNumbers(std::size_t k, std::string_view head, std::span<const double> reals,
                    std::optional<int32_t> tail);
    // Appends entry k in the encoding of the exchange file, followed by CR LF.
    void AppendEncoded(std::string& out, std::size_t k, textfile::Encoding enc) const;

    // Room for entries and for the bytes of their texts, ahead of growth.
    void reserve(std::size_t entries, std::size_t bytes);
    std::size_t capacity() const { return ends_.capacity(); }
    std::size_t TextBytes() const { return held_; }

  private:
    // Per written entry in ends_: the form it is held in, the block it lies in and the end of
    // its bytes there. It begins where the entry before it ends, or at the start of its block
    // when that entry lies in another block.
    enum Form : uint64_t { kAscii = 0, kWide = 1, kNumbers = 2 };
    static constexpr int kFormShift = 62;
    static constexpr int kBlockShift = 40;
    static constexpr uint64_t kOffsetMask = (uint64_t{1} << kBlockShift) - 1;
    static constexpr uint64_t kBlockMask = (uint64_t{1} << (kFormShift - kBlockShift)) - 1;
    struct Block {
        std::unique_ptr<char[]> data;
        std::size_t size = 0;
        std::size_t used = 0;
    };
    struct Span {
        const char* data;
        std::size_t bytes;
        Form form;
    };
    Span At(std::size_t k) const;
    void Truncate(std::size_t k);
    char* Room(std::size_t bytes);
    void AddBlock(std::size_t bytes);
    void Written(std::size_t bytes, Form form);
    char* Begin(std::size_t k, std::size_t bytes);

    std::vector<Block> blocks_;  // the texts one after another
    std::size_t cur_ = 0;        // the block being filled; the ones after it are empty
    std::size_t held_ = 0;       // bytes of the written entries
    std::vector<uint64_t> ends_;
    std::size_t length_ = 0;
};

// Entity kind codes of the order list EntNo.
enum : int32_t {
    kEntLine = 1,
    kEntCirc = 2,
    kEntArc = 3,
    kEntText = 4,
    kEntPnt = 5,
    kEntMark = 6,
    kEntDim = 7,
    kEntBlk = 8,
    kEntSld2 = 9,
    kEntSld3 = 10,
    kEntSld4 = 11,
    kEntSldC = 12,
    kEntSldE = 13,
    kEntSldO = 14,
    kEntSldG = 15,
    kEntCodeEnd,  // one past the last code: new codes go before it
};

// Geometric tolerances, compared in extended precision. The reader's is the finer one: corners
// it keeps apart (within kJwwEps, beyond kJwwReadEps) are one point to the writers, which then
// reduce or leave out the solid when it is written back.
inline constexpr long double kJwwEps = 1e-10L;      // writers and adders; see kJwwReadEps
inline constexpr long double kJwwReadEps = 1e-12L;  // the reader's solid corners; see kJwwEps

class TJGdataTestPeer;

class TJGdata {
    friend class TJGdataTestPeer;
    friend struct JwwKinds;   // the list of entity kinds (EntityKinds.h)
    friend struct JwwReader;  // the reader's rules (ReaderRules.h)

  private:
    // Carried attribute state while reading; write cache while writing. TakeWriteState copies
    // the cache field by field: a field added here is added there.
    bool w_FlgLGrp, w_FlgLay, w_FlgCol, w_FlgLtp, w_FlgWid, w_FlgMjs, w_FlgMbs, w_FlgFont,
        w_FlgPCol, w_FlgSCol;
    int32_t w_IPNo;
    int32_t w_LGrp, w_Lay, w_Col, w_Ltp, w_Wid;
    int32_t w_Mjs;
    double w_MjsW, w_MjsH, w_MjsD;
    int32_t w_MjsC;
    int32_t w_Mbs;
    std::u16string w_Font;
    int32_t w_Attr;
    int32_t w_CrvNo;
    bool w_CrvFl;
    bool w_DimFl;
    int32_t w_PtCol;
    int32_t w_SlCol;

  public:
    // Drawing settings.
    bool MojiCode;  // read as UTF-8, written back as UTF-8 (see OutputEncoding)
    double Jikukaku;
    std::u16string ZumenFile;
    std::array<double, 16> LGrpScale;
    double ZumenXsize, ZumenYsize;
    std::array<TJwwMojisyu, 11> Mojisyu;  // styles 1..10; entry 0 unused
    std::array<int32_t, 356> RGB{};       // RGB[k - 1] is the k-th number of "hrgb"
    bool Zusun;
    double AreaX1, AreaY1, AreaX2, AreaY2;

    // Current attributes: the first record of each kind in the input.
    int32_t CurLGrp, CurLay;
    int32_t CurCol, CurLtp, CurWid;
    int32_t CurMjs;
    double CurMjsW, CurMjsH, CurMjsD;
    int32_t CurMjsC;
    std::u16string CurFont;

    // Indexed points, layers and flags.
    std::vector<TJwwIndPoint> IPoints;  // 100 entries, points 1..99
    int32_t IPointN;
    bool WidF;                      // the input held an "lw" record; widths are written only then
    std::vector<int32_t> LGrpStat;  // 16
    std::vector<std::u16string> LGrpName;  // 16
    std::vector<int32_t> LayStat;          // 256, index group * 16 + layer
    std::vector<std::u16string> LayName;   // 256

    // Entities: a count and an array per kind; the count says how many entries are valid.
    int32_t EntN;
    std::vector<TJwwEntNo> EntNo;  // every entity in arrival order
    int32_t EntLineN;
    std::vector<TJwwEntLine> EntLine;
    TJwwEntLine EntSunLine;  // the dimension line read after "msg", waiting for its text
    int32_t EntCircN;
    std::vector<TJwwEntCircle> EntCirc;
    int32_t EntArcN;
    std::vector<TJwwEntArc> EntArc;
    int32_t EntTextN;
    std::vector<TJwwEntText> EntText;
    int32_t EntPntN;
    std::vector<TJwwEntPnt> EntPnt;
    int32_t EntMarkN;
    std::vector<TJwwEntMark> EntMark;
    int32_t EntDimN;
    std::vector<TJwwEntDim> EntDim;
    int32_t EntBlkN;
    std::vector<TJwwEntBlk> EntBlk;
    int32_t EntSld2N;
    std::vector<TJwwEntSld2> EntSld2;
    int32_t EntSld3N;
    std::vector<TJwwEntSld3> EntSld3;
    int32_t EntSld4N;
    std::vector<TJwwEntSld4> EntSld4;
    int32_t EntSldCN;
    std::vector<TJwwEntSldC> EntSldC;
    int32_t EntSldEN;
    std::vector<TJwwEntSldC> EntSldE;
    int32_t EntSldON;
    std::vector<TJwwEntSldD> EntSldO;
    int32_t EntSldGN;
    std::vector<TJwwEntSldD> EntSldG;

    // Output.
    int32_t t_MemN;
    TJwwTextArray t_Mem;  // output records in order
    int32_t t_PLineN;
    std::vector<TJwwPLine> t_PLine;  // buffered polyline segments

    // Display colours of the adders.
    int32_t aCol, aSCol;

    // ---- Store (Store.cpp)
    TJGdata();   // Create
    ~TJGdata();  // Destroy
    TJGdata(const TJGdata&) = delete;
    TJGdata& operator=(const TJGdata&) = delete;

    void DataInit();
    void DataFree();
    void StopJwwGaibu();
    void SetEntNo(int32_t a_yn, int32_t a_no);
    void SetEntAttr(TJwwEntAttr& at) const;
    static void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);
    static int32_t GetColorDisp(int32_t col);

    // ---- Reader (Reader.cpp, ReaderEntities.cpp)
    // Reads the file into the store (which is not emptied first). A missing file, or one that
    // cannot be opened, leaves the store as it was; a read that fails part way keeps what came
    // before the fault, so a caller must not act on such a store. True when the whole file was
    // read; TempRead tells what went wrong otherwise, TempEncoding what the file was written in.
    bool OpenTempFile(const std::u16string& fn);
    std::u16string TempName;  // the file OpenTempFile read last
    textfile::ReadResult TempRead;
    textfile::Encoding TempEncoding = textfile::SystemEncoding();
    // The same reading on bytes held in memory (decoding, line splitting, every line parsed).
    void OpenTempBytes(std::string_view bytes);

    // ---- Output buffer and attribute writers (Writers.cpp)
    void SendMem(std::u16string_view s);
    // What SaveTempFile writes in: the encoding the file was read in, so that every text goes
    // back as the bytes it came from. With MojiCode UTF-8, with its mark unless the file read
    // had none; a UTF-16 file in UTF-16 of its byte order, with its mark; otherwise the
    // system's ANSI code page.
    textfile::Encoding OutputEncoding() const;
    // Writes the buffer ("hq" when empty) with CR LF line ends in OutputEncoding() through a
    // temporary file that takes the place of fn only when complete: a failed write leaves fn as
    // it was. True when written.
    bool SaveTempFile(const std::u16string& fn);
    // With TempGuard set, SaveTempFile and SaveEntAll replace the file that OpenTempFile read
    // (under its name or another) only while it is still as it was read (TempRead): a file that
    // another program changed since is left as that program left it, and TempChanged tells so.
    bool TempGuard = false;
    bool TempChanged = false;
    // The exact bytes SaveTempFile writes.
    std::string TempFileBytes() const;
    void S_Init();
    void S_Comment(std::u16string_view s);
    void S_Area();
    void S_LGrp(int32_t lgrp);
    void S_Lay(int32_t lay);
    void S_Col(int32_t col, int32_t mode);
    void S_Ltp(int32_t ltp, int32_t mode);
    void S_Wid(int32_t wid);
    void S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
    void S_Mbs(int32_t mbs);
    void S_Font(std::u16string_view fnt);
    void S_PCol(int32_t col, int32_t mode);
    void S_SCol(int32_t col);
    void S_SColRGB(int32_t r, int32_t g, int32_t b);
    void S_Attr(int32_t att);
    void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
    void S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5);

    // ---- Entity writers (EntityWriters.cpp)
    void S_Line(double x1, double y1, double x2, double y2);
    void S_PLineStart();
    void S_PLineEnd();
    void S_PLineSet(double px1, double py1, double px2, double py2);
    void S_PLine();
    void S_PLineReset();
    void S_Ten(double x, double y);
    void S_Mark(double x, double y, double bai, double ang, int32_t cod);
    void S_Circle(double x, double y, double r);
    void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
    void S_Text(int32_t no, double x1, double y1, double x2, double y2, std::u16string_view m);
    void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
               double ty2, std::u16string_view m);
    void S_Solid2(double x1, double y1, double x2, double y2);
    void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
    void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                  double y4);
    void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                  int32_t cod);
    void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                  int32_t cod);
    void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                  double ri);
    void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                  double ri);

    // ---- Re-emission (ReEmission.cpp)
    // a1 layer group, a2 layer (off outside 0..15); a3 colour, a4 line type, a5 width,
    // a6 text colour, a7 text cc (off at -1); a8 solid RGB (used where a3 is 10).
    // Both return true when the Escape key aborted the run.
    bool S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                  int32_t a7, int32_t a8);
    bool S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                   int32_t a7, int32_t a8);
    // S_EntAll(a1..a8) followed by SaveTempFile(fn), with the same file and result, but the
    // output written as it is made (StreamedSave.cpp): the drawing is re-emitted a slice of
    // entities at a time, several slices at once on a large drawing, and the buffer never holds
    // the whole output, so a large drawing is rewritten without a second copy of itself in
    // memory. An Escape abort saves what S_EntAll leaves after one. The buffer is left empty.
    bool SaveEntAll(const std::u16string& fn, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                    int32_t a5, int32_t a6, int32_t a7, int32_t a8);

    // ---- Attribute setters and entity adders (Adders.cpp)
    void A_LGrp(int32_t lgrp);
    void A_Lay(int32_t lay);
    void A_Col(int32_t col, int32_t mode);
    void A_Ltp(int32_t ltp, int32_t mode);
    void A_Wid(int32_t wid);
    void A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
    void A_Mbs(int32_t mbs);
    void A_Font(std::u16string_view fnt);
    void A_PCol(int32_t col, int32_t mode);
    void A_SCol(int32_t col);
    void A_SColRGB(int32_t r, int32_t g, int32_t b);
    void A_Attr(int32_t att);

    void A_Line(double ax1, double ay1, double ax2, double ay2);
    void A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
    void A_Circle(double ax, double ay, double ar);
    void A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar);
    void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
    void A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
               double ah, double aka);
    void A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2,
                std::u16string_view am);
    void A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1, double ax2, double ay2,
                std::u16string_view am);
    void A_Ten(double ax, double ay);
    void A_Ten(const TJwwEntAttr& at, double ax, double ay);
    void A_Mark(double ax, double ay, double abai, double aang, int32_t acod);
    void A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang,
                int32_t acod);
    void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
               double ty2, std::u16string_view m);
    void A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2, double tx1,
               double ty1, double tx2, double ty2, std::u16string_view m);
    void A_Solid2(double ax1, double ay1, double ax2, double ay2);
    void A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
    void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
    void A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                  double ay3);
    void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                  double ax4, double ay4);
    void A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                  double ay3, double ax4, double ay4);
    void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  int32_t acod);
    void A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, int32_t acod);
    void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  int32_t acod);
    void A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, int32_t acod);
    void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  double ari);
    void A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, double ari);
    void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  double ari);
    void A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, double ari);

  private:
    int32_t ConvCol(int32_t n) const;
    int32_t ConvLtp(int32_t n) const;

    // Appends one zero-filled entry to a kind's array: the order list entry first, then the
    // count, then block growth of 1000. Returns the new entry.
    template <class T>
    T& AppendEnt(int32_t yn, std::vector<T>& arr, int32_t& count) {
        SetEntNo(yn, count);
        ++count;
        if (count % 1000 == 1) arr.resize(static_cast<std::size_t>(count) + 999);
        return arr[static_cast<std::size_t>(count) - 1];
    }

    // Size and colour of a new text from its style number t.cn: styles 1..10 take them from the
    // style table, any other style the carried free size and colour. Shared by reader and adders.
    void SetTextSize(TJwwEntText& t) const;

    std::u16string rec_;  // record under construction, reused by the writers

    // Writes the record "head r1 r2 ... tail" of an entity writer.
    void SendNumbers(std::string_view head, std::initializer_list<double> reals,
                     std::optional<int32_t> tail = std::nullopt);
    std::size_t NextMem();

    // Re-emission internals: one family of per-kind re-emitters and the overrides a1..a8 of
    // S_EntAll and S_EntAllp that they apply. Each writes entity `no` of `from`'s store into this
    // buffer against this write cache: `from` is this store, or for the streamed save's slices
    // the drawing that an emitter of its own writes a part of.
    struct Overrides {
        int32_t a1, a2, a3, a4, a5, a6, a7, a8;
    };
    void S_EntLine(const TJGdata& from, int32_t no, const Overrides& ov);
    bool S_EntLineP(int32_t no, int32_t p, int32_t& c, const Overrides& ov);
    void S_EntCirc(const TJGdata& from, int32_t no, const Overrides& ov);
    void S_EntArc(const TJGdata& from, int32_t no, const Overrides& ov);
    void S_EntText(const TJGdata& from, int32_t no, const Overrides& ov);
    void S_EntPnt(const TJGdata& from, int32_t no, const Overrides& ov);
    void S_EntMark(const TJGdata& from, int32_t no, const Overrides& ov);
    void S_EntDim(const TJGdata& from, int32_t no, const Overrides& ov);
    void S_EntSld2(const TJGdata& from, int32_t no, const Overrides& ov);
    void S_EntSld3(const TJGdata& from, int32_t no, const Overrides& ov);
    void S_EntSld4(const TJGdata& from, int32_t no, const Overrides& ov);
    void S_EntSldC(const TJGdata& from, int32_t no, const Overrides& ov);
    void S_EntSldE(const TJGdata& from, int32_t no, const Overrides& ov);
    void S_EntSldO(const TJGdata& from, int32_t no, const Overrides& ov);
    void S_EntSldG(const TJGdata& from, int32_t no, const Overrides& ov);
    void ReEmitOne(const TJGdata& from, const TJwwEntNo& e, const Overrides& ov);
    // The entity's flags, then its record; when the writer drops the entity, its flags are taken
    // back out of the buffer, or the host would give them to the entity after it.
    template <class Write>
    void FlagsThen(int32_t flags, Write&& write);
    // S_EntAll's pass over this store's positions i..end - 1: Escape is polled at every hundredth
    // position, and the pass stops there, false, when it is down. Unless quiet, the buffer's
    // room is kept ahead of a run to the store's end.
    bool ReEmitFrom(int32_t& i, int32_t end, const Overrides& ov);
    // `from`'s positions begin..end - 1, with no Escape polled: a slice of the streamed save.
    void ReEmitSlice(const TJGdata& from, int32_t begin, int32_t end, const Overrides& ov);
    // While quiet, the writers keep the write cache as they would and write nothing: the
    // streamed save walks the drawing's cache ahead of the emitters that write its slices.
    bool w_Quiet = false;
    // The write cache and the drawing settings the writers read, from another store: an
    // emitter then writes what `from` would write next.
    void TakeWriteState(const TJGdata& from);
    // SaveTempFile's target checks and replacing write, with the bytes fill gives (see
    // textfile::WritePieces).
    bool ReplaceTempFile(const std::u16string& fn, const std::function<bool(std::string&)>& fill,
                         const bool* abandoned = nullptr);
};
