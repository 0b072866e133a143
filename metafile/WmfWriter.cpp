// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/WmfWriter.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <string>

namespace {

// Encodes a drawing as WMF records in one growing byte buffer. BeginFile lays down the two headers
// and the records that set up the mapping, the drawing methods then append their records, and
// EndFile closes the file and hands the buffer over. Begin opens a record with its length still
// zero; End fills the length in and keeps track of the largest record. Only one record start is
// remembered, so records cannot nest. The file length, object count and largest record are known
// last, so EndFile patches them into the header.
constexpr qsizetype PlaceableSize = 22;
constexpr qsizetype HeaderSize = 18;

// Record functions.
enum : int {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DELETEOBJECT = 0x01F0,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_POLYPOLYGON = 0x0538,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_TEXTOUT = 0x0521,
};

constexpr int MM_ANISOTROPIC = 8;
constexpr int TRANSPARENT = 1;
constexpr int TA_BASELINE = 24;
constexpr int BS_SOLID = 0, BS_NULL = 1;
constexpr int ANSI_CHARSET = 0;
// A record holds at most this many points: its count is a signed 16-bit
// number for the readers.
constexpr qsizetype MaxRecordPoints = 0x7FFF;

// Clamps rather than truncates: 40000 becomes 32767, while its low 16 bits alone would read as
// -25536, on the other side of the origin.
int Coord(int v)
{
    return std::clamp(v, -32768, 32767);
}

} // namespace

void TWmfWriter::Begin(int function)
{
    recordStart_ = out_.size();
    Put32(out_, 0);
    Put16(out_, function);
}

// The length counts 16-bit words and includes the six bytes written by Begin, so a record with one
// 16-bit parameter is (4 + 2 + 2) / 2 = 4 words. The body must have an even number of bytes, or
// the division loses one.
void TWmfWriter::End()
{
    const quint32 words = static_cast<quint32>((out_.size() - recordStart_) / 2);
    Set32(out_, recordStart_, words);
    largestRecord_ = std::max(largestRecord_, words);
}

void TWmfWriter::BeginFile(const TMetafileRecording& recording)
{
    out_.clear();
    out_.reserve(4096 + recording.Ops.size() * 24);
    // EndFile leaves this value standing, so without the reset a second file would inherit the
    // first one's maximum.
    largestRecord_ = 0;
    const int width = Coord(recording.Size.width()), height = Coord(recording.Size.height());
    // Placeable header: key, handle, bounding box, units per inch, reserved,
    // checksum (XOR of the ten 16-bit words before it).
    Put32(out_, 0x9AC6CDD7);
    Put16(out_, 0);
    Put16(out_, 0);
    Put16(out_, 0);
    Put16(out_, width);
    Put16(out_, height);
    Put16(out_, std::min(recording.DotsPerInch, 0xFFFF));
    Put32(out_, 0);
    // For a 100 by 50 picture at 96 units per inch, the key gives 0xCDD7 ^ 0x9AC6 = 0x5711, and
    // 100, 50 and 96 turn that into 0x5727. The unsigned char casts keep bytes from 0x80 up from
    // being sign-extended.
    int checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= static_cast<unsigned char>(out_[2 * i]) | static_cast<unsigned char>(out_[2 * i + 1]) << 8;
    Put16(out_, checksum);
    // Standard header; size, object count and largest record are set at the end.
    Put16(out_, 1);      // in memory
    Put16(out_, 9);      // header size in words
    Put16(out_, 0x0300); // version
    Put32(out_, 0);      // file size in words
    Put16(out_, 0);      // object count
    Put32(out_, 0);      // largest record in words
    Put16(out_, 0);
    Begin(META_SETMAPMODE);
    Put16(out_, MM_ANISOTROPIC);
    End();
    Begin(META_SETWINDOWORG);
    Put16(out_, 0);
    Put16(out_, 0);
    End();
    Begin(META_SETWINDOWEXT);
    // Height goes before width because WMF stores these parameters last one first.
    Put16(out_, height);
    Put16(out_, width);
    End();
}

QByteArray TWmfWriter::EndFile(int slotCount)
{
    Begin(META_EOF);
    End();
    // The offsets count from the standard header, which follows the placeable one. The length
    // leaves the placeable header out but covers the end record, so that record has to be written
    // before this line.
    Set32(out_, PlaceableSize + 6, static_cast<quint32>((out_.size() - PlaceableSize) / 2));
    Set16(out_, PlaceableSize + 10, slotCount);
    Set32(out_, PlaceableSize + 12, largestRecord_);
    static_assert(PlaceableSize + HeaderSize == 40);
    return std::move(out_);
}

// The slot is unused because a create record has no field for it. On playback a new object takes
// the lowest free entry of the object table, so the caller's slot numbers have to follow the same
// rule.
void TWmfWriter::CreatePen(int, const TMetafilePen& pen)
{
    Begin(META_CREATEPENINDIRECT);
    Put16(out_, static_cast<int>(PenStyle(pen) | (pen.Width > 1 ? PenEnds(pen) : 0)));
    Put16(out_, Coord(pen.Width));
    // The pen width is stored as a point, of which only x counts.
    Put16(out_, 0);
    Put32(out_, ColorRef(pen.Color));
    End();
}

void TWmfWriter::CreateBrush(int, const TMetafileBrush& brush)
{
    Begin(META_CREATEBRUSHINDIRECT);
    Put16(out_, brush.Solid ? BS_SOLID : BS_NULL);
    Put32(out_, ColorRef(brush.Color));
    Put16(out_, 0);
    End();
}

