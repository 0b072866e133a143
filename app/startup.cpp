// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "app/MainWindow.h"
#include "compare/ComparisonWindow.h"
#include "sheet/PropertySheet.h"
#include "charts/PropertySelector.h"
#include "ui/ElementData.h"
#include "ui/FirstPaint.h"
#include "ui/OpeningMarks.h"
#include "ui/Messages.h"
#include "ui/Settings.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// For the start-up benchmark (bench/startup_bench): with VANTREL_EXIT_AFTER
// set to `stage`, writes "vantrel: <stage>" on the standard output and ends
// the program there, at once.
void StartupMark(const char* stage)
{
    const char* wanted = std::getenv("VANTREL_EXIT_AFTER");
    if (!wanted || std::strcmp(wanted, stage) != 0) return;
    std::printf("vantrel: %s\n", stage);
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

ApplicationWindows& Windows()
{
    static ApplicationWindows windows;
    return windows;
}

void CreateApplicationWindows()
{
    CreateMainWindow();
    CreateOtherWindows();
}

void CreateMainWindow()
{
    if (Windows().mainWindow()) return;
    // The element data is read once, here; the user hears once of what
    // went wrong with it. The main window keeps it for the session.
    TElementData data = TElementData::Load();
    if (!data.Notice().isEmpty()) ShowAppMessage(nullptr, QMessageBox::Warning, data.Notice());
    Windows().CreateMainWindow(std::move(data));
}

bool CreateNextWindow()
{
    return Windows().CreateNextWindow();
}

void CreateOtherWindows()
{
    Windows().CreateOtherWindows();
}

void DestroyApplicationWindows()
{
    Windows().Destroy();
}

int RunApplication(const std::function<void()>& afterFirstPaint)
{
    CreateMainWindow();
    // The heat map the user left on last time, if any.
    Windows().mainWindow()->ShowHeatMap(settings::HeatProperty(static_cast<int>(std::size(kChartProperties))));
    Windows().mainWindow()->show();
    // The other windows are built once the main window is drawn, one per
    // turn of the event loop; a command that needs one first builds them.
    AfterFirstPaint(Windows().mainWindow(), [afterFirstPaint] {
        StartupMark("paint");
        if (afterFirstPaint) afterFirstPaint();
        RunWhenIdle(
            Windows().mainWindow(),
            [] {
                if (CreateNextWindow()) return true;
                // Last, the heat map's chooser (else built by its first use),
                // so that its first opening is as quick as the others'.
                Windows().mainWindow()->HeatChooser();
                return false;
            },
            [] {
                // Then the windows that a command shows as they are are drawn
                // once out of sight, one per turn: their first opening finds
                // layout, style and text glyphs ready, as the next ones do.
                auto windows = std::make_shared<std::vector<QPointer<QWidget>>>(std::vector<QPointer<QWidget>>{
                    Windows().propertySheet(), Windows().comparisonWindow(), Windows().propertySelector(),
                    Windows().mainWindow()->HeatChooser()});
                RunWhenIdle(
                    Windows().mainWindow(),
                    [windows] {
                        PrepareFirstShow(windows->back());
                        windows->pop_back();
                        return !windows->empty();
                    },
                    [] {
                        StartupMark("idle");
                        StartOpeningMarks(Windows().mainWindow(), "vantrel");
                    });
            });
    });
    const int code = QApplication::exec();
    DestroyApplicationWindows();
    return code;
}
