// SPDX-License-Identifier: GPL-3.0-or-later
// Charts linked to the table: hovering a point shows the element and its two
// values, a double-click on a point opens the element's property sheet.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <vector>

class TChartView;
class TTextTable;

/// What a chart's point labels (element symbols) stand for.
struct TPointElement {
    int z = 0;
    QString name;
};

class TChartPointPicker : public QObject {
    Q_OBJECT
public:
    /// Watches `chart` (its owner) and knows its points' elements by symbol.
    TChartPointPicker(TChartView* chart, QHash<QString, TPointElement> elements);

    /// "Fer (Fe)" and a line per axis, "<axis title> : <value>" with a
    /// decimal comma; empty for no point.
    QString ToolTipText(int index) const;
    /// The atomic number of point `index`, 0 when unknown.
    int ElementOf(int index) const;

private:
    void Hovered(int index, QPoint pos);

    TChartView* chart_;
    QHash<QString, TPointElement> elements_;
    int shown_ = -1;
};

/// Links `charts` to `table` (row z: element z): tooltips on hover and the
/// property sheet on a double-click (through ElementRequests()).
void LinkChartsToTable(TTextTable& table, const std::vector<TChartView*>& charts);

/// A value as the charts' tooltips write it: "1810", "7,87", "-0,5".
QString ChartValueText(double value);
