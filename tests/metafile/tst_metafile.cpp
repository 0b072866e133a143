// SPDX-License-Identifier: GPL-3.0-or-later
// The metafile device: what the engine records for painter calls, the WMF and
// EMF files read back by a strict structural reader, independent readers'
// renderings, saving, and a real chart.
#include "platform/SysUtils.h"
#include "metafile/MetafileDevice.h"
#include "MetafileReader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include <qcustomplot.h>

#include <cmath>
#include <functional>
#include <unistd.h>

using TFormat = TMetafileDevice::TFormat;
using TDraw = std::function<void(QPainter&)>;
Q_DECLARE_METATYPE(TDraw)
Q_DECLARE_METATYPE(TMetafileDevice::TFormat)

namespace {

const char* FormatName(TFormat format)
{
    return format == TFormat::Wmf ? "wmf" : "emf";
}

// One line per recorded operation, for readable expectations.
QString Describe(const TMetafileOp& op)
{
    static const char* const kinds[] = {"Polyline", "Polygon", "Rectangle", "Ellipse", "Text"};
    static const char* const styles[] = {"none", "solid", "dash", "dot", "dashdot", "dashdotdot"};
    const auto box = [](const QRect& r) {
        return QString::asprintf(" %d,%d %d,%d", r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
    };
    QString s = kinds[static_cast<int>(op.Kind)];
    if (op.Kind == TMetafileOp::TKind::Text)
        return s + QString::asprintf(" '%s' at %d,%d size %d angle %d %s", qPrintable(op.Text), op.Origin.x(),
                                     op.Origin.y(), op.Font.Height, op.Font.Escapement,
                                     qPrintable(QColor(op.TextColor).name()));
    for (const QPoint& p : op.Points) s += QString::asprintf(" %d,%d", p.x(), p.y());
    if (op.Kind == TMetafileOp::TKind::Rectangle || op.Kind == TMetafileOp::TKind::Ellipse) s += box(op.Box);
    s += QString::asprintf(" pen %s %d %s", styles[static_cast<int>(op.Pen.Style)], op.Pen.Width,
                           qPrintable(QColor(op.Pen.Color).name()));
    if (op.Kind != TMetafileOp::TKind::Polyline)
        s += " brush " + (op.Brush.Solid ? QColor(op.Brush.Color).name() : QStringLiteral("none"));
    if (op.Clipped) s += " clip" + box(op.Clip);
    return s;
}

void Paint(TMetafileDevice& device, const TDraw& draw)
{
    QPainter painter(&device);
    draw(painter);
}

QStringList Record(const TDraw& draw, int dpi)
{
    TMetafileDevice device(QSize(200, 100), TFormat::Emf, dpi);
    Paint(device, draw);
    QStringList lines;
    for (const TMetafileOp& op : device.Recording().Ops) lines << Describe(op);
    return lines;
}

QFont TestFont(int points)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(points);
    return font;
}

// Every primitive the charts use, a clip set and cleared, a pen chosen
// inside the clip and used again after it, text upright and turned.
void DrawPrimitives(QPainter& p)
{
    p.fillRect(QRect(0, 0, 320, 240), Qt::white);
    p.setPen(QPen(QColor(0x11, 0x22, 0x33), 0));
    p.drawLine(10, 10, 100, 10);
    p.drawPolyline(QPolygon({QPoint(10, 20), QPoint(50, 40), QPoint(90, 20)}));
    p.setBrush(QColor(200, 30, 30));
    p.drawPolygon(QPolygon({QPoint(10, 60), QPoint(60, 60), QPoint(35, 90)}));
    p.setPen(QPen(Qt::gray, 0, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(120, 20, 60, 40);
    p.setClipRect(QRect(100, 100, 100, 80));
    p.setBrush(Qt::blue);
    p.drawEllipse(90, 90, 60, 40);
    p.setPen(QPen(Qt::red, 2));
    p.drawLine(100, 170, 250, 170);
    p.setFont(TestFont(10));
    p.drawText(110, 150, QStringLiteral("Lignes"));
    p.setClipping(false);
    p.drawLine(100, 190, 250, 190);
    p.setPen(Qt::black);
    p.drawText(200, 60, QStringLiteral("Fe"));
    p.save();
    p.translate(20, 200);
    p.rotate(-90);
    p.drawText(0, 0, QStringLiteral("T fus (K)"));
    p.restore();
    p.drawText(200, 220, QStringLiteral("Fé€ 中"));
    p.setClipRect(QRect(0, 0, 50, 50));
    p.drawRect(5, 5, 60, 60);
}

// Ten thousand changes of pen, brush, font and clip.
void DrawStateChanges(QPainter& p)
{
    for (int i = 0; i < 10000; ++i) {
        p.setPen(QPen(QColor::fromHsv(i % 360, 255, 100 + i % 150), i % 3, i % 2 ? Qt::DotLine : Qt::SolidLine));
        p.setBrush(i % 5 ? QBrush(QColor::fromHsv((i * 7) % 360, 200, 200)) : QBrush());
        p.setFont(TestFont(6 + i % 9));
        if (i % 3 == 0) p.setClipRect(QRect(i % 50, i % 30, 100, 60));
        if (i % 3 == 2) p.setClipping(false);
        switch (i % 4) {
        case 0: p.drawRect(i % 200, i % 100, 20, 10); break;
        case 1: p.drawText(i % 200, i % 100, QString::number(i)); break;
        case 2: p.drawLine(0, i % 100, i % 200, 0); break;
        default: p.drawEllipse(i % 200, i % 100, 15, 9); break;
        }
    }
}

QString Join(const QStringList& list)
{
    return list.join(QStringLiteral("\n  "));
}

// What the reader must find for a recorded operation: the same primitive,
// pen, brush, font, text attributes and clip.
TMetafileReader::TDrawn Expected(const TMetafileOp& op, TFormat format)
{
    static const quint32 styles[] = {5, 0, 1, 2, 3, 4};
    const auto colorRef = [](QRgb c) { return quint32(qRed(c)) | quint32(qGreen(c)) << 8 | quint32(qBlue(c)) << 16; };
    TMetafileReader::TDrawn d;
    d.Kind = static_cast<TMetafileReader::TKind>(op.Kind);
    d.Points = op.Points;
    d.Clipped = op.Clipped;
    d.Clip = op.Clip;
    d.TextAlign = 24; // baseline, left
    d.BkMode = 1;     // transparent
    if (op.Kind == TMetafileOp::TKind::Rectangle || op.Kind == TMetafileOp::TKind::Ellipse) d.Box = op.Box;
    if (op.Kind == TMetafileOp::TKind::Text) {
        d.Font = {-op.Font.Height, op.Font.Escapement, op.Font.Weight, op.Font.Family};
        d.Text = format == TFormat::Wmf ? QString::fromStdString(Cp1252ToUtf8(Utf8ToCp1252(op.Text.toStdString())))
                                        : op.Text;
        d.Origin = op.Origin;
        d.TextColor = colorRef(op.TextColor);
    } else {
        d.Pen = {styles[static_cast<int>(op.Pen.Style)], op.Pen.Width, colorRef(op.Pen.Color)};
        if (op.Kind != TMetafileOp::TKind::Polyline) d.Brush = {op.Brush.Solid, colorRef(op.Brush.Color)};
    }
    return d;
}

// The reader's view with the fields that do not apply to a kind cleared.
TMetafileReader::TDrawn Comparable(TMetafileReader::TDrawn d)
{
    if (d.Kind == TMetafileReader::TKind::Text) {
        d.Pen = {};
        d.Brush = {};
    } else {
        d.Pen.Style &= 0xF; // dash style only: cosmetic/geometric and end bits aside
        d.Font = {};
        d.TextColor = 0;
        d.Text.clear();
        d.Origin = {};
        if (d.Kind == TMetafileReader::TKind::Polyline) d.Brush = {};
    }
    if (!d.Clipped) d.Clip = {};
    return d;
}

// A line chart of 103 labelled points with axis titles, as the chart windows
// draw it.
void SetUpChart(QCustomPlot& plot)
{
    plot.resize(640, 480);
    QVector<double> x, y;
    for (int z = 1; z <= 103; ++z) {
        x << z;
        y << 300 + 250 * std::sin(z / 7.0) + z * 10;
    }
    QCPGraph* graph = plot.addGraph();
    graph->setData(x, y);
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 4));
    plot.xAxis->setLabel(QStringLiteral("N° At."));
    plot.yAxis->setLabel(QStringLiteral("T fus (K)"));
    plot.addLayer(QStringLiteral("labels"));
    for (int i = 0; i < x.size(); ++i) {
        auto* label = new QCPItemText(&plot);
        label->setLayer(QStringLiteral("labels"));
        label->position->setCoords(x[i], y[i]);
        label->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
        label->setText(i == 25 ? QStringLiteral("Fe") : QStringLiteral("E%1").arg(i + 1));
    }
    plot.rescaleAxes();
    plot.xAxis->scaleRange(1.1);
    plot.yAxis->scaleRange(1.1);
    plot.replot();
}

void PaintChart(QCustomPlot& plot, TMetafileDevice& device)
{
    QCPPainter painter(&device);
    painter.setMode(QCPPainter::pmVectorized);
    plot.toPainter(&painter, device.Size().width(), device.Size().height());
}

} // namespace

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
    void independentReaders_data();
    void independentReaders();
    void save();
    void saveErrors_data();
    void saveErrors();
    void chart_data();
    void chart();
};

