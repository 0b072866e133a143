// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include "platform/SysUtils.h"
#include "ui/Messages.h"
#include "widgets/AnsiText.h"

#include <QLibraryInfo>
#include <QTranslator>

TVantrelApplication::TVantrelApplication(int& argc, char** argv)
    : QApplication(argc, argv), qtTranslator_(new QTranslator(this))
{
    // The application title: it names the application to the desktop and
    // captions the application's own message boxes.
    setApplicationName(QStringLiteral("vantrel"));

    // Qt's own dialogs and buttons speak French, whatever the system locale.
    if (qtTranslator_->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTranslator_);

    // The record sets hand their exceptions (and the windows those of their
    // handlers) to this display.
    SetApplicationExceptionHandler(
        [](const std::exception& e) { ShowAppMessage(activeWindow(), QMessageBox::Critical, ExceptionText(e)); });
}

TVantrelApplication::~TVantrelApplication()
{
    SetApplicationExceptionHandler({});
}

bool TVantrelApplication::notify(QObject* receiver, QEvent* event)
{
    // Every handler catches its own exceptions (ui/Guard.h); one that got
    // past them is shown here as a last resort and written to the log.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        qWarning("vantrel: an exception escaped an event handler: %s", e.what());
        ApplicationShowException(e);
        return false;
    } catch (...) {
        qWarning("vantrel: an unknown exception escaped an event handler");
        ApplicationHandleException();
        return false;
    }
}
