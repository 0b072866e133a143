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
    painter->setPen(QPen(Qt::black, 0));
    painter->setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle: this one
    // runs along the first and the last column and row of the picture.
    painter->drawRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1));
}
