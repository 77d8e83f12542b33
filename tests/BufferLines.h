// The writers' output buffer as UTF-8 lines, for comparing with expected records.
#pragma once

#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "MyFunc.h"

inline std::vector<std::string> BufferLines(const TJGdata& g) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < g.t_MemN; ++i) out.push_back(ToUtf8(g.t_Mem[static_cast<size_t>(i)]));
    return out;
}

// The buffer's lines, then an empty buffer for the next step of a test.
inline std::vector<std::string> TakeLines(TJGdata& g) {
    std::vector<std::string> out = BufferLines(g);
    g.StopJwwGaibu();
    return out;
}

using Lines = std::vector<std::string>;
