// SPDX-License-Identifier: GPL-3.0-or-later
// The grid sorted by a click on a title: each kind of column (text, decimal,
// signed integer, numbers mixed with words, no value at all) in both
// directions, checked against a sort made here with the locale's own
// number reading and collation; the frozen columns showing the same rows;
// the current cell and the record set's cursor staying on their record;
// the record set changing under a sorted grid. And the tooltip of a cell
// whose text is cut.
#include "DBGridFixture.h"
#include "widgets/MultiTitleHeader.h"

#include <QCollator>
#include <QHelpEvent>
#include <QLocale>
#include <QToolTip>

#include <algorithm>
#include <numeric>

namespace {

// Ten elements. Names with accents and a lower-case one; masses with a
// tie (He, F), blanks around one and an empty one; states with a case-only
// tie, a blank and an empty one; signed oxidation states with ties and an
// empty one; discovery years mixed with words and an empty one.
constexpr int kFieldCount = 8;
const char* const kElements[][kFieldCount] = {
    {"1", "H", "Hydrog\xE8ne", "1,01", "Gaz", "+1", "1766", nullptr},
    {"2", "He", "H\xE9lium", "4,00", "gaz", "0", "1895", nullptr},
    {"3", "Li", "Lithium", nullptr, "Solide", "+1", "1817", nullptr},
    {"4", "Be", "B\xE9ryllium", "9,01", nullptr, "+2", "1798", nullptr},
    {"5", "B", "bore", "10,81", "Solide", "+3", "Pr\xE9histoire", nullptr},
    {"6", "C", "Carbone", "12,01", "  ", "+4", "Pr\xE9histoire", nullptr},
    {"7", "N", "Azote", "14,01", "Gaz", "+5", "1772", nullptr},
    {"8", "O", "Oxyg\xE8ne", "16,00", "Gaz", "-2", nullptr, nullptr},
    {"9", "F", "Fluor", "4,00", "Gaz", "0", "1886", nullptr},
    {"10", "Ne", "N\xE9on", " 2,5 ", "Gaz", nullptr, "1898", nullptr},
};
const char* const kFields[kFieldCount] = {"_NO_AT",    "_SYMBOLE", "_NOM",       "_M__AT",
                                          "_ETAT_PHY", "_0NO_MAX", "_7DECOUVER", "_VIDE"};
constexpr int kRows = 10;

// The grid's columns: the fixture's five, then three more.
constexpr int kNumber = 0, kSymbol = 1, kName = 2, kMass = 3, kState = 4, kOxidation = 5, kDiscovery = 6, kNothing = 7;

void FillElements(TMemoryData& data)
{
    for (const char* name : kFields) data.AddField(name, TFieldType::ftString, 20);
    data.Open();
    for (const auto& row : kElements) {
        std::vector<TVariant> values;
        for (const char* cell : row) values.push_back(cell ? TVariant(cell) : TVariant::Null());
        data.AppendRecord(values);
    }
    data.First();
}

// The atomic numbers in the order a column shows them when sorted, worked
// out here from the stored cells: numbers (as a French reader reads them)
// before words (as a French dictionary orders them, case aside), cells
// without a value last, equal cells by atomic number.
QStringList ExpectedOrder(TDataSet& data, const char* field, Qt::SortOrder order)
{
    struct Cell {
        int number = 0; // atomic
        QString text;
        bool empty = true;
        bool isNumber = false;
        double value = 0;
    };
    const QLocale french(QLocale::French, QLocale::France);
    std::vector<Cell> cells;
    const TBookmark start = data.GetBookmark();
    for (data.First(); !data.Eof(); data.Next()) {
        Cell cell;
        cell.number = QString::fromLatin1(data.FieldByName("_NO_AT").AsString()).toInt();
        cell.text = QString::fromLatin1(data.FieldByName(field).AsString()).trimmed();
        cell.empty = cell.text.isEmpty();
        cell.value = french.toDouble(cell.text, &cell.isNumber);
        cells.push_back(cell);
    }
    if (!start.empty()) data.GotoBookmark(start);
    QCollator collator(french);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const bool ascending = order == Qt::AscendingOrder;
    std::sort(cells.begin(), cells.end(), [&](const Cell& a, const Cell& b) {
        if (a.empty != b.empty) return b.empty;
        int c = 0;
        if (!a.empty) {
            if (a.isNumber != b.isNumber)
                c = a.isNumber ? -1 : 1;
            else if (a.isNumber)
                c = a.value < b.value ? -1 : (b.value < a.value ? 1 : 0);
            else
                c = collator.compare(a.text, b.text);
            if (!ascending) c = -c;
        }
        return c != 0 ? c < 0 : a.number < b.number;
    });
    QStringList numbers;
    for (const Cell& cell : cells) numbers << QString::number(cell.number);
    return numbers;
}

// A grid over the ten elements that sorts by its titles (unless asked
// not to), wide enough to show every column.
struct SortedGrid : Fixture {
    explicit SortedGrid(TMemoryData* records, bool sortByTitles = true) : Fixture(records)
    {
        grid->AppendColumn(Col(QStringLiteral("NO max|connu"), "_0NO_MAX", 45));
        grid->AppendColumn(Col(QStringLiteral("Decouverte"), "_7DECOUVER", 66));
        grid->AppendColumn(Col(QStringLiteral("Vide"), "_VIDE", 40));
        if (sortByTitles) {
            grid->SetSortByTitles(true);
            sortedTester = std::make_unique<QAbstractItemModelTester>(
                grid->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        }
        window.resize(560, 300);
        grid->setGeometry(0, 0, 560, 300);
        QApplication::processEvents();
    }

    // A click on the title of `column`, in the view that shows it.
    void ClickTitle(int column)
    {
        QHeaderView* header =
            Frozen()->isColumnHidden(column) ? grid->horizontalHeader() : Frozen()->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() * 3 / 4);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    // What the window shows in `column` on each row, from top to bottom:
    // read where the cell is drawn, in whichever view draws it.
    QStringList Shown(int column) const
    {
        QTableView* view = Frozen()->isColumnHidden(column) ? static_cast<QTableView*>(grid) : Frozen();
        QStringList texts;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QPoint at(view->columnViewportPosition(column) + 2, grid->rowViewportPosition(r) + 2);
            texts << view->indexAt(at).data().toString();
        }
        return texts;
    }
    QString CursorSymbol() const { return QString::fromLatin1(source.DataSet()->FieldByName("_SYMBOLE").AsString()); }
    QString CurrentSymbol() const
    {
        return grid->model()->index(grid->currentIndex().row(), kSymbol).data().toString();
    }

