// SPDX-License-Identifier: GPL-3.0-or-later
// The grid's model keeps Qt's item-model contract while its record set
// changes under it: inserts, deletes, edits, filter changes, a reopened or
// replaced table reach the views as rows inserted, removed or changed where
// their records are. Qt's own model tester watches every step (a broken
// rule ends the run), views' persistent indexes must stay on their records,
// and the record set's cursor and the grid's current row keep following
// each other.
#include "engine/TxtTable.h"
#include "platform/MemData.h"
#include "platform/SysUtils.h"
#include "widgets/DBGrid.h"
#include "widgets/MultiTitleHeader.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFile>
#include <QPersistentModelIndex>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// The symbols tell the records apart; edits change names only.
constexpr int kSymbol = 1;
// The column for clicks and held indexes. The edit steps write _NOM, which this column shows, so
// an index held here sits on a cell that may change while the symbol beside it still names the
// record.
constexpr int kName = 2;

// Six elements; beryllium's state is not plain "Solide".
const char* const kElements[][4] = {
    {"1", "H", "Hydrog\xE8ne", "Gaz"}, {"2", "He", "H\xE9lium", "Gaz"},
    {"3", "Li", "Lithium", "Solide"},  {"4", "Be", "B\xE9ryllium", "Solide \x96 gris"},
    {"5", "B", "Bore", "Solide"},      {"6", "C", "Carbone", "Solide"},
};
// What the file holds once it has been rewritten.
const char* const kOthers[][4] = {
    {"3", "Li", "Lithium", "Solide"}, {"11", "Na", "Sodium", "Solide"}, {"12", "Mg", "Magn\xE9sium", "Solide"}};
// In the same order as the four cells of each row above and as the columns of AddColumns. Records
// are filled by position, so a field moved here would put cells under the wrong names.
const char* const kFields[] = {"_NO_AT", "_SYMBOLE", "_NOM", "_ETAT_PHY"};

// N is deduced from the array, so the six-row and the three-row table share one writer. Cells are
// written without quoting and must not hold a semicolon or a line break.
template <std::size_t N>
QByteArray TableFile(const char* const (&rows)[N][4])
{
    QByteArray bytes = "_NO_AT;_SYMBOLE;_NOM;_ETAT_PHY\r\n";
    // Wrapping row[0] in a QByteArray makes the whole chain byte-array concatenation; a bare
    // pointer plus ';' would be pointer arithmetic. Accented bytes such as \xE8 go out unchanged.
    for (const auto& row : rows) bytes += QByteArray(row[0]) + ';' + row[1] + ';' + row[2] + ';' + row[3] + "\r\n";
    return bytes;
}

template <std::size_t N>
void Fill(TDataSet& records, const char* const (&rows)[N][4])
{
    // Appending leaves the cursor on the last record added, so a caller that needs a known
    // starting record moves it afterwards.
    for (const auto& row : rows) records.AppendRecord({row[0], row[1], row[2], row[3]});
}

TDBGridColumn Col(const char* title, const char* field, int width)
{
    TDBGridColumn column;
    // Titles are UTF-8, as the degree sign in "N° At." needs, whereas the cell texts above are
    // single-byte and are read back with fromLatin1.
    column.title = QString::fromUtf8(title);
    column.fieldName = field;
    column.width = width;
    return column;
}

void AddColumns(TDBGrid& grid)
{
    // The order of these calls fixes the model's column numbers: kSymbol (1) and kName (2) rely on
    // it.
    grid.AppendColumn(Col("N\u00B0 At.", "_NO_AT", 36));
    grid.AppendColumn(Col("Symb.", "_SYMBOLE", 33));
    grid.AppendColumn(Col("Nom", "_NOM", 74));
    grid.AppendColumn(Col("Etat ", "_ETAT_PHY", 60));
}

QStringList ColumnTexts(const QAbstractItemModel& model, int column)
{
    QStringList texts;
    // Reads through index() and data() as a view does, so the list is in the model's row order and
    // not necessarily the record set's.
    for (int r = 0; r < model.rowCount(); ++r) texts << model.index(r, column).data().toString();
    return texts;
}

QStringList AllTexts(const QAbstractItemModel& model)
{
    QStringList texts;
    for (int c = 0; c < model.columnCount(); ++c) texts += ColumnTexts(model, c);
    return texts;
}

