// SPDX-License-Identifier: GPL-3.0-or-later
// The metafile device: what the engine records for painter calls, and the
// WMF and EMF files read back by a strict structural reader. Independent
// readers' renderings, saving and a real chart are in tst_metafilesave.cpp.
#include "MetafileReader.h"
#include "MetafileTestSupport.h"
#include "metafile/MetafileDevice.h"
#include "platform/SysUtils.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTest>


// Paints small drawings through QPainter onto a metafile device and checks what the device
// recorded and what its finished bytes say when parsed. Qt Test runs a slot once per row that its
// _data partner adds, and the columns are fetched by name. recording compares text lines made from
// the recorded operations; the other three take Bytes() and parse them with TMetafileReader, whose
// error list has to be empty before single values are compared. The device is built anew for each
// row, and the painter has ended before the recording or the bytes are read.
class TstMetafile : public QObject {
    Q_OBJECT
private slots:
    void recording_data();
    void recording();
    void readBack_data();
    void readBack();
    void fileFrame_data();
    void fileFrame();
    void spelling_data();
    void spelling();
};

// What the engine records for painter calls: transforms applied, pens and
// brushes reduced, text origin, size and angle, clipping.
void TstMetafile::recording_data()
{
    QTest::addColumn<TDraw>("draw");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QStringList>("expected");
    // Values are streamed in the order of the addColumn calls above. The helper takes them in
    // another order so that dpi can come last and default to 96.
    const auto row = [](const char* name, QStringList expected, TDraw draw, int dpi = 96) {
        QTest::newRow(name) << draw << dpi << expected;
    };

    // Without a pen, the box takes the pixel on the right and at the bottom
    // that the GDI leaves out; with one, the rectangle goes through its
    // corners as a polygon or, without a brush, a closed polyline.
    row("filled rectangle", {"Rectangle 10,20 41,61 pen none 1 #000000 brush #ff0000"}, [](QPainter& p) {
        // The far corner 30,40 moves to 40,60 and grows by one pixel to 41,61.
        p.translate(10, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::red);
        p.drawRect(QRectF(0, 0, 30, 40));
    });
    row("filled and outlined rectangle", {"Polygon 10,20 40,20 40,60 10,60 10,20 pen solid 1 #000000 brush #ff0000"},
        [](QPainter& p) {
        p.translate(10, 20);
        p.setPen(QPen(Qt::black, 0));
        p.setBrush(Qt::red);
        p.drawRect(QRectF(0, 0, 30, 40));
    });
    row("outlined rectangle", {"Polyline 1,2 4,2 4,6 1,6 1,2 pen solid 1 #000000"},
        [](QPainter& p) { p.drawRect(QRect(1, 2, 3, 4)); });
    row("scaled pen, dotted", {"Polyline 0,0 20,0 pen dot 3 #0000ff"}, [](QPainter& p) {
        p.scale(2, 2);
        p.setPen(QPen(Qt::blue, 1.5, Qt::DotLine));
        p.drawLine(QPointF(0, 0), QPointF(10, 0));
    });
    // Width 0 is a cosmetic pen, so the scale of 3 leaves it alone and it is recorded as 1; the
    // points are still tripled, 2,5 to 6,15.
    row("cosmetic pen keeps its width", {"Polyline 3,3 6,15 12,3 pen dash 1 #00ff00"}, [](QPainter& p) {
        p.scale(3, 3);
        p.setPen(QPen(Qt::green, 0, Qt::DashLine));
        p.drawPolyline(QPolygonF({QPointF(1, 1), QPointF(2, 5), QPointF(4, 1)}));
    });
    // A pen with alpha 0 counts as no pen. With no brush either, both calls must leave no
    // operation at all.
    row("nothing to draw with", {}, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.drawRect(0, 0, 5, 5);
        p.setPen(QColor(0, 0, 0, 0));
        p.drawLine(0, 0, 5, 5);
    });
    // The ellipse stays a box with or without a pen and takes the extra pixel in both cases: 5 +
    // 10 + 1 = 16 and 1 + 3 + 1 = 5. A brush with alpha 0 is recorded as none.
    row("transparent brush, no pen outline",
        {"Ellipse 5,5 16,14 pen solid 1 #000000 brush none", "Ellipse 1,2 5,7 pen none 1 #000000 brush #ffff00"},
        [](QPainter& p) {
        p.setBrush(QColor(255, 0, 0, 0));
        p.drawEllipse(QRectF(5, 5, 10, 8));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::yellow);
        p.drawEllipse(QRect(1, 2, 3, 4));
    });
    // A quarter turn maps x,y to 50 - y, 50 + x, so 10,20 lands on 30,60. The corners are recorded
    // as turned, without the extra pixel of an upright box.
    row("turned rectangle becomes a polygon",
        {"Polygon 50,50 50,60 30,60 30,50 50,50 pen none 1 #000000 brush #0000ff"}, [](QPainter& p) {
            p.translate(50, 50);
            p.rotate(90);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::blue);
            p.drawRect(QRectF(0, 0, 10, 20));
        });
    row("text upright", {"Text 'Fe' at 50,60 size 16 angle 0 #010203"}, [](QPainter& p) {
        p.setFont(TestFont(12));
        p.setPen(QColor(1, 2, 3));
        p.drawText(50, 60, QStringLiteral("Fe"));
    });
    // 12 points are 12 x 96 / 72 = 16 pixels in the row above and 32 at 192 dpi, while the
    // position stays 5,6 because it is in device pixels already.
    row(
        "text at twice the resolution", {"Text 'Fe' at 5,6 size 32 angle 0 #000000"},
        [](QPainter& p) {
        p.setFont(TestFont(12));
        p.drawText(5, 6, QStringLiteral("Fe"));
        },
        192);
    // Angles are tenths of a degree counter-clockwise, whereas QPainter turns clockwise, and the
    // turns add up: -90 gives 900, -90 + 180 = 90 gives 2700, 90 - 135 = -45 gives 450. The scale
    // doubles the 10 pixels of the last text.
    row("text turned a quarter left, right and an eighth",
        {"Text 'T fus (K)' at 30,100 size 10 angle 900 #000000", "Text 'b' at 30,100 size 10 angle 2700 #000000",
         "Text 'c' at 30,100 size 20 angle 450 #000000"},
        [](QPainter& p) {
        QFont font = TestFont(9);
        font.setPixelSize(10);
        p.setFont(font);
        p.translate(30, 100);
        p.rotate(-90);
        p.drawText(0, 0, QStringLiteral("T fus (K)"));
        p.rotate(180);
        p.drawText(0, 0, QStringLiteral("b"));
        p.rotate(-135);
        p.scale(2, 2);
        p.drawText(0, 0, QStringLiteral("c"));
    });
    // The clip is fixed in device pixels when it is set: the second translate moves the line to
    // 105 but leaves the clip at 5,5 to 25,15. That line lies outside the clip and is still
    // recorded, so cutting is left to whoever plays the file.
    row("clip set under a transform, then cleared",
        {"Polyline 5,5 8,5 pen solid 1 #000000 clip 5,5 25,15",
         "Polyline 105,5 108,5 pen solid 1 #000000 clip 5,5 25,15", "Polyline 105,5 108,5 pen solid 1 #000000"},
        [](QPainter& p) {
        p.translate(5, 5);
        p.setClipRect(QRect(0, 0, 20, 10));
        p.drawLine(0, 0, 3, 0);
        p.translate(100, 0);
        p.drawLine(0, 0, 3, 0);
        p.setClipping(false);
        p.drawLine(0, 0, 3, 0);
    });
    // A point is recorded as a line one pixel long, 2,3 to 3,3. The engine has to notice that
    // restore() drops the clip without a setClipping call.
    row("clip ends with restore",
        {"Polyline 2,3 3,3 pen solid 1 #000000 clip 1,2 4,6", "Polyline 2,3 3,3 pen solid 1 #000000"}, [](QPainter& p) {
            p.save();
            p.setClipRect(QRectF(1, 2, 3, 4));
            p.drawPoint(2, 3);
            p.restore();
            p.drawPoint(2, 3);
        });
    row("path: fill without outline, then outline",
        {"Polygon 0,0 4,0 4,2 0,2 0,0 pen none 1 #000000 brush #00ffff",
         "Polyline 0,0 4,0 4,2 0,2 0,0 pen solid 1 #000000"},
        [](QPainter& p) {
        QPainterPath path;
        path.addRect(QRectF(0, 0, 4, 2));
        p.setBrush(Qt::cyan);
        p.drawPath(path);
    });
    row("pictures are left out", {"Polyline 0,0 1,1 pen solid 1 #000000"}, [](QPainter& p) {
        QPixmap pixmap(4, 4);
        pixmap.fill(Qt::red);
        p.drawPixmap(0, 0, pixmap);
        p.drawImage(0, 0, pixmap.toImage());
        p.drawTiledPixmap(QRect(0, 0, 20, 20), pixmap);
        p.drawLine(0, 0, 1, 1);
    });
    // -1e6 becomes -32768, 1e6 and 40000 become 32767, and NaN, which no range comparison can
    // place, becomes 0.
    row("coordinates beyond 16 bits are pulled back", {"Polyline -32768,32767 32767,0 pen solid 1 #000000"},
        [](QPainter& p) { p.drawLine(QPointF(-1e6, 1e6), QPointF(40000, qQNaN())); });
}

