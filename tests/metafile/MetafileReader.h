// SPDX-License-Identifier: GPL-3.0-or-later
// Reading metafiles in the tests. TMetafileReader is a strict structural
// reader of WMF and EMF files: it walks every record, checks the frame of
// the file (sizes, counts, checksum, object table), plays the object and
// DC-state records the way a GDI player does (SaveDC/RestoreDC included) and
// lists what each drawing record draws with the pen, brush, font and clip
// then in effect. ToSvg and ReadSvg run the independent readers (wmf2svg,
// emf2svg-conv) and read what they made.
#pragma once

#include "platform/CodePage.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <string>

// Decodes a whole metafile in the constructor and leaves the result in public fields for tests to
// compare. The placeable key chooses ReadWmf or ReadEmf; each checks its header, then steps from
// record to record and hands them to WmfRecord or EmfRecord. Those change the shared object table
// and DC state, or build a TDrawn that Draw completes from that state, so record order matters.
// Problems gather in Errors instead of being thrown, and some end the reading early, so Drawn
// means little until Errors has been looked at. The free functions at the end turn a metafile into
// SVG with an external program and pick out its texts and size.
class TMetafileReader {
public:
    enum class TKind { Polyline, Polygon, Rectangle, Ellipse, Text };
    struct TPen {
        quint32 Style = 0; // whole style word (dash style in the low 4 bits)
        int Width = 0;
        quint32 Color = 0; // COLORREF
        bool operator==(const TPen&) const = default;
    };
    struct TBrush {
        bool Solid = false;
        quint32 Color = 0;
        bool operator==(const TBrush&) const = default;
    };
    struct TFont {
        int Height = 0; // as stored (negative: character height)
        int Escapement = 0;
        int Weight = 0;
        QString Face;
        bool operator==(const TFont&) const = default;
    };
    // One drawing record and the state it was drawn in.
    struct TDrawn {
        TKind Kind = TKind::Polyline;
        QList<QPoint> Points;
        // Empty for a plain polygon, which is how users tell the two apart. Two triangles give
        // Pieces 3, 3 and six entries in Points.
        QList<int> Pieces; // POLYPOLYGON: the number of points of each polygon
        QRect Box;         // Rectangle, Ellipse: left, top, right - left, bottom - top
        TPen Pen;
        TBrush Brush;
        TFont Font;
        QString Text;
        QPoint Origin;
        quint32 TextColor = 0;
        int TextAlign = 0;
        int BkMode = 0;
        bool Clipped = false;
        QRect Clip;
        // Compares the captured state as well as the shape, so two drawings with the same points
        // but another pen or clip are different.
        bool operator==(const TDrawn&) const = default;
    };

    static QString Describe(const TDrawn& d)
    {
        QString s = QStringLiteral("kind %1").arg(static_cast<int>(d.Kind));
        for (const QPoint& p : d.Points) s += QStringLiteral(" %1,%2").arg(p.x()).arg(p.y());
        // A COLORREF has red in its low byte, so pure red prints as 0000ff.
        const auto hex = [](quint32 v) { return QStringLiteral("%1").arg(v, 6, 16, QChar('0')); };
        s += QStringLiteral(" box %1,%2 %3x%4").arg(d.Box.x()).arg(d.Box.y()).arg(d.Box.width()).arg(d.Box.height());
        s += QStringLiteral(" pen %1/%2/%3").arg(d.Pen.Style).arg(d.Pen.Width).arg(hex(d.Pen.Color));
        s += QStringLiteral(" brush %1/%2").arg(d.Brush.Solid).arg(hex(d.Brush.Color));
        s += QStringLiteral(" font %1/%2/%3/%4")
                 .arg(d.Font.Height)
                 .arg(d.Font.Escapement)
                 .arg(d.Font.Weight)
                 .arg(d.Font.Face);
        s += QStringLiteral(" text '%1' at %2,%3").arg(d.Text).arg(d.Origin.x()).arg(d.Origin.y());
        s += QStringLiteral(" color %1 align %2 bk %3").arg(hex(d.TextColor)).arg(d.TextAlign).arg(d.BkMode);
        if (d.Clipped)
            s += QStringLiteral(" clip %1,%2 %3x%4")
                     .arg(d.Clip.x())
                     .arg(d.Clip.y())
                     .arg(d.Clip.width())
                     .arg(d.Clip.height());
        return s;
    }

