// SPDX-License-Identifier: GPL-3.0-or-later
// How a data-aware grid draws its cells, and the tooltip that shows a cell
// whose text is too wide for its column.
#pragma once

#include <QStyledItemDelegate>

/// Draws cells as Qt's default delegate does. Hovering a cell whose text is
/// cut at its column's edge shows the whole text in a tooltip; a cell shown
/// whole has none, so that the columns keep their widths and no value is
/// ever out of reach.
class TDBGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TDBGridDelegate(QObject* parent = nullptr);

    /// The text of `index` does not fit in the cell drawn with `option` (the
    /// view's option for the cell, its rectangle included).
    bool IsCut(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};
