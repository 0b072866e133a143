// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/DBGridModel.h"

#include "platform/SysUtils.h"
#include "widgets/AnsiText.h"

#include <QBrush>

#include <algorithm>
#include <cmath>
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

TDBGridModel::TDBGridModel(QObject* parent) : QAbstractTableModel(parent) { }

TDBGridModel::~TDBGridModel()
{
    // Leave the data source without telling views that are being torn down.
    muted_ = true;
    TDataLink::SetDataSource(nullptr);
}

void TDBGridModel::SetDataSource(TDataSource* source)
{
    const bool wasActive = Active();
    TDataLink::SetDataSource(source);
    // A record set opened or closed by the change has been read (or dropped)
    // already, on its state change; one as open as the old one's brings no
    // state change: read it here. Never twice: a walk reads every cell.
    if (Active() == wasActive || muted_) Reload();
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
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

int TDBGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount();
}

QVariant TDBGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount()) return {};
    const auto column = static_cast<std::size_t>(index.column());
    const TDBGridColumn& settings = columns_[column];
    switch (role) {
    case Qt::DisplayRole: {
        const int field = columnField_[column];
        const std::vector<QString>& texts = records_[static_cast<std::size_t>(index.row())].texts;
        if (field < 0 || static_cast<std::size_t>(field) >= texts.size()) return QString();
        return texts[static_cast<std::size_t>(field)];
    }
    case NumberRole: {
        const int field = columnField_[column];
        const auto& numbers = records_[static_cast<std::size_t>(index.row())].numbers;
        if (field < 0 || static_cast<std::size_t>(field) >= numbers.size()) return {};
        const std::optional<double>& number = numbers[static_cast<std::size_t>(field)];
        return number ? QVariant(*number) : QVariant();
    }
    case Qt::TextAlignmentRole: {
        Qt::Alignment alignment = settings.alignment;
        if (!(alignment & Qt::AlignVertical_Mask)) alignment |= Qt::AlignVCenter;
        return QVariant::fromValue(alignment);
    }
    case Qt::BackgroundRole: return settings.color.isValid() ? QVariant(QBrush(settings.color)) : QVariant();
    case Qt::FontRole: return settings.font ? QVariant(*settings.font) : QVariant();
    default: return {};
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

QString TDBGridModel::CellText(const TField& field) const
{
    return textOf_ ? textOf_(field) : AnsiToQString(field.AsString());
}

std::optional<double> TDBGridModel::FieldNumber(const TField& field, const QString& text) const
{
    return numberOf_ ? numberOf_(field) : CellNumber(text);
}

std::optional<double> TDBGridModel::CellNumber(const QString& text)
{
    QStringView cell = QStringView(text).trimmed();
    // A plus sign as oxidation states write it ("+3"), not before a minus.
    if (cell.startsWith(u'+') && !cell.startsWith(u"+-")) cell = cell.mid(1);
    // Every cell of a grid is read once when its rows are read: a number
    // is plain ASCII and short, so it is copied to the stack, and any other
    // character turns the cell away before a copy is made.
    char digits[64];
    if (cell.isEmpty() || cell.size() >= qsizetype(sizeof digits)) {
        if (cell.isEmpty()) return std::nullopt;
        double value = 0;
        if (!TryStrToFloat(cell.toString().toStdString(), value, ',') || !std::isfinite(value)) return std::nullopt;
        return value;
    }
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const char16_t c = cell[i].unicode();
        if (c > 0x7F) return std::nullopt;
        digits[i] = static_cast<char>(c);
    }
    double value = 0;
    if (!TryStrToFloat(std::string_view(digits, static_cast<std::size_t>(cell.size())), value, ',') ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

TDBGridModel::Snapshot TDBGridModel::Walk()
{
    TDataSet* dataSet = OpenDataSet();
    Snapshot read;
    if (!dataSet) return read;
    read.dataSet = dataSet;
    const int fields = dataSet->FieldCount();
    for (int f = 0; f < fields; ++f) read.fieldNames.push_back(dataSet->Fields(f).FieldName());
    const TBookmark start = dataSet->GetBookmark();
    const int startRecNo = start.empty() && !dataSet->IsEmpty() ? dataSet->RecNo() : 0;
    FlagScope mute(muted_);
    try {
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
            Record record{dataSet->GetBookmark(), {}, {}};
            record.texts.reserve(static_cast<std::size_t>(fields));
            record.numbers.reserve(static_cast<std::size_t>(fields));
            for (int f = 0; f < fields; ++f) {
                const TField& field = dataSet->Fields(f);
                record.texts.push_back(CellText(field));
                record.numbers.push_back(FieldNumber(field, record.texts.back()));
            }
            read.records.push_back(std::move(record));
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
    FlagScope changing(changingRows_);
    std::vector<int> columnField;
    columnField.reserve(columns_.size());
    for (const TDBGridColumn& column : columns_) columnField.push_back(FieldIndexOf(column));
    // Rows of another record set, or rows with other fields, are not the
    // rows held: read them anew.
    if (!records_.empty() &&
        (snapshot.dataSet != readFrom_ || snapshot.fieldNames != fieldNames_ || columnField != columnField_)) {
        Reset(std::move(snapshot), std::move(columnField));
        return;
    }

    // Match the records read to the rows held by their bookmarks.
    std::vector<Record>& read = snapshot.records;
    std::unordered_map<TBookmark, std::size_t> readRow;
    readRow.reserve(read.size());
    bool identified = true;
    for (std::size_t i = 0; i < read.size() && identified; ++i)
        identified = !read[i].bookmark.empty() && readRow.emplace(read[i].bookmark, i).second;
    std::vector<bool> kept(records_.size(), false); // [row held] its record is still there
    std::vector<bool> known(read.size(), false);    // [row read] its record is held already
    if (identified) {
        std::size_t previous = 0;
        for (std::size_t r = 0; r < records_.size(); ++r) {
            const auto found = readRow.find(records_[r].bookmark);
            if (found == readRow.end()) continue;
            // Records keep their order in a record set; should they not,
            // nothing tells where each row went.
            if (found->second < previous) {
                Reset(std::move(snapshot), std::move(columnField));
                return;
            }
            previous = found->second;
            kept[r] = true;
            known[found->second] = true;
        }
    } else if (records_.empty()) {
        // Every record is new.
    } else if (read.size() == records_.size()) {
        // Records without bookmarks, as many as before: taken row by row.
        kept.assign(kept.size(), true);
        known.assign(known.size(), true);
    } else {
        Reset(std::move(snapshot), std::move(columnField));
        return;
    }

    readFrom_ = snapshot.dataSet;
    fieldNames_ = std::move(snapshot.fieldNames);
    columnField_ = std::move(columnField);
    RemoveRows(kept);
    InsertRows(read, known);
    UpdateTexts(read, known);
    IndexRows();
}

void TDBGridModel::Reset(Snapshot snapshot, std::vector<int> columnField)
{
    beginResetModel();
    records_ = std::move(snapshot.records);
    readFrom_ = snapshot.dataSet;
    fieldNames_ = std::move(snapshot.fieldNames);
    columnField_ = std::move(columnField);
    IndexRows();
    endResetModel();
}

void TDBGridModel::RemoveRows(const std::vector<bool>& kept)
{
    // From the bottom up, so that the rows above keep their numbers.
    int row = static_cast<int>(kept.size()) - 1;
    while (row >= 0) {
        if (kept[static_cast<std::size_t>(row)]) {
            --row;
            continue;
        }
        const int last = row;
        while (row >= 0 && !kept[static_cast<std::size_t>(row)]) --row;
        const int first = row + 1;
        beginRemoveRows(QModelIndex(), first, last);
        records_.erase(records_.begin() + first, records_.begin() + last + 1);
        endRemoveRows();
    }
}

void TDBGridModel::InsertRows(std::vector<Record>& records, const std::vector<bool>& known)
{
    // From the top down: the rows above each new run are already in place,
    // so the run goes in at the row it is read at.
    const int count = static_cast<int>(records.size());
    int row = 0;
    while (row < count) {
        if (known[static_cast<std::size_t>(row)]) {
            ++row;
            continue;
        }
        const int first = row;
        while (row < count && !known[static_cast<std::size_t>(row)]) ++row;
        beginInsertRows(QModelIndex(), first, row - 1);
        records_.insert(records_.begin() + first, std::make_move_iterator(records.begin() + first),
                        std::make_move_iterator(records.begin() + row));
        endInsertRows();
    }
}

void TDBGridModel::UpdateTexts(std::vector<Record>& records, const std::vector<bool>& known)
{
    // The rows now stand as read: report each run of rows whose texts changed.
    const int count = static_cast<int>(records.size());
    int row = 0;
    while (row < count) {
        const auto changed = [&](int r) {
            const auto i = static_cast<std::size_t>(r);
            return known[i] && (records_[i].texts != records[i].texts || records_[i].numbers != records[i].numbers);
        };
        if (!changed(row)) {
            ++row;
            continue;
        }
        const int first = row;
        for (; row < count && changed(row); ++row) {
            const auto i = static_cast<std::size_t>(row);
            records_[i].texts = std::move(records[i].texts);
            records_[i].numbers = std::move(records[i].numbers);
        }
        if (ColumnCount() > 0) emit dataChanged(index(first, 0), index(row - 1, ColumnCount() - 1));
    }
}

void TDBGridModel::RemoveAllRows()
{
    if (!records_.empty()) {
        FlagScope changing(changingRows_);
        beginRemoveRows(QModelIndex(), 0, rowCount() - 1);
        records_.clear();
        endRemoveRows();
    }
    rowOf_.clear();
    readFrom_ = nullptr;
    fieldNames_.clear();
}

void TDBGridModel::IndexRows()
{
    rowOf_.clear();
    rowOf_.reserve(records_.size());
    for (std::size_t r = 0; r < records_.size(); ++r)
        if (!records_[r].bookmark.empty()) rowOf_.emplace(records_[r].bookmark, static_cast<int>(r));
}

void TDBGridModel::RereadCursorRow(const TField* field)
{
    // Only a record being edited is both in the rows and changing; an
    // inserted record is not among the rows until it is posted.
    const TDataSet* dataSet = OpenDataSet();
    if (!dataSet || dataSet->State() != TDataSetState::dsEdit) return;
    if (cursorRow_ < 0 || cursorRow_ >= rowCount()) return;
    Record& record = records_[static_cast<std::size_t>(cursorRow_)];
    bool changed = false;
    const std::size_t fields = std::min(record.texts.size(), static_cast<std::size_t>(dataSet->FieldCount()));
    for (std::size_t f = 0; f < fields; ++f) {
        const TField& each = dataSet->Fields(static_cast<int>(f));
        if (field && &each != field) continue;
        QString text = CellText(each);
        std::optional<double> number = FieldNumber(each, text);
        if (record.texts[f] == text && record.numbers[f] == number) continue;
        record.texts[f] = std::move(text);
        record.numbers[f] = number;
        changed = true;
    }
    if (changed && ColumnCount() > 0) emit dataChanged(index(cursorRow_, 0), index(cursorRow_, ColumnCount() - 1));
}

int TDBGridModel::RowOfCursor() const
{
    TDataSet* dataSet = OpenDataSet();
    if (!dataSet || records_.empty() || dataSet->IsEmpty()) return -1;
    const TBookmark bookmark = dataSet->GetBookmark();
    if (!bookmark.empty()) {
        const auto found = rowOf_.find(bookmark);
        return found == rowOf_.end() ? -1 : found->second;
    }
    // A record set without bookmarks: its record number.
    const int row = dataSet->RecNo() - 1;
    return row >= 0 && row < rowCount() ? row : -1;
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
    // While rows are removed, views move their current cell off them on
    // their own; the record set's cursor stays where it is, and the views
    // follow it once the rows are in place.
    if (changingRows_) return;
    TDataSet* dataSet = OpenDataSet();
    if (!dataSet || row < 0 || row >= rowCount() || row == cursorRow_) return;
    {
        FlagScope moving(movingCursor_);
        moveKeepsData_ = dataSet->State() == TDataSetState::dsBrowse;
        // A copy: posting a pending edit on the way reads the rows again.
        const TBookmark target = records_[static_cast<std::size_t>(row)].bookmark;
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
