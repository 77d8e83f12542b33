// Every entity kind of the store in one list: its code in the order list, its array, its count,
// its name and its re-emitter. Code that handles all kinds visits this list rather than naming
// the kinds itself, so that a kind is described in one place. Private to the library and its
// in-tree users.
//
// Adding a kind:
//   1. its code after the last one in the enum of JwwGaibu.h (before kEntCodeEnd), its entity
//   struct, array and count
//      in TJGdata (the name below is the array's name; the count is the name with "N");
//   2. its entry here, in ForEach at the place of its code (the static_assert below checks);
//   3. its reader rule (ReaderEntities.cpp), writer and re-emitter (EntityWriters.cpp,
//      ReEmission.cpp) and adder (Adders.cpp);
//   4. a Fields overload in cli/StoreJson.cpp, and the kind in the generated drawings of the
//      round-trip test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "JwwGaibu.h"

struct JwwKinds {
    using ReEmitter = void (TJGdata::*)(const TJGdata&, int32_t, const TJGdata::Overrides&);

    template <int32_t Code, class T, std::vector<T> TJGdata::*Array, int32_t TJGdata::*N>
    struct Kind {
        static constexpr int32_t code = Code;
        using Entity = T;
        static std::vector<T>& Arr(TJGdata& d) { return d.*Array; }
        static const std::vector<T>& Arr(const TJGdata& d) { return d.*Array; }
        static int32_t& Count(TJGdata& d) { return d.*N; }
        static int32_t Count(const TJGdata& d) { return d.*N; }
    };

    struct Line : Kind<kEntLine, TJwwEntLine, &TJGdata::EntLine, &TJGdata::EntLineN> {
        static constexpr const char* name = "EntLine";
        static constexpr ReEmitter reEmit = &TJGdata::S_EntLine;
    };
    struct Circle : Kind<kEntCirc, TJwwEntCircle, &TJGdata::EntCirc, &TJGdata::EntCircN> {
        static constexpr const char* name = "EntCirc";
        static constexpr ReEmitter reEmit = &TJGdata::S_EntCirc;
    };
    struct Arc : Kind<kEntArc, TJwwEntArc, &TJGdata::EntArc, &TJGdata::EntArcN> {
        static constexpr const char* name = "EntArc";
        static constexpr ReEmitter reEmit = &TJGdata::S_EntArc;
    };
    struct Text : Kind<kEntText, TJwwEntText, &TJGdata::EntText, &TJGdata::EntTextN> {
        static constexpr const char* name = "EntText";
        // The text records' keywords; a text's kind (TJwwEntText::no) is its keyword's place.
        static constexpr std::u16string_view keywords[10] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                                             u"cp", u"ct", u"ck", u"cz", u"c2"};
        static constexpr ReEmitter reEmit = &TJGdata::S_EntText;
    };
    struct Point : Kind<kEntPnt, TJwwEntPnt, &TJGdata::EntPnt, &TJGdata::EntPntN> {
        static constexpr const char* name = "EntPnt";
        static constexpr ReEmitter reEmit = &TJGdata::S_EntPnt;
    };
    struct Mark : Kind<kEntMark, TJwwEntMark, &TJGdata::EntMark, &TJGdata::EntMarkN> {
        static constexpr const char* name = "EntMark";
        static constexpr ReEmitter reEmit = &TJGdata::S_EntMark;
    };
    struct Dim : Kind<kEntDim, TJwwEntDim, &TJGdata::EntDim, &TJGdata::EntDimN> {
        static constexpr const char* name = "EntDim";
        static constexpr ReEmitter reEmit = &TJGdata::S_EntDim;
    };
    struct Block : Kind<kEntBlk, TJwwEntBlk, &TJGdata::EntBlk, &TJGdata::EntBlkN> {
        static constexpr const char* name = "EntBlk";
        static constexpr ReEmitter reEmit = nullptr;  // blocks are read, never written
    };
    struct Solid2 : Kind<kEntSld2, TJwwEntSld2, &TJGdata::EntSld2, &TJGdata::EntSld2N> {
        static constexpr const char* name = "EntSld2";
        static constexpr ReEmitter reEmit = &TJGdata::S_EntSld2;
    };
    struct Solid3 : Kind<kEntSld3, TJwwEntSld3, &TJGdata::EntSld3, &TJGdata::EntSld3N> {
        static constexpr const char* name = "EntSld3";
        static constexpr ReEmitter reEmit = &TJGdata::S_EntSld3;
    };
    struct Solid4 : Kind<kEntSld4, TJwwEntSld4, &TJGdata::EntSld4, &TJGdata::EntSld4N> {
        static constexpr const char* name = "EntSld4";
        static constexpr ReEmitter reEmit = &TJGdata::S_EntSld4;
    };
    struct SolidC : Kind<kEntSldC, TJwwEntSldC, &TJGdata::EntSldC, &TJGdata::EntSldCN> {
        static constexpr const char* name = "EntSldC";
        static constexpr ReEmitter reEmit = &TJGdata::S_EntSldC;
    };
    struct SolidE : Kind<kEntSldE, TJwwEntSldC, &TJGdata::EntSldE, &TJGdata::EntSldEN> {
        static constexpr const char* name = "EntSldE";
        static constexpr ReEmitter reEmit = &TJGdata::S_EntSldE;
    };
    struct SolidO : Kind<kEntSldO, TJwwEntSldD, &TJGdata::EntSldO, &TJGdata::EntSldON> {
        static constexpr const char* name = "EntSldO";
        static constexpr ReEmitter reEmit = &TJGdata::S_EntSldO;
    };
    struct SolidG : Kind<kEntSldG, TJwwEntSldD, &TJGdata::EntSldG, &TJGdata::EntSldGN> {
        static constexpr const char* name = "EntSldG";
        static constexpr ReEmitter reEmit = &TJGdata::S_EntSldG;
    };

    // Calls fn(kind) for every kind, in the order of their codes.
    template <class Fn>
    static constexpr void ForEach(Fn&& fn) {
        fn(Line{}), fn(Circle{}), fn(Arc{}), fn(Text{}), fn(Point{}), fn(Mark{}), fn(Dim{});
        fn(Block{}), fn(Solid2{}), fn(Solid3{}), fn(Solid4{}), fn(SolidC{}), fn(SolidE{});
        fn(SolidO{}), fn(SolidG{});
    }

    // Calls fn(kind, entity) for the entity that an order entry points at; false, without a
    // call, for a code that no kind has or an index outside its kind's array.
    template <class Store, class Fn>
    static bool Visit(Store& d, const TJwwEntNo& e, Fn&& fn) {
        bool found = false;
        ForEach([&](auto kind) {
            if (found || e.yn != decltype(kind)::code) return;
            auto& arr = decltype(kind)::Arr(d);
            if (e.no < 0 || static_cast<std::size_t>(e.no) >= arr.size()) return;
            found = true;
            fn(kind, arr[static_cast<std::size_t>(e.no)]);
        });
        return found;
    }

    // True when ForEach visits the codes 1, 2, ... up to the last kind code, each once.
    static constexpr bool ListsEveryCode() {
        int32_t next = kEntLine;
        bool inOrder = true;
        ForEach([&](auto kind) { inOrder = inOrder && decltype(kind)::code == next++; });
        return inOrder && next == kEntCodeEnd;
    }
};

static_assert(JwwKinds::ListsEveryCode(), "the kinds list must name every kind code in order");
