// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

#include "explore/ElementButton.h"

#include "app/AboutBox.h"
#include "app/ApplicationWindows.h"
#include "app/DisplaySize.h"
#include "app/MolarMassDialog.h"
#include "app/PresentationView.h"
#include "app/TableOutput.h"
#include "charts/PeriodGroupChartWindow.h"
#include "charts/PropertySelector.h"
#include "charts/XyChartWindow.h"
#include "compare/ComparisonWindow.h"
#include "explore/ElementSearch.h"
#include "explore/HeatMap.h"
#include "platform/SysUtils.h"
#include "sheet/PropertySheet.h"
#include "ui/ElementTable.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/PropertyCatalogue.h"
#include "ui/Screen.h"
#include "ui/Settings.h"
#include "widgets/DBEdit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>

#include <algorithm>

namespace {

const QColor kNavy(0x00, 0x00, 0x80);

// The window was drawn with an outer size of 621 x 446 px on a desktop
// whose sizeable frame takes 4 px on each side and whose title bar and menu
// bar take 19 px each: the client area below the menu bar is 613 x 400 px.
// The controls are placed in that client area; the window manager adds its
// own frame around it.
constexpr int kClientWidth = 613;
constexpr int kClientHeight = 400;
constexpr int kLeft = 161;
constexpr int kTop = 109;

// Element button places: the main block by period and group, the two
// f-block rows (table rows 8 and 9) 16 px right of the group-3 column and
// 8 px below the 32-px grid.
QPoint ElementButtonPos(int row, int col)
{
    if (row <= 7) return {32 + 32 * (col - 1), 96 + 32 * (row - 1)};
    return {112 + 32 * (col - 3), row == 8 ? 328 : 360};
}

} // namespace

TMoveArea::TMoveArea(QWidget* parent) : QFrame(parent)
{
    setMouseTracking(true);
}

void TMoveArea::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved();
    event->accept();
}

MainWindow::MainWindow(std::function<TElementData()> data, ApplicationWindows& windows, TSharedChoice& choice,
                       QWidget* parent)
    : QMainWindow(parent), readData_(std::move(data)), windows_(windows), choice_(choice)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vantrel par %1 (%2)")
                       .arg(QString::fromUtf8(VANTREL_AUTHOR_NAME), QString::fromUtf8(VANTREL_AUTHOR_EMAIL)));
    setFont(SansFont(11));

    client_ = new TMoveArea(this);
    client_->setObjectName(QStringLiteral("Form1Client"));
    client_->setAutoFillBackground(true);
    QPalette pal = client_->palette();
    pal.setColor(QPalette::Window, kNavy);
    client_->setPalette(pal);
    connect(client_, &TMoveArea::mouseMoved, this, GuardedSlot([this] { FormMouseMove(); }));
    setCentralWidget(client_);

    CreateElementButtons();
    CreateTableLabels();
    CreateMainMenu();

    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    move(kLeft, kTop);
    KeepOnScreen(this); // enlarged for a projector, it may not fit there

    // The window's table opens on the session's data once it is read; the
    // summary panel's edits are linked to it when the panel is built.
    DataSource1.SetDataSet(&Table1);

    CreateDisplayAids();
}

MainWindow::~MainWindow()
{
    // The panel's edits hold links to DataSource1: they go before it does.
    delete takeCentralWidget();
}

void MainWindow::CreateElementButtons()
{
    struct TElementPlace {
        const char* symbol;
        int z, row, col;
    };
    static constexpr TElementPlace kElements[] = {
#define ELEMENT(sym, z, row, col) {#sym, z, row, col},
#include "app/elements.def"
    };

    QPalette redCaption = palette();
    redCaption.setColor(QPalette::ButtonText, QColor(0xFF, 0x00, 0x00));

    ElementButtons = new QButtonGroup(this);
    ElementButtons->setObjectName(QStringLiteral("ElementButtons"));
    for (const TElementPlace& e : kElements) {
        auto* button = new ElementButton(QString::fromLatin1(e.symbol), client_);
        button->setObjectName(QString::fromLatin1(e.symbol) + QStringLiteral("_b"));
        button->setGeometry(QRect(ElementButtonPos(e.row, e.col), QSize(30, 30)));
        button->setCursor(Qt::PointingHandCursor);
        button->setMouseTracking(true);
        button->setFocusPolicy(Qt::ClickFocus);
        button->setAutoDefault(false);
        ElementButtons->addButton(button, e.z);
        const int z = e.z;
        connect(button, &ElementButton::mouseMoved, this, GuardedSlot([this, z] { ElementMouseMove(z); }));
    }
    connect(ElementButtons, &QButtonGroup::idClicked, this, GuardedSlot([this](int z) { ElementClick(z); }));

    QAbstractButton* hydrogen = ElementButtons->button(1);
    hydrogen->setPalette(redCaption);
    ElementButtons->button(20)->resize(29, 30); // Ca
    ElementButtons->button(40)->resize(29, 30); // Zr
    // H_b is the only keyboard tab stop, first in the tab order.
    hydrogen->setFocusPolicy(Qt::StrongFocus);
}

