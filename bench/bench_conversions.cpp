// Number conversions of the exchange file beside naive C library versions of each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "MyFunc.h"

namespace {

// Drawing coordinates: millimetres with up to four decimals, some whole, some from arithmetic
// (full 17-digit doubles), as an exchange file carries them.
const std::vector<double>& Coordinates() {
    // The list is built once, on the first call, and shared by every benchmark that asks for it.
    // The fixed seed repeats the same values from run to run with a given standard library, so
    // timings can be compared.
    static const std::vector<double> values = [] {
        std::mt19937_64 rng(907);
        std::uniform_int_distribution<int> mm(-420000, 420000);
        std::vector<double> v;
        v.reserve(4096);
        for (int k = 0; k < 4096; ++k) {
            // Two decimals, from -4200.00 to 4200.00: a draw of 12345 gives 123.45.
            const double base = mm(rng) / 100.0;
            switch (k % 4) {
                case 0:
                    // The integer division comes before the cast and drops the last digit, so
                    // 12345 gives exactly 1234.0.
                    v.push_back(static_cast<double>(mm(rng) / 10));
                    break;
                case 1:
                    v.push_back(base);
                    break;
                case 2:
                    // Dividing by three fills the mantissa: 100.00 becomes 33.333333333333336,
                    // which needs all 17 digits.
                    v.push_back(base / 3.0);
                    break;
                default:
                    // Small magnitudes, at most 0.42: 1234.56 becomes about 0.123456.
                    v.push_back(base * 1e-4);
                    break;
            }
        }
        return v;
    }();
    return values;
}

std::vector<std::u16string> CoordinateTexts() {
    std::vector<std::u16string> texts;
    for (double d : Coordinates()) texts.push_back(DblToTxt(d));
    return texts;
}

std::vector<std::string> Narrow(const std::vector<std::u16string>& texts) {
    std::vector<std::string> out;
    for (const auto& t : texts) out.push_back(ToUtf8(t));
    return out;
}

std::vector<std::u16string> IntegerTexts() {
    std::mt19937 rng(25);
    std::uniform_int_distribution<int> small(-1000, 30000);
    std::vector<std::u16string> texts;
    // Every eighth text holds a full 32-bit draw, where the cast turns the upper half negative
    // (3000000000 becomes -1294967296). The others stay short, at most five characters.
    for (int k = 0; k < 4096; ++k)
        texts.push_back(IntToTxt(k % 8 == 0 ? static_cast<int32_t>(rng()) : small(rng)));
    return texts;
}

void BM_DblToTxt(benchmark::State& state) {
    const auto& values = Coordinates();
    std::u16string out;
    std::size_t k = 0;
    for (auto _ : state) {
        // Clearing keeps the capacity, so later passes time the conversion rather than the
        // allocation of the string.
        out.clear();
        // The mask walks the list in a circle without a division. It works only because the list
        // holds 4096 values, a power of two; another size needs another mask.
        AppendDblTxt(out, values[k++ & 4095]);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_DblToTxt);

void BM_DblToTxt_snprintf(benchmark::State& state) {
    const auto& values = Coordinates();
    char buf[40];
    std::size_t k = 0;
    for (auto _ : state) {
        // Fifteen significant digits with sign, point and exponent take at most 22 characters, as
        // in -1.23456789012345E-100, so the buffer cannot cut the text.
        const int n = std::snprintf(buf, sizeof buf, "%.15G", values[k++ & 4095]);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buf);
    }
}
BENCHMARK(BM_DblToTxt_snprintf);

void BM_TxtToDbl(benchmark::State& state) {
    const auto texts = CoordinateTexts();
    std::size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(TxtToDbl(texts[k++ & 4095]));
}
BENCHMARK(BM_TxtToDbl);

void BM_TxtToDbl_strtod(benchmark::State& state) {
    // strtod reads char, so the texts are converted to UTF-8 before the loop and that cost stays
    // out of the timing.
    const auto texts = Narrow(CoordinateTexts());
    std::size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(std::strtod(texts[k++ & 4095].c_str(), nullptr));
}
BENCHMARK(BM_TxtToDbl_strtod);

void BM_TxtToInt(benchmark::State& state) {
    const auto texts = IntegerTexts();
    std::size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(TxtToInt(texts[k++ & 4095]));
}
BENCHMARK(BM_TxtToInt);

void BM_TxtToInt_strtol(benchmark::State& state) {
    const auto texts = Narrow(IntegerTexts());
    std::size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(std::strtol(texts[k++ & 4095].c_str(), nullptr, 10));
}
BENCHMARK(BM_TxtToInt_strtol);

}  // namespace

BENCHMARK_MAIN();
