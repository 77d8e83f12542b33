// Re-emission of stored drawings: S_EntAllp on up to 100,000 polylines between other entities
// (linear time: the time per polyline stays flat as N grows, and the fitted complexity is N),
// S_EntAll on the same stores, and the whole output step of a generated drawing of 100,000
// entities (re-emission, then the file's bytes).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "JwwGaibu.h"
#include "MyFunc.h"
#include "TextFile.h"

namespace {

namespace fs = std::filesystem;

// N polylines of three segments, each followed by a free line and a circle; every fourth one
// is split in two by a layer record, which ends a polyline.
std::string Polylines(int n) {
    std::string s = "hd\r\nlw25\r\n";
    for (int k = 0; k < n; ++k) {
        const std::string x = std::to_string(k % 5000), y = std::to_string(k / 5000);
        s += "pl\r\n";
        s += x + " " + y + " " + x + ".5 " + y + ".25\r\n";
        s += x + ".5 " + y + ".25 " + x + ".75 " + y + ".5\r\n";
        if (k % 4 == 0) s += "ly3\r\npl\r\n";  // the rest of it becomes a polyline of its own
        s += x + ".75 " + y + ".5 " + x + " " + y + ".75\r\n";
        s += "#\r\n";
        s += "-" + x + " -" + y + " 1 2\r\n";
        s += "ci " + x + " " + y + " 3.5\r\n";
    }
    return s;
}

std::unique_ptr<TJGdata> Read(const std::string& bytes) {
    auto d = std::make_unique<TJGdata>();
    d->OpenTempBytes(bytes);
    return d;
}

template <bool kPolylines>
void BM_ReEmit(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    const auto d = Read(Polylines(n));
    for (auto _ : state) {
        d->StopJwwGaibu();
        d->S_Init();
        if constexpr (kPolylines) {
            d->S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
        } else {
            d->S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
        }
        benchmark::DoNotOptimize(d->t_MemN);
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["lines"] = d->t_MemN;
}
BENCHMARK_TEMPLATE(BM_ReEmit, true)
    ->Name("BM_S_EntAllp")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_TEMPLATE(BM_ReEmit, false)
    ->Name("BM_S_EntAll")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

fs::path g_dir;

// A generated drawing (bench/make_drawing.py), once per run; empty on failure.
std::string Drawing() {
    const fs::path out = g_dir / "drawing.txt";
    if (!fs::exists(out)) {
        const std::string cmd = std::string("python3 \"") + Q907_SOURCE_DIR +
                                "/bench/make_drawing.py\" 100000 --seed 1 -o \"" + out.string() +
                                "\"";
        if (std::system(cmd.c_str()) != 0) return {};
    }
    std::string bytes;
    textfile::ReadBytes(out, bytes);
    return bytes;
}

// What the tool does after OK: re-emit the whole drawing and build the file's bytes.
void BM_OutputStep(benchmark::State& state) {
    const std::string bytes = Drawing();
    if (bytes.empty()) {
        state.SkipWithError("make_drawing.py failed (python3 missing?)");
        return;
    }
    const auto d = Read(bytes);
    std::size_t out = 0;
    for (auto _ : state) {
        d->StopJwwGaibu();
        d->S_Init();
        d->SendMem(u"hd");
        d->S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
        out = d->TempFileBytes().size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(out));
    state.counters["entities"] = d->EntN;
}
BENCHMARK(BM_OutputStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    g_dir = fs::temp_directory_path() / ("q907_bench_reemission_" + std::to_string(getpid()));
    fs::create_directories(g_dir);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(g_dir, ec);
    return 0;
}
