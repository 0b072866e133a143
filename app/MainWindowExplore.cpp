// SPDX-License-Identifier: GPL-3.0-or-later
// The periodic-table window's exploration aids: the selection by criteria
// (the dialog, the dimmed buttons and the line that states the criteria) and
// the state of matter at a temperature, the discoveries year by year.
#include "app/MainWindow.h"
#include "explore/CriteriaDialog.h"
#include "explore/DiscoveryView.h"
#include "explore/ElementButton.h"
#include "explore/HeatMap.h"
#include "explore/Placement.h"
#include "explore/TemperatureView.h"
#include "explore/WordElidedLabel.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/Selection.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

namespace {

// Moves `dialog` beside the table, clear of the element buttons wherever the
// screen leaves room (at 200 % a window over the main window would hide the
// colours it is there to explain).
void PlaceBesideTable(QDialog* dialog, const QWidget* window, const QButtonGroup& buttons)
{
    QRegion keepClear;
    for (const QAbstractButton* b : buttons.buttons())
        if (b->isVisible()) keepClear += QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
    // A dialog's frame is known only once it is shown: the main window's,
    // drawn by the same window manager, stands in for it.
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    if (!dialog->testAttribute(Qt::WA_Resized)) dialog->adjustSize();
    const QScreen* screen = window->screen();
    if (!screen) return;
    dialog->move(PlaceClearOf(dialog->size().grownBy(frame), outer, keepClear, screen->availableGeometry()));
}

} // namespace

