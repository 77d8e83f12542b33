// Opening the line width changer's window on a drawing (FormShow: settings, reading the
// drawing, the census, the filled grid, then closing without OK) beside what q907-cli census
// does on the same drawing. The drawing is Q907_BENCH_DRAWING, or a generated one of 100,000
// entities. The window is shown on Qt's offscreen platform unless QT_QPA_PLATFORM says
// otherwise.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Census.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Unit1.h"

namespace {

namespace fs = std::filesystem;

fs::path g_dir;  // stands for the executable's folder: JWC_TEMP.TXT and q907.dat

bool Prepare() {
    const fs::path drawing = g_dir / "JWC_TEMP.TXT";
    if (const char* given = std::getenv("Q907_BENCH_DRAWING")) {
        std::error_code ec;
        fs::create_symlink(fs::absolute(given), drawing, ec);
        if (ec) return false;
    } else {
        const std::string cmd = std::string("python3 \"") + Q907_SOURCE_DIR +
                                "/bench/make_drawing.py\" 100000 --seed 1 -o \"" +
                                drawing.string() + "\"";
        if (std::system(cmd.c_str()) != 0) return false;
    }
    std::error_code ec;
    fs::copy_file(fs::path(Q907_SOURCE_DIR) / "examples" / "widths.set", g_dir / "q907.dat", ec);
    return !ec && fs::exists(drawing);
}

void BM_Census(benchmark::State& state) {
    const std::u16string fn = FromUtf8((g_dir / "JWC_TEMP.TXT").string());
    int32_t lines = 0;
    for (auto _ : state) {
        TJGdata d;
        d.OpenTempFile(fn);
        lines = linewidth::TakeCensus(d).lines;
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_Census)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DialogOpen(benchmark::State& state) {
    const QString exe = QString::fromStdString((g_dir / "q907").string());
    int32_t lines = 0;
    for (auto _ : state) {
        TForm1 form(exe);
        form.show();  // FormShow fills the window
        QCoreApplication::processEvents();
        lines = form.JG ? form.JG->EntLineN : -1;
        form.close();  // without OK: the drawing stays as it is
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_DialogOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    g_dir = fs::temp_directory_path() / ("q907_bench_dialog_" + std::to_string(getpid()));
    fs::create_directories(g_dir);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    int status = 0;
    if (Prepare()) {
        benchmark::RunSpecifiedBenchmarks();
    } else {
        std::fprintf(stderr, "bench_dialog: cannot prepare the drawing\n");
        status = 1;
    }
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(g_dir, ec);
    return status;
}
