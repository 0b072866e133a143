// SPDX-License-Identifier: GPL-3.0-or-later
// What the two chart windows share: the columns they read, and their
// layout (the toolbar across the top, the pages with one chart each below).
#pragma once

#include "charts/SeriesKind.h"

#include <string_view>
#include <vector>

class QDialog;
class QTabWidget;
class QWidget;
class TChartToolbar;
class TChartView;

/// One page of a chart window.
struct TChartPageDef {
    const char* sheetName;    ///< object name of the page (TabSheetN)
    const char* caption;      ///< tab caption
    const char* chartName;    ///< object name of the chart (DBChartN)
    const char* seriesName;   ///< object name of the chart's series
    TSeriesKind kind;
    int zoomSteps;
};

/// The controls of a chart window laid out by LayOutChartWindow.
struct TChartWindowParts {
    TChartToolbar* toolbar = nullptr;   ///< Panel1
    QWidget* panel = nullptr;           ///< Panel2
    QTabWidget* pages = nullptr;        ///< PageControl1
    std::vector<TChartView*> charts;    ///< one per page, in page order
};

/// Builds the toolbar, the panel below it and the pages of `window`, whose
/// client area is `clientWidth` x `clientHeight` pixels, and shows the
/// first page.
TChartWindowParts LayOutChartWindow(QDialog& window, const std::vector<TChartPageDef>& pages, int clientWidth,
                                    int clientHeight);
