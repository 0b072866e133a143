// SPDX-License-Identifier: GPL-3.0-or-later
// The real program through one whole session: `vantrel` started offscreen in
// a folder of its own, with a probe loaded into it (session_probe.cpp) that
// opens every window and every chart page, saves a picture of each type
// from each page and the comparison table as CSV, then chooses "Exit". In a
// sanitizer build folder (`make test-san`) the program runs under
// AddressSanitizer and UndefinedBehaviorSanitizer, and any finding of
// theirs fails the test. Then the start alone, as the desktop entry starts
// the program (no argument), with the settings a user may have: the saved
// display size applies, and a settings file that is no file of settings
// neither holds the start nor is read, and is told once.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a file of type `extension` starts with (or, for text, holds), read
// from the bytes alone.
QString KindProblem(const QString& extension, const QByteArray& bytes)
{
    if (bytes.isEmpty()) return QStringLiteral("empty");
    auto le32 = [&](int at) {
        return bytes.size() < at + 4 ? 0u
                                     : quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 |
                                           quint32(quint8(bytes[at + 2])) << 16 | quint32(quint8(bytes[at + 3])) << 24;
    };
    bool ok = false;
    if (extension == "bmp")
        ok = bytes.startsWith("BM");
    else if (extension == "wmf")
        ok = le32(0) == 0x9AC6CDD7u; // placeable metafile key
    else if (extension == "emf")
        ok = le32(0) == 1 && bytes.mid(40, 4) == " EMF";
    else if (extension == "png")
        ok = bytes.startsWith("\x89PNG\r\n\x1a\n");
    else if (extension == "svg")
        ok = bytes.contains("<svg") && bytes.trimmed().endsWith("</svg>");
    else if (extension == "pdf")
        ok = bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
    else if (extension == "csv")
        ok = bytes.contains("Fe") && bytes.contains("Lr");
    return ok ? QString() : QStringLiteral("not a %1 file").arg(extension);
}

struct Started {
    QStringList report;
    QString seen; // the report and the end of stderr, to tell why
    bool ended = false;
};

// Starts the program with no argument in a folder of its own, the settings
// folder `config` and a screen of 1920 x 1080, and lets the probe watch the
// start only.
Started StartProgram(const QString& base, const QString& config)
{
    Started started;
    QDir(base).mkpath("work");
    const QString work = QDir(base).filePath("work");
    QFile::copy(QStringLiteral(VANTREL_DATA_FILE), work + "/prop.yop");
    QFile screen(QDir(base).filePath("screen.json"));
    if (!screen.open(QIODevice::WriteOnly)) return started;
    screen.write(R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": 1920, "height": 1080,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    screen.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR"}) env.remove(QString::fromLatin1(name));
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.fileName());
    env.insert("LD_PRELOAD", VANTREL_SESSION_PROBE);
    env.insert("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=1");
    env.insert("VANTREL_SESSION_STEPS", "start");
    const QString reportFile = QDir(base).filePath("report.txt");
    env.insert("VANTREL_SESSION_REPORT", reportFile);
    env.insert("XDG_CONFIG_HOME", config);

    QProcess program;
    program.setWorkingDirectory(work);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VANTREL_PROGRAM), {});
    if (!program.waitForStarted(10000)) return started;
    started.ended = program.waitForFinished(120000);
    if (!started.ended) {
        program.kill();
        program.waitForFinished();
    }
    started.report = QString::fromUtf8(ReadFile(reportFile)).split('\n', Qt::SkipEmptyParts);
    started.seen =
        started.report.join('\n') + "\n--- stderr:\n" + QString::fromUtf8(program.readAllStandardError()).right(4000);
    started.ended = started.ended && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
    return started;
}

} // namespace

