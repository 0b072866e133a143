// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "app/about.h"
#include "app/tabper.h"
#include "charts/listgraph.h"
#include "compare/ensemble.h"
#include "compare/listensemble.h"
#include "sheet/propr.h"
#include "ui/ElementData.h"
#include "ui/Messages.h"

#include <QApplication>

void CreateApplicationWindows()
{
    // The element data is read once, here; the user hears once of what
    // went wrong with it. The main window keeps it for the session.
    TElementData data = TElementData::Load();
    if (!data.Notice().isEmpty()) ShowAppMessage(nullptr, QMessageBox::Warning, data.Notice());
    Form1 = new TForm1(std::move(data));
    AboutBox = new TAboutBox;
    Form2 = new TForm2(Form1->ElementData());
    Form3 = new TForm3(Form1->ElementData());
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
    const int code = QApplication::exec();
    DestroyApplicationWindows();
    return code;
}
