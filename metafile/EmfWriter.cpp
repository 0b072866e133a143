// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/EmfWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Record types.
enum : int {
    EMR_HEADER = 1,
    EMR_EOF = 14,
    EMR_SETBKMODE = 18,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYPOLYGON16 = 91,
    EMR_EXTCREATEPEN = 95,
};

constexpr qsizetype HeaderSize = 108;
constexpr int TRANSPARENT = 1;
constexpr int TA_BASELINE = 24;
constexpr int BS_SOLID = 0, BS_NULL = 1;
constexpr int DEFAULT_CHARSET = 1;
constexpr int GM_COMPATIBLE = 1;
constexpr quint32 PS_GEOMETRIC = 0x00010000;
// Stock objects are selected by their number with the top bit set.
constexpr quint32 NULL_BRUSH = 0x80000005;
// The reference device: 20 x 15 inches at the recording's resolution, so that
// its sizes in pixels, millimetres and micrometres are exact multiples.
constexpr int ReferenceInchesX = 20, ReferenceInchesY = 15;

// "Vantrel", NUL, "graphique", NUL, NUL.
constexpr char16_t Description[] = u"Vantrel\0graphique\0";
constexpr int DescriptionLength = sizeof(Description) / sizeof(char16_t); // both NULs at the end included

qint16 Coord(int v)
{
    return static_cast<qint16>(std::clamp(v, -32768, 32767));
}

quint32 FloatBits(float f)
{
    quint32 bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

} // namespace

void TEmfWriter::Begin(int type)
{
    recordStart_ = out_.size();
    Put32(out_, static_cast<quint32>(type));
    Put32(out_, 0);
}

void TEmfWriter::End()
{
    while (out_.size() % 4) out_.append('\0');
    Set32(out_, recordStart_ + 4, static_cast<quint32>(out_.size() - recordStart_));
    ++recordCount_;
}

void TEmfWriter::Put(const QRect& box)
{
    Put32(out_, static_cast<quint32>(box.x()));
    Put32(out_, static_cast<quint32>(box.y()));
    Put32(out_, static_cast<quint32>(box.x() + box.width()));
    Put32(out_, static_cast<quint32>(box.y() + box.height()));
}

// Bounds are inclusive: the last pixel column and row are part of them.
void TEmfWriter::PutInclusive(const QRect& box)
{
    Put32(out_, static_cast<quint32>(box.x()));
    Put32(out_, static_cast<quint32>(box.y()));
    Put32(out_, static_cast<quint32>(box.x() + box.width() - 1));
    Put32(out_, static_cast<quint32>(box.y() + box.height() - 1));
}

void TEmfWriter::Value(int type, quint32 value)
{
    Begin(type);
    Put32(out_, value);
    End();
}

void TEmfWriter::BeginFile(const TMetafileRecording& recording)
{
    out_.clear();
    out_.reserve(4096 + recording.Ops.size() * 40);
    recordCount_ = 0;
    dotsPerInch_ = recording.DotsPerInch;
    const int width = recording.Size.width(), height = recording.Size.height();
    const auto hundredthsOfMm = [this](int pixels) {
        return static_cast<int>(std::lround(pixels * 2540.0 / dotsPerInch_));
    };
    Begin(EMR_HEADER);
    PutInclusive(QRect(0, 0, width, height));
    PutInclusive(QRect(0, 0, hundredthsOfMm(width), hundredthsOfMm(height)));
    Put32(out_, 0x464D4520); // " EMF"
    Put32(out_, 0x10000);    // version
    Put32(out_, 0);          // file size in bytes, set at the end
    Put32(out_, 0);          // record count, set at the end
    Put16(out_, 0);          // handle count, set at the end
    Put16(out_, 0);
    Put32(out_, DescriptionLength);
    Put32(out_, HeaderSize);
    Put32(out_, 0); // palette entries
    Put32(out_, static_cast<quint32>(dotsPerInch_ * ReferenceInchesX));
    Put32(out_, static_cast<quint32>(dotsPerInch_ * ReferenceInchesY));
    Put32(out_, static_cast<quint32>(std::lround(ReferenceInchesX * 25.4)));
    Put32(out_, static_cast<quint32>(std::lround(ReferenceInchesY * 25.4)));
    Put32(out_, 0); // pixel format size
    Put32(out_, 0); // pixel format offset
    Put32(out_, 0); // no OpenGL records
    Put32(out_, static_cast<quint32>(std::lround(ReferenceInchesX * 25400.0)));
    Put32(out_, static_cast<quint32>(std::lround(ReferenceInchesY * 25400.0)));
    for (char16_t c : Description) Put16(out_, c);
    End();
}