    explicit TMetafileReader(const QByteArray& bytes) : data_(bytes)
    {
        // The bytes D7 CD C6 9A, read little-endian, are the placeable key. A WMF without that
        // header goes to ReadEmf and is rejected there, because its first four bytes are not the
        // number 1.
        if (bytes.size() >= 4 && U32(0) == 0x9AC6CDD7u)
            ReadWmf();
        else
            ReadEmf();
    }

    bool Emf = false;
    QStringList Errors;
    // Filled before a record is interpreted, so it also holds the end record and unknown types.
    QList<int> Types; // record types (EMF) or functions (WMF), in order
    QList<TDrawn> Drawn;
    QList<TPen> CreatedPens;
    QList<TBrush> CreatedBrushes;
    int DeclaredObjects = 0; // WMF object count; EMF handle count
    int NeededObjects = 0;   // slots used at once (WMF); highest handle + 1 (EMF)
    // WMF: placeable bounding box and units per inch. EMF: bounds, frame
    // (0.01 mm) and reference device, all as stored (inclusive).
    QRect Bounds;
    int UnitsPerInch = 0;
    QRect Frame;
    QSize DevicePixels, DeviceMillimetres, DeviceMicrometres;
    QString Description;

    int Count(int type) const { return static_cast<int>(Types.count(type)); }

private:
    struct TObject {
        int Kind = -1; // 0 pen, 1 brush, 2 font
        TPen Pen;
        TBrush Brush;
        TFont Font;
    };
    struct TDc {
        // Indexed by TObject::Kind. It holds slot numbers rather than copies of the objects, so
        // that Draw can notice when a selected object has been deleted; -1 means nothing has been
        // selected.
        int Selected[3] = {-1, -1, -1};
        quint32 TextColor = 0;
        int TextAlign = 0;
        // 2 is OPAQUE, the background mode a new GDI device context starts with.
        int BkMode = 2;
        bool Clipped = false;
        QRect Clip;
    };

    const QByteArray data_;
    QMap<int, TObject> objects_; // live objects by slot or handle
    TDc dc_;
    QList<TDc> saved_;
    qsizetype at_ = 0; // start of the record being read

    // Only records the problem; a caller that cannot go on has to return by itself. During the
    // header checks at_ is still 0, so those errors are reported at byte 0.
    void Fail(const QString& what) { Errors << QStringLiteral("at byte %1: %2").arg(at_).arg(what); }
    // Yields 0 outside the data, so the record code can go on reading fields after a size error
    // without leaving the buffer. The bytes are copied with memcpy because a WMF field may lie on
    // an odd word, where a direct 32-bit load could be misaligned.
    quint32 U32(qsizetype i) const
    {
        quint32 v = 0;
        if (i >= 0 && i + 4 <= data_.size()) std::memcpy(&v, data_.constData() + i, 4);
        return v;
    }
    int I32(qsizetype i) const { return static_cast<qint32>(U32(i)); }
    int U16(qsizetype i) const
    {
        if (i < 0 || i + 2 > data_.size()) return 0;
        // The casts keep a byte such as 0x80 from being sign-extended and setting the upper bits.
        // The bytes 34 12 give 0x1234.
        return static_cast<unsigned char>(data_[i]) | static_cast<unsigned char>(data_[i + 1]) << 8;
    }
    int I16(qsizetype i) const { return static_cast<qint16>(U16(i)); }
    // Keeps the plain differences, so x() + width() gives back the stored right edge.
    // QRect::right() is one less: edges 10 and 30 give width 20 and right() 29.
    QRect Ltrb(int l, int t, int r, int b) const { return QRect(l, t, r - l, b - t); }