void MainWindow::CreateExploreAids(QMenu* display)
{
    display->addSeparator();
    QAction* criteria = display->addAction(QStringLiteral("&Sélection par critères..."));
    criteria->setObjectName(QStringLiteral("SelectionCriteres1"));
    QAction* temperature = display->addAction(QStringLiteral("État à une &température..."));
    temperature->setObjectName(QStringLiteral("EtatTemperature1"));
    connect(criteria, &QAction::triggered, this, GuardedSlot([this] { SelectionCriteres1Click(); }));
    connect(temperature, &QAction::triggered, this, GuardedSlot([this] { EtatTemperature1Click(); }));
    QAction* discovery = display->addAction(QStringLiteral("&Chronologie des découvertes..."));
    discovery->setObjectName(QStringLiteral("ChronologieDecouvertes1"));
    connect(discovery, &QAction::triggered, this, GuardedSlot([this] { ChronologieDecouvertes1Click(); }));

    // The line that states the criteria: in the free strip of period 7,
    // right of the search field, under the main block.
    selectionBar_ = new QWidget(centralWidget());
    selectionBar_->setObjectName(QStringLiteral("SelectionBar"));
    selectionBar_->setGeometry(292, 288, 313, 32);
    QPalette white = selectionBar_->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    selectionBar_->setPalette(white);
    auto* layout = new QHBoxLayout(selectionBar_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    selectionText_ = new TWordElidedLabel(selectionBar_);
    selectionText_->setObjectName(QStringLiteral("SelectionText"));
    selectionText_->setFont(SansFont(11));
    auto* all = new QPushButton(QStringLiteral("Tout &afficher"), selectionBar_);
    all->setObjectName(QStringLiteral("SelectionClear"));
    all->setAccessibleName(QStringLiteral("Tout afficher"));
    all->setAutoDefault(false);
    // Reached by Alt+A; H stays the table's only tab stop.
    all->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(selectionText_, 1);
    layout->addWidget(all);
    selectionBar_->hide();
    connect(all, &QPushButton::clicked, this, GuardedSlot([this] { choice_.Selection.Clear(); }));
    connect(&choice_.Selection, &TElementSelection::changed, this, GuardedSlot([this] { ShowSelection(); }));
    // A double-click on a chart's point opens that element's sheet, as a
    // click on its button does.
    connect(&choice_.Requests, &TElementRequests::sheetRequested, this,
            GuardedSlot([this](int z) { ElementClick(z); }));
    ShowSelection();
}

void MainWindow::SelectionCriteres1Click()
{
    // Created on first use: it opens an element table of its own.
    if (!criteria_) criteria_ = new TCriteriaDialog(ElementData(), choice_.Selection, this);
    criteria_->exec();
}

void MainWindow::ShowSelection()
{
    const TElementSelection& selection = choice_.Selection;
    // The discoveries' window dims the elements not yet discovered in its
    // year, as the selection dims those outside it.
    const TDiscoveryDialog* discovery = discovery_ && discovery_->isVisible() ? discovery_ : nullptr;
    for (QAbstractButton* b : ElementButtons->buttons()) {
        auto* button = static_cast<ElementButton*>(b);
        const int z = ElementButtons->id(b);
        const bool outside = !selection.Contains(z);
        const bool notYet =
            discovery && !discovery->Known(z) && discovery->Discovery(z).kind != TDiscovery::TKind::Undated;
        button->SetDimmed(outside || notYet);
        button->setWhatsThis(outside  ? QStringLiteral("hors de la sélection")
                             : notYet ? QStringLiteral("pas encore découvert")
                                      : QString());
    }
    if (!selection.Active()) {
        selectionBar_->hide();
        emit viewChanged();
        return;
    }
    const QString count = ElementCountText(static_cast<int>(selection.Elements().size()));
    const QString line = QStringLiteral("%1 : %2").arg(count, selection.Description());
    // The count and the criteria in words, wrapped between words and ended
    // by "…" where the bar has no more room; the tooltip holds it all.
    selectionText_->SetFullText(line);
    selectionText_->setToolTip(line);
    selectionText_->setAccessibleName(QStringLiteral("Sélection : ") + line);
    selectionBar_->show();
    emit viewChanged();
}

void MainWindow::EtatTemperature1Click()
{
    CloseDiscoveryView();
    if (!temperature_) {
        temperature_ = new TTemperatureDialog(this);
        temperature_->SetPoints(ElementData().Model());
        connect(temperature_, &TTemperatureDialog::temperatureChanged, this, GuardedSlot([this] {
                    temperature_->ColourButtons(*ElementButtons);
                    emit viewChanged();
                }));
        connect(temperature_, &TTemperatureDialog::closed, this, GuardedSlot([this] { RestoreColours(); }));
    }
    // The states' colours carry no values; the heat map gives them back
    // when the window closes.
    HideColoursUnder();
    temperature_->ColourButtons(*ElementButtons);
    if (!temperature_->isVisible()) PlaceBesideTable(temperature_, this, *ElementButtons);
    temperature_->show();
    emit viewChanged();
    temperature_->raise();
    temperature_->activateWindow();
}

void MainWindow::HideColoursUnder()
{
    heatLegend_->hide();
    if (classLegend_) classLegend_->hide();
    if (staircase_) staircase_->hide();
    ClearTileValues();
}

void MainWindow::RestoreColours()
{
    if (classKind_)
        ShowClassColours(*classKind_);
    else if (heatProperty_ >= 0)
        ShowHeatMap(heatProperty_);
    else
        ShowNormalColours();
}

void MainWindow::ClearTileValues()
{
    for (QAbstractButton* b : ElementButtons->buttons()) static_cast<ElementButton*>(b)->SetValueText(QString());
}

TTableView MainWindow::ShownView() const
{
    TTableView view;
    view.selection = &choice_.Selection;
    // The states' window colours the buttons while it is open, over any
    // heat map chosen before; closing it gives that heat map back.
    if (temperature_ && temperature_->isVisible()) {
        view.colours = TTableView::TColours::States;
        view.states = temperature_;
    } else if (discovery_ && discovery_->isVisible()) {
        view.colours = TTableView::TColours::Discovery;
        view.discovery = discovery_;
    } else if (classKind_) {
        view.colours = *classKind_ == TClassKind::Family ? TTableView::TColours::Family : TTableView::TColours::Block;
        view.classes = classLegend_;
    } else if (heatProperty_ >= 0) {
        view.colours = TTableView::TColours::HeatMap;
        view.heatMap = heatLegend_;
    }
    return view;
}

void MainWindow::CloseTemperatureView()
{
    if (!temperature_ || !temperature_->isVisible()) return;
    // Closed for another colouring: that colouring follows, not a restore.
    const QSignalBlocker block(temperature_);
    temperature_->reject();
}

void MainWindow::ChronologieDecouvertes1Click()
{
    CloseTemperatureView();
    if (!discovery_) {
        discovery_ = new TDiscoveryDialog(this);
        discovery_->SetDiscoveries(ElementData().Model());
        connect(discovery_, &TDiscoveryDialog::yearChanged, this, GuardedSlot([this] {
                    discovery_->ColourButtons(*ElementButtons);
                    ShowSelection();
                }));
        connect(discovery_, &TDiscoveryDialog::closed, this, GuardedSlot([this] {
                    RestoreColours();
                    ShowSelection();
                }));
    }
    // Nor do the discoveries' colours.
    HideColoursUnder();
    discovery_->ColourButtons(*ElementButtons);
    if (!discovery_->isVisible()) PlaceBesideTable(discovery_, this, *ElementButtons);
    discovery_->show();
    discovery_->raise();
    discovery_->activateWindow();
    ShowSelection();
}

void MainWindow::CloseDiscoveryView()
{
    if (!discovery_ || !discovery_->isVisible()) return;
    // Closed for another colouring: that colouring follows, not a restore;
    // the elements it dimmed are dimmed no more.
    {
        const QSignalBlocker block(discovery_);
        discovery_->reject();
    }
    ShowSelection();
}
