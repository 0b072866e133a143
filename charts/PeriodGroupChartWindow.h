// SPDX-License-Identifier: GPL-3.0-or-later
// The period/group chart window: one element property against the
// element's row ("Lignes") and column ("Colonnes") of the periodic table,
// each point labelled with the element's symbol.
#pragma once

#include "charts/ChartWindow.h"

/// The point set T2 has the fields lab, propY, prop ligne and prop colonne;
/// the property is the axis choice's X (XField, XCaption), drawn upwards.
/// An element makes a point when it has the property and a row; one
/// without a column is missing from "Colonnes" only.
class PeriodGroupChartWindow : public ChartWindow {
    Q_OBJECT
public:
    PeriodGroupChartWindow(const TElementData& data, const TAxisChoice& axes, TSharedChoice& choice,
                           QWidget* parent = nullptr);

private:
    std::vector<TPointRead> PointReads(TTextTable& table) override;
    void PlotRecord(const QString& label) override;
    void TitleAxes() override;

    TField* T2propY = nullptr;
    TField* T2propligne = nullptr;
    TField* T2propcolonne = nullptr;
};