void TstMetafile::recording()
{
    QFETCH(TDraw, draw);
    QFETCH(int, dpi);
    QFETCH(QStringList, expected);
    const QStringList actual = Record(draw, dpi);
    QVERIFY2(actual == expected, qPrintable("recorded:\n  " + Join(actual) + "\nexpected:\n  " + Join(expected)));
}

// Each file, read back record by record, is well formed and draws exactly
// what was recorded, with the pen, brush, font and clip that were meant.
void TstMetafile::readBack_data()
{
    QTest::addColumn<TFormat>("format");
    QTest::addColumn<TDraw>("draw");
    QTest::addColumn<int>("maxObjects");
    const std::pair<const char*, TDraw> drawings[] = {
        {"every primitive", DrawPrimitives}, {"10000 state changes", DrawStateChanges}, {"nothing", [](QPainter&) {}}};
    for (TFormat format : {TFormat::Wmf, TFormat::Emf})
        for (const auto& [name, draw] : drawings)
            // At most the objects of two DC states (in and out of the clip)
            // and one being replaced; EMF counts handle 0 too.
            QTest::addRow("%s, %s", FormatName(format), name) << format << draw << (format == TFormat::Wmf ? 7 : 8);
}

void TstMetafile::readBack()
{
    QFETCH(TFormat, format);
    QFETCH(TDraw, draw);
    QFETCH(int, maxObjects);
    TMetafileDevice device(QSize(320, 240), format);
    Paint(device, draw);
    const TMetafileReader reader(device.Bytes());
    QVERIFY2(reader.Errors.isEmpty(), qPrintable(Join(reader.Errors.mid(0, 10))));
    QCOMPARE(reader.Emf, format == TFormat::Emf);
    // The limit does not grow with the drawing: 10000 changes of state have to fit in 7 or 8
    // handles, so objects must be deleted and their handles used again.
    QVERIFY2(reader.NeededObjects <= maxObjects, qPrintable(QString::number(reader.NeededObjects)));
    const QList<TMetafileOp>& ops = device.Recording().Ops;
    // A failed QCOMPARE returns, so the loop below can index both lists with i.
    QCOMPARE(reader.Drawn.size(), ops.size());
    for (qsizetype i = 0; i < ops.size(); ++i) {
        // Comparable() clears what does not matter for the kind, such as the pen still selected
        // while text is drawn; Expected() leaves the same fields at their defaults.
        const TMetafileReader::TDrawn expected = Expected(ops[i], format), actual = Comparable(reader.Drawn[i]);
        QVERIFY2(actual == expected, qPrintable(QStringLiteral("operation %1 (%2)\n   read: %3\n  meant: %4")
                                                    .arg(i)
                                                    .arg(Describe(ops[i]), TMetafileReader::Describe(actual),
                                                         TMetafileReader::Describe(expected))));
    }
}

