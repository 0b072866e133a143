// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/ChartBorder.h"

TChartBorder::TChartBorder(QCustomPlot* plot, const QString& layerName) : QCPLayerable(plot, layerName)
{
    setAntialiased(false);
}

void TChartBorder::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    applyAntialiasingHint(painter, mAntialiased, QCP::aeOther);
}

QRect TChartBorder::clipRect() const
{
    return mParentPlot ? mParentPlot->viewport() : QRect();
}

void TChartBorder::draw(QCPPainter* painter)
{
    if (!mParentPlot) return;
    const QRect r = mParentPlot->viewport();
    // The layer clips each item to its clipRect() moved up by one pixel,
    // which would cut off the bottom line: the border sets its own clip, the
    // whole picture (the painter's state is restored after each item).
    painter->setClipRect(r);
    painter->setPen(QPen(Qt::black, 0));
    painter->setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle: this one
    // runs along the first and the last column and row of the picture.
    painter->drawRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1));
}
