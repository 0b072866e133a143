// SPDX-License-Identifier: GPL-3.0-or-later
// The program as it ships, with the timing hooks of the start-up and
// window-opening benchmarks (startup_bench, opening_bench start it). With
// VANTREL_EXIT_AFTER=paint or idle, it writes "vantrel: <stage>" on the
// standard output and ends at once right after the main window's first
// paint, or once every window is built and drawn; with open:<what>, it runs
// that opening twice (OpeningMarks.h) once every window is built.
#include "OpeningMarks.h"

#include "app/ProgramMain.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void StartupMark(const char* stage)
{
    const char* wanted = std::getenv("VANTREL_EXIT_AFTER");
    if (!wanted || std::strcmp(wanted, stage) != 0) return;
    std::printf("vantrel: %s\n", stage);
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    TStartHooks hooks;
    hooks.afterFirstPaint = [] { StartupMark("paint"); };
    hooks.whenIdle = [](QWidget* mainWindow) {
        StartupMark("idle");
        StartOpeningMarks(mainWindow, "vantrel");
    };
    return RunVantrel(argc, argv, hooks);
}
