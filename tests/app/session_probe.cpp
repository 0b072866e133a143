// SPDX-License-Identifier: GPL-3.0-or-later
// A probe loaded into the real program (LD_PRELOAD) by the session test: it
// drives one scripted session through every window as a user would, with
// the mouse, the keyboard, the menus and the file dialogs, and writes what
// happened to the file named by VANTREL_SESSION_REPORT, one line each:
//
//   step: <name>       each step as it is reached
//   saved: <path>      each file the program was asked to write
//   message: <text>    every message box shown (closed at once)
//   stuck: <name>      a step that did not come about in time (then quits)
//   scale: <ratio>     the main window's device pixel ratio (its display size)
//   done               the whole session ran
//
// With VANTREL_SESSION_STEPS=start the session is only the start: the main
// window shown, its scale, and every window built (the start-up is over).
//
// The files go into the folder named by VANTREL_SESSION_OUT. At the end the
// probe chooses "Exit", so that the program ends the way a user ends it.
// Nothing here knows the program's code: windows, controls and menu
// commands are found by object name, as the window tests find them.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <vector>

namespace {

QStringList& Report()
{
    static QStringList lines;
    return lines;
}

void WriteReport()
{
    QFile file(qEnvironmentVariable("VANTREL_SESSION_REPORT"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    QTextStream out(&file);
    for (const QString& line : Report()) out << line << '\n';
}

QString OutFile(const QString& name)
{
    return QDir(qEnvironmentVariable("VANTREL_SESSION_OUT")).filePath(name);
}

// The top-level window named `name` when it is shown, else null.
QWidget* Shown(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
}

template <typename T>
T* Find(QWidget* in, const char* name)
{
    return in ? in->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

// The file dialog shown that is not a chart window's "SaveDialog1" (the
// comparison table asks through a dialog of its own).
QFileDialog* ShownFileDialog(bool chartDialog)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<QFileDialog*>(w);
        if (d && d->isVisible() && (d->objectName() == QLatin1String("SaveDialog1")) == chartDialog) return d;
    }
    return nullptr;
}

// Chooses `path` in the file dialog `d` as a user does: goes to its folder,
// types its name, and presses the accept button.
void ChooseFile(QFileDialog* d, const QString& path)
{
    const QFileInfo info(path);
    d->setDirectory(info.absolutePath());
    if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(info.fileName());
    else
        d->selectFile(path);
    Report() << QStringLiteral("saved: ") + path;
    QMetaObject::invokeMethod(d, "accept");
}

void Trigger(const char* action)
{
    if (auto* a = Find<QAction>(Shown("Form1"), action)) a->trigger();
}

void Click(QWidget* window, const char* button)
{
    if (auto* b = Find<QAbstractButton>(window, button)) QTest::mouseClick(b, Qt::LeftButton);
}

// Moves the pointer over `w` as the window system would, from a
// neighbouring point first (Qt drops a move to where the pointer already is).
void MoveMouse(QWidget* w)
{
    QWidget* top = w->window();
    const QPoint centre = w->rect().center();
    QTest::mouseMove(top->windowHandle(), w->mapTo(top, centre + QPoint(0, 1)));
    QTest::mouseMove(top->windowHandle(), w->mapTo(top, centre));
}

// One step of the session: `act` runs once, from the event loop (it may
// open a modal window, whose own loop the probe goes on ticking in); the
// step is over when `over` holds.
struct Step {
    QString name;
    std::function<void()> act;
    std::function<bool()> over;
};

std::vector<Step>& Steps()
{
    static std::vector<Step> steps;
    return steps;
}

void Add(const QString& name, std::function<void()> act, std::function<bool()> over)
{
    Steps().push_back({name, std::move(act), std::move(over)});
}

// Saves the chart shown in `window` as every file type of its save dialog.
void AddSaves(const char* window, const QString& prefix, int page)
{
    static const char* const kExtensions[] = {"bmp", "wmf", "emf", "png", "svg", "pdf"};
    for (int type = 0; type < 6; ++type) {
        const QString file = OutFile(QStringLiteral("%1-%2.%3").arg(prefix).arg(page).arg(kExtensions[type]));
        Add(
            QStringLiteral("%1 page %2: save dialog").arg(prefix).arg(page),
            [window] { Click(Shown(window), "Button3"); }, [] { return ShownFileDialog(true) != nullptr; });
        Add(
            QStringLiteral("%1 page %2: %3").arg(prefix).arg(page).arg(kExtensions[type]),
            [type, file] {
            QFileDialog* d = ShownFileDialog(true);
            // The type first: choosing it changes the extension typed.
            d->selectNameFilter(d->nameFilters().value(type));
            ChooseFile(d, file);
            },
            [file] { return !ShownFileDialog(true) && QFileInfo(file).size() > 0; });
    }
}

// Every page of a chart window: its toolbar, then a picture of each type.
void AddChartPages(const char* window, const QString& prefix, int pages)
{
    for (int page = 0; page < pages; ++page) {
        Add(
            QStringLiteral("%1 page %2").arg(prefix).arg(page),
            [window, page] {
            QWidget* w = Shown(window);
            if (auto* tabs = Find<QTabWidget>(w, "PageControl1")) tabs->setCurrentIndex(page);
            for (const char* button : {"Button4", "Button4", "Button1", "Button5"}) Click(w, button);
            },
            [] { return true; });
        AddSaves(window, prefix, page);
    }
    Add(
        prefix + QStringLiteral(": closed"), [window] { Shown(window)->close(); }, [window] { return !Shown(window); });
}

// Confirms entry `row` of the property selector shown as `title`.
void AddSelectorChoice(const QString& title, int row)
{
    Add(
        QStringLiteral("selector ") + title, [] {},
        [title] { return Shown("Formgr") && Shown("Formgr")->windowTitle() == title; });
    Add(
        QStringLiteral("selector ") + title + QStringLiteral(": chosen"),
        [row] {
        QWidget* w = Shown("Formgr");
        Find<QListWidget>(w, "ListBox2")->setCurrentRow(row);
        Click(w, "Button2");
        },
        [] { return true; });
}

// A top-level window named `name`, shown or not.
bool Exists(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name)) return true;
    return false;
}

