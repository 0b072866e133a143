// SPDX-License-Identifier: GPL-3.0-or-later
// The data-aware grid: cells read through the record set, frozen left
// columns, keyboard and mouse moves, the cursor following the current row,
// and a grid that never edits. The two-line titles are in
// tst_dbgridtitles.cpp.
#include "DBGridFixture.h"
#include "engine/TxtTable.h"
#include "widgets/DBEdit.h"
#include "widgets/MultiTitleHeader.h"

#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Drives a real grid in a shown window by keys, mouse, header calls and record set calls, then
// compares what the grid shows with where the record set stands. Every test builds its own
// Fixture, so no cell, column order or record survives into the next one. A slot ending in _data
// fills a table, and the slot of the same name runs once per row of it. The one state shared
// between tests is g_errors: the handler installed at the start appends to it, and an entry left
// at the end of a test fails that test.
class DBGridTest : public QObject {
    Q_OBJECT

private slots:
    // Must come before the first Fixture: the style and font set here decide the row heights and
    // title sizes measured below.
    void initTestCase() { SetUpGridTests(); }
    // Qt Test calls this before each data row too, so an error of one row is not blamed on the
    // next.
    void init() { g_errors.clear(); }
    // A test that provokes an error on purpose has to check and clear g_errors itself, or it fails
    // here with the collected messages.
    void cleanup() { QVERIFY2(g_errors.isEmpty(), qPrintable(g_errors.join(QLatin1Char('\n')))); }

