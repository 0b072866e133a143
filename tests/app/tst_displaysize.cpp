// SPDX-License-Identifier: GPL-3.0-or-later
// The display size: the program is started in a child process at a given
// size (the scale factor must be set before the application object is
// made), and reports its main window's size in device pixels, its device
// pixel ratio and the device size of its fonts. At 200 % the window is
// twice as large and its fonts twice as high as at 100 %; a desktop that
// scales already keeps its factor, multiplied. The command line refuses a
// size it does not offer.
#include "testsupport.h"

#include "app/DisplaySize.h"
#include "app/application.h"
#include "app/startup.h"
#include "app/MainWindow.h"

#include <QFontInfo>
#include <QProcess>
#include <QTest>

#include <cstdio>

namespace {

struct Measure {
    double ratio = 0;
    QSize deviceSize;    // the main window's client size in device pixels
    QSize grabSize;      // a picture of it
    int fontPixels = 0;  // its font's height in device pixels
    bool onScreen = false;  // inside the screen's area, or from its corner
    QPoint pos;             // where it stands
};

// Runs this program as a child at `percent`, with `scaleFactor` already in
// its environment when not empty.
Measure MeasureAt(int percent, const QString& scaleFactor = {})
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VANTREL_MEASURE_AT", QString::number(percent));
    env.remove("QT_SCALE_FACTOR");
    if (!scaleFactor.isEmpty()) env.insert("QT_SCALE_FACTOR", scaleFactor);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    Measure m;
    if (!child.waitForFinished(120000) || child.exitCode() != 0) {
        qWarning("child: %s", child.readAllStandardError().constData());
        return m;
    }
    const QStringList f = QString::fromLatin1(child.readAllStandardOutput()).split(' ', Qt::SkipEmptyParts);
    if (f.size() != 9) return m;
    m.ratio = f[0].toDouble();
    m.deviceSize = QSize(f[1].toInt(), f[2].toInt());
    m.grabSize = QSize(f[3].toInt(), f[4].toInt());
    m.fontPixels = f[5].toInt();
    m.onScreen = f[6] == "1";
    m.pos = QPoint(f[7].toInt(), f[8].toInt());
    return m;
}

// The child: the program's own start, then the measures on stdout.
int RunChild(int argc, char** argv, int percent)
{
    const QByteArray before = qgetenv("QT_SCALE_FACTOR");
    ApplyDisplaySize(percent);
    TVantrelApplication app(argc, argv);
    TestWindows windows;
    RestoreScaleEnvironment();
    // What the program starts gets the environment's own factor back.
    if (qgetenv("QT_SCALE_FACTOR") != before) return 4;
    CreateApplicationWindows(Windows());
    Windows().mainWindow()->show();
    if (!QTest::qWaitForWindowExposed(Windows().mainWindow())) return 3;
    const double ratio = Windows().mainWindow()->devicePixelRatioF();
    QWidget* client = Windows().mainWindow()->centralWidget();
    const QSize device = (QSizeF(client->size()) * ratio).toSize();
    const QSize grab = client->grab().size();   // device pixels
    const int font = qRound(QFontInfo(client->font()).pixelSize() * ratio);
    const QRect area = Windows().mainWindow()->screen()->availableGeometry();
    // Inside the area, or from its top-left corner when larger than it.
    const bool onScreen =
        area.contains(Windows().mainWindow()->pos()) &&
        (Windows().mainWindow()->width() > area.width() ? Windows().mainWindow()->x() == area.x() : Windows().mainWindow()->x() + Windows().mainWindow()->width() <= area.right() + 1) &&
        (Windows().mainWindow()->height() > area.height() ? Windows().mainWindow()->y() == area.y() : Windows().mainWindow()->y() + Windows().mainWindow()->height() <= area.bottom() + 1);
    std::printf("%g %d %d %d %d %d %d %d %d\n", ratio, device.width(), device.height(), grab.width(), grab.height(),
                font, onScreen ? 1 : 0, Windows().mainWindow()->x(), Windows().mainWindow()->y());
    Windows().Destroy();
    return 0;
}

QString Run(const QStringList& args, int& code, QString& err)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VANTREL_PROGRAM), args);
    p.waitForFinished(60000);
    code = p.exitCode();
    err = QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class DisplaySizeTest : public QObject {
    Q_OBJECT

private slots:
    void twiceAsLargeAt200()
    {
        const Measure normal = MeasureAt(100);
        const Measure large = MeasureAt(200);
        QVERIFY(normal.ratio > 0 && large.ratio > 0);
        QCOMPARE(normal.ratio, 1.0);
        QCOMPARE(large.ratio, 2.0);
        // The drawn geometry holds at 100 %.
        QCOMPARE(normal.deviceSize, QSize(613, 400));
        QCOMPARE(large.deviceSize, normal.deviceSize * 2);
        QCOMPARE(large.grabSize, normal.grabSize * 2);
        QCOMPARE(large.fontPixels, normal.fontPixels * 2);
        // At 100 % the window stands where it was drawn; enlarged, it is
        // moved onto the screen (the offscreen screen is 800 x 600).
        QCOMPARE(normal.pos, QPoint(161, 109));
        QVERIFY(normal.onScreen);
        QVERIFY(large.onScreen);
    }

    void otherSizes_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<double>("ratio");
        QTest::newRow("125 %") << 125 << QString() << 1.25;
        QTest::newRow("250 %") << 250 << QString() << 2.5;
        QTest::newRow("desktop at 1.5, 200 %") << 200 << "1.5" << 3.0;
        QTest::newRow("desktop at 2, 100 %") << 100 << "2" << 2.0;
    }
    void otherSizes()
    {
        QFETCH(int, percent);
        QFETCH(QString, desktop);
        QFETCH(double, ratio);
        const Measure m = MeasureAt(percent, desktop);
        QCOMPARE(m.ratio, ratio);
        QCOMPARE(m.deviceSize, (QSizeF(613, 400) * ratio).toSize());
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");
        QTest::newRow("help names the option") << QStringList{"--help"} << 0 << "--taille";
        QTest::newRow("size not offered") << QStringList{"--taille", "300"} << 2 << "« 300 »";
        QTest::newRow("not a number") << QStringList{"--taille", "grand"} << 2 << "« grand »";
        QTest::newRow("value missing") << QStringList{"--taille"} << 2 << "taille";
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, said);
        int exitCode = -1;
        QString err;
        const QString out = Run(args, exitCode, err);
        QCOMPARE(exitCode, code);
        QVERIFY2((out + err).contains(said), qPrintable(out + err));
    }
};

int main(int argc, char** argv)
{
    const int percent = qEnvironmentVariableIntValue("VANTREL_MEASURE_AT");
    if (percent > 0) return RunChild(argc, argv, percent);
    QCoreApplication app(argc, argv);
    DisplaySizeTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_displaysize.moc"