void BuildSession()
{
    Add(
        "main window", [] {}, [] { return Shown("Form1") && Shown("Form1")->windowHandle()->isExposed(); });
    Add(
        "scale", [] { Report() << QStringLiteral("scale: %1").arg(Shown("Form1")->devicePixelRatioF()); },
        [] { return true; });
    if (qEnvironmentVariable("VANTREL_SESSION_STEPS") == QLatin1String("start")) {
        // The last window the start builds: what the start had to say is said.
        Add(
            "start over", [] {}, [] { return Exists("Formgr"); });
        return;
    }
    Add(
        "hover iron", [] { MoveMouse(Find<QWidget>(Shown("Form1"), "Fe_b")); },
        [] { return Find<QLineEdit>(Shown("Form1"), "Edit_SYMBOLE")->text() == QLatin1String("Fe"); });

    // The property sheet of iron, each tab.
    Add(
        "sheet", [] { Click(Shown("Form1"), "Fe_b"); }, [] { return Shown("Form2") != nullptr; });
    Add(
        "sheet: tabs and close",
        [] {
        QWidget* w = Shown("Form2");
        if (auto* tabs = Find<QTabWidget>(w, "PageControl1"))
            for (int i = tabs->count() - 1; i >= 0; --i) tabs->setCurrentIndex(i);
        w->close();
        },
        [] { return !Shown("Form2"); });

    Add(
        "about", [] { Trigger("About"); }, [] { return Shown("AboutBox") != nullptr; });
    Add(
        "about: OK", [] { Click(Shown("AboutBox"), "OKButton"); }, [] { return !Shown("AboutBox"); });

    // The comparison table: a column added, the table exported.
    Add(
        "comparison", [] { Trigger("Ensemble1"); }, [] { return Shown("Form3") != nullptr; });
    Add(
        "column chooser", [] { Click(Shown("Form3"), "Button1"); }, [] { return Shown("Form4") != nullptr; });
    Add(
        "column chooser: OK",
        [] {
        QWidget* w = Shown("Form4");
        Find<QListWidget>(w, "ListBox1")->setCurrentRow(3);
        Click(w, "Button2");
        },
        [] { return !Shown("Form4"); });
    Add(
        "export dialog", [] { Click(Shown("Form3"), "ExportButton"); },
        [] { return ShownFileDialog(false) != nullptr; });
    Add(
        "export: csv", [] { ChooseFile(ShownFileDialog(false), OutFile(QStringLiteral("ensembles.csv"))); },
        [] { return !ShownFileDialog(false) && QFileInfo(OutFile(QStringLiteral("ensembles.csv"))).size() > 0; });
    Add(
        "comparison: closed", [] { Shown("Form3")->close(); }, [] { return !Shown("Form3"); });

    // "Graph XY": atomic number against melting point, its three pages.
    Add(
        "graph XY", [] { Trigger("GraphXY1"); }, [] { return true; });
    AddSelectorChoice(QStringLiteral("Abscisse"), 0);
    AddSelectorChoice(QStringLiteral("Ordonnée"), 3);
    Add(
        "XY window", [] {}, [] { return Shown("Form5") != nullptr; });
    AddChartPages("Form5", QStringLiteral("xy"), 3);

    // "Graph L/C": melting point along the periods and down the groups.
    Add(
        "graph L/C", [] { Trigger("GraphLC1"); }, [] { return true; });
    AddSelectorChoice(QStringLiteral("Propriété"), 3);
    Add(
        "L/C window", [] {}, [] { return Shown("Form6") != nullptr; });
    AddChartPages("Form6", QStringLiteral("lc"), 2);

    // The heat map, then the ordinary colours.
    Add(
        "heat map chooser", [] { Trigger("CouleursPropriete1"); }, [] { return Shown("HeatChooser") != nullptr; });
    Add(
        "heat map",
        [] {
        QWidget* w = Shown("HeatChooser");
        Find<QListWidget>(w, "HeatChooserList")->setCurrentRow(9);
        static_cast<QDialog*>(w)->accept();
        },
        [] { return !Shown("HeatChooser") && Find<QWidget>(Shown("Form1"), "HeatLegend")->isVisible(); });
    Add(
        "ordinary colours", [] { Trigger("CouleursNormales1"); },
        [] { return !Find<QWidget>(Shown("Form1"), "HeatLegend")->isVisible(); });

    // The keyboard: a typed search, an arrow, Enter opens the sheet.
    Add(
        "typed search",
        [] {
        QWidget* main = Shown("Form1");
        main->activateWindow();
        QTest::keyClicks(main, QStringLiteral("26"));
        },
        [] { return Find<QLineEdit>(Shown("Form1"), "Edit_SYMBOLE")->text() == QLatin1String("Fe"); });
    Add(
        "arrow and Enter",
        [] {
        QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : Shown("Form1");
        QTest::keyClick(focused, Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Shown("Form1"), Qt::Key_Return);
        },
        [] { return Shown("Form2") != nullptr; });
    Add(
        "sheet from the keyboard: closed", [] { Shown("Form2")->close(); }, [] { return !Shown("Form2"); });
}

