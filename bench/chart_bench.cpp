// SPDX-License-Identifier: GPL-3.0-or-later
// Chart window benchmarks, offscreen:
//  - FirstFrame: from the confirmed choice to the XY window's first frame
//    with 103 labelled points (window, element table, point set, charts,
//    first paint), against a bare QCustomPlot window showing the same points
//    and labels, measured in the same iterations;
//  - Replot: one redraw after a zoom or pan step, per page kind;
//  - Metafile: writing a 103-point chart as WMF and EMF.
// Run in a folder that holds prop.yop (data/). After the benchmarks it
// reports the figures against their targets; exit status 1 when one misses:
// first frame over 100 ms or over 1.5 times the bare window, a replot of 5 ms
// or more, a metafile of 20 ms or more. The same plot on the first of three
// tabs of a dialog is also timed, to tell the cost of the window's frame from
// that of the chart.
#include "BenchClock.h"

#include "charts/ChartExport.h"
#include "charts/ChartView.h"
#include "charts/XyChartWindow.h"
#include "ui/ElementData.h"
#include "ui/Messages.h"
#include "ui/SharedChoice.h"

#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Median figures in milliseconds, by name, for the report after the run.
std::map<std::string, double> g_figures;

// Notes when a widget has been painted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* w) { w->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) painted = true;
        return false;
    }
};

void WaitPainted(const PaintWatch& watch)
{
    while (!watch.painted) QCoreApplication::processEvents();
}

void Dispose(QWidget* w)
{
    w->close();
    w->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The shared choice handed to the XY windows made here.
TSharedChoice& Choice()
{
    static TSharedChoice choice;
    return choice;
}

// Its axis choice.
TAxisChoice& Axes()
{
    return Choice().Axes;
}

void ChooseAtomicMass()
{
    TAxisChoice& axes = Axes();
    axes.Clear();
    axes.XCaption = QStringLiteral("N° At");
    axes.XField = "_NO_AT";
    axes.YCaption = QStringLiteral("M. At.(g/mol)");
    axes.YField = "_M__AT";
}

// The points of the XY window, to give the bare window the same ones.
std::vector<TChartPoint> WindowPoints()
{
    ChooseAtomicMass();
    auto* w = new XyChartWindow(TElementData::Load(), Axes(), Choice());
    w->show();
    std::vector<TChartPoint> points = w->findChild<TChartView*>(QStringLiteral("DBChart1"))->Points();
    Dispose(w);
    return points;
}

// A plain QCustomPlot window: red crosses, one text item per point, titles.
// With `framed`, the plot stands on the first of three tabs of a dialog, as
// the chart of the XY window does (the window's frame without its table,
// toolbar and point set).
double BareFirstFrameMs(const std::vector<TChartPoint>& points, bool framed)
{
    QElapsedTimer timer;
    timer.start();
    QWidget* window = framed ? new QDialog : new QWidget;
    window->resize(600, 462);
    auto* plot = new QCustomPlot;
    if (framed) {
        auto* tabs = new QTabWidget(window);
        tabs->setGeometry(0, 41, 600, 421);
        tabs->addTab(plot, QStringLiteral("Nuage de points"));
        tabs->addTab(new QWidget, QStringLiteral("Histogramme"));
        tabs->addTab(new QWidget, QStringLiteral("Courbe de tendance"));
    } else {
        plot->setParent(window);
        plot->setGeometry(0, 64, 600, 398);
    }
    QCPGraph* graph = plot->addGraph();
    graph->setLineStyle(QCPGraph::lsNone);
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssPlus, QPen(Qt::red), QBrush(Qt::white), 9));
    QVector<double> keys, values;
    for (const TChartPoint& p : points) {
        keys << p.x;
        values << p.y;
        auto* label = new QCPItemText(plot);
        label->position->setCoords(p.x, p.y);
        label->setPositionAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        label->setPadding(QMargins(0, 0, 0, 15));
        label->setText(p.label);
        label->setClipToAxisRect(false);
    }
    graph->setData(keys, values, true);
    graph->rescaleAxes();
    plot->xAxis->setLabel(QStringLiteral("N° At"));
    plot->yAxis->setLabel(QStringLiteral("M. At.(g/mol)"));
    PaintWatch watch(plot);
    window->show();
    WaitPainted(watch);
    const double ms = timer.nsecsElapsed() / 1e6;
    Dispose(window);
    return ms;
}

double WindowFirstFrameMs()
{
    ChooseAtomicMass();
    QElapsedTimer timer;
    timer.start();
    auto* w = new XyChartWindow(TElementData::Load(), Axes(), Choice());
    PaintWatch watch(w->findChild<TChartView*>(QStringLiteral("DBChart1")));
    w->show();
    WaitPainted(watch);
    const double ms = timer.nsecsElapsed() / 1e6;
    Dispose(w);
    return ms;
}

