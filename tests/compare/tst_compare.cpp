// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison window and its column chooser, as the user drives them:
// the initial grid, columns added by OK, double-click and arrow keys, shared
// upper titles, frozen columns while scrolling, and the window kept between
// showings. The data file is never written.
#include "smalldisk.h"
#include "testsupport.h"

#include "app/MainWindow.h"
#include "app/startup.h"
#include "compare/ColumnChooser.h"
#include "compare/ComparisonWindow.h"
#include "ui/PropertyCatalogue.h"
#include "ui/SharedChoice.h"
#include "widgets/DBGrid.h"
#include "widgets/MultiTitleHeader.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>

#include <set>

namespace {

TDBGrid* Grid()
{
    return Windows().comparisonWindow()->findChild<TDBGrid*>("DBGridEH1");
}

QListWidget* List()
{
    return Windows().columnChooser()->findChild<QListWidget*>("ListBox1");
}

QPushButton* ChooserButton(const char* name)
{
    return Windows().columnChooser()->findChild<QPushButton*>(name);
}

QString Cell(int row, int column)
{
    const QAbstractItemModel* m = Grid()->model();
    return m->data(m->index(row, column)).toString();
}

QStringList Titles()
{
    QStringList out;
    for (int c = 0; c < Grid()->ColumnCount(); ++c) out << Grid()->Column(c).title;
    return out;
}

// Opens the chooser with "Ajouter une Colonne" and runs `step` in it.
void Choose(const std::function<void(QDialog*)>& step)
{
    DialogScript script(Windows().columnChooser());
    script.Then(step);
    QTest::mouseClick(Windows().comparisonWindow()->findChild<QPushButton*>("Button1"), Qt::LeftButton);
}

// Selects list item `index` (0-based) with the mouse.
void ClickItem(int index)
{
    QListWidget* list = List();
    list->scrollToItem(list->item(index));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(index)).center());
}

// Reads CSV text: ';' between cells, '"' quotes with "" for a quote.
QList<QStringList> ParseCsv(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u';') {
            row << cell;
            cell.clear();
        } else if (c == u'\r') {
        } else if (c == u'\n') {
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
        } else {
            cell += c;
        }
    }
    return rows;
}

