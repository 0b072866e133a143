// SPDX-License-Identifier: GPL-3.0-or-later
// The metafile device against the rules of the Windows GDI and of the
// readers: boxes drawn over the same pixels as Qt draws them, "no brush"
// that every reader takes as such, and point counts that fit their records.
#include "GdiPainter.h"
#include "MetafileReader.h"
#include "metafile/MetafileDevice.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

#include <cmath>
#include <functional>
#include <numbers>

using TFormat = TMetafileDevice::TFormat;
Q_DECLARE_METATYPE(TMetafileDevice::TFormat)

namespace {

constexpr QSize kPicture(60, 40);
const QColor kBackground(200, 200, 200);

QString Name(TFormat format)
{
    return format == TFormat::Wmf ? QStringLiteral("wmf") : QStringLiteral("emf");
}

void AddFormats()
{
    QTest::addColumn<TFormat>("format");
    QTest::newRow("wmf") << TFormat::Wmf;
    QTest::newRow("emf") << TFormat::Emf;
}

TMetafileReader Read(TFormat format, const std::function<void(QPainter&)>& draw)
{
    TMetafileDevice device(kPicture, format);
    {
        QPainter painter(&device);
        draw(painter);
    }
    return TMetafileReader(device.Bytes());
}

QImage QtPicture(const std::function<void(QPainter&)>& draw)
{
    QImage image(kPicture, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    draw(painter);
    return image;
}

// The rectangles of a chart: the background over the whole picture, filled
// boxes with and without an outline, an outline alone, a box cut by a clip,
// and the border along the picture's edges.
void DrawBoxes(QPainter& p)
{
    p.fillRect(QRect(QPoint(0, 0), kPicture), kBackground);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 255));
    p.drawRect(QRect(5, 5, 10, 8));
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(20, 5, 10, 8));
    p.setPen(QPen(Qt::red, 0));
    p.setBrush(QColor(0, 255, 0));
    p.drawRect(QRectF(35, 5, 10, 8));
    p.setClipRect(QRect(5, 20, 12, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 0, 255));
    p.drawRect(QRect(3, 18, 20, 20));
    p.setClipping(false);
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(0, 0, kPicture.width() - 1, kPicture.height() - 1));
}

// The box of the pixels of `image` in `color`.
QRect Covered(const QImage& image, QRgb color)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
    return box;
}

QString Box(const QRect& r)
{
    return QStringLiteral("%1,%2..%3,%4").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

// A star of `count` points around the middle of the picture, its points
// alternately far and near: every fan of pieces from its first point
// crosses outside it.
QPolygon Star(int count, QPoint centre, int far, int near)
{
    QPolygon star;
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * std::numbers::pi * i / count;
        const int radius = i % 2 ? near : far;
        star << centre + QPoint(int(std::lround(radius * std::cos(angle))), int(std::lround(radius * std::sin(angle))));
    }
    return star;
}

QImage Filled(const QList<QPolygon>& polygons, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const QPolygon& polygon : polygons) path.addPolygon(QPolygonF(polygon)), path.closeSubpath();
    QPainter painter(&image);
    painter.fillPath(path, Qt::black);
    return image;
}

int Differences(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

class TstMetafileRules : public QObject {
    Q_OBJECT

private slots:
    void boxesCoverTheSamePixelsAsQt_data() { AddFormats(); }
    void boxesCoverTheSamePixelsAsQt();
    void ellipsesCoverTheSameBoxAsQt_data() { AddFormats(); }
    void ellipsesCoverTheSameBoxAsQt();
    void noBrushIsTheStockNullBrushWhereThereIsOne_data() { AddFormats(); }
    void noBrushIsTheStockNullBrushWhereThereIsOne();
    void longLinesAndPolygonsFitTheirRecords_data() { AddFormats(); }
    void longLinesAndPolygonsFitTheirRecords();
};

// The file played by the GDI's rules paints, pixel for pixel, what Qt paints
// for the same calls: the background reaches the last row and column, the
// border runs along all four edges.
void TstMetafileRules::boxesCoverTheSamePixelsAsQt()
{
    QFETCH(TFormat, format);
    const TMetafileReader reader = Read(format, DrawBoxes);
    QVERIFY2(reader.Errors.isEmpty(), qPrintable(reader.Errors.join('\n')));
    TGdiPainter gdi(kPicture, qRgb(255, 255, 255));
    gdi.Paint(reader.Drawn);
    QVERIFY2(gdi.Unsupported.isEmpty(), qPrintable(gdi.Unsupported.join(", ")));
    const QImage qt = QtPicture(DrawBoxes);
    QStringList wrong;
    for (int y = 0; y < kPicture.height(); ++y)
        for (int x = 0; x < kPicture.width(); ++x)
            if (gdi.Image.pixel(x, y) != qt.pixel(x, y) && wrong.size() < 8)
                wrong << QStringLiteral("%1,%2: GDI %3, Qt %4")
                             .arg(x)
                             .arg(y)
                             .arg(QColor(gdi.Image.pixel(x, y)).name(), QColor(qt.pixel(x, y)).name());
    QVERIFY2(wrong.isEmpty(), qPrintable(Name(format) + ":\n" + wrong.join('\n')));
}

// An ellipse covers the same box of pixels in the GDI as in Qt, with and
// without a pen.
void TstMetafileRules::ellipsesCoverTheSameBoxAsQt()
{
    QFETCH(TFormat, format);
    const auto draw = [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 255));
        p.drawEllipse(QRect(4, 4, 17, 12));
        p.setPen(QPen(Qt::red, 0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRect(25, 6, 20, 14));
    };
    const TMetafileReader reader = Read(format, draw);
    QVERIFY2(reader.Errors.isEmpty(), qPrintable(reader.Errors.join('\n')));
    TGdiPainter gdi(kPicture, qRgb(255, 255, 255));
    gdi.Paint(reader.Drawn);
    const QImage qt = QtPicture(draw);
    const QList<QRect> expected = {Covered(qt, qRgb(0, 0, 255)), Covered(qt, qRgb(255, 0, 0))};
    QCOMPARE(gdi.EllipseBoxes.size(), 2);
    // Qt's fill of a small ellipse leaves its top row out (where the curve
    // passes between two pixel centres): the filled one is compared on the
    // edges where the GDI's convention differs, right and bottom.
    const QRect filled = gdi.EllipseBoxes[0], outlined = gdi.EllipseBoxes[1];
    QVERIFY2(filled.right() == expected[0].right() && filled.bottom() == expected[0].bottom() &&
                 filled.left() == expected[0].left(),
             qPrintable(QStringLiteral("filled: GDI %1, Qt %2").arg(Box(filled), Box(expected[0]))));
    QVERIFY2(outlined == expected[1],
             qPrintable(QStringLiteral("outlined: GDI %1, Qt %2").arg(Box(outlined), Box(expected[1]))));
}

