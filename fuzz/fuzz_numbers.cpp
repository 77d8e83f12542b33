// The number conversions against models of their own (NumberChecks.h): IntToTxt and TxtToInt,
// DblToTxt and TxtToDbl round trips, and both readers on any text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "NumberChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string fault =
        fuzzcheck::NumbersFault(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!fault.empty()) {
        std::fprintf(stderr, "fuzz_numbers: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