    // Object table rules shared by both formats.
    void Create(int slot, const TObject& object)
    {
        if (objects_.contains(slot)) Fail(QStringLiteral("object %1 created while alive").arg(slot));
        objects_[slot] = object;
        if (object.Kind == 0) CreatedPens << object.Pen;
        if (object.Kind == 1) CreatedBrushes << object.Brush;
    }
    // The stock NULL_BRUSH (EMF only): selected by number, never created or
    // deleted. Other stock objects are not expected.
    static constexpr int StockNullBrush = -5;
    void SelectStock(quint32 handle)
    {
        // The high bit marks a stock object and 5 is the number of NULL_BRUSH.
        if (handle != 0x80000005u) return Fail(QStringLiteral("unexpected stock object 0x%1").arg(handle, 0, 16));
        dc_.Selected[1] = StockNullBrush;
    }
    // The record names only a slot; the kind stored with the object decides which of the three
    // selections it replaces.
    void Select(int slot)
    {
        if (!objects_.contains(slot)) return Fail(QStringLiteral("selected object %1 does not exist").arg(slot));
        dc_.Selected[objects_[slot].Kind] = slot;
    }
    // Leaves dc_.Selected alone: deleting a selected object is accepted here, and a later drawing
    // that still needs it is reported by Draw.
    void Delete(int slot)
    {
        if (!objects_.remove(slot)) Fail(QStringLiteral("deleted object %1 does not exist").arg(slot));
    }
    void SaveDc() { saved_ << dc_; }
    // Accepts only -1, the most recently saved state. Selections, colours, modes and clip come
    // back, but the object table does not, so a restored selection may name an object deleted in
    // the meantime; Draw checks for that.
    void RestoreDc(int which)
    {
        if (which != -1 || saved_.isEmpty())
            return Fail(QStringLiteral("RESTOREDC %1 without a saved state").arg(which));
        dc_ = saved_.takeLast();
    }
    void IntersectClip(const QRect& r)
    {
        // The first clip is taken as it is, since intersecting with the default empty rectangle
        // would leave nothing. Later ones can only shrink it: 0,0 to 100,100 followed by 50,50 to
        // 200,200 leaves 50,50 with size 50x50.
        dc_.Clip = dc_.Clipped ? dc_.Clip.intersected(r) : r;
        dc_.Clipped = true;
    }
    // The objects a drawing uses must be selected and still alive.
    void Draw(TDrawn d, bool pen, bool brush, bool font)
    {
        // The order must match the numbers in TObject::Kind, as the index serves for both.
        const bool need[3] = {pen, brush, font};
        for (int kind = 0; kind < 3; ++kind) {
            if (!need[kind]) continue;
            const int slot = dc_.Selected[kind];
            // Has to come before the liveness test, which would reject the stock brush: its slot
            // is negative and it has no table entry.
            if (kind == 1 && slot == StockNullBrush) {
                d.Brush = {false, 0};
                continue;
            }
            // contains() must be asked before the [] access, because QMap's operator[] would
            // insert an empty object for a missing slot and make it look alive.
            if (slot < 0 || !objects_.contains(slot) || objects_[slot].Kind != kind) {
                Fail(QStringLiteral("drawing with a %1 that is not alive (object %2)")
                         .arg(kind == 0   ? "pen"
                              : kind == 1 ? "brush"
                                          : "font")
                         .arg(slot));
                continue;
            }
            const TObject& o = objects_[slot];
            if (kind == 0) d.Pen = o.Pen;
            if (kind == 1) d.Brush = o.Brush;
            if (kind == 2) d.Font = o.Font;
        }
        d.TextColor = dc_.TextColor;
        d.TextAlign = dc_.TextAlign;
        d.BkMode = dc_.BkMode;
        d.Clipped = dc_.Clipped;
        d.Clip = dc_.Clip;
        Drawn << d;
    }

