// SPDX-License-Identifier: GPL-3.0-or-later
// The heat map's property chooser drawn, offscreen, beside a plain list
// dialog with the same rows count (bench/opening_bare.cpp's): the list of
// 27 properties laid out and painted as a showing of the dialog does.
#include "explore/HeatMap.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>

namespace {

QDialog* BareChooser()
{
    auto* dialog = new QDialog;
    auto* layout = new QVBoxLayout(dialog);
    auto* list = new QListWidget(dialog);
    for (int i = 0; i < 27; ++i) list->addItem(QStringLiteral("Propriété numéro %1 (unité)").arg(i + 1));
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    dialog->resize(dialog->sizeHint().width(), 440);
    return dialog;
}

// One relayout and repaint of the list, as each showing of the dialog does.
void Draw(benchmark::State& state, QDialog* dialog)
{
    auto* list = dialog->findChild<QListWidget*>();
    dialog->show();
    QApplication::processEvents();
    for (auto _ : state) {
        list->doItemsLayout();
        dialog->repaint();
    }
    dialog->hide();
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::unique_ptr<QDialog> chooser(CreateHeatPropertyChooser(nullptr));
    std::unique_ptr<QDialog> bare(BareChooser());
    benchmark::RegisterBenchmark("HeatChooser", [&](benchmark::State& s) { Draw(s, chooser.get()); });
    benchmark::RegisterBenchmark("BareChooser", [&](benchmark::State& s) { Draw(s, bare.get()); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