// What the engine records for painter calls: transforms applied, pens and
// brushes reduced, text origin, size and angle, clipping.
void TstMetafile::recording_data()
{
    QTest::addColumn<TDraw>("draw");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QStringList>("expected");
    const auto row = [](const char* name, QStringList expected, TDraw draw, int dpi = 96) {
        QTest::newRow(name) << draw << dpi << expected;
    };

    // Without a pen, the box takes the pixel on the right and at the bottom
    // that the GDI leaves out; with one, the rectangle goes through its
    // corners as a polygon or, without a brush, a closed polyline.
    row("filled rectangle", {"Rectangle 10,20 41,61 pen none 1 #000000 brush #ff0000"}, [](QPainter& p) {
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
    row("cosmetic pen keeps its width", {"Polyline 3,3 6,15 12,3 pen dash 1 #00ff00"}, [](QPainter& p) {
        p.scale(3, 3);
        p.setPen(QPen(Qt::green, 0, Qt::DashLine));
        p.drawPolyline(QPolygonF({QPointF(1, 1), QPointF(2, 5), QPointF(4, 1)}));
    });
    row("nothing to draw with", {}, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.drawRect(0, 0, 5, 5);
        p.setPen(QColor(0, 0, 0, 0));
        p.drawLine(0, 0, 5, 5);
    });
    row("transparent brush, no pen outline",
        {"Ellipse 5,5 16,14 pen solid 1 #000000 brush none", "Ellipse 1,2 5,7 pen none 1 #000000 brush #ffff00"},
        [](QPainter& p) {
            p.setBrush(QColor(255, 0, 0, 0));
            p.drawEllipse(QRectF(5, 5, 10, 8));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::yellow);
            p.drawEllipse(QRect(1, 2, 3, 4));
        });
    row("turned rectangle becomes a polygon", {"Polygon 50,50 50,60 30,60 30,50 50,50 pen none 1 #000000 brush #0000ff"},
        [](QPainter& p) {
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
    row(
        "text at twice the resolution", {"Text 'Fe' at 5,6 size 32 angle 0 #000000"},
        [](QPainter& p) {
            p.setFont(TestFont(12));
            p.drawText(5, 6, QStringLiteral("Fe"));
        },
        192);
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
    QVERIFY2(reader.NeededObjects <= maxObjects, qPrintable(QString::number(reader.NeededObjects)));
    const QList<TMetafileOp>& ops = device.Recording().Ops;
    QCOMPARE(reader.Drawn.size(), ops.size());
    for (qsizetype i = 0; i < ops.size(); ++i) {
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
    QCOMPARE(reader.Bounds, QRect(0, 0, expectedSize.width() - 1, expectedSize.height() - 1));
    // 0.01 mm, inclusive: one pixel is 2540 / dpi of them.
    QCOMPARE(reader.Frame, QRect(0, 0, qRound(expectedSize.width() * 2540.0 / dpi) - 1,
                                 qRound(expectedSize.height() * 2540.0 / dpi) - 1));
    // The reference device has exactly the device's resolution.
    QCOMPARE(reader.DevicePixels.width() * 25.4, double(reader.DeviceMillimetres.width() * dpi));
    QCOMPARE(reader.DevicePixels.height() * 25.4, double(reader.DeviceMillimetres.height() * dpi));
    QCOMPARE(reader.DeviceMicrometres, reader.DeviceMillimetres * 1000);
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
    const TMetafileReader::TDrawn &line = reader.Drawn[1], &dotted = reader.Drawn[4];
    QCOMPARE(line.Pen.Color, 0x00332211u); // QColor(0x11, 0x22, 0x33) as 0x00BBGGRR
    QCOMPARE(line.Pen.Style & 0xF, 0u);    // PS_SOLID
    QCOMPARE(dotted.Pen.Style & 0xF, 2u);  // PS_DOT
    QCOMPARE(dotted.Pen.Width, 1);         // from a cosmetic 0-width pen
    QCOMPARE(dotted.Brush.Solid, false);
}

// The independent readers find the texts as text and the picture's size.
void TstMetafile::independentReaders_data()
{
    QTest::addColumn<TFormat>("format");
    QTest::newRow("wmf2svg") << TFormat::Wmf;
    QTest::newRow("emf2svg-conv") << TFormat::Emf;
}

void TstMetafile::independentReaders()
{
    QFETCH(TFormat, format);
    TMetafileDevice device(QSize(320, 240), format);
    Paint(device, DrawPrimitives);
    QString failure;
    const QByteArray svg = ToSvg(format == TFormat::Emf, device.Bytes(), &failure);
    if (!failure.isEmpty()) QFAIL(qPrintable(failure));
    if (svg.isEmpty())
        QSKIP(format == TFormat::Wmf ? "wmf2svg is not installed (Debian package libwmf-bin)"
                                     : "emf2svg-conv is not installed (Debian package emf2svg)");
    const TSvg read = ReadSvg(svg);
    for (const char* text : {"Lignes", "Fe", "T fus (K)"})
        QVERIFY2(read.Texts.contains(QString::fromUtf8(text)),
                 qPrintable(QStringLiteral("%1 not in %2").arg(text, read.Texts.join('|'))));
    // wmf2svg gives the placeable box's size; emf2svg-conv takes right - left
    // of the header's inclusive bounds, one pixel less.
    const double expectedWidth = format == TFormat::Wmf ? 320 : 319,
                 expectedHeight = format == TFormat::Wmf ? 240 : 239;
    QVERIFY2(read.Width.toDouble() == expectedWidth && read.Height.toDouble() == expectedHeight,
             qPrintable(QStringLiteral("width %1 height %2").arg(read.Width, read.Height)));
}

void TstMetafile::save()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("Graphique1.wmf");
    QFile old(name);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));
    old.close();
    TMetafileDevice device(QSize(50, 40), TFormat::Wmf);
    Paint(device, [](QPainter& p) { p.drawEllipse(5, 5, 20, 20); });
    SaveMetafile(device, name);
    QFile saved(name);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), device.Bytes());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Graphique1.wmf"});
}

