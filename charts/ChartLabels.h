// SPDX-License-Identifier: GPL-3.0-or-later
// The point labels of a chart: each point's text written 15 pixels beside
// it, with no background, frame or arrow.
#pragma once

#include "charts/ChartPoint.h"

#include <qcustomplot.h>

#include <QFont>
#include <QString>

#include <vector>

/// Draws the labels of a list of points on a layer of their own, so that
/// hiding that layer hides every label at once. A label is drawn when its
/// point lies inside the axis rectangle, and is not clipped: the labels of
/// points at the ends of the axes reach into the chart's margins.
class TChartLabels : public QCPLayerable {
    Q_OBJECT
public:
    /// Distance in pixels between a point and the near edge of its label.
    static constexpr int kDistance = 15;

    /// The labels take their place from `keyAxis` (X) and `valueAxis` (Y)
    /// and are drawn on the layer `layerName` of `plot`.
    TChartLabels(QCustomPlot* plot, QCPAxis* keyAxis, QCPAxis* valueAxis, const QString& layerName);

    /// The points whose labels are drawn (the list is shared, not copied).
    void SetPoints(const std::vector<TChartPoint>* points);
    /// Labels of points with a negative Y stand below the point instead of
    /// above it (for bars, whose negative values hang down from 0).
    void SetBelowForNegative(bool below);
    void SetFont(const QFont& font);
    const QFont& Font() const;
    /// The rectangle, in the plot's pixels, that the label of `point` takes.
    QRectF LabelRect(const TChartPoint& point, const QFontMetricsF& metrics) const;

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    QRect clipRect() const override;
    void draw(QCPPainter* painter) override;

private:
    QCPAxis* keyAxis_;
    QCPAxis* valueAxis_;
    const std::vector<TChartPoint>* points_ = nullptr;
    bool belowForNegative_ = false;
    QFont font_;
};
