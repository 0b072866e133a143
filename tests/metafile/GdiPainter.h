// SPDX-License-Identifier: GPL-3.0-or-later
// The pixels the Windows GDI paints for the records of a metafile, by the
// GDI's own rules rather than by the writer's: Rectangle and Ellipse leave
// out the right and bottom edge of their box, and one more pixel with a null
// pen; a polygon's fill leaves out its right and bottom edges and its pen
// covers every pixel its sides pass through; a polyline leaves out its last
// point. Only what the tests draw is covered: rectangles, and polylines and
// polygons whose sides are horizontal or vertical, on a one-pixel pen.
// Ellipses are reported by the box of pixels they cover.
#pragma once

#include "MetafileReader.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

class TGdiPainter {
public:
    TGdiPainter(QSize size, QRgb background) : Image(size, QImage::Format_RGB32) { Image.fill(background); }

    QImage Image;
    QList<QRect> EllipseBoxes; // pixels covered, inclusive
    QStringList Unsupported;

    void Paint(const QList<TMetafileReader::TDrawn>& drawn)
    {
        for (const TMetafileReader::TDrawn& d : drawn) {
            clip_ = d.Clipped ? QRect(d.Clip.x(), d.Clip.y(), d.Clip.width(), d.Clip.height())
                              : QRect(QPoint(0, 0), Image.size());
            const bool pen = (d.Pen.Style & 0xF) != 5;
            const QRgb penColor = Rgb(d.Pen.Color), brushColor = Rgb(d.Brush.Color);
            if (pen && d.Pen.Width > 1) Unsupported << "wide pen";
            switch (d.Kind) {
            case TMetafileReader::TKind::Rectangle: {
                // Box: left, top, right - left, bottom - top; right and bottom excluded.
                const int l = d.Box.x(), t = d.Box.y(), r = d.Box.x() + d.Box.width(), b = d.Box.y() + d.Box.height();
                if (!pen) {
                    if (d.Brush.Solid) Fill(QRect(QPoint(l, t), QPoint(r - 2, b - 2)), brushColor);
                    break;
                }
                if (d.Brush.Solid) Fill(QRect(QPoint(l + 1, t + 1), QPoint(r - 2, b - 2)), brushColor);
                Fill(QRect(QPoint(l, t), QPoint(r - 1, t)), penColor);
                Fill(QRect(QPoint(l, b - 1), QPoint(r - 1, b - 1)), penColor);
                Fill(QRect(QPoint(l, t), QPoint(l, b - 1)), penColor);
                Fill(QRect(QPoint(r - 1, t), QPoint(r - 1, b - 1)), penColor);
                break;
            }
            case TMetafileReader::TKind::Ellipse: {
                const int shrink = pen ? 1 : 2;
                EllipseBoxes << QRect(QPoint(d.Box.x(), d.Box.y()),
                                      QPoint(d.Box.x() + d.Box.width() - shrink, d.Box.y() + d.Box.height() - shrink));
                break;
            }
            case TMetafileReader::TKind::Polygon:
                if (!d.Pieces.isEmpty()) {
                    Unsupported << "polypolygon";
                    break;
                }
                if (d.Brush.Solid) FillRectilinear(d.Points, brushColor);
                if (pen) Lines(d.Points, true, penColor);
                break;
            case TMetafileReader::TKind::Polyline:
                Lines(d.Points, d.Points.size() > 2 && d.Points.front() == d.Points.back(), penColor);
                break;
            case TMetafileReader::TKind::Text: Unsupported << "text"; break;
            }
        }
    }

private:
    QRect clip_;

    static QRgb Rgb(quint32 colorRef) { return qRgb(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF); }

    void Fill(const QRect& r, QRgb color)
    {
        const QRect area = r.intersected(clip_).intersected(Image.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) Image.setPixel(x, y, color);
    }

    // Each side from its first point up to, not including, its last; a
    // closed figure has its last point drawn as the first point of its first
    // side.
    void Lines(const QList<QPoint>& points, bool closed, QRgb color)
    {
        for (qsizetype i = 0; i + 1 < points.size(); ++i) {
            const QPoint a = points[i], b = points[i + 1];
            if (a.x() != b.x() && a.y() != b.y()) {
                Unsupported << "slanted line";
                continue;
            }
            const QPoint step((b.x() > a.x()) - (b.x() < a.x()), (b.y() > a.y()) - (b.y() < a.y()));
            for (QPoint p = a; p != b; p += step) Fill(QRect(p, p), color);
        }
        if (closed && !points.isEmpty() && points.front() != points.back()) {
            QList<QPoint> closing{points.back(), points.front()};
            Lines(closing, false, color);
        }
    }

    // The fill of a polygon with horizontal and vertical sides: the pixels
    // whose centre lies inside (alternate rule).
    void FillRectilinear(const QList<QPoint>& points, QRgb color)
    {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        path.addPolygon(QPolygonF(QPolygon(points)));
        const QRectF bounds = path.boundingRect();
        for (int y = int(bounds.top()); y < int(bounds.bottom()) + 1; ++y)
            for (int x = int(bounds.left()); x < int(bounds.right()) + 1; ++x)
                if (path.contains(QPointF(x + 0.5, y + 0.5))) Fill(QRect(x, y, 1, 1), color);
    }
};
