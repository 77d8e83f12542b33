// Reading a generated drawing of 100,000 entities through OpenTempFile, in both encodings the
// host writes; reports bytes per second of the file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Tokenizer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntities = 100000;

// Set in main before the benchmarks run and removed with its contents at the end. The process id
// in its name keeps simultaneous runs apart.
fs::path g_dir;

// Generates the drawing once per encoding with the project's generator; empty path on failure.
fs::path Drawing(const char* encoding) {
    const fs::path out = g_dir / (std::string("drawing_") + encoding + ".txt");
    // The library may enter a benchmark function several times while it settles the iteration
    // count. The folder belongs to this process, so a file found here came from an earlier entry
    // and the generator need not run again.
    if (fs::exists(out)) return out;
    const std::string cmd = std::string("python3 \"") + Q907_SOURCE_DIR +
                            "/bench/make_drawing.py\" " + std::to_string(kEntities) +
                            " --seed 1 --encoding " + encoding + " -o \"" + out.string() + "\"";
    // A zero exit status without a file counts as failure too.
    if (std::system(cmd.c_str()) != 0 || !fs::exists(out)) return {};
    return out;
}

void BM_OpenTempFile(benchmark::State& state, const char* encoding) {
    const fs::path p = Drawing(encoding);
    if (p.empty()) {
        state.SkipWithError("make_drawing.py failed (python3 missing?)");
        return;
    }
    const std::u16string fn = FromUtf8(p.string());
    const auto bytes = static_cast<int64_t>(fs::file_size(p));
    int32_t entities = 0;
    for (auto _ : state) {
        // A fresh store for each pass, so that no pass reads into one already filled. Its
        // construction and destruction are therefore part of the measured time.
        TJGdata d;
        d.OpenTempFile(fn);
        entities = d.EntN;
        benchmark::DoNotOptimize(entities);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["entities"] = entities;
}
BENCHMARK_CAPTURE(BM_OpenTempFile, cp932, "cp932")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenTempFile, utf8, "utf8")->Unit(benchmark::kMillisecond);

// The tokeniser alone on typical records: a line of coordinates and a quoted text.
void BM_Tokenize(benchmark::State& state) {
    // One tokeniser serves all passes, so whatever it keeps between calls is reused as it would be
    // over consecutive records.
    JwwTokenizer tk;
    const std::u16string line = u"12133.0425818978 180 10688.6680154474 -4530.19849258635";
    const std::u16string text =
        u"ch -12859.1312664971 -6699.3120054156 -12831.13 -6699.31 \"Room 101";
    for (auto _ : state) {
        benchmark::DoNotOptimize(tk.Split(line));
        benchmark::DoNotOptimize(tk.Split(text));
    }
    // Counts two bytes per character, the size in memory as UTF-16. The rate is therefore not on
    // the same scale as that of BM_OpenTempFile, which counts bytes of the file.
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>((line.size() + text.size()) * sizeof(char16_t)));
}
BENCHMARK(BM_Tokenize);

}  // namespace

int main(int argc, char** argv) {
    g_dir = fs::temp_directory_path() / ("q907_bench_reader_" + std::to_string(getpid()));
    fs::create_directories(g_dir);
    benchmark::Initialize(&argc, argv);
    // Initialize takes the flags it knows out of argv, so anything still there is a mistyped or
    // foreign argument.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(g_dir, ec);
    return 0;
}
