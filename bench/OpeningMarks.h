// SPDX-License-Identifier: GPL-3.0-or-later
// For the window-opening benchmark (bench/opening_bench), linked only by the
// benchmarks' programs: opens one of the
// secondary windows twice, the way a user does, and writes how long each
// window took to be drawn. Qt only, so that the bare program of the
// benchmark runs the very same steps on its own windows.
#pragma once

class QWidget;

// With VANTREL_EXIT_AFTER=open:<what> (sheet, xy, lc, sets or heat), starts
// the steps of that opening on `mainWindow` and returns true: each step
// triggers a menu command or a button, chooses a list row in a dialog or
// closes a window, found by object name; after each trigger it waits until
// the window named (or, where the change is one widget's, that widget) has
// been drawn and nothing has been drawn in it for a quarter of a second,
// then writes on the standard output
//   mark <label> <round> <first paint ms> <last paint ms>
// timed from the trigger to the first and to the last paint event of a
// widget of that window (each widget's paint starts then; the last one of a
// pass is drawn and flushed right after, and a pass may be a repaint() within
// a handler, so no later turn of the event loop is waited for). The steps
// run twice (round 1: first opening, round 2: again); then "<program>: open"
// is written and the program ends at once. Without that variable (read once) it does nothing and returns false.
bool StartOpeningMarks(QWidget* mainWindow, const char* program);
