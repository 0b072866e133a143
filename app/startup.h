// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and end of the application's windows.
#pragma once

#include "app/ApplicationWindows.h"

#include <functional>

// Reads the element data of the session (TElementData::Load), tells the
// user once when the data file could not be used as it stands, then creates
// the long-lived windows, hidden, in this order: the main window, the about
// box, the property sheet, the comparison window, its column chooser, the
// property selector. The main window keeps the data; each window that shows element
// data opens its table on it as it is created.
void CreateApplicationWindows();

// The windows of the running application, held by one owner; the functions
// here create and destroy them in it.
ApplicationWindows& Windows();

// The same in two halves: the main window alone, which opens its
// table; then the others (in the order above), all at once or one at a time
// (CreateNextWindow returns false when none is left to make). A window that
// exists already is kept.
void CreateMainWindow();
void CreateOtherWindows();
bool CreateNextWindow();

// Destroys every long-lived window with its table, in the reverse order.
void DestroyApplicationWindows();

// Creates and shows the main window; right after its first paint runs
// `afterFirstPaint` (if any), then builds the other windows and the heat
// map's chooser, one per turn of the loop, and draws those that a command
// shows as they are once out of sight (PrepareFirstShow); runs the event
// loop until "Exit" or the main window is closed, then destroys the windows.
// Returns the loop's code.
int RunApplication(const std::function<void()>& afterFirstPaint = {});
