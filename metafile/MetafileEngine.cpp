// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/MetafileEngine.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Metafile coordinates are 16-bit: a coordinate beyond is pulled back to the
// edge of that range, and a coordinate that is not a number becomes 0.
int ToDevice(double v)
{
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, -32768.0, 32767.0)));
}

// The colour a brush stands for: its own, or a gradient's first stop.
QColor BrushColor(const QBrush& brush)
{
    if (const QGradient* g = brush.gradient(); g && !g->stops().isEmpty()) return g->stops().constFirst().second;
    return brush.color();
}

TMetafilePen::TStyle PenStyle(Qt::PenStyle style)
{
    switch (style) {
    case Qt::NoPen: return TMetafilePen::TStyle::None;
    case Qt::DashLine:
    case Qt::CustomDashLine: return TMetafilePen::TStyle::Dash;
    case Qt::DotLine: return TMetafilePen::TStyle::Dot;
    case Qt::DashDotLine: return TMetafilePen::TStyle::DashDot;
    case Qt::DashDotDotLine: return TMetafilePen::TStyle::DashDotDot;
    default: return TMetafilePen::TStyle::Solid;
    }
}

// `scale` is how much the world transform enlarges lengths; it widens
// geometric pens and leaves cosmetic ones (width 0 included) alone.
TMetafilePen ToPen(const QPen& pen, double scale)
{
    TMetafilePen result;
    const QColor color = BrushColor(pen.brush());
    result.Color = color.rgb();
    result.Style = PenStyle(pen.style());
    if (pen.brush().style() == Qt::NoBrush || color.alpha() == 0) result.Style = TMetafilePen::TStyle::None;
    const double width = pen.isCosmetic() ? pen.widthF() : pen.widthF() * scale;
    result.Width = std::max(1, ToDevice(width));
    switch (pen.capStyle()) {
    case Qt::FlatCap: result.Cap = TMetafilePen::TCap::Flat; break;
    case Qt::RoundCap: result.Cap = TMetafilePen::TCap::Round; break;
    default: result.Cap = TMetafilePen::TCap::Square; break;
    }
    switch (pen.joinStyle()) {
    case Qt::RoundJoin: result.Join = TMetafilePen::TJoin::Round; break;
    case Qt::BevelJoin: result.Join = TMetafilePen::TJoin::Bevel; break;
    default: result.Join = TMetafilePen::TJoin::Miter; break;
    }
    return result;
}

// Patterns and gradients are approximated by their colour; a fully
// transparent brush draws nothing.
TMetafileBrush ToBrush(const QBrush& brush)
{
    const QColor color = BrushColor(brush);
    return {brush.style() != Qt::NoBrush && color.alpha() != 0, color.rgb()};
}

QRect ToBox(const QRectF& r)
{
    const QRectF n = r.normalized();
    const int left = ToDevice(n.left()), top = ToDevice(n.top());
    return QRect(left, top, ToDevice(n.right()) - left, ToDevice(n.bottom()) - top);
}

} // namespace

TMetafileEngine::TMetafileEngine(TMetafileRecording* recording) : QPaintEngine(AllFeatures), recording_(recording) { }

bool TMetafileEngine::begin(QPaintDevice*)
{
    recording_->Ops.clear();
    transform_.reset();
    pen_ = TMetafilePen();
    brush_ = TMetafileBrush();
    clipped_ = false;
    clip_ = QRect();
    return true;
}

bool TMetafileEngine::end()
{
    return true;
}

QPaintEngine::Type TMetafileEngine::type() const
{
    return User;
}

double TMetafileEngine::Scale() const
{
    return std::sqrt(std::abs(transform_.determinant()));
}

QPoint TMetafileEngine::Map(const QPointF& p) const
{
    const QPointF d = transform_.map(p);
    return QPoint(ToDevice(d.x()), ToDevice(d.y()));
}

