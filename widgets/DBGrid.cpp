// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/DBGrid.h"

#include "platform/SysUtils.h"
#include "widgets/DBGridDelegate.h"
#include "widgets/DBGridSortModel.h"
#include "widgets/MultiTitleHeader.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace {

// Space added to the tallest cell font for a row.
constexpr int kRowPadding = 4;

// Settings shared by the grid and its frozen view.
void SetUpView(QTableView* view)
{
    view->verticalHeader()->hide();
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setShowGrid(true);
    view->setWordWrap(false);
    view->setSortingEnabled(false);
    view->setCornerButtonEnabled(false);
    view->setDragEnabled(false);
    view->setAcceptDrops(false);
    view->horizontalHeader()->setHighlightSections(false);
}

} // namespace

TDBGrid::TDBGrid(QWidget* parent)
    : QTableView(parent),
      model_(new TDBGridModel(this)),
      header_(new TMultiTitleHeader(this)),
      frozen_(nullptr),
      frozenHeader_(nullptr)
{
    // The views show the records themselves: the sorting proxy comes between
    // only once the titles sort (it costs the first frame a sixth).
    auto* delegate = new TDBGridDelegate(this);
    setHorizontalHeader(header_);
    setModel(model_);
    setItemDelegate(delegate);
    SetUpView(this);
    setTabKeyNavigation(true);
    header_->setSectionsMovable(true);

    // The frozen columns: a second view over the same model and selection,
    // at the left of this one's cells, scrolled only vertically. Each column
    // is shown by one of the two views, hidden in the other.
    frozen_ = new QTableView(this);
    frozen_->setObjectName(QStringLiteral("FrozenColumns"));
    frozenHeader_ = new TMultiTitleHeader(frozen_);
    frozen_->setHorizontalHeader(frozenHeader_);
    frozen_->setModel(model_);
    frozen_->setSelectionModel(selectionModel());
    frozen_->setItemDelegate(delegate);
    SetUpView(frozen_);
    frozenHeader_->setSectionsMovable(false);
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setTabKeyNavigation(false);
    frozen_->setAutoScroll(false);
    frozen_->setFrameShape(QFrame::NoFrame);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Its children cover it whole: nothing beneath it needs painting.
    frozen_->setAttribute(Qt::WA_OpaquePaintEvent);
    frozen_->viewport()->installEventFilter(this);
    frozen_->hide();

    // The grid's own row header makes room for the frozen view at the left
    // of the viewport: the views sit side by side, so that scrolling moves
    // pixels instead of repainting (an overlapping widget would force whole
    // repaints). It shows nothing of its own.
    QHeaderView* rows = verticalHeader();
    rows->setSectionsClickable(false);
    rows->setHighlightSections(false);
    rows->setSectionsMovable(false);

    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(header_, &QHeaderView::sectionResized, this, &TDBGrid::MainSectionResized);
    connect(frozenHeader_, &QHeaderView::sectionResized, this, &TDBGrid::FrozenSectionResized);
    connect(header_, &QHeaderView::sectionMoved, this, &TDBGrid::SectionMoved);
    connect(model_, &TDBGridModel::cursorRowChanged, this, &TDBGrid::FollowCursor);
    // A click on a title flips that header's sort indicator (once sorting
    // is on): the rows and the other header follow.
    for (TMultiTitleHeader* titles : {header_, frozenHeader_}) {
        titles->setSortIndicator(-1, Qt::AscendingOrder);
        connect(titles, &QHeaderView::sortIndicatorChanged, this, &TDBGrid::TitleSortChanged);
    }

    UpdateRowHeight();
}

TDBGrid::~TDBGrid()
{
    disconnect(model_, nullptr, this, nullptr);
}

void TDBGrid::SetDataSource(TDataSource* source)
{
    model_->SetDataSource(source);
}

TDataSource* TDBGrid::DataSource() const
{
    return model_->DataSource();
}

int TDBGrid::ColumnCount() const
{
    return model_->ColumnCount();
}

const TDBGridColumn& TDBGrid::Column(int index) const
{
    return model_->Column(index);
}

