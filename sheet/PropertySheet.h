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
struct TSharedChoice;

class PropertySheet : public QDialog {
    Q_OBJECT
public:
    // Opens the window's table on the session's element data `data`; each
    // activation shows the element `choice` names as the sheet element.
    PropertySheet(const TElementData& data, const TSharedChoice& choice, QWidget* parent = nullptr);
    ~PropertySheet() override;

    // The window's own element table, independent of every other window's.
    TTextTable& Table() { return Table1; }

    // The data-bound edit of `fieldName` on the "Macro" tab (tab 0) or the
    // "Micro" tab (tab 1), or null.
    TDBEdit* EditOf(int tab, const char* fieldName) const;

    // Positions the table on the sheet element's row; runs every time the window
    // becomes the active window.
    void FormActivate();

    // Shown centred on the screen.
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TTextTable Table1{"Table1"};
    TDataSource DataSource1;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QScrollArea* ScrollBox2 = nullptr;

    const TSharedChoice& choice_;
    bool positionedOnShow_ = false;
};

