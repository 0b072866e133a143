// SPDX-License-Identifier: GPL-3.0-or-later
// The XY chart window: one element property against another, for every
// element that has both values, as a scatter ("Nuage de points"), bars
// ("Histogramme") and a line ("Courbe de tendance"), each point labelled
// with the element's symbol.
#pragma once

#include "charts/ChartWindow.h"

/// The point set T2 has the fields lab, propX and propY; the abscissa is
/// the axis choice's X (XField, XCaption), the ordinate its Y (YField,
/// YCaption). An element makes a point when it has both values.
class XyChartWindow : public ChartWindow {
    Q_OBJECT
public:
    XyChartWindow(const TElementData& data, const TAxisChoice& axes, TSharedChoice& choice, QWidget* parent = nullptr);

private:
    std::vector<TPointRead> PointReads(TTextTable& table) override;
    void PlotRecord(const QString& label) override;
    void TitleAxes() override;

    TField* T2propX = nullptr;
    TField* T2propY = nullptr;
};
