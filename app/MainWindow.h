// SPDX-License-Identifier: GPL-3.0-or-later
// The periodic-table window, the application's main window: 103 element
// buttons, the summary panel shown while the mouse is over a button, and the
// menu that opens the other windows.
#pragma once

#include "engine/TxtTable.h"
#include "explore/ClassView.h"
#include "platform/DataSet.h"
#include "ui/ElementData.h"
#include "ui/SharedChoice.h"

#include <QFrame>
#include <QMainWindow>

#include <functional>
#include <optional>

#include <string>
#include <string_view>
#include <vector>

class ApplicationWindows;
class QAbstractButton;
class QAction;
class QButtonGroup;
class QDialog;
class QLabel;
class QMenu;
class QMenuBar;
class ElementButton;
class TDBEdit;
class TCriteriaDialog;
class TElementSearch;
class THeatMap;
class TTemperatureDialog;
class TDiscoveryDialog;
class TWordElidedLabel;
class TElementSelection;

// What the table shows now: the colours of its buttons (ordinary, a heat
// map, the states at a temperature, the discoveries up to a year, the
// families or the blocks) and the selection by criteria over them. The
// window is drawn from it, and so are its print and its export.
struct TTableView {
    enum class TColours { Normal, HeatMap, States, Discovery, Family, Block };
    TColours colours = TColours::Normal;
    // The heat map's legend, for HeatMap: its property is HeatProperty().
    const THeatMap* heatMap = nullptr;
    // The window of the states, for States: its temperature and states.
    const TTemperatureDialog* states = nullptr;
    // The window of the discoveries, for Discovery: its year and classes.
    const TDiscoveryDialog* discovery = nullptr;
    // The legend of the families or the blocks, for Family and Block: the
    // classes of the elements, their counts, the staircase's places.
    const TClassLegend* classes = nullptr;
    // The session's selection; in force when Active().
    const TElementSelection* selection = nullptr;
};

