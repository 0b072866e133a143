// SPDX-License-Identifier: GPL-3.0-or-later
// The chart of one page of a chart window: one red series (points, bars or
// a line) whose points carry the element symbol as a label, two axis
// titles, rectangle zoom with the left mouse button, panning with the
// right one, its snapshot and its printed page. The picture files are made
// in charts/ChartExport.
#pragma once

#include "charts/ChartLabels.h"
#include "charts/ChartPoint.h"
#include "charts/SeriesKind.h"

#include <qcustomplot.h>

#include <QPixmap>
#include <QSet>
#include <QString>
#include <QTimer>

#include <optional>
#include <vector>

class QPagedPaintDevice;

class TChartView : public QCustomPlot {
    Q_OBJECT
public:
    /// Points, bars or a line (charts/SeriesKind.h).
    using TSeriesKind = ::TSeriesKind;

    /// Marker size in pixels (crosses).
    static constexpr int kMarkerSize = 9;
    /// The layer that holds the point labels.
    static inline const QString kLabelLayer = QStringLiteral("labels");

    explicit TChartView(TSeriesKind kind, QWidget* parent = nullptr);
    ~TChartView() override;

    TSeriesKind SeriesKind() const;
    /// The series (a QCPGraph or QCPBars), named by the window, holding the
    /// points in the same order as Points().
    QCPAbstractPlottable* Series() const;

    /// Adds a point after the last point whose X is less than or equal to
    /// `x`, so that points of equal X keep the order they were added in.
    /// While the chart shows its full view, the view follows the new point.
    /// `xText` and `yText`, when given, are what the tooltip writes for x
    /// and y.
    void AddPoint(double x, double y, const QString& label, const QString& xText = {}, const QString& yText = {});
    void ClearPoints();
    /// The points in series order (ascending X, equal X in adding order).
    const std::vector<TChartPoint>& Points() const;

    /// With `labels`, the points whose label is in it keep the usual style
    /// and the others are drawn light grey, without label, beneath them
    /// (the line page keeps the whole trend as a grey line and marks the
    /// selected points); nothing: every point as usual
    /// (charts/ChartSelection.cpp).
    void SetHighlight(const std::optional<QSet<QString>>& labels);
    /// The point nearest to `pos` (widget pixels) within kPickDistance
    /// pixels, as the chart is shown (zoomed or panned): its index in
    /// Points(), or -1 when none is that near (charts/ChartPointPicker.cpp).
    static constexpr double kPickDistance = 6;
    int PointAt(QPointF pos) const;

    /// The series of the grey points, or none while no selection is drawn.
    QCPAbstractPlottable* DimmedSeries() const { return others_; }

    void SetLabelsVisible(bool visible);
    bool LabelsVisible() const;
    /// The font of the point labels, and the rectangle in the chart's
    /// pixels that the label of `point` takes when measured by `metrics`.
    const QFont& LabelFont() const;
    QRectF LabelRect(const TChartPoint& point, const QFontMetricsF& metrics) const;

    /// The axis titles; `toolTip`, when given, shows while the mouse rests
    /// on the title.
    void SetBottomTitle(const QString& title, const QString& toolTip = {});
    void SetLeftTitle(const QString& title, const QString& toolTip = {});
    QString BottomTitle() const;
    QString LeftTitle() const;
    /// The tooltip of the axis title drawn at `pos` (chart pixels), or ""
    /// when `pos` is on no title or its title has none.
    QString TitleToolTipAt(QPoint pos) const;

    /// Number of steps of the animated zoom (at least 1).
    void SetZoomSteps(int steps);
    int ZoomSteps() const;
    /// With `widen`, the full view leaves room for whole markers at the ends
    /// of both axes; without, the axes end on the extreme values.
    void SetWidenForMarkers(bool widen);
    /// Minor ticks between two labels of the bottom and the left axis; -1
    /// lets the axis choose. With `wholeBottomSteps` the bottom axis is
    /// labelled on whole numbers only.
    void SetMinorTicks(int bottom, int left, bool wholeBottomSteps = false);
    /// A single-line border around the whole chart.
    void SetBorderVisible(bool visible);
    bool BorderVisible() const;

    /// Undoes any zoom and panning: both axes return to the range that
    /// covers every point (the full view), and the chart is redrawn.
    void ShowFullView();
    /// True until the user zooms or pans, and again after ShowFullView.
    bool IsFullView() const;
    /// Zooms into the rectangle between the widget points `from` and `to`
    /// (`to` to the lower right of `from`), animated in ZoomSteps() steps.
    void ZoomTo(QPoint from, QPoint to);
    bool IsZoomAnimating() const;
    /// Brings the series and the axis ranges up to date with the points
    /// (after points were added or the widget was resized in the full view).
    void UpdateView();
    /// To be called after drawing the chart elsewhere (a picture, a page),
    /// which lays it out at that size: the mouse maps to values correctly
    /// again only after a new replot.
    void ReplotAfterExport();

    /// The chart drawn at its on-screen size.
    QPixmap Snapshot();
    /// Prints the chart on one landscape page of `page` (a QPrinter, or a
    /// QPdfWriter writing the page for the print service), scaled into the
    /// page less 15 % of its width on the left and right and 15 % of its
    /// height at the top and bottom, keeping its proportions; a printer's
    /// job is named after the chart (its object name). The page's
    /// orientation is restored afterwards, also when printing fails. Throws
    /// Exception with the reason when the page cannot be printed.
    void Print(QPagedPaintDevice& page);

signals:
    /// The animated zoom reached its target.
    void zoomFinished();
    /// The mouse, no button held, moved to `pos`, over point `index` (-1:
    /// over none).
    void pointHovered(int index, QPoint pos);
    /// A double-click on point `index`.
    void pointDoubleClicked(int index);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The chart needs redrawing: done before its next paint, or soon after
    // (never while it is hidden: a page not shown costs nothing).
    void Invalidate();
    void SyncSeries() const;
    void ApplyFullView();
    void ApplyMargins();
    void ZoomStep();
    void StopZoom();
    void EndRectangle(const QRect& rect, QMouseEvent* event);

    TSeriesKind kind_;
    QString bottomTitleTip_;
    QString leftTitleTip_;
    QCPGraph* graph_ = nullptr;
    QCPBars* bars_ = nullptr;
    TChartLabelStyle labelStyle_;
    QCPLayerable* border_ = nullptr;
    std::vector<TChartPoint> points_;
    std::optional<QSet<QString>> highlight_;
    QCPAbstractPlottable* others_ = nullptr;

    mutable bool seriesDirty_ = false;
    bool replotPending_ = true;
    bool replotPosted_ = false;
    bool widenForMarkers_ = false;
    bool fullView_ = true;
    bool viewDirty_ = true;

    int zoomSteps_ = 7;
    int zoomStep_ = 0;
    QCPRange zoomFromX_, zoomFromY_, zoomToX_, zoomToY_;
    QTimer zoomTimer_;

    // A click on a point goes back to the full view once the double-click
    // time has passed without a second click, so that a double-click on a
    // point of a zoomed chart finds the point where the user saw it.
    QTimer clickFullView_;
    int clickedPoint_ = -1;

    bool panning_ = false;
    QPoint panStart_;
    QCPRange panX_, panY_;
};
