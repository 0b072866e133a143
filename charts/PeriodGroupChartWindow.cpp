// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/PeriodGroupChartWindow.h"

#include "charts/ChartView.h"
#include "ui/PropertyCatalogue.h"

namespace {

using TKind = TChartView::TSeriesKind;

// The window was drawn with an outer size of 602 x 482 px at (121, 56) on a
// desktop whose sizeable frame takes 4 px on each side and whose title bar
// takes 19 px: the client area is 594 x 455 px.
const TChartWindowDef kWindow = {
    "Form6",
    "Graphique Ligne/Colonne",
    594,
    455,
    QPoint(121, 56),
    {
        {"TabSheet1", "Lignes", "DBChart1", "Series1", TKind::Point, 7},
        {"TabSheet2", "Colonnes", "DBChart2", "PointSeries1", TKind::Point, 7},
    },
    {{"propY", TFieldType::ftFloat}, {"prop ligne", TFieldType::ftInteger}, {"prop colonne", TFieldType::ftInteger}},
};

constexpr int kLeftMinorTicks = 2;

} // namespace

PeriodGroupChartWindow::PeriodGroupChartWindow(const TElementData& data, const TAxisChoice& axes, TSharedChoice& choice,
                                               QWidget* parent)
    : ChartWindow(kWindow, data, axes, choice, parent)
{
    // Rows and columns are whole numbers: the markers stand whole at the
    // ends of the axes, and the bottom axis is labelled on whole numbers.
    for (TChartView* chart : Charts()) {
        chart->SetWidenForMarkers(true);
        chart->SetMinorTicks(0, kLeftMinorTicks, true);
        chart->SetBorderVisible(true);
    }
    Charts()[0]->SetBottomTitle(QStringLiteral("Lignes"));
    Charts()[1]->SetBottomTitle(QStringLiteral("Colonnes"));

    T2propY = &PointField("propY");
    T2propligne = &PointField("prop ligne");
    T2propcolonne = &PointField("prop colonne");
}

std::vector<TPointRead> PeriodGroupChartWindow::PointReads(TTextTable& table)
{
    TField& cellY = table.FieldByName(Axes().XField);
    TField& cellRow = table.FieldByName("Ligne");
    TField& cellColumn = table.FieldByName("colonne");
    return {
        {T2propY, &cellY, ShownName(Axes().XCaption, Axes().XField), true},
        {T2propligne, &cellRow, QStringLiteral("Lignes"), true},
        // Not needed for a point: an element without a column is left out
        // of "Colonnes" only.
        {T2propcolonne, &cellColumn, QStringLiteral("Colonnes"), false},
    };
}

void PeriodGroupChartWindow::PlotRecord(const QString& label)
{
    const double y = T2propY->AsFloat();
    const QString yText = ShownText(T2propY);
    Charts()[0]->AddPoint(T2propligne->AsInteger(), y, label, {}, yText);
    // Every element has a column; a row without one has no place on
    // "Colonnes".
    if (!T2propcolonne->IsNull()) Charts()[1]->AddPoint(T2propcolonne->AsInteger(), y, label, {}, yText);
}

void PeriodGroupChartWindow::TitleAxes()
{
    for (TChartView* chart : Charts())
        chart->SetLeftTitle(Axes().XCaption, QString::fromUtf8(PropertyNote(Axes().XField)));
}