void TDBGrid::AppendColumn(const TDBGridColumn& column)
{
    const int frozenBefore = EffectiveFrozen();
    model_->AppendColumn(column);
    const int index = model_->ColumnCount() - 1;
    if (EffectiveFrozen() != frozenBefore) {
        ApplyFrozen();
    } else {
        // At the right end, among the free columns: shown by the grid only.
        setColumnWidth(index, column.width);
        syncingFrozen_ = true;
        frozen_->setColumnHidden(index, true);
        frozen_->setColumnWidth(index, column.width);
        syncingFrozen_ = false;
    }
    if (column.font) UpdateRowHeight();
    FollowCursor(model_->CursorRow());
}

void TDBGrid::SetFrozenCols(int count)
{
    frozenCols_ = std::max(0, count);
    ApplyFrozen();
}

// ------------------------------------------------------------ frozen columns

int TDBGrid::EffectiveFrozen() const
{
    // At least one column stays free to hold the current cell.
    const int count = model_->ColumnCount();
    return count == 0 ? 0 : std::min(frozenCols_, count - 1);
}

bool TDBGrid::IsFrozenColumn(int logicalColumn) const
{
    return header_->visualIndex(logicalColumn) < EffectiveFrozen();
}

int TDBGrid::FirstUnfrozenColumn() const
{
    const int frozen = EffectiveFrozen();
    return frozen < model_->ColumnCount() ? header_->logicalIndex(frozen) : -1;
}

int TDBGrid::FrozenWidth() const
{
    int width = 0;
    for (int v = 0; v < EffectiveFrozen(); ++v) width += frozenHeader_->sectionSize(header_->logicalIndex(v));
    return width;
}

void TDBGrid::ApplyFrozen()
{
    const int frozen = EffectiveFrozen();
    header_->SetFrozenCount(frozen);
    frozenHeader_->SetFrozenCount(frozen);
    {
        // Each column shows in one of the two views. Widths first (a hidden
        // section keeps its width for when it shows), so that a column comes
        // with its width into the view that takes it.
        syncingFrozen_ = true;
        const int count = model_->ColumnCount();
        for (int c = 0; c < count; ++c) {
            const int width = model_->Column(c).width;
            const bool isFrozen = header_->visualIndex(c) < frozen;
            setColumnWidth(c, width);
            frozen_->setColumnWidth(c, width);
            setColumnHidden(c, isFrozen);
            frozen_->setColumnHidden(c, !isFrozen);
        }
        for (int v = 0; v < frozen; ++v) {
            const int at = frozenHeader_->visualIndex(header_->logicalIndex(v));
            if (at != v) frozenHeader_->moveSection(at, v);
        }
        syncingFrozen_ = false;
    }
    verticalHeader()->setMinimumWidth(FrozenWidth());
    verticalHeader()->setVisible(frozen > 0);
    frozen_->setVisible(frozen > 0);
    updateGeometries();
    const QModelIndex current = currentIndex();
    if (current.isValid() && IsFrozenColumn(current.column()) && FirstUnfrozenColumn() >= 0)
        setCurrentIndex(model()->index(current.row(), FirstUnfrozenColumn()));
}

void TDBGrid::UpdateFrozenGeometry()
{
    if (!frozen_) return;
    // The frozen view fills the room left of the viewport, titles included.
    const int frame = frameWidth();
    const QRect cells = viewport()->geometry();
    frozen_->setGeometry(frame, frame, std::max(0, cells.left() - frame), std::max(0, cells.bottom() + 1 - frame));
}

void TDBGrid::updateGeometries()
{
    QTableView::updateGeometries();
    UpdateFrozenGeometry();
}

void TDBGrid::MainSectionResized(int logicalIndex, int /*oldSize*/, int newSize)
{
    // Hiding a section reports a resize to 0: not a width to keep.
    if (newSize > 0 && !header_->isSectionHidden(logicalIndex)) model_->SetColumnWidth(logicalIndex, newSize);
}

void TDBGrid::FrozenSectionResized(int logicalIndex, int /*oldSize*/, int newSize)
{
    if (newSize <= 0 || frozenHeader_->isSectionHidden(logicalIndex)) return;
    model_->SetColumnWidth(logicalIndex, newSize);
    if (syncingFrozen_) return;
    // A frozen column resized on its title: the room for the frozen view
    // follows.
    verticalHeader()->setMinimumWidth(FrozenWidth());
    updateGeometries();
}

void TDBGrid::SectionMoved(int /*logicalIndex*/, int oldVisualIndex, int newVisualIndex)
{
    if (undoingMove_) return;
    const int frozen = EffectiveFrozen();
    if (oldVisualIndex >= frozen && newVisualIndex >= frozen) return;
    // The frozen columns keep their places: put the column back.
    undoingMove_ = true;
    header_->moveSection(newVisualIndex, oldVisualIndex);
    undoingMove_ = false;
}

