// SPDX-License-Identifier: GPL-3.0-or-later
// The periodic-table window coloured by family or by block: the menu
// commands, the legend and the staircase line over the buttons.
#include "app/MainWindow.h"
#include "explore/ClassView.h"
#include "explore/HeatMap.h"
#include "ui/Guard.h"
#include "ui/Settings.h"

#include <QAction>
#include <QButtonGroup>
#include <QMenu>

void MainWindow::CreateClassColourActions(QMenu* display)
{
    QAction* family = display->addAction(QStringLiteral("Couleurs par &famille"));
    family->setObjectName(QStringLiteral("CouleursFamille1"));
    QAction* block = display->addAction(QStringLiteral("Couleurs par &bloc"));
    block->setObjectName(QStringLiteral("CouleursBloc1"));
    connect(family, &QAction::triggered, this, GuardedSlot([this] { CouleursFamille1Click(); }));
    connect(block, &QAction::triggered, this, GuardedSlot([this] { CouleursBloc1Click(); }));
}

void MainWindow::CouleursFamille1Click()
{
    ShowClassColours(TClassKind::Family);
    client_->repaint();
    // The heat map kept for the next start is put away with it.
    settings::SetHeatProperty(-1);
}

void MainWindow::CouleursBloc1Click()
{
    ShowClassColours(TClassKind::Block);
    client_->repaint();
    settings::SetHeatProperty(-1);
}

void MainWindow::ShowClassColours(TClassKind kind)
{
    CloseTemperatureView();
    CloseDiscoveryView();
    heatLegend_->hide();
    heatProperty_ = -1;
    if (!classLegend_) {
        // Where the summary panel shows, beneath it: the panel covers the
        // legend while the mouse is over an element, the free area above
        // the transition metals the rest of the time.
        BuildSummaryPanel();
        classLegend_ = new TClassLegend(client_);
        classLegend_->setObjectName(QStringLiteral("ClassLegend"));
        classLegend_->move(112, 20);
        classLegend_->stackUnder(Panel1);
        staircase_ = new TStaircaseLayer(client_);
        staircase_->setObjectName(QStringLiteral("Staircase"));
    }
    // The classes follow the data, derived anew each time (103 rows).
    classLegend_->SetClasses(kind, ClassifyElements(ElementData()));
    ClearTileValues(); // the heat map's values go with its colours
    classLegend_->ColourButtons(*ElementButtons);
    classLegend_->show();
    staircase_->setGeometry(client_->rect());
    staircase_->SetLines(StaircaseLines(*ElementButtons, classLegend_->Classes()));
    staircase_->raise();
    staircase_->show();
    classKind_ = kind;
    UpdateHeatValueLine();
    emit viewChanged();
}

void MainWindow::HideClassColours()
{
    if (!classKind_) return;
    classKind_.reset();
    THeatMap::ClearButtons(*ElementButtons);
    classLegend_->hide();
    staircase_->hide();
}