    void ReadWmf()
    {
        // 22 bytes of placeable header plus 18 bytes of standard header; the first record starts
        // at byte 40.
        if (data_.size() < 40) return Fail("file shorter than its headers");
        int checksum = 0;
        // The checksum is the XOR of the ten 16-bit words before it, key included.
        for (int i = 0; i < 10; ++i) checksum ^= U16(2 * i);
        if (checksum != U16(20)) Fail(QStringLiteral("placeable checksum %1, expected %2").arg(U16(20)).arg(checksum));
        Bounds = Ltrb(I16(6), I16(8), I16(10), I16(12));
        UnitsPerInch = U16(14);
        // File type 1, a header of 9 words and version 3.0.
        if (U16(22) != 1 || U16(24) != 9 || U16(26) != 0x0300) Fail("bad standard header");
        // The size is counted in 16-bit words and leaves out the placeable header: a file of 100
        // bytes must say (100 - 22) / 2 = 39.
        if (qsizetype(U32(28)) * 2 != data_.size() - 22)
            Fail(QStringLiteral("header size %1 words, file has %2").arg(U32(28)).arg((data_.size() - 22) / 2));
        // Must be known before the loop, as each created object's slot is checked against it.
        DeclaredObjects = U16(32);
        const quint32 declaredMax = U32(34);
        quint32 largest = 0;
        bool eof = false;
        for (at_ = 40; at_ < data_.size() && !eof;) {
            const quint32 words = U32(at_);
            const int function = U16(at_ + 4);
            // Three words hold the size and the function number. The lower limit also guarantees
            // progress, since a size of 0 would keep the loop on the same record forever.
            if (words < 3 || at_ + qsizetype(words) * 2 > data_.size())
                return Fail(QStringLiteral("record size %1 words out of the file").arg(words));
            largest = std::max(largest, words);
            Types << function;
            eof = function == 0;
            if (eof && (words != 3 || at_ + 6 != data_.size())) Fail("EOF record is not the last 3 words");
            WmfRecord(function, static_cast<int>(words), at_ + 6);
            at_ += qsizetype(words) * 2;
        }
        if (!eof) Fail("no EOF record");
        if (largest != declaredMax)
            Fail(QStringLiteral("largest record %1 words, header says %2").arg(largest).arg(declaredMax));
        // The count has to match exactly; declaring more slots than were ever in use at once is an
        // error too.
        if (NeededObjects != DeclaredObjects)
            Fail(QStringLiteral("object count %1, slots used %2").arg(DeclaredObjects).arg(NeededObjects));
    }

