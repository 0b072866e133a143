// SPDX-License-Identifier: GPL-3.0-or-later
// Window placement helpers.
#pragma once

class QWidget;

// Moves the top-level window `w` to the centre of the available area of its
// screen (the primary screen when it has none yet).
void CenterOnScreen(QWidget* w);