    std::unique_ptr<QAbstractItemModelTester> sortedTester; // the sorted rows, once the titles sort
};

void HideToolTip()
{
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
}

} // namespace

class DBGridSortTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUpGridTests(); }
    void init() { g_errors.clear(); }
    void cleanup() { QVERIFY2(g_errors.isEmpty(), qPrintable(g_errors.join(QLatin1Char('\n')))); }

    void titleClicksSortEveryKindOfColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("ascendingStart"); // written by hand, against the sort above
        const struct {
            const char* name;
            int column;
            const char* start;
        } cases[] = {
            {"atomic number, frozen", kNumber, "1 2 3 4"},
            {"symbol, frozen text", kSymbol, "5 4 6 9"},
            {"name: accents and case aside", kName, "7 4 5 6 9 2 1"},
            {"decimal: ties, blanks, an empty cell", kMass, "1 10 2 9 4 5"},
            {"text: case-only ties, blank and empty cells", kState, "1 2 7 8 9 10 3 5"},
            {"signed integer", kOxidation, "8 2 9 1 3 4"},
            {"numbers, then words", kDiscovery, "1 7 4 3 9 2 10 5 6 8"},
            {"no value at all", kNothing, "1 2 3 4 5 6 7 8 9 10"},
        };
        for (const auto& c : cases)
            QTest::newRow(c.name) << c.column << QString::fromLatin1(kFields[c.column])
                                  << QString::fromLatin1(c.start).split(QLatin1Char(' '));
    }
    void titleClicksSortEveryKindOfColumn()
    {
        QFETCH(int, column);
        QFETCH(QString, field);
        QFETCH(QStringList, ascendingStart);
        TMemoryData data("Table1");
        FillElements(data);
        SortedGrid f(&data);
        const std::string name = field.toStdString();
        QCOMPARE(f.Shown(kNumber), ExpectedOrder(data, "_NO_AT", Qt::AscendingOrder));

        // One click: ascending; a second: the other way, empty cells still
        // last; a third: ascending again.
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder, Qt::AscendingOrder}) {
            f.ClickTitle(column);
            const QStringList expected = ExpectedOrder(data, name.c_str(), order);
            if (order == Qt::AscendingOrder) QCOMPARE(expected.mid(0, ascendingStart.size()), ascendingStart);
            // The frozen number column, drawn by the other view, shows the
            // same rows as the sorted column.
            QCOMPARE(f.Shown(kNumber), expected);
            QStringList cells;
            for (const QString& number : expected) cells << QString::fromLatin1(kElements[number.toInt() - 1][column]);
            QCOMPARE(f.Shown(column), cells);
            // The title tells the column and the direction, in both headers.
            for (QHeaderView* header : {f.grid->horizontalHeader(), f.Frozen()->horizontalHeader()}) {
                QVERIFY(header->isSortIndicatorShown());
                QCOMPARE(header->sortIndicatorSection(), column);
                QCOMPARE(header->sortIndicatorOrder(), order);
            }
        }
        // A click on a title selects nothing: the current cell alone.
        QCOMPARE(f.grid->selectionModel()->selectedIndexes(), QModelIndexList{f.grid->currentIndex()});
    }

    // The sorted column's title draws the direction in its own cell (the
    // lower line of a two-line title), the arrow differing between the two
    // directions; every other title, the shared upper cells included, is
    // drawn as before.
    void sortedTitleShowsTheDirection()
    {
        TMemoryData data("Table1");
        FillElements(data);
        SortedGrid f(&data);
        f.grid->AppendColumn(Col(QStringLiteral("NO max|courant"), "_0NO_MAX", 45));
        TMultiTitleHeader* header = f.grid->TitleHeader();
        header->moveSection(kNothing + 1, kOxidation + 1); // beside "NO max|connu": one upper cell
        QApplication::processEvents();
        const auto picture = [header] { return header->grab().toImage(); };
        const auto region = [header](const QImage& image, int column, bool lower) {
            const int half = header->height() / 2;
            return image.copy(header->sectionViewportPosition(column), lower ? half : 0, header->sectionSize(column),
                              lower ? header->height() - half : half);
        };
        const QImage unsorted = picture();
        f.ClickTitle(kOxidation);
        const QImage ascending = picture();
        f.ClickTitle(kOxidation);
        const QImage descending = picture();
        QCOMPARE(header->UpperRun(kOxidation), qMakePair(kOxidation, kOxidation + 1));
        QVERIFY(region(ascending, kOxidation, true) != region(unsorted, kOxidation, true));
        QVERIFY(region(descending, kOxidation, true) != region(ascending, kOxidation, true));
        for (int c = kName; c < f.grid->ColumnCount(); ++c) {
            if (c != kOxidation) QCOMPARE(region(descending, c, true), region(unsorted, c, true));
            QCOMPARE(region(descending, c, false), region(unsorted, c, false));
        }
    }

    // The current cell and the record set's cursor stay on their record
    // through a sort; afterwards each follows the other by record, not by
    // row number.
    void currentRecordSurvivesSortingAndCursorFollows()
    {
        TMemoryData data("Table1");
        FillElements(data);
        SortedGrid f(&data);
        f.grid->setFocus();
        f.grid->setCurrentIndex(f.grid->model()->index(2, kName)); // Li
        QCOMPARE(f.CursorSymbol(), QStringLiteral("Li"));
        f.ClickTitle(kName);
        QCOMPARE(f.CurrentSymbol(), QStringLiteral("Li"));
        QCOMPARE(f.CursorSymbol(), QStringLiteral("Li"));
        QCOMPARE(f.grid->currentIndex().column(), kName);
        // Down: the row shown below Li (Néon), not record 4.
        QTest::keyClick(f.grid, Qt::Key_Down);
        QCOMPARE(f.CurrentSymbol(), QStringLiteral("Ne"));
        QCOMPARE(f.CursorSymbol(), QStringLiteral("Ne"));
        // A click on a frozen cell: its row's record.
        f.ClickOnScreen(0, kSymbol);
        QCOMPARE(f.CursorSymbol(), QStringLiteral("N"));
        QCOMPARE(f.CurrentSymbol(), QStringLiteral("N"));
        // Other code moves the cursor: the current cell goes to its row.
        data.SetRecNo(8);
        QCOMPARE(f.CurrentSymbol(), QStringLiteral("O"));
        QCOMPARE(f.grid->currentIndex().row(), ExpectedOrder(data, "_NOM", Qt::AscendingOrder).indexOf("8"));
        QCOMPARE(f.CursorSymbol(), QStringLiteral("O"));
    }

    // A grid whose titles do not sort shows its records without a sorting
    // layer between them and the views. Sorting switched on over a grid
    // already laid out (a column moved, one widened, two frozen, a current
    // cell) and off again keeps that layout and the current record.
    void sortingSwitchedOnAndOffKeepsTheLayout()
    {
        TMemoryData data("Table1");
        FillElements(data);
        SortedGrid f(&data, false);
        QCOMPARE(f.grid->model(), static_cast<QAbstractItemModel*>(f.grid->GridModel()));
        QHeaderView* header = f.grid->horizontalHeader();
        header->moveSection(header->visualIndex(kOxidation), header->visualIndex(kMass));
        header->resizeSection(kState, 77);
        f.grid->setCurrentIndex(f.grid->model()->index(6, kState)); // N
        const auto layout = [&f, header] {
            QStringList out;
            for (int v = 0; v < header->count(); ++v) {
                const int c = header->logicalIndex(v);
                out << QStringLiteral("%1:%2:%3:%4")
                           .arg(c)
                           .arg(f.grid->Column(c).width)
                           .arg(f.grid->isColumnHidden(c) ? f.Frozen()->columnWidth(c) : f.grid->columnWidth(c))
                           .arg(f.Frozen()->isColumnHidden(c) ? "free" : "frozen");
            }
            return out;
        };
        const QStringList before = layout();
        QCOMPARE(before, (QStringList{"0:36:36:frozen", "1:33:33:frozen", "2:74:74:free", "5:45:45:free",
                                      "3:45:45:free", "4:77:77:free", "6:66:66:free", "7:40:40:free"}));

        f.grid->SetSortByTitles(true);
        QVERIFY(f.grid->model() != f.grid->GridModel());
        f.sortedTester = std::make_unique<QAbstractItemModelTester>(
            f.grid->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        QCOMPARE(layout(), before);
        QCOMPARE(f.CurrentSymbol(), QStringLiteral("N"));
        QCOMPARE(f.grid->currentIndex().column(), kState);
        QCOMPARE(f.Frozen()->selectionModel(), f.grid->selectionModel());
        f.grid->SortRows(kMass, Qt::DescendingOrder);
        QCOMPARE(f.CurrentSymbol(), QStringLiteral("N"));
        QCOMPARE(f.CursorSymbol(), QStringLiteral("N"));
        QCOMPARE(f.Shown(kNumber), ExpectedOrder(data, "_M__AT", Qt::DescendingOrder));

        f.sortedTester.reset();
        f.grid->SetSortByTitles(false);
        QCOMPARE(f.grid->model(), static_cast<QAbstractItemModel*>(f.grid->GridModel()));
        QCOMPARE(layout(), before);
        QCOMPARE(f.Shown(kNumber), ExpectedOrder(data, "_NO_AT", Qt::AscendingOrder));
        QCOMPARE(f.CurrentSymbol(), QStringLiteral("N"));
        QCOMPARE(f.Frozen()->selectionModel(), f.grid->selectionModel());
        // The frozen view still makes a row current.
        f.ClickOnScreen(1, kSymbol);
        QCOMPARE(f.CursorSymbol(), QStringLiteral("He"));
        QCOMPARE(f.CurrentSymbol(), QStringLiteral("He"));
    }

    // Records added, deleted and changed under a sorted grid take their
    // places in the order at once, and the cursor's record stays current.
    void recordSetChangesKeepTheOrder()
    {
        TMemoryData data("Table1");
        FillElements(data);
        SortedGrid f(&data);
        f.ClickTitle(kMass);
        f.ClickTitle(kMass); // descending
        const auto check = [&] {
            QCOMPARE(f.Shown(kNumber), ExpectedOrder(data, "_M__AT", Qt::DescendingOrder));
            QCOMPARE(f.CurrentSymbol(), f.CursorSymbol());
        };
        data.SetRecNo(3);
        check();
        if (QTest::currentTestFailed()) return;
        data.AppendRecord({"11", "Na", "Sodium", "22,99", "Solide", "+1", "1807", TVariant::Null()});
        check();
        if (QTest::currentTestFailed()) return;
        data.SetRecNo(1);
        data.Delete();
        check();
        if (QTest::currentTestFailed()) return;
        data.SetRecNo(5);
        data.Edit();
        data.FieldByName("_M__AT").SetValue(TVariant("0,50"));
        data.Post();
        check();
        if (QTest::currentTestFailed()) return;
        QCOMPARE(f.Shown(kNumber).at(f.grid->model()->rowCount() - 2), QStringLiteral("6"));
        data.SetRecNo(4);
        data.Edit();
        data.FieldByName("_M__AT").SetValue(TVariant::Null());
        data.Post();
        check();
        if (QTest::currentTestFailed()) return;
        // A column added keeps the order and its title.
        f.grid->AppendColumn(Col(QStringLiteral("nom"), "_NOM", 60));
        check();
        if (QTest::currentTestFailed()) return;
        QCOMPARE(f.grid->horizontalHeader()->sortIndicatorSection(), kMass);
        // Back to the record set's order once sorting is off.
        f.grid->SetSortByTitles(false);
        QStringList all;
        for (int r = 0; r < f.grid->model()->rowCount(); ++r)
            all << f.grid->model()->index(r, kNumber).data().toString();
        QCOMPARE(f.Shown(kNumber), all);
        QCOMPARE(all.first(), QStringLiteral("2"));
        QVERIFY(!f.grid->horizontalHeader()->isSortIndicatorShown());
    }

    // A cell whose text is cut at its column's edge shows it whole in a
    // tooltip, in the frozen columns too; a cell shown whole has none.
    void cutCellsShowTheirWholeText_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("tip"); // empty: none
        QTest::newRow("cut name") << kName << 30 << 0 << QStringLiteral("Hydrog\u00E8ne");
        QTest::newRow("whole name") << kName << 74 << 1 << QString();
        QTest::newRow("cut decimal") << kMass << 14 << 4 << QStringLiteral("10,81");
        QTest::newRow("whole decimal") << kMass << 45 << 4 << QString();
        QTest::newRow("empty cell in a narrow column") << kMass << 6 << 2 << QString();
        QTest::newRow("cut frozen symbol") << kSymbol << 9 << 1 << QStringLiteral("He");
        QTest::newRow("whole frozen number") << kNumber << 36 << 5 << QString();
    }
    void cutCellsShowTheirWholeText()
    {
        QFETCH(int, column);
        QFETCH(int, width);
        QFETCH(int, row);
        QFETCH(QString, tip);
        Fixture f;
        const bool frozen = !f.Frozen()->isColumnHidden(column);
        QTableView* view = frozen ? f.Frozen() : static_cast<QTableView*>(f.grid);
        view->horizontalHeader()->resizeSection(column, width);
        QApplication::processEvents();
        HideToolTip();
        const QRect cell = view->visualRect(view->model()->index(row, column));
        QVERIFY(view->viewport()->rect().contains(cell.center()));
        QHelpEvent help(QEvent::ToolTip, cell.center(), view->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(view->viewport(), &help);
        if (tip.isEmpty()) {
            QVERIFY(!QToolTip::isVisible());
        } else {
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), tip);
        }
        HideToolTip();
    }
};

QTEST_MAIN(DBGridSortTest)
#include "tst_dbgridsort.moc"
