// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/DBGridModel.h"

#include "platform/qt/AnsiText.h"

#include <QBrush>

#include <algorithm>
#include <utility>

namespace {

// Sets a flag for the lifetime of a scope, also when the scope is left by
// an exception.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

} // namespace

TDBGridModel::TDBGridModel(QObject* parent) : QAbstractTableModel(parent) {}

TDBGridModel::~TDBGridModel()
{
    // Leave the data source without telling views that are being torn down.
    muted_ = true;
    TDataLink::SetDataSource(nullptr);
}

void TDBGridModel::SetDataSource(TDataSource* source)
{
    TDataLink::SetDataSource(source);
    // A new source whose record set is as open as the old one's brings no
    // state change: read it in any case.
    Reload();
}

// ------------------------------------------------------------------ columns

void TDBGridModel::AppendColumn(const TDBGridColumn& column)
{
    // Every field is read already: nothing to walk.
    const int index = ColumnCount();
    beginInsertColumns(QModelIndex(), index, index);
    columns_.push_back(column);
    columnField_.push_back(FieldIndexOf(column));
    endInsertColumns();
}

void TDBGridModel::SetColumnWidth(int index, int width)
{
    if (index >= 0 && index < ColumnCount()) columns_[static_cast<std::size_t>(index)].width = width;
}

// ------------------------------------------------------------- item model

int TDBGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int TDBGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount();
}

QVariant TDBGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_ || index.column() >= ColumnCount()) return {};
    const auto column = static_cast<std::size_t>(index.column());
    const TDBGridColumn& settings = columns_[column];
    switch (role) {
    case Qt::DisplayRole: {
        const int field = columnField_[column];
        if (field < 0 || static_cast<std::size_t>(field) >= texts_.size()) return QString();
        const std::vector<QString>& texts = texts_[static_cast<std::size_t>(field)];
        const auto row = static_cast<std::size_t>(index.row());
        return row < texts.size() ? texts[row] : QString();
    }
    case Qt::TextAlignmentRole: {
        Qt::Alignment alignment = settings.alignment;
        if (!(alignment & Qt::AlignVertical_Mask)) alignment |= Qt::AlignVCenter;
        return QVariant::fromValue(alignment);
    }
    case Qt::BackgroundRole:
        return settings.color.isValid() ? QVariant(QBrush(settings.color)) : QVariant();
    case Qt::FontRole:
        return settings.font ? QVariant(*settings.font) : QVariant();
    default:
        return {};
    }
}

QVariant TDBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount())
        return columns_[static_cast<std::size_t>(section)].title;
    return {};
}

Qt::ItemFlags TDBGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    // Never editable: no view opens an editor on these cells.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// ------------------------------------------------------------ data link

void TDBGridModel::ActiveChanged()
{
    if (!muted_) Reload();
}

void TDBGridModel::DataSetChanged()
{
    if (muted_) return;
    // Our own cursor move from browse state re-fetches the same record:
    // nothing to read again.
    if (movingCursor_ && moveKeepsData_) return;
    Reload();
}

void TDBGridModel::DataSetScrolled(int /*distance*/)
{
    if (!muted_) FollowCursor(false);
}

void TDBGridModel::RecordChanged(TField* field)
{
    if (!muted_) RereadCursorRow(field);
}

void TDBGridModel::LayoutChanged()
{
    if (!muted_) Reload();
}

// ------------------------------------------------------------ reading

TDataSet* TDBGridModel::OpenDataSet() const
{
    TDataSet* dataSet = DataSet();
    return dataSet && dataSet->Active() ? dataSet : nullptr;
}

bool TDBGridModel::CanWalk() const
{
    const TDataSet* dataSet = OpenDataSet();
    return dataSet && dataSet->State() == TDataSetState::dsBrowse;
}

int TDBGridModel::FieldIndexOf(const TDBGridColumn& column) const
{
    const TDataSet* dataSet = OpenDataSet();
    if (!dataSet || column.fieldName.empty()) return -1;
    const TField* field = dataSet->FindField(column.fieldName);
    return field ? field->Index() : -1;
}

QString TDBGridModel::CellText(const TField& field)
{
    return AnsiToQString(field.AsString());
}

TDBGridModel::Snapshot TDBGridModel::Walk()
{
    TDataSet* dataSet = OpenDataSet();
    Snapshot read;
    if (!dataSet) return read;
    const int fields = dataSet->FieldCount();
    read.texts.resize(static_cast<std::size_t>(fields));
    const TBookmark start = dataSet->GetBookmark();
    const int startRecNo = start.empty() && !dataSet->IsEmpty() ? dataSet->RecNo() : 0;
    FlagScope mute(muted_);
    try {
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
            read.bookmarks.push_back(dataSet->GetBookmark());
            for (int f = 0; f < fields; ++f)
                read.texts[static_cast<std::size_t>(f)].push_back(CellText(dataSet->Fields(f)));
        }
        if (!start.empty())
            dataSet->GotoBookmark(start);
        else if (startRecNo > 0)
            dataSet->SetRecNo(startRecNo);
    } catch (...) {
        // Put the cursor back where it was before reporting the failure.
        try {
            if (!start.empty()) dataSet->GotoBookmark(start);
        } catch (...) {
        }
        throw;
    }
    return read;
}

void TDBGridModel::Reload()
{
    if (!OpenDataSet()) {
        RemoveAllRows();
        FollowCursor(true);
        return;
    }
    if (!CanWalk()) {
        // Edit or insert state: walking would post the pending change.
        RereadCursorRow(nullptr);
        return;
    }
    Apply(Walk());
    FollowCursor(true);
}

