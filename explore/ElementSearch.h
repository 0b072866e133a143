// SPDX-License-Identifier: GPL-3.0-or-later
// Finding an element from the keyboard in the periodic-table window: by
// typing its symbol, name or atomic number while the window is active, or
// by moving along the table with the arrow keys.
#pragma once

#include <QLineEdit>
#include <QStringList>

class QButtonGroup;
class QKeyEvent;
class ElementButton;

/// The small field that shows what has been typed (hidden while nothing
/// is), the matching of the typed text against the elements, and the moves
/// of the arrow keys between the element buttons.
///
/// Which element a text selects, in this order (letter case and accents
/// ignored, "helium" = "Hélium"):
///  1. a text of digits only: the element of that atomic number, none when
///     the number is outside the table ("26" = Fe);
///  2. the element whose symbol is the text ("fe" = Fe, "h" = H);
///  3. the first element, by atomic number, whose name starts with the text
///     ("fer" = Fe before Fermium, "hel" = He);
///  4. the first element, by atomic number, whose symbol starts with the
///     text;
///  else none.
class TElementSearch : public QLineEdit {
    Q_OBJECT
public:
    explicit TElementSearch(QWidget* parent = nullptr);

    /// The elements searched: element z's symbol and name at index z - 1.
    void SetElements(const QStringList& symbols, const QStringList& names);
    /// The element buttons that the arrows move along (ids: atomic numbers).
    void SetButtons(const QButtonGroup* buttons) { buttons_ = buttons; }

    /// The atomic number of the element that `typed` selects, 0 for none.
    int Match(const QString& typed) const;
    /// The element that the text typed so far selects, 0 for none.
    int CurrentMatch() const { return match_; }

    /// Takes a key press of the window when it is one of these, and tells
    /// whether it did:
    ///  - a letter or digit (without Ctrl, Alt or Meta) adds to the text;
    ///  - Backspace takes the last character off a text;
    ///  - Enter or Return with a text: opens the element it selects
    ///    (openRequested), the text is then cleared; with no match it does
    ///    nothing. Without a text: opens the focused element;
    ///  - Escape clears the text (cleared);
    ///  - an arrow ends the typed search (the text is cleared, without
    ///    cleared, since the focus stays shown) and moves to the
    ///    neighbouring button (reached); a focus not shown yet (H's at
    ///    start, a clicked button's) is first shown where it is, and with
    ///    no focus the arrows start from H. Enter (and Space, which the
    ///    focused button takes) then opens the focused element.
    /// Every change of the text emits matchChanged, unless the text became
    /// empty, which emits cleared. Other keys are not taken.
    bool TakeKey(const QKeyEvent& event);

    /// Ends a typed search as an arrow does: the text is cleared without
    /// cleared, the element found staying where the focus is.
    void EndTyping() { SetTyped({}); }

    /// The element button that has the focus, or null.
    ElementButton* FocusedButton() const;
    /// The button that the arrow `key` leads to from `from`, following the
    /// table as drawn, or null at the table's edge. Left and Right: the
    /// nearest button of the same row. Up and Down: the nearest row above or
    /// below with a button that overlaps `from`'s column, and in it the
    /// nearest button. The f-block rows stand half a column right of the
    /// main block, so that two buttons can be equally near: Down takes the
    /// left one and Up the right one, so that Down then Up comes back (W,
    /// Nd, W).
    ElementButton* Neighbour(const ElementButton* from, int key) const;

    /// Lowers letter case and takes the accents off: "Hélium" -> "helium".
    static QString Folded(const QString& text);

signals:
    /// The typed text changed and selects element `z` (0: none).
    void matchChanged(int z);
    /// Enter on a text that selects element `z`.
    void openRequested(int z);
    /// The text was emptied (Escape, or Backspace on its last character).
    void cleared();
    /// An arrow key reached element `z` (or showed the focus on it).
    void reached(int z);

private:
    void SetTyped(const QString& typed);
    bool TakeArrow(int key);

    const QButtonGroup* buttons_ = nullptr;

    QStringList symbols_; // folded
    QStringList names_;   // folded
    int match_ = 0;
};
