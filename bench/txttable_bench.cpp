// SPDX-License-Identifier: GPL-3.0-or-later
// Text table benchmarks: loading a generated 1,000,000-row x 10-column file
// into a string grid (MB/s), opening it as a record set, walking it forward
// with First/Next until Eof (rows/s), and finding each of a million rows by
// its id (lookups/s). After the benchmarks it reports
// the peak memory of a load (measured in a child process) against the file's
// size, and the load time against Python's csv module reading the same file
// into lists, in the same run.
//
// Environment: VANTREL_BENCH_ROWS changes the number of rows;
// VANTREL_BENCH_NO_PYTHON=1 skips the comparison.
// Exit status 1 when the load is less than 5 times as fast as Python's csv or
// its peak memory exceeds 3 times the file's size.
#include "engine/TxtTable.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string g_file;
std::uintmax_t g_size = 0;
int g_rows = 1000000;
constexpr int kCols = 10;

// Cells in the style of the element data: numbers, decimal commas, names with
// accented letters, empty cells, and now and then a quoted cell.
void Generate(const std::string& path, int rows)
{
    static const char* const names[] = {"Hydrog\xE8ne", "H\xE9lium", "Lithium",    "B\xE9ryllium", "Bore",
                                        "Carbone",      "Azote",     "Oxyg\xE8ne", "Fluor",        "N\xE9on"};
    static const char* const states[] = {"Gaz", "Solide", "Liquide"};
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string line;
    for (int c = 0; c < kCols; ++c) line += (c ? ";_COL" : "_COL") + std::to_string(c);
    out << line << "\r\n";
    std::uint64_t x = 88172645463325252ull;
    const auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    };
    for (int r = 1; r <= rows; ++r) {
        const std::uint64_t v = next();
        line.clear();
        line += std::to_string(r);
        line += ';';
        line += names[v % 10];
        line += ';';
        line += std::to_string(v % 300) + "," + std::to_string(10 + (v >> 8) % 90);
        line += ';';
        line += states[(v >> 16) % 3];
        line += ';';
        if ((v >> 20) % 5) line += std::to_string((v >> 24) % 4000) + ",5";
        line += ';';
        line += (v >> 32) % 100 == 0 ? "\"1;2\"" : "1s2 2p" + std::to_string((v >> 36) % 7);
        line += ';';
        line += std::to_string((v >> 40) % 100000);
        line += ';';
        if ((v >> 44) % 3) line += "-" + std::to_string((v >> 46) % 1000) + ",25";
        line += ';';
        line += std::to_string(1 + (v >> 50) % 7);
        line += ';';
        line += std::to_string(1 + (v >> 54) % 18);
        out << line << "\r\n";
    }
}