void StartProbe()
{
    // The program reads its command line under a QCoreApplication first; the
    // probe waits for the application with windows.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    BuildSession();
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(20);
    static std::size_t current = 0;
    static bool started = false; // the current step's act is posted
    static bool acted = false;   // ... and has begun
    static QElapsedTimer clock;
    clock.start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible()) {
                Report() << QStringLiteral("message: ") + box->text().replace(QLatin1Char('\n'), QLatin1String("\\n"));
                box->done(QMessageBox::Ok);
            }
        }
        if (current == Steps().size()) {
            timer->stop();
            Report() << QStringLiteral("done");
            WriteReport();
            QMetaObject::invokeMethod(
                qApp, [] { Trigger("exit"); }, Qt::QueuedConnection);
            return;
        }
        Step& step = Steps()[current];
        if (clock.elapsed() > 60000) {
            timer->stop();
            Report() << QStringLiteral("stuck: ") + step.name;
            // What was on screen then, to tell why.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible()) continue;
                QString line = QStringLiteral("shown: %1 %2 \"%3\"")
                                   .arg(QLatin1String(w->metaObject()->className()), w->objectName(), w->windowTitle());
                if (auto* d = qobject_cast<QFileDialog*>(w))
                    line += QStringLiteral(" files %1 filter %2")
                                .arg(d->selectedFiles().join(QLatin1Char(',')), d->selectedNameFilter());
                Report() << line;
            }
            WriteReport();
            QCoreApplication::exit(3);
            return;
        }
        if (!started) {
            started = true;
            Report() << QStringLiteral("step: ") + step.name;
            // Posted, not run here: an act that opens a modal window runs
            // that window's loop, in which this timer must go on ticking.
            QMetaObject::invokeMethod(
                qApp,
                [act = step.act] {
                acted = true;
                act();
                },
                Qt::QueuedConnection);
            return;
        }
        if (acted && step.over()) {
            ++current;
            started = acted = false;
            clock.restart();
        }
    });
    timer->start();
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { WriteReport(); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