void TDBGridModel::Apply(Snapshot snapshot)
{
    const int count = static_cast<int>(snapshot.bookmarks.size());
    if (count < rows_) {
        beginRemoveRows(QModelIndex(), count, rows_ - 1);
        rows_ = count;
        for (auto& texts : texts_) texts.resize(static_cast<std::size_t>(count));
        endRemoveRows();
    }
    // Rows present before and after: report those whose texts changed (all
    // of them when the fields are not the same ones).
    int firstChanged = -1;
    int lastChanged = -1;
    if (texts_.size() != snapshot.texts.size()) {
        if (rows_ > 0 && count > 0) {
            firstChanged = 0;
            lastChanged = std::min(rows_, count) - 1;
        }
    } else {
        for (std::size_t f = 0; f < texts_.size(); ++f) {
            const std::vector<QString>& before = texts_[f];
            const std::vector<QString>& after = snapshot.texts[f];
            const int common = std::min({rows_, static_cast<int>(before.size()), static_cast<int>(after.size())});
            for (int r = 0; r < common; ++r) {
                if (before[static_cast<std::size_t>(r)] == after[static_cast<std::size_t>(r)]) continue;
                firstChanged = firstChanged < 0 ? r : std::min(firstChanged, r);
                lastChanged = std::max(lastChanged, r);
            }
        }
    }
    // The fields may have been rebuilt: find each column's field again.
    std::vector<int> columnField;
    columnField.reserve(columns_.size());
    for (const TDBGridColumn& column : columns_) columnField.push_back(FieldIndexOf(column));
    if (columnField != columnField_ && rows_ > 0 && count > 0) {
        firstChanged = 0;
        lastChanged = std::min(rows_, count) - 1;
    }
    if (count > rows_) {
        beginInsertRows(QModelIndex(), rows_, count - 1);
        texts_ = std::move(snapshot.texts);
        columnField_ = std::move(columnField);
        rows_ = count;
        endInsertRows();
    } else {
        texts_ = std::move(snapshot.texts);
        columnField_ = std::move(columnField);
    }
    bookmarks_ = std::move(snapshot.bookmarks);
    rowOf_.clear();
    for (int r = 0; r < count; ++r) rowOf_.emplace(bookmarks_[static_cast<std::size_t>(r)], r);
    if (firstChanged >= 0 && ColumnCount() > 0)
        emit dataChanged(index(firstChanged, 0), index(lastChanged, ColumnCount() - 1));
}

void TDBGridModel::RemoveAllRows()
{
    if (rows_ > 0) {
        beginRemoveRows(QModelIndex(), 0, rows_ - 1);
        rows_ = 0;
        texts_.clear();
        endRemoveRows();
    }
    texts_.clear();  // also the fields of a record set without rows
    bookmarks_.clear();
    rowOf_.clear();
}

void TDBGridModel::RereadCursorRow(const TField* field)
{
    // Only a record being edited is both in the rows and changing; an
    // inserted record is not among the rows until it is posted.
    const TDataSet* dataSet = OpenDataSet();
    if (!dataSet || dataSet->State() != TDataSetState::dsEdit) return;
    if (cursorRow_ < 0 || cursorRow_ >= rows_) return;
    const auto row = static_cast<std::size_t>(cursorRow_);
    bool changed = false;
    const std::size_t fields = std::min(texts_.size(), static_cast<std::size_t>(dataSet->FieldCount()));
    for (std::size_t f = 0; f < fields; ++f) {
        const TField& each = dataSet->Fields(static_cast<int>(f));
        if ((field && &each != field) || row >= texts_[f].size()) continue;
        QString text = CellText(each);
        if (texts_[f][row] == text) continue;
        texts_[f][row] = std::move(text);
        changed = true;
    }
    if (changed && ColumnCount() > 0) emit dataChanged(index(cursorRow_, 0), index(cursorRow_, ColumnCount() - 1));
}

int TDBGridModel::RowOfCursor() const
{
    TDataSet* dataSet = OpenDataSet();
    if (!dataSet || rows_ == 0 || dataSet->IsEmpty()) return -1;
    const TBookmark bookmark = dataSet->GetBookmark();
    if (!bookmark.empty()) {
        const auto found = rowOf_.find(bookmark);
        return found == rowOf_.end() ? -1 : found->second;
    }
    // A record set without bookmarks: its record number.
    const int row = dataSet->RecNo() - 1;
    return row >= 0 && row < rows_ ? row : -1;
}

void TDBGridModel::FollowCursor(bool announce)
{
    const int row = RowOfCursor();
    const bool moved = row != cursorRow_;
    cursorRow_ = row;
    // During our own move the view already stands where the move goes.
    if (!movingCursor_ && (moved || announce)) emit cursorRowChanged(row);
}

void TDBGridModel::MoveCursorTo(int row)
{
    TDataSet* dataSet = OpenDataSet();
    if (!dataSet || row < 0 || row >= rows_ || row == cursorRow_) return;
    {
        FlagScope moving(movingCursor_);
        moveKeepsData_ = dataSet->State() == TDataSetState::dsBrowse;
        // A copy: posting a pending edit on the way reads the rows again.
        const TBookmark target = bookmarks_[static_cast<std::size_t>(row)];
        if (!target.empty())
            dataSet->GotoBookmark(target);
        else
            dataSet->SetRecNo(row + 1);
    }
    moveKeepsData_ = false;
    const int reached = RowOfCursor();
    cursorRow_ = reached;
    if (reached != row) emit cursorRowChanged(reached);
}
