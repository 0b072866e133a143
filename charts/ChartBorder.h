// SPDX-License-Identifier: GPL-3.0-or-later
// A single-line border around the whole chart.
#pragma once

class QCPLayerable;
class QCustomPlot;
class QString;

/// Adds to `plot`, on the layer `layerName`, an item that draws a one-pixel
/// black line along the edges of the plot's viewport, so that the border is
/// part of every picture of the chart (screen, bitmap, metafile, print).
/// The plot owns the item; deleting it takes the border away.
QCPLayerable* AddChartBorder(QCustomPlot* plot, const QString& layerName);
