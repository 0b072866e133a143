// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/ChartView.h"

#include "charts/ChartBorder.h"
#include "charts/FixedMinorTicker.h"
#include "platform/SysUtils.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPrinter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kZoomStepMs = 15;
// Margins around the chart, in hundredths of its size.
constexpr int kTopMarginPercent = 5;
constexpr int kBottomMarginPercent = 2;
constexpr int kSideMarginPercent = 3;
// Bars take this share of the room each point has along the axis, within
// the limits below (pixels).
constexpr double kBarShare = 0.6;
constexpr int kMinBarWidth = 2;
constexpr int kMaxBarWidth = 16;

[[noreturn]] void PrintFailed(const QPagedPaintDevice& page)
{
    QString name;
    if (const auto* printer = dynamic_cast<const QPrinter*>(&page))
        name = printer->printerName().isEmpty() ? printer->outputFileName() : printer->printerName();
    throw Exception(Format("Impossible d'imprimer le graphique sur « %s ». Vérifiez l'imprimante puis recommencez.",
                           {name.toStdString()}));
}

// Widens `axis` so that `pad` pixels are free at each end of an axis
// `length` pixels long.
void Widen(QCPAxis* axis, double length, double pad)
{
    if (pad <= 0 || length <= 2 * pad + 1) return;
    const QCPRange range = axis->range();
    const double size = range.size();
    const double extra = (size * length / (length - 2 * pad) - size) / 2;
    axis->setRange(range.lower - extra, range.upper + extra);
}

// Sets `axis` to run from `lower` to `upper`; a single value gets a range
// around it.
void SetDataRange(QCPAxis* axis, double lower, double upper)
{
    if (lower == upper) {
        const double half = lower == 0 ? 1 : std::abs(lower) / 10;
        lower -= half;
        upper += half;
    }
    axis->setRange(lower, upper);
}

} // namespace

TChartView::TChartView(TSeriesKind kind, QWidget* parent) : QCustomPlot(parent), kind_(kind)
{
    setNoAntialiasingOnDrag(true);
    setInteractions({});
    setSelectionRectMode(QCP::srmCustom);
    setBackground(Qt::white);

    // Only the bottom and the left axis; no grid lines, no legend, no title.
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->grid()->setVisible(false);
        axis->grid()->setSubGridVisible(false);
        axis->setLabelFont(SansFont(13, true));
        axis->setLabelColor(Qt::red);
        axis->setTickLabelFont(SansFont(11));
        axis->setBasePen(QPen(Qt::black, 0));
        axis->setTickPen(QPen(Qt::black, 0));
        axis->setSubTickPen(QPen(Qt::black, 0));
    }
    xAxis2->setVisible(false);
    yAxis2->setVisible(false);
    legend->setVisible(false);

    const QPen seriesPen(Qt::red, 1);
    if (kind_ == TSeriesKind::Bar) {
        bars_ = new QCPBars(xAxis, yAxis);
        bars_->setPen(QPen(Qt::red, 0));
        bars_->setBrush(Qt::red);
        bars_->setWidthType(QCPBars::wtAbsolute);
        bars_->setWidth(kMinBarWidth);
        bars_->setBaseValue(0);
    } else {
        graph_ = addGraph(xAxis, yAxis);
        graph_->setPen(seriesPen);
        graph_->setAdaptiveSampling(false);
        graph_->setLineStyle(kind_ == TSeriesKind::Line ? QCPGraph::lsLine : QCPGraph::lsNone);
        graph_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssPlus, seriesPen, QBrush(Qt::white), kMarkerSize));
    }

    addLayer(kLabelLayer, layer(QStringLiteral("main")), QCustomPlot::limAbove);
    labelStyle_.points = &points_;
    labelStyle_.keyAxis = xAxis;
    labelStyle_.valueAxis = yAxis;
    labelStyle_.font = SansFont(11);
    labelStyle_.belowForNegative = kind_ == TSeriesKind::Bar;
    AddChartLabels(this, labelStyle_, kLabelLayer);

    clickFullView_.setSingleShot(true);
    clickFullView_.setInterval(QApplication::doubleClickInterval());
    connect(&clickFullView_, &QTimer::timeout, this, GuardedSlot([this] { ShowFullView(); }));
    zoomTimer_.setInterval(kZoomStepMs);
    connect(&zoomTimer_, &QTimer::timeout, this, GuardedSlot([this] { ZoomStep(); }));
    connect(selectionRect(), &QCPSelectionRect::accepted, this,
            GuardedSlot([this](const QRect& rect, QMouseEvent* event) { EndRectangle(rect, event); }));
    // The full view is worked out just before drawing, once per replot,
    // however many points were added since the last one.
    connect(this, &QCustomPlot::beforeReplot, this, GuardedSlot([this] {
                replotPending_ = false;
                SyncSeries();
                if (viewDirty_) ApplyFullView();
            }));
    ApplyMargins();
}

