// SPDX-License-Identifier: GPL-3.0-or-later
// Switching heat maps, offscreen, in a folder that holds prop.yop (data/):
// from the click on OK in the property chooser to the periodic table drawn
// again in the new colours, beside a bare Qt window that does the same with
// a plain chooser and 103 push buttons recoloured through their palettes
// and a legend of six labels (bench/opening_bare.cpp's heat map).
//  - HeatSwitch: the program's menu command ("Couleurs selon une
//    propriété..."), each round another property (melting point,
//    conductivity, density, electronegativity), its choice written to the
//    settings as the program does;
//  - HeatSwitchValues: the same with the values on the tiles;
//  - BareSwitch: the bare window.
// Each round is timed by hand from the click on OK to the end of the
// command and of the events it leaves behind, so that opening the modal
// chooser is left out. Target: HeatSwitch at most
// 1.1 times BareSwitch.
#include "app/ApplicationWindows.h"
#include "app/MainWindow.h"
#include "app/startup.h"
#include "ui/Messages.h"

#include "BenchClock.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// The chart-list places of four properties of different scales.
constexpr int kProperties[] = {3, 8, 5, 1};

// Runs `command`, which opens `chooser` modally; once it is shown, picks
// row `row` and clicks OK. Returns the time from the click to the end of
// the command and of the events it left (the window's paint), in seconds.
double TimeSwitch(QDialog* chooser, int row, const std::function<void()>& command)
{
    double clicked = 0;
    QTimer::singleShot(0, chooser, [&] {
        chooser->findChild<QListWidget*>()->setCurrentRow(row);
        QAbstractButton* ok = chooser->findChild<QDialogButtonBox*>()->buttons().first();
        clicked = Now();
        ok->click();
    });
    command();
    QCoreApplication::processEvents();
    return (Now() - clicked) / 1e3;
}

// The menu command, whole: the chooser, the colours, the window drawn and
// the choice written to the settings. `values`: with the values on the
// tiles.
void HeatSwitch(benchmark::State& state, MainWindow* window, bool values)
{
    window->SetValuesOnTiles(values);
    QDialog* chooser = window->HeatChooser();
    int i = 0;
    for (auto _ : state) {
        const int property = kProperties[i++ % std::size(kProperties)];
        state.SetIterationTime(TimeSwitch(chooser, property, [&] { window->ChooseHeatMap(); }));
    }
    window->SetValuesOnTiles(false);
    window->ShowNormalColours();
}

const char* const kSymbols[] = {
    "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",  "S",  "Cl", "Ar",
    "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge", "As", "Se", "Br", "Kr",
    "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe",
    "Cs", "Ba", "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf",
    "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th",
    "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md", "No", "Lr"};

// The bare program's window: a navy client, 103 buttons, a chooser with a
// list of 27 rows and a legend of six labels.
struct TBare {
    QWidget window;
    QButtonGroup buttons;
    QDialog* chooser = nullptr;
    QWidget* legend = nullptr;

    TBare()
    {
        window.setAutoFillBackground(true);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
        window.setPalette(pal);
        window.resize(613, 400);
        for (int i = 0; i < 103; ++i) {
            auto* button = new QPushButton(QLatin1String(kSymbols[i]), &window);
            button->setGeometry(32 + 32 * (i % 18), 96 + 32 * (i / 18), 30, 30);
            buttons.addButton(button, i + 1);
        }
        legend = new QWidget(&window);
        legend->setGeometry(408, 8, 180, 90);
        for (int i = 0; i < 6; ++i) {
            auto* label = new QLabel(QStringLiteral("ligne %1 de la légende").arg(i + 1), legend);
            label->setGeometry(0, 15 * i, 180, 14);
        }
        chooser = new QDialog(&window);
        chooser->setModal(true);
        auto* layout = new QVBoxLayout(chooser);
        auto* list = new QListWidget(chooser);
        for (int i = 0; i < 27; ++i) list->addItem(QStringLiteral("Propriété numéro %1 (unité)").arg(i + 1));
        layout->addWidget(list);
        auto* box = new QDialogButtonBox;
        box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        box->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
        QObject::connect(box, &QDialogButtonBox::accepted, chooser, &QDialog::accept);
        layout->addWidget(box);
        chooser->resize(chooser->sizeHint().width(), 440);
    }

    void Recolour(int row)
    {
        for (QAbstractButton* b : buttons.buttons()) {
            const int z = buttons.id(b);
            QPalette pal = b->palette();
            pal.setColor(QPalette::Button, QColor::fromHsv((z * 7 + row * 31) % 240, 200, 230));
            pal.setColor(QPalette::ButtonText, Qt::black);
            b->setPalette(pal);
        }
        legend->show();
        window.repaint();
    }
};

void BareSwitch(benchmark::State& state, TBare* bare)
{
    int i = 0;
    for (auto _ : state) {
        const int row = kProperties[i++ % std::size(kProperties)];
        state.SetIterationTime(TimeSwitch(bare->chooser, row, [&] {
            if (bare->chooser->exec() == QDialog::Accepted) bare->Recolour(row);
        }));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The settings the command writes go to a folder of the benchmark's own.
    QTemporaryDir config(qEnvironmentVariable("BENCH_CONFIG_DIR", QDir::tempPath()) +
                         QStringLiteral("/heatswitch-XXXXXX"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    SetMessageSink([](QWidget*, QMessageBox::Icon, const QString&, const QString&) {});
    ApplicationWindows windows;
    CreateApplicationWindows(windows);
    MainWindow* window = windows.mainWindow();
    window->show();
    window->LoadElementData();
    QCoreApplication::processEvents();
    auto bare = std::make_unique<TBare>();
    bare->window.show();
    QCoreApplication::processEvents();

    benchmark::RegisterBenchmark("HeatSwitch", HeatSwitch, window, false)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("HeatSwitchValues", HeatSwitch, window, true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareSwitch", BareSwitch, bare.get())->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
