// As fuzz_reader, with polyline blocks (S_EntAllp) and overrides taken from the first bytes of
// the input (fuzzcheck::OverridesFrom); the rest of the input is the exchange file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "ReaderChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string fault = fuzzcheck::ReaderPolylinesFault(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (!fault.empty()) {
        std::fprintf(stderr, "fuzz_reader_polylines: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
