// Arbitrary bytes through the text-file layer's line decoder in pieces, against decoding the
// whole text (DecodingChecks.h).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "DecodingChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string fault =
        fuzzcheck::DecodingFault(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!fault.empty()) {
        std::fprintf(stderr, "fuzz_decoding: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