void TWmfWriter::CreateFont(int, const TMetafileFont& font)
{
    Begin(META_CREATEFONTINDIRECT);
    Put16(out_, -Coord(font.Height)); // negative: character height
    Put16(out_, 0);
    // Escapement and orientation get the same angle, so the letters turn together with their
    // baseline.
    Put16(out_, font.Escapement);
    Put16(out_, font.Escapement);
    Put16(out_, font.Weight);
    out_.append(static_cast<char>(font.Italic));
    out_.append(static_cast<char>(font.Underline));
    out_.append(static_cast<char>(font.StrikeOut));
    out_.append(static_cast<char>(ANSI_CHARSET));
    out_.append(4, '\0'); // precisions, quality, pitch and family: defaults
    std::string face = Utf8ToCp1252(font.Family.toStdString());
    // The name field is always 32 bytes: a shorter name is padded with zeros, a longer one is cut
    // to 31 characters to leave room for the final zero.
    face.resize(32, '\0');
    face[31] = '\0';
    out_.append(face.data(), 32);
    End();
}

void TWmfWriter::SelectObject(int slot)
{
    Begin(META_SELECTOBJECT);
    Put16(out_, slot);
    End();
}

void TWmfWriter::DeleteObject(int slot)
{
    Begin(META_DELETEOBJECT);
    Put16(out_, slot);
    End();
}

void TWmfWriter::SetTextColor(QRgb color)
{
    Begin(META_SETTEXTCOLOR);
    Put32(out_, ColorRef(color));
    End();
}

void TWmfWriter::SetTextAlignBaseline()
{
    Begin(META_SETTEXTALIGN);
    Put16(out_, TA_BASELINE);
    Put16(out_, 0);
    End();
}

void TWmfWriter::SetBkModeTransparent()
{
    Begin(META_SETBKMODE);
    Put16(out_, TRANSPARENT);
    Put16(out_, 0);
    End();
}

void TWmfWriter::SaveDC()
{
    Begin(META_SAVEDC);
    End();
}

void TWmfWriter::IntersectClipRect(const QRect& box)
{
    Box(META_INTERSECTCLIPRECT, box);
}

void TWmfWriter::RestoreDC()
{
    Begin(META_RESTOREDC);
    // A negative number is relative to the current state: -1 returns to the one saved last.
    Put16(out_, -1);
    End();
}

// Rectangle parameters come in reverse order: bottom, right, top, left.
void TWmfWriter::Box(int function, const QRect& box)
{
    Begin(function);
    // Adds the height instead of using QRect::bottom(), which is one less: a box at y 10 with
    // height 5 ends at 15, not 14.
    Put16(out_, Coord(box.y() + box.height()));
    Put16(out_, Coord(box.x() + box.width()));
    Put16(out_, Coord(box.y()));
    Put16(out_, Coord(box.x()));
    End();
}

void TWmfWriter::Points(int function, const QList<QPoint>& points, qsizetype from, qsizetype count)
{
    Begin(function);
    Put16(out_, static_cast<int>(count));
    for (qsizetype i = from; i < from + count; ++i) {
        Put16(out_, Coord(points[i].x()));
        Put16(out_, Coord(points[i].y()));
    }
    End();
}

qsizetype TWmfWriter::MaxPoints() const
{
    return MaxRecordPoints;
}

// A longer polyline goes into several records that share their end points.
void TWmfWriter::Polyline(const QList<QPoint>& points)
{
    // With 40,000 points the first record holds points 0 to 32766 and the second starts again at
    // 32766 with the remaining 7,234, so the line has no gap. Testing from + 1 avoids a last
    // record of a single point, and writes nothing for a list of fewer than two.
    for (qsizetype from = 0; from + 1 < points.size(); from += MaxRecordPoints - 1)
        Points(META_POLYLINE, points, from, std::min(MaxRecordPoints, points.size() - from));
}

// Writes the whole list as one record, so the caller has to keep it within MaxPoints().
void TWmfWriter::Polygon(const QList<QPoint>& points)
{
    Points(META_POLYGON, points, 0, points.size());
}

// The number of polygons, the number of points of each, then all points.
void TWmfWriter::PolyPolygon(const QList<QList<QPoint>>& polygons)
{
    Begin(META_POLYPOLYGON);
    Put16(out_, static_cast<int>(polygons.size()));
    for (const QList<QPoint>& polygon : polygons) Put16(out_, static_cast<int>(polygon.size()));
    for (const QList<QPoint>& polygon : polygons)
        for (const QPoint& p : polygon) {
            Put16(out_, Coord(p.x()));
            Put16(out_, Coord(p.y()));
        }
    End();
}

// The WMF has no stock objects: a null brush is created like any other.
bool TWmfWriter::SelectStockNullBrush()
{
    return false;
}

void TWmfWriter::Rectangle(const QRect& box)
{
    Box(META_RECTANGLE, box);
}

void TWmfWriter::Ellipse(const QRect& box)
{
    Box(META_ELLIPSE, box);
}

void TWmfWriter::TextOut(const TMetafileOp& op)
{
    std::string text = Utf8ToCp1252(op.Text.toStdString());
    // The limit is applied after the conversion, when each character is one byte, so the cut
    // cannot split one.
    if (text.size() > 0x7FFF) text.resize(0x7FFF);
    Begin(META_TEXTOUT);
    Put16(out_, static_cast<int>(text.size()));
    out_.append(text.data(), static_cast<qsizetype>(text.size()));
    // Keeps the record a whole number of words. The padding is not counted: a text of 3 bytes has
    // count 3 and takes 4.
    if (text.size() % 2) out_.append('\0');
    Put16(out_, Coord(op.Origin.y()));
    Put16(out_, Coord(op.Origin.x()));
    End();
}