QByteArray TEmfWriter::EndFile(int slotCount)
{
    Begin(EMR_EOF);
    Put32(out_, 0);  // palette entries
    Put32(out_, 16); // palette offset
    Put32(out_, 20); // size of this record, again
    End();
    Set32(out_, 48, static_cast<quint32>(out_.size()));
    Set32(out_, 52, recordCount_);
    Set16(out_, 56, slotCount + 1); // handle 0 is the file itself
    return std::move(out_);
}

// Handles are slot + 1.
void TEmfWriter::CreatePen(int slot, const TMetafilePen& pen)
{
    Begin(EMR_EXTCREATEPEN);
    Put32(out_, static_cast<quint32>(slot + 1));
    Put32(out_, 52); // no brush bitmap: offsets at the end, sizes 0
    Put32(out_, 0);
    Put32(out_, 52);
    Put32(out_, 0);
    // A one-pixel pen is cosmetic; a wider one geometric, with its ends.
    Put32(out_, pen.Width > 1 ? PS_GEOMETRIC | PenStyle(pen) | PenEnds(pen) : PenStyle(pen));
    Put32(out_, static_cast<quint32>(pen.Width));
    Put32(out_, BS_SOLID);
    Put32(out_, ColorRef(pen.Color));
    Put32(out_, 0); // hatch
    Put32(out_, 0); // no custom dashes
    End();
}

void TEmfWriter::CreateBrush(int slot, const TMetafileBrush& brush)
{
    Begin(EMR_CREATEBRUSHINDIRECT);
    Put32(out_, static_cast<quint32>(slot + 1));
    Put32(out_, brush.Solid ? BS_SOLID : BS_NULL);
    Put32(out_, ColorRef(brush.Color));
    Put32(out_, 0);
    End();
}

// The font record carries a LOGFONTW followed by the empty full name, style
// and PANOSE fields of the 320-byte form that Windows itself writes.
void TEmfWriter::CreateFont(int slot, const TMetafileFont& font)
{
    Begin(EMR_EXTCREATEFONTINDIRECTW);
    Put32(out_, static_cast<quint32>(slot + 1));
    Put32(out_, static_cast<quint32>(-font.Height)); // negative: character height
    Put32(out_, 0);
    Put32(out_, static_cast<quint32>(font.Escapement));
    Put32(out_, static_cast<quint32>(font.Escapement));
    Put32(out_, static_cast<quint32>(font.Weight));
    out_.append(static_cast<char>(font.Italic));
    out_.append(static_cast<char>(font.Underline));
    out_.append(static_cast<char>(font.StrikeOut));
    out_.append(static_cast<char>(DEFAULT_CHARSET));
    out_.append(4, '\0'); // precisions, quality, pitch and family: defaults
    const QString face = font.Family.left(31);
    for (int i = 0; i < 32; ++i) Put16(out_, i < face.size() ? face[i].unicode() : 0);
    out_.append(320 - 92, '\0');
    End();
}

void TEmfWriter::SelectObject(int slot)
{
    Value(EMR_SELECTOBJECT, static_cast<quint32>(slot + 1));
}

void TEmfWriter::DeleteObject(int slot)
{
    Value(EMR_DELETEOBJECT, static_cast<quint32>(slot + 1));
}

void TEmfWriter::SetTextColor(QRgb color)
{
    Value(EMR_SETTEXTCOLOR, ColorRef(color));
}

void TEmfWriter::SetTextAlignBaseline()
{
    Value(EMR_SETTEXTALIGN, TA_BASELINE);
}

