// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/XyChartWindow.h"

#include "charts/ChartView.h"
#include "ui/PropertyCatalogue.h"

namespace {

using TKind = TChartView::TSeriesKind;

// The window was drawn with an outer size of 608 x 489 px at (118, 53) on a
// desktop whose sizeable frame takes 4 px on each side and whose title bar
// takes 19 px: the client area is 600 x 462 px.
const TChartWindowDef kWindow = {
    "Form5",
    "graphique",
    600,
    462,
    QPoint(118, 53),
    {
        {"TabSheet1", "Nuage de points", "DBChart1", "Series1", TKind::Point, 7},
        {"TabSheet2", "Histogramme", "DBChart2", "PointSeries1", TKind::Bar, 8},
        {"TabSheet3", "Courbe de tendance", "DBChart3", "PointSeries2", TKind::Line, 8},
    },
    {{"propX", TFieldType::ftFloat}, {"propY", TFieldType::ftFloat}},
};

} // namespace

XyChartWindow::XyChartWindow(const TElementData& data, const TAxisChoice& axes, TSharedChoice& choice, QWidget* parent)
    : ChartWindow(kWindow, data, axes, choice, parent)
{
    T2propX = &PointField("propX");
    T2propY = &PointField("propY");
}

std::vector<TPointRead> XyChartWindow::PointReads(TTextTable& table)
{
    TField& cellX = table.FieldByName(Axes().XField);
    TField& cellY = table.FieldByName(Axes().YField);
    return {
        {T2propX, &cellX, ShownName(Axes().XCaption, Axes().XField), true},
        {T2propY, &cellY, ShownName(Axes().YCaption, Axes().YField), true},
    };
}

void XyChartWindow::PlotRecord(const QString& label)
{
    const double x = T2propX->AsFloat();
    const double y = T2propY->AsFloat();
    const QString xText = ShownText(T2propX);
    const QString yText = ShownText(T2propY);
    for (TChartView* chart : Charts()) chart->AddPoint(x, y, label, xText, yText);
}

void XyChartWindow::TitleAxes()
{
    for (TChartView* chart : Charts()) {
        chart->SetBottomTitle(Axes().XCaption, QString::fromUtf8(PropertyNote(Axes().XField)));
        chart->SetLeftTitle(Axes().YCaption, QString::fromUtf8(PropertyNote(Axes().YField)));
    }
}