// The header: picture size (at least 1 x 1), resolution, EMF frame and
// reference device.
void TstMetafile::fileFrame_data()
{
    QTest::addColumn<TFormat>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("expectedSize");
    for (TFormat format : {TFormat::Wmf, TFormat::Emf}) {
        QTest::addRow("%s 639 x 479 at 96 dpi", FormatName(format))
            << format << QSize(639, 479) << 96 << QSize(639, 479);
        QTest::addRow("%s 300 x 200 at 300 dpi", FormatName(format))
            << format << QSize(300, 200) << 300 << QSize(300, 200);
        QTest::addRow("%s 0 x -5 gives 1 x 1", FormatName(format)) << format << QSize(0, -5) << 96 << QSize(1, 1);
    }
}

void TstMetafile::fileFrame()
{
    QFETCH(TFormat, format);
    QFETCH(QSize, size);
    QFETCH(int, dpi);
    QFETCH(QSize, expectedSize);
    TMetafileDevice device(size, format, dpi);
    QCOMPARE(device.Size(), expectedSize);
    QCOMPARE(QSize(device.width(), device.height()), expectedSize);
    QCOMPARE(device.logicalDpiY(), dpi);
    // 639 pixels at 96 dpi are 169.07 mm, given as 169; the 1 x 1 picture rounds to 0.
    QCOMPARE(device.widthMM(), qRound(expectedSize.width() * 25.4 / dpi));
    Paint(device, [](QPainter& p) { p.drawLine(0, 0, 1, 1); });
    const TMetafileReader reader(device.Bytes());
    QVERIFY2(reader.Errors.isEmpty(), qPrintable(Join(reader.Errors)));
    if (format == TFormat::Wmf) {
        QCOMPARE(reader.Bounds, QRect(QPoint(0, 0), expectedSize));
        QCOMPARE(reader.UnitsPerInch, dpi);
        QCOMPARE(reader.Types.mid(0, 3), (QList<int>{0x0103, 0x020B, 0x020C})); // map mode, window origin, extent
        return;
    }
    // EMF bounds include their last pixel: 639 pixels run from 0 to 638. The reader's QRect holds
    // right minus left as its width, here 638, and 0 for the 1 x 1 picture.
    QCOMPARE(reader.Bounds, QRect(0, 0, expectedSize.width() - 1, expectedSize.height() - 1));
    // 0.01 mm, inclusive: one pixel is 2540 / dpi of them.
    QCOMPARE(reader.Frame, QRect(0, 0, qRound(expectedSize.width() * 2540.0 / dpi) - 1,
                                 qRound(expectedSize.height() * 2540.0 / dpi) - 1));
    // The reference device has exactly the device's resolution.
    QCOMPARE(reader.DevicePixels.width() * 25.4, double(reader.DeviceMillimetres.width() * dpi));
    // Multiplied out to avoid a division: 480 pixels on 127 mm are 96 dpi, since 480 x 25.4 = 127
    // x 96.
    QCOMPARE(reader.DevicePixels.height() * 25.4, double(reader.DeviceMillimetres.height() * dpi));
    QCOMPARE(reader.DeviceMicrometres, reader.DeviceMillimetres * 1000);
    // Two strings, each ended by a zero, and one more zero to end the list. The zeros count in the
    // comparison.
    QCOMPARE(reader.Description,
             QStringLiteral("Vantrel") + QChar(0) + QStringLiteral("graphique") + QChar(0) + QChar(0));
}

