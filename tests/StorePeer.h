// Test access to the private state of TJGdata: the carried attributes and write cache, the
// number converters and the entity append. Add accessors here as tests need them.
#pragma once

#include <string>
#include <vector>

#include "JwwGaibu.h"

class TJGdataTestPeer {
  public:
    // Flags of the attribute writers / "not captured yet" flags of the reader.
    static bool& FlgLGrp(TJGdata& g) { return g.w_FlgLGrp; }
    static bool& FlgLay(TJGdata& g) { return g.w_FlgLay; }
    static bool& FlgCol(TJGdata& g) { return g.w_FlgCol; }
    static bool& FlgLtp(TJGdata& g) { return g.w_FlgLtp; }
    static bool& FlgWid(TJGdata& g) { return g.w_FlgWid; }
    static bool& FlgMjs(TJGdata& g) { return g.w_FlgMjs; }
    static bool& FlgMbs(TJGdata& g) { return g.w_FlgMbs; }
    static bool& FlgFont(TJGdata& g) { return g.w_FlgFont; }
    static bool& FlgPCol(TJGdata& g) { return g.w_FlgPCol; }
    static bool& FlgSCol(TJGdata& g) { return g.w_FlgSCol; }

    // Carried attribute values.
    static int32_t& IPNo(TJGdata& g) { return g.w_IPNo; }
    static int32_t& LGrp(TJGdata& g) { return g.w_LGrp; }
    static int32_t& Lay(TJGdata& g) { return g.w_Lay; }
    static int32_t& Col(TJGdata& g) { return g.w_Col; }
    static int32_t& Ltp(TJGdata& g) { return g.w_Ltp; }
    static int32_t& Wid(TJGdata& g) { return g.w_Wid; }
    static int32_t& Mjs(TJGdata& g) { return g.w_Mjs; }
    static double& MjsW(TJGdata& g) { return g.w_MjsW; }
    static double& MjsH(TJGdata& g) { return g.w_MjsH; }
    static double& MjsD(TJGdata& g) { return g.w_MjsD; }
    static int32_t& MjsC(TJGdata& g) { return g.w_MjsC; }
    static int32_t& Mbs(TJGdata& g) { return g.w_Mbs; }
    static std::u16string& Font(TJGdata& g) { return g.w_Font; }
    static int32_t& Attr(TJGdata& g) { return g.w_Attr; }
    static int32_t& CrvNo(TJGdata& g) { return g.w_CrvNo; }
    static bool& CrvFl(TJGdata& g) { return g.w_CrvFl; }
    static bool& DimFl(TJGdata& g) { return g.w_DimFl; }
    static int32_t& PtCol(TJGdata& g) { return g.w_PtCol; }
    static int32_t& SlCol(TJGdata& g) { return g.w_SlCol; }

    // Number converters of the mode-1 callers.
    static int32_t ConvCol(const TJGdata& g, int32_t n) { return g.ConvCol(n); }
    static int32_t ConvLtp(const TJGdata& g, int32_t n) { return g.ConvLtp(n); }

    // The entity append of the reader and the adders.
    template <class T>
    static T& AppendEnt(TJGdata& g, int32_t yn, std::vector<T>& arr, int32_t& count) {
        return g.AppendEnt(yn, arr, count);
    }
};
