// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Messages.h"

#include <QApplication>

static TMessageSink& Sink()
{
    static TMessageSink sink;
    return sink;
}

void SetMessageSink(TMessageSink sink)
{
    Sink() = std::move(sink);
}

void ShowAppMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    const QString caption = QCoreApplication::applicationName();
    if (Sink()) {
        Sink()(parent, icon, caption, text);
        return;
    }
    // While a box is open its own event loop runs on: the same failure met
    // again in that time (a timer, a repeated event) is not stacked on it.
    static QStringList open;
    if (open.contains(text)) return;
    open.append(text);
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.exec();
    open.removeOne(text);
}
