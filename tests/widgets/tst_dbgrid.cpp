// SPDX-License-Identifier: GPL-3.0-or-later
// The data-aware grid: two-line titles with shared upper cells, cells read
// through the record set, frozen left columns, keyboard and mouse moves,
// the cursor following the current row, and a grid that never edits.
#include "engine/TxtTable.h"
#include "platform/MemData.h"
#include "platform/SysUtils.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/MultiTitleHeader.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Six elements; the mass of lithium and the state of helium are empty; an
// en dash (0x96) where Windows-1252 and Latin-1 differ.
const char* const kRows[][5] = {
    {"1", "H", "Hydrog\xE8ne", "1,01", "Gaz"},   {"2", "He", "H\xE9lium", "4,00", nullptr},
    {"3", "Li", "Lithium", nullptr, "Solide"},    {"4", "Be", "B\xE9ryllium", "9,01", "Solide \x96 gris"},
    {"5", "B", "Bore", "10,81", "Solide"},        {"6", "C", "Carbone", "12,01", "Solide"},
};

TDBGridColumn Col(const QString& title, const char* field, int width)
{
    TDBGridColumn column;
    column.title = title;
    column.fieldName = field;
    column.width = width;
    return column;
}

// The three opening columns of the comparison window: two frozen, bold,
// button-face columns and a centred name.
void AddOpeningColumns(TDBGrid& grid)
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
            for (const auto& [name, size] : {std::pair{"_NO_AT", 3}, {"_SYMBOLE", 3}, {"_NOM", 20}, {"_M__AT", 10},
                                             {"_ETAT_PHY", 20}})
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
        // Qt's model tester watches the model through every test.
        tester = std::make_unique<QAbstractItemModelTester>(grid->model(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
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
        const QPoint at = view->viewport()->mapTo(&window, view->visualRect(view->model()->index(row, column)).center());
        if (twice)
            QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    }

    TMemoryData data{"Table1"};
    TDataSource source;
    QWidget window;
    TDBGrid* grid = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;  // goes first, before the model
};

QStringList g_errors;

QString RunsText(const QList<QPair<int, int>>& runs)
{
    QStringList parts;
    for (const auto& run : runs)
        parts << (run.first < 0 ? QStringLiteral("-") : QStringLiteral("%1-%2").arg(run.first).arg(run.second));
    return parts.join(QLatin1Char(' '));
}

QList<int> VisualOrder(const QHeaderView* header)
{
    QList<int> order;
    for (int v = 0; v < header->count(); ++v) order << header->logicalIndex(v);
    return order;
}

} // namespace

class DBGridTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // One style, so that the drawn title separators are known.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(11);
        QApplication::setFont(font);
        SetApplicationExceptionHandler([](const std::exception& e) { g_errors << QString::fromUtf8(e.what()); });
    }
    void init() { g_errors.clear(); }
    void cleanup() { QVERIFY2(g_errors.isEmpty(), qPrintable(g_errors.join(QLatin1Char('\n')))); }

    void splitTitle()
    {
        const struct {
            const char *title, *upper, *lower;
            bool split;
        } cases[] = {{"M. At.|(g/mol)", "M. At.", "(g/mol)", true}, {"a|b|c", "a", "b|c", true},
                     {"Nom", "Nom", "", false}, {"", "", "", false}, {"|", "", "", true}};
        for (const auto& c : cases) {
            const TMultiTitleHeader::TitleParts parts = TMultiTitleHeader::SplitTitle(QString::fromUtf8(c.title));
            QCOMPARE(parts.upper, QString::fromUtf8(c.upper));
            QCOMPARE(parts.lower, QString::fromUtf8(c.lower));
            QCOMPARE(parts.split, c.split);
        }
    }

    void titleRuns_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("breakAt");
        QTest::addColumn<QString>("runs");
        QTest::newRow("same property twice") << QStringList{"M. At.|(g/mol)", "M. At.|(g/mol)"} << 0 << "0-1 0-1";
        QTest::newRow("only neighbours join")
            << QStringList{"NO max|courant", "NO min|courant", "NO max|connu"} << 0 << "0-0 1-1 2-2";
        QTest::newRow("three in a row") << QStringList{"Nom", "d\u00E9riv\u00E9|avec H", "d\u00E9riv\u00E9|avec O",
                                                       "d\u00E9riv\u00E9|avec Cl"}
                                        << 0 << "- 1-3 1-3 1-3";
        QTest::newRow("equal titles without bar") << QStringList{"Nom", "Nom"} << 0 << "- -";
        QTest::newRow("bar next to the same text without bar") << QStringList{"M. At.|(g/mol)", "M. At."} << 0 << "0-0 -";
        QTest::newRow("several bars") << QStringList{"a|b|c", "a|d"} << 0 << "0-1 0-1";
        QTest::newRow("empty upper lines join") << QStringList{"", "|x", "|y"} << 0 << "- 1-2 1-2";
        QTest::newRow("empty title separates") << QStringList{"d|H", "", "d|O"} << 0 << "0-0 - 2-2";
        QTest::newRow("letter case counts") << QStringList{"NO max|a", "no max|b"} << 0 << "0-0 1-1";
        QTest::newRow("blanks count") << QStringList{"H At. |(KJ/mol)", "H At.|(KJ/mol)"} << 0 << "0-0 1-1";
        QTest::newRow("frozen boundary after 1") << QStringList{"a|1", "a|2", "a|3"} << 1 << "0-0 1-2 1-2";
        QTest::newRow("frozen boundary after 2") << QStringList{"a|1", "a|2", "a|3"} << 2 << "0-1 0-1 2-2";
    }
    void titleRuns()
    {
        QFETCH(QStringList, titles);
        QFETCH(int, breakAt);
        QFETCH(QString, runs);
        QCOMPARE(RunsText(TMultiTitleHeader::TitleRuns(titles, breakAt)), runs);
    }

    // The shared cells come from the visual order and sizes as they are now.
    void runsFollowMovesAndResizes()
    {
        Fixture f;
        TDBGrid& grid = *f.grid;
        grid.AppendColumn(Col(QStringLiteral("NO max|courant"), "", 45));  // 5
        grid.AppendColumn(Col(QStringLiteral("NO min|courant"), "", 45));  // 6
        grid.AppendColumn(Col(QStringLiteral("NO max|connu"), "", 45));    // 7
        TMultiTitleHeader* header = grid.TitleHeader();
        QCOMPARE(header->UpperRun(5), qMakePair(5, 5));
        QCOMPARE(header->UpperRun(7), qMakePair(7, 7));
        header->moveSection(7, 6);  // "NO max|connu" beside "NO max|courant"
        QCOMPARE(header->UpperRun(5), qMakePair(5, 6));
        QCOMPARE(header->UpperRun(7), qMakePair(5, 6));
        QCOMPARE(header->UpperRun(6), qMakePair(7, 7));
        header->resizeSection(7, 80);
        const QRect cell = header->UpperCellRect(5);
        QCOMPARE(cell.left(), header->sectionViewportPosition(5));
        QCOMPARE(cell.right() + 1, header->sectionViewportPosition(7) + 80);
        QCOMPARE(header->UpperCellRect(7), cell);
        // No shared cell crosses into the frozen columns.
        header->moveSection(header->visualIndex(5), 2);
        header->moveSection(header->visualIndex(7), 3);
        QCOMPARE(header->UpperRun(5), qMakePair(2, 3));
        grid.SetFrozenCols(3);
        auto* frozenTitles = qobject_cast<TMultiTitleHeader*>(f.Frozen()->horizontalHeader());
        QVERIFY(frozenTitles);
        QCOMPARE(frozenTitles->UpperRun(5), qMakePair(2, 2));
        QCOMPARE(header->UpperRun(5), qMakePair(-1, -1));  // shown by the frozen view only
        QCOMPARE(header->UpperRun(7), qMakePair(3, 3));
    }

    // A shared upper cell is drawn as one cell: no separator between its
    // sections, while the lower cells keep theirs.
    void sharedUpperCellIsDrawnWhole()
    {
        QImage shared;
        QImage apart;
        int boundary = 0;
        int upperY = 0;
        int lowerY = 0;
        for (const QString& second : {QStringLiteral("|b"), QStringLiteral(" |b")}) {
            Fixture f;
            f.grid->AppendColumn(Col(QStringLiteral("|a"), "", 60));  // 5
            f.grid->AppendColumn(Col(second, "", 60));                // 6
            TMultiTitleHeader* header = f.grid->TitleHeader();
            QApplication::processEvents();  // the scroll range after the new columns
            f.grid->horizontalScrollBar()->setValue(f.grid->horizontalScrollBar()->maximum());
            boundary = header->sectionViewportPosition(6) - 1;
            upperY = header->height() / 4;
            lowerY = header->height() * 3 / 4;
            (second == QStringLiteral("|b") ? shared : apart) = header->grab().toImage();
        }
        QCOMPARE(shared.pixel(boundary, upperY), shared.pixel(boundary - 3, upperY));
        QVERIFY(apart.pixel(boundary, upperY) != apart.pixel(boundary - 3, upperY));
        QVERIFY(shared.pixel(boundary, lowerY) != shared.pixel(boundary - 3, lowerY));
    }

    // Scrolled so that the middle of a wide shared cell is out of view: its
    // text is drawn in the part still in view.
    void spannedTitleStaysInView()
    {
        Fixture f;
        TDBGrid& grid = *f.grid;
        const std::pair<const char*, int> wide[] = {
            {"d\u00E9riv\u00E9|avec H", 150}, {"d\u00E9riv\u00E9|avec O", 190}, {"d\u00E9riv\u00E9|avec Cl", 170}, {"Source", 256}};
        for (const auto& [title, width] : wide) grid.AppendColumn(Col(QString::fromUtf8(title), "", width));
        TMultiTitleHeader* header = grid.TitleHeader();
        QApplication::processEvents();  // the scroll range after the new columns
        // Step by step, as a user scrolls: each step paints only what changed.
        for (int x = 0; x <= header->sectionPosition(5) + 300; x += 25) {
            grid.horizontalScrollBar()->setValue(x);
            QApplication::processEvents();
        }
        const QRect cell = header->UpperCellRect(5);
        const QRect text = header->UpperTextRect(5);
        QVERIFY(cell.center().x() < 0);
        QVERIFY(!text.isEmpty());
        QCOMPARE(text.left(), 0);
        QCOMPARE(text.right(), cell.right());
        // What the window shows is what a full repaint shows: no piece of
        // the text left behind by the steps.
        const QImage image = header->grab().toImage();
        const QPoint at = header->mapTo(&f.window, QPoint(0, 0));
        const QImage shown = f.window.screen()->grabWindow(f.window.winId(), at.x(), at.y(), header->width(),
                                                          header->height()).toImage().convertToFormat(image.format());
        QCOMPARE(shown, image);
        // Dark text pixels in the visible part of the upper cell.
        int dark = 0;
        for (int x = text.left(); x <= text.right(); ++x)
            for (int y = 0; y < text.height(); ++y) dark += qGray(image.pixel(x, y)) < 96;
        QVERIFY(dark > 10);
    }

    void cellsShowTheStoredValues_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("accented name") << 0 << "_NOM" << QStringLiteral("Hydrog\u00E8ne");
        QTest::newRow("Windows-1252 dash") << 3 << "_ETAT_PHY" << QStringLiteral("Solide \u2013 gris");
        QTest::newRow("decimal comma as stored") << 0 << "_M__AT" << "1,01";
        QTest::newRow("trailing zeros kept") << 1 << "_M__AT" << "4,00";
        QTest::newRow("null text") << 1 << "_ETAT_PHY" << "";
        QTest::newRow("null number") << 2 << "_M__AT" << "";
        QTest::newRow("last row") << 5 << "_SYMBOLE" << "C";
        QTest::newRow("unknown field") << 0 << "_NOPE" << "";
        QTest::newRow("no field") << 3 << "" << "";
    }
    void cellsShowTheStoredValues()
    {
        QFETCH(int, row);
        QFETCH(QString, field);
        QFETCH(QString, text);
        Fixture f;
        f.grid->AppendColumn(Col(QStringLiteral("x"), field.toLatin1().constData(), 40));
        const int column = f.grid->ColumnCount() - 1;
        QCOMPARE(f.grid->model()->rowCount(), 6);
        QCOMPARE(f.Text(row, column), text);
        const QModelIndex index = f.grid->model()->index(row, column);
        QCOMPARE(index.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QVERIFY(!index.data(Qt::BackgroundRole).isValid());
        QVERIFY(!index.data(Qt::FontRole).isValid());
    }

    void columnsShowAsGiven()
    {
        Fixture f;
        TDBGrid& grid = *f.grid;
        const QAbstractItemModel* model = grid.model();
        QCOMPARE(model->index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        QCOMPARE(model->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::lightGray));
        QVERIFY(model->index(0, 1).data(Qt::FontRole).value<QFont>().bold());
        // Appended columns show at once, at the right end, with their widths.
        grid.TitleHeader()->moveSection(4, 2);  // the user's order
        grid.AppendColumn(Col(QStringLiteral("M. At.|(g/mol)"), "_M__AT", 45));
        grid.AppendColumn(Col(QStringLiteral("M. At.|(g/mol)"), "_M__AT", 45));
        QCOMPARE(grid.ColumnCount(), 7);
        for (int c : {5, 6}) {
            QCOMPARE(grid.columnWidth(c), 45);
            QCOMPARE(grid.Column(c).width, 45);
            QCOMPARE(grid.Column(c).fieldName, std::string("_M__AT"));
            QCOMPARE(grid.TitleHeader()->visualIndex(c), c);
            QCOMPARE(f.Text(3, c), QStringLiteral("9,01"));
        }
        // Moved beside them, the opening "M. At." column joins them.
        QCOMPARE(grid.TitleHeader()->UpperRun(5), qMakePair(4, 6));
        QCOMPARE(VisualOrder(grid.TitleHeader()), (QList<int>{0, 1, 4, 2, 3, 5, 6}));
        // A width the user gives is the column's width.
        grid.TitleHeader()->resizeSection(6, 70);
        QCOMPARE(grid.Column(6).width, 70);
    }

    // Keys, clicks and code never leave the current cell in a frozen column.
    void currentCellStaysOutOfFrozenColumns_data()
    {
        QTest::addColumn<QPoint>("start");  // (row, column)
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QPoint>("end");
        QTest::newRow("left stops at the first free column") << QPoint(1, 2) << QStringList{"Left", "Left"} << QPoint(1, 2);
        QTest::newRow("home") << QPoint(1, 4) << QStringList{"Home"} << QPoint(1, 2);
        QTest::newRow("ctrl+home") << QPoint(3, 4) << QStringList{"CtrlHome"} << QPoint(0, 2);
        QTest::newRow("tab") << QPoint(0, 2) << QStringList{"Tab"} << QPoint(0, 3);
        QTest::newRow("tab wraps to the next row") << QPoint(0, 4) << QStringList{"Tab"} << QPoint(1, 2);
        QTest::newRow("shift+tab wraps to the previous row") << QPoint(1, 2) << QStringList{"Backtab"} << QPoint(0, 4);
        QTest::newRow("shift+tab at the first cell") << QPoint(0, 2) << QStringList{"Backtab"} << QPoint(0, 2);
        QTest::newRow("tab at the last cell") << QPoint(5, 4) << QStringList{"Tab"} << QPoint(5, 4);
        QTest::newRow("a row of tabs") << QPoint(0, 2) << QStringList{"Tab", "Tab", "Tab", "Tab"} << QPoint(1, 3);
        QTest::newRow("click on a number") << QPoint(0, 3) << QStringList{"Click 4 0"} << QPoint(4, 3);
        QTest::newRow("click on a symbol") << QPoint(0, 4) << QStringList{"Click 2 1"} << QPoint(2, 4);
        QTest::newRow("double-click on a symbol") << QPoint(0, 4) << QStringList{"DoubleClick 3 1"} << QPoint(3, 4);
        QTest::newRow("click on a free cell") << QPoint(0, 2) << QStringList{"Click 5 3"} << QPoint(5, 3);
        QTest::newRow("set by code") << QPoint(0, 3) << QStringList{"Set 2 0"} << QPoint(2, 2);
        QTest::newRow("moved columns: home") << QPoint(0, 3) << QStringList{"Move 4 2", "Home"} << QPoint(0, 4);
        QTest::newRow("moved columns: tab wraps in visual order")
            << QPoint(0, 3) << QStringList{"Move 4 2", "Tab"} << QPoint(1, 4);
        QTest::newRow("moved columns: shift+tab wraps back")
            << QPoint(0, 3) << QStringList{"Move 4 2", "Tab", "Backtab"} << QPoint(0, 3);
    }
    void currentCellStaysOutOfFrozenColumns()
    {
        QFETCH(QPoint, start);
        QFETCH(QStringList, actions);
        QFETCH(QPoint, end);
        Fixture f;
        TDBGrid& grid = *f.grid;
        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(start.x(), start.y()));
        const QMap<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys{
            {"Left", {Qt::Key_Left, {}}}, {"Home", {Qt::Key_Home, {}}}, {"CtrlHome", {Qt::Key_Home, Qt::ControlModifier}},
            {"Tab", {Qt::Key_Tab, {}}},   {"Backtab", {Qt::Key_Backtab, Qt::ShiftModifier}}};
        for (const QString& action : actions) {
            const QStringList word = action.split(QLatin1Char(' '));
            if (keys.contains(action))
                QTest::keyClick(&grid, keys[action].first, keys[action].second);
            else if (word[0].endsWith(QLatin1String("Click")))
                f.ClickOnScreen(word[1].toInt(), word[2].toInt(), word[0] == QLatin1String("DoubleClick"));
            else if (word[0] == QLatin1String("Set"))
                grid.setCurrentIndex(grid.model()->index(word[1].toInt(), word[2].toInt()));
            else
                grid.TitleHeader()->moveSection(word[1].toInt(), word[2].toInt());
        }
        QCOMPARE(f.Cell(), end);
        QCOMPARE(f.data.RecNo(), end.x() + 1);
    }

    // Frozen columns asked for before the columns come: each column goes to
    // its view as it is added.
    void frozenBeforeColumns()
    {
        Fixture f;
        QWidget window;
        TDBGrid grid(&window);
        grid.SetFrozenCols(2);
        grid.SetDataSource(&f.source);
        AddOpeningColumns(grid);
        auto* frozen = grid.findChild<QTableView*>(QStringLiteral("FrozenColumns"));
        QVERIFY(!frozen->isColumnHidden(0) && !frozen->isColumnHidden(1) && frozen->isColumnHidden(2));
        QVERIFY(grid.isColumnHidden(0) && grid.isColumnHidden(1) && !grid.isColumnHidden(2));
        QCOMPARE(frozen->columnWidth(1), 33);
        QCOMPARE(grid.currentIndex(), grid.model()->index(0, 2));
    }

    void frozenColumnsStayInView()
    {
        Fixture f;
        TDBGrid& grid = *f.grid;
        grid.setGeometry(0, 0, 300, 110);  // rows and columns overflow
        grid.AppendColumn(Col(QStringLiteral("Source"), "", 256));
        grid.AppendColumn(Col(QStringLiteral("Applications"), "", 260));
        QTableView* frozen = f.Frozen();
        QVERIFY(frozen && frozen->isVisible());
        QApplication::processEvents();  // the scroll ranges after the new columns
        QScrollBar* sideways = grid.horizontalScrollBar();
        QScrollBar* down = grid.verticalScrollBar();
        QVERIFY(sideways->maximum() > 0 && down->maximum() > 0);
        sideways->setValue(sideways->maximum());
        down->setValue(down->maximum());
        QApplication::processEvents();
        // The frozen view stands at the left edge, right beside the cells.
        QCOMPARE(frozen->geometry().topLeft(), QPoint(grid.frameWidth(), grid.frameWidth()));
        QCOMPARE(frozen->width(), 36 + 33);
        QCOMPARE(frozen->geometry().right() + 1, grid.viewport()->geometry().left());
        QCOMPARE(frozen->columnViewportPosition(0), 0);
        QCOMPARE(frozen->columnViewportPosition(1), 36);
        QVERIFY(frozen->isColumnHidden(2) && frozen->isColumnHidden(6));
        QVERIFY(grid.isColumnHidden(0) && grid.isColumnHidden(1) && !grid.isColumnHidden(2));
        QCOMPARE(frozen->rowViewportPosition(5), grid.rowViewportPosition(5));
        QCOMPARE(frozen->horizontalHeader()->height(), grid.horizontalHeader()->height());
        QCOMPARE(frozen->geometry().bottom(), grid.viewport()->geometry().bottom());
        // A frozen column resized on its title: the cells make room.
        frozen->horizontalHeader()->resizeSection(1, 50);
        QCOMPARE(grid.Column(1).width, 50);
        QCOMPARE(frozen->width(), 36 + 50);
        QCOMPARE(frozen->geometry().right() + 1, grid.viewport()->geometry().left());
        // Home brings the first free column into view beside them.
        grid.setCurrentIndex(grid.model()->index(0, 6));
        QTest::keyClick(&grid, Qt::Key_Home);
        QCOMPARE(f.Cell(), QPoint(0, 2));
        QCOMPARE(grid.columnViewportPosition(2), 0);
    }

    // Columns move by code or by dragging their titles, never into or out
    // of the frozen columns.
    void movesKeepTheFrozenColumns_data()
    {
        QTest::addColumn<int>("from");  // visual positions
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("drag");
        QTest::addColumn<QList<int>>("order");
        const QList<int> unchanged{0, 1, 2, 3, 4};
        QTest::newRow("into the frozen columns") << 3 << 0 << false << unchanged;
        QTest::newRow("just before the free columns") << 4 << 1 << false << unchanged;
        QTest::newRow("out of the frozen columns") << 0 << 3 << false << unchanged;
        QTest::newRow("within the frozen columns") << 1 << 0 << false << unchanged;
        QTest::newRow("among the free columns") << 4 << 2 << false << QList<int>{0, 1, 4, 2, 3};
        QTest::newRow("dragged among the free columns") << 4 << 2 << true << QList<int>{0, 1, 4, 2, 3};
        QTest::newRow("dragged as far left as it goes") << 3 << 0 << true << QList<int>{0, 1, 3, 2, 4};
    }
    void movesKeepTheFrozenColumns()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, drag);
        QFETCH(QList<int>, order);
        Fixture f;
        TMultiTitleHeader* header = f.grid->TitleHeader();
        if (drag) {
            const int y = header->height() / 2;
            const int logical = header->logicalIndex(from);
            const QPoint start(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2, y);
            const QPoint target(std::max(2, header->sectionViewportPosition(header->logicalIndex(to)) + 2), y);
            QTest::mousePress(header->viewport(), Qt::LeftButton, {}, start);
            for (int step = 1; step <= 8; ++step) QTest::mouseMove(header->viewport(), start + (target - start) * step / 8);
            QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, target);
        } else {
            header->moveSection(from, to);
        }
        QCOMPARE(VisualOrder(header), order);
        QVERIFY(!f.Frozen()->isColumnHidden(0) && !f.Frozen()->isColumnHidden(1) && f.Frozen()->isColumnHidden(2));
    }

    void cursorFollowsTheCurrentRowBothWays()
    {
        Fixture f;
        TDBGrid& grid = *f.grid;
        TDBEdit symbol(&f.window);  // another view of the same record set
        symbol.SetDataSource(&f.source);
        symbol.SetDataField("_SYMBOLE");
        int scrolls = 0;
        f.data.AfterScroll = [&scrolls](TDataSet&) { ++scrolls; };
        grid.setCurrentIndex(grid.model()->index(3, 3));
        QCOMPARE(f.data.RecNo(), 4);
        QCOMPARE(symbol.text(), QStringLiteral("Be"));
        QCOMPARE(scrolls, 1);
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(f.data.RecNo(), 5);
        QCOMPARE(scrolls, 2);
        f.data.Prior();
        QCOMPARE(f.Cell(), QPoint(3, 3));
        f.data.Last();
        QCOMPARE(f.Cell(), QPoint(5, 3));
        f.data.SetRecNo(2);
        QCOMPARE(f.Cell(), QPoint(1, 3));
        QVERIFY(f.data.Locate("_SYMBOLE", TVariant("B"), 0));
        QCOMPARE(f.Cell(), QPoint(4, 3));
        QCOMPARE(symbol.text(), QStringLiteral("B"));
        QCOMPARE(f.data.RecNo(), 5);  // following the cursor never moved it back
    }

    // A record set that refuses to move: one message, and the grid stays on
    // the record where the cursor stands.
    void refusedMoveIsReported()
    {
        Fixture f;
        f.grid->setCurrentIndex(f.grid->model()->index(1, 2));
        f.data.BeforeScroll = [](TDataSet&) { throw EDatabaseError("refused"); };
        QTest::keyClick(f.grid, Qt::Key_Down);
        QCOMPARE(g_errors, QStringList{QStringLiteral("refused")});
        g_errors.clear();
        QCOMPARE(f.Cell(), QPoint(1, 2));
        QCOMPARE(f.data.RecNo(), 2);
    }

    // What other code does to the record set shows in the grid; the columns
    // keep the user's order and widths through it.
    void followsRecordSetChanges()
    {
        Fixture f;
        TDBGrid& grid = *f.grid;
        grid.TitleHeader()->moveSection(4, 2);
        grid.TitleHeader()->resizeSection(3, 77);
        f.data.SetRecNo(3);
        f.data.Edit();
        f.data.FieldByName("_M__AT").SetAsString("6,94");
        QCOMPARE(f.Text(2, 3), QStringLiteral("6,94"));  // the edit in progress
        f.data.Cancel();
        QCOMPARE(f.Text(2, 3), QString());
        QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
        f.data.Edit();
        f.data.FieldByName("_NOM").SetAsString("Lithium 7");
        f.data.Post();
        QCOMPARE(f.Text(2, 2), QStringLiteral("Lithium 7"));
        // The views hear of it: a repaint of the rows that changed.
        QVERIFY(!changed.isEmpty());
        for (const QList<QVariant>& signal : changed) {
            QVERIFY(signal[0].toModelIndex().row() <= 2 && signal[1].toModelIndex().row() >= 2);
            QVERIFY(signal[0].toModelIndex().column() <= 2 && signal[1].toModelIndex().column() >= 2);
        }
        f.data.Append();
        QCOMPARE(f.data.State(), TDataSetState::dsInsert);  // not cancelled by the grid's reading
        QCOMPARE(grid.model()->rowCount(), 6);
        f.data.FieldByName("_NOM").SetAsString("Azote");
        f.data.Post();
        QCOMPARE(grid.model()->rowCount(), 7);
        QCOMPARE(f.Text(6, 2), QStringLiteral("Azote"));
        QCOMPARE(f.Cell().x(), f.data.RecNo() - 1);
        f.data.SetRecNo(1);
        f.data.Delete();
        QCOMPARE(grid.model()->rowCount(), 6);
        QCOMPARE(f.Text(0, 1), QStringLiteral("He"));
        QCOMPARE(f.Cell().x(), f.data.RecNo() - 1);
        f.data.Close();
        QCOMPARE(grid.model()->rowCount(), 0);
        f.data.Open();
        f.data.AppendRecord({TVariant("8"), TVariant("O")});
        QCOMPARE(grid.model()->rowCount(), 1);
        QCOMPARE(f.Text(0, 1), QStringLiteral("O"));
        QCOMPARE(VisualOrder(grid.TitleHeader()), (QList<int>{0, 1, 4, 2, 3}));
        QCOMPARE(grid.columnWidth(3), 77);
    }

    void nothingEditsTheCells()
    {
        Fixture f;
        TDBGrid& grid = *f.grid;
        grid.setFocus();
        const QModelIndex cell = grid.model()->index(1, 2);
        grid.setCurrentIndex(cell);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
        QTest::keyClick(&grid, Qt::Key_F2);
        QTest::keyClicks(&grid, QStringLiteral("xyz"));
        QTest::keyClick(&grid, Qt::Key_Return);
        QTest::keyClick(&grid, Qt::Key_Delete);
        QTest::keyClick(&grid, Qt::Key_Insert);
        QTest::ignoreMessage(QtWarningMsg, "edit: editing failed");
        grid.edit(cell);
        // An editor would be a child of the viewport and take the focus.
        for (QWidget* child : grid.viewport()->findChildren<QWidget*>()) QVERIFY(!child->isVisible());
        QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QVERIFY(!grid.isPersistentEditorOpen(cell));
        QVERIFY(!(grid.model()->flags(cell) & Qt::ItemIsEditable));
        QVERIFY(!grid.model()->setData(cell, QStringLiteral("x")));
        QCOMPARE(f.Text(1, 2), QStringLiteral("H\u00E9lium"));
        QCOMPARE(grid.model()->rowCount(), 6);
        QCOMPARE(f.data.RecordCount(), 6);
        QCOMPARE(f.data.State(), TDataSetState::dsBrowse);
        QCOMPARE(f.Cell(), QPoint(1, 2));  // typing did not search either
        // Titles are no buttons: a click selects or sorts nothing.
        TMultiTitleHeader* header = grid.TitleHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(4) + 10, 5));
        QCOMPARE(grid.selectionModel()->selectedIndexes(), QModelIndexList{cell});
        QVERIFY(!header->isSortIndicatorShown() && !grid.isSortingEnabled());
    }

    void compactRowsAndTwoLineTitles()
    {
        Fixture f;
        TDBGrid& grid = *f.grid;
        QFont bold = grid.font();
        bold.setBold(true);
        const int line = std::max(QFontMetrics(grid.font()).height(), QFontMetrics(bold).height());
        QVERIFY(grid.rowHeight(0) >= line + 2 && grid.rowHeight(0) <= line + 6);
        QCOMPARE(f.Frozen()->rowHeight(5), grid.rowHeight(5));
        const int titleLine = QFontMetrics(grid.TitleHeader()->font()).height();
        QVERIFY(grid.horizontalHeader()->height() >= 2 * titleLine);
        QVERIFY(grid.horizontalHeader()->height() <= 2 * titleLine + 10);
        // No row header in sight: the frozen view covers the room it makes,
        // and without frozen columns there is none.
        QVERIFY(f.Frozen()->geometry().contains(grid.verticalHeader()->geometry()));
        grid.SetFrozenCols(0);
        QVERIFY(!grid.verticalHeader()->isVisible() && !f.Frozen()->isVisible());
        QCOMPARE(grid.viewport()->geometry().left(), grid.frameWidth());
        QVERIFY(!grid.isColumnHidden(0));
        QVERIFY(grid.showGrid());
    }

    // A text table over a file: a whole session leaves the file as it was.
    void theTableIsNeverWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prop.yop"));
        const QByteArray bytes = "_NO_AT;_SYMBOLE;_NOM;_M__AT;_8SOURCE\r\n"
                                 "1;H;Hydrog\xE8ne;1,01;\"eau; gaz\"\r\n"
                                 "2;He;H\xE9lium;4,00;\r\n"
                                 "3;Li;Lithium;6,94;min\xE9raux\r\n"
                                 "4;Be;B\xE9ryllium;9,01;b\xE9ryl\r\n";
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        TTextTable table("Table1");
        table.SetDivChar(';');
        table.SetSepChar('"');
        table.SetWinText(true);
        table.SetKeepData(false);
        table.SetFileName(path.toStdString());
        table.Open();
        Fixture f(&table);
        TDBGrid* grid = f.grid;
        grid->setFocus();
        grid->AppendColumn(Col(QStringLiteral("Source"), "_8SOURCE", 256));
        grid->AppendColumn(Col(QStringLiteral("?"), "_NOPE", 40));
        QCOMPARE(f.Text(0, 5), QStringLiteral("eau; gaz"));
        QCOMPARE(f.Text(2, 5), QStringLiteral("min\u00E9raux"));
        QCOMPARE(f.Text(0, 4), QString());  // the file has no such field
        grid->TitleHeader()->moveSection(5, 3);
        grid->TitleHeader()->resizeSection(4, 120);
        QApplication::processEvents();
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Tab, Qt::Key_End, Qt::Key_Down, Qt::Key_Home, Qt::Key_PageDown,
                            Qt::Key_Up, Qt::Key_Delete, Qt::Key_F2, Qt::Key_X, Qt::Key_Return})
            QTest::keyClick(grid, key);
        f.ClickOnScreen(3, 0);
        f.ClickOnScreen(1, grid->currentIndex().column(), true);
        QCOMPARE(table.State(), TDataSetState::dsBrowse);
        QCOMPARE(table.RecNo(), 2);
        QVERIFY(!table.Modified());
        table.Close();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }
};

QTEST_MAIN(DBGridTest)
#include "tst_dbgrid.moc"
