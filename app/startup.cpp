// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "charts/PropertySelector.h"
#include "compare/ComparisonWindow.h"
#include "compare/ColumnChooser.h"
#include "sheet/PropertySheet.h"
#include "ui/ElementData.h"
#include "ui/FirstPaint.h"
#include "ui/Messages.h"
#include "ui/Settings.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

void CreateApplicationWindows()
{
    CreateMainWindow();
    CreateOtherWindows();
}

void CreateMainWindow()
{
    // The element data is read once, here; the user hears once of what
    // went wrong with it. The main window keeps it for the session.
    TElementData data = TElementData::Load();
    if (!data.Notice().isEmpty()) ShowAppMessage(nullptr, QMessageBox::Warning, data.Notice());
    Form1 = new MainWindow(std::move(data));
}

bool CreateNextWindow()
{
    if (!AboutBox)
        AboutBox = new class AboutBox;
    else if (!Form2)
        Form2 = new PropertySheet(Form1->ElementData());
    else if (!Form3)
        Form3 = new ComparisonWindow(Form1->ElementData());
    else if (!Form4)
        Form4 = new ColumnChooser(Form3, Form3);
    else if (!Formgr)
        Formgr = new PropertySelector;
    else
        return false;
    return true;
}

void CreateOtherWindows()
{
    while (CreateNextWindow()) {
    }
}

template <typename T>
static void Destroy(T*& window)
{
    delete window;
    window = nullptr;
}

void DestroyApplicationWindows()
{
    Destroy(Formgr);
    Destroy(Form4);
    Destroy(Form3);
    Destroy(Form2);
    Destroy(AboutBox);
    Destroy(Form1);
}

int RunApplication(const std::function<void()>& afterFirstPaint)
{
    CreateMainWindow();
    // The heat map the user left on last time, if any.
    Form1->ShowHeatMap(settings::HeatProperty(static_cast<int>(std::size(kChartProperties))));
    Form1->show();
    // The other windows are built once the main window is drawn, one per
    // turn of the event loop; a command that needs one first builds them.
    AfterFirstPaint(Form1, [afterFirstPaint] {
        StartupMark("paint");
        if (afterFirstPaint) afterFirstPaint();
        RunWhenIdle(
            Form1,
            [] {
                if (CreateNextWindow()) return true;
                // Last, the heat map's chooser (else built by its first use),
                // so that its first opening is as quick as the others'.
                Form1->HeatChooser();
                return false;
            },
            [] { StartupMark("idle"); });
    });
    const int code = QApplication::exec();
    DestroyApplicationWindows();
    return code;
}