// A file that cannot be created gives the one message and leaves nothing
// under its name.
void TstMetafile::saveErrors_data()
{
    QTest::addColumn<QString>("fileName");
    static QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QTest::newRow("folder that does not exist") << dir.filePath("missing/graph.emf");
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QTest::newRow("folder that is a file") << dir.filePath("plain/graph.emf");
    QTest::newRow("name of a folder") << dir.path();
    // The super-user writes into any folder whatever its mode; /sys takes no
    // new file from anyone.
    const QString readOnly = dir.filePath("readonly");
    QVERIFY(QDir().mkdir(readOnly));
    QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    QTest::newRow("read-only folder") << (geteuid() == 0 ? QStringLiteral("/sys/graph.emf") : readOnly + "/graph.emf");
}

void TstMetafile::saveErrors()
{
    QFETCH(QString, fileName);
    const bool existed = QFileInfo::exists(fileName);
    TMetafileDevice device(QSize(10, 10), TFormat::Emf);
    try {
        SaveMetafile(device, fileName);
        QFAIL("no exception");
    } catch (const EInOutError& e) {
        QCOMPARE(QString::fromStdString(e.Message()), "Cannot create file " + fileName);
    }
    QCOMPARE(QFileInfo(fileName).isFile(), false);
    QCOMPARE(QFileInfo::exists(fileName), existed);
    // No temporary file is left beside it either.
    const QFileInfo target(fileName);
    QCOMPARE(QDir(target.path()).entryList({target.fileName() + ".*"}, QDir::AllEntries | QDir::Hidden), QStringList{});
}

