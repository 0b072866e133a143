// The periodic-table window (the application's main window) and the shared
// selection state of the application: the element under the mouse, the
// element whose sheet is opened, and the chart axis choice.
#pragma once

#include "engine/TxtTable.h"
#include "platform/DataSet.h"

#include <QFrame>
#include <QMainWindow>
#include <QPushButton>

#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class TDBEdit;

// The element under the mouse (atomic number = row of the data table), 0 at start.
extern std::int32_t HoverElement;
// The element whose property sheet is opened, 0 at start.
extern std::int32_t SheetElement;
// The chart axis choice: display captions and field names of the abscissa
// (X) and the ordinate (Y) property; empty when no property is chosen. The
// chart commands clear them, the property selector fills them.
extern std::string XCaption;
extern std::string YCaption;
extern std::string XField;
extern std::string YField;

// A push button that reports every mouse move over it, whatever the mouse
// buttons, and keeps the move from reaching the window behind it.
class TElementButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    std::function<void()> OnMouseMove;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};

// A plain area (the window background, the summary panel) that reports the
// mouse moves that fall on the area itself, not on its controls.
class TMoveArea : public QFrame {
    Q_OBJECT
public:
    explicit TMoveArea(QWidget* parent = nullptr);
    std::function<void()> OnMouseMove;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The window's own element table and its link to the summary panel.
    TTextTable Table1{"Table1"};
    TDataSource DataSource1;

    // Element buttons, named by symbol + "_b".
#define ELEMENT(sym, z, row, col) TElementButton* sym##_b = nullptr;
#include "elements.def"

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

    // Hover and click handlers of the element buttons: each holds its
    // element's atomic number.
#define ELEMENT(sym, z, row, col)                                              \
    void sym##_bClick() { SheetElement = z; ShowElementSheet(); }             \
    void sym##_bMouseMove() { HoverElement = z; ShowElementSummary(); }
#include "elements.def"

    // Shows row HoverElement in the summary panel: the table is repositioned
    // from its first row on every call.
    void ShowElementSummary();
    // Shows the property sheet of SheetElement modally.
    void ShowElementSheet();
    // Mouse moves over the background and over the panel itself hide it.
    void FormMouseMove();
    void Panel1MouseMove();

    // Menu commands.
    void GraphXY1Click();
    void GraphLC1Click();
    void Ensemble1Click();
    void AboutClick();
    void exitClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateElementButtons();
    void CreateTableLabels();
    void CreateSummaryPanel();
    void CreateMainMenu();
    // The places where the chart commands create their chart window and show
    // it modally: the XY chart (TForm5) and the period/group chart (TForm6).
    void CreateXYChartWindow();
    void CreateLCChartWindow();

    TMoveArea* client_ = nullptr;
};

extern TForm1* Form1;
