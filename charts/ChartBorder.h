// SPDX-License-Identifier: GPL-3.0-or-later
// A single-line border around the whole chart.
#pragma once

#include <qcustomplot.h>

/// Draws a one-pixel black line along the edges of the plot's viewport, so
/// that the border is part of every picture of the chart (screen, bitmap,
/// metafile, print).
class TChartBorder : public QCPLayerable {
    Q_OBJECT
public:
    TChartBorder(QCustomPlot* plot, const QString& layerName);

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    QRect clipRect() const override;
    void draw(QCPPainter* painter) override;
};
