// SPDX-License-Identifier: GPL-3.0-or-later
// What the two chart windows share: their layout (the toolbar across the
// top, the pages with one chart each below), the element table T1 they read
// and the point set T2 they build from it on their first activation, and
// the warning that names the cells they could not read. Each window says
// what it is made of (a TChartWindowDef) and what differs in the build (the
// hooks PointReads, PlotRecord and TitleAxes).
#pragma once

#include "charts/ChartPointPicker.h"
#include "charts/SeriesKind.h"
#include "engine/TxtTable.h"
#include "platform/MemData.h"
#include "ui/SharedChoice.h"

#include <QDialog>
#include <QPoint>
#include <QString>

#include <string>
#include <utility>
#include <vector>

class TChartView;
class TElementData;

/// One page of a chart window.
struct TChartPageDef {
    const char* sheetName;  ///< object name of the page (TabSheetN)
    const char* caption;    ///< tab caption
    const char* chartName;  ///< object name of the chart (DBChartN)
    const char* seriesName; ///< object name of the chart's series
    TSeriesKind kind;
    int zoomSteps;
};

/// A field of the point set, after the symbol field "lab" that every point
/// set starts with.
struct TPointFieldDef {
    const char* name;
    TFieldType type;
};

/// What a chart window is made of.
struct TChartWindowDef {
    const char* objectName; ///< Form5, Form6
    const char* title;
    int clientWidth; ///< client area, in pixels
    int clientHeight;
    QPoint position;
    std::vector<TChartPageDef> pages;
    std::vector<TPointFieldDef> pointFields;
};

/// One value of a point, read from a row of the element table: the point
/// set's field, the table's column it is read from, the name the user
/// knows that column by, and whether a point needs the value (a row
/// without it makes no point).
struct TPointRead {
    TField* field;
    TField* cell;
    QString shownAs;
    bool required;
};

class ChartWindow : public QDialog {
    Q_OBJECT
public:
    ~ChartWindow() override;

    /// On the first activation only: builds the point set (one record per
    /// element that has every value a point needs, the charts following
    /// each record committed), titles the axes, and draws the session's
    /// selection on the charts and links them to the element table (a
    /// double-click on a point asks the session for that element's sheet).
    /// A cell that does not convert counts as no value: the chart is built
    /// whole, and one warning names each such element and column. A column
    /// the table lacks throws EDatabaseError "T1: Field '%s' not found"
    /// before any point is made.
    void FormActivate();

    /// The point set T2 and the element table T1, for reading (reading
    /// moves their cursors).
    TMemoryData& PointSet();
    TTextTable& ElementTable();

protected:
    /// Lays out the window as `def` says, opens its element table T1 on the
    /// session's element data `data` (no file is read) and its empty point
    /// set T2 (field lab, then def.pointFields). Deleted when closed. The
    /// window plots `axes` (copied); the selection drawn and the sheet
    /// requests are `choice`'s, which outlives the window.
    ChartWindow(const TChartWindowDef& def, const TElementData& data, const TAxisChoice& axes, TSharedChoice& choice,
                QWidget* parent);

    const TAxisChoice& Axes() const;
    /// The charts, in page order.
    const std::vector<TChartView*>& Charts() const;
    /// The point set's field `name`.
    TField& PointField(const char* name);
    /// The name the user knows a chosen column by: its caption, or the
    /// field name when it has none.
    static QString ShownName(const QString& caption, const std::string& field);
    /// While a record is committed: the text the point's tooltip writes for
    /// the value of `pointField` when it is not the value itself (a gas's
    /// density, plotted in g/cm3, written as stored in g/L), else empty.
    QString ShownText(const TField* pointField) const;

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    /// The values a row gives its point, in the order they are read. The
    /// columns are looked up here, in `table`, once before any point is made:
    /// a column the table lacks throws the table's lookup error.
    virtual std::vector<TPointRead> PointReads(TTextTable& table) = 0;
    /// T2.AfterPost: the committed record becomes a point of the charts;
    /// `label` is its symbol.
    virtual void PlotRecord(const QString& label) = 0;
    /// Titles the axes from the axis choice, once the point set is built.
    virtual void TitleAxes() = 0;

    void BuildPointSet();

    TTextTable T1{"T1"};
    TMemoryData T2{"T2"};
    TField* T2lab = nullptr;
    std::vector<std::pair<const TField*, QString>> shownTexts_; // of the record being committed
    std::vector<TChartView*> charts_;
    QHash<QString, TPointElement> pointElements_; // what the points' labels stand for
    bool activated_ = false;
    TAxisChoice axes_;
    const TElementSelection& selection_;
    TElementRequests& requests_;
};
