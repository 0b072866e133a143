// SPDX-License-Identifier: GPL-3.0-or-later
// The property selector: the 27 numeric element properties that can be
// charted, as the property catalogue lists them for the charts (ui/
// PropertyCatalogue.h). Confirming one returns its axis caption and field
// name to the chart command that asked.
#pragma once

#include "ui/SharedChoice.h"

#include <QDialog>

#include <QString>

#include <optional>
#include <string>

class QListWidget;
class QPushButton;
class QWidget;

class PropertySelector : public QDialog {
    Q_OBJECT
public:
    explicit PropertySelector(QWidget* parent = nullptr);

    void FormCreate();
    // The user set the highlighted entry: it becomes the pick.
    void ListBox2Click();
    // "OK", Enter or a double-click: the pick becomes the chosen property
    // and the dialog closes, accepted.
    void AcceptPick();

    // Shows the selector modally under the title `title`; returns the
    // property confirmed, or nothing when the dialog was closed without.
    std::optional<TChosenProperty> Choose(const QString& title);
    // The property currently highlighted (the pick), kept from one showing
    // to the next; "N° At" at start.
    const TChosenProperty& Pick() const { return pick_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();

    QListWidget* ListBox2 = nullptr;
    QWidget* Panel2 = nullptr;
    QPushButton* Button2 = nullptr;

    TChosenProperty pick_;
    bool chosen_ = false;
};
