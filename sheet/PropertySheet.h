// SPDX-License-Identifier: GPL-3.0-or-later
// The property sheet: every property of one element, on the tabs "Macro"
// (the element as a bulk substance) and "Micro" (the atom).
#pragma once

#include "engine/TxtTable.h"
#include "platform/DataSet.h"

#include <QDialog>

class QScrollArea;
class QTabWidget;
class TDBEdit;
class TElementData;

class PropertySheet : public QDialog {
    Q_OBJECT
public:
    // Opens the window's table on the session's element data `data`.
    explicit PropertySheet(const TElementData& data, QWidget* parent = nullptr);
    ~PropertySheet() override;

    // The window's own element table, independent of every other window's.
    TTextTable& Table() { return Table1; }

    // The data-bound edit of `fieldName` on the "Macro" tab (tab 0) or the
    // "Micro" tab (tab 1), or null.
    TDBEdit* EditOf(int tab, const char* fieldName) const;

    // Shows the element of atomic number `z`: positions the table on its
    // row (the row is z; the table's own errors, such as "No Records" when
    // a move fails, are raised). Called before the sheet is shown, or while
    // it is shown.
    void ShowElement(int z);
    // The element last asked for by ShowElement, 0 before.
    int Element() const { return element_; }

    // Shown centred on the screen.
    void setVisible(bool visible) override;

private:
    TTextTable Table1{"Table1"};
    TDataSource DataSource1;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QScrollArea* ScrollBox2 = nullptr;

    int element_ = 0;
};
