// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged data files, through the whole application: each one is told once,
// naming the problem, the windows run on their stored copy and show the
// right elements, and the user's file is never written.
#include "testsupport.h"

#include "app/startup.h"
#include "app/tabper.h"
#include "platform/DataSet.h"
#include "platform/qt/DBEdit.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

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
    return Form1->centralWidget()->findChild<QPushButton*>(QString::fromLatin1(symbol) + "_b");
}

} // namespace

class DataFilesTest : public QObject {
    Q_OBJECT

private slots:
    void init() { Messages().clear(); }

    void damagedFileIsToldOnceAndNeverWritten_data()
    {
        QTest::addColumn<QByteArray>("content");      // empty with isFolder: a folder
        QTest::addColumn<bool>("isFolder");
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QString>("problem");

        const QByteArray shipped = ShippedData();
        QList<QByteArray> lines = Lines(shipped);

        QList<QByteArray> blank = lines;
        blank.insert(31, QByteArray());   // after row 30
        QTest::newRow("blank line mid-file") << Joined(blank) << false << false
                                             << QStringLiteral("30 lignes au lieu de 103");
        QTest::newRow("missing column") << WithoutColumn(shipped, "_TF") << false << false
                                        << QStringLiteral("colonne _TF absente");
        QList<QByteArray> swapped = lines;
        swapped.swapItemsAt(31, 32);      // rows 31 and 32
        QTest::newRow("two rows swapped") << Joined(swapped) << false << false
                                          << QStringLiteral("ligne 31 : numéro atomique 32 au lieu de 31");
        QTest::newRow("102 rows") << Joined(lines.mid(0, 103)) << false << false
                                  << QStringLiteral("102 lignes au lieu de 103");
        QTest::newRow("header only") << Joined(lines.mid(0, 1)) << false << false
                                     << QStringLiteral("0 ligne au lieu de 103");
        QByteArray garbage(4096, '\0');
        QRandomGenerator random(7);
        for (char& c : garbage) c = static_cast<char>(random.bounded(256));
        QTest::newRow("binary garbage") << garbage << false << false << QStringLiteral("absentes");
        QTest::newRow("folder named prop.yop") << QByteArray() << true << false
                                               << QStringLiteral("Cannot open file");
        QTest::newRow("no read permission") << shipped << false << true << QStringLiteral("Permission denied");
        // Two columns renamed to the same accented name: the engine refuses
        // the header, quoting the name in Windows-1252.
        QList<QByteArray> accented = lines;
        accented.first().replace("_NOM;", "Num\xE9ro;").replace("_ETAT_PHY;", "NUM\xC9RO;");
        QTest::newRow("accent in a bad header") << Joined(accented) << false << false
                                                << QStringLiteral("Duplicate field name 'NUMÉRO'");
    }

    void damagedFileIsToldOnceAndNeverWritten()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, isFolder);
        QFETCH(bool, unreadable);
        QFETCH(QString, problem);
        if (unreadable && geteuid() == 0) QSKIP("running as root, who reads any file");

        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        const QString path = QDir(dir.path()).filePath("prop.yop");
        if (isFolder) {
            QVERIFY(QDir(dir.path()).mkdir("prop.yop"));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
            f.close();
            if (unreadable) QVERIFY(f.setPermissions(QFileDevice::WriteOwner));
        }

        CreateApplicationWindows();
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QCOMPARE(Messages().size(), 1);
        const QString text = Messages().first().text;
        QVERIFY2(text.contains(problem), qPrintable(text));
        QVERIFY2(text.contains("« prop.yop »"), qPrintable(text));
        QVERIFY2(text.contains(QDir::toNativeSeparators(dir.path())), qPrintable(text));

        for (const auto& [symbol, number] : {std::pair{"Sn", "50"}, {"Zn", "30"}, {"Lr", "103"}}) {
            MoveMouse(Button(symbol));
            QCOMPARE(Form1->Edit_SYMBOLE->text(), QString(symbol));
            QCOMPARE(Form1->Edit_NO_AT->text(), QString(number));
        }

        // The table runs on its copy and has no file: a change to it and the
        // close that follows write nothing.
        Form1->Table1.Edit();
        Form1->Table1.FieldByName("_NOM").SetAsString("Changé");
        Form1->Table1.Post();
        Form1->Table1.Close();
        DestroyApplicationWindows();
        QCOMPARE(Messages().size(), 1);
        if (!isFolder) {
            QFile f(path);
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.readAll() == content);
        }
        QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot) == QStringList{"prop.yop"});
        QDir::setCurrent(previous);
    }

    void tableWithExtraRowsIsAccepted()
    {
        // Rows past the 103 elements are allowed: the windows read the first 103.
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QList<QByteArray> lines = Lines(ShippedData());
        lines.append(lines.last());
        QFile f(QDir(dir.path()).filePath("prop.yop"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Joined(lines));
        f.close();
        CreateApplicationWindows();
        QVERIFY(Messages().isEmpty());
        QCOMPARE(Form1->Table1.RecordCount(), 104);
        DestroyApplicationWindows();
        QDir::setCurrent(previous);
    }
};

VANTREL_TEST_MAIN(DataFilesTest)
#include "tst_datafiles.moc"
