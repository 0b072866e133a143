// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/ChartLabels.h"

#include <qcustomplot.h>

namespace {

// Draws the labels of a style on a layer of its own.
class TChartLabels : public QCPLayerable {
public:
    TChartLabels(QCustomPlot* plot, const TChartLabelStyle& style, const QString& layerName)
        : QCPLayerable(plot, layerName), style_(style)
    {
        setAntialiased(false);
    }

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override
    {
        // The item's own setting is off, but the plot can still override it for its items as a
        // group through aeItems.
        applyAntialiasingHint(painter, mAntialiased, QCP::aeItems);
    }

    QRect clipRect() const override
    {
        // Not clipped to the axis rectangle: the labels of the end points
        // reach into the margins around it.
        return mParentPlot ? mParentPlot->viewport() : QRect();
    }

    void draw(QCPPainter* painter) override
    {
        // No points means nothing to draw; once there are some, both axes of the style must be
        // set.
        if (!style_.points || style_.points->empty()) return;
        // The extra pixel on each side keeps a point on the very end of an axis from being lost to
        // rounding.
        const QRectF area = QRectF(style_.keyAxis->axisRect()->rect()).adjusted(-1, -1, 1, 1);
        painter->setFont(style_.font);
        painter->setPen(QPen(Qt::black, 0));
        painter->setBrush(Qt::NoBrush);
        // Measured for the device being painted, since a font's size in pixels can differ between
        // the screen and an export.
        const QFontMetricsF metrics(style_.font, painter->device());
        for (const TChartPoint& point : *style_.points) {
            const QPointF at(style_.keyAxis->coordToPixel(point.x), style_.valueAxis->coordToPixel(point.y));
            // Only the points shown have their label drawn.
            if (!area.contains(at) || point.dimmed) continue;
            painter->drawText(ChartLabelRect(style_, point, metrics), Qt::AlignCenter | Qt::TextDontClip, point.label);
        }
    }

private:
    const TChartLabelStyle& style_;
};

} // namespace

// The layer must already exist: QCustomPlot puts an item with an unknown layer name on no layer,
// and it would not be drawn.
QCPLayerable* AddChartLabels(QCustomPlot* plot, const TChartLabelStyle& style, const QString& layerName)
{
    return new TChartLabels(plot, style, layerName);
}

QRectF ChartLabelRect(const TChartLabelStyle& style, const TChartPoint& point, const QFontMetricsF& metrics)
{
    const double px = style.keyAxis->coordToPixel(point.x);
    const double py = style.valueAxis->coordToPixel(point.y);
    const double width = metrics.horizontalAdvance(point.label);
    const double height = metrics.height();
    const bool below = style.belowForNegative && point.y < 0;
    // Pixel rows grow downwards. With py = 200 and a height of 12, a label above spans 173 to 185
    // and one below starts at 215. A Y of exactly 0 counts as above.
    const double top = below ? py + kChartLabelDistance : py - kChartLabelDistance - height;
    return {px - width / 2, top, width, height};
}
