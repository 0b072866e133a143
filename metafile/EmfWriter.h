// SPDX-License-Identifier: GPL-3.0-or-later
// Enhanced metafile (EMF) encoding of a recorded drawing.
#pragma once

#include "metafile/MetafileWriter.h"

/// Writes an EMF in device pixels (MM_TEXT): the header (bounds in pixels,
/// frame in 0.01 mm, a reference device of the recording's resolution),
/// then the records. Shapes use the 16-bit records; text is UTF-16. "No
/// brush" is the stock NULL_BRUSH.
class TEmfWriter : public TMetafileWriter {
protected:
    void BeginFile(const TMetafileRecording& recording) override;
    QByteArray EndFile(int slotCount) override;
    void CreatePen(int slot, const TMetafilePen& pen) override;
    void CreateBrush(int slot, const TMetafileBrush& brush) override;
    void CreateFont(int slot, const TMetafileFont& font) override;
    void SelectObject(int slot) override;
    void DeleteObject(int slot) override;
    bool SelectStockNullBrush() override;
    void SetTextColor(QRgb color) override;
    void SetTextAlignBaseline() override;
    void SetBkModeTransparent() override;
    void SaveDC() override;
    void IntersectClipRect(const QRect& box) override;
    void RestoreDC() override;
    qsizetype MaxPoints() const override;
    void Polyline(const QList<QPoint>& points) override;
    void Polygon(const QList<QPoint>& points) override;
    void PolyPolygon(const QList<QList<QPoint>>& polygons) override;
    void Rectangle(const QRect& box) override;
    void Ellipse(const QRect& box) override;
    void TextOut(const TMetafileOp& op) override;

private:
    void Begin(int type);
    void End();
    void Put(const QRect& box);
    void PutInclusive(const QRect& box);
    void Points(int type, const QList<QPoint>& points);
    void PutBounds(const QList<QPoint>& points);
    void Value(int type, quint32 value);

    QByteArray out_;
    qsizetype recordStart_ = 0;
    quint32 recordCount_ = 0;
    int dotsPerInch_ = 96;
};
