// SPDX-License-Identifier: GPL-3.0-or-later
// A read-only data-aware grid: one row per record of a record set, one
// column per entry of its column list, two-line titles, frozen left columns.
#pragma once

#include "platform/DataSet.h"
#include "widgets/DBGridModel.h"

#include <QTableView>

class TDBGridSortModel;
class TMultiTitleHeader;

/// Read-only grid over a record set.
///
/// The record set's cursor follows the grid's current row and the current
/// row follows the cursor when other code moves it. Row r shows record
/// r + 1 until the rows are sorted.
/// The first FrozenCols columns stay at the left edge when the grid scrolls
/// sideways; they never hold the current cell and stay in their place (a
/// column move into or out of them is undone). A click on a frozen cell
/// makes its row current and keeps the current column. They are shown by a
/// second view (object name "FrozenColumns") beside the cells and hidden in
/// the grid itself, so columnWidth() gives 0 for them: Column(i).width holds
/// every column's width.
///
/// Tab and Shift+Tab go to the next and previous column and on to the next
/// or previous row at the ends. Columns are resized and moved by dragging
/// their titles. No cell can be edited; no row is added or removed from the
/// grid; typing does nothing.
///
/// Titles are labels unless SetSortByTitles is on: then a click on a title,
/// frozen or not, sorts the rows by that column (TDBGridSortModel), a
/// second click on it the other way, and the title shows the direction with
/// the style's sort arrow. model() is then the sorted view of GridModel():
/// its rows are in the order shown, the frozen columns' rows too. Until the
/// titles sort (or SortRows sorts), model() is GridModel() itself. The
/// current cell stays on its record through every sort. A cell whose text
/// is cut at its column's edge shows it whole in a tooltip.
class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);
    ~TDBGrid() override;

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const;

    int ColumnCount() const;
    /// The column at `index` with its current width; raises std::out_of_range
    /// outside the list.
    const TDBGridColumn& Column(int index) const;
    /// Adds a column at the right end, shown at once with its width.
    void AppendColumn(const TDBGridColumn& column);

    /// Number of columns kept at the left edge (at most all columns but one).
    void SetFrozenCols(int count);
    int FrozenCols() const { return frozenCols_; }

    /// Clicks on the titles sort the rows (off: titles are labels and the
    /// rows go back to the record set's order).
    void SetSortByTitles(bool on);
    bool SortByTitles() const { return sortByTitles_; }
    /// Sorts the rows by logical column `column` (-1: the record set's
    /// order), as clicks on its title do, whether or not they may.
    void SortRows(int column, Qt::SortOrder order);

    /// The record model below the order shown; its row r is record r + 1.
    TDBGridModel* GridModel() const { return model_; }
    TMultiTitleHeader* TitleHeader() const { return header_; }

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;
    void keyboardSearch(const QString& search) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int EffectiveFrozen() const;
    bool IsFrozenColumn(int logicalColumn) const;
    int FirstUnfrozenColumn() const;
    int FrozenWidth() const;
    QModelIndex TabMove(const QModelIndex& from, bool forward) const;
    void ApplyFrozen();
    void UpdateFrozenGeometry();
    void UpdateRowHeight();
    void MainSectionResized(int logicalIndex, int oldSize, int newSize);
    void FrozenSectionResized(int logicalIndex, int oldSize, int newSize);
    void SectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void FollowCursor(int recordRow);
    void PressOnFrozen(const QPoint& pos);
    void TitleSortChanged(int column, Qt::SortOrder order);
    void InstallSorter();
    void ShowRowsThrough(QAbstractItemModel* rows);
    int ShownRow(int recordRow) const;
    int RecordRow(int shownRow) const;

    TDBGridModel* model_;
    TDBGridSortModel* sorted_ = nullptr; // between model_ and the views while rows may be sorted
    TMultiTitleHeader* header_;
    QTableView* frozen_;
    TMultiTitleHeader* frozenHeader_;
    int frozenCols_ = 0;
    int rowHeight_ = 0;
    bool undoingMove_ = false;   // putting back a move that touched the frozen columns
    bool syncingFrozen_ = false; // copying sizes and order to the frozen view
    bool sortByTitles_ = false;
    bool syncingSort_ = false; // copying the sort indicator to the other header
};
