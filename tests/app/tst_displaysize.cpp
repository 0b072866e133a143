// SPDX-License-Identifier: GPL-3.0-or-later
// The display size: the program is started in a child process at a given
// size (the scale factor must be set before the application object is
// made), and reports its main window's size in device pixels, its device
// pixel ratio and the device size of its fonts. At 200 % the window is
// twice as large and its fonts twice as high as at 100 %; a desktop that
// scales already keeps its factor, multiplied. The command line refuses a
// size it does not offer. On screens of the sizes a classroom meets, every
// size asked gives the largest one at which every window fits, placed
// wholly on the screen, and the menu says so when it is not the one asked.
#include "testsupport.h"

#include "app/AboutBox.h"
#include "app/DisplaySize.h"
#include "app/MainWindow.h"
#include "app/application.h"
#include "app/startup.h"
#include "charts/PeriodGroupChartWindow.h"
#include "charts/PropertySelector.h"
#include "charts/XyChartWindow.h"
#include "compare/ColumnChooser.h"
#include "compare/ComparisonWindow.h"
#include "explore/CriteriaDialog.h"
#include "sheet/PropertySheet.h"

#include <QAction>
#include <QFontInfo>
#include <QProcess>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

// The offscreen platform with one screen of `size`, for a child's
// QT_QPA_PLATFORM. The file lives as long as the test program.
QString OffscreenWithScreen(QSize size)
{
    static std::vector<std::unique_ptr<QTemporaryFile>> files;
    auto file = std::make_unique<QTemporaryFile>();
    if (!file->open()) return QStringLiteral("offscreen");
    file->write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2,
                                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                    .arg(size.width())
                    .arg(size.height())
                    .toUtf8());
    file->flush();
    const QString platform = QStringLiteral("offscreen:configfile=") + file->fileName();
    files.push_back(std::move(file));
    return platform;
}

// A screen on which every offered size fits.
constexpr QSize kLargeScreen(3840, 2160);

struct Measure {
    double ratio = 0;
    QSize deviceSize;      // the main window's client size in device pixels
    QSize grabSize;        // a picture of it
    int fontPixels = 0;    // its font's height in device pixels
    bool onScreen = false; // inside the screen's area, or from its corner
    QPoint pos;            // where it stands
};

// Runs this program as a child at `percent`, with `scaleFactor` already in
// its environment when not empty.
Measure MeasureAt(int percent, const QString& scaleFactor = {})
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", OffscreenWithScreen(kLargeScreen));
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
    ApplyDisplaySize(percent, argc, argv);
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
    const QSize grab = client->grab().size(); // device pixels
    const int font = qRound(QFontInfo(client->font()).pixelSize() * ratio);
    const QRect area = Windows().mainWindow()->screen()->availableGeometry();
    // Inside the area, or from its top-left corner when larger than it.
    const bool onScreen = area.contains(Windows().mainWindow()->pos()) &&
                          (Windows().mainWindow()->width() > area.width()
                               ? Windows().mainWindow()->x() == area.x()
                               : Windows().mainWindow()->x() + Windows().mainWindow()->width() <= area.right() + 1) &&
                          (Windows().mainWindow()->height() > area.height()
                               ? Windows().mainWindow()->y() == area.y()
                               : Windows().mainWindow()->y() + Windows().mainWindow()->height() <= area.bottom() + 1);
    std::printf("%g %d %d %d %d %d %d %d %d\n", ratio, device.width(), device.height(), grab.width(), grab.height(),
                font, onScreen ? 1 : 0, Windows().mainWindow()->x(), Windows().mainWindow()->y());
    Windows().Destroy();
    return 0;
}

struct Fit {
    int used = 0;        // the size in effect
    QString note;        // the menu's note on the size used, if any
    QStringList outside; // the windows not wholly on the screen
};

// Runs this program as a child asking for `percent` on a screen of `screen`.
Fit FitAt(int percent, QSize screen)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", OffscreenWithScreen(screen));
    env.insert("VANTREL_FIT_AT", QString::number(percent));
    env.remove("QT_SCALE_FACTOR");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    Fit fit;
    if (!child.waitForFinished(120000) || child.exitCode() != 0) {
        qWarning("child: %s", child.readAllStandardError().constData());
        return fit;
    }
    for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith("used: "))
            fit.used = line.mid(6).toInt();
        else if (line.startsWith("note: "))
            fit.note = line.mid(6);
        else if (line.startsWith("outside: "))
            fit.outside << line.mid(9);
    }
    return fit;
}

