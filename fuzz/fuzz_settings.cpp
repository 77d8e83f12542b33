// Arbitrary bytes as a settings file (SettingsChecks.h).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "SettingsChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string fault =
        fuzzcheck::SettingsFault(std::string_view(reinterpret_cast<const char*>(data), size));
    // The fault text goes to stderr first because abort does not return; the abnormal exit is what
    // makes libFuzzer report the input as a crash.
    if (!fault.empty()) {
        std::fprintf(stderr, "fuzz_settings: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