QStringList Sorted(QStringList list)
{
    // The list came by value, so only the copy is reordered. It serves comparisons where the order
    // in which signals arrived does not matter.
    list.sort();
    return list;
}

// A comparison grid, watched by Qt's model tester from its first reading
// on, over six elements: in memory or in a text table file.
struct Session {
    // The record set is opened and placed on its first record before the grid sees it, while the
    // testers are attached before the data source is set, so the first filling and the added
    // columns are watched too.
    explicit Session(bool textTable)
    {
        if (textTable) {
            path = dir.filePath(QStringLiteral("prop.yop"));
            Write(TableFile(kElements));
            auto table = std::make_unique<TTextTable>("Table1");
            // Must match the separator TableFile writes. The settings and the file name are given
            // before Open, and the file is already on disk by then.
            table->SetDivChar(';');
            table->SetSepChar('"');
            table->SetWinText(true);
            table->SetKeepData(false);
            table->SetFileName(path.toStdString());
            table->Open();
            records = std::move(table);
        } else {
            auto memory = std::make_unique<TMemoryData>("Table1");
            for (const char* name : kFields) memory->AddField(name, TFieldType::ftString, 20);
            memory->Open();
            Fill(*memory, kElements);
            records = std::move(memory);
        }
        // Filling the memory table left the cursor on carbon; from here both kinds of table start
        // on hydrogen, which the expected cursors count on.
        records->First();
        source.SetDataSet(records.get());
        // The window owns the grid and deletes it, which is why the member is a plain pointer.
        grid = new TDBGrid(&window);
        tester = std::make_unique<QAbstractItemModelTester>(grid->model(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        // model() is what the views read and GridModel() the model over the record set. They are
        // one object while titles do not sort, and differ once sorting is switched on.
        recordTester = std::make_unique<QAbstractItemModelTester>(
            grid->GridModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        grid->SetDataSource(&source);
        AddColumns(*grid);
        grid->SetFrozenCols(2);
        window.resize(320, 240);
        grid->resize(320, 240);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    void Write(const QByteArray& bytes) const
    {
        QFile file(path);
        // Truncating matters for the rewrite step: the three-row file is shorter than the six-row
        // one, and the old tail would otherwise remain. The file is closed on return, before the
        // table opens it.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // One step on the record set, or a click on a row of the grid.
    void Run(const QString& step)
    {
        // The first word is the verb and the rest its arguments: "insert 7 N Azote" gives the
        // values 7, N and Azote for the first three fields. A value therefore cannot contain a
        // space; only the filter step takes the rest whole.
        const QString verb = step.section(QLatin1Char(' '), 0, 0);
        const QString rest = step.section(QLatin1Char(' '), 1);
        const QStringList args = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        std::vector<TVariant> values;
        for (const QString& arg : args) values.emplace_back(arg.toLatin1().toStdString());
        TDataSet& r = *records;
        if (verb == QLatin1String("go")) {
            // Record numbers start at 1 and count the records that pass the filter: with only Li,
            // B and C shown, "go 2" stands on B.
            r.SetRecNo(args[0].toInt());
        } else if (verb == QLatin1String("insert")) {
            r.InsertRecord(values);
        } else if (verb == QLatin1String("append")) {
            r.AppendRecord(values);
        } else if (verb == QLatin1String("new") || verb == QLatin1String("pending")) {
            // Through the insert state: posted at once, or left pending.
            r.Insert();
            // Values go to the fields by position; with three values the fourth field, the state,
            // is not set.
            for (std::size_t f = 0; f < values.size(); ++f) r.Fields(static_cast<int>(f)).SetValue(values[f]);
            if (verb == QLatin1String("new")) r.Post();
        } else if (verb == QLatin1String("delete")) {
            r.Delete();
        } else if (verb == QLatin1String("edit") || verb == QLatin1String("change")) {
            // An edit posted, or still in progress.
            r.Edit();
            // The first argument is the field name, so the new value is the second: "edit _NOM
            // Glucinium" writes values[1].
            r.FieldByName(args[0].toStdString()).SetValue(values[1]);
            if (verb == QLatin1String("edit")) r.Post();
        } else if (verb == QLatin1String("filter")) {
            r.SetFilterText(rest.toStdString());
            r.SetFiltered(true);
        } else if (verb == QLatin1String("unfilter")) {
            r.SetFiltered(false);
        } else if (verb == QLatin1String("reopen")) {
            r.Close();
            r.Open();
        } else if (verb == QLatin1String("rewrite")) {
            // The file changes only while the table is closed, so the new rows can reach the grid
            // only through Open.
            r.Close();
            Write(TableFile(kOthers));
            r.Open();
        } else if (verb == QLatin1String("empty")) {
            // EmptyTable belongs to the memory table, and the cast is unchecked, so this verb may
            // appear only in memoryOnly cases.
            static_cast<TMemoryData&>(r).EmptyTable();
        } else if (verb == QLatin1String("click")) {
            // Rows count from 0 here, unlike "go". In the pending insert case, row 4 is B among
            // the six rows still shown; making it current posts N above it, and B ends on row 5.
            grid->setCurrentIndex(grid->model()->index(args[0].toInt(), kName));
        } else {
            // A misspelt verb in the case tables fails the test instead of passing for a step that
            // changed nothing.
            QFAIL(qPrintable(QStringLiteral("unknown step: ") + step));
        }
    }

    QString CursorSymbol() const { return QString::fromLatin1(records->FieldByName("_SYMBOLE").AsString()); }

    // Members are destroyed in reverse order: the testers, the window with its grid, the source,
    // the record set, and last the directory holding the table's file.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<TDataSet> records;
    TDataSource source;
    QWidget window;
    TDBGrid* grid = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester; // goes first, before the model
    std::unique_ptr<QAbstractItemModelTester> recordTester;
};

// The rows as a view learns of them from the model's signals alone: each
// row keeps the symbol it showed, new rows are "+".
class Replay {
public:
    // Starts from the symbols shown now; afterwards the rows are altered by signals alone. It must
    // be created after the setup steps, or their changes would be counted too.
    explicit Replay(QAbstractItemModel* model) : rows(ColumnTexts(*model, kSymbol))
    {
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &context,
                         [this](const QModelIndex&, int first, int last) {
            // With H, He, Li and an insertion at 2, the list becomes H, He, +, Li. The new symbol
            // is not read here, so that the test can compare the two accounts at the end.
            for (int r = first; r <= last; ++r) rows.insert(r, QStringLiteral("+"));
        });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, &context,
                         [this](const QModelIndex&, int first, int last) {
            // The symbols are noted before the rows are dropped, since the signal gives only their
            // positions.
            removed += rows.mid(first, last - first + 1);
            rows.remove(first, last - first + 1);
        });
        QObject::connect(model, &QAbstractItemModel::modelReset, &context, [this, model] {
            // A reset counts as every row gone and every row new. An insert answered by a reset
            // would thus report six removed records where the case expects none.
            removed += rows;
            rows = QStringList(model->rowCount(), QStringLiteral("+"));
        });
        QObject::connect(model, &QAbstractItemModel::dataChanged, &context,
                         [this](const QModelIndex& from, const QModelIndex& to) {
            // Positions refer to the list as earlier signals left it, so they name the right
            // record. New rows are skipped and each symbol is noted once, however many signals one
            // edit sends.
            for (int r = from.row(); r <= to.row(); ++r)
                if (rows.value(r) != QLatin1String("+") && !repainted.contains(rows.value(r)))
                    repainted << rows.value(r);
        });
        // A layout change could move rows without saying which, so it is counted and the test
        // requires zero.
        QObject::connect(model, &QAbstractItemModel::layoutChanged, &context, [this] { ++layouts; });
    }

    QStringList rows;
    QStringList removed;
    QStringList repainted;
    int layouts = 0;

private:
    // The connections hang on this object and end with it, so no lambda outlives the Replay it
    // captured. Declared last, it is destroyed before the lists they write to.
    QObject context;
};

// Exceptions that reach the application's handler are kept here. init() and cleanup() run around
// each data row, so an error fails the row it arose in.
QStringList g_errors;

} // namespace

class DBGridModelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SetApplicationExceptionHandler([](const std::exception& e) { g_errors << QString::fromUtf8(e.what()); });
    }
    void init() { g_errors.clear(); }
    void cleanup() { QVERIFY2(g_errors.isEmpty(), qPrintable(g_errors.join(QLatin1Char('\n')))); }

