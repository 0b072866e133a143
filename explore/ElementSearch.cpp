// SPDX-License-Identifier: GPL-3.0-or-later
#include "explore/ElementSearch.h"

#include "explore/ElementButton.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>

#include <cstdlib>
#include <tuple>

namespace {

// Longer texts select nothing: no symbol or name is that long.
constexpr int kMaxTyped = 24;

// Returns a 1-based place, which is the atomic number since element z sits at index z - 1. 0 means
// none, so callers can test the result directly in an if.
int FirstIndex(const QStringList& list, auto accepts)
{
    for (int i = 0; i < list.size(); ++i)
        if (accepts(list[i])) return i + 1;
    return 0;
}

} // namespace

TElementSearch::TElementSearch(QWidget* parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("ElementSearch"));
    setReadOnly(true);
    // The window takes the keys; the field only shows them.
    setFocusPolicy(Qt::NoFocus);
    setFont(SansFont(13, true));
    setAccessibleName(QStringLiteral("Recherche d'un élément"));
    setToolTip(QStringLiteral("Tapez un symbole, un nom ou un numéro atomique ; "
                              "Entrée ouvre la fiche, Echap efface."));
    hide();
}

void TElementSearch::SetElements(const QStringList& symbols, const QStringList& names)
{
    // Both lists are replaced and folded once here, so Match has only the typed text to fold.
    symbols_.clear();
    names_.clear();
    for (const QString& s : symbols) symbols_ << Folded(s);
    for (const QString& n : names) names_ << Folded(n);
}

QString TElementSearch::Folded(const QString& text)
{
    // Form D splits "é" into "e" and a combining accent, a non-spacing mark that the loop then
    // leaves out.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing) folded += c;
    return folded.toCaseFolded();
}

int TElementSearch::Match(const QString& typed) const
{
    if (typed.isEmpty()) return 0;
    bool digits = true;
    for (const QChar c : typed) digits = digits && c >= u'0' && c <= u'9';
    if (digits) {
        // At most a few digits: the text is short, so toInt cannot overflow
        // into a valid number.
        bool ok = false;
        // Five digits or more leave ok false and select nothing, while leading zeros within four
        // count: "0026" gives 26.
        const int z = typed.size() <= 4 ? typed.toInt(&ok) : 0;
        return ok && z >= 1 && z <= symbols_.size() ? z : 0;
    }
    const QString t = Folded(typed);
    if (int z = FirstIndex(symbols_, [&](const QString& s) { return s == t; })) return z;
    if (int z = FirstIndex(names_, [&](const QString& n) { return n.startsWith(t); })) return z;
    return FirstIndex(symbols_, [&](const QString& s) { return s.startsWith(t); });
}

bool TElementSearch::TakeKey(const QKeyEvent& event)
{
    const QString typed = text();
    switch (event.key()) {
    case Qt::Key_Escape:
        // isHidden tells the field's own state, whatever its window's. With nothing typed or
        // shown, Escape stays with the caller.
        if (typed.isEmpty() && isHidden()) return false;
        SetTyped({});
        emit cleared();
        return true;
    case Qt::Key_Backspace:
        if (typed.isEmpty()) return false;
        // SetTyped renews match_, so it must run before matchChanged is emitted.
        SetTyped(typed.chopped(1));
        if (text().isEmpty())
            emit cleared();
        else
            emit matchChanged(match_);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (typed.isEmpty()) {
            ElementButton* focused = FocusedButton();
            if (!focused) return false;
            emit openRequested(buttons_->id(focused));
            return true;
        }
        // Copied first, because SetTyped({}) sets match_ back to 0.
        const int z = match_;
        // The key is taken and the text stays, ready to be corrected.
        if (z == 0) return true;
        SetTyped({});
        emit openRequested(z);
        return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Arrows of the numeric keypad carry KeypadModifier, so it is masked out; with any other
        // modifier the arrow is not taken.
        if ((event.modifiers() & ~Qt::KeypadModifier) || !buttons_) return false;
        // An arrow ends the typed search: from here on the focus, not the
        // text, says which element Enter opens. The focus stays where the
        // text put it, so the move starts from the element found.
        if (!typed.isEmpty()) SetTyped({});
        return TakeArrow(event.key());
    default: break;
    }
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString added = event.text();
    // Keys that give no text are refused here, and so is a space, which is left to the focused
    // button.
    if (added.size() != 1 || !added[0].isLetterOrNumber()) return false;
    if (typed.size() >= kMaxTyped) return true;
    SetTyped(typed + added);
    emit matchChanged(match_);
    return true;
}

void TElementSearch::SetTyped(const QString& typed)
{
    setText(typed);
    match_ = Match(typed);
    // A text that selects nothing shows on a pale red ground.
    QPalette pal = palette();
    pal.setColor(QPalette::Base, !typed.isEmpty() && match_ == 0 ? QColor(0xFF, 0xD8, 0xD8) : QColor(Qt::white));
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    setVisible(!typed.isEmpty());
}

ElementButton* TElementSearch::FocusedButton() const
{
    auto* button = qobject_cast<ElementButton*>(QApplication::focusWidget());
    // QButtonGroup::id gives -1 for a button outside the group, so such a button counts as no
    // focus.
    return buttons_ && button && buttons_->id(button) > 0 ? button : nullptr;
}

ElementButton* TElementSearch::Neighbour(const ElementButton* from, int key) const
{
    const bool across = key == Qt::Key_Left || key == Qt::Key_Right;
    // With sign applied, a positive distance lies on the side the arrow points to, so one test
    // serves both directions.
    const int sign = key == Qt::Key_Left || key == Qt::Key_Up ? -1 : 1;
    ElementButton* best = nullptr;
    std::tuple<int, int, int> bestScore; // row distance, column distance, tie
    for (QAbstractButton* b : buttons_->buttons()) {
        const int dx = b->x() - from->x();
        const int dy = b->y() - from->y();
        std::tuple<int, int, int> score;
        if (across) {
            if (dy != 0 || dx * sign <= 0) continue;
            score = {0, dx * sign, 0};
        } else {
            if (dy * sign <= 0 || std::abs(dx) >= from->width()) continue;
            // Tuples compare from left to right: nearest row, then nearest column, then the tie.
            // From x = 100 with buttons at 80 and 120 in the next row, both are 20 away; Down
            // scores the ties -20 and 20 and takes 80, Up scores them 20 and -20 and takes 120.
            score = {dy * sign, std::abs(dx), dx * sign};
        }
        // The test of best is needed because bestScore starts as zeros, which no candidate could
        // beat.
        if (!best || score < bestScore) {
            best = static_cast<ElementButton*>(b);
            bestScore = score;
        }
    }
    return best;
}

bool TElementSearch::TakeArrow(int key)
{
    if (!buttons_) return false;
    ElementButton* from = FocusedButton();
    // This only emits reached and moves no focus itself. Without a focused button it reports 1; a
    // focus not yet shown is reported where it stands.
    if (!from || !from->HasKeyboardFocus())
        emit reached(from ? buttons_->id(from) : 1);
    else if (ElementButton* to = Neighbour(from, key))
        emit reached(buttons_->id(to));
    // At the table's edge the arrow still counts as taken, though nothing is emitted.
    return true;
}
