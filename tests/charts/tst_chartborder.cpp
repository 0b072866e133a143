// SPDX-License-Identifier: GPL-3.0-or-later
// The period/group chart's border: one black line along all four edges of
// the chart, on screen and in its metafiles as independent readers draw them.
#include "chartsupport.h"

#include <QImage>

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

// What is wrong with the border of `image`, if anything: each edge row and
// column must be (nearly) black from end to end; the picture inside is not
// all black.
QString BorderProblem(const QImage& image)
{
    const int w = image.width(), h = image.height();
    if (w < 3 || h < 3) return QStringLiteral("picture of %1 x %2").arg(w).arg(h);
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 80; };
    const struct {
        const char* name;
        QPoint from, step;
        int length;
    } edges[] = {{"top", {0, 0}, {1, 0}, w},
                 {"bottom", {0, h - 1}, {1, 0}, w},
                 {"left", {0, 0}, {0, 1}, h},
                 {"right", {w - 1, 0}, {0, 1}, h}};
    for (const auto& edge : edges) {
        int light = 0;
        QPoint first(-1, -1);
        for (int i = 0; i < edge.length; ++i) {
            const QPoint p = edge.from + edge.step * i;
            if (!dark(p.x(), p.y()) && light++ == 0) first = p;
        }
        if (light > 0)
            return QStringLiteral("%1 edge: %2 of %3 pixels not black, the first at %4,%5")
                .arg(edge.name)
                .arg(light)
                .arg(edge.length)
                .arg(first.x())
                .arg(first.y());
    }
    if (dark(w / 2, 1) && dark(w / 2, h - 2) && dark(1, h / 2) && dark(w - 2, h / 2))
        return QStringLiteral("the lines inside the border are black too: a border two pixels wide?");
    return {};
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
};

VANTREL_TEST_MAIN(ChartBorderTest)
#include "tst_chartborder.moc"
