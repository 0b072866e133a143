// SPDX-License-Identifier: GPL-3.0-or-later
// The periodic-table window, the application's main window: 103 element
// buttons, the summary panel shown while the mouse is over a button, and the
// menu that opens the other windows.
#pragma once

#include "engine/TxtTable.h"
#include "platform/DataSet.h"
#include "ui/SharedChoice.h"

#include <QFrame>
#include <QMainWindow>
#include <QPushButton>

class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QMenuBar;
class TDBEdit;

// A push button that reports every mouse move over it, whatever the mouse
// buttons, and keeps the move from reaching the window behind it.
class TElementButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

signals:
    void mouseMoved();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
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

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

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

    // The element buttons (named by symbol + "_b") in one group whose ids are
    // the atomic numbers.
    QButtonGroup* ElementButtons = nullptr;

    // Click and hover on the button of element `z`: the click opens the
    // element's sheet, the hover shows its summary.
    void ElementClick(int z);
    void ElementMouseMove(int z);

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