class SessionTest : public QObject {
    Q_OBJECT

private slots:
    void wholeSessionUnderTheProgram()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QDir base(dir.path());
        QVERIFY(base.mkpath("work") && base.mkpath("out"));
        const QString work = base.filePath("work"), out = base.filePath("out");
        const QByteArray data = ReadFile(QStringLiteral(VANTREL_DATA_FILE));
        QVERIFY(!data.isEmpty());
        QFile copy(work + "/prop.yop");
        QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(data) == data.size());
        copy.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) env.remove(QString::fromLatin1(name));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LD_PRELOAD", VANTREL_SESSION_PROBE);
        // The probe comes before the sanitizer runtime in the list of
        // libraries: the runtime is told not to refuse that order.
        env.insert("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=1");
        env.insert("UBSAN_OPTIONS", "print_stacktrace=1");
        const QString reportFile = base.filePath("report.txt");
        env.insert("VANTREL_SESSION_REPORT", reportFile);
        env.insert("VANTREL_SESSION_OUT", out);
        // The settings the session writes (the heat map chosen) stay in its
        // own folder.
        env.insert("XDG_CONFIG_HOME", base.filePath("config"));

        QProcess program;
        program.setWorkingDirectory(work);
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(VANTREL_PROGRAM), {});
        QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
        if (!program.waitForFinished(400000)) {
            program.kill();
            program.waitForFinished();
            QFAIL("the session did not end within 400 s");
        }
        const QString err = QString::fromUtf8(program.readAllStandardError());
        const QStringList report = QString::fromUtf8(ReadFile(reportFile)).split('\n', Qt::SkipEmptyParts);
        const QString seen = report.join('\n') + "\n--- stderr:\n" + err.right(6000);

        // No sanitizer finding, then a normal end.
        for (const char* finding : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
            QVERIFY2(!err.contains(QLatin1String(finding)), qPrintable(seen));
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                 qPrintable(QStringLiteral("exit code %1\n").arg(program.exitCode()) + seen));
        QVERIFY2(report.contains("done"), qPrintable(seen));
        QVERIFY2(report.filter(QRegularExpression("^(message|stuck): ")).isEmpty(), qPrintable(seen));

        // Every file asked for: 3 XY pages and 2 L/C pages in 6 types, and
        // the table; each of its kind.
        const QStringList saved = report.filter(QRegularExpression("^saved: ")).replaceInStrings("saved: ", "");
        QCOMPARE(saved.size(), 5 * 6 + 1);
        for (const QString& file : saved) {
            const QString problem = KindProblem(QFileInfo(file).suffix(), ReadFile(file));
            QVERIFY2(problem.isEmpty(), qPrintable(file + ": " + problem));
        }
        QCOMPARE(QDir(out).entryList(QDir::Files).size(), saved.size());
        // Nothing else written: the working folder holds its data file, as it was.
        QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"prop.yop"});
        QCOMPARE(ReadFile(work + "/prop.yop"), data);
    }


    void startWithTheUsersSettings_data()
    {
        QTest::addColumn<QString>("settings"); // what stands at the settings file's place
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("said"); // what the one message says; empty: no message
        QTest::newRow("display size saved from the menu") << "size 125" << 1.25 << QString();
        QTest::newRow("a named pipe") << "fifo" << 1.0 << "tube nommé";
        QTest::newRow("a 300 MB file") << "large" << 1.0 << "trop gros";
    }
    void startWithTheUsersSettings()
    {
        QFETCH(QString, settings);
        QFETCH(double, scale);
        QFETCH(QString, said);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString config = QDir(dir.path()).filePath("config");
        QVERIFY(QDir().mkpath(config + "/vantrel"));
        const QByteArray path = QFile::encodeName(config + "/vantrel/vantrel.conf");
        if (settings == "fifo") {
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        } else {
            QFile file(QString::fromLocal8Bit(path));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[affichage]\ntaille=125\n");
            // Sparse: it takes next to no room on the disk.
            if (settings == "large") QVERIFY(file.resize(300LL * 1024 * 1024));
        }

        const Started started = StartProgram(dir.path(), config);
        QVERIFY2(started.ended, qPrintable(started.seen));
        QVERIFY2(started.report.contains("done"), qPrintable(started.seen));
        QVERIFY2(started.report.contains(QStringLiteral("scale: %1").arg(scale)), qPrintable(started.seen));
        const QStringList messages = started.report.filter(QRegularExpression("^message: "));
        if (said.isEmpty()) {
            QVERIFY2(messages.isEmpty(), qPrintable(started.seen));
        } else {
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages.first().contains(said) && messages.first().contains("réglages par défaut"),
                     qPrintable(messages.first()));
        }
    }
};

QTEST_GUILESS_MAIN(SessionTest)
#include "tst_session.moc"
