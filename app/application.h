// The application object: title, Qt's French translations, and the central
// handler that shows every exception escaping an event handler.
#pragma once

#include "platform/SysUtils.h"

#include <QApplication>

#include <utility>

class QTranslator;

class TVantrelApplication : public QApplication {
    Q_OBJECT
public:
    TVantrelApplication(int& argc, char** argv);
    ~TVantrelApplication() override;

    // Every event of every window passes here: an exception that escapes its
    // handler is shown in a message box captioned "vantrel" and the
    // application carries on with the next event.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    QTranslator* qtTranslator_;
};

// Runs a handler that is called from inside Qt's widget code (a signal of a
// button, menu item or list) and hands any exception to the central handler
// right there. Qt's widget and GUI libraries are built without exception
// support, so an exception must not unwind through their frames: their
// clean-ups would be skipped (a menu, for one, would stay marked as busy
// activating an item and ignore every later choice).
template <typename F>
auto Guarded(F handler)
{
    return [handler = std::move(handler)]() {
        try {
            handler();
        } catch (...) {
            ApplicationHandleException();
        }
    };
}
