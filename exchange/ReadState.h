// The reader's working state while one input is read. Private to the reader's sources.
#pragma once

#include <cstddef>

#include "JwwGaibu.h"
#include "Tokenizer.h"

struct TJGdata::ReadState {
    JwwTokenizer tk;  // the token slots, reused from line to line
    // Size of the input (0 when unknown) and the bytes read up to the current line: the reader
    // sizes the arrays ahead of their growth from them.
    std::size_t size = 0;
    std::size_t done = 0;
};
