// SPDX-License-Identifier: GPL-3.0-or-later
// Exploring the elements, offscreen, in a folder that holds prop.yop (data/):
//  - Selection: the criteria evaluated by the table's filter, the selection
//    set and the 103 buttons of the periodic table dimmed and repainted
//    (target: under 5 ms);
//  - TemperatureStep: one step of the temperature slider, the buttons
//    recoloured and repainted (target: under 2 ms);
//  - TooltipLookup: the point under the mouse on a 103-point chart and its
//    tooltip text (target: under 0.2 ms).
#include "app/ApplicationWindows.h"
#include "app/MainWindow.h"
#include "app/startup.h"
#include "charts/ChartPointPicker.h"
#include "charts/ChartView.h"
#include "engine/TxtTable.h"
#include "explore/Criteria.h"
#include "explore/TemperatureView.h"
#include "ui/Messages.h"
#include "ui/Selection.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSlider>

namespace {

// The two benchmarks on the periodic table get its window from main().
void Selection(benchmark::State& state, MainWindow* window, TElementSelection* selection)
{
    TTextTable table{"BenchTable"};
    window->ElementData().OpenTable(table);
    const std::string filters[] = {"_TF > '1500' AND _0COND_ELE >= '10'", "_ETAT_PHY = 'Gaz' OR _TF < '300'"};
    QWidget* client = window->centralWidget();
    int i = 0;
    for (auto _ : state) {
        const std::string& filter = filters[i++ % 2];
        selection->Set(ElementsMatching(table, filter), QString::fromStdString(filter), QString());
        client->repaint();
    }
    selection->Clear();
}

void TemperatureStep(benchmark::State& state, MainWindow* window)
{
    window->EtatTemperature1Click();
    TTemperatureDialog* view = window->TemperatureView();
    QWidget* client = window->centralWidget();
    view->SetKelvin(300);
    auto* slider = view->findChild<QSlider*>(QStringLiteral("TemperatureSlider"));
    int k = 300;
    for (auto _ : state) {
        k = k >= 5999 ? 0 : k + 1;
        slider->setValue(k); // as one arrow key press does
        client->repaint();
    }
    view->reject();
}

void TooltipLookup(benchmark::State& state)
{
    TChartView chart(TChartView::TSeriesKind::Point);
    chart.resize(600, 400);
    QHash<QString, TPointElement> elements;
    for (int z = 1; z <= 103; ++z) {
        const QString symbol = QStringLiteral("E%1").arg(z);
        chart.AddPoint(z, 10.0 * z + (z % 7) * 30, symbol);
        elements.insert(symbol, {z, QStringLiteral("Élément %1").arg(z)});
    }
    chart.SetBottomTitle(QStringLiteral("N° At"));
    chart.SetLeftTitle(QStringLiteral("T fus (K)"));
    chart.UpdateView();
    chart.replot();
    auto* picker = new TChartPointPicker(&chart, elements);
    int z = 1;
    for (auto _ : state) {
        z = z % 103 + 1;
        const QPointF at(chart.xAxis->coordToPixel(z) + 2, chart.yAxis->coordToPixel(10.0 * z + (z % 7) * 30) - 1);
        const int index = chart.PointAt(at);
        benchmark::DoNotOptimize(picker->ToolTipText(index));
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetMessageSink([](QWidget*, QMessageBox::Icon, const QString&, const QString&) {});
    ApplicationWindows windows;
    CreateApplicationWindows(windows);
    MainWindow* window = windows.mainWindow();
    window->show();
    QCoreApplication::processEvents();
    benchmark::RegisterBenchmark("Selection", Selection, window, &windows.sharedChoice().Selection)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TemperatureStep", TemperatureStep, window)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("TooltipLookup", TooltipLookup)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
