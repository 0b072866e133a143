// SPDX-License-Identifier: GPL-3.0-or-later
// The column chooser "Ajouter un Ensemble": picking one of 53 element
// properties records its column title, field and width in the shared
// choice; OK or a double-click adds that column to the comparison grid. The
// entries, titles and widths are the property catalogue's for the column
// chooser (ui/PropertyCatalogue.h).
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class ComparisonWindow;
struct TSharedChoice;

class ColumnChooser : public QDialog {
    Q_OBJECT
public:
    /// A chooser that adds its columns to the grid of `target` and keeps
    /// its choice in the session's shared choice `choice`.
    ColumnChooser(ComparisonWindow* target, TSharedChoice& choice, QWidget* parent = nullptr);

    /// The highlighted entry becomes the remembered choice.
    void ListBox1Click();
    /// OK or a double-click: adds the remembered choice as a column at the
    /// right end of the comparison grid and closes. Before any choice was
    /// ever made it closes and adds nothing.
    void Button2Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ComparisonWindow* target_;
    TSharedChoice& choice_;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};
