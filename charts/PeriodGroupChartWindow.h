// SPDX-License-Identifier: GPL-3.0-or-later
// The period/group chart window: one element property against the
// element's row ("Lignes") and column ("Colonnes") of the periodic table,
// each point labelled with the element's symbol.
#pragma once

#include "engine/TxtTable.h"
#include "platform/MemData.h"
#include "ui/SharedChoice.h"

#include <QDialog>

class QTabWidget;
class TChartToolbar;
class TChartView;
class TElementData;

class PeriodGroupChartWindow : public QDialog {
    Q_OBJECT
public:
    /// Opens the window's element table T1 on the session's element data
    /// `data` (no file is read) and the empty point set T2 (fields lab, propY, prop ligne, prop colonne).
    /// Deleted when closed.
    /// The axes are those of `axes` (copied).
    PeriodGroupChartWindow(const TElementData& data, const TAxisChoice& axes, QWidget* parent = nullptr);
    ~PeriodGroupChartWindow() override;

    /// On the first activation only: builds the point set from the chosen
    /// property (XField) and titles the left axes (XCaption). A cell that
    /// does not convert counts as no value, the chart is built whole, and
    /// one warning names each such element and column. Throws
    /// EDatabaseError "T1: Field '%s' not found" for a column the table
    /// lacks, before any point is made.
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
    TField* T2propY = nullptr;
    TField* T2propligne = nullptr;
    TField* T2propcolonne = nullptr;

    TChartToolbar* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    TChartView* DBChart1 = nullptr;
    TChartView* DBChart2 = nullptr;
    bool activated_ = false;
    TAxisChoice axes_;
};
