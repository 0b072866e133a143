// SPDX-License-Identifier: GPL-3.0-or-later
// "Imprimer le tableau..." and "Exporter le tableau..." of the main window's
// "Affichage" menu: the table as it is shown, on paper through the system's
// print dialog, or into a PDF, SVG or PNG file.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QMenu;
class QPrinter;
class QWidget;
class MainWindow;

/// The two dialogs the commands ask: the system's print dialog and the
/// file-save dialog. Tests put their own in their place.
class TTableDialogs {
public:
    virtual ~TTableDialogs() = default;
    /// Lets the user choose and set up `printer`; false when cancelled.
    virtual bool ChoosePrinter(QPrinter& printer, QWidget* parent);
    /// The file to export to, with its extension; empty when cancelled.
    virtual QString ChooseExportFile(QWidget* parent);
};

class TTableOutput : public QObject {
    Q_OBJECT
public:
    /// Adds the two commands to `menu`, acting on `window`'s table.
    TTableOutput(MainWindow* window, QMenu* menu);
    ~TTableOutput() override;

    void SetDialogs(std::unique_ptr<TTableDialogs> dialogs);

    void PrintTable();
    void ExportTable();

private:
    MainWindow* window_;
    std::unique_ptr<TTableDialogs> dialogs_;
};
