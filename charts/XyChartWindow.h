// SPDX-License-Identifier: GPL-3.0-or-later
// The XY chart window: one element property against another, for every
// element that has both values, as a scatter ("Nuage de points"), bars
// ("Histogramme") and a line ("Courbe de tendance"), each point labelled
// with the element's symbol.
#pragma once

#include "engine/TxtTable.h"
#include "platform/MemData.h"
#include "ui/SharedChoice.h"

#include <QDialog>

class QTabWidget;
class TChartToolbar;
class TChartView;
class TElementData;

class XyChartWindow : public QDialog {
    Q_OBJECT
public:
    /// Opens the window's element table T1 on the session's element data
    /// `data` (no file is read) and the empty point set T2 (fields lab, propX, propY).
    /// Deleted when closed.
    /// The axes are those of `axes` (copied).
    XyChartWindow(const TElementData& data, const TAxisChoice& axes, QWidget* parent = nullptr);
    ~XyChartWindow() override;

    /// On the first activation only: builds the point set from the axis
    /// choice (XField, YField) and titles the axes (XCaption, YCaption).
    /// A cell that is not a number counts as no value: the element is left
    /// out, the chart is built whole, and one warning names each such
    /// element and column. Throws EDatabaseError "T1: Field '%s' not
    /// found" for a column the table lacks, before any point is made.
    void FormActivate();

    /// The point set T2 and the element table T1, for reading (reading
    /// moves their cursors).
    TMemoryData& PointSet();
    TTextTable& ElementTable();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildPointSet();
    // T2.AfterPost: the committed record becomes a point of each chart.
    void AddCommittedPoint();

    TTextTable T1{"T1"};
    TMemoryData T2{"T2"};
    TField* T2lab = nullptr;
    TField* T2propX = nullptr;
    TField* T2propY = nullptr;

    TChartToolbar* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    TChartView* DBChart1 = nullptr;
    TChartView* DBChart2 = nullptr;
    TChartView* DBChart3 = nullptr;
    bool activated_ = false;
    TAxisChoice axes_;
};
