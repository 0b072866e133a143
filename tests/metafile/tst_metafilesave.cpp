// SPDX-License-Identifier: GPL-3.0-or-later
// The metafile device's files: independent readers' renderings, saving
// (whole or not at all) and a real chart.
#include "MetafileReader.h"
#include "MetafileTestSupport.h"
#include "metafile/MetafileDevice.h"
#include "platform/SysUtils.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <qcustomplot.h>

#include <cmath>
#include <unistd.h>

namespace {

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
    // These circles become the ellipses that chart() counts, one for each of the 103 points;
    // another circle in the plot would break that count.
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 4));
    plot.xAxis->setLabel(QStringLiteral("N° At."));
    plot.yAxis->setLabel(QStringLiteral("T fus (K)"));
    // The layer has to exist before setLayer() below can find it by name; it is added on top, so
    // the labels are drawn over the curve.
    plot.addLayer(QStringLiteral("labels"));
    for (int i = 0; i < x.size(); ++i) {
        // The plot takes ownership of the item, so it is not deleted here.
        auto* label = new QCPItemText(&plot);
        label->setLayer(QStringLiteral("labels"));
        label->position->setCoords(x[i], y[i]);
        label->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
        // Index 25 is point 26 and reads Fe instead of E26; the others run from E1 to E103.
        label->setText(i == 25 ? QStringLiteral("Fe") : QStringLiteral("E%1").arg(i + 1));
    }
    // rescaleAxes() fits the ranges to the data and so has to come before the widening: x runs
    // from 1 to 103, and scaling its span of 102 by 1.1 gives about -4.1 to 108.1.
    plot.rescaleAxes();
    plot.xAxis->scaleRange(1.1);
    plot.yAxis->scaleRange(1.1);
    plot.replot();
}

void PaintChart(QCustomPlot& plot, TMetafileDevice& device)
{
    QCPPainter painter(&device);
    painter.setMode(QCPPainter::pmVectorized);
    // The chart is laid out for the device's size, 639 x 479 in chart(), not for the widget's 640
    // x 480.
    plot.toPainter(&painter, device.Size().width(), device.Size().height());
}

} // namespace

// Checks finished files: converted to SVG by external programs, written to disk over an old file
// or to a place that refuses it, and produced from a whole chart. The two tests that need a
// converter are skipped, not failed, when it is not installed; in chart() the checks with
// TMetafileReader have run by then.
class TstMetafileSave : public QObject {
    Q_OBJECT
private slots:
    void independentReaders_data();
    void independentReaders();
    void save();
    void saveErrors_data();
    void saveErrors();
    void chart_data();
    void chart();
};

// The independent readers find the texts as text and the picture's size.
void TstMetafileSave::independentReaders_data()
{
    QTest::addColumn<TFormat>("format");
    QTest::newRow("wmf2svg") << TFormat::Wmf;
    QTest::newRow("emf2svg-conv") << TFormat::Emf;
}

void TstMetafileSave::independentReaders()
{
    QFETCH(TFormat, format);
    TMetafileDevice device(QSize(320, 240), format);
    Paint(device, DrawPrimitives);
    QString failure;
    // A message in failure fails the test; an empty result without one means that the program is
    // absent. The message is looked at first, so that a failed conversion is not reported as a
    // skip.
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

void TstMetafileSave::save()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("Graphique1.wmf");
    QFile old(name);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The old file is far longer than the new one: if saving wrote over its start without cutting
    // the rest, the bytes compared below would differ.
    old.write(QByteArray(100000, 'x'));
    old.close();
    TMetafileDevice device(QSize(50, 40), TFormat::Wmf);
    Paint(device, [](QPainter& p) { p.drawEllipse(5, 5, 20, 20); });
    SaveMetafile(device, name);
    QFile saved(name);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), device.Bytes());
    // The target is the only file in the folder, so none used on the way to it stays behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Graphique1.wmf"});
}

// A file that cannot be created gives the one message and leaves nothing
// under its name.
void TstMetafileSave::saveErrors_data()
{
    QTest::addColumn<QString>("fileName");
    // Static, because the rows run after this function has returned and the folder must still be
    // there.
    static QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QTest::newRow("folder that does not exist") << dir.filePath("missing/graph.emf");
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QTest::newRow("folder that is a file") << dir.filePath("plain/graph.emf");
    // This target exists already, as a folder, which is why saveErrors() compares exists() with
    // its value before the call.
    QTest::newRow("name of a folder") << dir.path();
    // The super-user writes into any folder whatever its mode; /sys takes no
    // new file from anyone.
    const QString readOnly = dir.filePath("readonly");
    QVERIFY(QDir().mkdir(readOnly));
    QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    QTest::newRow("read-only folder") << (geteuid() == 0 ? QStringLiteral("/sys/graph.emf") : readOnly + "/graph.emf");
}

void TstMetafileSave::saveErrors()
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
    // Looks for names such as graph.emf.x, hidden ones included. Where the folder itself does not
    // exist the list is empty too.
    QCOMPARE(QDir(target.path()).entryList({target.fileName() + ".*"}, QDir::AllEntries | QDir::Hidden), QStringList{});
}

// A real chart drawn through QCustomPlot: well formed, its titles and labels
// found by the independent readers. (How fast it is written is measured in
// bench/chart_bench.cpp.)
void TstMetafileSave::chart_data()
{
    QTest::addColumn<TFormat>("format");
    QTest::newRow("wmf") << TFormat::Wmf;
    QTest::newRow("emf") << TFormat::Emf;
}

void TstMetafileSave::chart()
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
        // 900 is a quarter turn to the left, in tenths of a degree: the title of the y axis has to
        // stay text and be turned by its font.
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

// The application object must exist before QCustomPlot, a widget, is built.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstMetafileSave test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_metafilesave.moc"
