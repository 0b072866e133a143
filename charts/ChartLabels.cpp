// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/ChartLabels.h"

TChartLabels::TChartLabels(QCustomPlot* plot, QCPAxis* keyAxis, QCPAxis* valueAxis, const QString& layerName)
    : QCPLayerable(plot, layerName), keyAxis_(keyAxis), valueAxis_(valueAxis)
{
    setAntialiased(false);
}

void TChartLabels::SetPoints(const std::vector<TChartPoint>* points)
{
    points_ = points;
}

void TChartLabels::SetBelowForNegative(bool below)
{
    belowForNegative_ = below;
}

void TChartLabels::SetFont(const QFont& font)
{
    font_ = font;
}

const QFont& TChartLabels::Font() const
{
    return font_;
}

void TChartLabels::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    applyAntialiasingHint(painter, mAntialiased, QCP::aeItems);
}

QRect TChartLabels::clipRect() const
{
    // Not clipped to the axis rectangle: the labels of the end points reach
    // into the margins around it.
    return mParentPlot ? mParentPlot->viewport() : QRect();
}

QRectF TChartLabels::LabelRect(const TChartPoint& point, const QFontMetricsF& metrics) const
{
    const double px = keyAxis_->coordToPixel(point.x);
    const double py = valueAxis_->coordToPixel(point.y);
    const double width = metrics.horizontalAdvance(point.label);
    const double height = metrics.height();
    const bool below = belowForNegative_ && point.y < 0;
    const double top = below ? py + kDistance : py - kDistance - height;
    return {px - width / 2, top, width, height};
}

void TChartLabels::draw(QCPPainter* painter)
{
    if (!points_ || points_->empty()) return;
    const QRectF area = QRectF(keyAxis_->axisRect()->rect()).adjusted(-1, -1, 1, 1);
    painter->setFont(font_);
    painter->setPen(QPen(Qt::black, 0));
    painter->setBrush(Qt::NoBrush);
    const QFontMetricsF metrics(font_, painter->device());
    for (const TChartPoint& point : *points_) {
        const QPointF at(keyAxis_->coordToPixel(point.x), valueAxis_->coordToPixel(point.y));
        // Only the points shown have their label drawn.
        if (!area.contains(at) || point.dimmed) continue;
        painter->drawText(LabelRect(point, metrics), Qt::AlignCenter | Qt::TextDontClip, point.label);
    }
}