// A plain area (the window background, the summary panel) that reports the
// mouse moves that fall on the area itself, not on its controls.
class TMoveArea : public QFrame {
    Q_OBJECT
public:
    explicit TMoveArea(QWidget* parent = nullptr);

signals:
    void mouseMoved();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The window keeps the session's element data, which `data` reads when
    // it is first needed (LoadElementData): its own table is opened on it,
    // and so is every chart window it creates.
    // `windows` holds the other windows, which the menu commands open;
    // `choice` is the session's shared choice: the element hovered and the
    // one whose sheet opens, the chart axes.
    MainWindow(std::function<TElementData()> data, ApplicationWindows& windows, TSharedChoice& choice,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // Reads the element data if it is not read yet, tells the user once of
    // what went wrong with it, and opens the window's table on it. The first
    // frame shows none of it: it is read right after the first paint
    // (ApplicationWindows::CreateNextWindow), or before by the first command,
    // hover or key that needs it, or by a heat map restored at start.
    void LoadElementData();
    bool HasElementData() const { return data_.has_value(); }
    // The element data of the session, on which every window opens its table.
    const TElementData& ElementData();

    // The window's own element table: the summary panel shows its current row.
    TTextTable& Table();
    // The 103 element buttons, in one group whose ids are the atomic numbers
    // (the table picture reads their places and colours).
    const QButtonGroup& ElementButtonGroup() const { return *ElementButtons; }

    // Click and hover on the button of element `z`: the click opens the
    // element's sheet, the hover shows its summary.
    void ElementClick(int z);
    void ElementMouseMove(int z);

    // Builds the summary panel, hidden, with its edits on the window's table;
    // does nothing once it is built. The panel is not part of the first
    // frame: it is built right after it (ApplicationWindows::CreateNextWindow),
    // or by the first hover or key that shows it, whichever comes first.
    void BuildSummaryPanel();
    bool HasSummaryPanel() const { return Panel1 != nullptr; }
    // The typed search field and the element buttons' spoken names (element
    // name and atomic number), built right after the first paint or by the
    // first key press, whichever comes first: the first frame shows neither.
    void BuildElementSearch();
    bool HasElementSearch() const { return search_ != nullptr; }

    // Shows the hovered element's row in the summary panel: the table is
    // repositioned from its first row on every call.
    void ShowElementSummary();
    // Shows the property sheet of the element `z` modally.
    void ShowElementSheet(int z);
    // Mouse moves over the background and over the panel itself hide it.
    void FormMouseMove();
    void Panel1MouseMove();

    // Menu commands.
    void GraphXY1Click();
    void GraphLC1Click();
    void Ensemble1Click();
    void AboutClick();
    void Quit();
    // "Affichage": the heat map of a property chosen in the window's own
    // chooser, and back to the ordinary colours.
    void ChooseHeatMap();
    void CouleursNormales1Click();

    // Colours every element button by property `property` of the chart
    // property list (0 to 26) and shows the legend; back to the ordinary
    // look, the legend hidden. The table's cells are read, not its cursor.
    void ShowHeatMap(int property);
    void ShowNormalColours();
    // The property of the heat map shown, -1 for the ordinary colours.
    int HeatProperty() const { return heatProperty_; }
    // "Affichage": the buttons coloured by family or by block, with their
    // legend and the staircase between metals and non-metals
    // (app/MainWindowClasses.cpp); the ordinary colours or a heat map
    // put them away.
    void CouleursFamille1Click();
    void CouleursBloc1Click();
    void ShowClassColours(TClassKind kind);
    // The classification shown, or nothing.
    std::optional<TClassKind> ClassColours() const { return classKind_; }
    // The chooser of the heat map's property, built on first use.
    QDialog* HeatChooser();
    // "Affichage" → "Valeurs sur les cases": while a heat map is shown, each
    // tile writes its element's value under the symbol. Kept in the
    // settings; the table is redrawn at once.
    bool ValuesOnTiles() const;
    void SetValuesOnTiles(bool on);

    // "Affichage": the selection by criteria (the dialog, modally) and the
    // state of matter at a temperature (its window, not modal; while it is
    // shown the buttons take the colours of the states, and closing it gives
    // back the heat map or the ordinary colours).
    void SelectionCriteres1Click();
    void EtatTemperature1Click();
    // "Affichage": the discoveries year by year (its window, not modal;
    // while it is shown the known elements take the colour of their
    // century, the others are dimmed, and closing it gives back the colours
    // and the selection shown before).
    void ChronologieDecouvertes1Click();
    // Dims the buttons outside the session's selection and shows or hides
    // the line that states the criteria (app/MainWindowExplore.cpp).
    void ShowSelection();
    TTemperatureDialog* TemperatureView() const { return temperature_; }
    TDiscoveryDialog* DiscoveryView() const { return discovery_; }
    // What the table shows now (app/MainWindowExplore.cpp).
    TTableView ShownView() const;

signals:
    // What the table shows changed: its colours, their legend or the
    // selection (the full-screen view follows it).
    void viewChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Typing finds an element, the arrows move along the table, Enter opens
    // the sheet of the element found or focused (TElementSearch).
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The window's own element table and its link to the summary panel.
    TTextTable Table1{"Table1"};
    TDataSource DataSource1;

    TMoveArea* Panel1 = nullptr;
    TDBEdit* Edit_NO_AT = nullptr;
    TDBEdit* Edit_M__AT = nullptr;
    TDBEdit* Edit_SYMBOLE = nullptr;
    TDBEdit* Edit_NOM = nullptr;
    TDBEdit* Edit_CONFIG__ = nullptr;
    QFrame* RxSplitter1 = nullptr;
    TDBEdit* Edit_EN = nullptr;
    TDBEdit* Edit_AE = nullptr;
    TDBEdit* Edit_TF = nullptr;
    TDBEdit* Edit_TEB = nullptr;
    TDBEdit* Edit_M__VOL = nullptr;
    TDBEdit* Edit_VOL_AT = nullptr;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* Graphiques1 = nullptr;
    QAction* GraphXY1 = nullptr;
    QAction* GraphLC1 = nullptr;
    QAction* Ensemble1 = nullptr;
    QAction* About = nullptr;
    QAction* exit = nullptr;

    // The element buttons (named by symbol + "_b") in one group
    // ("ElementButtons") whose ids are the atomic numbers.
    QButtonGroup* ElementButtons = nullptr;

    void CreateElementButtons();
    void CreateTableLabels();
    void CreateSummaryPanel();
    void CreateMainMenu();
    // The places where the chart commands create their chart window and show
    // it modally: the XY chart (XyChartWindow) and the period/group chart (PeriodGroupChartWindow).
    void CreateXYChartWindow();
    void CreateLCChartWindow();
    void CreateDisplayAids();
    void CreateExploreAids(QMenu* display);
    void CloseTemperatureView();
    void CloseDiscoveryView();
    void CreateClassColourActions(QMenu* display);
    void HideClassColours();
    // Takes the heat map's values off the tiles (a view without them).
    void ClearTileValues();
    // A window that colours the table over the view chosen (the states at a
    // temperature, the discoveries) hides that view's legend, staircase
    // and values while it is open, and gives the view back when it closes.
    void HideColoursUnder();
    void RestoreColours();
    void NameSummaryEdit(TDBEdit* edit, const QLabel* label, const QLabel* unit = nullptr);
    // The summary panel's line of the heat map's value for the hovered
    // element, shown (the panel a line taller) while a heat map is.
    void UpdateHeatValueLine();

    // Focuses element z's button and shows its summary (search, arrows).
    void HighlightElement(int z);
    void RemoveHighlight();

    std::function<TElementData()> readData_;
    std::optional<TElementData> data_;
    ApplicationWindows& windows_;
    TSharedChoice& choice_;
    TMoveArea* client_ = nullptr;
    THeatMap* heatLegend_ = nullptr;
    QDialog* heatChooser_ = nullptr;
    QAction* valuesOnTiles_ = nullptr;
    QLabel* heatValueLine_ = nullptr;
    TElementSearch* search_ = nullptr;
    int heatProperty_ = -1;
    TClassLegend* classLegend_ = nullptr;
    TStaircaseLayer* staircase_ = nullptr;
    std::optional<TClassKind> classKind_;
    TCriteriaDialog* criteria_ = nullptr;
    TTemperatureDialog* temperature_ = nullptr;
    TDiscoveryDialog* discovery_ = nullptr;
    QWidget* selectionBar_ = nullptr;
    TWordElidedLabel* selectionText_ = nullptr;
    // The summary panel was shown by the keyboard (search or arrows), not by
    // the mouse: clearing the search hides it again.
    bool keyboardShowsPanel_ = false;
};
