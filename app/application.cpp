#include "application.h"

#include "messages.h"
#include "platform/SysUtils.h"
#include "platform/qt/AnsiText.h"

#include <QLibraryInfo>
#include <QTranslator>

TVantrelApplication::TVantrelApplication(int& argc, char** argv)
    : QApplication(argc, argv), qtTranslator_(new QTranslator(this))
{
    // The application title: it names the application to the desktop and
    // captions the application's own message boxes.
    setApplicationName(QStringLiteral("vantrel"));

    // Qt's own dialogs and buttons speak French, whatever the system locale.
    if (qtTranslator_->load(QStringLiteral("qtbase_fr"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTranslator_);

    // The record sets hand their exceptions (and the windows those of their
    // handlers) to this display.
    SetApplicationExceptionHandler([](const std::exception& e) {
        ShowAppMessage(activeWindow(), QMessageBox::Critical, MessageToQString(e.what()));
    });
}

TVantrelApplication::~TVantrelApplication()
{
    SetApplicationExceptionHandler({});
}

bool TVantrelApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ApplicationHandleException();
        return false;
    }
}