void BM_GridLoad(benchmark::State& state)
{
    for (auto _ : state) {
        TStrGrid grid;
        grid.DivChar = ';';
        grid.LoadFromFile(g_file);
        if (grid.RowCount() != g_rows + 1) state.SkipWithError("load gave the wrong number of rows");
        benchmark::DoNotOptimize(grid.Count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(g_size));
}
BENCHMARK(BM_GridLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TableOpen(benchmark::State& state)
{
    for (auto _ : state) {
        TTextTable table("Bench");
        table.SetDivChar(';');
        table.SetFileName(g_file);
        table.Open();
        if (table.RecordCount() != g_rows) state.SkipWithError("open gave the wrong number of rows");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(g_size));
}
BENCHMARK(BM_TableOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ForwardWalk(benchmark::State& state)
{
    TTextTable table("Bench");
    table.SetDivChar(';');
    table.SetFileName(g_file);
    table.Open();
    std::int64_t rows = 0;
    for (auto _ : state) {
        int n = 0;
        for (table.First(); !table.Eof(); table.Next()) ++n;
        if (n != g_rows) state.SkipWithError("walk visited the wrong number of rows");
        rows += n;
    }
    state.SetItemsProcessed(rows);
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ForwardWalk)->Unit(benchmark::kMillisecond)->Iterations(3);

// Looking up every row of a million-row grid by its id, in order, after one
// row was inserted near the top (so that the rows after it no longer sit at
// id - 1). A linear scan per lookup would take hours.
void BM_FindRowId(benchmark::State& state)
{
    constexpr int n = 1000000;
    TStrGrid grid;
    grid.SetColCount(2);
    for (int i = 0; i < 2 * n; ++i) grid.Add("");
    grid.SetRowCount(n);
    for (int r = 0; r < n; ++r) grid.SetRowId(r, r + 1);
    grid.InsertRow(10, "", n + 1);
    std::int64_t lookups = 0;
    for (auto _ : state) {
        long long sum = 0;
        for (int id = 1; id <= n; ++id) sum += grid.FindRowId(id);
        if (sum != static_cast<long long>(n) * (n - 1) / 2 + (n - 10)) state.SkipWithError("lookups found wrong rows");
        lookups += n;
    }
    state.counters["lookups/s"] = benchmark::Counter(static_cast<double>(lookups), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FindRowId)->Unit(benchmark::kMillisecond)->Iterations(3);

// Peak resident memory (bytes) of a child process that runs `work`.
template <typename F>
long long ChildPeak(F work)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    struct rusage usage { };
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

double BestLoadSeconds(int runs)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        TStrGrid grid;
        grid.DivChar = ';';
        grid.LoadFromFile(g_file);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (s < best) best = s;
    }
    return best;
}

// Runs the Python comparison; returns its seconds, or a negative value.
double PythonSeconds(long long& peakBytes)
{
    const std::string command = std::string(VANTREL_PYTHON) + " '" + VANTREL_COMPARE_CSV + "' '" + g_file + "' ';'";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    char buf[256] = {};
    const bool got = std::fgets(buf, sizeof buf, p) != nullptr;
    const int status = pclose(p);
    double seconds = -1;
    long rows = 0, kb = 0;
    if (!got || status != 0 || std::sscanf(buf, "seconds=%lf rows=%ld maxrss_kb=%ld", &seconds, &rows, &kb) != 3)
        return -1;
    if (rows != g_rows + 1) {
        std::fprintf(stderr, "python csv read %ld rows, expected %d\n", rows, g_rows + 1);
        return -1;
    }
    peakBytes = static_cast<long long>(kb) * 1024;
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (const char* rows = std::getenv("VANTREL_BENCH_ROWS")) g_rows = std::max(1, std::atoi(rows));
    char tmpl[] = "/tmp/vantrel-bench-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) {
        std::perror("mkdtemp");
        return 2;
    }
    g_file = std::string(dir) + "/table.txt";
    Generate(g_file, g_rows);
    g_size = std::filesystem::file_size(g_file);
    const double mb = static_cast<double>(g_size) / 1e6;
    std::printf("File: %d rows x %d columns, %.1f MB\n", g_rows, kCols, mb);

    // Memory first, in children of a process that holds no table yet.
    const long long loadPeak = ChildPeak([] {
        TStrGrid grid;
        grid.DivChar = ';';
        grid.LoadFromFile(g_file);
    });
    const long long walkPeak = ChildPeak([] {
        TTextTable table("Bench");
        table.SetDivChar(';');
        table.SetFileName(g_file);
        table.Open();
        for (table.First(); !table.Eof(); table.Next()) {
        }
    });

    benchmark::RunSpecifiedBenchmarks();

    bool ok = true;
    const double load = BestLoadSeconds(3);
    std::printf("\nLoad (string grid): %.3f s, %.0f MB/s\n", load, mb / load);
    std::printf("Peak memory, load: %.1f MB = %.2f x the file\n", loadPeak / 1e6,
                loadPeak / static_cast<double>(g_size));
    std::printf("Peak memory, open and walk: %.1f MB = %.2f x the file\n", walkPeak / 1e6,
                walkPeak / static_cast<double>(g_size));
    if (loadPeak < 0 || loadPeak > 3 * static_cast<long long>(g_size)) {
        std::printf("FAIL: the load's peak memory is above 3 x the file's size\n");
        ok = false;
    }
    const char* noPython = std::getenv("VANTREL_BENCH_NO_PYTHON");
    if (!(noPython && *noPython == '1')) {
        long long pyPeak = 0, pyPeak2 = 0;
        double py = PythonSeconds(pyPeak);
        const double py2 = PythonSeconds(pyPeak2);
        if (py2 >= 0 && (py < 0 || py2 < py)) py = py2;
        if (py < 0) {
            std::printf("FAIL: Python's csv comparison could not run\n");
            ok = false;
        } else {
            std::printf("Python csv into lists: %.3f s, %.0f MB/s, peak memory %.1f MB\n", py, mb / py, pyPeak / 1e6);
            std::printf("Load speed ratio (Python time / grid load time): %.1f x\n", py / load);
            if (py / load < 5) {
                std::printf("FAIL: the load is less than 5 x as fast as Python's csv\n");
                ok = false;
            }
        }
    }
    std::filesystem::remove_all(dir);
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
