// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CenterOnScreen(QWidget* w)
{
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The frame is known once the window has been shown; before that the
    // client size stands in for it.
    const QSize outer = w->frameGeometry().size().expandedTo(w->size());
    w->move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}
