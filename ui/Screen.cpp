// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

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

void KeepOnScreen(QWidget* w)
{
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // Before the window is first shown its frame is not known: room is kept
    // for the borders and title bar a desktop draws.
    constexpr QSize kFrameAllowance(16, 35);
    QSize outer = w->frameGeometry().size().expandedTo(w->size());
    if (w->frameGeometry() == w->geometry()) outer += kFrameAllowance;
    const int x = std::max(area.left(), std::min(w->x(), area.right() + 1 - outer.width()));
    const int y = std::max(area.top(), std::min(w->y(), area.bottom() + 1 - outer.height()));
    if (x != w->x() || y != w->y()) w->move(x, y);
}
