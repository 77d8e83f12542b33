// Arbitrary bytes as an exchange file: read, re-emit, and re-emit what was written until the
// bytes settle (ReaderChecks.h). Sanitizers catch the rest.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "ReaderChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string fault =
        fuzzcheck::ReaderFault(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!fault.empty()) {
        std::fprintf(stderr, "fuzz_reader: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
