// SPDX-License-Identifier: GPL-3.0-or-later
// The chart of a page on its own: the order of its points, its full view,
// its labels, zooming and panning with the mouse, and its pictures.
#include "chartsupport.h"

#include "charts/ChartExport.h"
#include "platform/SysUtils.h"

#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

using TKind = TChartView::TSeriesKind;

struct Input {
    double x;
    double y;
    const char* label;
};

// A chart of its own in a shown window of a fixed size.
class Fixture {
public:
    explicit Fixture(TKind kind, bool widen = false, QSize size = QSize(600, 400))
    {
        window.resize(size);
        chart = new TChartView(kind, &window);
        chart->setObjectName(QStringLiteral("DBChart2"));
        chart->SetWidenForMarkers(widen);
        chart->resize(size);
        window.show();
        ok = QTest::qWaitForWindowExposed(&window);
    }
    void Add(std::initializer_list<Input> points)
    {
        for (const Input& p : points) chart->AddPoint(p.x, p.y, QString::fromLatin1(p.label));
        chart->replot();
    }
    // The elements 1 to 10 with a spread of values, the highest at the
    // ends of both axes.
    void AddElements()
    {
        Add({{1, 14, "H"},
             {2, 4, "He"},
             {3, 453, "Li"},
             {4, 1560, "Be"},
             {5, 2348, "B"},
             {6, 3800, "C"},
             {7, 63, "N"},
             {8, 54, "O"},
             {9, 53, "F"},
             {10, 25, "Ne"}});
    }
    QWidget window;
    TChartView* chart = nullptr;
    bool ok = false;
};

