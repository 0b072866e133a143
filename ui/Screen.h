// SPDX-License-Identifier: GPL-3.0-or-later
// Window placement helpers.
#pragma once

class QWidget;

// Moves the top-level window `w` to the centre of the available area of its
// screen (the primary screen when it has none yet).
void CenterOnScreen(QWidget* w);

// Moves the top-level window `w` as little as needed for it to lie inside
// the available area of its screen (its top-left corner at least, when it is
// larger than the area): a window placed for 100 % stays where it is when it
// fits, and one enlarged for a projector does not start off the screen.
// Before the window is first shown, room is kept for a frame.
void KeepOnScreen(QWidget* w);