void TMetafileEngine::updateState(const QPaintEngineState& paintState)
{
    const DirtyFlags flags = paintState.state();
    if (flags & DirtyTransform) transform_ = paintState.transform();
    if (flags & (DirtyPen | DirtyTransform)) pen_ = ToPen(paintState.pen(), Scale());
    if (flags & DirtyBrush) brush_ = ToBrush(paintState.brush());
    if (flags & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled)) {
        // The painter gives the clip's bounding rectangle in logical
        // coordinates; the full transform takes it to device pixels.
        const QPainter* p = painter();
        clipped_ = p && p->hasClipping();
        clip_ = clipped_ ? ToBox(paintState.transform().mapRect(p->clipBoundingRect())) : QRect();
    }
}

TMetafileOp TMetafileEngine::NewOp(TMetafileOp::TKind kind) const
{
    TMetafileOp op;
    op.Kind = kind;
    op.Pen = pen_;
    op.Brush = brush_;
    op.Clipped = clipped_;
    op.Clip = clip_;
    return op;
}

void TMetafileEngine::AddShape(TMetafileOp::TKind kind, const QPolygonF& polygon)
{
    if (polygon.isEmpty()) return;
    if (kind == TMetafileOp::TKind::Polygon && !brush_.Solid && pen_.Style == TMetafilePen::TStyle::None) return;
    TMetafileOp op = NewOp(kind);
    op.Points.reserve(polygon.size());
    for (const QPointF& p : polygon) op.Points.append(Map(p));
    recording_->Ops.append(std::move(op));
}

void TMetafileEngine::AddPolyline(const QPolygonF& polygon)
{
    if (pen_.Style == TMetafilePen::TStyle::None || polygon.size() < 2) return;
    AddShape(TMetafileOp::TKind::Polyline, polygon);
}

// Qt and the GDI count the edges of a box differently. Qt's drawRect(x, y,
// w, h) covers the pixels x to x + w with a one-pixel pen, and x to x + w - 1
// without a pen. The GDI's Rectangle(left, right) and Ellipse leave out the
// right edge: with a pen they cover left to right - 1, with a null pen one
// pixel less, left to right - 2. Both cases meet with right = x + w + 1 (the
// same for the bottom), so boxes grow by one pixel here.
//
// A rectangle with a pen is written as the polygon (or, without a brush, the
// closed polyline) through its corners instead: the GDI draws that over the
// same pixels as Qt, and the readers that draw a Rectangle record's outline
// through its right and bottom coordinates (as a path, not as the GDI does)
// draw the polygon right too. Without a pen a Rectangle record fills the box
// alike in the GDI and in those readers.
//
// Rectangles and ellipses keep their records while the transform only moves
// and scales; turned, they become polygons.
void TMetafileEngine::AddRect(TMetafileOp::TKind kind, const QRectF& rect)
{
    const bool pen = pen_.Style != TMetafilePen::TStyle::None;
    if (!brush_.Solid && !pen) return;
    if (kind == TMetafileOp::TKind::Rectangle && pen) {
        const QPolygonF corners(rect);
        if (brush_.Solid)
            AddShape(TMetafileOp::TKind::Polygon, corners);
        else
            AddPolyline(corners);
    } else if (transform_.type() <= QTransform::TxScale) {
        TMetafileOp op = NewOp(kind);
        op.Box = ToBox(transform_.mapRect(rect)).adjusted(0, 0, 1, 1);
        recording_->Ops.append(std::move(op));
    } else if (kind == TMetafileOp::TKind::Rectangle) {
        AddShape(TMetafileOp::TKind::Polygon, QPolygonF(rect));
    } else {
        QPainterPath path;
        path.addEllipse(rect);
        AddShape(TMetafileOp::TKind::Polygon, path.toFillPolygon());
    }
}

void TMetafileEngine::drawLines(const QLineF* lines, int lineCount)
{
    for (int i = 0; i < lineCount; ++i) AddPolyline(QPolygonF({lines[i].p1(), lines[i].p2()}));
}

void TMetafileEngine::drawLines(const QLine* lines, int lineCount)
{
    for (int i = 0; i < lineCount; ++i) AddPolyline(QPolygonF({QPointF(lines[i].p1()), QPointF(lines[i].p2())}));
}

void TMetafileEngine::drawRects(const QRectF* rects, int rectCount)
{
    for (int i = 0; i < rectCount; ++i) AddRect(TMetafileOp::TKind::Rectangle, rects[i]);
}