QByteArray Sha(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class CompareTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Messages().clear();
        Windows().sharedChoice().Column = {};
        CreateApplicationWindows(Windows());
        Windows().mainWindow()->show();
        Child<QAction>(Windows().mainWindow(), "Ensemble1")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(Windows().comparisonWindow()));
    }
    void cleanup() { Windows().Destroy(); }

    void firstShowingHasThreeColumnsAndEveryElement()
    {
        QCOMPARE(Titles(), QStringList({"N° At.", "Symb.", "Nom"}));
        QCOMPARE(Grid()->model()->rowCount(), 103);
        QCOMPARE(QStringList({Cell(0, 0), Cell(0, 1), Cell(0, 2)}), QStringList({"1", "H", "Hydrogène"}));
        QCOMPARE(QStringList({Cell(102, 0), Cell(102, 1), Cell(102, 2)}), QStringList({"103", "Lr", "Lawrencium"}));
        QCOMPARE(Grid()->Column(0).width, 36);
        QCOMPARE(Grid()->Column(1).width, 33);
        QCOMPARE(Grid()->columnWidth(2), 74);
        QVERIFY(Grid()->Column(0).font->bold());
        QCOMPARE(Grid()->Column(2).alignment & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(Grid()->FrozenCols(), 2);
        QVERIFY(Messages().isEmpty());
    }

    void theChooserOffersEachPropertyColumnOnce()
    {
        // Columns 1 to 53 of the data file, then the family and the block
        // derived from it, each exactly once, in the list's own order; three
        // upper lines are shared by neighbours.
        std::set<std::string> fields;
        QStringList uppers;
        for (const TProperty* p : PropertiesOf(TPropertyPlace::Column)) {
            QVERIFY2(fields.insert(p->field).second, p->field);
            QVERIFY(Windows().comparisonWindow()->Table().FindField(p->field));
            QVERIFY(p->columnWidth > 0);
            uppers << TMultiTitleHeader::SplitTitle(QString::fromUtf8(p->columnTitle)).upper;
        }
        QCOMPARE(fields.size(), std::size_t(55));
        QVERIFY(fields.count("FAMILLE") && fields.count("BLOC"));
        QVERIFY(!fields.count("LIGNE") && !fields.count("COLONNE"));
        QCOMPARE(uppers.count("NO max"), 2);
        QCOMPARE(uppers.count("NO min"), 2);
        QCOMPARE(uppers.count("dérivé"), 3);
        QCOMPARE(List()->count(), 55);
        QCOMPARE(List()->item(3)->text(), QString("Masse Atomique "));
        QCOMPARE(List()->item(6)->text(), QString("Point de  fusion"));
    }

    void addingByOkDoubleClickAndArrowKeys()
    {
        // "Source" with OK: 256 px at the right end, bound to _8SOURCE.
        Choose([](QDialog*) {
            ClickItem(16);
            QTest::mouseClick(ChooserButton("Button2"), Qt::LeftButton);
        });
        QCOMPARE(Titles().last(), QString("Source"));
        QCOMPARE(Grid()->Column(3).fieldName, std::string("_8SOURCE"));
        QCOMPARE(Grid()->columnWidth(3), 256);

        // A double-click adds the item double-clicked.
        Choose([](QDialog*) {
            QListWidget* list = List();
            list->scrollToItem(list->item(50));
            const QPoint at = list->visualItemRect(list->item(50)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        });
        QCOMPARE(Titles().last(), QString("dérivé|avec H"));
        QCOMPARE(Grid()->ColumnCount(), 5);

        // Arrow keys alone, then OK: the item below the highlighted one.
        Choose([](QDialog*) {
            List()->setFocus();
            QTest::keyClick(List(), Qt::Key_Down);
            QTest::mouseClick(ChooserButton("Button2"), Qt::LeftButton);
        });
        QCOMPARE(Titles().last(), QString("dérivé|avec O"));

        // Cancel adds nothing; OK at once then adds the earlier choice.
        Choose([](QDialog*) {
            ClickItem(3);
            QTest::mouseClick(ChooserButton("Button1"), Qt::LeftButton);
        });
        QCOMPARE(Grid()->ColumnCount(), 6);
        Choose([](QDialog*) { QTest::mouseClick(ChooserButton("Button2"), Qt::LeftButton); });
        QCOMPARE(Titles().last(), QString("M. At.|(g/mol)"));
        QCOMPARE(Grid()->ColumnCount(), 7);
        // Neither Enter nor Escape closes the dialog.
        Choose([](QDialog* d) {
            QTest::keyClick(d, Qt::Key_Escape);
            QTest::keyClick(d, Qt::Key_Return);
            QVERIFY(d->isVisible());
            d->close();
        });
        QCOMPARE(Grid()->ColumnCount(), 7);
        QCOMPARE(Cell(0, 6), QString("1,01")); // as stored, decimal comma
    }

    void okBeforeAnyChoiceAddsNothing()
    {
        Choose([](QDialog*) { QTest::mouseClick(ChooserButton("Button2"), Qt::LeftButton); });
        QCOMPARE(Grid()->ColumnCount(), 3);
    }

    void neighboursWithTheSameUpperLineShareOneCell()
    {
        TMultiTitleHeader* header = Grid()->TitleHeader();
        auto add = [](int item) {
            Choose([item](QDialog*) {
                ClickItem(item);
                QTest::mouseClick(ChooserButton("Button2"), Qt::LeftButton);
            });
        };
        add(3);
        add(3); // "Masse Atomique " twice
        QCOMPARE(Grid()->Column(3).fieldName, Grid()->Column(4).fieldName);
        QCOMPARE(Grid()->columnWidth(4), 45);
        QCOMPARE(header->UpperRun(3), qMakePair(3, 4));
        QCOMPARE(header->UpperRun(4), qMakePair(3, 4));
        add(46);
        add(47);
        add(48); // NO max, NO min, NO max: only neighbours are joined
        QCOMPARE(header->UpperRun(5), qMakePair(5, 5));
        QCOMPARE(header->UpperRun(6), qMakePair(6, 6));
        QCOMPARE(header->UpperRun(7), qMakePair(7, 7));
        QCOMPARE(header->UpperRun(2), qMakePair(-1, -1)); // "Nom" fills the height
    }

    void frozenColumnsStayWhileScrollingAndFocusAvoidsThem()
    {
        for (int item : {16, 21, 17, 20})
            Choose([item](QDialog*) {
                ClickItem(item);
                QTest::mouseClick(ChooserButton("Button2"), Qt::LeftButton);
            });
        Grid()->setFocus();
        QScrollBar* bar = Grid()->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        // The frozen columns are drawn at the left edge whatever the scroll.
        QTableView* frozen = nullptr;
        for (QTableView* v : Grid()->findChildren<QTableView*>())
            if (v != Grid() && v->isVisible()) frozen = v;
        QVERIFY(frozen);
        QCOMPARE(frozen->mapTo(Grid(), QPoint(frozen->columnViewportPosition(0), 0)).x() <= Grid()->frameWidth() + 1,
                 true);
        QVERIFY(!frozen->isColumnHidden(0) && !frozen->isColumnHidden(1));
        // Keys never bring the current cell into the frozen columns.
        Grid()->setCurrentIndex(Grid()->model()->index(5, 2));
        QTest::keyClick(Grid(), Qt::Key_Left);
        QCOMPARE(Grid()->currentIndex().column(), 2);
        QTest::keyClick(Grid(), Qt::Key_Home);
        QVERIFY(Grid()->currentIndex().column() >= 2);
        // Tab wraps to the next row, on its first unfrozen column.
        Grid()->setCurrentIndex(Grid()->model()->index(5, Grid()->ColumnCount() - 1));
        QTest::keyClick(Grid(), Qt::Key_Tab);
        QCOMPARE(Grid()->currentIndex().row(), 6);
        QCOMPARE(Grid()->currentIndex().column(), 2);
        QTest::keyClick(Grid(), Qt::Key_Backtab);
        QCOMPARE(Grid()->currentIndex().row(), 5);
        QCOMPARE(Grid()->currentIndex().column(), Grid()->ColumnCount() - 1);
        // The table's cursor follows the current row.
        QCOMPARE(Windows().comparisonWindow()->Table().RecNo(), 6);
    }

    void reopeningKeepsColumnsOrderWidthsAndCurrentCell()
    {
        Choose([](QDialog*) {
            ClickItem(6);
            QTest::mouseClick(ChooserButton("Button2"), Qt::LeftButton);
        });
        Grid()->setColumnWidth(3, 70);
        Grid()->setCurrentIndex(Grid()->model()->index(25, 3));
        Windows().comparisonWindow()->close();
        QVERIFY(!Windows().comparisonWindow()->isVisible());
        Child<QAction>(Windows().mainWindow(), "Ensemble1")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(Windows().comparisonWindow()));
        QCOMPARE(Titles(), QStringList({"N° At.", "Symb.", "Nom", "T fus |(K)"}));
        QCOMPARE(Grid()->columnWidth(3), 70);
        QCOMPARE(Grid()->currentIndex(), Grid()->model()->index(25, 3));
        QCOMPARE(Cell(25, 3), QString("1810,00"));
    }

    void theDataFileIsNeverWritten()
    {
        const QString file = QDir::current().filePath("prop.yop");
        const QByteArray before = Sha(file);
        for (int item : {3, 16, 45, 50, 51})
            Choose([item](QDialog*) {
                ClickItem(item);
                QTest::mouseClick(ChooserButton("Button2"), Qt::LeftButton);
            });
        Grid()->horizontalHeader()->moveSection(4, 6);
        Grid()->setColumnWidth(5, 100);
        Grid()->horizontalScrollBar()->setValue(Grid()->horizontalScrollBar()->maximum());
        Grid()->verticalScrollBar()->setValue(Grid()->verticalScrollBar()->maximum());
        Grid()->setFocus();
        for (int i = 0; i < 20; ++i) QTest::keyClick(Grid(), i % 2 ? Qt::Key_Down : Qt::Key_Tab);
        QTest::keyClick(Grid(), Qt::Key_F2);
        QTest::keyClicks(Grid(), "zz");
        QTest::keyClick(Grid(), Qt::Key_Return);
        QCOMPARE(Windows().comparisonWindow()->Table().State(), TDataSetState::dsBrowse);
        Windows().Destroy();
        QCOMPARE(Sha(file), before);
        CreateApplicationWindows(Windows()); // for cleanup()
    }

    void exportWritesTheGridAsShownToASpreadsheetFile()
    {
        for (int item : {3, 46, 16})
            Choose([item](QDialog*) {
                ClickItem(item);
                QTest::mouseClick(ChooserButton("Button2"), Qt::LeftButton);
            });
        Grid()->horizontalHeader()->moveSection(5, 3); // "Source" before "M. At."
        QTemporaryDir dir;
        const QString file = dir.filePath("grille.csv");
        static QString target;
        target = file;
        Windows().comparisonWindow()->SetExportFileNameAsker([](QWidget*) { return target; });
        QTest::mouseClick(Windows().comparisonWindow()->findChild<QPushButton*>("ExportButton"), Qt::LeftButton);
        QVERIFY(Messages().isEmpty());

        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> rows = ParseCsv(QString::fromUtf8(bytes.mid(3)));
        QCOMPARE(rows.size(), 104);
        QCOMPARE(rows.first(), QStringList({"N° At.", "Symb.", "Nom", "Source", "M. At. (g/mol)", "NO max courant"}));
        const QHeaderView* header = Grid()->horizontalHeader();
        for (int r = 0; r < 103; ++r)
            for (int v = 0; v < header->count(); ++v) QCOMPARE(rows[r + 1][v], Cell(r, header->logicalIndex(v)));
        QCOMPARE(rows[26].mid(0, 2), QStringList({"26", "Fe"}));
        QCOMPARE(rows[26][4], QString("55,85"));

        // A folder that does not exist: the message, and nothing written.
        target = dir.filePath("nowhere/grille.csv");
        QTest::mouseClick(Windows().comparisonWindow()->findChild<QPushButton*>("ExportButton"), Qt::LeftButton);
        QCOMPARE(Messages().size(), 1);
        QCOMPARE(Messages().first().text, "Cannot create file " + target);
        QVERIFY(!QFile::exists(target));
    }

    // A name without an extension gets ".csv", as a chart picture gets its
    // type's extension; an extension typed is kept, a trailing dot too.
    void exportAddsCsvToABareName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("bare name") << "grille"
                                   << "grille.csv";
        QTest::newRow("csv name") << "grille.csv"
                                  << "grille.csv";
        QTest::newRow("other extension") << "grille.txt"
                                         << "grille.txt";
        QTest::newRow("trailing dot") << "grille."
                                      << "grille.";
        QTest::newRow("dotted folder, bare name") << "v1.2/grille"
                                                  << "v1.2/grille.csv";
    }
    void exportAddsCsvToABareName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("v1.2"));
        static QString target;
        target = dir.filePath(typed);
        Windows().comparisonWindow()->SetExportFileNameAsker([](QWidget*) { return target; });
        QTest::mouseClick(Windows().comparisonWindow()->findChild<QPushButton*>("ExportButton"), Qt::LeftButton);
        QVERIFY(Messages().isEmpty());
        QStringList files;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) files << QDir(dir.path()).relativeFilePath(it.next());
        QCOMPARE(files, QStringList{written});
    }

    // An export onto a full disk: one message naming the file and the
    // reason, and the old export byte for byte, with nothing left beside it.
    void exportOntoAFullDiskKeepsTheOldFile()
    {
        SmallDisk disk(64 * 1024);
        if (!disk.Mounted()) QSKIP(qPrintable(disk.SkipReason()));
        static QString target;
        target = disk.FilePath("Ensembles.csv");
        const QByteArray old = QStringLiteral("\uFEFFN° At.;Symb.;Nom\r\n1;H;Hydrogène\r\n").toUtf8();
        {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(old), old.size());
        }
        QVERIFY(disk.LeaveRoom(0));
        Windows().comparisonWindow()->SetExportFileNameAsker([](QWidget*) { return target; });
        QTest::mouseClick(Windows().comparisonWindow()->findChild<QPushButton*>("ExportButton"), Qt::LeftButton);
        QCOMPARE(Messages().size(), 1);
        const QString told = Messages().first().text;
        QVERIFY2(told.startsWith(QStringLiteral("Impossible d'écrire le fichier « %1 » : %2.")
                                     .arg(target, QCoreApplication::translate("QIODevice", "No space left on device"))),
                 qPrintable(told));
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), old);
        QCOMPARE(disk.Files(), QStringList{"Ensembles.csv"});
    }

    // The real export dialog takes the typed name as one name: a name with
    // double quotes is refused with a message and the dialog stays open
    // (Qt's dialog would read it as a list and write another file, even
    // outside the folder chosen). Corrected, the export is written.
    void exportDialogRefusesQuotedNames()
    {
        Windows().comparisonWindow()->SetExportFileNameAsker({});
        QTemporaryDir dir;
        // What stands in the working folder and beside it, to see that
        // nothing is written there.
        auto around = [] {
            QDir here = QDir::current();
            QStringList names = here.entryList(QDir::Files | QDir::Hidden);
            here.cdUp();
            for (const QString& name : here.entryList(QDir::Files | QDir::Hidden)) names << "../" + name;
            return names;
        };
        const QStringList before = around();
        bool shown = false;
        bool stayedOpen = false;
        QStringList told;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (shown || !d || !d->isVisible()) return;
            shown = true;
            auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
            if (!edit) return d->reject();
            // Typed as a user types, into the focused name field.
            d->activateWindow();
            edit->setFocus();
            // (No QVERIFY in here: a failed check would leave the dialog open.)
            (void)QTest::qWaitFor([edit] { return edit->hasFocus(); }, 2000);
            edit->clear();
            QTest::keyClicks(edit, dir.filePath("a\"b"));
            static_cast<QDialog*>(d)->accept();
            stayedOpen = d->isVisible();
            for (const RecordedMessage& m : Messages()) told << m.text;
            Messages().clear();
            edit->clear();
            QTest::keyClicks(edit, dir.filePath("grille"));
            static_cast<QDialog*>(d)->accept();
            if (d->isVisible()) d->reject();
        });
        poll.start();
        QTest::mouseClick(Windows().comparisonWindow()->findChild<QPushButton*>("ExportButton"), Qt::LeftButton);
        poll.stop();
        const QStringList after = around();
        for (const QString& name : after)
            if (!before.contains(name)) QFile::remove(QDir::current().filePath(name));
        QVERIFY(shown);
        QCOMPARE(after, before);
        QVERIFY(stayedOpen);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(QStringLiteral("« %1 »").arg(dir.filePath("a\"b"))), qPrintable(told.first()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"grille.csv"});
        QVERIFY(Messages().isEmpty());
    }

    // No data file: one message, and the window shows the stored copy as
    // every other window does, every column with its decimal comma.
    // The file gives a gas's density in g/L (by its state column), the
    // others' in g/cm3, which the column's title names: a gas's cell, in the
    // grid and in its CSV, carries its own unit. Checked on every row
    // against the data file read here.
    void gasDensityIsWrittenWithItsUnit()
    {
        QFile data(QStringLiteral("prop.yop"));
        QVERIFY(data.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = data.readAll().split('\n');
        const QList<QByteArray> names = lines.value(0).trimmed().split(';');
        const qsizetype density = names.indexOf("_M__VOL"), state = names.indexOf("_ETAT_PHY");
        QStringList expected;
        for (int r = 1; r <= 103; ++r) {
            const QList<QByteArray> cells = lines.value(r).trimmed().split(';');
            const QString cell = QString::fromLatin1(cells.value(density));
            expected << (cells.value(state) == "Gaz" && !cell.isEmpty() ? cell + " g/L" : cell);
        }
        QCOMPARE(expected.filter(QRegularExpression(" g/L$")).size(), 11);
        QCOMPARE(expected[0], QString("0,08 g/L"));
        QCOMPARE(expected[85], QString("9,07 g/L"));

        Windows().comparisonWindow()->AppendColumn("M. Vol.|(g/mL)", "_M__VOL", 45);
        for (int r = 0; r < 103; ++r) QCOMPARE(Cell(r, 3), expected[r]);

        QTemporaryDir dir;
        static QString target;
        target = dir.filePath("densites.csv");
        Windows().comparisonWindow()->SetExportFileNameAsker([](QWidget*) { return target; });
        QTest::mouseClick(Windows().comparisonWindow()->findChild<QPushButton*>("ExportButton"), Qt::LeftButton);
        QVERIFY(Messages().isEmpty());
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QStringList> rows = ParseCsv(QString::fromUtf8(f.readAll().mid(3)));
        QCOMPARE(rows.size(), 104);
        for (int r = 0; r < 103; ++r) QCOMPARE(rows[r + 1][3], expected[r]);
    }

    // A click on a title sorts the rows by that column, a second click the
    // other way; densities count in g/cm3 (a gas's 0,08 g/L below every
    // metal), cells without a value come last both ways, equal cells by
    // atomic number. The frozen columns show the same rows and the CSV
    // writes them in that order. Checked on every row against a sort of
    // the data file made here.
    void titlesSortTheRowsAndTheCsvFollows()
    {
        QFile data(QStringLiteral("prop.yop"));
        QVERIFY(data.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = data.readAll().split('\n');
        const QList<QByteArray> names = lines.value(0).trimmed().split(';');
        const qsizetype density = names.indexOf("_M__VOL"), state = names.indexOf("_ETAT_PHY");
        struct Row {
            int number;
            bool valued;
            double gramsPerCm3;
        };
        std::vector<Row> rows;
        const QLocale french(QLocale::French);
        for (int r = 1; r <= 103; ++r) {
            const QList<QByteArray> cells = lines.value(r).trimmed().split(';');
            bool valued = false;
            double value = french.toDouble(QString::fromLatin1(cells.value(density)), &valued);
            if (cells.value(state) == "Gaz") value /= 1000;
            rows.push_back({r, valued, value});
        }
        const auto expected = [&rows](bool ascending) {
            std::vector<Row> order = rows;
            std::sort(order.begin(), order.end(), [ascending](const Row& a, const Row& b) {
                if (a.valued != b.valued) return a.valued;
                if (a.valued && a.gramsPerCm3 != b.gramsPerCm3)
                    return ascending ? a.gramsPerCm3 < b.gramsPerCm3 : a.gramsPerCm3 > b.gramsPerCm3;
                return a.number < b.number;
            });
            QStringList numbers;
            for (const Row& row : order) numbers << QString::number(row.number);
            return numbers;
        };
        const QStringList ascending = expected(true), descending = expected(false);
        QCOMPARE(ascending.first(), QString("1"));                   // hydrogen, 0,08 g/L
        QVERIFY(descending.indexOf("86") > descending.indexOf("3")); // radon, 9,07 g/L, below lithium
        QVERIFY(ascending.last() != descending.first());

        Windows().comparisonWindow()->AppendColumn("M. Vol.|(g/mL)", "_M__VOL", 45);
        Windows().comparisonWindow()->AppendColumn("T fus |(K)", "_TF", 45);
        QHeaderView* header = Grid()->horizontalHeader();
        QTableView* frozen = Grid()->findChild<QTableView*>("FrozenColumns");
        QVERIFY(frozen);
        static QString target;
        QTemporaryDir dir;
        target = dir.filePath("tri.csv");
        Windows().comparisonWindow()->SetExportFileNameAsker([](QWidget*) { return target; });
        for (const bool up : {true, false}) {
            const QStringList& order = up ? ascending : descending;
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(3) + 20, header->height() * 3 / 4));
            QCOMPARE(header->sortIndicatorSection(), 3);
            QCOMPARE(header->sortIndicatorOrder(), up ? Qt::AscendingOrder : Qt::DescendingOrder);
            QStringList shown, frozenShown;
            for (int r = 0; r < 103; ++r) {
                shown << Cell(r, 0);
                frozenShown << frozen->model()->index(r, 0).data().toString();
            }
            QCOMPARE(shown, order);
            QCOMPARE(frozenShown, order);
            const QModelIndex top = frozen->indexAt(QPoint(frozen->columnViewportPosition(1) + 2, 2));
            QCOMPARE(top.data().toString(), Cell(0, 1));

            QTest::mouseClick(Windows().comparisonWindow()->findChild<QPushButton*>("ExportButton"), Qt::LeftButton);
            QVERIFY(Messages().isEmpty());
            QFile f(target);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QList<QStringList> csv = ParseCsv(QString::fromUtf8(f.readAll().mid(3)));
            QCOMPARE(csv.size(), 104);
            for (int r = 0; r < 103; ++r) {
                QCOMPARE(csv[r + 1][0], order[r]);
                QCOMPARE(csv[r + 1][3], Cell(r, 3));
                QCOMPARE(csv[r + 1][4], Cell(r, 4));
            }
        }
        QCOMPARE(Cell(102, 3), QString()); // no value: last in the reverse order too

        // "Sélection seulement" keeps the order: mercury (13,53) above
        // bromine (3,10); all rows come back in it.
        Windows().sharedChoice().Selection.Set({35, 80}, "Etat Physique = « Liquide »", "");
        auto* only = Windows().comparisonWindow()->findChild<QCheckBox*>("SelectionOnly");
        QVERIFY(only);
        only->click();
        QCOMPARE(QStringList({Cell(0, 0), Cell(1, 0)}), QStringList({"80", "35"}));
        QCOMPARE(Grid()->model()->rowCount(), 2);
        only->click();
        QStringList shown;
        for (int r = 0; r < Grid()->model()->rowCount(); ++r) shown << Cell(r, 0);
        QCOMPARE(shown, descending);
        Windows().sharedChoice().Selection.Clear();
    }

    // The columns keep their stated widths: a value wider than its column,
    // such as a gas's density with its unit in the 45-px density column,
    // shows whole in a tooltip; a value that fits has none.
    void aCutValueShowsWholeInATooltip()
    {
        Windows().comparisonWindow()->AppendColumn("M. Vol.|(g/mL)", "_M__VOL", 45);
        QCOMPARE(Grid()->columnWidth(3), 45);
        const auto tipAt = [](int row) {
            QToolTip::hideText();
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return QStringLiteral("(still shown)");
            const QPoint at = Grid()->visualRect(Grid()->model()->index(row, 3)).center();
            QHelpEvent help(QEvent::ToolTip, at, Grid()->viewport()->mapToGlobal(at));
            QApplication::sendEvent(Grid()->viewport(), &help);
            (void)QTest::qWaitFor([] { return QToolTip::isVisible(); }, 500);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(Cell(0, 3), QString("0,08 g/L"));
        QCOMPARE(tipAt(0), QString("0,08 g/L")); // hydrogen
        QCOMPARE(tipAt(2), QString());           // lithium, 0,53
        QToolTip::hideText();
    }

    void noDataFileRunsOnTheStoredCopyWithOneMessage()
    {
        Windows().Destroy();
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        Messages().clear();
        CreateApplicationWindows(Windows());
        QDir::setCurrent(previous);
        QCOMPARE(Messages().size(), 1);
        QCOMPARE(Windows().comparisonWindow()->Table().RecordCount(), 103);
        // The file's 55 columns and the family and the block.
        QCOMPARE(Windows().comparisonWindow()->Table().FieldCount(), 57);
        Windows().comparisonWindow()->AppendColumn("M. At.|(g/mol)", "_M__AT", 45);
        Windows().comparisonWindow()->AppendColumn("T fus |(K)", "_TF", 45);
        QCOMPARE(Cell(0, 3), QString("1,01"));
        QCOMPARE(Cell(25, 4), QString("1810,00"));
        QCOMPARE(Cell(102, 2), QString("Lawrencium"));
    }
};

VANTREL_TEST_MAIN(CompareTest)
#include "tst_compare.moc"