    // `words` is the size of the whole record with its 3-word header, and `p` is the byte offset
    // of the first parameter. WMF stores most parameters in the reverse order of the GDI call, so
    // rectangles come as bottom, right, top, left.
    void WmfRecord(int function, int words, qsizetype p)
    {
        // Reports a wrong size without stopping the record from being played.
        const auto expect = [&](int size) {
            if (words != size)
                Fail(QStringLiteral("record 0x%1 has %2 words, expected %3")
                         .arg(function, 4, 16, QChar('0'))
                         .arg(words)
                         .arg(size));
        };
        // A WMF creation record carries no slot number: a player puts the object in the lowest
        // free slot, and later records count on that. With 0, 1 and 2 alive, deleting 1 makes the
        // next object take 1, and NeededObjects stays at 3.
        const auto create = [&](const TObject& o) {
            int slot = 0;
            while (objects_.contains(slot)) ++slot;
            if (slot >= DeclaredObjects)
                Fail(QStringLiteral("object slot %1 beyond the declared count %2").arg(slot).arg(DeclaredObjects));
            NeededObjects = std::max(NeededObjects, slot + 1);
            Create(slot, o);
        };
        TObject o;
        TDrawn d;
        switch (function) {
        case 0x0000:
        case 0x001E:
            expect(3);
            if (function == 0x001E) SaveDc();
            break;
        case 0x0103: expect(4); break; // SETMAPMODE
        case 0x020B:
        case 0x020C: expect(5); break; // SETWINDOWORG, SETWINDOWEXT
        case 0x0102:
            // The record may have one extra word after the mode; the mode is in the first word
            // either way.
            if (words != 4) expect(5);
            dc_.BkMode = U16(p);
            break;
        case 0x012E:
            if (words != 4) expect(5);
            dc_.TextAlign = U16(p);
            break;
        case 0x0209:
            expect(5);
            dc_.TextColor = U32(p);
            break;
        case 0x0127:
            expect(4);
            RestoreDc(I16(p));
            break;
        case 0x012D:
            expect(4);
            Select(U16(p));
            break;
        case 0x01F0:
            expect(4);
            Delete(U16(p));
            break;
        case 0x0416:
            expect(7);
            IntersectClip(Ltrb(I16(p + 6), I16(p + 4), I16(p + 2), I16(p)));
            break;
        case 0x02FA: // CREATEPENINDIRECT
            expect(8);
            o.Kind = 0;
            // The width is stored as a point whose y is ignored, which is why the colour is at p +
            // 6 and not at p + 4.
            o.Pen = {quint32(U16(p)), I16(p + 2), U32(p + 6)};
            create(o);
            break;
        case 0x02FC: // CREATEBRUSHINDIRECT
            expect(7);
            o.Kind = 1;
            o.Brush = {U16(p) == 0, U32(p + 2)};
            if (U16(p) > 1) Fail("brush style neither solid nor null");
            create(o);
            break;
        case 0x02FB: { // CREATEFONTINDIRECT
            // After the 3 header words come 9 words of fixed fields and then at most 32 bytes, or
            // 16 words, of face name.
            if (words < 3 + 9 || words > 3 + 25) Fail("font record size");
            o.Kind = 2;
            o.Font = {I16(p), I16(p + 4), I16(p + 8), {}};
            // The name takes what is left after the 18 fixed bytes: a record of 28 words leaves 25
            // * 2 - 18 = 32.
            const QByteArray face = data_.mid(p + 18, (words - 3) * 2 - 18);
            o.Font.Face = QString::fromStdString(Cp1252ToUtf8(face.left(face.indexOf('\0')).toStdString()));
            create(o);
            break;
        }
        case 0x0325:
        case 0x0324: { // POLYLINE, POLYGON
            // Readers take the count as a signed 16-bit number.
            const int n = I16(p);
            if (n < 0) return Fail(QStringLiteral("point count %1").arg(n));
            // Three header words, the count and two words per point: a triangle takes 4 + 2 * 3 =
            // 10.
            expect(4 + 2 * n);
            d.Kind = function == 0x0325 ? TKind::Polyline : TKind::Polygon;
            for (int i = 0; i < n; ++i) d.Points << QPoint(I16(p + 2 + 4 * i), I16(p + 4 + 4 * i));
            Draw(d, true, function == 0x0324, false);
            break;
        }
        case 0x0538: { // POLYPOLYGON: one drawing, the polygons' points one after the other
            const int polygons = I16(p);
            if (polygons <= 0) return Fail(QStringLiteral("polygon count %1").arg(polygons));
            int total = 0;
            for (int i = 0; i < polygons; ++i) {
                const int n = I16(p + 2 + 2 * i);
                if (n < 0) return Fail(QStringLiteral("point count %1").arg(n));
                d.Pieces << n;
                total += n;
            }
            // All the counts come before the first point, so the size is known only once they are
            // summed. Two triangles take 4 + 2 + 2 * 6 = 18 words.
            expect(4 + polygons + 2 * total);
            d.Kind = TKind::Polygon;
            const qsizetype q = p + 2 + 2 * polygons;
            for (int i = 0; i < total; ++i) d.Points << QPoint(I16(q + 4 * i), I16(q + 2 + 4 * i));
            Draw(d, true, true, false);
            break;
        }
        case 0x041B:
        case 0x0418: // RECTANGLE, ELLIPSE
            expect(7);
            d.Kind = function == 0x041B ? TKind::Rectangle : TKind::Ellipse;
            d.Box = Ltrb(I16(p + 6), I16(p + 4), I16(p + 2), I16(p));
            Draw(d, true, true, false);
            break;
        case 0x0521: { // TEXTOUT
            const int n = U16(p);
            // The string is padded to a whole word and followed by y and x. Five characters take 3
            // words, so the record has 3 + 1 + 3 + 2 = 9.
            expect(3 + 1 + (n + 1) / 2 + 2);
            d.Kind = TKind::Text;
            d.Text = QString::fromStdString(Cp1252ToUtf8(data_.mid(p + 2, n).toStdString()));
            const qsizetype q = p + 2 + (n + 1) / 2 * 2;
            // y is stored before x.
            d.Origin = QPoint(I16(q + 2), I16(q));
            Draw(d, false, false, true);
            break;
        }
        default: Fail(QStringLiteral("unknown WMF record 0x%1").arg(function, 4, 16, QChar('0')));
        }
    }