TChartView::~TChartView() = default;

TChartView::TSeriesKind TChartView::SeriesKind() const
{
    return kind_;
}

QCPAbstractPlottable* TChartView::Series() const
{
    SyncSeries();
    if (bars_) return bars_;
    return graph_;
}

void TChartView::AddPoint(double x, double y, const QString& label, const QString& xText, const QString& yText)
{
    const auto at = std::upper_bound(points_.begin(), points_.end(), x,
                                     [](double value, const TChartPoint& p) { return value < p.x; });
    points_.insert(at, TChartPoint{x, y, label, highlight_ && !highlight_->contains(label), xText, yText});
    seriesDirty_ = true;
    if (fullView_) viewDirty_ = true;
    Invalidate();
}

void TChartView::ClearPoints()
{
    points_.clear();
    seriesDirty_ = true;
    if (fullView_) viewDirty_ = true;
    Invalidate();
}

void TChartView::Invalidate()
{
    replotPending_ = true;
    if (!isVisible() || replotPosted_) return;
    replotPosted_ = true;
    QTimer::singleShot(0, this, GuardedSlot([this] {
                           replotPosted_ = false;
                           if (replotPending_ && isVisible()) replot();
                       }));
}

const std::vector<TChartPoint>& TChartView::Points() const
{
    return points_;
}

void TChartView::SyncSeries() const
{
    // Once per change of the points, before the series is read or drawn.
    // The series get the points in our order as already sorted: their own
    // insertion would put a point before those of equal X.
    if (!seriesDirty_) return;
    seriesDirty_ = false;
    QVector<double> keys;
    QVector<double> values;
    keys.reserve(static_cast<int>(points_.size()));
    values.reserve(static_cast<int>(points_.size()));
    QVector<double> greyKeys;
    QVector<double> greyValues;
    for (const TChartPoint& p : points_) {
        // With a selection drawn, the grey series takes the others (the
        // whole trend on the line page).
        if (others_ && (p.dimmed || kind_ == TSeriesKind::Line)) {
            greyKeys.append(p.x);
            greyValues.append(p.y);
        }
        if (others_ && p.dimmed) continue;
        keys.append(p.x);
        values.append(p.y);
    }
    if (bars_)
        bars_->setData(keys, values, true);
    else
        graph_->setData(keys, values, true);
    if (auto* greyBars = qobject_cast<QCPBars*>(others_)) greyBars->setData(greyKeys, greyValues, true);
    if (auto* greyGraph = qobject_cast<QCPGraph*>(others_)) greyGraph->setData(greyKeys, greyValues, true);
}

void TChartView::SetLabelsVisible(bool visible)
{
    layer(kLabelLayer)->setVisible(visible);
    replot();
}

bool TChartView::LabelsVisible() const
{
    return layer(kLabelLayer)->visible();
}

const QFont& TChartView::LabelFont() const
{
    return labelStyle_.font;
}

QRectF TChartView::LabelRect(const TChartPoint& point, const QFontMetricsF& metrics) const
{
    return ChartLabelRect(labelStyle_, point, metrics);
}

void TChartView::SetBottomTitle(const QString& title, const QString& toolTip)
{
    xAxis->setLabel(title);
    bottomTitleTip_ = toolTip;
    Invalidate();
}

void TChartView::SetLeftTitle(const QString& title, const QString& toolTip)
{
    yAxis->setLabel(title);
    leftTitleTip_ = toolTip;
    Invalidate();
}

QString TChartView::TitleToolTipAt(QPoint pos) const
{
    // The axes know where they drew their titles at the last replot.
    for (const auto& [axis, tip] : {std::pair{xAxis, &bottomTitleTip_}, std::pair{yAxis, &leftTitleTip_}}) {
        QVariant part;
        if (axis->selectTest(pos, false, &part) >= 0 && part.value<QCPAxis::SelectablePart>() == QCPAxis::spAxisLabel)
            return *tip;
    }
    return {};
}

bool TChartView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = TitleToolTipAt(help->pos());
        if (!tip.isEmpty()) {
            QToolTip::showText(help->globalPos(), tip, this);
            return true;
        }
    }
    return QCustomPlot::event(event);
}

QString TChartView::BottomTitle() const
{
    return xAxis->label();
}

QString TChartView::LeftTitle() const
{
    return yAxis->label();
}

void TChartView::SetZoomSteps(int steps)
{
    zoomSteps_ = std::max(1, steps);
}

int TChartView::ZoomSteps() const
{
    return zoomSteps_;
}

void TChartView::SetWidenForMarkers(bool widen)
{
    widenForMarkers_ = widen;
    if (fullView_) viewDirty_ = true;
}

