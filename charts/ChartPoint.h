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
};
