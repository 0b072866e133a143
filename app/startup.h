// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and end of the application's windows. The windows live in an
// ApplicationWindows that the caller owns (main() for the program, the test
// program for the window tests); nothing here keeps one of its own.
#pragma once

#include <functional>

class ApplicationWindows;
class QWidget;

// What a program built on the application's start runs at two moments of
// it: right after the main window's first paint, and once every window has
// been built and drawn out of sight (with the main window). The program
// itself runs nothing there; the benchmarks time the start with them.
struct TStartHooks {
    std::function<void()> afterFirstPaint;
    std::function<void(QWidget* mainWindow)> whenIdle;
};

// Creates the main window in `windows`, hidden, reads the element data of
// the session (TElementData::Load) and tells the user once when the data
// file could not be used as it stands; the main window keeps the data and
// opens its table on it. A main window that exists already is kept.
void CreateMainWindow(ApplicationWindows& windows);

// The main window (as above), then the other long-lived windows, hidden, in
// this order: the about box, the property sheet, the comparison window, its
// column chooser, the property selector. Each window that shows element data
// opens its table on the main window's data as it is created.
void CreateApplicationWindows(ApplicationWindows& windows);

// Creates and shows the main window in `windows`; right after its first
// paint runs `hooks.afterFirstPaint` (if any), then tells the user once when the
// settings file was not read (settings::FileProblem), then reads the
// element data (as
// CreateMainWindow does; before the first paint only when the heat map left
// on last time needs it), builds the other windows and
// the heat map's chooser, one per turn of the loop, and draws those that a
// command shows as they are once out of sight (PrepareFirstShow), then runs
// `hooks.whenIdle` (if any); runs the
// event loop until "Exit" or the main window is closed, then destroys the
// windows.
// Returns the loop's code.
int RunApplication(ApplicationWindows& windows, const TStartHooks& hooks = {});
