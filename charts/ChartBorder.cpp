// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/ChartBorder.h"

#include <qcustomplot.h>

namespace {

class TChartBorder : public QCPLayerable {
public:
    TChartBorder(QCustomPlot* plot, const QString& layerName) : QCPLayerable(plot, layerName) { setAntialiased(false); }

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override
    {
        applyAntialiasingHint(painter, mAntialiased, QCP::aeOther);
    }

    QRect clipRect() const override { return mParentPlot ? mParentPlot->viewport() : QRect(); }

    void draw(QCPPainter* painter) override
    {
        if (!mParentPlot) return;
        const QRect r = mParentPlot->viewport();
        // The layer clips each item to its clipRect() moved up by one pixel,
        // which would cut off the bottom line: the border sets its own clip,
        // the whole picture (the painter's state is restored after each
        // item).
        painter->setClipRect(r);
        painter->setPen(QPen(Qt::black, 0));
        painter->setBrush(Qt::NoBrush);
        // A one-pixel outline covers one pixel more than the rectangle: this
        // one runs along the first and the last column and row of the
        // picture.
        painter->drawRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1));
    }
};

} // namespace

QCPLayerable* AddChartBorder(QCustomPlot* plot, const QString& layerName)
{
    return new TChartBorder(plot, layerName);
}
