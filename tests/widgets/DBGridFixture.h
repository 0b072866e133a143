// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the data-aware grid tests: six elements in memory, the
// comparison window's opening columns, a grid in a window over them, and
// the style, font and error handler every grid test runs with.
#pragma once

#include "platform/MemData.h"
#include "platform/SysUtils.h"
#include "widgets/DBGrid.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QStringList>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>

#include <memory>
#include <utility>
#include <vector>

// Six elements; the mass of lithium and the state of helium are empty; an
// en dash (0x96) where Windows-1252 and Latin-1 differ.
inline const char* const kRows[][5] = {
    {"1", "H", "Hydrog\xE8ne", "1,01", "Gaz"}, {"2", "He", "H\xE9lium", "4,00", nullptr},
    {"3", "Li", "Lithium", nullptr, "Solide"}, {"4", "Be", "B\xE9ryllium", "9,01", "Solide \x96 gris"},
    {"5", "B", "Bore", "10,81", "Solide"},     {"6", "C", "Carbone", "12,01", "Solide"},
};

inline TDBGridColumn Col(const QString& title, const char* field, int width)
{
    TDBGridColumn column;
    column.title = title;
    column.fieldName = field;
    column.width = width;
    return column;
}

// The three opening columns of the comparison window: two frozen, bold,
// button-face columns and a centred name.
inline void AddOpeningColumns(TDBGrid& grid)
{
    QFont bold = grid.font();
    bold.setBold(true);
    TDBGridColumn number = Col(QStringLiteral("N\u00B0 At."), "_NO_AT", 36);
    number.color = QColor(Qt::lightGray);
    number.font = bold;
    TDBGridColumn symbol = Col(QStringLiteral("Symb."), "_SYMBOLE", 33);
    symbol.color = number.color;
    symbol.font = bold;
    TDBGridColumn name = Col(QStringLiteral("Nom"), "_NOM", 74);
    name.alignment = Qt::AlignHCenter;
    grid.AppendColumn(number);
    grid.AppendColumn(symbol);
    grid.AppendColumn(name);
}

// A grid in a window over a record set (by default the six elements in
// memory) with the three opening columns, two frozen, and two more.
struct Fixture {
    explicit Fixture(TDataSet* records = nullptr)
    {
        if (!records) {
            for (const auto& [name, size] :
                 {std::pair{"_NO_AT", 3}, {"_SYMBOLE", 3}, {"_NOM", 20}, {"_M__AT", 10}, {"_ETAT_PHY", 20}})
                data.AddField(name, TFieldType::ftString, size);
            data.Open();
            for (const auto& row : kRows) {
                std::vector<TVariant> values;
                for (const char* cell : row) values.push_back(cell ? TVariant(cell) : TVariant::Null());
                data.AppendRecord(values);
            }
            data.First();
            records = &data;
        }
        source.SetDataSet(records);
        grid = new TDBGrid(&window);
        grid->setObjectName(QStringLiteral("DBGridEH1"));
        // Qt's model tester watches the models through every test: the rows
        // as shown and the records below them.
        tester = std::make_unique<QAbstractItemModelTester>(grid->model(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        recordTester = std::make_unique<QAbstractItemModelTester>(
            grid->GridModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        grid->SetDataSource(&source);
        AddOpeningColumns(*grid);
        grid->AppendColumn(Col(QStringLiteral("M. At.|(g/mol)"), "_M__AT", 45));
        grid->AppendColumn(Col(QStringLiteral("Etat "), "_ETAT_PHY", 50));
        grid->SetFrozenCols(2);
        grid->setGeometry(0, 0, 320, 240);
        window.resize(320, 240);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QTableView* Frozen() const { return grid->findChild<QTableView*>(QStringLiteral("FrozenColumns")); }
    QPoint Cell() const { return {grid->currentIndex().row(), grid->currentIndex().column()}; }
    QString Text(int row, int column) const { return grid->model()->index(row, column).data().toString(); }
    // A click where the window shows the cell, in whichever view shows it.
    void ClickOnScreen(int row, int column, bool twice = false)
    {
        QTableView* view = Frozen()->isColumnHidden(column) ? static_cast<QTableView*>(grid) : Frozen();
        const QPoint at =
            view->viewport()->mapTo(&window, view->visualRect(view->model()->index(row, column)).center());
        if (twice)
            QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    }

    TMemoryData data{"Table1"};
    TDataSource source;
    QWidget window;
    TDBGrid* grid = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester; // goes first, before the model
    std::unique_ptr<QAbstractItemModelTester> recordTester;
};

// Errors the application handler received during a test.
inline QStringList g_errors;

inline QString RunsText(const QList<QPair<int, int>>& runs)
{
    QStringList parts;
    for (const auto& run : runs)
        parts << (run.first < 0 ? QStringLiteral("-") : QStringLiteral("%1-%2").arg(run.first).arg(run.second));
    return parts.join(QLatin1Char(' '));
}

inline QList<int> VisualOrder(const QHeaderView* header)
{
    QList<int> order;
    for (int v = 0; v < header->count(); ++v) order << header->logicalIndex(v);
    return order;
}

// One style, so that the drawn title separators are known; a fixed font;
// errors that reach the application handler are collected in g_errors.
inline void SetUpGridTests()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    SetApplicationExceptionHandler([](const std::exception& e) { g_errors << QString::fromUtf8(e.what()); });
}