    // Reads the header fields at fixed offsets first, then starts the loop at byte 0 again,
    // because in EMF the header is itself a record and is included in the record count.
    void ReadEmf()
    {
        Emf = true;
        if (data_.size() < 108 || U32(0) != 1) return Fail("no EMF header record");
        // The signature is the four characters " EMF" read as a little-endian number.
        if (U32(40) != 0x464D4520 || U32(44) != 0x10000) Fail("bad signature or version");
        if (U32(48) != quint32(data_.size()))
            Fail(QStringLiteral("header says %1 bytes, file has %2").arg(U32(48)).arg(data_.size()));
        Bounds = Ltrb(I32(8), I32(12), I32(16), I32(20));
        Frame = Ltrb(I32(24), I32(28), I32(32), I32(36));
        DeclaredObjects = U16(56);
        const quint32 descLength = U32(60), descOffset = U32(64);
        // The text has to lie between the 108 fixed bytes and the end of the header record; its
        // length is in 16-bit units.
        if (descOffset < 108 || descOffset + 2 * descLength > U32(4)) Fail("description outside the header");
        // The length ends the text, not a terminator, so null characters inside it are kept.
        for (quint32 i = 0; i < descLength; ++i) Description += QChar(U16(descOffset + 2 * i));
        DevicePixels = QSize(I32(72), I32(76));
        DeviceMillimetres = QSize(I32(80), I32(84));
        DeviceMicrometres = QSize(I32(100), I32(104));
        // Handle 0 is reserved but counted, so a file without objects still declares one handle,
        // and one using handles 1 to 3 declares four.
        NeededObjects = 1;
        quint32 records = 0;
        bool eof = false;
        for (at_ = 0; at_ < data_.size() && !eof;) {
            const quint32 type = U32(at_), size = U32(at_ + 4);
            // Eight bytes hold the type and the size, and EMF records are multiples of 4 bytes.
            // Refusing smaller sizes also keeps the loop from standing still.
            if (size < 8 || size % 4 || at_ + qsizetype(size) > data_.size())
                return Fail(QStringLiteral("record size %1 out of the file").arg(size));
            // Catches both cases: a first record that is no header, and a header found further on.
            if ((at_ == 0) != (type == 1)) Fail("the header must be the first record and only it");
            ++records;
            Types << int(type);
            eof = type == 14;
            // The end record repeats its own size, 20, in its last four bytes.
            if (eof && (size != 20 || U32(at_ + 16) != 20 || at_ + 20 != data_.size()))
                Fail("EOF record is not the last 20 bytes");
            EmfRecord(int(type), int(size), at_ + 8);
            at_ += size;
        }
        if (!eof) Fail("no EOF record");
        if (records != U32(52)) Fail(QStringLiteral("header says %1 records, file has %2").arg(U32(52)).arg(records));
        if (NeededObjects != DeclaredObjects)
            Fail(QStringLiteral("handle count %1, highest handle + 1 is %2").arg(DeclaredObjects).arg(NeededObjects));
    }

