// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison window "Ensembles": all 103 elements as the rows of one
// grid, to which the user adds property columns one at a time through the
// column chooser. Shown without blocking; closing it only hides it.
#pragma once

#include "engine/TxtTable.h"
#include "platform/DataSet.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <string>

class QCheckBox;
class QDialog;
class QPushButton;
class TElementData;
class TElementSelection;
class TDBGrid;

class ComparisonWindow : public QWidget {
    Q_OBJECT
public:
    /// Opens the window's table on the session's element data `data`;
    /// "Sélection seulement" shows the elements of `selection`, the
    /// session's selection by criteria, and follows its changes.
    ComparisonWindow(const TElementData& data, const TElementSelection& selection, QWidget* parent = nullptr);
    ~ComparisonWindow() override;

    /// Adds a column at the right end of the grid: title ("upper|lower"),
    /// field name and width in pixels. A field the table lacks, or none,
    /// gives a column of empty cells.
    void AppendColumn(const QString& title, const std::string& fieldName, int width);

    /// The window's own element table: the grid's rows. Never changed.
    TTextTable& Table() { return Table1; }

    /// Opens the table (already open from the window's creation).
    void FormCreate();
    /// The column chooser that "Ajouter une Colonne" opens (a child of
    /// the window), or none.
    void SetColumnChooser(QDialog* chooser) { chooser_ = chooser; }
    /// "Ajouter une Colonne": the column chooser, modally.
    void Button1Click();
    /// "Exporter...": asks for a file name and writes the grid's columns, in
    /// their on-screen order, and its rows, in the order shown (sorted by a
    /// title or not), as a CSV file, whole or not at all; a name without an
    /// extension gets ".csv".
    void ExportClick();

    /// "Sélection seulement": the grid shows the rows of the elements
    /// selected by criteria only (all rows while no selection is in force),
    /// through the table's filter, and a column for each property the
    /// criteria test that no column shows yet (columns stay when the
    /// selection goes); the CSV export writes what is shown.
    void SelectionOnlyClick();

    /// What asks "Exporter..." for the name of the CSV file to write (empty
    /// when cancelled): the save dialog, unless a test puts a function of
    /// its own in its place for this window; an empty one gives the dialog
    /// back.
    using TFileNameAsker = std::function<QString(QWidget* parent)>;
    void SetExportFileNameAsker(TFileNameAsker ask);

    // Shown centred on the screen.
    void setVisible(bool visible) override;

private:
    void AddCriteriaColumns();

    const TElementSelection& selection_;
    TTextTable Table1{"Table1"};
    TDataSource DataSource1;
    QPushButton* Button1 = nullptr;
    QPushButton* ExportButton = nullptr;
    QCheckBox* SelectionOnly = nullptr;
    TDBGrid* grid_ = nullptr;
    QDialog* chooser_ = nullptr;
    TFileNameAsker askExportFileName_;
};
