// The exchange file reader as tables of rules: each rule names a record keyword, how it is
// matched, the tokens the record needs, and what reading it does. Private to the reader's
// sources (Reader.cpp: loading and the structure records; ReaderEntities.cpp: the entities).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Tokenizer.h"

struct JwwReader {
    // The working state while one input is read.
    struct State {
        JwwTokenizer tk;  // the token slots, reused from line to line
        std::array<std::u16string_view, JwwTokenizer::kSlots> views;  // the tokens of tk
        // Size of the input (0 when unknown) and the bytes read up to the current line: the
        // reader sizes the arrays ahead of their growth from them.
        std::size_t size = 0;
        std::size_t done = 0;
    };

    // The record being read: its tokens, their count and the keyword token.
    struct Record {
        TJGdata& d;
        State& st;
        int tokens;                     // how many, the keyword included
        const std::u16string_view* tk;  // the tokens, the keyword first
        std::u16string_view t0;
        // Tokens 1 .. ahead - 1 as reals, read ahead by another thread (none: 0).
        const double* reals = nullptr;
        int ahead = 0;
        std::u16string_view Tok(int k) const { return tk[k]; }
        double Real(int k) const { return k > 0 && k < ahead ? reals[k] : TxtToDbl(tk[k]); }
        int32_t Int(int k) const { return TxtToInt(tk[k]); }
    };

    enum class Match { Exact, Prefix };
    enum class Count { AtLeast, Exactly };
    struct Rule {
        std::u16string_view key;
        Match match;
        Count count;
        int tokens;  // the keyword included
        void (*read)(const Record& r);
    };

    // Reads one line: the structure records first, then the entity records, each table in its
    // order; the first rule that matches reads the record. Lines no rule matches are skipped.
    static void ReadLine(TJGdata& d, State& st, std::u16string_view line);
    // What reads the record of a line that FourNumbers did not read, known from its count of
    // tokens (as the tokeniser gives them) and its keyword token alone; nullptr for a line that
    // nothing reads.
    static const Rule* RuleFor(int tokens, std::u16string_view t0);
    // A coordinate line the quick way: true, with its numbers in v, when the line is four
    // tokens of printable ASCII with one blank between them, no quote or equals sign, and its
    // first character starts no keyword; the tokeniser and the tables would read it the same.
    // False says nothing about the line: the tokeniser and the tables decide.
    static bool FourNumbers(std::u16string_view line, std::array<double, 4>& v);

    // The tables, each in the order in which its rules are tried.
    static std::span<const Rule> HeaderRules();
    static std::span<const Rule> AttributeRules();
    static std::span<const Rule> StructureRules();
    static std::span<const Rule> EntityRules();
    static std::span<const Rule> SolidRules();

    // A line of four numbers: a line of the drawing, or of the dimension being read.
    static void ReadPlainLine(const Record& r, const std::array<double, 4>& v);
    static void ReadTextStyle(const Record& r);
    static void ReadIndexedPoint(const Record& r);
    static void ReadText(const Record& r);
    static void ReadSolid(const Record& r);
    template <class Kind>
    static void ReadArcSolid(const Record& r);

    // What every entity record shares: the append with the carried attributes, the text body,
    // the end of the one-entity state, the reduced solids.
    struct Pt {
        double x, y;
    };
    template <class T>
    static T& Append(const Record& r, int32_t yn, std::vector<T>& arr, int32_t& count);
    static void ReadTextBody(const Record& r, TJwwEntText& t);
    static void EndEntity(TJGdata& d);
    static void AddSolid2(const Record& r, Pt p1, Pt p2);
    static void AddSolid3(const Record& r, Pt p1, Pt p2, Pt p3);
};
