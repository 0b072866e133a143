// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/MetafileWriter.h"

#include <algorithm>

// How objects are managed.
// - One pen, one brush and one font are selected at a time. A new object is
//   created only when no live object has the wanted value; the object it
//   replaces is deleted as soon as no DC state holds it any more.
// - A clipping rectangle is set between SaveDC and RestoreDC. The objects
//   selected at SaveDC come back with RestoreDC, so they stay alive (counted
//   in Refs) until that restore has happened and they are replaced.
// - After RestoreDC the writer does not rely on what the reader has selected:
//   the next drawing selects its objects and text attributes again.
// - "No brush" is the stock null brush where the format has one (EMF): some
//   readers take a brush created with the null style for a white one. It is
//   selected like any object and never deleted.
// So at most two states of three objects, plus one being replaced, are alive
// at once, however long the drawing.

TMetafileWriter::~TMetafileWriter() = default;

void TMetafileWriter::Put16(QByteArray& out, int value)
{
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
    out.append(bytes, 2);
}

void TMetafileWriter::Put32(QByteArray& out, quint32 value)
{
    const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                           static_cast<char>((value >> 16) & 0xFF), static_cast<char>((value >> 24) & 0xFF)};
    out.append(bytes, 4);
}

void TMetafileWriter::Set16(QByteArray& out, qsizetype at, int value)
{
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void TMetafileWriter::Set32(QByteArray& out, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

quint32 TMetafileWriter::ColorRef(QRgb color)
{
    return static_cast<quint32>(qRed(color)) | static_cast<quint32>(qGreen(color)) << 8 |
           static_cast<quint32>(qBlue(color)) << 16;
}

quint32 TMetafileWriter::PenStyle(const TMetafilePen& pen)
{
    switch (pen.Style) {
    case TMetafilePen::TStyle::None: return 5;
    case TMetafilePen::TStyle::Dash: return 1;
    case TMetafilePen::TStyle::Dot: return 2;
    case TMetafilePen::TStyle::DashDot: return 3;
    case TMetafilePen::TStyle::DashDotDot: return 4;
    default: return 0;
    }
}

quint32 TMetafileWriter::PenEnds(const TMetafilePen& pen)
{
    quint32 bits = 0;
    if (pen.Cap == TMetafilePen::TCap::Square)
        bits |= 0x0100;
    else if (pen.Cap == TMetafilePen::TCap::Flat)
        bits |= 0x0200;
    if (pen.Join == TMetafilePen::TJoin::Bevel)
        bits |= 0x1000;
    else if (pen.Join == TMetafilePen::TJoin::Miter)
        bits |= 0x2000;
    return bits;
}

bool TMetafileWriter::TObject::Same(const TObject& other) const
{
    if (Kind != other.Kind) return false;
    switch (Kind) {
    case KPen: return Pen == other.Pen;
    case KBrush: return Brush == other.Brush;
    default: return Font == other.Font;
    }
}

void TMetafileWriter::Reset()
{
    objects_.clear();
    current_.fill(-1);
    saved_.fill(-1);
    selectionSure_.fill(false);
    saving_ = false;
    textAttributesSure_ = false;
    textColorSure_ = false;
    slotCount_ = 0;
}

void TMetafileWriter::Use(const TObject& wanted)
{
    int& selected = current_[wanted.Kind];
    if (wanted.Kind == KBrush && !wanted.Brush.Solid) {
        if (selected == StockNullBrush && selectionSure_[KBrush]) return;
        if (SelectStockNullBrush()) {
            selectionSure_[KBrush] = true;
            const int old = selected;
            selected = StockNullBrush;
            if (old >= 0) Release(old);
            return;
        }
    }
    if (selected >= 0 && selectionSure_[wanted.Kind] && objects_[selected].Same(wanted)) return;
    int slot = -1;
    for (std::size_t i = 0; i < objects_.size() && slot < 0; ++i)
        if (objects_[i].Live && objects_[i].Same(wanted)) slot = static_cast<int>(i);
    if (slot < 0) {
        while (slot + 1 < static_cast<int>(objects_.size()) && objects_[slot + 1].Live) ++slot;
        ++slot;
        if (slot == static_cast<int>(objects_.size())) objects_.emplace_back();
        objects_[slot] = wanted;
        objects_[slot].Live = true;
        objects_[slot].Refs = 0;
        slotCount_ = std::max(slotCount_, slot + 1);
        switch (wanted.Kind) {
        case KPen: CreatePen(slot, wanted.Pen); break;
        case KBrush: CreateBrush(slot, wanted.Brush); break;
        default: CreateFont(slot, wanted.Font); break;
        }
    }
    SelectObject(slot);
    selectionSure_[wanted.Kind] = true;
    if (slot != selected) {
        ++objects_[slot].Refs;
        const int old = selected;
        selected = slot;
        if (old >= 0) Release(old);
    }
}

void TMetafileWriter::Release(int slot)
{
    if (--objects_[slot].Refs > 0) return;
    DeleteObject(slot);
    objects_[slot].Live = false;
}

void TMetafileWriter::Save()
{
    SaveDC();
    saving_ = true;
    saved_ = current_;
    for (int slot : saved_)
        if (slot >= 0) ++objects_[slot].Refs;
}

void TMetafileWriter::Restore()
{
    RestoreDC();
    saving_ = false;
    // The reader has the saved objects selected again: what the clipped part
    // selected is free now.
    for (int slot : current_)
        if (slot >= 0) Release(slot);
    current_ = saved_;
    saved_.fill(-1);
    selectionSure_.fill(false);
    textAttributesSure_ = false;
    textColorSure_ = false;
}

// A polygon with more points than a record holds. Its inside is filled as a
// fan of pieces that all start at its first point, filled together with the
// alternate rule: each line between two pieces belongs to both, so it cancels
// out and the pieces fill exactly what the whole polygon fills. The outline
// follows as a closed polyline, which a format may split freely.
void TMetafileWriter::DrawLongPolygon(const TMetafileOp& op)
{
    const QList<QPoint>& points = op.Points;
    TObject wanted;
    if (op.Brush.Solid) {
        wanted.Kind = KPen;
        wanted.Pen = op.Pen;
        wanted.Pen.Style = TMetafilePen::TStyle::None;
        Use(wanted);
        wanted.Kind = KBrush;
        wanted.Brush = op.Brush;
        Use(wanted);
        // Each piece: the first point, then up to MaxPoints() - 1 points that
        // follow each other; the next piece starts again at its last one.
        const qsizetype run = MaxPoints() - 1;
        QList<QList<QPoint>> pieces;
        for (qsizetype from = 1; from + 1 < points.size(); from += run - 1) {
            QList<QPoint> piece{points.front()};
            piece += points.mid(from, std::min(run, points.size() - from));
            pieces.append(std::move(piece));
        }
        PolyPolygon(pieces);
    }
    if (op.Pen.Style != TMetafilePen::TStyle::None) {
        wanted.Kind = KPen;
        wanted.Pen = op.Pen;
        Use(wanted);
        QList<QPoint> outline = points;
        outline.append(points.front());
        Polyline(outline);
    }
}

QByteArray TMetafileWriter::Write(const TMetafileRecording& recording)
{
    Reset();
    BeginFile(recording);
    SetBkModeTransparent();
    SetTextAlignBaseline();
    textAttributesSure_ = true;
    for (const TMetafileOp& op : recording.Ops) {
        if (op.Clipped != saving_ || (op.Clipped && op.Clip != clip_)) {
            if (saving_) Restore();
            if (op.Clipped) {
                Save();
                IntersectClipRect(op.Clip);
                clip_ = op.Clip;
            }
        }
        TObject wanted;
        if (op.Kind == TMetafileOp::TKind::Text) {
            wanted.Kind = KFont;
            wanted.Font = op.Font;
            Use(wanted);
            if (!textAttributesSure_) {
                SetBkModeTransparent();
                SetTextAlignBaseline();
                textAttributesSure_ = true;
            }
            if (!textColorSure_ || textColor_ != op.TextColor) {
                SetTextColor(op.TextColor);
                textColor_ = op.TextColor;
                textColorSure_ = true;
            }
            TextOut(op);
            continue;
        }
        if (op.Kind == TMetafileOp::TKind::Polygon && op.Points.size() > MaxPoints()) {
            DrawLongPolygon(op);
            continue;
        }
        wanted.Kind = KPen;
        wanted.Pen = op.Pen;
        Use(wanted);
        if (op.Kind != TMetafileOp::TKind::Polyline) {
            wanted.Kind = KBrush;
            wanted.Brush = op.Brush;
            Use(wanted);
        }
        switch (op.Kind) {
        case TMetafileOp::TKind::Polyline: Polyline(op.Points); break;
        case TMetafileOp::TKind::Polygon: Polygon(op.Points); break;
        case TMetafileOp::TKind::Rectangle: Rectangle(op.Box); break;
        default: Ellipse(op.Box); break;
        }
    }
    if (saving_) Restore();
    for (std::size_t slot = 0; slot < objects_.size(); ++slot) {
        if (!objects_[slot].Live) continue;
        DeleteObject(static_cast<int>(slot));
        objects_[slot].Live = false;
    }
    return EndFile(slotCount_);
}
