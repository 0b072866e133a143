// SPDX-License-Identifier: GPL-3.0-or-later
// What the WMF and EMF writers share: turning the recorded operations into a
// sequence of GDI calls (create, select and delete objects, save and restore
// the clipping state, set text attributes, draw). A format only says how
// each call is encoded.
#pragma once

#include "metafile/MetafileRecording.h"

#include <QByteArray>

#include <array>
#include <vector>

class TMetafileWriter {
public:
    virtual ~TMetafileWriter();

    /// Serializes `recording` as a complete file.
    QByteArray Write(const TMetafileRecording& recording);

protected:
    // The file around the records. EndFile gets the number of object slots
    // that were ever in use at the same time.
    virtual void BeginFile(const TMetafileRecording& recording) = 0;
    virtual QByteArray EndFile(int slotCount) = 0;

    // Objects live in slots counted from 0; a new object takes the lowest
    // free slot (the WMF rule; EMF handles are slot + 1).
    virtual void CreatePen(int slot, const TMetafilePen& pen) = 0;
    virtual void CreateBrush(int slot, const TMetafileBrush& brush) = 0;
    virtual void CreateFont(int slot, const TMetafileFont& font) = 0;
    virtual void SelectObject(int slot) = 0;
    virtual void DeleteObject(int slot) = 0;
    // "No brush" as the format best says it: a stock object where the format
    // has one (returns true), otherwise nothing is written (returns false)
    // and a brush of the null style is created in a slot instead.
    virtual bool SelectStockNullBrush() = 0;

    virtual void SetTextColor(QRgb color) = 0;
    // Text is placed by the left end of its baseline.
    virtual void SetTextAlignBaseline() = 0;
    virtual void SetBkModeTransparent() = 0;
    virtual void SaveDC() = 0;
    virtual void IntersectClipRect(const QRect& box) = 0;
    // Back to the state of the last SaveDC.
    virtual void RestoreDC() = 0;

    // At most MaxPoints() points per call (the count of a record).
    virtual qsizetype MaxPoints() const = 0;
    virtual void Polyline(const QList<QPoint>& points) = 0;
    virtual void Polygon(const QList<QPoint>& points) = 0;
    // Several closed polygons filled together, alternate fill.
    virtual void PolyPolygon(const QList<QList<QPoint>>& polygons) = 0;
    virtual void Rectangle(const QRect& box) = 0;
    virtual void Ellipse(const QRect& box) = 0;
    virtual void TextOut(const TMetafileOp& op) = 0;

    // Little-endian encoding.
    static void Put16(QByteArray& out, int value);
    static void Put32(QByteArray& out, quint32 value);
    static void Set16(QByteArray& out, qsizetype at, int value);
    static void Set32(QByteArray& out, qsizetype at, quint32 value);
    // 0x00BBGGRR.
    static quint32 ColorRef(QRgb color);
    // PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT or PS_NULL.
    static quint32 PenStyle(const TMetafilePen& pen);
    // PS_ENDCAP_* and PS_JOIN_* bits, for pens wider than one pixel.
    static quint32 PenEnds(const TMetafilePen& pen);

private:
    enum TKind { KPen, KBrush, KFont, KKinds };
    struct TObject {
        TKind Kind = KPen;
        TMetafilePen Pen;
        TMetafileBrush Brush;
        TMetafileFont Font;
        int Refs = 0; // DC states (current and saved) that hold it selected
        bool Live = false;
        bool Same(const TObject& other) const;
    };
    using TSelection = std::array<int, KKinds>; // slot per kind, -1 = none, StockNullBrush

    // A slot value for the stock null brush, which is never deleted.
    static constexpr int StockNullBrush = -2;

    void Reset();
    void Use(const TObject& wanted);
    void DrawPolyline(const QList<QPoint>& points);
    void DrawLongPolygon(const TMetafileOp& op);
    void Release(int slot);
    void Save();
    void Restore();

    std::vector<TObject> objects_;
    TSelection current_{};
    TSelection saved_{};
    // Whether the reader is sure to have current_ selected; false after a
    // restore, so that the next use selects again.
    std::array<bool, KKinds> selectionSure_{};
    bool saving_ = false;
    QRect clip_;
    bool textAttributesSure_ = false;
    bool textColorSure_ = false;
    QRgb textColor_ = 0;
    int slotCount_ = 0;
};
