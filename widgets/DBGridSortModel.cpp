// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/DBGridSortModel.h"

#include "widgets/DBGridModel.h"

namespace {

// What a cell is compared as, in the order the kinds are shown ascending.
enum class TKind { Number, Text, Empty };

struct TSortKey {
    TKind kind = TKind::Empty;
    double number = 0;
    QString letters; // text without accents, case folded
};

QString Letters(const QString& text)
{
    // Decomposed, an accented letter is its base letter followed by a
    // combining mark: drop the marks.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString letters;
    letters.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing) letters += c;
    return letters.toCaseFolded();
}

TSortKey KeyOf(const QModelIndex& cell)
{
    TSortKey key;
    const QVariant number = cell.data(TDBGridModel::NumberRole);
    if (number.isValid()) {
        key.kind = TKind::Number;
        key.number = number.toDouble();
        return key;
    }
    const QString text = cell.data(Qt::DisplayRole).toString().trimmed();
    if (text.isEmpty()) return key;
    key.kind = TKind::Text;
    key.letters = Letters(text);
    return key;
}

// Whether `a` is shown above `b` in the order asked.
bool ShownBefore(const QModelIndex& a, const QModelIndex& b, bool ascending)
{
    const TSortKey ka = KeyOf(a);
    const TSortKey kb = KeyOf(b);
    if (ka.kind != kb.kind) {
        // Without a value: last either way.
        if (ka.kind == TKind::Empty || kb.kind == TKind::Empty) return kb.kind == TKind::Empty;
        return ascending == (ka.kind < kb.kind);
    }
    int order = 0;
    if (ka.kind == TKind::Number)
        order = ka.number < kb.number ? -1 : (kb.number < ka.number ? 1 : 0);
    else if (ka.kind == TKind::Text)
        order = ka.letters.compare(kb.letters);
    if (order != 0) return ascending ? order < 0 : order > 0;
    // Equal cells: the record set's order, whatever the direction.
    return a.row() < b.row();
}

} // namespace

TDBGridSortModel::TDBGridSortModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
}

bool TDBGridSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Qt sorts a descending order with lessThan(right, left): hand the
    // cells back in the order they are to be shown in.
    const bool ascending = sortOrder() == Qt::AscendingOrder;
    return ascending ? ShownBefore(left, right, true) : ShownBefore(right, left, false);
}