// The child: the program's own start at `percent`, then each window shown
// in turn, and on stdout the size used, the menu's note and every window
// that is not wholly inside the screen's available area.
int RunFitChild(int argc, char** argv, int percent)
{
    ApplyDisplaySize(percent, argc, argv);
    TVantrelApplication app(argc, argv);
    TestWindows windows;
    RestoreScaleEnvironment();
    CreateApplicationWindows(Windows());
    MainWindow* main = Windows().mainWindow();
    std::printf("used: %d\n", DisplaySizeInEffect());
    if (auto* note = main->findChild<QAction*>("TailleUtilisee")) std::printf("note: %s\n", qPrintable(note->text()));

    // The charts of atomic number against itself.
    TAxisChoice& axes = Windows().sharedChoice().Axes;
    axes.XCaption = axes.YCaption = QStringLiteral("N° At");
    axes.XField = axes.YField = "_NO_AT";
    std::vector<QWidget*> shown = {
        main,
        Windows().propertySheet(),
        Windows().comparisonWindow(),
        Windows().columnChooser(),
        Windows().propertySelector(),
        Windows().aboutBox(),
        new XyChartWindow(main->ElementData(), axes, Windows().sharedChoice(), main),
        new PeriodGroupChartWindow(main->ElementData(), axes, Windows().sharedChoice(), main),
        main->HeatChooser(),
        new TCriteriaDialog(main->ElementData(), Windows().sharedChoice().Selection, main)};
    const QRect area = main->screen()->availableGeometry();
    for (QWidget* w : shown) {
        w->show();
        if (!QTest::qWaitForWindowExposed(w)) return 3;
        if (!area.contains(w->frameGeometry()))
            std::printf("outside: %s %d,%d %dx%d in %dx%d\n", qPrintable(w->objectName()), w->frameGeometry().x(),
                        w->frameGeometry().y(), w->frameGeometry().width(), w->frameGeometry().height(), area.width(),
                        area.height());
        if (w != main) w->hide();
    }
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
        // moved onto the screen (here one on which every size fits).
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

    // Every size on the screens met in class: the size used is the largest
    // one up to the size asked at which the largest window (the property
    // sheet, 576 px high with its frame at 100 %) fits, and every window
    // lies wholly on the screen.
    void largestSizeThatFits_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("used");
        const struct {
            QSize screen;
            int used[5]; // for 100, 125, 150, 200 and 250 %
        } screens[] = {
            {{1024, 768}, {100, 125, 125, 125, 125}},
            {{1366, 768}, {100, 125, 125, 125, 125}},
            {{1920, 1080}, {100, 125, 150, 150, 150}},
            // On its side: the windows placed at a fixed point must move in.
            {{1080, 1920}, {100, 125, 150, 150, 150}},
        };
        const int asked[] = {100, 125, 150, 200, 250};
        for (const auto& screen : screens)
            for (int i = 0; i < 5; ++i)
                QTest::addRow("%dx%d at %d %%", screen.screen.width(), screen.screen.height(), asked[i])
                    << screen.screen << asked[i] << screen.used[i];
    }
    void largestSizeThatFits()
    {
        QFETCH(QSize, screen);
        QFETCH(int, asked);
        QFETCH(int, used);
        const Fit fit = FitAt(asked, screen);
        QVERIFY(fit.used > 0);
        QVERIFY2(fit.outside.isEmpty(), qPrintable(fit.outside.join('\n')));
        QCOMPARE(fit.used, used);
        // The menu says which size is used and why, only when it is not the
        // one asked.
        if (used == asked) {
            QCOMPARE(fit.note, QString());
        } else {
            QVERIFY2(fit.note.contains(QStringLiteral("%1 %").arg(used)) &&
                         fit.note.contains(QStringLiteral("%1 % ne tient pas").arg(asked)) &&
                         fit.note.contains(QString::number(screen.height())),
                     qPrintable(fit.note));
        }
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
    const int fitAt = qEnvironmentVariableIntValue("VANTREL_FIT_AT");
    if (fitAt > 0) return RunFitChild(argc, argv, fitAt);
    QCoreApplication app(argc, argv);
    DisplaySizeTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_displaysize.moc"