// ---------------------------------------------------------------- cursor

void TDBGrid::FollowCursor(int recordRow)
{
    if (recordRow < 0 || recordRow >= model_->rowCount()) return;
    const int row = ShownRow(recordRow);
    if (row < 0) return;
    const QModelIndex current = currentIndex();
    const bool usable = current.isValid() && !IsFrozenColumn(current.column());
    if (usable && current.row() == row) return;
    const int column = usable ? current.column() : FirstUnfrozenColumn();
    if (column < 0) return;
    selectionModel()->setCurrentIndex(model()->index(row, column), QItemSelectionModel::ClearAndSelect);
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (!current.isValid()) return;
    if (IsFrozenColumn(current.column())) {
        // Set by code: the current cell goes to the first free column.
        const int column = FirstUnfrozenColumn();
        if (column >= 0) {
            selectionModel()->setCurrentIndex(model()->index(current.row(), column),
                                              QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
    try {
        model_->MoveCursorTo(RecordRow(current.row()));
    } catch (...) {
        ApplicationHandleException();
        // The record set stayed where it was: so does the grid.
        FollowCursor(model_->CursorRow());
    }
}

// -------------------------------------------------------------- navigation

QModelIndex TDBGrid::TabMove(const QModelIndex& from, bool forward) const
{
    const int count = model_->ColumnCount();
    const int rows = model_->rowCount();
    const int frozen = EffectiveFrozen();
    int row = from.row();
    int visual = header_->visualIndex(from.column());
    if (forward) {
        if (visual + 1 < count) {
            ++visual;
        } else if (row + 1 < rows) {
            ++row;
            visual = frozen;
        } else {
            return from;
        }
    } else {
        if (visual - 1 >= frozen) {
            --visual;
        } else if (row > 0) {
            --row;
            visual = count - 1;
        } else {
            return from;
        }
    }
    return model()->index(row, header_->logicalIndex(visual));
}

QModelIndex TDBGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if (model_->rowCount() == 0 || model_->ColumnCount() == 0) return {};
    const QModelIndex current = currentIndex();
    const int free = FirstUnfrozenColumn();
    if (!current.isValid() || IsFrozenColumn(current.column()))
        return model()->index(current.isValid() ? current.row() : std::max(0, ShownRow(model_->CursorRow())), free);
    if (cursorAction == MoveNext || cursorAction == MovePrevious) return TabMove(current, cursorAction == MoveNext);
    // The frozen columns are hidden in this view: the moves of the base
    // class pass over them.
    return QTableView::moveCursor(cursorAction, modifiers);
}

void TDBGrid::keyboardSearch(const QString& /*search*/)
{
    // Typing does nothing in this grid: no search, no edit.
}

bool TDBGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (!frozen_ || watched != frozen_->viewport()) return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) PressOnFrozen(mouse->position().toPoint());
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: return true;
    default: return QTableView::eventFilter(watched, event);
    }
}

void TDBGrid::PressOnFrozen(const QPoint& pos)
{
    // The row becomes current; the current cell keeps its column.
    const int row = frozen_->rowAt(pos.y());
    if (row < 0) return;
    const QModelIndex current = currentIndex();
    const int column =
        current.isValid() && !IsFrozenColumn(current.column()) ? current.column() : FirstUnfrozenColumn();
    if (column < 0) return;
    if (focusPolicy() & Qt::ClickFocus) setFocus(Qt::MouseFocusReason);
    setCurrentIndex(model()->index(row, column));
}

// ---------------------------------------------------------------- sorting

void TDBGrid::SetSortByTitles(bool on)
{
    if (!on) SortRows(-1, Qt::AscendingOrder);
    sortByTitles_ = on;
    for (TMultiTitleHeader* titles : {header_, frozenHeader_}) {
        titles->setSectionsClickable(on);
        titles->setSortIndicatorShown(on);
    }
    if (on) {
        InstallSorter();
    } else if (sorted_) {
        // Back to the record set's order: the views show the records again.
        TDBGridSortModel* was = std::exchange(sorted_, nullptr);
        ShowRowsThrough(model_);
        delete was;
    }
}