void MainWindow::ElementClick(int z)
{
    ShowElementSheet(z);
}

void MainWindow::ElementMouseMove(int z)
{
    keyboardShowsPanel_ = false;
    choice_.HoverElement = z;
    ShowElementSummary();
}

void MainWindow::CreateTableLabels()
{
    QPalette white = palette();
    white.setColor(QPalette::WindowText, Qt::white);
    auto label = [&](const QString& text, int x, int y) {
        auto* l = new QLabel(text, client_);
        l->setFont(SansFont(13, true));
        l->setPalette(white);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->adjustSize();
        l->setGeometry(x, y, l->width(), 16);
        // A label has no handler: a move over it neither shows nor hides
        // the panel, so it must not reach the background behind it.
        l->setAttribute(Qt::WA_NoMousePropagation);
        return l;
    };

    const char* rowNames[] = {"I", "II", "III", "IV", "V", "VI", "VII"};
    for (int period = 1; period <= 7; ++period)
        label(QString::fromLatin1(rowNames[period - 1]), 12, 96 + 32 * (period - 1) + (period == 1 ? 8 : 7));
    label(QStringLiteral("VIII"), 84, 335);
    label(QStringLiteral("IX"), 92, 367);

    for (int group = 1; group <= 18; ++group) {
        const int columnX = 32 + 32 * (group - 1);
        const int x = columnX + (group <= 4 ? 12 : 8);
        const int y = (group == 1 || group == 18) ? 72 : (group == 2 || group >= 13) ? 104 : 168;
        label(QString::number(group), x, y);
    }
}

void MainWindow::CreateMainMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    Graphiques1 = MainMenu1->addMenu(QStringLiteral("&Graphiques"));
    Graphiques1->setObjectName(QStringLiteral("Graphiques1"));
    GraphXY1 = Graphiques1->addAction(QStringLiteral("Graph &XY"));
    GraphXY1->setObjectName(QStringLiteral("GraphXY1"));
    GraphLC1 = Graphiques1->addAction(QStringLiteral("Graph &L/C"));
    GraphLC1->setObjectName(QStringLiteral("GraphLC1"));
    Ensemble1 = MainMenu1->addAction(QStringLiteral("&Ensembles"));
    Ensemble1->setObjectName(QStringLiteral("Ensemble1"));
    About = MainMenu1->addAction(QStringLiteral("A&bout"));
    About->setObjectName(QStringLiteral("About"));
    exit = MainMenu1->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("exit"));

    connect(GraphXY1, &QAction::triggered, this, GuardedSlot([this] { GraphXY1Click(); }));
    connect(GraphLC1, &QAction::triggered, this, GuardedSlot([this] { GraphLC1Click(); }));
    connect(Ensemble1, &QAction::triggered, this, GuardedSlot([this] { Ensemble1Click(); }));
    connect(About, &QAction::triggered, this, GuardedSlot([this] { AboutClick(); }));
    connect(exit, &QAction::triggered, this, GuardedSlot([this] { Quit(); }));

    // "Affichage", between "Ensembles" and "About".
    QMenu* display = new QMenu(QStringLiteral("&Affichage"), MainMenu1);
    display->setObjectName(QStringLiteral("Affichage1"));
    MainMenu1->insertMenu(About, display);
    QAction* heat = display->addAction(QStringLiteral("Couleurs selon une &propriété..."));
    heat->setObjectName(QStringLiteral("CouleursPropriete1"));
    CreateClassColourActions(display);
    QAction* normal = display->addAction(QStringLiteral("Couleurs &normales"));
    normal->setObjectName(QStringLiteral("CouleursNormales1"));
    connect(heat, &QAction::triggered, this, GuardedSlot([this] { ChooseHeatMap(); }));
    connect(normal, &QAction::triggered, this, GuardedSlot([this] { CouleursNormales1Click(); }));
    valuesOnTiles_ = display->addAction(QStringLiteral("&Valeurs sur les cases"));
    valuesOnTiles_->setObjectName(QStringLiteral("ValeursSurLesCases1"));
    valuesOnTiles_->setCheckable(true);
    valuesOnTiles_->setChecked(settings::ValuesOnTiles());
    connect(valuesOnTiles_, &QAction::triggered, this, GuardedSlot([this](bool on) {
                SetValuesOnTiles(on);
                settings::SetLater([on] { settings::SetValuesOnTiles(on); });
            }));
    CreateExploreAids(display);
    new TTableOutput(this, display);
    new TPresentationMode(this, display);
    AddDisplaySizeMenu(display, this);
    // "Outils", between "Affichage" and "About".
    AddToolsMenu(MainMenu1, About, this);
}

