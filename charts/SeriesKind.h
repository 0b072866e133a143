// SPDX-License-Identifier: GPL-3.0-or-later
// How a chart draws its series, apart from the chart view so that code which
// only names a kind (the chart windows' page tables) needs no chart library.
#pragma once

enum class TSeriesKind {
    Point, ///< a cross at each point
    Bar,   ///< a vertical bar from 0 to the point's Y at each X
    Line   ///< a line through the points with a cross at each
};