void TMetafileEngine::drawRects(const QRect* rects, int rectCount)
{
    for (int i = 0; i < rectCount; ++i) AddRect(TMetafileOp::TKind::Rectangle, QRectF(rects[i]));
}

void TMetafileEngine::drawEllipse(const QRectF& rect)
{
    AddRect(TMetafileOp::TKind::Ellipse, rect);
}

void TMetafileEngine::drawEllipse(const QRect& rect)
{
    AddRect(TMetafileOp::TKind::Ellipse, QRectF(rect));
}

// A path is filled as polygons without outline, then outlined subpath by
// subpath.
void TMetafileEngine::drawPath(const QPainterPath& path)
{
    if (brush_.Solid) {
        const TMetafilePen pen = pen_;
        pen_.Style = TMetafilePen::TStyle::None;
        for (const QPolygonF& polygon : path.toFillPolygons()) AddShape(TMetafileOp::TKind::Polygon, polygon);
        pen_ = pen;
    }
    for (const QPolygonF& polygon : path.toSubpathPolygons()) AddPolyline(polygon);
}

void TMetafileEngine::drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode)
{
    const QPolygonF polygon(QList<QPointF>(points, points + pointCount));
    if (mode == PolylineMode)
        AddPolyline(polygon);
    else
        AddShape(TMetafileOp::TKind::Polygon, polygon);
}

void TMetafileEngine::drawPolygon(const QPoint* points, int pointCount, PolygonDrawMode mode)
{
    QPolygonF polygon;
    polygon.reserve(pointCount);
    for (int i = 0; i < pointCount; ++i) polygon.append(QPointF(points[i]));
    if (mode == PolylineMode)
        AddPolyline(polygon);
    else
        AddShape(TMetafileOp::TKind::Polygon, polygon);
}

// A point is a one-pixel line.
void TMetafileEngine::drawPoints(const QPointF* points, int pointCount)
{
    if (pen_.Style == TMetafilePen::TStyle::None) return;
    for (int i = 0; i < pointCount; ++i) {
        TMetafileOp op = NewOp(TMetafileOp::TKind::Polyline);
        const QPoint d = Map(points[i]);
        op.Points = {d, d + QPoint(1, 0)};
        recording_->Ops.append(std::move(op));
    }
}

void TMetafileEngine::drawPoints(const QPoint* points, int pointCount)
{
    for (int i = 0; i < pointCount; ++i) {
        const QPointF p(points[i]);
        drawPoints(&p, 1);
    }
}

// Text keeps its baseline origin; the font carries the character height in
// device pixels and the baseline's angle, both taken from the transform.
void TMetafileEngine::drawTextItem(const QPointF& p, const QTextItem& textItem)
{
    const QString text = textItem.text();
    if (text.isEmpty() || pen_.Style == TMetafilePen::TStyle::None) return;
    TMetafileOp op = NewOp(TMetafileOp::TKind::Text);
    op.Text = text;
    op.TextColor = pen_.Color;
    op.Origin = Map(p);
    const QFont font = textItem.font();
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * recording_->DotsPerInch / 72.0;
    op.Font.Family = font.family();
    op.Font.Height = std::max(1, ToDevice(pixels * Scale()));
    const QPointF baseline = transform_.map(QPointF(1, 0)) - transform_.map(QPointF(0, 0));
    const double degrees = std::atan2(-baseline.y(), baseline.x()) * 180.0 / std::numbers::pi;
    op.Font.Escapement = (static_cast<int>(std::lround(degrees * 10.0)) + 3600) % 3600;
    op.Font.Weight = std::clamp(static_cast<int>(font.weight()), 100, 900);
    op.Font.Italic = font.italic();
    op.Font.Underline = font.underline();
    op.Font.StrikeOut = font.strikeOut();
    const QRectF local(p.x(), p.y() - textItem.ascent(), textItem.width(), textItem.ascent() + textItem.descent());
    op.Box = ToBox(transform_.mapRect(local));
    recording_->Ops.append(std::move(op));
}

void TMetafileEngine::drawPixmap(const QRectF&, const QPixmap&, const QRectF&) { }

void TMetafileEngine::drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) { }

void TMetafileEngine::drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) { }
