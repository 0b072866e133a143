// SPDX-License-Identifier: GPL-3.0-or-later
// A probe loaded into the installed program (LD_PRELOAD) by the install
// test: it watches the program as a user would see it and writes what it
// saw to the file named by VANTREL_PROBE_REPORT, one "key: value" line each:
//
//   message: <text>      every message box shown (closed at once)
//   message without icon a message box that shows no icon
//   symbol: <text>       the summary panel's symbol and name after the mouse
//   name: <text>         moved over iron's button
//   icon sizes: 48 64 …  the sizes of the main window's icon
//   iconless windows: N  top-level windows that show no icon
//   working folder: …    where the program's file dialogs start
//   done
//
// then quits the program. Nothing here knows the program's code: windows
// and controls are found by object name, as the window tests find them.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

namespace {

QStringList& Report()
{
    static QStringList lines;
    return lines;
}

void WriteReport()
{
    QFile file(qEnvironmentVariable("VANTREL_PROBE_REPORT"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    QTextStream out(&file);
    for (const QString& line : Report()) out << line << '\n';
}

QWidget* TopLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name) return w;
    return nullptr;
}

// Moves the pointer over `w` as the window system would, from a
// neighbouring point first (Qt drops a move to where the pointer already is).
void MoveMouse(QWidget* w)
{
    QWidget* top = w->window();
    const QPoint centre = w->rect().center();
    QTest::mouseMove(top->windowHandle(), w->mapTo(top, centre + QPoint(0, 1)));
    QTest::mouseMove(top->windowHandle(), w->mapTo(top, centre));
    QCoreApplication::processEvents();
}

QString EditText(QWidget* window, const char* name)
{
    auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(name));
    return edit ? edit->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Closes every message box shown (also inside its own event loop, before
// the main window shows), after noting what it said.
void CloseMessages()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box && box->isVisible()) {
            Report() << QStringLiteral("message: ") + box->text().replace(QLatin1Char('\n'), QLatin1String("\\n"));
            if (box->windowIcon().isNull()) Report() << QStringLiteral("message without icon");
            box->done(QMessageBox::Ok);
        }
    }
}

// The main window when it is on screen with its icon (set right after its
// first paint), else null.
QWidget* MainWindowReady()
{
    QWidget* main = TopLevel(QStringLiteral("Form1"));
    if (!main || !main->isVisible() || !main->windowHandle() || !main->windowHandle()->isExposed()) return nullptr;
    return main->windowIcon().isNull() ? nullptr : main;
}

// What the user sees of the main window: the mouse over iron, then the
// summary panel, the icons and the working folder.
void LookAtMainWindow(QWidget* main)
{
    if (auto* iron = main->findChild<QPushButton*>(QStringLiteral("Fe_b"))) MoveMouse(iron);
    Report() << QStringLiteral("symbol: ") + EditText(main, "Edit_SYMBOLE")
             << QStringLiteral("name: ") + EditText(main, "Edit_NOM");
    QStringList sizes;
    for (const QSize& size : main->windowIcon().availableSizes()) sizes << QString::number(size.width());
    Report() << QStringLiteral("icon sizes: ") + sizes.join(QLatin1Char(' '));
    int iconless = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isWindow() && !qobject_cast<QMessageBox*>(w) && w->windowIcon().isNull()) ++iconless;
    Report() << QStringLiteral("iconless windows: %1").arg(iconless)
             << QStringLiteral("working folder: ") + QDir::currentPath() << QStringLiteral("done");
}

void StartProbe()
{
    // The program reads a command line under a QCoreApplication first; the
    // probe waits for the application with windows.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(20);
    static bool looking = false;
    QObject::connect(timer, &QTimer::timeout, timer, [] {
        CloseMessages();
        if (looking) return;
        QWidget* main = MainWindowReady();
        if (!main) return;
        looking = true;
        // Posted, not run here: the mouse over a button may be what reads
        // the data, and a note about it opens a message box whose own loop
        // runs until the box is closed; this timer must go on ticking in
        // that loop to close it (a timer does not fire again while its own
        // handler runs).
        // The look waits while a message box is open: the program may have
        // opened its note in the meantime, and quitting inside the box's
        // own loop would end it unseen. The timer closes the box and looks
        // again.
        QMetaObject::invokeMethod(
            qApp,
            [main = QPointer<QWidget>(main)] {
            if (QApplication::activeModalWidget()) {
                looking = false;
                return;
            }
            if (main) LookAtMainWindow(main);
            WriteReport();
            QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    });
    timer->start();
    // The report so far also when the program ends by itself.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { WriteReport(); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
