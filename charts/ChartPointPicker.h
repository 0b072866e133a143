// SPDX-License-Identifier: GPL-3.0-or-later
// Charts linked to the table: hovering a point shows the element and its two
// values, a double-click on a point opens the element's property sheet.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <vector>

class TChartView;
class TElementRequests;
class TElementModel;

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
    /// decimal comma (or the point's own text of the value); empty for no
    /// point.
    QString ToolTipText(int index) const;
    /// The atomic number of point `index`, 0 when unknown.
    int ElementOf(int index) const;

signals:
    /// A point of a known element was double-clicked: its sheet is wanted.
    void sheetRequested(int z);

private:
    void Hovered(int index, QPoint pos);

    TChartView* chart_;
    QHash<QString, TPointElement> elements_;
    int shown_ = -1;
};

/// The elements of `model` by symbol.
QHash<QString, TPointElement> PointElements(const TElementModel& model);

/// Links `charts` to `elements` (by symbol): tooltips on hover and, on a
/// double-click, a request for the element's property sheet to `requests`.
void LinkCharts(const QHash<QString, TPointElement>& elements, const std::vector<TChartView*>& charts,
                TElementRequests& requests);

/// A value as the charts' tooltips write it: "1810", "7,87", "-0,5".
QString ChartValueText(double value);