void TEmfWriter::SetBkModeTransparent()
{
    Value(EMR_SETBKMODE, TRANSPARENT);
}

void TEmfWriter::SaveDC()
{
    Begin(EMR_SAVEDC);
    End();
}

void TEmfWriter::IntersectClipRect(const QRect& box)
{
    Begin(EMR_INTERSECTCLIPRECT);
    Put(box);
    End();
}

void TEmfWriter::RestoreDC()
{
    Value(EMR_RESTOREDC, static_cast<quint32>(-1));
}

bool TEmfWriter::SelectStockNullBrush()
{
    Value(EMR_SELECTOBJECT, NULL_BRUSH);
    return true;
}

// The smallest box, inclusive, that holds every point.
void TEmfWriter::PutBounds(const QList<QPoint>& points)
{
    int left = 32767, top = 32767, right = -32768, bottom = -32768;
    for (const QPoint& p : points) {
        left = std::min<int>(left, Coord(p.x()));
        right = std::max<int>(right, Coord(p.x()));
        top = std::min<int>(top, Coord(p.y()));
        bottom = std::max<int>(bottom, Coord(p.y()));
    }
    PutInclusive(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void TEmfWriter::Points(int type, const QList<QPoint>& points)
{
    Begin(type);
    PutBounds(points);
    Put32(out_, static_cast<quint32>(points.size()));
    for (const QPoint& p : points) {
        Put16(out_, Coord(p.x()));
        Put16(out_, Coord(p.y()));
    }
    End();
}

// The counts are 32-bit: any polyline or polygon fits in one record.
qsizetype TEmfWriter::MaxPoints() const
{
    return std::numeric_limits<qint32>::max() / 4;
}

// Bounds, number of polygons, total number of points, the number of points
// of each polygon, then all points.
void TEmfWriter::PolyPolygon(const QList<QList<QPoint>>& polygons)
{
    Begin(EMR_POLYPOLYGON16);
    QList<QPoint> all;
    for (const QList<QPoint>& polygon : polygons) all += polygon;
    PutBounds(all);
    Put32(out_, static_cast<quint32>(polygons.size()));
    Put32(out_, static_cast<quint32>(all.size()));
    for (const QList<QPoint>& polygon : polygons) Put32(out_, static_cast<quint32>(polygon.size()));
    for (const QPoint& p : all) {
        Put16(out_, Coord(p.x()));
        Put16(out_, Coord(p.y()));
    }
    End();
}

void TEmfWriter::Polyline(const QList<QPoint>& points)
{
    Points(EMR_POLYLINE16, points);
}

void TEmfWriter::Polygon(const QList<QPoint>& points)
{
    Points(EMR_POLYGON16, points);
}

void TEmfWriter::Rectangle(const QRect& box)
{
    Begin(EMR_RECTANGLE);
    Put(box);
    End();
}

void TEmfWriter::Ellipse(const QRect& box)
{
    Begin(EMR_ELLIPSE);
    Put(box);
    End();
}

// The text goes without its optional per-character advances (offDx = 0):
// readers then lay it out with the font's own advances.
void TEmfWriter::TextOut(const TMetafileOp& op)
{
    constexpr quint32 StringOffset = 76;
    Begin(EMR_EXTTEXTOUTW);
    PutInclusive(op.Box.isEmpty() ? QRect(0, 0, 0, 0) : op.Box);
    Put32(out_, GM_COMPATIBLE);
    const float scale = static_cast<float>(2540.0 / dotsPerInch_); // 0.01 mm per pixel
    Put32(out_, FloatBits(scale));
    Put32(out_, FloatBits(scale));
    Put32(out_, static_cast<quint32>(op.Origin.x()));
    Put32(out_, static_cast<quint32>(op.Origin.y()));
    Put32(out_, static_cast<quint32>(op.Text.size()));
    Put32(out_, StringOffset);
    Put32(out_, 0); // options: no clipping or opaque rectangle
    Put32(out_, 0); // that rectangle, unused
    Put32(out_, 0);
    Put32(out_, 0);
    Put32(out_, 0);
    Put32(out_, 0); // offDx
    for (QChar c : op.Text) Put16(out_, c.unicode());
    End();
}
