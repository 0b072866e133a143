// SPDX-License-Identifier: GPL-3.0-or-later
// The molar-mass calculator on a 100-character formula (nested groups,
// hydrate parts, a charge): the formula read alone, and the whole update the
// window makes at each key (reading, the mass and the table of elements
// rebuilt), offscreen. The target is under a millisecond for each.
#include "app/MolarMassDialog.h"
#include "ui/ElementData.h"
#include "ui/MolarMass.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

// 100 characters.
const QString kFormula = QStringLiteral("K4[Fe(CN)6]·12H2O·Ca3(PO4)2·[Cu(NH3)4]SO4·Al2(SO4)3·18H2O·"
                                        "((CH3)3CH2)2O·[Co(NH3)6]Cl3·MgCl2·12H2O^2-");

void ReadFormula(benchmark::State& state, const TElementMasses& masses)
{
    if (kFormula.size() != 100) state.SkipWithError("the formula is not 100 characters long");
    for (auto _ : state) {
        TMolarMass result = ComputeMolarMass(kFormula, masses);
        if (!result.Ok()) state.SkipWithError(qPrintable(result.fault));
        benchmark::DoNotOptimize(result.total);
    }
}

// One key typed: the last character taken off and put back, two updates.
void TypeInWindow(benchmark::State& state, TMolarMassDialog& dialog)
{
    const QString shorter = kFormula.chopped(1);
    for (auto _ : state) {
        dialog.SetFormula(shorter);
        dialog.SetFormula(kFormula);
        benchmark::DoNotOptimize(dialog.Result().total);
    }
    state.SetItemsProcessed(2 * state.iterations());
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const TElementMasses masses = ReadElementMasses(TElementData::StoredCopy());
    TMolarMassDialog dialog(masses);
    dialog.show();
    QApplication::processEvents();
    benchmark::RegisterBenchmark("ReadFormula100", [&](benchmark::State& s) { ReadFormula(s, masses); });
    benchmark::RegisterBenchmark("TypeInWindow100", [&](benchmark::State& s) {
        TypeInWindow(s, dialog);
    })->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
