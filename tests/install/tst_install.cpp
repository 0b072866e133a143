// SPDX-License-Identifier: GPL-3.0-or-later
// The installed program: `cmake --install` into a temporary prefix gives a
// tree that holds every file a desktop needs, and the program started from
// it, in a folder of its own, finds its data where a user expects it. The
// program runs as installed; a probe loaded into it (probe.cpp) reports
// what it shows.
#include "app/version.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run RunProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
               const QProcessEnvironment& environment)
{
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run run;
    if (!process.waitForStarted(10000)) {
        run.err = process.errorString();
        return run;
    }
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("still running after 60 s");
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ShippedData()
{
    return ReadFile(QStringLiteral(VANTREL_DATA_FILE));
}

// The shipped data with iron's name (row 26, column _NOM) changed, so that
// the hovered name tells which file the program read.
QByteArray WithIronNamed(const QByteArray& name)
{
    QList<QByteArray> lines = ShippedData().split('\n');
    QList<QByteArray> cells = lines[26].split(';');
    if (cells.value(1) != "Fe" || cells.value(2) != "Fer") qFatal("row 26 of the data is not iron");
    cells[2] = name;
    lines[26] = cells.join(';');
    return lines.join('\n');
}

// The header line alone: a file that is no element table.
QByteArray HeaderOnly()
{
    return ShippedData().split('\n').first() + '\n';
}

} // namespace

class InstallTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir root_;
    QString prefix_;

    QString Installed(const QString& relative) const { return QDir(prefix_).filePath(relative); }

    QProcessEnvironment CleanEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LD_PRELOAD", "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_DATA_HOME",
                                 "XDG_DATA_DIRS", "VANTREL_PROBE_REPORT"})
            env.remove(QString::fromLatin1(name));
        // The user's settings of the tester are not read.
        env.insert("XDG_CONFIG_HOME", QDir(root_.path()).filePath(QStringLiteral("config")));
        return env;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(root_.isValid());
        prefix_ = QDir(root_.path()).filePath(QStringLiteral("prefix"));
        const Run install = RunProgram(
            QStringLiteral(VANTREL_CMAKE_COMMAND),
            {QStringLiteral("--install"), QStringLiteral(VANTREL_BUILD_DIR), QStringLiteral("--prefix"), prefix_},
            root_.path(), QProcessEnvironment::systemEnvironment());
        QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));
    }

    void treeHoldsTheDesktopFiles()
    {
        const QString id = QString::fromLatin1(kVantrelAppId);
        QVERIFY(QFileInfo(Installed("bin/vantrel")).isExecutable());
        QCOMPARE(ReadFile(Installed("share/vantrel/prop.yop")), ShippedData());
        for (const QString& file :
             {"share/applications/" + id + ".desktop", "share/metainfo/" + id + ".metainfo.xml",
              "share/icons/hicolor/scalable/apps/" + id + ".svg", QStringLiteral("share/man/man1/vantrel.1.gz"),
              QStringLiteral("share/doc/vantrel/README.md"), QStringLiteral("share/doc/vantrel/data/README.md"),
              QStringLiteral("share/doc/vantrel/copyright")})
            QVERIFY2(QFileInfo(Installed(file)).size() > 0, qPrintable(file));
        // Each PNG stands in the folder of its size, at that size.
        for (int size : {48, 64, 128, 256}) {
            const QString png = Installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(id));
            QImageReader reader(png);
            QCOMPARE(reader.format(), QByteArray("png"));
            QCOMPARE(reader.size(), QSize(size, size));
        }
        // The entry names the installed program and the installed icon.
        const QByteArray entry = ReadFile(Installed("share/applications/" + id + ".desktop"));
        QVERIFY(entry.contains("\nExec=vantrel\n"));
        QVERIFY(entry.contains("\nIcon=" + id.toLatin1() + "\n"));
        // The metadata names the release of this version.
        QVERIFY(ReadFile(Installed("share/metainfo/" + id + ".metainfo.xml"))
                    .contains("<release version=\"" VANTREL_PROJECT_VERSION "\""));
    }

    // The package's documents: the data's licence notice ships; the guide
    // is the user's, in French, and names only files that are installed.
    void documentsForTheUser()
    {
        const QString copyright = QString::fromUtf8(ReadFile(Installed("share/doc/vantrel/copyright")));
        for (const char* text : {"Files: data/prop.yop", "2015 Lukasz Mentel", "License: MIT",
                                 "Permission is hereby granted, free of charge", "THE SOFTWARE IS PROVIDED \"AS IS\"",
                                 "License: GPL-3.0-or-later"})
            QVERIFY2(copyright.contains(QString::fromUtf8(text)), text);
        QVERIFY(!copyright.contains(QStringLiteral("@VANTREL")));

        const QString guide = QString::fromUtf8(ReadFile(Installed("share/doc/vantrel/README.md")));
        QVERIFY(guide.contains(QStringLiteral("Travailler sur ses propres données")));
        QVERIFY(guide.contains(QStringLiteral("prop.yop")));
        // No link into the sources: every picture it shows is installed
        // beside it, and every /usr/share/doc/vantrel/ path it names is
        // installed.
        const QRegularExpression link(QStringLiteral("\\]\\(([^)]*)\\)"));
        int pictures = 0;
        for (auto it = link.globalMatch(guide); it.hasNext(); ++pictures) {
            const QString target = it.next().captured(1);
            QVERIFY2(target.startsWith(QStringLiteral("captures/")) && !target.contains(QStringLiteral("..")),
                     qPrintable(target));
            QImageReader picture(Installed("share/doc/vantrel/" + target));
            QVERIFY2(picture.canRead(), qPrintable(target));
        }
        QVERIFY(pictures > 0);
        const QRegularExpression docPath(QStringLiteral("/usr/share/doc/vantrel/([\\w./-]+\\w)"));
        for (auto it = docPath.globalMatch(guide); it.hasNext();) {
            const QString file = it.next().captured(1);
            QVERIFY2(QFileInfo::exists(Installed("share/doc/vantrel/" + file)), qPrintable(file));
        }
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");     // what stdout must contain
        QTest::addColumn<bool>("outIsWhole"); // ... or be
        QTest::addColumn<QString>("err");     // what stderr must contain

        const QString version = QStringLiteral("vantrel " VANTREL_PROJECT_VERSION "\n");
        QTest::newRow("--version") << QStringList{"--version"} << 0 << version << true << QString();
        QTest::newRow("-v") << QStringList{"-v"} << 0 << version << true << QString();
        QTest::newRow("--help") << QStringList{"--help"} << 0
                                << QStringLiteral("Affiche la version de Vantrel et quitte.") << false << QString();
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << QString() << false
                                        << QStringLiteral("Essayez « vantrel --help »");
        QTest::newRow("stray argument") << QStringList{"fer"} << 2 << QString() << false
                                        << QStringLiteral("argument inattendu « fer »");
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(bool, outIsWhole);
        QFETCH(QString, err);
        // No display at all: these never reach the windowing system.
        const Run run = RunProgram(Installed("bin/vantrel"), arguments, root_.path(), CleanEnvironment());
        QVERIFY2(run.exitCode == exitCode, qPrintable(QString::number(run.exitCode) + run.out + run.err));
        if (outIsWhole) QCOMPARE(run.out, out);
        QVERIFY2(run.out.contains(out), qPrintable(run.out));
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
    }

    void findsItsData_data()
    {
        // Where the data lies. A null content: no file there. The program is
        // the installed one, or a copy of it in a tree of its own (with
        // share/vantrel/prop.yop beside it when `beside` is not null).
        // XDG_DATA_HOME is xdg-home, XDG_DATA_DIRS xdg.
        QTest::addColumn<bool>("installedProgram");
        QTest::addColumn<QByteArray>("inWorkingFolder");
        QTest::addColumn<QByteArray>("inXdgHome");
        QTest::addColumn<QByteArray>("beside");
        QTest::addColumn<QByteArray>("inXdg");
        QTest::addColumn<QString>("ironName");    // the hovered name
        QTest::addColumn<QStringList>("message"); // what the one message holds, in this order; empty: no message

        const QByteArray none;
        QTest::newRow("installed tree, unrelated folder")
            << true << none << none << none << none << QStringLiteral("Fer") << QStringList();
        QTest::newRow("working folder first")
            << true << WithIronNamed("Fer (dossier)") << WithIronNamed("Fer (XDG home)") << none << none
            << QStringLiteral("Fer (dossier)") << QStringList();
        QTest::newRow("installed tree: the user's data folder first")
            << true << none << WithIronNamed("Fer (XDG home)") << none << none << QStringLiteral("Fer (XDG home)")
            << QStringList();
        QTest::newRow("the user's data folder before the program's and XDG_DATA_DIRS")
            << false << none << WithIronNamed("Fer (XDG home)") << WithIronNamed("Fer (a cote)")
            << WithIronNamed("Fer (XDG)") << QStringLiteral("Fer (XDG home)") << QStringList();
        QTest::newRow("beside the program before XDG_DATA_DIRS")
            << false << none << none << WithIronNamed("Fer (a cote)") << WithIronNamed("Fer (XDG)")
            << QStringLiteral("Fer (a cote)") << QStringList();
        QTest::newRow("XDG data folder") << false << none << none << none << WithIronNamed("Fer (XDG)")
                                         << QStringLiteral("Fer (XDG)") << QStringList();
        QTest::newRow("nowhere: stored copy, every folder named in order")
            << false << none << none << none << none << QStringLiteral("Fer")
            << QStringList{"« prop.yop » est introuvable", "« {work} » (dossier de travail)", "« {xdg-home}/vantrel »",
                           "« {beside} »", "« {xdg}/vantrel »"};
        QTest::newRow("damaged installed copy: stored copy")
            << false << none << none << HeaderOnly() << WithIronNamed("Fer (XDG)") << QStringLiteral("Fer")
            << QStringList{"ne peut pas être lu dans le dossier « {beside} »", "Il n'était pas dans",
                           "« {work} » (dossier de travail)", "« {xdg-home}/vantrel »", "0 ligne au lieu de 103"};
    }

    void findsItsData()
    {
        QFETCH(bool, installedProgram);
        QFETCH(QByteArray, inWorkingFolder);
        QFETCH(QByteArray, inXdgHome);
        QFETCH(QByteArray, beside);
        QFETCH(QByteArray, inXdg);
        QFETCH(QString, ironName);
        QFETCH(QStringList, message);

        QTemporaryDir dir;
        const QDir base(dir.path());
        const QString work = base.filePath("work"), xdg = base.filePath("xdg"), xdgHome = base.filePath("xdg-home");
        QVERIFY(base.mkpath("work") && base.mkpath("xdg") && base.mkpath("xdg-home"));
        if (!inWorkingFolder.isNull()) QVERIFY(WriteFile(work + "/prop.yop", inWorkingFolder));
        if (!inXdgHome.isNull()) QVERIFY(WriteFile(xdgHome + "/vantrel/prop.yop", inXdgHome));
        if (!inXdg.isNull()) QVERIFY(WriteFile(xdg + "/vantrel/prop.yop", inXdg));
        QString program = Installed("bin/vantrel");
        const QString besideFolder =
            installedProgram ? Installed("share/vantrel") : base.filePath("tree/share/vantrel");
        if (!installedProgram) {
            QVERIFY(base.mkpath("tree/bin"));
            program = base.filePath("tree/bin/vantrel");
            QVERIFY(QFile::copy(Installed("bin/vantrel"), program));
            if (!beside.isNull()) QVERIFY(WriteFile(besideFolder + "/prop.yop", beside));
        }
        const QByteArray besideBefore = ReadFile(besideFolder + "/prop.yop");

        QProcessEnvironment env = CleanEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_DATA_HOME", xdgHome);
        env.insert("XDG_DATA_DIRS", xdg);
        env.insert("LD_PRELOAD", VANTREL_PROBE);
        const QString reportFile = base.filePath("report.txt");
        env.insert("VANTREL_PROBE_REPORT", reportFile);
        const Run run = RunProgram(program, {}, work, env);
        const QStringList report = QString::fromUtf8(ReadFile(reportFile)).split('\n', Qt::SkipEmptyParts);
        QVERIFY2(run.exitCode == 0 && report.contains("done"),
                 qPrintable(QString::number(run.exitCode) + run.err + "\n" + report.join('\n')));

        const QStringList messages = report.filter(QRegularExpression("^message: "));
        if (message.isEmpty()) {
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        } else {
            QCOMPARE(messages.size(), 1);
            qsizetype from = 0;
            for (QString part : message) {
                part.replace("{work}", work).replace("{beside}", besideFolder);
                part.replace("{xdg-home}", xdgHome).replace("{xdg}", xdg);
                const qsizetype at = messages.first().indexOf(part, from);
                QVERIFY2(at >= 0, qPrintable(part + "\n" + messages.first()));
                from = at + part.size();
            }
        }
        QVERIFY2(report.contains("symbol: Fe"), qPrintable(report.join('\n')));
        QVERIFY2(report.contains("name: " + ironName), qPrintable(report.join('\n')));
        // The program's icon, in the sizes title bars show, on every window,
        // message boxes too.
        QVERIFY2(!report.contains("message without icon"), qPrintable(report.join('\n')));
        QVERIFY2(report.contains("icon sizes: 48 64"), qPrintable(report.join('\n')));
        QVERIFY2(report.contains("iconless windows: 0"), qPrintable(report.join('\n')));
        // Finding the data moved nothing: file dialogs still start where the
        // user started the program, not in a read-only data folder.
        QVERIFY2(report.contains("working folder: " + work), qPrintable(report.join('\n')));

        // Nothing was written: not in the working folder, not to the data.
        const QStringList expected = inWorkingFolder.isNull() ? QStringList() : QStringList{"prop.yop"};
        QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), expected);
        if (!inWorkingFolder.isNull()) QCOMPARE(ReadFile(work + "/prop.yop"), inWorkingFolder);
        QCOMPARE(ReadFile(besideFolder + "/prop.yop"), besideBefore);
    }
};

QTEST_GUILESS_MAIN(InstallTest)
#include "tst_install.moc"