    // The row counts from 0; the field name is given to a column added for the test, so a case can
    // name a field the record set lacks.
    void cellsShowTheStoredValues_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("accented name") << 0 << "_NOM" << QStringLiteral("Hydrog\u00E8ne");
        // Byte 0x96 must come out as U+2013. Read as Latin-1 it would become the control character
        // U+0096 and the comparison would fail.
        QTest::newRow("Windows-1252 dash") << 3 << "_ETAT_PHY" << QStringLiteral("Solide \u2013 gris");
        QTest::newRow("decimal comma as stored") << 0 << "_M__AT"
                                                 << "1,01";
        QTest::newRow("trailing zeros kept") << 1 << "_M__AT"
                                             << "4,00";
        // The fixture stores a null here, not an empty string; both this and the null number below
        // have to read as empty text.
        QTest::newRow("null text") << 1 << "_ETAT_PHY"
                                   << "";
        QTest::newRow("null number") << 2 << "_M__AT"
                                     << "";
        QTest::newRow("last row") << 5 << "_SYMBOLE"
                                  << "C";
        // A column over a missing field stays empty and raises no error, since cleanup() would
        // report one.
        QTest::newRow("unknown field") << 0 << "_NOPE"
                                       << "";
        // Row 3 has a value in all five fields, so a column that fell back on some other field
        // would show text here.
        QTest::newRow("no field") << 3 << ""
                                  << "";
    }
    void cellsShowTheStoredValues()
    {
        QFETCH(int, row);
        QFETCH(QString, field);
        QFETCH(QString, text);
        Fixture f;
        // The temporary byte array lives until the end of this statement, so the pointer stays
        // valid while Col() and AppendColumn() run.
        f.grid->AppendColumn(Col(QStringLiteral("x"), field.toLatin1().constData(), 40));
        const int column = f.grid->ColumnCount() - 1;
        QCOMPARE(f.grid->model()->rowCount(), 6);
        QCOMPARE(f.Text(row, column), text);
        const QModelIndex index = f.grid->model()->index(row, column);
        // The role may carry vertical bits as well; the mask leaves the horizontal part. Numbers
        // are expected at the left like text.
        QCOMPARE(index.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        // Col() sets neither colour nor font, so the model must answer with nothing and leave the
        // view its own defaults.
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
        grid.TitleHeader()->moveSection(4, 2); // the user's order
        // Both repeat the title of column 3. The move above made the order 0, 1, 4, 2, 3, so
        // column 3 now stands at visual position 4, next to the new ones at 5 and 6; the shared
        // upper title therefore runs from 4 to 6.
        grid.AppendColumn(Col(QStringLiteral("M. At.|(g/mol)"), "_M__AT", 45));
        grid.AppendColumn(Col(QStringLiteral("M. At.|(g/mol)"), "_M__AT", 45));
        QCOMPARE(grid.ColumnCount(), 7);
        // Appending after a move still puts the new columns last, so for 5 and 6 the logical and
        // the visual index are the same.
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
        QTest::addColumn<QPoint>("start"); // (row, column)
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QPoint>("end");
        QTest::newRow("left stops at the first free column")
            << QPoint(1, 2) << QStringList{"Left", "Left"} << QPoint(1, 2);
        // Columns in the start and end points are logical indexes; 2 is the first free one as long
        // as no column has been moved.
        QTest::newRow("home") << QPoint(1, 4) << QStringList{"Home"} << QPoint(1, 2);
        QTest::newRow("ctrl+home") << QPoint(3, 4) << QStringList{"CtrlHome"} << QPoint(0, 2);
        QTest::newRow("tab") << QPoint(0, 2) << QStringList{"Tab"} << QPoint(0, 3);
        QTest::newRow("tab wraps to the next row") << QPoint(0, 4) << QStringList{"Tab"} << QPoint(1, 2);
        QTest::newRow("shift+tab wraps to the previous row") << QPoint(1, 2) << QStringList{"Backtab"} << QPoint(0, 4);
        // At either end of the grid Tab and Shift+Tab stay put instead of wrapping round to the
        // opposite corner.
        QTest::newRow("shift+tab at the first cell") << QPoint(0, 2) << QStringList{"Backtab"} << QPoint(0, 2);
        QTest::newRow("tab at the last cell") << QPoint(5, 4) << QStringList{"Tab"} << QPoint(5, 4);
        // From (0, 2) the four steps are (0, 3), (0, 4), (1, 2) and (1, 3): the wrap skips the
        // frozen columns 0 and 1.
        QTest::newRow("a row of tabs") << QPoint(0, 2) << QStringList{"Tab", "Tab", "Tab", "Tab"} << QPoint(1, 3);
        // A click on a frozen cell changes the row only: from (0, 3), clicking (4, 0) gives (4,
        // 3).
        QTest::newRow("click on a number") << QPoint(0, 3) << QStringList{"Click 4 0"} << QPoint(4, 3);
        QTest::newRow("click on a symbol") << QPoint(0, 4) << QStringList{"Click 2 1"} << QPoint(2, 4);
        QTest::newRow("double-click on a symbol") << QPoint(0, 4) << QStringList{"DoubleClick 3 1"} << QPoint(3, 4);
        QTest::newRow("click on a free cell") << QPoint(0, 2) << QStringList{"Click 5 3"} << QPoint(5, 3);
        // Unlike a click, setting a frozen cell by code does not keep the old column 3; it lands
        // on the first free column, 2.
        QTest::newRow("set by code") << QPoint(0, 3) << QStringList{"Set 2 0"} << QPoint(2, 2);
        // After the move the visual order is 0, 1, 4, 2, 3, so the first free column is logical 4
        // and the last is logical 3. Home and the wrapping of Tab have to follow that order, not
        // the logical one.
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
        // The points hold the row in x and the column in y.
        grid.setCurrentIndex(grid.model()->index(start.x(), start.y()));
        const QMap<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys{
            {"Left", {Qt::Key_Left, {}}},
            {"Home", {Qt::Key_Home, {}}},
            {"CtrlHome", {Qt::Key_Home, Qt::ControlModifier}},
            {"Tab", {Qt::Key_Tab, {}}},
            {"Backtab", {Qt::Key_Backtab, Qt::ShiftModifier}}};
        // An action is either a key name from the map or a verb with two numbers. Click,
        // DoubleClick and Set take a row and a logical column; Move takes two visual positions.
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
        // Records count from 1 and rows from 0, so row 4 means record 5.
        QCOMPARE(f.data.RecNo(), end.x() + 1);
    }

    // Frozen columns asked for before the columns come: each column goes to
    // its view as it is added.
    void frozenBeforeColumns()
    {
        // Only its record set and source are used here; the grid under test is a second one over
        // the same source.
        Fixture f;
        QWidget window;
        TDBGrid grid(&window);
        // This has to stay ahead of the data source and the columns: the case is a frozen count
        // that is larger than the number of columns so far.
        grid.SetFrozenCols(2);
        grid.SetDataSource(&f.source);
        AddOpeningColumns(grid);
        auto* frozen = grid.findChild<QTableView*>(QStringLiteral("FrozenColumns"));
        // Each column is visible in exactly one of the two views, as this line and the next check
        // together.
        QVERIFY(!frozen->isColumnHidden(0) && !frozen->isColumnHidden(1) && frozen->isColumnHidden(2));
        QVERIFY(grid.isColumnHidden(0) && grid.isColumnHidden(1) && !grid.isColumnHidden(2));
        QCOMPARE(frozen->columnWidth(1), 33);
        // The record set stands on its first record, and the first column that is not frozen is 2.
        QCOMPARE(grid.currentIndex(), grid.model()->index(0, 2));
    }

    void frozenColumnsStayInView()
    {
        Fixture f;
        TDBGrid& grid = *f.grid;
        // Qt's scroll bars have a range only when the contents do not fit; the two columns below
        // add 516 pixels to a grid 300 wide.
        grid.setGeometry(0, 0, 300, 110); // rows and columns overflow
        grid.AppendColumn(Col(QStringLiteral("Source"), "", 256));
        grid.AppendColumn(Col(QStringLiteral("Applications"), "", 260));
        QTableView* frozen = f.Frozen();
        QVERIFY(frozen && frozen->isVisible());
        QApplication::processEvents(); // the scroll ranges after the new columns
        QScrollBar* sideways = grid.horizontalScrollBar();
        QScrollBar* down = grid.verticalScrollBar();
        // Without a range in both directions the scrolling below would move nothing and the checks
        // after it would prove nothing.
        QVERIFY(sideways->maximum() > 0 && down->maximum() > 0);
        sideways->setValue(sideways->maximum());
        down->setValue(down->maximum());
        QApplication::processEvents();
        // The frozen view stands at the left edge, right beside the cells.
        QCOMPARE(frozen->geometry().topLeft(), QPoint(grid.frameWidth(), grid.frameWidth()));
        QCOMPARE(frozen->width(), 36 + 33);
        // QRect::right() is the last pixel inside the rectangle, hence the + 1 to reach the first
        // pixel of the cells.
        QCOMPARE(frozen->geometry().right() + 1, grid.viewport()->geometry().left());
        QCOMPARE(frozen->columnViewportPosition(0), 0);
        QCOMPARE(frozen->columnViewportPosition(1), 36);
        QVERIFY(frozen->isColumnHidden(2) && frozen->isColumnHidden(6));
        QVERIFY(grid.isColumnHidden(0) && grid.isColumnHidden(1) && !grid.isColumnHidden(2));
        // Both views must scroll down together, or a frozen number would stand beside another
        // record's cells.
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
        QTest::addColumn<int>("from"); // visual positions
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("drag");
        QTest::addColumn<QList<int>>("order");
        const QList<int> unchanged{0, 1, 2, 3, 4};
        QTest::newRow("into the frozen columns") << 3 << 0 << false << unchanged;
        // Position 1 is the last frozen place, so even this move by one place too many is refused.
        QTest::newRow("just before the free columns") << 4 << 1 << false << unchanged;
        QTest::newRow("out of the frozen columns") << 0 << 3 << false << unchanged;
        QTest::newRow("within the frozen columns") << 1 << 0 << false << unchanged;
        QTest::newRow("among the free columns") << 4 << 2 << false << QList<int>{0, 1, 4, 2, 3};
        QTest::newRow("dragged among the free columns") << 4 << 2 << true << QList<int>{0, 1, 4, 2, 3};
        // The same positions moved by code change nothing, as in the first case; a drag gets as
        // far as the first free place, 2, which gives 0, 1, 3, 2, 4.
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
            // The header wants logical indexes for positions and sizes, while the test data gives
            // visual ones. The press lands in the middle of the title, away from the edges that
            // resize it.
            const QPoint start(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2, y);
            // Two pixels inside the target's left edge. Qt gives -1 as the position of a hidden
            // section, such as a frozen one in this header, so -1 + 2 = 1 is raised to 2 and the
            // drag ends inside the viewport.
            const QPoint target(std::max(2, header->sectionViewportPosition(header->logicalIndex(to)) + 2), y);
            QTest::mousePress(header->viewport(), Qt::LeftButton, {}, start);
            // Several small moves, as a hand would make, with the last one exactly on the target.
            for (int step = 1; step <= 8; ++step)
                QTest::mouseMove(header->viewport(), start + (target - start) * step / 8);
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
        TDBEdit symbol(&f.window); // another view of the same record set
        symbol.SetDataSource(&f.source);
        symbol.SetDataField("_SYMBOLE");
        int scrolls = 0;
        // Set once the fixture is up, so that the scrolls of opening and filling the record set
        // are not counted.
        f.data.AfterScroll = [&scrolls](TDataSet&) { ++scrolls; };
        grid.setCurrentIndex(grid.model()->index(3, 3));
        QCOMPARE(f.data.RecNo(), 4);
        QCOMPARE(symbol.text(), QStringLiteral("Be"));
        // One change of cell is one scroll; a grid that answered the record set's move with
        // another move would count more.
        QCOMPARE(scrolls, 1);
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(f.data.RecNo(), 5);
        QCOMPARE(scrolls, 2);
        // From record 5 back to 4, which is row 3. The column stays 3 through this and the moves
        // that follow.
        f.data.Prior();
        QCOMPARE(f.Cell(), QPoint(3, 3));
        f.data.Last();
        QCOMPARE(f.Cell(), QPoint(5, 3));
        f.data.SetRecNo(2);
        QCOMPARE(f.Cell(), QPoint(1, 3));
        QVERIFY(f.data.Locate("_SYMBOLE", TVariant("B"), 0));
        QCOMPARE(f.Cell(), QPoint(4, 3));
        QCOMPARE(symbol.text(), QStringLiteral("B"));
        QCOMPARE(f.data.RecNo(), 5); // following the cursor never moved it back
    }

    // A record set that refuses to move: one message, and the grid stays on
    // the record where the cursor stands.
    void refusedMoveIsReported()
    {
        Fixture f;
        // Has to come before the refusing handler is set, because this move too goes through the
        // record set.
        f.grid->setCurrentIndex(f.grid->model()->index(1, 2));
        f.data.BeforeScroll = [](TDataSet&) { throw EDatabaseError("refused"); };
        QTest::keyClick(f.grid, Qt::Key_Down);
        // Exactly one message: when the grid returns to row 1 it must not ask the record set to
        // move again.
        QCOMPARE(g_errors, QStringList{QStringLiteral("refused")});
        // The error was expected; left in the list it would fail the test in cleanup().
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
        // moveSection() takes visual positions, resizeSection() a logical index: the width goes to
        // column 3, wherever it now stands.
        grid.TitleHeader()->resizeSection(3, 77);
        // Record 3 is lithium, whose mass is null; cancelling the edit must bring the empty cell
        // back.
        f.data.SetRecNo(3);
        f.data.Edit();
        f.data.FieldByName("_M__AT").SetAsString("6,94");
        QCOMPARE(f.Text(2, 3), QStringLiteral("6,94")); // the edit in progress
        f.data.Cancel();
        QCOMPARE(f.Text(2, 3), QString());
        // Created after the cancelled edit, so it records only the signals of the edit that is
        // posted.
        QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
        f.data.Edit();
        f.data.FieldByName("_NOM").SetAsString("Lithium 7");
        f.data.Post();
        QCOMPARE(f.Text(2, 2), QStringLiteral("Lithium 7"));
        // The views hear of it: a repaint of the rows that changed.
        QVERIFY(!changed.isEmpty());
        for (const QList<QVariant>& signal : changed) {
            // The two arguments are the top left and bottom right corners; each range must take in
            // row 2, column 2, the changed name, but may be wider.
            QVERIFY(signal[0].toModelIndex().row() <= 2 && signal[1].toModelIndex().row() >= 2);
            QVERIFY(signal[0].toModelIndex().column() <= 2 && signal[1].toModelIndex().column() >= 2);
        }
        f.data.Append();
        QCOMPARE(f.data.State(), TDataSetState::dsInsert); // not cancelled by the grid's reading
        // The record being inserted is not a row yet; the count goes from 6 to 7 only when it is
        // posted.
        QCOMPARE(grid.model()->rowCount(), 6);
        f.data.FieldByName("_NOM").SetAsString("Azote");
        f.data.Post();
        QCOMPARE(grid.model()->rowCount(), 7);
        QCOMPARE(f.Text(6, 2), QStringLiteral("Azote"));
        QCOMPARE(f.Cell().x(), f.data.RecNo() - 1);
        f.data.SetRecNo(1);
        f.data.Delete();
        QCOMPARE(grid.model()->rowCount(), 6);
        // With hydrogen deleted, helium moves up into row 0.
        QCOMPARE(f.Text(0, 1), QStringLiteral("He"));
        QCOMPARE(f.Cell().x(), f.data.RecNo() - 1);
        f.data.Close();
        QCOMPARE(grid.model()->rowCount(), 0);
        // The memory table comes back empty after closing, so the one record appended next is the
        // only row.
        f.data.Open();
        f.data.AppendRecord({TVariant("8"), TVariant("O")});
        QCOMPARE(grid.model()->rowCount(), 1);
        QCOMPARE(f.Text(0, 1), QStringLiteral("O"));
        // Closing and reopening changed every row, yet the order and width set at the top of the
        // test must still hold.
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
        // The double-click and the keys below are the usual ways to open an editor, or to delete
        // or insert a record, in a grid.
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
        QTest::keyClick(&grid, Qt::Key_F2);
        QTest::keyClicks(&grid, QStringLiteral("xyz"));
        QTest::keyClick(&grid, Qt::Key_Return);
        QTest::keyClick(&grid, Qt::Key_Delete);
        QTest::keyClick(&grid, Qt::Key_Insert);
        // Qt prints this warning when edit() finds a cell that cannot be edited. It must be
        // announced before the call, and the test fails if the warning does not come.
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
        // Delete and Insert must not have reached the record set either.
        QCOMPARE(f.data.RecordCount(), 6);
        QCOMPARE(f.data.State(), TDataSetState::dsBrowse);
        QCOMPARE(f.Cell(), QPoint(1, 2)); // typing did not search either
        // Titles are no buttons: a click selects or sorts nothing.
        TMultiTitleHeader* header = grid.TitleHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(4) + 10, 5));
        // The selection is still the single current cell, not the column under the clicked title.
        QCOMPARE(grid.selectionModel()->selectedIndexes(), QModelIndexList{cell});
        QVERIFY(!header->isSortIndicatorShown() && !grid.isSortingEnabled());
    }

    void compactRowsAndTwoLineTitles()
    {
        Fixture f;
        TDBGrid& grid = *f.grid;
        QFont bold = grid.font();
        bold.setBold(true);
        // Frozen cells are bold and the others are not, yet they share one row height, so the
        // taller of the two fonts counts.
        const int line = std::max(QFontMetrics(grid.font()).height(), QFontMetrics(bold).height());
        QVERIFY(grid.rowHeight(0) >= line + 2 && grid.rowHeight(0) <= line + 6);
        QCOMPARE(f.Frozen()->rowHeight(5), grid.rowHeight(5));
        const int titleLine = QFontMetrics(grid.TitleHeader()->font()).height();
        // The title "M. At.|(g/mol)" needs two lines, and the next line keeps the header from
        // growing much beyond them.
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
            // The inner block closes the file, and so flushes it, before the table opens it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        TTextTable table("Table1");
        // With these two characters the quoted "eau; gaz" is one value although it contains the
        // divider.
        table.SetDivChar(';');
        table.SetSepChar('"');
        table.SetWinText(true);
        table.SetKeepData(false);
        table.SetFileName(path.toStdString());
        table.Open();
        // Declared after the table, so the grid and its source are destroyed first and never
        // outlive the records they show.
        Fixture f(&table);
        TDBGrid* grid = f.grid;
        grid->setFocus();
        grid->AppendColumn(Col(QStringLiteral("Source"), "_8SOURCE", 256));
        grid->AppendColumn(Col(QStringLiteral("?"), "_NOPE", 40));
        QCOMPARE(f.Text(0, 5), QStringLiteral("eau; gaz"));
        QCOMPARE(f.Text(2, 5), QStringLiteral("min\u00E9raux"));
        QCOMPARE(f.Text(0, 4), QString()); // the file has no such field
        grid->TitleHeader()->moveSection(5, 3);
        grid->TitleHeader()->resizeSection(4, 120);
        QApplication::processEvents();
        // Scrolled fully right, so the keys and clicks below also work on a grid that is not in
        // its opening position.
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        // Mixes plain moves with keys that could change data: Delete, F2, a letter and Return.
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Tab, Qt::Key_End, Qt::Key_Down, Qt::Key_Home, Qt::Key_PageDown,
                            Qt::Key_Up, Qt::Key_Delete, Qt::Key_F2, Qt::Key_X, Qt::Key_Return})
            QTest::keyClick(grid, key);
        f.ClickOnScreen(3, 0);
        // The double-click on row 1 comes last, which is why the table must end on record 2.
        f.ClickOnScreen(1, grid->currentIndex().column(), true);
        QCOMPARE(table.State(), TDataSetState::dsBrowse);
        QCOMPARE(table.RecNo(), 2);
        QVERIFY(!table.Modified());
        // Closed before the file is read again, so that anything written on closing would show up
        // in the comparison.
        table.Close();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(DBGridTest)
#include "tst_dbgrid.moc"