void MainWindow::CreateDisplayAids()
{
    // The free area right of the summary panel, above groups 13 to 17.
    heatLegend_ = new THeatMap(client_);
    heatLegend_->setObjectName(QStringLiteral("HeatLegend"));
    heatLegend_->move(408, 8);
    heatLegend_->hide();
}

void MainWindow::BuildElementSearch()
{
    if (search_) return;
    // The free strip of period 7, right of Ac.
    search_ = new TElementSearch(client_);
    search_->setGeometry(136, 291, 150, 24);

    QStringList symbols, names;
    const TElementModel& model = ElementData().Model();
    for (int z = 1; z <= kElementCount; ++z) {
        QAbstractButton* button = ElementButtons->button(z);
        const QString name = model.Text(z, "_NOM");
        symbols << button->text();
        names << name;
        button->setAccessibleName(QStringLiteral("%1, numéro %2").arg(name.isEmpty() ? button->text() : name).arg(z));
    }
    search_->SetElements(symbols, names);
    search_->SetButtons(ElementButtons);
    connect(search_, &TElementSearch::matchChanged, this, GuardedSlot([this](int z) {
                if (z)
                    HighlightElement(z);
                else
                    RemoveHighlight();
            }));
    connect(search_, &TElementSearch::cleared, this, GuardedSlot([this] { RemoveHighlight(); }));
    connect(search_, &TElementSearch::reached, this, GuardedSlot([this](int z) { HighlightElement(z); }));
    connect(search_, &TElementSearch::openRequested, this, GuardedSlot([this](int z) { ElementClick(z); }));
}

void MainWindow::LoadElementData()
{
    if (data_) return;
    try {
        data_ = readData_();
    } catch (...) {
        // Only a damaged program gets here: neither the data file nor the
        // copy stored with the program can be read. Before the event loop
        // runs, the caller ends the program; once it runs, the user is told
        // here and the program ends as soon as this turn of the loop is
        // over, its windows showing no element meanwhile.
        if (QThread::currentThread()->loopLevel() == 0) throw;
        data_ = TElementData::Empty();
        ApplicationHandleException();
        QCoreApplication::exit(1);
    }
    readData_ = nullptr;
    data_->OpenTable(Table1);
    // Once, by the window when it is on the screen, else on its own.
    if (!data_->Notice().isEmpty()) ShowAppMessage(isVisible() ? this : nullptr, QMessageBox::Warning, data_->Notice());
}

const TElementData& MainWindow::ElementData()
{
    LoadElementData();
    return *data_;
}

TTextTable& MainWindow::Table()
{
    LoadElementData();
    return Table1;
}

QDialog* MainWindow::HeatChooser()
{
    if (!heatChooser_) heatChooser_ = CreateHeatPropertyChooser(this);
    return heatChooser_;
}

void MainWindow::ChooseHeatMap()
{
    if (HeatChooser()->exec() != QDialog::Accepted) return;
    const int property = ChosenHeatProperty(*heatChooser_);
    if (property < 0) return;
    ShowHeatMap(property);
    client_->repaint();
    // Saved on the settings' own thread: saving syncs the settings file to
    // the disk, which takes longer than drawing the table, and held the
    // window's events (the repaint where the chooser stood) until it was
    // done.
    settings::SetLater([property] { settings::SetHeatProperty(property); });
}

void MainWindow::CouleursNormales1Click()
{
    ShowNormalColours();
    client_->repaint();
    settings::SetLater([] { settings::SetHeatProperty(-1); });
}

void MainWindow::ShowHeatMap(int property)
{
    const std::vector<const TProperty*>& properties = PropertiesOf(TPropertyPlace::HeatMap);
    if (property < 0 || property >= static_cast<int>(properties.size())) return;
    const TProperty& p = *properties[static_cast<std::size_t>(property)];
    CloseTemperatureView();
    CloseDiscoveryView();
    HideClassColours();
    // The shown values: a gas's density on the others' scale, with its unit.
    heatLegend_->SetValues(QString::fromUtf8(p.axis), ElementData().Model().Column(p.field),
                           p.note ? QString::fromUtf8(p.note) : QString());
    heatLegend_->ColourButtons(*ElementButtons, ValuesOnTiles());
    heatLegend_->show();
    heatProperty_ = property;
    UpdateHeatValueLine();
    emit viewChanged();
}