    // `size` is the whole record in bytes and `p` the offset just after its type and size. Unlike
    // in WMF, rectangles are stored as left, top, right, bottom, and objects carry their own
    // handle.
    void EmfRecord(int type, int size, qsizetype p)
    {
        const auto expect = [&](int wanted) {
            if (size != wanted)
                Fail(QStringLiteral("record %1 has %2 bytes, expected %3").arg(type).arg(size).arg(wanted));
        };
        const auto handle = [&](quint32 h) {
            if (h == 0 || h >= quint32(DeclaredObjects))
                Fail(QStringLiteral("handle %1 outside 1..%2").arg(h).arg(DeclaredObjects - 1));
            // The cap keeps the conversion to int in range for a wild handle. The handle is
            // returned even after an error, so the caller's Create, Select or Delete still runs.
            NeededObjects = std::max(NeededObjects, int(std::min<quint32>(h, 0xFFFF)) + 1);
            return int(h);
        };
        TObject o;
        TDrawn d;
        switch (type) {
        case 1:
            if (size < 108) Fail("short header");
            break;
        case 14: break;
        case 18:
            expect(12);
            dc_.BkMode = I32(p);
            break;
        case 22:
            expect(12);
            dc_.TextAlign = I32(p);
            break;
        case 24:
            expect(12);
            dc_.TextColor = U32(p);
            break;
        case 30:
            expect(24);
            IntersectClip(Ltrb(I32(p), I32(p + 4), I32(p + 8), I32(p + 12)));
            break;
        case 33:
            expect(8);
            SaveDc();
            break;
        case 34:
            expect(12);
            RestoreDc(I32(p));
            break;
        case 37:
            expect(12);
            // Stock handles must be sorted out before handle() is called, as their high bit would
            // put them outside the declared range.
            if (U32(p) & 0x80000000u)
                SelectStock(U32(p));
            else
                Select(handle(U32(p)));
            break;
        case 40:
            expect(12);
            Delete(handle(U32(p)));
            break;
        case 95: // EXTCREATEPEN
            if (size < 52) Fail("short pen record");
            o.Kind = 0;
            // The handle and four 32-bit fields for an optional bitmap come before the style at p
            // + 20; the brush style at p + 28 is skipped.
            o.Pen = {U32(p + 20), I32(p + 24), U32(p + 32)};
            Create(handle(U32(p)), o);
            break;
        case 39: // CREATEBRUSHINDIRECT
            expect(24);
            o.Kind = 1;
            o.Brush = {U32(p + 4) == 0, U32(p + 8)};
            if (U32(p + 4) > 1) Fail("brush style neither solid nor null");
            Create(handle(U32(p)), o);
            break;
        case 82: // EXTCREATEFONTINDIRECTW
            if (size != 104 && size != 332 && size != 368) Fail("font record size");
            o.Kind = 2;
            o.Font = {I32(p + 4), I32(p + 12), I32(p + 20), {}};
            // The LOGFONTW starts at p + 4, after the handle, and its face name 28 bytes further
            // on. A name that fills all 32 units has no terminator, hence the limit.
            for (int i = 0; i < 32 && U16(p + 32 + 2 * i); ++i) o.Font.Face += QChar(U16(p + 32 + 2 * i));
            Create(handle(U32(p)), o);
            break;
        case 86:
        case 87: { // POLYGON16, POLYLINE16
            const int n = I32(p + 16);
            // Eight bytes of type and size, 16 of bounds, 4 for the count and 4 per point: a
            // triangle takes 40.
            expect(28 + 4 * n);
            d.Kind = type == 87 ? TKind::Polyline : TKind::Polygon;
            // Built from two corners because these bounds are inclusive. With Ltrb, bounds from 10
            // to 20 would end at 19 and a point at 20 would be reported as outside.
            const QRect bounds = QRect(QPoint(I32(p), I32(p + 4)), QPoint(I32(p + 8), I32(p + 12)));
            for (int i = 0; i < n; ++i) {
                d.Points << QPoint(I16(p + 20 + 4 * i), I16(p + 22 + 4 * i));
                if (!bounds.contains(d.Points.last())) Fail("point outside the record's bounds");
            }
            Draw(d, true, type == 86, false);
            break;
        }
        case 91: { // POLYPOLYGON16
            const quint32 polygons = U32(p + 16), total = U32(p + 20);
            // The fixed part is 32 bytes, then 4 per polygon and 4 per point: two triangles take
            // 32 + 8 + 24 = 64.
            expect(int(32 + 4 * polygons + 4 * total));
            quint32 sum = 0;
            for (quint32 i = 0; i < polygons && i < total; ++i) {
                d.Pieces << I32(p + 24 + 4 * i);
                sum += U32(p + 24 + 4 * i);
            }
            if (sum != total) Fail("polygon point counts do not add up to the total");
            d.Kind = TKind::Polygon;
            const qsizetype q = p + 24 + 4 * polygons;
            // Stops at the end of the file, so a total that is too large does not add made-up
            // points at 0,0.
            for (quint32 i = 0; i < total && q + 4 * i + 4 <= data_.size(); ++i)
                d.Points << QPoint(I16(q + 4 * i), I16(q + 2 + 4 * i));
            Draw(d, true, true, false);
            break;
        }
        case 42:
        case 43: // ELLIPSE, RECTANGLE
            expect(24);
            d.Kind = type == 43 ? TKind::Rectangle : TKind::Ellipse;
            d.Box = Ltrb(I32(p), I32(p + 4), I32(p + 8), I32(p + 12));
            Draw(d, true, true, false);
            break;
        case 84: { // EXTTEXTOUTW
            const quint32 n = U32(p + 36), offString = U32(p + 40), offDx = U32(p + 64);
            if (size < 76 || offString < 76 || offString + 2 * n > quint32(size)) Fail("text outside its record");
            if (offDx != 0 && (offDx < 76 || offDx + 4 * n > quint32(size))) Fail("spacing array outside its record");
            // Without a spacing array the string ends the record, padded to a multiple of 4: three
            // characters need 76 + 6 = 82 bytes, so the record must have 84.
            if (size != int((76 + 2 * n + 3) / 4 * 4) && offDx == 0) Fail("text record size");
            d.Kind = TKind::Text;
            for (quint32 i = 0; i < n && offString + 2 * i + 2 <= quint32(size); ++i)
                d.Text += QChar(U16(at_ + offString + 2 * i));
            d.Origin = QPoint(I32(p + 28), I32(p + 32));
            Draw(d, false, false, true);
            break;
        }
        default: Fail(QStringLiteral("unknown EMF record %1").arg(type));
        }
    }
};

