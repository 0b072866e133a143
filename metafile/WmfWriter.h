// SPDX-License-Identifier: GPL-3.0-or-later
// Placeable Windows metafile (WMF) encoding of a recorded drawing.
#pragma once

#include "metafile/MetafileWriter.h"

/// Writes a placeable WMF: the 22-byte placeable header (bounding box in
/// pixels, units per inch = the recording's resolution, checksum), the
/// standard header, an anisotropic mapping of the picture's pixels, then the
/// records. Coordinates are 16-bit, and so are point counts: a polyline or
/// a polygon of more than 32,767 points is split. Text is in Windows-1252,
/// with '?' for characters it cannot hold.
class TWmfWriter : public TMetafileWriter {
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
    void Begin(int function);
    void End();
    void Box(int function, const QRect& box);
    void Points(int function, const QList<QPoint>& points, qsizetype from, qsizetype count);

    QByteArray out_;
    qsizetype recordStart_ = 0;
    quint32 largestRecord_ = 0;
};
