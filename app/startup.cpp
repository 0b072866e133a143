// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "app/about.h"
#include "ui/ElementTable.h"
#include "app/tabper.h"
#include "charts/listgraph.h"
#include "compare/ensemble.h"
#include "compare/listensemble.h"
#include "sheet/propr.h"
#include "ui/Settings.h"

#include <QApplication>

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
    // The heat map the user left on last time, if any.
    Form1->ShowHeatMap(settings::HeatProperty(static_cast<int>(std::size(kChartProperties))));
    Form1->show();
    const int code = QApplication::exec();
    DestroyApplicationWindows();
    return code;
}