// The texts of an SVG's <text> elements, and its root's width and height.
struct TSvg {
    QStringList Texts;
    // Kept as the attribute's text, with any unit it carries.
    QString Width, Height;
};

// Malformed XML also makes atEnd() true, so the result then holds what was read up to the error,
// without any sign of it.
inline TSvg ReadSvg(const QByteArray& svg)
{
    TSvg result;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        // Once a width is known, a nested svg element can no longer replace it.
        if (xml.name() == QLatin1String("svg") && result.Width.isEmpty()) {
            result.Width = xml.attributes().value("width").toString();
            result.Height = xml.attributes().value("height").toString();
        } else if (xml.name() == QLatin1String("text")) {
            // A text may be split over child elements such as tspan; their contents are joined,
            // where the default behaviour would raise an error at the first child.
            result.Texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        }
    }
    return result;
}

// Converts `bytes` with the format's independent reader; an empty result
// means the reader is not installed.
inline QByteArray ToSvg(bool emf, const QByteArray& bytes, QString* failure)
{
    const QString program = emf ? "emf2svg-conv" : "wmf2svg";
    // Returns without touching *failure. The failures further down also return an empty array but
    // set it, which is how the caller tells a missing program from a failed conversion.
    if (QStandardPaths::findExecutable(program).isEmpty()) return {};
    // The directory and both files are deleted on return, so the SVG has to be read before that.
    QTemporaryDir dir;
    const QString in = dir.filePath(emf ? "in.emf" : "in.wmf"), out = dir.filePath("out.svg");
    QFile file(in), svg(out);
    // The flush matters because the file stays open while the converter reads it; bytes still in
    // the buffer would be missing from its input.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        *failure = "cannot write " + in;
        return {};
    }
    const QStringList args = emf ? QStringList{"-i", in, "-o", out} : QStringList{"-o", out, in};
    // execute() waits for the program and gives a negative number when it cannot start or crashes,
    // so the one test covers those as well as a bad exit code. The output is opened only
    // afterwards, since the program creates it.
    if (QProcess::execute(program, args) != 0 || !svg.open(QIODevice::ReadOnly)) {
        *failure = program + " failed on the file";
        return {};
    }
    // wmf2svg copies the text bytes as they are (Windows-1252) into a file
    // that it does not declare as such.
    const QByteArray content = svg.readAll();
    // Valid UTF-8, plain ASCII included, is returned as it is. A lone Windows-1252 byte such as E9
    // is not valid UTF-8, so that content is converted and the byte becomes C3 A9.
    if (QUtf8StringView(content).isValidUtf8()) return content;
    return QByteArray::fromStdString(Cp1252ToUtf8(content.toStdString()));
}