// A real chart drawn through QCustomPlot: well formed, its titles and labels
// found by the independent readers. (How fast it is written is measured in
// bench/chart_bench.cpp.)
void TstMetafile::chart_data()
{
    QTest::addColumn<TFormat>("format");
    QTest::newRow("wmf") << TFormat::Wmf;
    QTest::newRow("emf") << TFormat::Emf;
}

void TstMetafile::chart()
{
    QFETCH(TFormat, format);
    QCustomPlot plot;
    SetUpChart(plot);
    TMetafileDevice device(QSize(639, 479), format);
    PaintChart(plot, device);
    const QByteArray bytes = device.Bytes();
    const TMetafileReader reader(bytes);
    QVERIFY2(reader.Errors.isEmpty(), qPrintable(Join(reader.Errors.mid(0, 10))));
    QStringList texts;
    bool turnedTitle = false;
    int markers = 0;
    for (const TMetafileReader::TDrawn& d : reader.Drawn) {
        texts << d.Text;
        turnedTitle |= d.Text == "T fus (K)" && d.Font.Escapement == 900;
        markers += d.Kind == TMetafileReader::TKind::Ellipse;
    }
    QVERIFY2(turnedTitle, qPrintable(texts.join('|')));
    for (const char* text : {"Fe", "E1", "E103", "N° At."}) QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
    QCOMPARE(markers, 103);

    QString failure;
    const QByteArray svg = ToSvg(format == TFormat::Emf, bytes, &failure);
    if (!failure.isEmpty()) QFAIL(qPrintable(failure));
    if (svg.isEmpty()) QSKIP("the independent reader of this format is not installed");
    const TSvg read = ReadSvg(svg);
    for (const char* text : {"Fe", "E103", "T fus (K)", "N° At."})
        QVERIFY2(read.Texts.contains(QString::fromUtf8(text)), text);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstMetafile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_metafile.moc"
