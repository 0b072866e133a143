// SPDX-License-Identifier: GPL-3.0-or-later
// Data files through the whole application. A damaged one, or something
// that is no file at all, is told once, naming the problem, the windows run
// on the stored copy and show the right elements, and nothing is written;
// a pipe or a device never holds the program. A file saved by a Linux
// editor (UTF-8, line feeds) is read as it was meant. The data is read once
// at start-up: a file added later changes no window.
#include "testsupport.h"

#include "app/MainWindow.h"
#include "app/startup.h"
#include "charts/ChartView.h"
#include "charts/PropertySelector.h"
#include "charts/XyChartWindow.h"
#include "compare/ComparisonWindow.h"
#include "platform/CodePage.h"
#include "platform/DataSet.h"
#include "platform/SysUtils.h"
#include "sheet/PropertySheet.h"
#include "ui/DataFile.h"
#include "ui/ElementData.h"
#include "widgets/AnsiText.h"
#include "widgets/DBEdit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray ShippedData()
{
    QFile f(QStringLiteral(VANTREL_DATA_FILE));
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", VANTREL_DATA_FILE);
    return f.readAll();
}

QList<QByteArray> Lines(const QByteArray& data)
{
    QList<QByteArray> lines = data.split('\n');
    for (QByteArray& l : lines)
        if (l.endsWith('\r')) l.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QByteArray Joined(const QList<QByteArray>& lines)
{
    QByteArray out;
    for (const QByteArray& l : lines) out += l + "\r\n";
    return out;
}

// The shipped file with the column `name` taken out of every line.
QByteArray WithoutColumn(const QByteArray& data, const QByteArray& name)
{
    QList<QByteArray> lines = Lines(data);
    const qsizetype col = lines.first().split(';').indexOf(name);
    for (QByteArray& l : lines) {
        QList<QByteArray> cells = l.split(';');
        cells.removeAt(col);
        l = cells.join(';');
    }
    return Joined(lines);
}

QPushButton* Button(const char* symbol)
{
    return Windows().mainWindow()->centralWidget()->findChild<QPushButton*>(QString::fromLatin1(symbol) + "_b");
}

// The shipped file with one cell of iron (row 26) changed.
QByteArray WithIronCell(const QByteArray& data, const QByteArray& column, const QByteArray& value)
{
    QList<QByteArray> lines = Lines(data);
    const qsizetype col = lines.first().split(';').indexOf(column);
    QList<QByteArray> cells = lines[26].split(';');
    cells[col] = value;
    lines[26] = cells.join(';');
    return Joined(lines);
}

QByteArray Utf8(const QByteArray& windows1252)
{
    return QByteArray::fromStdString(Cp1252ToUtf8(windows1252.toStdString()));
}

QByteArray LineFeeds(const QByteArray& data)
{
    return QByteArray(data).replace("\r\n", "\n");
}

// Ends the test program with a failure, rather than letting it hang, when
// it is still alive `seconds` after being made.
class Watchdog {
public:
    Watchdog(const char* what, int seconds)
        : thread_([this, what, seconds] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!wake_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
                  std::fprintf(stderr, "FAIL!  : %s: still running after %d s, the program hangs\n", what, seconds);
                  std::fflush(stderr);
                  std::_Exit(3);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

// Runs a test in a working folder of its own, and back.
class InFolder {
public:
    InFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~InFolder() { QDir::setCurrent(previous_); }
    QString Path() const { return dir_.path(); }
    QString File() const { return QDir(dir_.path()).filePath("prop.yop"); }
    bool Write(const QByteArray& bytes) const
    {
        QFile f(File());
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    QByteArray Read() const
    {
        QFile f(File());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList Entries() const
    {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    }

private:
    QString previous_;
    QTemporaryDir dir_;
};

} // namespace

class DataFilesTest : public QObject {
    Q_OBJECT

private slots:
    void init() { Messages().clear(); }
    void cleanup() { Windows().Destroy(); }

    void damagedFileIsToldOnceAndNeverWritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        // file, unreadable, folder, fifo, link to /dev/zero, dangling link, large
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");

        const QByteArray shipped = ShippedData();
        QList<QByteArray> lines = Lines(shipped);

        QList<QByteArray> blank = lines;
        blank.insert(31, QByteArray()); // after row 30
        QTest::newRow("blank line mid-file") << Joined(blank) << "file" << QStringLiteral("30 lignes au lieu de 103");
        QTest::newRow("missing column") << WithoutColumn(shipped, "_TF") << "file"
                                        << QStringLiteral("colonne _TF absente");
        QList<QByteArray> swapped = lines;
        swapped.swapItemsAt(31, 32); // rows 31 and 32
        QTest::newRow("two rows swapped")
            << Joined(swapped) << "file" << QStringLiteral("ligne 31 : numéro atomique 32 au lieu de 31");
        QTest::newRow("102 rows") << Joined(lines.mid(0, 103)) << "file" << QStringLiteral("102 lignes au lieu de 103");
        QTest::newRow("header only") << Joined(lines.mid(0, 1)) << "file" << QStringLiteral("0 ligne au lieu de 103");
        QByteArray garbage(4096, '\0');
        QRandomGenerator random(7);
        for (char& c : garbage) c = static_cast<char>(random.bounded(256));
        QTest::newRow("binary garbage") << garbage << "file" << QStringLiteral("ce n'est pas un fichier texte");
        QTest::newRow("folder named prop.yop")
            << QByteArray() << "folder" << QStringLiteral("c'est un dossier, pas un fichier");
        QTest::newRow("no read permission")
            << shipped << "unreadable" << QStringLiteral("lecture non autorisée par les droits d'accès");
        // Two columns renamed to the same accented name: the engine refuses
        // the header, quoting the name in Windows-1252.
        QList<QByteArray> accented = lines;
        accented.first().replace("_NOM;", "Num\xE9ro;").replace("_ETAT_PHY;", "NUM\xC9RO;");
        QTest::newRow("accent in a bad header")
            << Joined(accented) << "file" << QStringLiteral("Duplicate field name 'NUMÉRO'");
        // Neither of these two ever ends: the program must not wait for them.
        QTest::newRow("named pipe") << QByteArray() << "fifo" << QStringLiteral("c'est un tube nommé (FIFO)");
        QTest::newRow("link to /dev/zero") << QByteArray() << "link to /dev/zero"
                                           << QStringLiteral("périphérique, pas un fichier ordinaire (lien "
                                                             "symbolique vers « /dev/zero »)");
        QTest::newRow("dangling link") << QByteArray() << "dangling link"
                                       << QStringLiteral("c'est un lien symbolique vers « /nonexistent/prop.yop », "
                                                         "qui n'existe pas");
        QTest::newRow("over 16 MiB") << QByteArray() << "large" << QStringLiteral("trop gros : 16,5 Mio");
        // What cannot become Windows-1252 text.
        QTest::newRow("UTF-8 beyond Windows-1252")
            << Utf8(WithIronCell(shipped, "_NOM", "Fer @ acier")).replace("Fer @ acier", "Fer \xE2\x86\x92 acier")
            << "file"
            << QStringLiteral("ligne 27 du fichier : le caractère « → » (U+2192) n'existe pas en Windows-1252");
        QTest::newRow("UTF-8 mark on Windows-1252 text")
            << "\xEF\xBB\xBF" + shipped << "file"
            << QStringLiteral("le fichier s'annonce en UTF-8 (il commence par sa marque) mais cet octet n'en est pas");
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFE_\0N\0O\0_\0A\0T\0", 14) << "file"
                                << QStringLiteral("le fichier est en UTF-16");
    }

    void damagedFileIsToldOnceAndNeverWritten()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        if (kind == "unreadable" && geteuid() == 0) QSKIP("running as root, who reads any file");

        InFolder dir;
        const QString path = dir.File();
        constexpr qint64 kLarge = 16 * 1024 * 1024 + 512 * 1024;
        if (kind == "folder") {
            QVERIFY(QDir(dir.Path()).mkdir("prop.yop"));
        } else if (kind == "fifo") {
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (kind == "link to /dev/zero") {
            QVERIFY(QFile::link("/dev/zero", path));
        } else if (kind == "dangling link") {
            QVERIFY(QFile::link("/nonexistent/prop.yop", path));
        } else if (kind == "large") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(kLarge)); // sparse: no disk used
        } else {
            QVERIFY(dir.Write(content));
            if (kind == "unreadable") QVERIFY(QFile(path).setPermissions(QFileDevice::WriteOwner));
        }

        {
            Watchdog watchdog(QTest::currentDataTag(), 60);
            CreateApplicationWindows(Windows());
        }
        Windows().mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Windows().mainWindow()));
        QCOMPARE(Messages().size(), 1);
        const QString text = Messages().first().text;
        QVERIFY2(text.contains(problem), qPrintable(text));
        QVERIFY2(text.contains("« prop.yop »"), qPrintable(text));
        QVERIFY2(text.contains(QDir::toNativeSeparators(dir.Path())), qPrintable(text));

        for (const auto& [symbol, number] : {std::pair{"Sn", "50"}, {"Zn", "30"}, {"Lr", "103"}}) {
            MoveMouse(Button(symbol));
            QCOMPARE(Child<TDBEdit>(Windows().mainWindow(), "Edit_SYMBOLE")->text(), QString(symbol));
            QCOMPARE(Child<TDBEdit>(Windows().mainWindow(), "Edit_NO_AT")->text(), QString(number));
        }

        // The table runs on its copy and has no file: a change to it and the
        // close that follows write nothing.
        Windows().mainWindow()->Table().Edit();
        Windows().mainWindow()->Table().FieldByName("_NOM").SetAsString("Changé");
        Windows().mainWindow()->Table().Post();
        Windows().mainWindow()->Table().Close();
        Windows().Destroy();
        QCOMPARE(Messages().size(), 1);
        QCOMPARE(dir.Entries(), QStringList{"prop.yop"});
        const QFileInfo after(path);
        if (kind == "file" || kind == "unreadable") {
            QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QVERIFY(dir.Read() == content);
        } else if (kind == "large") {
            QCOMPARE(after.size(), kLarge);
        } else if (kind == "link to /dev/zero") {
            QCOMPARE(after.symLinkTarget(), QString("/dev/zero"));
        } else if (kind == "dangling link") {
            QCOMPARE(after.symLinkTarget(), QString("/nonexistent/prop.yop"));
        } else if (kind == "fifo") {
            struct stat st { };
            QVERIFY(::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
        }
    }

    // Files as a Linux editor saves them: every window reads every cell as
    // the shipped file holds it, and nothing is said or written.
    void fileFromALinuxEditorIsRead_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QByteArray shipped = ShippedData();
        QTest::newRow("UTF-8") << Utf8(shipped);
        QTest::newRow("UTF-8 with its mark") << "\xEF\xBB\xBF" + Utf8(shipped);
        QTest::newRow("line feeds") << LineFeeds(shipped);
        QTest::newRow("UTF-8 with its mark and line feeds") << "\xEF\xBB\xBF" + LineFeeds(Utf8(shipped));
    }

    void fileFromALinuxEditorIsRead()
    {
        QFETCH(QByteArray, content);
        InFolder dir;
        QVERIFY(dir.Write(content));
        CreateApplicationWindows(Windows());
        QVERIFY2(Messages().isEmpty(), qPrintable(Messages().value(0).text));

        const QList<QByteArray> lines = Lines(ShippedData());
        // The file's 55 columns; the sheet's and the comparison's tables
        // carry the family and the block after them.
        const std::pair<TTextTable*, int> tables[] = {{&Windows().mainWindow()->Table(), 55},
                                                      {&Windows().propertySheet()->Table(), 57},
                                                      {&Windows().comparisonWindow()->Table(), 57}};
        for (const auto& [table, columns] : tables) {
            QCOMPARE(table->RecordCount(), 103);
            const TStrGrid& grid = table->Grid();
            QCOMPARE(grid.ColCount(), columns);
            for (int r = 0; r < 103; ++r) {
                const QList<QByteArray> cells = lines[r + 1].split(';');
                for (int c = 0; c < 55; ++c)
                    QVERIFY2(QByteArrayView(grid.Cell(c, r).data(), qsizetype(grid.Cell(c, r).size())) == cells[c],
                             qPrintable(QStringLiteral("row %1, column %2: %3")
                                            .arg(r + 1)
                                            .arg(c)
                                            .arg(AnsiToQString(grid.Cell(c, r)))));
            }
        }
        Windows().mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Windows().mainWindow()));
        MoveMouse(Button("H"));
        QCOMPARE(Child<TDBEdit>(Windows().mainWindow(), "Edit_NOM")->text(), QString("Hydrogène"));
        Windows().Destroy();
        QVERIFY(dir.Read() == content);
    }

    // The rows kept and the rows counted as ignored follow the engine's line
    // rules: CR or CR LF ends a line, an empty line or a Ctrl-Z ends the
    // table. Here with 2 rows wanted.
    void rowsKeptAndIgnored_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<int>("ignored");
        QTest::newRow("CR LF") << QByteArray("h\r\n1\r\n2\r\n3\r\n4\r\n") << QByteArray("h\r\n1\r\n2\r\n") << 2;
        QTest::newRow("CR alone") << QByteArray("h\r1\r2\r3") << QByteArray("h\r1\r2\r") << 1;
        QTest::newRow("no more rows") << QByteArray("h\r\n1\r\n2") << QByteArray("h\r\n1\r\n2") << 0;
        QTest::newRow("fewer rows") << QByteArray("h\r\n1\r\n") << QByteArray("h\r\n1\r\n") << 0;
        QTest::newRow("empty line ends the table")
            << QByteArray("h\r\n1\r\n2\r\n\r\n3\r\n") << QByteArray("h\r\n1\r\n2\r\n") << 0;
        QTest::newRow("Ctrl-Z inside a row") << QByteArray("h\r\n1\r\n2\r\n3\x1A"
                                                           "4\r\n")
                                             << QByteArray("h\r\n1\r\n2\r\n") << 1;
        QTest::newRow("Ctrl-Z among the rows kept")
            << QByteArray("h\r\n1\x1A\r\n2\r\n3\r\n") << QByteArray("h\r\n1\x1A\r\n2\r\n3\r\n") << 0;
    }
    void rowsKeptAndIgnored()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, kept);
        QFETCH(int, ignored);
        QCOMPARE(KeepFirstRows(text, 2), ignored);
        QCOMPARE(text, kept);
    }

    // A line feed alone becomes CR LF wherever it stands; a CR LF, a CR
    // alone and the rest of the text stay as they are.
    void lineFeedsBecomeCrLf_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("normalised");
        QTest::newRow("line feeds") << QByteArray("h;i\n1;2\n") << QByteArray("h;i\r\n1;2\r\n");
        QTest::newRow("mixed") << QByteArray("h\r\n1\n2\r\n3") << QByteArray("h\r\n1\r\n2\r\n3");
        QTest::newRow("first byte, doubled") << QByteArray("\nh\r\n\n\n") << QByteArray("\r\nh\r\n\r\n\r\n");
        QTest::newRow("CR LF only") << QByteArray("h\r\n1\r\n") << QByteArray("h\r\n1\r\n");
        QTest::newRow("CR alone") << QByteArray("h\r1\r") << QByteArray("h\r1\r");
        QTest::newRow("Windows-1252 kept") << QByteArray("Hydrog\xE8ne\n") << QByteArray("Hydrog\xE8ne\r\n");
        QTest::newRow("UTF-8 converted") << QByteArray("Hydrog\xC3\xA8ne\n1") << QByteArray("Hydrog\xE8ne\r\n1");
    }
    void lineFeedsBecomeCrLf()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, normalised);
        const TDataText result = NormaliseDataText(text);
        QVERIFY(result.problem.isEmpty());
        QCOMPARE(result.bytes, normalised);
    }

    // Rows past the 103 elements are not read, and the user is told so once.
    void rowsPastTheElementsAreIgnoredWithANote()
    {
        InFolder dir;
        QList<QByteArray> lines = Lines(ShippedData());
        for (int i = 0; i < 7; ++i) lines.append(lines.last()); // 110 rows
        const QByteArray content = Joined(lines);
        QVERIFY(dir.Write(content));
        CreateApplicationWindows(Windows());
        QCOMPARE(Messages().size(), 1);
        const QString text = Messages().first().text;
        QVERIFY2(text.contains("« prop.yop » du dossier « " + QDir::toNativeSeparators(dir.Path()) +
                               " » a 7 lignes de plus après les 103 éléments"),
                 qPrintable(text));
        QVERIFY2(text.contains("Vantrel lit les 103 premières lignes et ignore les suivantes."), qPrintable(text));
        QCOMPARE(Windows().mainWindow()->Table().RecordCount(), 103);
        QCOMPARE(Windows().comparisonWindow()->Table().RecordCount(), 103);
        Windows().Destroy();
        QCOMPARE(Messages().size(), 1);
        QVERIFY(dir.Read() == content);
    }

    // The first frame shows no element data: the program reads the file
    // right after it, tells the user once of what it found, over the window
    // now on the screen, and a hover before that reads it first.
    void dataIsReadRightAfterTheFirstFrame()
    {
        InFolder dir;
        QList<QByteArray> lines = Lines(ShippedData());
        lines.append(lines.last()); // 104 rows: one note
        QVERIFY(dir.Write(Joined(lines)));
        bool readBeforeTheLoop = true, shownWhenTold = false;
        int told = -1;
        QTimer::singleShot(0, [&] {
            MainWindow* main = Windows().mainWindow();
            readBeforeTheLoop = main->HasElementData();
            QTimer* poll = new QTimer(main);
            poll->callOnTimeout([&, main, poll] {
                if (Messages().size() == 1 && told < 0) {
                    told = 1;
                    shownWhenTold = main->isVisible();
                }
                if (Windows().propertySelector()) {
                    poll->stop();
                    main->close();
                }
            });
            poll->start(0);
        });
        QTimer::singleShot(20000, [] { QCoreApplication::exit(3); });
        QCOMPARE(RunApplication(Windows()), 0);
        QVERIFY(!readBeforeTheLoop);
        QCOMPARE(told, 1);
        QVERIFY(shownWhenTold);
        QCOMPARE(Messages().size(), 1);
        QVERIFY2(Messages().first().text.contains("1 ligne de plus"), qPrintable(Messages().first().text));
        Messages().clear();

        // A hover before the data is read reads it, and shows it.
        Windows().CreateMainWindow(&TElementData::Load);
        MainWindow* main = Windows().mainWindow();
        QVERIFY(!main->HasElementData());
        main->ElementMouseMove(26);
        QVERIFY(main->HasElementData());
        QCOMPARE(Child<QLineEdit>(main, "Edit_NOM")->text(), QString("Fer"));
        QCOMPARE(Messages().size(), 1);
        Messages().clear();
        Windows().Destroy();
    }

    // A program that can read no data at all (its stored copy damaged too)
    // ends: before the event loop runs, the caller hears of it; once the
    // loop runs, the user is told once and the loop ends with code 1, the
    // windows showing no element meanwhile.
    void programThatCannotReadAnyDataEnds()
    {
        int reads = 0;
        Windows().CreateMainWindow([&reads]() -> TElementData {
            ++reads;
            throw EFilerError("The stored element table :/stored/prop_table.vts is damaged");
        });
        MainWindow* main = Windows().mainWindow();
        QVERIFY_THROWS_EXCEPTION(EFilerError, main->LoadElementData());
        QVERIFY(!main->HasElementData());
        QVERIFY(Messages().isEmpty());

        // The application's own loop, as the program runs it.
        QTimer::singleShot(0, main, [main] { main->LoadElementData(); });
        QTimer::singleShot(20000, main, [] { QCoreApplication::exit(3); });
        QCOMPARE(QCoreApplication::exec(), 1);
        QCOMPARE(reads, 2);
        QCOMPARE(Messages().size(), 1);
        QCOMPARE(Messages().first().icon, QMessageBox::Critical);
        QVERIFY2(Messages().first().text.contains("damaged"), qPrintable(Messages().first().text));
        Messages().clear();
        // Read once only, and nothing shows an element.
        QCOMPARE(main->Table().RecordCount(), 0);
        main->ElementMouseMove(26);
        QCOMPARE(reads, 2);
        QVERIFY(Messages().isEmpty());
        Windows().Destroy();
    }

    // Started without a data file, the windows show the stored copy; a file
    // added while the program runs is not read by a chart opened afterwards:
    // the chart shows what the table shows.
    void chartAfterAFileIsAddedShowsWhatTheTableShows()
    {
        InFolder dir;
        CreateApplicationWindows(Windows());
        QCOMPARE(Messages().size(), 1); // no file: the stored copy
        QVERIFY(dir.Write(WithIronCell(WithIronCell(ShippedData(), "_TF", "9999,00"), "_NOM", "Fer du fichier")));
        Windows().mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Windows().mainWindow()));

        QString name, melting;
        QList<double> ys;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto* chart = qobject_cast<XyChartWindow*>(QApplication::activeModalWidget());
            if (!chart || !chart->isVisible()) return;
            TTextTable& table = chart->ElementTable();
            table.First();
            table.MoveBy(25);
            name = AnsiToQString(table.FieldByName("_NOM").AsString());
            melting = AnsiToQString(table.FieldByName("_TF").AsString());
            for (const TChartPoint& p : chart->findChild<TChartView*>("DBChart1")->Points()) ys << p.y;
            chart->close();
        });
        watcher.start(10);
        DialogScript script(Windows().propertySelector());
        const auto confirm = [](int entry) {
            return [entry](QDialog*) {
                Child<QListWidget>(Windows().propertySelector(), "ListBox2")->setCurrentRow(entry);
                QTest::mouseClick(Child<QPushButton>(Windows().propertySelector(), "Button2"), Qt::LeftButton);
            };
        };
        script.Then(confirm(0)).Then(confirm(3)); // N° At, T fus
        Child<QAction>(Windows().mainWindow(), "GraphXY1")->trigger();
        QCOMPARE(name, QString("Fer"));
        QCOMPARE(melting, QString("1810,00"));
        QVERIFY(!ys.isEmpty() && ys.contains(1810.0) && !ys.contains(9999.0));
        MoveMouse(Button("Fe"));
        QCOMPARE(Child<TDBEdit>(Windows().mainWindow(), "Edit_NOM")->text(), name);
        QCOMPARE(Messages().size(), 1);
    }
};

VANTREL_TEST_MAIN(DataFilesTest)
#include "tst_datafiles.moc"