void TChartView::SetMinorTicks(int bottom, int left, bool wholeBottomSteps)
{
    auto apply = [](QCPAxis* axis, int count, bool whole) {
        if (count < 0 && !whole) {
            axis->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
            axis->setSubTicks(true);
        } else {
            axis->setTicker(FixedMinorTicker(count, whole));
            axis->setSubTicks(count > 0);
        }
    };
    apply(xAxis, bottom, wholeBottomSteps);
    apply(yAxis, left, false);
}

void TChartView::SetBorderVisible(bool visible)
{
    if (visible && !border_) {
        border_ = AddChartBorder(this, QStringLiteral("overlay"));
    } else if (!visible && border_) {
        delete border_;
        border_ = nullptr;
    }
}

bool TChartView::BorderVisible() const
{
    return border_ != nullptr;
}

void TChartView::ApplyMargins()
{
    // The labels of the highest points stand above them: the top margin
    // leaves room for one whole label.
    const int labelRoom = kChartLabelDistance + QFontMetrics(labelStyle_.font).height() + 2;
    const int top = std::max(height() * kTopMarginPercent / 100, labelRoom);
    const int side = width() * kSideMarginPercent / 100;
    plotLayout()->setMargins(QMargins(side, top, side, height() * kBottomMarginPercent / 100));
}

void TChartView::ApplyFullView()
{
    viewDirty_ = false;
    if (points_.empty()) return;
    // The ranges come from the points alone (the series' own rescaling
    // counts the bars' width in pixels at the current scale, which would
    // make the full view drift from one reset to the next).
    double minX = points_.front().x, maxX = minX, minY = points_.front().y, maxY = minY;
    for (const TChartPoint& p : points_) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    if (bars_) {
        // The bars stand on 0, which the value axis always shows.
        minY = std::min(minY, 0.0);
        maxY = std::max(maxY, 0.0);
    }
    SetDataRange(xAxis, minX, maxX);
    SetDataRange(yAxis, minY, maxY);

    double padX = widenForMarkers_ ? kMarkerSize / 2.0 + 1 : 0;
    const double padY = padX;
    if (padX > 0 || bars_) {
        // The room in pixels needs the axis rectangle as the new ranges lay
        // it out (their labels change its margins).
        updateLayout();
        if (bars_) {
            const double share = kBarShare * axisRect()->width() / static_cast<double>(points_.size());
            const int width = std::clamp(static_cast<int>(share), kMinBarWidth, kMaxBarWidth);
            bars_->setWidth(width);
            padX = std::max(padX, width / 2.0 + 1);
        }
        Widen(xAxis, axisRect()->width(), padX);
        Widen(yAxis, axisRect()->height(), padY);
    }
}

void TChartView::UpdateView()
{
    SyncSeries();
    if (viewDirty_) ApplyFullView();
}

void TChartView::ShowFullView()
{
    StopZoom();
    fullView_ = true;
    ApplyFullView();
    replot();
}

bool TChartView::IsFullView() const
{
    return fullView_;
}

void TChartView::ZoomTo(QPoint from, QPoint to)
{
    StopZoom();
    UpdateView();
    fullView_ = false;
    zoomFromX_ = xAxis->range();
    zoomFromY_ = yAxis->range();
    zoomToX_ = QCPRange(xAxis->pixelToCoord(from.x()), xAxis->pixelToCoord(to.x()));
    zoomToY_ = QCPRange(yAxis->pixelToCoord(to.y()), yAxis->pixelToCoord(from.y()));
    zoomStep_ = 0;
    zoomTimer_.start();
}

bool TChartView::IsZoomAnimating() const
{
    return zoomTimer_.isActive();
}

void TChartView::ZoomStep()
{
    ++zoomStep_;
    const double t = static_cast<double>(zoomStep_) / zoomSteps_;
    auto between = [t](const QCPRange& a, const QCPRange& b) {
        return QCPRange(a.lower + (b.lower - a.lower) * t, a.upper + (b.upper - a.upper) * t);
    };
    if (zoomStep_ >= zoomSteps_) {
        zoomTimer_.stop();
        xAxis->setRange(zoomToX_);
        yAxis->setRange(zoomToY_);
        replot();
        emit zoomFinished();
        return;
    }
    xAxis->setRange(between(zoomFromX_, zoomToX_));
    yAxis->setRange(between(zoomFromY_, zoomToY_));
    replot();
}

void TChartView::StopZoom()
{
    if (!zoomTimer_.isActive()) return;
    zoomTimer_.stop();
    xAxis->setRange(zoomToX_);
    yAxis->setRange(zoomToY_);
}

