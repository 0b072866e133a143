// SPDX-License-Identifier: GPL-3.0-or-later
// One labelled point of a chart series.
#pragma once

#include <QString>

/// One labelled point of a chart series.
struct TChartPoint {
    double x = 0;
    double y = 0;
    QString label;
    /// Outside the selection by criteria: drawn light grey, without label.
    bool dimmed = false;
    /// The values as the tooltip writes them when they differ from x and y
    /// (a gas's density, plotted in g/cm3, is written as stored in g/L);
    /// empty: x and y themselves.
    QString xText;
    QString yText;
};