    void rowsChangeWhereTheirRecordsDo_data()
    {
        QTest::addColumn<bool>("textTable");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("removed");   // records whose rows went
        QTest::addColumn<QStringList>("inserted");  // records whose rows came
        QTest::addColumn<QStringList>("repainted"); // records whose rows changed texts
        QTest::addColumn<QStringList>("after");     // the symbols shown, in order
        QTest::addColumn<QString>("cursor");        // the record the cursor stands on
        const QStringList all{"H", "He", "Li", "Be", "B", "C"};
        // Beryllium is left out because its state, with more text after "Solide", does not equal
        // the filter's value.
        const QStringList solids{"Li", "B", "C"};
        const QString solid = QStringLiteral("filter _ETAT_PHY = 'Solide'");
        struct Case {
            const char* name;
            QStringList setup, steps, removed, inserted, repainted, after;
            QString cursor;
        };
        // Run on both kinds of table. In "one after another", deleting He leaves H, Li, Be, B, C;
        // "go 4" is then B, N goes in before it, and O goes to the end.
        const Case both[] = {
            {"insert in the middle",
             {},
             {"go 3", "insert 7 N Azote"},
             {},
             {"N"},
             {},
             {"H", "He", "N", "Li", "Be", "B", "C"},
             "N"},
            {"insert at the top",
             {},
             {"go 1", "insert 7 N Azote"},
             {},
             {"N"},
             {},
             {"N", "H", "He", "Li", "Be", "B", "C"},
             "N"},
            {"append", {}, {"go 2", "append 7 N Azote"}, {}, {"N"}, {}, {"H", "He", "Li", "Be", "B", "C", "N"}, "N"},
            {"insert state posted",
             {},
             {"go 2", "new 7 N Azote"},
             {},
             {"N"},
             {},
             {"H", "N", "He", "Li", "Be", "B", "C"},
             "N"},
            {"pending insert posted by a click",
             {},
             {"go 2", "pending 7 N Azote", "click 4"},
             {},
             {"N"},
             {},
             {"H", "N", "He", "Li", "Be", "B", "C"},
             "B"},
            {"delete in the middle", {}, {"go 3", "delete"}, {"Li"}, {}, {}, {"H", "He", "Be", "B", "C"}, "Be"},
            {"delete the first", {}, {"go 1", "delete"}, {"H"}, {}, {}, {"He", "Li", "Be", "B", "C"}, "He"},
            {"delete the last", {}, {"go 6", "delete"}, {"C"}, {}, {}, {"H", "He", "Li", "Be", "B"}, "B"},
            {"edit", {}, {"go 4", "edit _NOM Glucinium"}, {}, {}, {"Be"}, all, "Be"},
            {"edit in progress", {}, {"go 4", "change _NOM Glucinium"}, {}, {}, {"Be"}, all, "Be"},
            {"one after another",
             {},
             {"go 2", "delete", "go 4", "insert 7 N Azote", "append 8 O Oxygene"},
             {"He"},
             {"N", "O"},
             {},
             {"H", "Li", "Be", "N", "B", "C", "O"},
             "O"},
        };
        // After a filter is set, changed or dropped, the cursor is expected on the first record
        // shown, wherever it stood: from Be, the solids filter takes it to Li.
        const Case textOnly[] = {
            {"filter", {}, {"go 4", solid}, {"H", "He", "Be"}, {}, {}, solids, "Li"},
            {"filter dropped", {solid}, {"go 2", "unfilter"}, {}, {"H", "He", "Be"}, {}, all, "H"},
            {"filter changed",
             {solid},
             {"filter _SYMBOLE <> 'B'"},
             {"B"},
             {"H", "He", "Be"},
             {},
             {"H", "He", "Li", "Be", "C"},
             "H"},
            {"delete while filtered", {solid}, {"go 2", "delete"}, {"B"}, {}, {}, {"Li", "C"}, "C"},
            {"reopen", {}, {"go 3", "reopen"}, all, all, {}, all, "H"},
            {"reopen filtered", {solid}, {"reopen"}, solids, solids, {}, solids, "Li"},
            {"reopen on a rewritten file",
             {},
             {"go 5", "rewrite"},
             all,
             {"Li", "Na", "Mg"},
             {},
             {"Li", "Na", "Mg"},
             "Li"},
        };
        const Case memoryOnly[] = {
            {"emptied and refilled", {}, {"go 3", "empty", "append 8 O Oxygene"}, all, {"O"}, {}, {"O"}, "O"},
        };
        // The kind of table goes in front of the name, since each shared case is added twice and
        // its two rows must be told apart.
        const auto add = [](const char* kind, bool textTable, const Case& c) {
            QTest::addRow("%s: %s", kind, c.name)
                << textTable << c.setup << c.steps << c.removed << c.inserted << c.repainted << c.after << c.cursor;
        };
        for (const Case& c : both) add("memory", false, c);
        for (const Case& c : memoryOnly) add("memory", false, c);
        for (const Case& c : both) add("text table", true, c);
        for (const Case& c : textOnly) add("text table", true, c);
    }
    void rowsChangeWhereTheirRecordsDo()
    {
        QFETCH(bool, textTable);
        QFETCH(QStringList, setup);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, removed);
        QFETCH(QStringList, inserted);
        QFETCH(QStringList, repainted);
        QFETCH(QStringList, after);
        QFETCH(QString, cursor);
        Session s(textTable);
        for (const QString& step : setup) s.Run(step);
        QAbstractItemModel* model = s.grid->model();
        // Taken after the setup steps. Entry r names the record under the persistent index made
        // for row r, and that pairing is what the check of the held indexes relies on.
        const QStringList before = ColumnTexts(*model, kSymbol);
        std::vector<QPersistentModelIndex> held;
        for (int r = 0; r < model->rowCount(); ++r) held.emplace_back(model->index(r, kName));
        Replay replay(model);
        for (const QString& step : steps) s.Run(step);