void TChartView::EndRectangle(const QRect& rect, QMouseEvent* /*event*/)
{
    // The rectangle runs from the press point (top left) to the release
    // point (bottom right), not normalised.
    const QPoint from = rect.topLeft();
    const QPoint to = rect.bottomRight();
    if (to.x() > from.x() && to.y() > from.y()) {
        ZoomTo(from, to);
    } else if (from == to && PointAt(from) >= 0) {
        clickedPoint_ = PointAt(from);
        clickFullView_.start();
    } else {
        ShowFullView();
    }
}

void TChartView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        Guarded([&] {
            StopZoom();
            UpdateView();
            panning_ = true;
            panStart_ = event->pos();
            panX_ = xAxis->range();
            panY_ = yAxis->range();
        });
        event->accept();
        return;
    }
    // Only the left button draws the zoom rectangle.
    if (event->button() == Qt::LeftButton && !panning_) {
        Guarded([&] { StopZoom(); });
        QCustomPlot::mousePressEvent(event);
    }
}

void TChartView::mouseMoveEvent(QMouseEvent* event)
{
    if (panning_) {
        Guarded([&] {
            const QRect area = axisRect()->rect();
            if (area.width() <= 0 || area.height() <= 0) return;
            // The values follow the mouse: moving right shows what lies left.
            const QPoint moved = event->pos() - panStart_;
            const double dx = -moved.x() * panX_.size() / area.width();
            const double dy = moved.y() * panY_.size() / area.height();
            xAxis->setRange(panX_.lower + dx, panX_.upper + dx);
            yAxis->setRange(panY_.lower + dy, panY_.upper + dy);
            if (!moved.isNull()) fullView_ = false;
            replot(rpQueuedReplot);
        });
        event->accept();
        return;
    }
    QCustomPlot::mouseMoveEvent(event);
    if (event->buttons() == Qt::NoButton) emit pointHovered(PointAt(event->position()), event->pos());
}

void TChartView::mouseReleaseEvent(QMouseEvent* event)
{
    if (panning_ && event->button() == Qt::RightButton) {
        panning_ = false;
        Guarded([this] { replot(); });
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) QCustomPlot::mouseReleaseEvent(event);
}

void TChartView::resizeEvent(QResizeEvent* event)
{
    Guarded([this] {
        ApplyMargins();
        if (fullView_) viewDirty_ = true;
    });
    if (isVisible()) {
        QCustomPlot::resizeEvent(event);
        return;
    }
    // A hidden chart (a page not shown) is laid out now and drawn when shown.
    setViewport(rect());
    Guarded([this] { Invalidate(); });
}

void TChartView::paintEvent(QPaintEvent* event)
{
    // Points added or a size changed since the last drawing: draw before
    // showing, so that the first frame already holds every point.
    if (replotPending_) Guarded([this] { replot(rpQueuedRefresh); });
    QCustomPlot::paintEvent(event);
}

void TChartView::ReplotAfterExport()
{
    replot();
}

QPixmap TChartView::Snapshot()
{
    UpdateView();
    const QPixmap pixmap = toPixmap(width(), height());
    ReplotAfterExport();
    return pixmap;
}

void TChartView::Print(QPagedPaintDevice& page)
{
    UpdateView();
    auto* printer = dynamic_cast<QPrinter*>(&page);
    const QPageLayout::Orientation former = page.pageLayout().orientation();
    const int w = width();
    const int h = height();
    try {
        page.setPageOrientation(QPageLayout::Landscape);
        // The whole sheet is the page: the margins are the 15 % below. (A
        // PDF writer's document title is set by whoever writes it.)
        if (printer) {
            printer->setFullPage(true);
            printer->setDocName(objectName());
        } else {
            page.setPageMargins(QMarginsF(0, 0, 0, 0));
        }
        QCPPainter painter;
        if (!painter.begin(&page)) PrintFailed(page);
        // The page less 15 % on each side, the chart keeping its proportions
        // and centred in it.
        const QRect sheet = painter.viewport();
        const QRectF area = QRectF(sheet).adjusted(sheet.width() * 0.15, sheet.height() * 0.15, -sheet.width() * 0.15,
                                                   -sheet.height() * 0.15);
        const double scale = std::min(area.width() / w, area.height() / h);
        const QSizeF size(w * scale, h * scale);
        const QRectF target(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
        painter.setViewport(target.toRect());
        painter.setWindow(0, 0, w, h);
        painter.setMode(QCPPainter::pmVectorized);
        toPainter(&painter, w, h);
        // A printer that failed while the page was drawn or sent says so
        // only in its state.
        if (!painter.end() ||
            (printer && (printer->printerState() == QPrinter::Error || printer->printerState() == QPrinter::Aborted)))
            PrintFailed(page);
    } catch (...) {
        if (printer) printer->abort();
        page.setPageOrientation(former);
        ReplotAfterExport();
        throw;
    }
    page.setPageOrientation(former);
    ReplotAfterExport();
}
