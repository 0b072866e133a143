// SPDX-License-Identifier: GPL-3.0-or-later
#include "explore/ElementButton.h"

#include "explore/HeatMap.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

void ElementButton::mouseMoveEvent(QMouseEvent* event)
{
    QPushButton::mouseMoveEvent(event);
    emit mouseMoved();
    // The button has handled the move: it must not go on to the background,
    // whose handler would hide the panel the button has just shown.
    event->accept();
}

void ElementButton::SetFill(const QColor& fill, const QColor& text, bool hatched)
{
    fill_ = fill;
    fillText_ = text;
    hatched_ = hatched;
    update();
}

void ElementButton::ClearFill()
{
    fill_ = fillText_ = QColor();
    hatched_ = false;
    update();
}

void ElementButton::SetValueText(const QString& text)
{
    if (text == valueText_) return;
    valueText_ = text;
    valueFontSize_ = QSize();
    update();
}

QFont ElementButton::ValueFont() const
{
    if (valueFontSize_ != size()) {
        valueFont_ = TileValueFont(valueText_, TileValueRect(QRectF(rect())));
        valueFontSize_ = size();
    }
    return valueFont_;
}

void ElementButton::SetDimmed(bool dimmed)
{
    if (dimmed == dimmed_) return;
    dimmed_ = dimmed;
    update();
}

void ElementButton::keyPressEvent(QKeyEvent* event)
{
    // The arrows are left to the window, which follows the table's rows and
    // columns.
    const int key = event->key();
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)
        event->ignore();
    else
        QPushButton::keyPressEvent(event);
}

void ElementButton::focusInEvent(QFocusEvent* event)
{
    // A focus given by the keyboard (Tab, the arrows, the search) is shown,
    // one given by a click is not, as before; coming back to the window or
    // from a menu keeps what the focus was.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::MouseFocusReason)
        keyboardFocus_ = false;
    else if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
             reason != Qt::MenuBarFocusReason)
        keyboardFocus_ = true;
    QPushButton::focusInEvent(event);
}

bool ElementButton::focusNextPrevChild(bool next)
{
    const bool moved = QPushButton::focusNextPrevChild(next);
    // Tab from the only tab stop comes back to it without a new focus
    // event: it is a keyboard focus all the same.
    if (hasFocus()) SetKeyboardFocus();
    return moved;
}

void ElementButton::SetKeyboardFocus()
{
    setFocus(Qt::OtherFocusReason);
    keyboardFocus_ = true;
    update();
}

QColor DimmedVeil()
{
    return QColor(0x00, 0x00, 0x80, 180);
}

void ElementButton::paintEvent(QPaintEvent* event)
{
    if (!HasFill()) {
        QPushButton::paintEvent(event);
    } else {
        QPainter p(this);
        PaintHeatButton(p, *this);
    }
    if (dimmed_) QPainter(this).fillRect(rect(), DimmedVeil());
    if (HasKeyboardFocus()) {
        // Yellow and black, seen on the grey face and on every heat colour.
        QPainter p(this);
        p.setPen(QPen(QColor(0xFF, 0xD7, 0x00), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}
