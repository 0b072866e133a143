// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "app/ApplicationWindows.h"
#include "app/MainWindow.h"
#include "charts/PropertySelector.h"
#include "compare/ComparisonWindow.h"
#include "sheet/PropertySheet.h"
#include "ui/ElementData.h"
#include "ui/FirstPaint.h"
#include "ui/Messages.h"
#include "ui/Settings.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <memory>
#include <vector>

namespace {

// Tells the user, once, that the settings file was not read.
void TellSettingsProblem(QWidget* parent)
{
    const QString problem = settings::FileProblem();
    if (problem.isEmpty()) return;
    ShowAppMessage(parent, QMessageBox::Warning,
                   QStringLiteral("Les réglages n'ont pas été lus dans « %1 » : %2. Vantrel démarre avec les "
                                  "réglages par défaut.")
                       .arg(settings::FilePath(), problem));
}

} // namespace

void CreateMainWindow(ApplicationWindows& windows)
{
    if (windows.mainWindow()) return;
    // The element data is read once, here; the user hears once of what
    // went wrong with it. The main window keeps it for the session.
    windows.CreateMainWindow(&TElementData::Load);
    try {
        windows.mainWindow()->LoadElementData();
    } catch (...) {
        // No data at all: the window goes again, and the caller hears why.
        windows.Destroy();
        throw;
    }
}

void CreateApplicationWindows(ApplicationWindows& windows)
{
    CreateMainWindow(windows);
    windows.CreateOtherWindows();
}

int RunApplication(ApplicationWindows& windows, const TStartHooks& hooks)
{
    // The first frame shows no element data: it is read right after it (the
    // first step below), unless a heat map restored now needs it first.
    windows.CreateMainWindow(&TElementData::Load);
    MainWindow* main = windows.mainWindow();
    // The heat map the user left on last time, if any.
    main->ShowHeatMap(settings::HeatProperty());
    main->show();
    // The other windows are built once the main window is drawn, one per
    // turn of the event loop; a command that needs one first builds them.
    // Both steps are tied to `main`: they never run once it is destroyed, and
    // `windows` lives until after the loop.
    AfterFirstPaint(main, [&windows, main, hooks] {
        if (hooks.afterFirstPaint) hooks.afterFirstPaint();
        RunWhenIdle(
            main,
            [&windows, main, told = false]() mutable {
            // First what the start has to say of the settings.
            if (!told) {
                told = true;
                TellSettingsProblem(main);
                return true;
            }
            if (windows.CreateNextWindow()) return true;
            // Last, the heat map's chooser (else built by its first use),
            // so that its first opening is as quick as the others'.
            main->HeatChooser();
            return false;
            },
            [&windows, main, whenIdle = hooks.whenIdle] {
            // Then the windows that a command shows as they are are drawn
            // once out of sight, one per turn: their first opening finds
            // layout, style and text glyphs ready, as the next ones do.
            auto unseen = std::make_shared<std::vector<QPointer<QWidget>>>(std::vector<QPointer<QWidget>>{
                windows.propertySheet(), windows.comparisonWindow(), windows.propertySelector(), main->HeatChooser()});
            RunWhenIdle(
                main,
                [unseen] {
                PrepareFirstShow(unseen->back());
                unseen->pop_back();
                return !unseen->empty();
                },
                [main, whenIdle] {
                if (whenIdle) whenIdle(main);
            });
        });
    });
    const int code = QApplication::exec();
    windows.Destroy();
    return code;
}