void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint pos)
{
    QMouseEvent event(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A drag with one button from `from` to `to`, through a point between.
void Drag(QWidget* w, Qt::MouseButton button, QPoint from, QPoint to)
{
    SendMouse(w, QEvent::MouseButtonPress, button, button, from);
    SendMouse(w, QEvent::MouseMove, Qt::NoButton, button, (from + to) / 2);
    SendMouse(w, QEvent::MouseMove, Qt::NoButton, button, to);
    SendMouse(w, QEvent::MouseButtonRelease, button, Qt::NoButton, to);
}

struct Ranges {
    QCPRange x;
    QCPRange y;
};

Ranges RangesOf(const TChartView* c)
{
    return {c->xAxis->range(), c->yAxis->range()};
}

bool Same(const Ranges& a, const Ranges& b)
{
    return a.x == b.x && a.y == b.y;
}

bool Near(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

// Dark pixels (text) inside `r` of `image`.
int DarkPixels(const QImage& image, const QRect& r)
{
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(image.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(image.width() - 1, r.right()); ++x)
            if (qGray(image.pixel(x, y)) < 100) ++n;
    return n;
}

quint32 Le32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 Le16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The size of a picture file as its header gives it, whatever its format.
QSize PictureSize(const QByteArray& b)
{
    if (b.startsWith("BM") && b.size() >= 26)
        return QSize(static_cast<int>(Le32(b, 18)), std::abs(static_cast<qint32>(Le32(b, 22))));
    if (b.size() >= 22 && Le32(b, 0) == 0x9AC6CDD7u)
        return QSize(static_cast<qint16>(Le16(b, 10)) - static_cast<qint16>(Le16(b, 6)),
                     static_cast<qint16>(Le16(b, 12)) - static_cast<qint16>(Le16(b, 8)));
    if (b.size() >= 44 && Le32(b, 0) == 1 && Le32(b, 40) == 0x464D4520u)
        return QSize(static_cast<qint32>(Le32(b, 16)) - static_cast<qint32>(Le32(b, 8)) + 1,
                     static_cast<qint32>(Le32(b, 20)) - static_cast<qint32>(Le32(b, 12)) + 1);
    return {};
}

} // namespace

class ChartViewTest : public QObject {
    Q_OBJECT

private slots:
    void init() { Messages().clear(); }
    void cleanup() { QVERIFY2(Messages().isEmpty(), qPrintable(Messages().value(0).text)); }

    // Points stand by ascending X; equal X keep the order they came in, in
    // the list the labels are drawn from and in the series itself.
    void pointsKeepAscendingXThenAddingOrder_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<double>>("xs");
        QTest::addColumn<QString>("expected");
        const QList<double> mixed = {2, 1, 2, 1, 3, 2, 0};
        for (TKind kind : {TKind::Point, TKind::Bar, TKind::Line}) {
            const int k = static_cast<int>(kind);
            QTest::addRow("%d mixed", k) << k << mixed << "g b d a c f e";
            QTest::addRow("%d all equal", k) << k << QList<double>{5, 5, 5} << "a b c";
            QTest::addRow("%d descending", k) << k << QList<double>{3, 2, 1} << "c b a";
            QTest::addRow("%d negative", k) << k << QList<double>{-1, -2.5, -1, 0} << "b a c d";
        }
    }
    void pointsKeepAscendingXThenAddingOrder()
    {
        QFETCH(int, kind);
        QFETCH(QList<double>, xs);
        QFETCH(QString, expected);
        Fixture f(static_cast<TKind>(kind));
        QVERIFY(f.ok);
        for (int i = 0; i < xs.size(); ++i) f.chart->AddPoint(xs[i], i, QString(QChar('a' + i)));
        QCOMPARE(Labels(f.chart).join(' '), expected);
        // The series holds the same (x, y) pairs in the same order.
        QStringList seriesOrder;
        QList<double> keys;
        auto add = [&](double key, double value) {
            seriesOrder << QString(QChar('a' + static_cast<int>(value)));
            keys << key;
        };
        if (auto* g = qobject_cast<QCPGraph*>(f.chart->Series()))
            for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it) add(it->key, it->value);
        if (auto* b = qobject_cast<QCPBars*>(f.chart->Series()))
            for (auto it = b->data()->constBegin(); it != b->data()->constEnd(); ++it) add(it->key, it->value);
        QCOMPARE(seriesOrder.join(' '), expected);
        QVERIFY(std::is_sorted(keys.begin(), keys.end()));
    }

    // The full view: the XY charts end their axes on the extreme values
    // (bars also show 0 and leave room for the end bars), the period/group
    // charts leave room for whole markers. No label is cut off at the edges.
    void fullViewCoversEveryPointAndLabel_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("widen");
        QTest::newRow("points") << static_cast<int>(TKind::Point) << false;
        QTest::newRow("bars") << static_cast<int>(TKind::Bar) << false;
        QTest::newRow("line") << static_cast<int>(TKind::Line) << false;
        QTest::newRow("points, widened for markers") << static_cast<int>(TKind::Point) << true;
    }
    void fullViewCoversEveryPointAndLabel()
    {
        QFETCH(int, kind);
        QFETCH(bool, widen);
        Fixture f(static_cast<TKind>(kind), widen);
        QVERIFY(f.ok);
        f.AddElements();
        TChartView* c = f.chart;
        const QRect area = c->axisRect()->rect();
        const double left = c->xAxis->coordToPixel(1), right = c->xAxis->coordToPixel(10);
        const double top = c->yAxis->coordToPixel(3800), bottom = c->yAxis->coordToPixel(4);
        if (widen) {
            const double room = TChartView::kMarkerSize / 2.0;
            QVERIFY2(left - area.left() >= room && area.right() - right >= room - 1, qPrintable(QString::number(left)));
            QVERIFY2(bottom - area.top() >= room && area.bottom() - bottom >= room - 1,
                     qPrintable(QString::number(bottom)));
            QVERIFY(top - area.top() >= room);
        } else if (static_cast<TKind>(kind) == TKind::Bar) {
            QCOMPARE(c->yAxis->range().lower, 0.0);
            QCOMPARE(c->yAxis->range().upper, 3800.0);
            auto* bars = qobject_cast<QCPBars*>(c->Series());
            QVERIFY(left - bars->width() / 2 >= area.left());
            QVERIFY(right + bars->width() / 2 <= area.right() + 1);
        } else {
            QCOMPARE(c->xAxis->range().lower, 1.0);
            QCOMPARE(c->xAxis->range().upper, 10.0);
            QCOMPARE(c->yAxis->range().lower, 4.0);
            QCOMPARE(c->yAxis->range().upper, 3800.0);
        }
        // Every label is drawn whole inside the chart, and there is ink
        // where the label of the highest point stands.
        const QImage image = c->Snapshot().toImage();
        QFontMetricsF metrics(c->LabelFont());
        for (const TChartPoint& p : c->Points()) {
            const QRectF r = c->LabelRect(p, metrics);
            QVERIFY2(QRectF(c->rect()).contains(r), qPrintable(p.label));
        }
        const TChartPoint highest = c->Points()[5];
        QCOMPARE(highest.label, QString("C"));
        QVERIFY(DarkPixels(image, c->LabelRect(highest, metrics).toAlignedRect()) > 0);
    }

    // Negative values: the bars hang down from 0, which the axis shows, and
    // their labels stand below their ends.
    void barsOfNegativeValuesHangDownFromZero()
    {
        Fixture f(TKind::Bar);
        QVERIFY(f.ok);
        f.Add({{1, -2.1, "Li"}, {2, -0.5, "Be"}, {3, -1.3, "B"}});
        TChartView* c = f.chart;
        QCOMPARE(c->yAxis->range().upper, 0.0);
        QCOMPARE(c->yAxis->range().lower, -2.1);
        const QFontMetricsF metrics(c->LabelFont());
        for (const TChartPoint& p : c->Points()) {
            const QRectF r = c->LabelRect(p, metrics);
            QCOMPARE(r.top(), c->yAxis->coordToPixel(p.y) + kChartLabelDistance);
            QVERIFY2(QRectF(c->rect()).contains(r), qPrintable(p.label));
        }
        // The bar of Be runs from the zero line down to its value: red
        // just below 0, white just below its end.
        const QImage image = c->Snapshot().toImage();
        const int x = qRound(c->xAxis->coordToPixel(2));
        const int zero = qRound(c->yAxis->coordToPixel(0));
        const int end = qRound(c->yAxis->coordToPixel(-0.5));
        QCOMPARE(QColor(image.pixel(x, (zero + end) / 2)), QColor(Qt::red));
        QCOMPARE(QColor(image.pixel(x, end + 4)), QColor(Qt::white));
    }

    // "Labels On/Off" is one switch for all the labels of the chart.
    void labelsCanBeHiddenAndShownAgain()
    {
        Fixture f(TKind::Line);
        QVERIFY(f.ok);
        f.AddElements();
        TChartView* c = f.chart;
        const QRect carbon = c->LabelRect(c->Points()[5], QFontMetricsF(c->LabelFont())).toAlignedRect();
        QVERIFY(c->LabelsVisible());
        QVERIFY(DarkPixels(c->Snapshot().toImage(), carbon) > 0);
        c->SetLabelsVisible(false);
        QVERIFY(!c->LabelsVisible());
        QCOMPARE(DarkPixels(c->Snapshot().toImage(), carbon), 0);
        c->SetLabelsVisible(true);
        QVERIFY(DarkPixels(c->Snapshot().toImage(), carbon) > 0);
    }

    // A left drag towards the lower right zooms into the dragged rectangle
    // in as many steps as the chart is set for.
    void leftDragTowardsLowerRightZoomsInSteps_data()
    {
        QTest::addColumn<int>("steps");
        QTest::newRow("7 steps") << 7;
        QTest::newRow("8 steps") << 8;
    }
    void leftDragTowardsLowerRightZoomsInSteps()
    {
        QFETCH(int, steps);
        Fixture f(TKind::Point);
        QVERIFY(f.ok);
        f.AddElements();
        TChartView* c = f.chart;
        c->SetZoomSteps(steps);
        const QPoint from = c->axisRect()->rect().topLeft() + QPoint(60, 40);
        const QPoint to = from + QPoint(150, 120);
        const QCPRange wantX(c->xAxis->pixelToCoord(from.x()), c->xAxis->pixelToCoord(to.x()));
        const QCPRange wantY(c->yAxis->pixelToCoord(to.y()), c->yAxis->pixelToCoord(from.y()));
        QList<QCPRange> seen;
        connect(c->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), c, [&](const QCPRange& r) { seen << r; });
        Drag(c, Qt::LeftButton, from, to);
        QVERIFY(c->IsZoomAnimating());
        QTRY_VERIFY(!c->IsZoomAnimating());
        QCOMPARE(seen.size(), steps);
        QVERIFY(Near(c->xAxis->range().lower, wantX.lower, 1e-9) && Near(c->xAxis->range().upper, wantX.upper, 1e-9));
        QVERIFY(Near(c->yAxis->range().lower, wantY.lower, 1e-9) && Near(c->yAxis->range().upper, wantY.upper, 1e-9));
        // Each step comes closer.
        for (int i = 1; i < seen.size(); ++i) QVERIFY(seen[i].lower >= seen[i - 1].lower);
        QVERIFY(!c->IsFullView());
    }

    // A left drag in any other direction returns to the full view; a click
    // without a drag changes nothing.
    void leftDragInAnotherDirectionReturnsToTheFullView_data()
    {
        QTest::addColumn<QPoint>("move");
        QTest::newRow("up left") << QPoint(-80, -60);
        QTest::newRow("up right") << QPoint(80, -60);
        QTest::newRow("down left") << QPoint(-80, 60);
        QTest::newRow("straight down") << QPoint(0, 60);
        QTest::newRow("straight right") << QPoint(80, 0);
    }
    void leftDragInAnotherDirectionReturnsToTheFullView()
    {
        QFETCH(QPoint, move);
        Fixture f(TKind::Bar);
        QVERIFY(f.ok);
        f.AddElements();
        TChartView* c = f.chart;
        const Ranges full = RangesOf(c);
        const QPoint centre = c->axisRect()->rect().center();
        Drag(c, Qt::LeftButton, centre - QPoint(40, 40), centre + QPoint(40, 40));
        QTRY_VERIFY(!c->IsZoomAnimating());
        const Ranges zoomed = RangesOf(c);
        QVERIFY(!Same(zoomed, full));

        SendMouse(c, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, centre);
        SendMouse(c, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, centre + QPoint(1, 0));
        QVERIFY(Same(RangesOf(c), zoomed));

        Drag(c, Qt::LeftButton, centre, centre + move);
        QTRY_VERIFY(!c->IsZoomAnimating());
        QVERIFY(Same(RangesOf(c), full));
        QVERIFY(c->IsFullView());
    }

    // A right drag scrolls: the value under the mouse follows it.
    void rightDragPansAndFullViewUndoesIt()
    {
        Fixture f(TKind::Point, true);
        QVERIFY(f.ok);
        f.AddElements();
        TChartView* c = f.chart;
        const Ranges full = RangesOf(c);
        const QPoint from = c->axisRect()->rect().center();
        const QPoint to = from + QPoint(70, -45);
        const double x = c->xAxis->pixelToCoord(from.x());
        const double y = c->yAxis->pixelToCoord(from.y());
        Drag(c, Qt::RightButton, from, to);
        QVERIFY(!c->IsZoomAnimating());
        QVERIFY(Near(c->xAxis->coordToPixel(x), to.x(), 0.5));
        QVERIFY(Near(c->yAxis->coordToPixel(y), to.y(), 0.5));
        QVERIFY(Near(c->xAxis->range().size(), full.x.size(), 1e-9));
        QVERIFY(Near(c->yAxis->range().size(), full.y.size(), 1e-9));
        QVERIFY(!c->IsFullView());
        c->ShowFullView();
        QVERIFY(Same(RangesOf(c), full));
    }

    void fullViewOfANeverZoomedChartChangesNothing()
    {
        for (bool widen : {false, true}) {
            Fixture f(TKind::Bar, widen);
            QVERIFY(f.ok);
            f.AddElements();
            const Ranges before = RangesOf(f.chart);
            f.chart->ShowFullView();
            QVERIFY(Same(RangesOf(f.chart), before));
        }
    }

    // Bitmaps have the chart's size on screen; metafiles one pixel less in
    // each direction, and at least one pixel. After a picture the mouse
    // maps to values as before.
    void picturesHaveTheSizeOfTheChart_data()
    {
        QTest::addColumn<int>("format"); // 0 bitmap, 1 WMF, 2 EMF
        QTest::addColumn<QSize>("chartSize");
        QTest::addColumn<QSize>("pictureSize");
        QTest::newRow("bitmap") << 0 << QSize(600, 400) << QSize(600, 400);
        QTest::newRow("wmf") << 1 << QSize(600, 400) << QSize(599, 399);
        QTest::newRow("emf") << 2 << QSize(517, 333) << QSize(516, 332);
        QTest::newRow("wmf of a 1x1 chart") << 1 << QSize(1, 1) << QSize(1, 1);
        QTest::newRow("emf of a 1x1 chart") << 2 << QSize(1, 1) << QSize(1, 1);
    }
    void picturesHaveTheSizeOfTheChart()
    {
        QFETCH(int, format);
        QFETCH(QSize, chartSize);
        QFETCH(QSize, pictureSize);
        Fixture f(TKind::Line, false, QSize(600, 400));
        QVERIFY(f.ok);
        f.AddElements();
        f.chart->setFixedSize(chartSize);
        f.chart->replot();
        const QRect area = f.chart->axisRect()->rect();
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath("chart.pic");
        if (format == 0)
            WriteChartBitmap(*f.chart, path);
        else
            WriteChartMetafile(*f.chart, path,
                               format == 1 ? TMetafileDevice::TFormat::Wmf : TMetafileDevice::TFormat::Emf);
        QCOMPARE(PictureSize(ReadAll(path)), pictureSize);
        QCOMPARE(f.chart->axisRect()->rect(), area);
    }

    // A file that cannot be created: the message names it, and nothing is
    // left under its name.
    void pictureThatCannotBeCreatedNamesTheFile()
    {
        Fixture f(TKind::Point);
        QVERIFY(f.ok);
        f.AddElements();
        QTemporaryDir dir;
        const QString missingFolder = QDir(dir.path()).filePath("nowhere/chart.bmp");
        const QString folder = QDir(dir.path()).filePath("folder.wmf");
        QVERIFY(QDir().mkdir(folder));
        for (int format = 0; format < 3; ++format) {
            for (const QString& path : {missingFolder, folder}) {
                try {
                    if (format == 0)
                        WriteChartBitmap(*f.chart, path);
                    else
                        WriteChartMetafile(*f.chart, path,
                                           format == 1 ? TMetafileDevice::TFormat::Wmf : TMetafileDevice::TFormat::Emf);
                    QFAIL("no error");
                } catch (const EInOutError& e) {
                    QCOMPARE(QString::fromStdString(e.Message()), "Cannot create file " + path);
                }
            }
        }
        QVERIFY(!QFileInfo::exists(missingFolder));
        QVERIFY(QFileInfo(folder).isDir());
    }

    // Printing: one landscape page named after the chart, the printer's
    // orientation restored afterwards, also after a failure.
    void printsOneLandscapePageAndRestoresTheOrientation()
    {
        const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
        if (pdfinfo.isEmpty()) QSKIP("pdfinfo (poppler-utils) is not installed");
        Fixture f(TKind::Point);
        QVERIFY(f.ok);
        f.AddElements();
        QTemporaryDir dir;
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir(dir.path()).filePath("chart.pdf"));
        printer.setPageOrientation(QPageLayout::Portrait);
        f.chart->Print(printer);
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);

        QProcess info;
        info.start(pdfinfo, {printer.outputFileName()});
        QVERIFY(info.waitForFinished(10000));
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(out.contains(QRegularExpression("Title:\\s+DBChart2")), qPrintable(out));
        QVERIFY2(out.contains(QRegularExpression("Pages:\\s+1\\b")), qPrintable(out));
        const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(out);
        QVERIFY2(size.hasMatch(), qPrintable(out));
        QVERIFY2(size.captured(1).toDouble() > size.captured(2).toDouble(), qPrintable(size.captured(0)));
        const QString problem = LandscapeProblem(RenderPdfPage(printer.outputFileName()));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        printer.setOutputFileName(QDir(dir.path()).filePath("nowhere/chart.pdf"));
        QVERIFY_THROWS_EXCEPTION(Exception, f.chart->Print(printer));
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    }
};

VANTREL_TEST_MAIN(ChartViewTest)
#include "tst_chartview.moc"