void TDBGrid::SortRows(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= model_->ColumnCount()) column = -1;
    // The record set's order is the unsorted one, never its reverse.
    if (column < 0) order = Qt::AscendingOrder;
    if (column >= 0) InstallSorter();
    // A changed indicator tells the rows and the other header itself.
    if (header_->sortIndicatorSection() != column || header_->sortIndicatorOrder() != order)
        header_->setSortIndicator(column, order);
    else
        TitleSortChanged(column, order);
}

void TDBGrid::TitleSortChanged(int column, Qt::SortOrder order)
{
    if (syncingSort_) return;
    syncingSort_ = true;
    for (TMultiTitleHeader* titles : {header_, frozenHeader_})
        if (titles->sortIndicatorSection() != column || titles->sortIndicatorOrder() != order)
            titles->setSortIndicator(column, order);
    syncingSort_ = false;
    // The current cell is a persistent index: it stays on its record.
    if (sorted_) sorted_->sort(column, order);
}

void TDBGrid::InstallSorter()
{
    if (sorted_) return;
    sorted_ = new TDBGridSortModel(this);
    sorted_->setSourceModel(model_);
    ShowRowsThrough(sorted_);
}

void TDBGrid::ShowRowsThrough(QAbstractItemModel* rows)
{
    // A new model resets both headers and the selection: the columns'
    // places and widths, the frozen columns and the current record are put
    // back as they were. The sort indicator starts from the record set's
    // order, which is what a new proxy shows.
    const int record = model_->CursorRow();
    const int column = currentIndex().isValid() ? currentIndex().column() : -1;
    std::vector<int> order;
    for (int v = 0; v < header_->count(); ++v) order.push_back(header_->logicalIndex(v));
    std::vector<int> widths;
    for (int c = 0; c < model_->ColumnCount(); ++c) widths.push_back(model_->Column(c).width);
    QItemSelectionModel* shared = selectionModel();
    syncingFrozen_ = true;
    undoingMove_ = true;
    syncingSort_ = true;
    setModel(rows);
    frozen_->setModel(rows);
    QItemSelectionModel* frozenOwn = frozen_->selectionModel();
    frozen_->setSelectionModel(selectionModel());
    delete frozenOwn;
    delete shared;
    for (int v = 0; v < static_cast<int>(order.size()) && v < header_->count(); ++v) {
        const int at = header_->visualIndex(order[static_cast<std::size_t>(v)]);
        if (at != v) header_->moveSection(at, v);
    }
    for (TMultiTitleHeader* titles : {header_, frozenHeader_}) titles->setSortIndicator(-1, Qt::AscendingOrder);
    syncingSort_ = false;
    undoingMove_ = false;
    syncingFrozen_ = false;
    for (std::size_t c = 0; c < widths.size(); ++c) model_->SetColumnWidth(static_cast<int>(c), widths[c]);
    ApplyFrozen();
    const int row = ShownRow(record);
    if (row >= 0 && column >= 0 && !IsFrozenColumn(column))
        selectionModel()->setCurrentIndex(model()->index(row, column), QItemSelectionModel::ClearAndSelect);
    else
        FollowCursor(record);
}

int TDBGrid::ShownRow(int recordRow) const
{
    if (recordRow < 0 || recordRow >= model_->rowCount()) return -1;
    if (!sorted_ || model() != sorted_) return recordRow;
    return sorted_->mapFromSource(model_->index(recordRow, 0)).row();
}

int TDBGrid::RecordRow(int shownRow) const
{
    if (shownRow < 0 || shownRow >= model_->rowCount()) return -1;
    if (!sorted_ || model() != sorted_) return shownRow;
    return sorted_->mapToSource(model()->index(shownRow, 0)).row();
}

// ------------------------------------------------------------------ looks

void TDBGrid::UpdateRowHeight()
{
    int height = fontMetrics().height();
    for (int c = 0; c < model_->ColumnCount(); ++c) {
        const TDBGridColumn& column = model_->Column(c);
        if (column.font) height = std::max(height, QFontMetrics(*column.font).height());
    }
    height += kRowPadding;
    if (height == rowHeight_) return;
    rowHeight_ = height;
    for (QHeaderView* rows : {verticalHeader(), frozen_->verticalHeader()}) {
        rows->setMinimumSectionSize(1);
        rows->setSectionResizeMode(QHeaderView::Fixed);
        rows->setDefaultSectionSize(height);
    }
}

void TDBGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange && frozen_) UpdateRowHeight();
}
