// SPDX-License-Identifier: GPL-3.0-or-later
// "Outils" -> "Masse molaire...": the molar-mass calculator, a window of its
// own beside the periodic table.
#pragma once

#include "ui/MolarMass.h"

#include <QDialog>
#include <QString>

class MainWindow;
class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTableWidget;

/// The calculator (not modal, owned by its parent): a formula field; under
/// it the fault in French, or a note; the molar mass in g/mol with two
/// decimals; and a table of the elements with their count, mass and
/// percentage by mass, closed by a total line at 100,00 %. Everything is
/// read again at each change of the text. Enter puts the cursor on the
/// fault, in the text as the user typed it. "Copier" puts the result on the
/// clipboard as tab-separated text.
class TMolarMassDialog : public QDialog {
    Q_OBJECT
public:
    explicit TMolarMassDialog(TElementMasses masses, QWidget* parent = nullptr);

    /// The formula field's text, and the result of the last reading.
    void SetFormula(const QString& formula);
    const TMolarMass& Result() const { return result_; }
    /// The result as the "Copier" button puts it on the clipboard: the
    /// formula, the molar mass, the table (a title line, one line per
    /// element, the total), tab-separated, a line each; an empty text while
    /// the formula has a fault.
    QString ResultText() const;

private:
    void Update();
    void ShowFault();
    void Copy();

    TElementMasses masses_;
    TMolarMass result_;
    QLineEdit* field_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* mass_ = nullptr;
    QTableWidget* table_ = nullptr;
    QPushButton* copy_ = nullptr;
};

/// Adds the menu "Outils", before `before` in `bar`, with "Masse
/// molaire...", which opens the calculator on the element data of `window`
/// (built on first use, owned by the window, shown again afterwards).
void AddToolsMenu(QMenuBar* bar, QAction* before, MainWindow* window);