void BM_FirstFrame(benchmark::State& state)
{
    const std::vector<TChartPoint> points = WindowPoints();
    std::vector<double> window, bare, framed;
    for (auto _ : state) {
        const double w = WindowFirstFrameMs();
        window.push_back(w);
        bare.push_back(BareFirstFrameMs(points, false));
        framed.push_back(BareFirstFrameMs(points, true));
        state.SetIterationTime(w / 1000);
    }
    g_figures["first frame"] = Median(window);
    g_figures["first frame, bare QCustomPlot"] = Median(bare);
    g_figures["first frame, QCustomPlot in tabs"] = Median(framed);
    state.counters["bare_ms"] = Median(bare);
    state.counters["in_tabs_ms"] = Median(framed);
    state.counters["ratio"] = Median(window) / std::max(1e-9, Median(bare));
}
BENCHMARK(BM_FirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// A shown XY window on 103 points, page `page` shown.
struct ShownWindow {
    explicit ShownWindow(int page)
    {
        ChooseAtomicMass();
        w = new XyChartWindow(TElementData::Load(), Axes(), Choice());
        w->show();
        w->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(page);
        chart = w->findChild<TChartView*>(QStringLiteral("DBChart%1").arg(page + 1));
        PaintWatch watch(chart);
        WaitPainted(watch);
    }
    ~ShownWindow() { Dispose(w); }
    QPointer<XyChartWindow> w;
    TChartView* chart = nullptr;
};

void BM_Replot(benchmark::State& state)
{
    ShownWindow shown(static_cast<int>(state.range(0)));
    TChartView* c = shown.chart;
    const QCPRange x = c->xAxis->range();
    const QCPRange y = c->yAxis->range();
    std::vector<double> times;
    int step = 0;
    for (auto _ : state) {
        // Alternately a zoom step and a pan step.
        const double f = (step++ % 10) / 40.0;
        if (step % 2)
            c->xAxis->setRange(x.lower + f * x.size(), x.upper - f * x.size());
        else
            c->yAxis->setRange(y.lower + f * y.size(), y.upper + f * y.size());
        QElapsedTimer timer;
        timer.start();
        c->replot();
        times.push_back(timer.nsecsElapsed() / 1e6);
        state.SetIterationTime(times.back() / 1000);
    }
    static const char* const kinds[] = {"replot, points", "replot, bars", "replot, line"};
    g_figures[kinds[state.range(0)]] = Median(times);
}
BENCHMARK(BM_Replot)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_Metafile(benchmark::State& state)
{
    ShownWindow shown(2);
    QTemporaryDir dir;
    const bool wmf = state.range(0) == 0;
    const QString path = QDir(dir.path()).filePath(wmf ? "chart.wmf" : "chart.emf");
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        WriteChartMetafile(*shown.chart, path, wmf ? TMetafileDevice::TFormat::Wmf : TMetafileDevice::TFormat::Emf);
        times.push_back(timer.nsecsElapsed() / 1e6);
        state.SetIterationTime(times.back() / 1000);
    }
    g_figures[wmf ? "metafile, wmf" : "metafile, emf"] = Median(times);
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(BM_Metafile)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

int Report()
{
    int failures = 0;
    std::printf("\nMedians against targets:\n");
    auto line = [&](const char* name, double value, const char* unit, const char* target, bool ok) {
        std::printf("  %-36s %8.2f %-2s  %s%s\n", name, value, unit, target, ok ? "" : "  MISSED");
        if (!ok) ++failures;
    };
    struct Target {
        const char* name;
        double limit;
    };
    for (const Target& t :
         {Target{"first frame", 100.0}, Target{"replot, points", 5.0}, Target{"replot, bars", 5.0},
          Target{"replot, line", 5.0}, Target{"metafile, wmf", 20.0}, Target{"metafile, emf", 20.0}}) {
        if (!g_figures.count(t.name)) continue;
        const std::string target = "(target < " + std::to_string(static_cast<int>(t.limit)) + " ms)";
        line(t.name, g_figures[t.name], "ms", target.c_str(), g_figures[t.name] < t.limit);
    }
    if (g_figures.count("first frame, bare QCustomPlot")) {
        const double bare = g_figures["first frame, bare QCustomPlot"];
        const double framed = g_figures["first frame, QCustomPlot in tabs"];
        std::printf("  %-36s %8.2f ms\n", "first frame, bare QCustomPlot", bare);
        std::printf("  %-36s %8.2f ms\n", "first frame, QCustomPlot in tabs", framed);
        const double ratio = g_figures["first frame"] / bare;
        line("first frame / bare QCustomPlot", ratio, "x", "(target <= 1.5)", ratio <= 1.5);
        std::printf("  %-36s %8.2f x\n", "first frame / QCustomPlot in tabs", g_figures["first frame"] / framed);
    }
    return failures ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("vantrel"));
    if (!QFile::exists(QStringLiteral("prop.yop"))) {
        std::fprintf(stderr, "chart_bench: run it in the folder that holds prop.yop (data/)\n");
        return 2;
    }
    SetMessageSink([](QWidget*, QMessageBox::Icon, const QString&, const QString& text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return Report();
}
