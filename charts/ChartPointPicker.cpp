// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/ChartPointPicker.h"

#include "charts/ChartView.h"
#include "elementdata/ElementModel.h"
#include "ui/Guard.h"
#include "ui/Selection.h"

#include <QToolTip>

#include <cmath>

// Turns mouse positions over a chart into point indexes, and those into tooltips and requests for
// an element's sheet. The view's part searches the points in pixels and emits a double-click with
// an index; the picker listens to the view's signals and finds the element by the point's label.
// Index -1 stands for no point and element 0 for an unknown one, and neither leads to a request.
// LinkCharts() joins the pieces, giving each chart a picker that forwards its requests to one
// shared receiver.
int TChartView::PointAt(QPointF pos) const
{
    SyncSeries();
    const QRectF area = QRectF(axisRect()->rect()).adjusted(-1, -1, 1, 1);
    int best = -1;
    // Distances are compared squared. The first hit may lie exactly at the limit, later ones must
    // be strictly nearer: squares of 25, 25 and 16 pick the first, keep it, then take the third.
    double bestDistance = kPickDistance * kPickDistance;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const QPointF at(xAxis->coordToPixel(points_[i].x), yAxis->coordToPixel(points_[i].y));
        // A point scrolled out of the axis rectangle cannot be picked, however near the mouse is;
        // a dimmed one can.
        if (!area.contains(at)) continue;
        const QPointF d = at - pos;
        const double distance = d.x() * d.x() + d.y() * d.y();
        // The nearest wins; of two at the same distance, the first.
        if (distance <= bestDistance && (best < 0 || distance < bestDistance)) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

void TChartView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    Guarded([&] {
        // The first click of the pair found the point as the user saw it.
        const int index = clickFullView_.isActive() ? clickedPoint_ : PointAt(event->position());
        // The stop follows the choice of index, because isActive() would be false after it and
        // clickedPoint_ would go unused.
        clickFullView_.stop();
        if (index >= 0) emit pointDoubleClicked(index);
    });
    event->accept();
}

QString ChartValueText(double value)
{
    // The bound keeps the cast within long long. 1810 gives "1810" and 7.874 gives "7,87", while a
    // whole number from 1e12 up takes the second path and gets ",00".
    if (std::abs(value) < 1e12 && value == std::floor(value)) return QString::number(static_cast<long long>(value));
    return QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

TChartPointPicker::TChartPointPicker(TChartView* chart, QHash<QString, TPointElement> elements)
    : QObject(chart), chart_(chart), elements_(std::move(elements))
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would go
    // unnoticed.
    chart->setMouseTracking(true);
    connect(chart, &TChartView::pointHovered, this,
            GuardedSlot([this](int index, QPoint pos) { Hovered(index, pos); }));
    connect(chart, &TChartView::pointDoubleClicked, this, GuardedSlot([this](int index) {
                if (const int z = ElementOf(index)) emit sheetRequested(z);
            }));
}

int TChartPointPicker::ElementOf(int index) const
{
    const auto& points = chart_->Points();
    if (index < 0 || index >= static_cast<int>(points.size())) return 0;
    // A label missing from the hash yields a default TPointElement, whose z is 0.
    return elements_.value(points[static_cast<std::size_t>(index)].label).z;
}

QString TChartPointPicker::ToolTipText(int index) const
{
    const auto& points = chart_->Points();
    if (index < 0 || index >= static_cast<int>(points.size())) return {};
    const TChartPoint& p = points[static_cast<std::size_t>(index)];
    const TPointElement e = elements_.value(p.label);
    const QString who = e.name.isEmpty() ? p.label : QStringLiteral("%1 (%2)").arg(e.name, p.label);
    const QString x = chart_->BottomTitle().isEmpty() ? QStringLiteral("X") : chart_->BottomTitle();
    const QString y = chart_->LeftTitle().isEmpty() ? QStringLiteral("Y") : chart_->LeftTitle();
    // One arg() call fills all the places in a single pass, so a "%1" inside a title or label is
    // not replaced in turn.
    return QStringLiteral("%1\n%2 : %3\n%4 : %5")
        .arg(who, x, p.xText.isEmpty() ? ChartValueText(p.x) : p.xText, y,
             p.yText.isEmpty() ? ChartValueText(p.y) : p.yText);
}

void TChartPointPicker::Hovered(int index, QPoint pos)
{
    // Moves within the same point leave the tooltip as it is; it is shown again only after the
    // index has changed.
    if (index == shown_) return;
    shown_ = index;
    if (index < 0)
        QToolTip::hideText();
    else
        QToolTip::showText(chart_->mapToGlobal(pos), ToolTipText(index), chart_);
}

QHash<QString, TPointElement> PointElements(const TElementModel& model)
{
    QHash<QString, TPointElement> elements;
    for (int z = 1; z <= model.Count(); ++z) elements.insert(model.Text(z, "_SYMBOLE"), {z, model.Text(z, "_NOM")});
    return elements;
}

// Call it once per chart: a second call would add a second picker, and each double-click would
// then send two requests. The chart, as parent, deletes its picker.
void LinkCharts(const QHash<QString, TPointElement>& elements, const std::vector<TChartView*>& charts,
                TElementRequests& requests)
{
    for (TChartView* chart : charts) {
        auto* picker = new TChartPointPicker(chart, elements);
        QObject::connect(picker, &TChartPointPicker::sheetRequested, &requests, &TElementRequests::sheetRequested);
    }
}
