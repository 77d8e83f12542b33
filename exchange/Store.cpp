// The drawing store: construction, initial values, the order list and the small helpers that
// the reader, the writers and the adders share.
#include "EntityKinds.h"
#include "JwwGaibu.h"
#include "MyFunc.h"

TJGdata::TJGdata() {
    RGB.fill(0);
    DataInit();
}

TJGdata::~TJGdata() {
    DataFree();
}

void TJGdata::DataInit() {
    MojiCode = false;
    Jikukaku = 0;
    ZumenFile.clear();
    LGrpScale.fill(1.0);
    ZumenXsize = 1189.0;
    ZumenYsize = 841.0;
    Mojisyu[0] = TJwwMojisyu{};
    // Entries 1 to 10 are the ones SetTextSize looks up by a text's cn.
    for (int k = 1; k <= 10; ++k) Mojisyu[k] = TJwwMojisyu{3.0, 3.0, 0.0, 2};
    // RGB keeps its numbers: only construction clears it.
    Zusun = false;
    AreaX1 = AreaY1 = AreaX2 = AreaY2 = 0;

    // CurCol and CurLtp are also what ConvCol and ConvLtp return for numbers of zero or less.
    CurLGrp = CurLay = 0;
    CurCol = 1;
    CurLtp = 1;
    CurWid = 0;
    CurMjs = 1;
    CurMjsW = 2.0;
    CurMjsH = 2.0;
    CurMjsD = 0.0;
    CurMjsC = 1;
    CurFont.clear();

    LGrpStat.assign(16, 0);
    LGrpName.assign(16, std::u16string());
    LayStat.assign(256, 0);
    LayName.assign(256, std::u16string());
    IPoints.assign(100, TJwwIndPoint{});
    IPointN = 0;
    WidF = false;

    // Also raises the force flags, so that the first record of each attribute is written even when
    // its value equals the default.
    S_Init();  // the carried attributes' defaults
    w_IPNo = 0;
    w_Attr = 0;
    w_CrvNo = 0;
    w_CrvFl = false;
    w_DimFl = false;
    w_PtCol = 1;
    w_SlCol = 0;

    EntSunLine = TJwwEntLine{};
    EntSunLine.att.Col = 1;
    EntSunLine.att.Ltp = 1;
    EntSunLine.x2 = 1.0;

    EntN = 0;
    EntNo.clear();
    // Each kind's count and array are reset together, so that no count outlives its entries.
    JwwKinds::ForEach([this](auto kind) {
        decltype(kind)::Count(*this) = 0;
        decltype(kind)::Arr(*this).clear();
    });

    t_MemN = 0;
    t_Mem.clear();
    t_PLineN = 0;
    t_PLine.clear();
    aCol = aSCol = 0;
}

namespace {
template <class T>
void Release(std::vector<T>& v) {
    // clear() would keep the capacity; the swap hands the old storage to a temporary that frees it
    // at the end of the statement.
    std::vector<T>().swap(v);
}
}  // namespace

// Gives back the storage but leaves counts such as EntN alone; DataInit sets those to zero and
// sizes the layer tables again.
void TJGdata::DataFree() {
    Release(LGrpStat);
    Release(LGrpName);
    Release(LayStat);
    Release(LayName);
    Release(IPoints);
    Release(EntNo);
    JwwKinds::ForEach([this](auto kind) { Release(decltype(kind)::Arr(*this)); });
    t_Mem.Release();
    Release(t_PLine);
}

void TJGdata::StopJwwGaibu() {
    // The count must go back to zero with the buffer: NextMem sizes the array only when the count
    // reaches 1, 1001 and so on.
    t_MemN = 0;
    t_Mem.Release();
}

void TJGdata::SetEntNo(int32_t a_yn, int32_t a_no) {
    ++EntN;
    // Grows a thousand entries at a time: the first entity makes the size 1000, the 1001st makes
    // it 2000. EntN, not the vector's size, therefore tells how many entries are in use.
    if (EntN % 1000 == 1) EntNo.resize(static_cast<std::size_t>(EntN) + 999);
    EntNo[static_cast<std::size_t>(EntN) - 1] = TJwwEntNo{a_yn, a_no};
}

// Stamps an entity with the carried attributes, the same w_ fields that the S_ writers use as
// their write cache.
void TJGdata::SetEntAttr(TJwwEntAttr& at) const {
    at.IPNo = w_IPNo;
    at.LGrp = w_LGrp;
    at.Lay = w_Lay;
    at.Col = w_Col;
    at.Ltp = w_Ltp;
    at.Wid = w_Wid;
    at.Attr = w_Attr;
}

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2) {
    a1 = a2;
}

int32_t TJGdata::GetColorDisp(int32_t col) {
    struct Rgb {
        int32_t r, g, b;
    };
    static constexpr Rgb kBase[10] = {{0, 0, 0},     {0, 192, 192},  {0, 0, 0},   {0, 192, 0},
                                      {192, 192, 0}, {192, 0, 192},  {0, 0, 255}, {0, 128, 128},
                                      {255, 0, 128}, {255, 128, 255}};
    static constexpr Rgb kExtended[16] = {
        {0, 0, 0},     {255, 0, 0},    {0, 255, 0},     {0, 0, 255},
        {255, 255, 0}, {255, 0, 255},  {0, 255, 255},   {0, 0, 0},
        {192, 0, 128}, {192, 128, 64}, {255, 128, 0},   {128, 192, 128},
        {0, 128, 255}, {128, 64, 255}, {192, 192, 192}, {128, 128, 128}};
    // Numbers 1 to 9 index kBase directly, so its entry 0 is only padding. Numbers 101 to 116 are
    // shifted to 0 to 15: 103 gives kExtended[2], which is (0, 255, 0). Anything else, such as 10,
    // gives 0.
    if (col >= 1 && col <= 9) return MakeRGB(kBase[col].r, kBase[col].g, kBase[col].b);
    if (col >= 101 && col <= 116) {
        const Rgb& c = kExtended[col - 101];
        return MakeRGB(c.r, c.g, c.b);
    }
    return 0;
}

void TJGdata::SetTextSize(TJwwEntText& t) const {
    // A cn from 1 to 10 takes its size, spacing and colour from the table, replacing the text's
    // own colour; any other cn takes the carried w_Mjs values.
    if (t.cn >= 1 && t.cn <= 10) {
        const TJwwMojisyu& m = Mojisyu[static_cast<std::size_t>(t.cn)];
        t.mw = m.mw;
        t.mh = m.mh;
        t.md = m.md;
        t.att.Col = m.mc;
    } else {
        t.mw = w_MjsW;
        t.mh = w_MjsH;
        t.md = w_MjsD;
        t.att.Col = w_MjsC;
    }
}

int32_t TJGdata::ConvCol(int32_t n) const {
    if (n <= 0) return CurCol;
    if (n <= 9) return n;
    // 10 becomes 101 and 25 becomes 116, the range that GetColorDisp looks up in kExtended.
    return static_cast<int32_t>(static_cast<uint32_t>(n) + 91u);  // wraps instead of overflowing
}

int32_t TJGdata::ConvLtp(int32_t n) const {
    if (n <= 0) return CurLtp;
    if (n <= 9) return n;
    // 10 to 18 become 11 to 19; from 19 on the shift is 12, so 19 becomes 31.
    if (n <= 18) return n + 1;
    return static_cast<int32_t>(static_cast<uint32_t>(n) + 12u);
}
