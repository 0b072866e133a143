// SPDX-License-Identifier: GPL-3.0-or-later
// The period/group chart's border: one black line along all four edges of
// the chart, on screen and in its metafiles as independent readers draw them.
#include "chartsupport.h"

#include "MetafileReader.h"
#include "charts/ChartExport.h"
#include "charts/PeriodGroupChartWindow.h"
#include "charts/XyChartWindow.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTabWidget>

namespace {

using TKind = TChartView::TSeriesKind;

// A bordered chart of its own in a shown window of a fixed size.
class Fixture {
public:
    explicit Fixture(QSize size = QSize(594, 390))
    {
        window.resize(size);
        chart = new TChartView(TKind::Point, &window);
        chart->SetWidenForMarkers(true);
        chart->SetBorderVisible(true);
        chart->resize(size);
        for (int z = 1; z <= 10; ++z) chart->AddPoint(z % 7 + 1, z * z, QStringLiteral("E%1").arg(z));
        window.show();
        ok = QTest::qWaitForWindowExposed(&window);
    }
    QWidget window;
    TChartView* chart = nullptr;
    bool ok = false;
};

// What is wrong with the border of `image`, if anything: along each edge
// a row or column within `slack` pixels of it must be black from end to end
// (within `slack` of the corners); with no slack the lines just inside the
// border are not all black.
QString BorderProblem(const QImage& image, int slack = 0)
{
    const int w = image.width(), h = image.height();
    if (w < 3 + 2 * slack || h < 3 + 2 * slack) return QStringLiteral("picture of %1 x %2").arg(w).arg(h);
    const auto dark = [&](QPoint p) { return qGray(image.pixel(p)) < 80; };
    const struct {
        const char* name;
        QPoint from, step, inward;
        int length;
    } edges[] = {{"top", {0, 0}, {1, 0}, {0, 1}, w},
                 {"bottom", {0, h - 1}, {1, 0}, {0, -1}, w},
                 {"left", {0, 0}, {0, 1}, {1, 0}, h},
                 {"right", {w - 1, 0}, {0, 1}, {-1, 0}, h}};
    for (const auto& edge : edges) {
        int fewestLight = edge.length;
        QPoint firstLight;
        for (int depth = 0; depth <= slack && fewestLight > 0; ++depth) {
            int light = 0;
            QPoint first;
            for (int i = slack; i < edge.length - slack; ++i) {
                const QPoint p = edge.from + edge.inward * depth + edge.step * i;
                if (!dark(p) && light++ == 0) first = p;
            }
            if (light < fewestLight) fewestLight = light, firstLight = first;
        }
        if (fewestLight > 0)
            return QStringLiteral("%1 edge: %2 of %3 pixels not black, the first at %4,%5")
                .arg(edge.name)
                .arg(fewestLight)
                .arg(edge.length - 2 * slack)
                .arg(firstLight.x())
                .arg(firstLight.y());
    }
    if (slack == 0 && dark({w / 2, 1}) && dark({w / 2, h - 2}) && dark({1, h / 2}) && dark({w - 2, h / 2}))
        return QStringLiteral("the lines inside the border are black too: a border two pixels wide?");
    return {};
}

// The SVG an independent reader made of a metafile, drawn on a `size`
// picture so that coordinate x is the middle of pixel x, as in the GDI (an
// SVG coordinate is a pixel's edge).
QImage RenderSvg(const QByteArray& svg, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return {};
    QPainter painter(&image);
    painter.translate(0.5, 0.5);
    const QSizeF declared = renderer.defaultSize();
    renderer.render(&painter, QRectF(QPointF(0, 0), declared));
    return image;
}

// The share of pixels that are not white: a blank picture has none.
double InkShare(const QImage& image)
{
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ink += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return double(ink) / (qint64(image.width()) * image.height());
}

} // namespace

class ChartBorderTest : public QObject {
    Q_OBJECT

private slots:
    void init() { Messages().clear(); }
    void cleanup() { QVERIFY2(Messages().isEmpty(), qPrintable(Messages().value(0).text)); }

