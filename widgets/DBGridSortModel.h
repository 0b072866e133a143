// SPDX-License-Identifier: GPL-3.0-or-later
// The order in which a data-aware grid shows its rows once a title has been
// clicked: a sorting proxy over the grid's model.
#pragma once

#include <QSortFilterProxyModel>

/// Sorts the rows of a TDBGridModel by one column, or keeps the record
/// set's order (sort column -1, ascending).
///
/// Cells that stand for a number (TDBGridModel::NumberRole) come first,
/// ordered by that number; then cells of other text, ordered by their
/// letters without regard to accents or case ("Hélium" between "Hafnium"
/// and "Holmium"); cells without a value (empty or blank) come last. The
/// descending order shows the cells with a value the other way round and
/// the cells without a value still last. Rows whose cells are equal keep
/// the record set's order in either direction: in the element table, the
/// atomic number's.
///
/// The proxy sorts again by itself when rows come, go or change.
class TDBGridSortModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TDBGridSortModel(QObject* parent = nullptr);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};
