// SPDX-License-Identifier: GPL-3.0-or-later
// The chart commands of the main window: "Graph XY" and "Graph L/C" open a
// new modal chart window on the properties confirmed in the selector, and
// the window is destroyed when the user closes it.
#include "chartsupport.h"

#include "app/MainWindow.h"
#include "app/startup.h"
#include "charts/PeriodGroupChartWindow.h"
#include "charts/PropertySelector.h"
#include "charts/XyChartWindow.h"

#include <QListWidget>
#include <QPushButton>

namespace {

void Confirm(int entry)
{
    Child<QListWidget>(Windows().propertySelector(), "ListBox2")->setCurrentRow(entry);
    QTest::mouseClick(Child<QPushButton>(Windows().propertySelector(), "Button2"), Qt::LeftButton);
}

// Waits for a chart window to be shown modally, notes what it shows, then
// closes it as the user would.
class ChartWindowWatcher : public QObject {
public:
    explicit ChartWindowWatcher(const char* objectName) : name_(QString::fromLatin1(objectName))
    {
        connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
        timer_.start(10);
    }

    int shown = 0;
    QString title;
    bool modal = false;
    QWidget* parent = nullptr;
    int points = 0;
    QString bottomTitle;
    QString leftTitle;
    QPointer<QWidget> window;

private:
    void Tick()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->objectName() != name_ || !w->isVisible() || w == window) return;
        ++shown;
        window = w;
        title = w->windowTitle();
        modal = w->isModal();
        parent = w->parentWidget();
        TChartView* chart = Chart(w, "DBChart1");
        points = chart ? static_cast<int>(chart->Points().size()) : -1;
        bottomTitle = chart ? chart->BottomTitle() : QString();
        leftTitle = chart ? chart->LeftTitle() : QString();
        w->close();
    }

    QString name_;
    QTimer timer_;
};

} // namespace

class ChartCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Messages().clear();
        Windows().sharedChoice().Axes.Clear();
        CreateApplicationWindows(Windows());
        Windows().mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Windows().mainWindow()));
        Messages().clear(); // a data file found elsewhere than here is not this test's concern
    }
    void cleanup()
    {
        Windows().Destroy();
        QVERIFY2(Messages().isEmpty(), qPrintable(Messages().value(0).text));
    }

    void graphXYOpensANewXYWindowEachTime()
    {
        for (int run = 0; run < 2; ++run) {
            DialogScript script(Windows().propertySelector());
            script.Then([](QDialog*) { Confirm(0); }).Then([](QDialog*) { Confirm(3); });
            ChartWindowWatcher watcher("Form5");
            Child<QAction>(Windows().mainWindow(), "GraphXY1")->trigger();
            QCOMPARE(watcher.shown, 1);
            QCOMPARE(watcher.title, QString("graphique"));
            QVERIFY(watcher.modal);
            QCOMPARE(watcher.parent, static_cast<QWidget*>(Windows().mainWindow()));
            QCOMPARE(watcher.points, 98);
            QCOMPARE(watcher.bottomTitle, QString("N° At"));
            QCOMPARE(watcher.leftTitle, QString("T fus (K)"));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(watcher.window.isNull());
            QVERIFY(Windows().mainWindow()->findChildren<XyChartWindow*>().isEmpty());
        }
    }

    void graphLCOpensTheLCWindowOnTheOneProperty()
    {
        DialogScript script(Windows().propertySelector());
        script.Then([](QDialog*) { Confirm(23); });
        ChartWindowWatcher watcher("Form6");
        Child<QAction>(Windows().mainWindow(), "GraphLC1")->trigger();
        QCOMPARE(watcher.shown, 1);
        QCOMPARE(watcher.title, QString("Graphique Ligne/Colonne"));
        QVERIFY(watcher.modal);
        QCOMPARE(watcher.points, 4);
        QCOMPARE(watcher.bottomTitle, QString("Lignes"));
        QCOMPARE(watcher.leftTitle, QString("RI (ion 1-)(pm)"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watcher.window.isNull());
    }

    // A user's own data file with a word in a plotted column: the window
    // opens whole, with every other element, its axis titles and one
    // warning that names the element and the column.
    void aCellThatIsNotANumberLeavesTheChartWhole()
    {
        Windows().Destroy();
        DataFile d; // read in the data folder, before the change of folder
        QCOMPARE(d.Symbol(25), QString("Fe"));
        TempWorkingDir dir;
        d.rows[25][d.Column("_TF")] = "environ 1800";
        dir.Write("prop.yop", d.Bytes());
        int withBoth = 0;
        for (int r = 0; r < 103; ++r) withBoth += r != 25 && d.Number(r, "_NO_AT") && d.Number(r, "_TF");
        CreateApplicationWindows(Windows());
        Windows().mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Windows().mainWindow()));

        DialogScript script(Windows().propertySelector());
        script.Then([](QDialog*) { Confirm(0); }).Then([](QDialog*) { Confirm(3); });
        ChartWindowWatcher watcher("Form5");
        Child<QAction>(Windows().mainWindow(), "GraphXY1")->trigger();
        QCOMPARE(watcher.shown, 1);
        QCOMPARE(watcher.points, withBoth);
        QCOMPARE(watcher.bottomTitle, QString("N° At"));
        QCOMPARE(watcher.leftTitle, QString("T fus (K)"));
        QCOMPARE(Messages().size(), 1);
        QCOMPARE(Messages().first().text, QString("Valeur non numérique pour Fe dans « T fus (K) » : ignorée"));
        Messages().clear();
        // cleanup() destroys the windows.
    }

    // A selector closed without confirming opens no chart window.
    void noChartWithoutAChoice()
    {
        DialogScript script(Windows().propertySelector());
        script.Then([](QDialog* d) { d->close(); });
        ChartWindowWatcher watcher("Form6");
        Child<QAction>(Windows().mainWindow(), "GraphLC1")->trigger();
        QCOMPARE(script.titles.size(), 1);
        QVERIFY(WaitForPostedEvents());
        QCOMPARE(watcher.shown, 0);
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY2(top->objectName() != QLatin1String("Form6"), "a chart window was created");
        QVERIFY(Windows().mainWindow()->findChildren<QWidget*>(QStringLiteral("Form6")).isEmpty());
    }
};

VANTREL_TEST_MAIN(ChartCommandsTest)
#include "tst_chartcommands.moc"
