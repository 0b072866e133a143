// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/ChartSelection.h"

#include "charts/ChartView.h"
#include "engine/TxtTable.h"
#include "ui/ElementTable.h"
#include "ui/Selection.h"
#include "widgets/AnsiText.h"

namespace {

const QColor kGrey(0xC8, 0xC8, 0xC8);

} // namespace

// No value and an empty set differ: without a value every point returns to the usual style, while
// an empty set dims them all.
void TChartView::SetHighlight(const std::optional<QSet<QString>>& labels)
{
    highlight_ = labels;
    for (TChartPoint& p : points_) p.dimmed = labels && !labels->contains(p.label);
    if (labels && !others_) {
        // The grey series lies on a layer beneath the usual one.
        if (!layer(QStringLiteral("dimmed")))
            addLayer(QStringLiteral("dimmed"), layer(QStringLiteral("main")), QCustomPlot::limBelow);
        // The grey series is created once, when a selection first comes into force, and stays
        // while one selection replaces another. It gets no data here. Grey bars copy the width of
        // the usual ones so that both line up.
        if (kind_ == TSeriesKind::Bar) {
            auto* bars = new QCPBars(xAxis, yAxis);
            bars->setPen(QPen(kGrey, 0));
            bars->setBrush(kGrey);
            bars->setWidthType(bars_->widthType());
            bars->setWidth(bars_->width());
            bars->setBaseValue(0);
            others_ = bars;
        } else {
            QCPGraph* graph = addGraph(xAxis, yAxis);
            graph->setPen(QPen(kGrey, 1));
            // Adaptive sampling may merge close points; without it each one keeps its marker.
            graph->setAdaptiveSampling(false);
            graph->setLineStyle(kind_ == TSeriesKind::Line ? QCPGraph::lsLine : QCPGraph::lsNone);
            graph->setScatterStyle(
                QCPScatterStyle(QCPScatterStyle::ssPlus, QPen(kGrey, 1), QBrush(Qt::white), kMarkerSize));
            others_ = graph;
        }
        others_->setLayer(QStringLiteral("dimmed"));
        others_->setName(QStringLiteral("horsSelection"));
        // The line page marks the selected points on the grey trend.
        if (graph_ && kind_ == TSeriesKind::Line) graph_->setLineStyle(QCPGraph::lsNone);
    } else if (!labels && others_) {
        // removePlottable() deletes the series, so the pointer is cleared at once. The layer
        // stays, which is why it is looked up before being added.
        removePlottable(others_);
        others_ = nullptr;
        if (graph_) graph_->setLineStyle(kind_ == TSeriesKind::Line ? QCPGraph::lsLine : QCPGraph::lsNone);
    }
    // Set on every call, since a new selection changes the dimmed flags even when no series is
    // added or removed.
    seriesDirty_ = true;
    Invalidate();
}

void ShowSelectionInCharts(const TElementSelection& selection, TTextTable& table,
                           const std::vector<TChartView*>& charts)
{
    std::optional<QSet<QString>> labels;
    // Row z is element z only in an unfiltered table; otherwise the charts are drawn as with no
    // selection.
    if (selection.Active() && table.Active() && !table.Filtered()) {
        labels.emplace();
        TField& symbol = table.FieldByName("_SYMBOLE");
        for (int z : selection.Elements()) {
            if (z < 1 || z > kElementCount) continue;
            // Each move starts from the first row, so the order of the elements does not matter:
            // element 26 is 25 rows down. The symbol field is then read at the new row.
            table.First();
            table.MoveBy(z - 1);
            labels->insert(AnsiToQString(symbol.AsString()));
        }
    }
    for (TChartView* chart : charts) chart->SetHighlight(labels);
}
