// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up benchmark: starts the real program N times to its first paint
// (VANTREL_EXIT_AFTER=paint: it writes a mark and ends right after the main
// window is drawn) and, interleaved with it in the same batch so that both
// see the same machine load, the bare windows of bench/startup_bare.cpp.
// Reports per program the median and spread of the time from start to the
// mark, the CPU time and the peak resident memory, and the ratio of each
// median to the bare window with QCustomPlot.
//
// Runs in the data folder (the program reads prop.yop there). The platform
// is the caller's: under X (DISPLAY set, or run through xvfb-run) or, when
// neither DISPLAY nor QT_QPA_PLATFORM is set, the offscreen platform.
//
//   startup_bench [--runs N] [--program LABEL=PATH]... [--idle LABEL=PATH]...
//
// --program adds another build to the batch (e.g. an older one, for a before
// and after); --idle times a build to the end of the work it does after the
// first paint (VANTREL_EXIT_AFTER=idle). A plain timing program: it asserts
// nothing.
#include "BenchChild.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct TProgram {
    std::string label;
    std::string path;
    std::string stage; // value of VANTREL_EXIT_AFTER
    std::vector<double> drawn, cpu, rss;
    int failures = 0;
};

// One start: from spawn to the mark line on the program's standard output.
bool RunOnce(TProgram& p)
{
    TBenchChild child;
    if (!child.Start(p.path, p.stage, "startup_bench")) return false;
    // Waits for the mark line, 20 s at most.
    const bool marked =
        child.Read([](const std::string& text) { return text.find('\n') != std::string::npos; }, 20000) &&
        child.Text().find('\n') != std::string::npos;
    const double drawn = Now() - child.Started();
    rusage usage{};
    if (!child.Wait(!marked, &usage) || !marked) return false;
    auto ms = [](const timeval& tv) { return static_cast<double>(tv.tv_sec) * 1e3 + tv.tv_usec / 1e3; };
    p.drawn.push_back(drawn);
    p.cpu.push_back(ms(usage.ru_utime) + ms(usage.ru_stime));
    p.rss.push_back(static_cast<double>(usage.ru_maxrss) / 1024.0);
    return true;
}

double Quartile(std::vector<double> v, int q)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[(v.size() - 1) * static_cast<std::size_t>(q) / 4];
}

bool SplitLabel(const char* arg, std::string& label, std::string& path)
{
    const char* eq = std::strchr(arg, '=');
    if (!eq) return false;
    label.assign(arg, eq);
    path = eq + 1;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 15;
    std::vector<TProgram> programs = {
        {"bare Qt window", STARTUP_BARE, "paint", {}, {}, {}, 0},
        {"bare Qt + QCustomPlot", STARTUP_BARE_CHART, "paint", {}, {}, {}, 0},
        {"vantrel", VANTREL_EXE, "paint", {}, {}, {}, 0},
    };
    for (int i = 1; i < argc; ++i) {
        std::string label, path;
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if ((!std::strcmp(argv[i], "--program") || !std::strcmp(argv[i], "--idle")) && i + 1 < argc &&
                   SplitLabel(argv[i + 1], label, path)) {
            const bool idle = !std::strcmp(argv[i], "--idle");
            programs.push_back({label, path, idle ? "idle" : "paint", {}, {}, {}, 0});
            ++i;
        } else {
            std::fprintf(stderr, "usage: startup_bench [--runs N] [--program LABEL=PATH]... [--idle LABEL=PATH]...\n");
            return 2;
        }
    }
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (chdir(VANTREL_DATA_DIR) != 0) {
        std::fprintf(stderr, "startup_bench: no data folder %s\n", VANTREL_DATA_DIR);
        return 1;
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("platform: %s; %d runs per program, interleaved; load before: %s\n",
                platform ? platform : (std::string("xcb on ") + std::getenv("DISPLAY")).c_str(), runs,
                LoadAverage().c_str());

    // One warm-up start of each, not counted (file cache, font cache).
    for (TProgram& p : programs) {
        TProgram scratch = p;
        RunOnce(scratch);
    }
    for (int r = 0; r < runs; ++r)
        for (TProgram& p : programs)
            if (!RunOnce(p)) ++p.failures;

    std::printf("load after: %s\n\n", LoadAverage().c_str());
    const double floor = Median(programs[1].drawn);
    std::printf("%-28s %9s %15s %9s %9s %8s\n", "program (to first paint)", "drawn ms", "(quartiles)", "CPU ms",
                "RSS MiB", "x floor");
    for (const TProgram& p : programs) {
        std::string label = p.label + (p.stage == "idle" ? " (idle)" : "");
        std::printf("%-28s %9.1f %7.1f-%-7.1f %9.1f %9.1f %8.2f", label.c_str(), Median(p.drawn), Quartile(p.drawn, 1),
                    Quartile(p.drawn, 3), Median(p.cpu), Median(p.rss), floor > 0 ? Median(p.drawn) / floor : 0.0);
        if (p.failures) std::printf("  (%d runs failed)", p.failures);
        std::printf("\n");
    }
    std::printf("\nx floor: median time drawn over that of the bare Qt + QCustomPlot window.\n");
    return 0;
}