bool MainWindow::ValuesOnTiles() const
{
    return valuesOnTiles_->isChecked();
}

void MainWindow::SetValuesOnTiles(bool on)
{
    valuesOnTiles_->setChecked(on);
    // Only the heat map's own colours carry values: the states' view keeps
    // its tiles as they are, and gets them when it closes.
    if (ShownView().colours == TTableView::TColours::HeatMap) {
        heatLegend_->ColourButtons(*ElementButtons, on);
        client_->repaint();
        emit viewChanged();
    }
}

void MainWindow::ShowNormalColours()
{
    CloseTemperatureView();
    CloseDiscoveryView();
    HideClassColours();
    THeatMap::ClearButtons(*ElementButtons);
    heatLegend_->hide();
    heatProperty_ = -1;
    UpdateHeatValueLine();
    emit viewChanged();
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    bool taken = false;
    Guarded([&] {
        BuildElementSearch();
        taken = search_->TakeKey(*event);
    });
    if (taken)
        event->accept();
    else
        QMainWindow::keyPressEvent(event);
}

void MainWindow::HighlightElement(int z)
{
    auto* button = static_cast<ElementButton*>(ElementButtons->button(z));
    if (!button) return;
    button->SetKeyboardFocus();
    choice_.HoverElement = z;
    ShowElementSummary();
    keyboardShowsPanel_ = true;
}

void MainWindow::RemoveHighlight()
{
    if (ElementButton* button = search_ ? search_->FocusedButton() : nullptr) button->clearFocus();
    if (keyboardShowsPanel_ && Panel1) Panel1->setVisible(false);
    keyboardShowsPanel_ = false;
}

void MainWindow::ShowElementSummary()
{
    LoadElementData();
    BuildSummaryPanel();
    Table1.Open();
    Table1.First();
    UpdateHeatValueLine();
    Panel1->setVisible(true);
    Table1.MoveBy(choice_.HoverElement - 1);
}

void MainWindow::ShowElementSheet(int z)
{
    windows_.CreateOtherWindows();
    PropertySheet* sheet = windows_.propertySheet();
    // A sheet that cannot position its table is still shown, after one
    // message.
    Guarded([&] { sheet->ShowElement(z); });
    sheet->exec();
}

void MainWindow::FormMouseMove()
{
    keyboardShowsPanel_ = false;
    if (Panel1) Panel1->setVisible(false);
}

void MainWindow::Panel1MouseMove()
{
    keyboardShowsPanel_ = false;
    if (Panel1) Panel1->setVisible(false);
}

void MainWindow::GraphXY1Click()
{
    TAxisChoice& axes = choice_.Axes;
    axes.Clear();
    windows_.CreateOtherWindows();
    PropertySelector* selector = windows_.propertySelector();
    const std::optional<TChosenProperty> x = selector->Choose(QStringLiteral("Abscisse"));
    if (!x) return;
    axes.XCaption = x->caption;
    axes.XField = x->field;
    const std::optional<TChosenProperty> y = selector->Choose(QStringLiteral("Ordonnée"));
    if (!y) return;
    axes.YCaption = y->caption;
    axes.YField = y->field;
    CreateXYChartWindow();
}

void MainWindow::GraphLC1Click()
{
    // The ordinate of the last XY chart is kept.
    TAxisChoice& axes = choice_.Axes;
    axes.XCaption.clear();
    axes.XField.clear();
    windows_.CreateOtherWindows();
    const std::optional<TChosenProperty> x = windows_.propertySelector()->Choose(QStringLiteral("Propriété"));
    if (!x) return;
    axes.XCaption = x->caption;
    axes.XField = x->field;
    CreateLCChartWindow();
}

void MainWindow::CreateXYChartWindow()
{
    // A new window for each command, destroyed when the user closes it.
    auto* w = new XyChartWindow(ElementData(), choice_.Axes, choice_, this);
    w->exec();
}

void MainWindow::CreateLCChartWindow()
{
    // A new window for each command, destroyed when the user closes it.
    auto* w = new PeriodGroupChartWindow(ElementData(), choice_.Axes, choice_, this);
    w->exec();
}

void MainWindow::Ensemble1Click()
{
    windows_.CreateOtherWindows();
    windows_.comparisonWindow()->show();
    windows_.comparisonWindow()->raise();
    windows_.comparisonWindow()->activateWindow();
}

void MainWindow::AboutClick()
{
    windows_.CreateOtherWindows();
    windows_.aboutBox()->exec();
}

void MainWindow::Quit()
{
    QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the application, whatever other window
    // (the comparison table) is still shown.
    event->accept();
    QCoreApplication::exit(0);
}
