/*
 * Shows a message in a modal box captioned with the application's name, or hands it to the
 * installed sink, in which case no box opens.
 */
#include "messages.h"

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
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}