// Shapes without a brush: EMF selects the stock NULL_BRUSH (a brush created
// with the null style is painted white by some readers); WMF has no stock
// objects and creates a null brush.
void TstMetafileRules::noBrushIsTheStockNullBrushWhereThereIsOne()
{
    QFETCH(TFormat, format);
    const TMetafileReader reader = Read(format, [](QPainter& p) {
        p.setBrush(Qt::red);
        p.drawEllipse(QRect(2, 2, 10, 10));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRect(20, 2, 10, 10));
        p.setClipRect(QRect(0, 0, 30, 30));
        p.drawPolygon(QPolygon({QPoint(1, 20), QPoint(20, 20), QPoint(10, 30)}));
        p.setClipping(false);
        p.drawEllipse(QRect(40, 2, 10, 10));
    });
    QVERIFY2(reader.Errors.isEmpty(), qPrintable(reader.Errors.join('\n')));
    QList<bool> filled;
    for (const TMetafileReader::TDrawn& d : reader.Drawn) filled << d.Brush.Solid;
    QCOMPARE(filled, (QList<bool>{true, false, false, false}));
    int nullBrushes = 0;
    for (const TMetafileReader::TBrush& brush : reader.CreatedBrushes) nullBrushes += !brush.Solid;
    if (format == TFormat::Emf)
        QCOMPARE(nullBrushes, 0);
    else
        QVERIFY(nullBrushes > 0);
}

// A polyline and a filled, outlined polygon of 40,000 points each. WMF
// counts are signed 16-bit: the polyline comes in pieces of at most 32,767
// points that join end to end; the polygon is filled by pieces that fill
// together exactly what it fills, then outlined. EMF holds each in one
// record.
void TstMetafileRules::longLinesAndPolygonsFitTheirRecords()
{
    QFETCH(TFormat, format);
    constexpr int count = 40000;
    QPolygon line;
    for (int i = 0; i < count; ++i) line << QPoint(i % 400, (i / 400) % 2 ? 399 - i % 400 / 4 : i % 400 / 4);
    const QPolygon star = Star(count, QPoint(200, 200), 190, 160);
    TMetafileDevice device(QSize(400, 400), format);
    {
        QPainter p(&device);
        p.setPen(QPen(Qt::black, 0));
        p.drawPolyline(line);
        p.setBrush(Qt::red);
        p.drawPolygon(star);
    }
    const TMetafileReader reader(device.Bytes());
    QVERIFY2(reader.Errors.isEmpty(), qPrintable(reader.Errors.mid(0, 5).join('\n')));
    const qsizetype limit = format == TFormat::Wmf ? 32767 : count + 1;

    QList<QPoint> joined, fill, outline;
    QList<QPolygon> pieces;
    int polylines = 0;
    for (const TMetafileReader::TDrawn& d : reader.Drawn) {
        if (d.Kind == TMetafileReader::TKind::Polyline) {
            QVERIFY2(d.Points.size() <= limit, qPrintable(QString::number(d.Points.size())));
            // The line first, then the polygon's outline.
            QList<QPoint>& into = joined.size() < count ? joined : outline;
            if (!into.isEmpty()) QCOMPARE(d.Points.front(), into.takeLast());
            into += d.Points;
            ++polylines;
        } else {
            QCOMPARE(d.Kind, TMetafileReader::TKind::Polygon);
            qsizetype at = 0;
            for (int n : d.Pieces.isEmpty() ? QList<int>{int(d.Points.size())} : d.Pieces) {
                QVERIFY2(n <= limit, qPrintable(QString::number(n)));
                pieces << QPolygon(d.Points.mid(at, n));
                at += n;
            }
            fill += d.Points;
            QCOMPARE(d.Brush.Solid, true);
        }
    }
    QCOMPARE(joined, QList<QPoint>(line.begin(), line.end()));
    if (format == TFormat::Wmf) {
        QVERIFY2(pieces.size() >= 2, qPrintable(QString::number(pieces.size())));
        QList<QPoint> closed(star.begin(), star.end());
        closed << star.front();
        QCOMPARE(outline, closed);
        QVERIFY(polylines >= 4);
    } else {
        QCOMPARE(pieces.size(), 1);
        QCOMPARE(pieces.front(), star);
    }
    const int differences = Differences(Filled(pieces, QSize(400, 400)), Filled({star}, QSize(400, 400)));
    QVERIFY2(differences == 0, qPrintable(QStringLiteral("%1 pixels differ").arg(differences)));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstMetafileRules test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_metafilerules.moc"