// Text, colours and pen styles as each format spells them.
void TstMetafile::spelling_data()
{
    QTest::addColumn<TFormat>("format");
    QTest::addColumn<QString>("text");
    QTest::newRow("wmf: Windows-1252, '?' for what it lacks") << TFormat::Wmf << QStringLiteral("Fé€ ?");
    QTest::newRow("emf: UTF-16") << TFormat::Emf << QStringLiteral("Fé€ 中");
}

void TstMetafile::spelling()
{
    QFETCH(TFormat, format);
    QFETCH(QString, text);
    TMetafileDevice device(QSize(320, 240), format);
    Paint(device, DrawPrimitives);
    const TMetafileReader reader(device.Bytes());
    QVERIFY2(reader.Errors.isEmpty(), qPrintable(Join(reader.Errors)));
    QString texts;
    for (const TMetafileReader::TDrawn& d : reader.Drawn) texts += d.Text;
    QVERIFY2(texts.contains(text), qPrintable(texts));
    // The indices follow the order of DrawPrimitives(): 0 background, 1 line, 2 polyline, 3
    // polygon, 4 dotted rectangle. An operation added before these shifts them.
    const TMetafileReader::TDrawn &line = reader.Drawn[1], &dotted = reader.Drawn[4];
    QCOMPARE(line.Pen.Color, 0x00332211u); // QColor(0x11, 0x22, 0x33) as 0x00BBGGRR
    QCOMPARE(line.Pen.Style & 0xF, 0u);    // PS_SOLID
    QCOMPARE(dotted.Pen.Style & 0xF, 2u);  // PS_DOT
    QCOMPARE(dotted.Pen.Width, 1);         // from a cosmetic 0-width pen
    QCOMPARE(dotted.Brush.Solid, false);
}

// The application object has to exist before a QPixmap or a font is used. qExec() returns the
// number of failed tests, which becomes the exit code.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstMetafile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_metafile.moc"