        const QStringList shown = ColumnTexts(*model, kSymbol);
        QCOMPARE(shown, after);
        // What the views heard adds up to what the model holds.
        QCOMPARE(replay.layouts, 0);
        // Equal sizes come first because the loop below uses one row number in both lists.
        QCOMPARE(replay.rows.size(), shown.size());
        QStringList came;
        for (int r = 0; r < shown.size(); ++r) {
            // A "+" takes the symbol the model shows there; any other row must still show the
            // symbol it began with. For N inserted before Li, the only new symbol found is N.
            if (replay.rows[r] == QLatin1String("+"))
                came << shown[r];
            else
                QCOMPARE(replay.rows[r], shown[r]);
        }
        QCOMPARE(Sorted(came), Sorted(inserted));
        QCOMPARE(Sorted(replay.removed), Sorted(removed));
        QCOMPARE(Sorted(replay.repainted), Sorted(repainted));
        // Persistent indexes stay on their records or go with them.
        for (std::size_t i = 0; i < held.size(); ++i) {
            const QString symbol = before[static_cast<int>(i)];
            // An index must die exactly when its record's row went. After a reopen all the old
            // ones are invalid, even though the same symbols are shown again.
            QCOMPARE(held[i].isValid(), !removed.contains(symbol));
            // The index may have moved: once Li is deleted, the one made for Be on row 3 must be
            // on row 2.
            if (held[i].isValid()) QCOMPARE(model->index(held[i].row(), kSymbol).data().toString(), symbol);
        }
        // The cursor stays where the record set put it, and the grid's
        // current row is the cursor's.
        QCOMPARE(s.CursorSymbol(), cursor);
        const QModelIndex current = s.grid->currentIndex();
        QVERIFY(current.isValid());
        // An edit in progress leaves another state, so that case skips the checks below.
        if (s.records->State() == TDataSetState::dsBrowse) {
            QCOMPARE(current.row(), s.records->RecNo() - 1);
            QCOMPARE(model->index(current.row(), kSymbol).data().toString(), cursor);
            // Every cell as a fresh reading shows it.
            TDBGridModel fresh;
            // A second model reads the same record set from the start; a cell the grid's model
            // failed to refresh would differ from it.
            fresh.SetDataSource(&s.source);
            for (int c = 0; c < s.grid->ColumnCount(); ++c) fresh.AppendColumn(s.grid->Column(c));
            QCOMPARE(AllTexts(*model), AllTexts(fresh));
            // Checked again because the fresh model has just read the whole record set, which must
            // leave the cursor where it was.
            QCOMPARE(s.CursorSymbol(), cursor);
        }
    }

    // Given a data source, the grid reads each cell of the record set once,
    // whether the link opens with it or another open record set takes the
    // place of the first: a second walk would double its first frame.
    void eachCellIsReadOnce()
    {
        TMemoryData data("Table1");
        TMemoryData others("Others");
        for (TMemoryData* records : {&data, &others}) {
            for (const char* name : kFields) records->AddField(name, TFieldType::ftString, 20);
            records->Open();
        }
        Fill(data, kElements);
        Fill(others, kOthers);
        TDataSource source(&data);
        TDataSource otherSource(&others);
        TDBGrid grid;
        int reads = 0;
        // The counting function is set before any data source, so the first filling is counted as
        // well.
        grid.GridModel()->SetTextOf([&reads](const TField& field) {
            ++reads;
            return QString::fromLatin1(field.AsString());
        });
        grid.SetDataSource(&source);
        // Six records of four fields make 24 reads, although the test appends no column to the
        // grid.
        QCOMPARE(reads, data.RecordCount() * data.FieldCount());
        QCOMPARE(grid.model()->rowCount(), data.RecordCount());
        // Counting restarts so that the swap is measured alone: 3 records of 4 fields, 12 reads.
        // Another pass over the first set would show as 24 more.
        reads = 0;
        grid.SetDataSource(&otherSource);
        QCOMPARE(reads, others.RecordCount() * others.FieldCount());
        QCOMPARE(grid.model()->rowCount(), others.RecordCount());
        grid.SetDataSource(nullptr);
        QCOMPARE(grid.model()->rowCount(), 0);
    }

    // The grid shown on another record set: no row is taken for a row of
    // the other, and the columns stay as the user arranged them.
    void anotherRecordSetTakesTheRows()
    {
        Session s(true);
        TDBGrid& grid = *s.grid;
        // Column 3 moves to visual place 2, ahead of the name. Column 2 is then widened from 74 to
        // 90 by its logical number, which the move does not change.
        grid.TitleHeader()->moveSection(3, 2);
        grid.TitleHeader()->resizeSection(2, 90);
        s.records->SetRecNo(4);
        QAbstractItemModel* model = grid.model();
        std::vector<QPersistentModelIndex> held;
        for (int r = 0; r < model->rowCount(); ++r) held.emplace_back(model->index(r, kSymbol));
        const QStringList before = ColumnTexts(*model, kSymbol);

        TMemoryData others("Others");
        for (const char* name : kFields) others.AddField(name, TFieldType::ftString, 20);
        others.Open();
        Fill(others, kOthers);
        // The cursor is put on Na before the grid sees this set, so the grid must take its current
        // row from the cursor: record 2, row 1.
        others.SetRecNo(2);
        TDataSource otherSource(&others);
        grid.SetDataSource(&otherSource);
        QCOMPARE(ColumnTexts(*model, kSymbol), (QStringList{"Li", "Na", "Mg"}));
        // Lithium is in both sets, on row 2 here and row 0 there. An old index may be dropped or
        // kept, but a kept one must still show its own symbol.
        for (std::size_t i = 0; i < held.size(); ++i)
            if (held[i].isValid()) QCOMPARE(held[i].data().toString(), before[static_cast<int>(i)]);
        QCOMPARE(grid.currentIndex().row(), 1);
        QCOMPARE(grid.TitleHeader()->visualIndex(3), 2);
        QCOMPARE(grid.columnWidth(2), 90);
        // Hidden in the main view because these two columns are frozen and drawn by the other
        // view; the swap must not undo that.
        QVERIFY(grid.isColumnHidden(0) && grid.isColumnHidden(1) && !grid.isColumnHidden(2));

        // Back on the table: its rows, its cursor.
        grid.SetDataSource(&s.source);
        QCOMPARE(ColumnTexts(*model, kSymbol), before);
        // The table's own cursor stayed on record 4 while the grid showed the other set.
        QCOMPARE(grid.currentIndex().row(), 3);
        grid.setCurrentIndex(model->index(5, kName));
        QCOMPARE(s.CursorSymbol(), QStringLiteral("C"));
        // Moving the current row now drives the table's cursor alone; the set left behind stays on
        // record 2.
        QCOMPARE(others.RecNo(), 2);
    }
};

QTEST_MAIN(DBGridModelTest)
#include "tst_dbgridmodel.moc"
