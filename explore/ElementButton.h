// SPDX-License-Identifier: GPL-3.0-or-later
// The button of one element in the main window's table.
#pragma once

#include <QColor>
#include <QFont>
#include <QPushButton>

// What a button outside the selection by criteria is covered with: its
// fill, whatever it is, seen through a veil towards the navy.
QColor DimmedVeil();

// A push button that reports every mouse move over it, whatever the mouse
// buttons, and keeps the move from reaching the window behind it. It leaves
// the arrow keys to its window, which moves the focus along the table, and
// shows a focus it got from the keyboard with a ring.
class ElementButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    // The heat map's look: the button filled with `fill`, hatched when
    // `hatched`, its symbol written in `text`. ClearFill() gives the
    // ordinary look back.
    void SetFill(const QColor& fill, const QColor& text, bool hatched);
    void ClearFill();
    bool HasFill() const { return fill_.isValid(); }
    QColor Fill() const { return fill_; }
    QColor FillText() const { return fillText_; }
    bool Hatched() const { return hatched_; }
    // The value written under the symbol in the heat map's look (empty:
    // the symbol alone, centred), and the font it fits the tile in.
    void SetValueText(const QString& text);
    QString ValueText() const { return valueText_; }
    QFont ValueFont() const;
    // Outside the selection by criteria: drawn dimmed, over whatever fill.
    void SetDimmed(bool dimmed);
    bool Dimmed() const { return dimmed_; }
    // The button has the focus, and it came from the keyboard (shown).
    bool HasKeyboardFocus() const { return hasFocus() && keyboardFocus_; }
    // Takes the focus as from the keyboard, also when it has it already.
    void SetKeyboardFocus();

signals:
    void mouseMoved();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    QColor fillText_;
    bool hatched_ = false;
    QString valueText_;
    // The value's font, fitted once per text and size.
    mutable QFont valueFont_;
    mutable QSize valueFontSize_;
    bool dimmed_ = false;
    bool keyboardFocus_ = false;
};
