// SPDX-License-Identifier: GPL-3.0-or-later
// The paint engine of the metafile device: it turns what a QPainter draws
// into TMetafileOp entries in device pixels.
#pragma once

#include "metafile/MetafileRecording.h"

#include <QPaintEngine>
#include <QTransform>

class TMetafileEngine : public QPaintEngine {
public:
    /// Records into `recording`, which must outlive the engine. Each painting
    /// session (QPainter::begin) starts from an empty list.
    explicit TMetafileEngine(TMetafileRecording* recording);

    bool begin(QPaintDevice* device) override;
    bool end() override;
    Type type() const override;
    void updateState(const QPaintEngineState& paintState) override;

    void drawLines(const QLineF* lines, int lineCount) override;
    void drawLines(const QLine* lines, int lineCount) override;
    void drawRects(const QRectF* rects, int rectCount) override;
    void drawRects(const QRect* rects, int rectCount) override;
    void drawEllipse(const QRectF& rect) override;
    void drawEllipse(const QRect& rect) override;
    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override;
    void drawPolygon(const QPoint* points, int pointCount, PolygonDrawMode mode) override;
    void drawPoints(const QPointF* points, int pointCount) override;
    void drawPoints(const QPoint* points, int pointCount) override;
    void drawTextItem(const QPointF& p, const QTextItem& textItem) override;
    // Pictures are not part of what a metafile of ours holds: nothing is drawn.
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override;
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags flags) override;
    void drawTiledPixmap(const QRectF& r, const QPixmap& pixmap, const QPointF& s) override;

private:
    TMetafileOp NewOp(TMetafileOp::TKind kind) const;
    void AddShape(TMetafileOp::TKind kind, const QPolygonF& polygon);
    void AddPolyline(const QPolygonF& polygon);
    void AddRect(TMetafileOp::TKind kind, const QRectF& rect);
    QPoint Map(const QPointF& p) const;
    double Scale() const;

    TMetafileRecording* recording_;
    QTransform transform_;
    TMetafilePen pen_;
    TMetafileBrush brush_;
    bool clipped_ = false;
    QRect clip_;
};
