// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: title, Qt's French translations, and the central
// handler that shows every exception escaping an event handler.
#pragma once

#include <QApplication>

class QTranslator;

class TVantrelApplication : public QApplication {
    Q_OBJECT
public:
    TVantrelApplication(int& argc, char** argv);
    ~TVantrelApplication() override;

    // Every event of every window passes here: an exception that escapes its
    // handler (an event handler of a window, or a slot run by a signal of a
    // button, menu item or list) is shown in a message box captioned
    // "vantrel", and the application carries on with the next event.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    QTranslator* qtTranslator_;
};
