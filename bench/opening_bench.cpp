// SPDX-License-Identifier: GPL-3.0-or-later
// Window-opening benchmark: the first and the second opening of the sheet,
// the two chart windows, "Ensembles" and the heat map, in the real program
// beside a bare Qt program with the same menus and plain equivalents of
// those windows (bench/opening_bare.cpp).
//
// Each start runs one opening twice (VANTREL_EXIT_AFTER=open:<what>, see
// bench/OpeningMarks.h) once the program has built what it builds after its
// first paint, and ends. Each window is timed from the command that opens it
// (the click, the menu command, the OK of the dialog before it) to the end
// of its last paint before it settles (first paint in brackets). The starts
// are interleaved, program after program and opening after opening, so that
// all see the same machine load; the report gives the medians and the ratio
// to the bare program.
//
// Runs in the data folder with a settings folder of its own (no heat map
// left on from another session). The platform is the caller's: X (DISPLAY
// set, or through xvfb-run) or else the offscreen platform.
//
//   opening_bench [--runs N] [--only WHAT] [--program LABEL=PATH]...
//
// A plain timing program: it asserts nothing.
#include "BenchChild.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

struct TProgram {
    std::string label;
    std::string path;
    int failures = 0;
};

// (opening, mark, round) -> the times of each run, ms.
struct TKey {
    std::string what, mark;
    int round;
    bool operator<(const TKey& o) const { return std::tie(what, round, mark) < std::tie(o.what, o.round, o.mark); }
};
struct TTimes {
    std::vector<double> first, last;
};

// Starts `path` with VANTREL_EXIT_AFTER=open:<what> and returns its standard
// output once it ends (60 s at most); false when it failed.
bool RunOnce(const std::string& path, const std::string& what, std::string& text)
{
    TBenchChild child;
    if (!child.Start(path, "open:" + what, "opening_bench")) return false;
    const bool ended = child.Read({}, 60000);
    text = child.Text();
    return child.Wait(!ended) && text.find(": open\n") != std::string::npos;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 11;
    std::vector<std::string> openings = {"sheet", "xy", "lc", "sets", "heat"};
    std::vector<TProgram> programs = {{"bare", OPENING_BARE, 0}, {"vantrel", VANTREL_EXE, 0}};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--only" && i + 1 < argc) {
            openings = {argv[++i]};
        } else if (arg == "--program" && i + 1 < argc && std::strchr(argv[i + 1], '=')) {
            const char* eq = std::strchr(argv[++i], '=');
            programs.push_back({std::string(static_cast<const char*>(argv[i]), eq), eq + 1, 0});
        } else {
            std::fprintf(stderr, "usage: opening_bench [--runs N] [--only WHAT] [--program LABEL=PATH]...\n");
            return 2;
        }
    }
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char config[] = "/tmp/opening_bench.XXXXXX";
    if (!mkdtemp(config)) {
        std::perror("opening_bench: settings folder");
        return 1;
    }
    setenv("XDG_CONFIG_HOME", config, 1);
    if (chdir(VANTREL_DATA_DIR) != 0) {
        std::fprintf(stderr, "opening_bench: no data folder %s\n", VANTREL_DATA_DIR);
        return 1;
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("platform: %s; %d runs per program and opening, interleaved; load before: %s\n",
                platform ? platform : (std::string("xcb on ") + std::getenv("DISPLAY")).c_str(), runs,
                LoadAverage().c_str());

    std::vector<std::map<TKey, TTimes>> times(programs.size());
    // One warm-up run of each program, not counted (file and font caches).
    for (const TProgram& p : programs) {
        std::string scratch;
        RunOnce(p.path, openings.front(), scratch);
    }
    for (int r = 0; r < runs; ++r)
        for (const std::string& what : openings)
            for (std::size_t p = 0; p < programs.size(); ++p) {
                std::string text;
                if (!RunOnce(programs[p].path, what, text)) {
                    ++programs[p].failures;
                    continue;
                }
                std::istringstream lines(text);
                std::string word, mark;
                int round = 0;
                double first = 0, last = 0;
                while (lines >> word)
                    if (word == "mark" && lines >> mark >> round >> first >> last) {
                        TTimes& t = times[p][{what, mark, round}];
                        t.first.push_back(first);
                        t.last.push_back(last);
                    }
            }
    std::printf("load after: %s\n\n", LoadAverage().c_str());

    std::printf("%-22s %-6s", "window (from command)", "round");
    for (const TProgram& p : programs) std::printf(" %20s", (p.label + " ms").c_str());
    for (std::size_t p = 1; p < programs.size(); ++p)
        std::printf(" %9s", (programs[p].label.substr(0, 7) + " x").c_str());
    std::printf("\n");
    for (const auto& [key, bare] : times[0]) {
        std::printf("%-22s %-6s", (key.what + " " + key.mark).c_str(), key.round == 1 ? "first" : "again");
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const auto it = times[p].find(key);
            if (it == times[p].end()) {
                std::printf(" %20s", "-");
                continue;
            }
            char cell[64];
            std::snprintf(cell, sizeof cell, "%.1f (%.1f)", Median(it->second.last), Median(it->second.first));
            std::printf(" %20s", cell);
        }
        for (std::size_t p = 1; p < programs.size(); ++p) {
            const auto it = times[p].find(key);
            const double floor = Median(bare.last);
            std::printf(" %9.2f", it != times[p].end() && floor > 0 ? Median(it->second.last) / floor : 0.0);
        }
        std::printf("\n");
    }
    for (const TProgram& p : programs)
        if (p.failures) std::printf("%s: %d runs failed\n", p.label.c_str(), p.failures);
    std::printf("\nms: median to the end of the window's last paint (to its first paint); x: over bare.\n");
    std::string rm = std::string("rm -rf ") + config;
    if (std::system(rm.c_str()) != 0) std::fprintf(stderr, "opening_bench: %s left behind\n", config);
    return 0;
}
