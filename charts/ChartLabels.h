// SPDX-License-Identifier: GPL-3.0-or-later
// The point labels of a chart: each point's text written 15 pixels beside
// it, with no background, frame or arrow. The item that draws them lives in
// ChartLabels.cpp; the chart view reaches it through these functions.
#pragma once

#include "charts/ChartPoint.h"

#include <QFont>
#include <QRectF>

#include <vector>

class QCPAxis;
class QCPLayerable;
class QCustomPlot;
class QFontMetricsF;
class QString;

/// Distance in pixels between a point and the near edge of its label.
inline constexpr int kChartLabelDistance = 15;

/// What the labels of a chart are drawn from: the points (shared, not
/// copied), the axes that place them, X (`keyAxis`) and Y (`valueAxis`), and
/// the font. With `belowForNegative`, labels of points with a negative Y
/// stand below the point instead of above it (for bars, whose negative
/// values hang down from 0).
struct TChartLabelStyle {
    const std::vector<TChartPoint>* points = nullptr;
    QCPAxis* keyAxis = nullptr;
    QCPAxis* valueAxis = nullptr;
    QFont font;
    bool belowForNegative = false;
};

/// Adds to `plot` the labels that `style` describes (read at each drawing:
/// `style` outlives the item) on the layer `layerName`, so that hiding that
/// layer hides every label at once. A label is drawn when its point lies
/// inside the axis rectangle and is not dimmed, and is not clipped: the
/// labels of points at the ends of the axes reach into the chart's margins.
/// The plot owns the item.
QCPLayerable* AddChartLabels(QCustomPlot* plot, const TChartLabelStyle& style, const QString& layerName);

/// The rectangle, in the plot's pixels, that the label of `point` takes.
QRectF ChartLabelRect(const TChartLabelStyle& style, const TChartPoint& point, const QFontMetricsF& metrics);
