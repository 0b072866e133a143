// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "app/about.h"
#include "ui/ElementTable.h"
#include "app/tabper.h"
#include "charts/listgraph.h"
#include "compare/ensemble.h"
#include "compare/listensemble.h"
#include "sheet/propr.h"
#include "ui/FirstPaint.h"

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
    ResetDataFileNotice();
    Form1 = new TForm1;
    AboutBox = new TAboutBox;
    Form2 = new TForm2;
    Form3 = new TForm3;
    Form4 = new TForm4(Form3, Form3);
    Formgr = new TFormgr;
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

int RunApplication()
{
    CreateApplicationWindows();
    Form1->show();
    AfterFirstPaint(Form1, [] { StartupMark("paint"); });
    const int code = QApplication::exec();
    DestroyApplicationWindows();
    return code;
}