    // The border on screen: the first and last row and column of the chart
    // are black all along, and the pixels just inside them are not.
    void borderOnScreen()
    {
        Fixture f;
        QVERIFY(f.ok);
        QCoreApplication::processEvents();
        const QImage shown = f.chart->grab().toImage();
        QCOMPARE(shown.size(), f.chart->size() * shown.devicePixelRatio());
        const QString problem = BorderProblem(shown);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // Every page of both chart windows saved as WMF and EMF and drawn by the
    // independent readers (wmf2svg, emf2svg-conv): not blank, and on the
    // period/group window's pages the border along all four edges.
    void metafilesOfEveryPageAsTheReadersDrawThem_data()
    {
        QTest::addColumn<bool>("xy");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("emf");
        for (bool emf : {false, true}) {
            const char* format = emf ? "emf" : "wmf";
            for (int page = 0; page < 3; ++page)
                QTest::addRow("XY page %d, %s", page + 1, format) << true << page << emf;
            for (int page = 0; page < 2; ++page)
                QTest::addRow("L/C page %d, %s", page + 1, format) << false << page << emf;
        }
    }
    void metafilesOfEveryPageAsTheReadersDrawThem()
    {
        QFETCH(bool, xy);
        QFETCH(int, page);
        QFETCH(bool, emf);
        ChooseAxes(QStringLiteral("M. At.(g/mol)"), "_M__AT", QStringLiteral("T fus (K)"), "_TF");
        QPointer<QDialog> w = xy ? QPointer<QDialog>(ShowChartWindow<XyChartWindow>().data())
                                 : QPointer<QDialog>(ShowChartWindow<PeriodGroupChartWindow>().data());
        QVERIFY(w);
        QTabWidget* pages = w->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        QVERIFY(pages);
        pages->setCurrentIndex(page);
        QCoreApplication::processEvents();
        TChartView* chart = Chart(w, qPrintable(QStringLiteral("DBChart%1").arg(page + 1)));
        QVERIFY(chart);
        QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath(emf ? "Graphique1.emf" : "Graphique1.wmf");
        WriteChartMetafile(*chart, file, emf ? TMetafileDevice::TFormat::Emf : TMetafileDevice::TFormat::Wmf);
        const QSize size(chart->width() - 1, chart->height() - 1);
        const bool bordered = chart->BorderVisible();
        QVERIFY(CloseAndWait(w));
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        // VANTREL_KEEP_CHARTS names a folder that gets a copy of each file,
        // for a look with other readers (LibreOffice, Inkscape).
        if (const QString keepDir = qEnvironmentVariable("VANTREL_KEEP_CHARTS"); !keepDir.isEmpty()) {
            const QString name =
                QStringLiteral("%1-%2.%3").arg(xy ? "xy" : "lc").arg(page + 1).arg(emf ? "emf" : "wmf");
            QFile keep(QDir(keepDir).filePath(name));
            if (keep.open(QIODevice::WriteOnly)) keep.write(bytes);
        }
        const TMetafileReader reader(bytes);
        QVERIFY2(reader.Errors.isEmpty(), qPrintable(reader.Errors.mid(0, 5).join('\n')));

        QString failure;
        const QByteArray svg = ToSvg(emf, bytes, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        if (svg.isEmpty())
            QSKIP(emf ? "emf2svg-conv is not installed (Debian package emf2svg)"
                      : "wmf2svg is not installed (Debian package libwmf-bin)");
        const QImage drawn = RenderSvg(svg, size);
        QVERIFY(!drawn.isNull());
        const double ink = InkShare(drawn);
        QVERIFY2(ink > 0.01, qPrintable(QStringLiteral("%1 %% of the picture drawn").arg(ink * 100)));
        if (bordered) {
            // libwmf fits the box of everything drawn to the picture: the
            // background, which ends one pixel beyond it in GDI's terms,
            // makes it shrink the drawing by a pixel or two.
            const QString problem = BorderProblem(drawn, emf ? 0 : 3);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }
};

VANTREL_TEST_MAIN(ChartBorderTest)
#include "tst_chartborder.moc"
