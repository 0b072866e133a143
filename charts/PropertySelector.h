// SPDX-License-Identifier: GPL-3.0-or-later
// The property selector: the 27 numeric element properties that can be
// charted. Confirming one writes its axis caption and field name into the
// chart axis choice: the X pair while it is empty, else the Y pair.
#pragma once

#include <QDialog>

#include <QString>

#include <string>

class QListWidget;
class QPushButton;
class QWidget;

// The property currently highlighted (the pick): axis caption and field name.
extern QString PickCaption;
extern std::string PickField;

struct TChartProperty {
    const char* listText;
    const char* caption;
    const char* field;
};
// The 27 entries of the list, in list order.
extern const TChartProperty kChartProperties[27];

class PropertySelector : public QDialog {
    Q_OBJECT
public:
    explicit PropertySelector(QWidget* parent = nullptr);

    QListWidget* ListBox2 = nullptr;
    QWidget* Panel2 = nullptr;
    QPushButton* Button2 = nullptr;

    void FormCreate();
    // The user set the highlighted entry: it becomes the pick.
    void ListBox2Click();
    // "OK" or a double-click: writes the pick into the axis choice and closes.
    void Button2Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();
};

