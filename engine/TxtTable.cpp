// SPDX-License-Identifier: GPL-3.0-or-later
// TTextTable: a text table file served as a record set.
#include "engine/TxtTable.h"

#include "engine/FkDBComm.h"
#include "platform/RecordLayout.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// InternalGotoBookmark copies this many bytes into a std::int32_t, so the size must not exceed
// four. A bookmark holds a grid row id rather than a row number, so it still finds its row after
// inserts and deletes have shifted the rows around it.
constexpr int kBookmarkSize = RecordLayout::kBookmarkSize;

// Absolute form of a file name, for messages that must say where we looked.
std::string DisplayPath(const std::string& name)
{
    // The error_code overload does not throw on a filesystem error, so a message about one failure
    // is not replaced by another. The name as given is the fallback.
    std::error_code ec;
    const auto abs = std::filesystem::absolute(name, ec);
    return ec ? name : abs.lexically_normal().string();
}

} // namespace

// Exists only while an open table is filtered; a null filter_ means every grid row is visible.
// While it exists, cursor_ counts positions in `visible`, and PhysicalRow turns them into grid
// rows. Each insert or delete of a grid row has to renumber `visible`, as InsertGridRow and
// InternalDelete do.
struct TTextTable::FilterState {
    std::unique_ptr<TFakeExprParser> parser;
    std::vector<int> visible; // physical rows that pass, ascending
};

TTextTable::TTextTable(std::string name) : TDataSet(std::move(name))
{
    SetBookmarkSize(kBookmarkSize);
}

TTextTable::~TTextTable()
{
    // Has to run here and not in the base destructor: by then the members are gone, and virtual
    // calls no longer reach this class's overrides.
    DestroyDataSet();
}

// ---- published properties

void TTextTable::SetFileName(const std::string& name)
{
    if (Active()) throw ETxtTblError("Can't change this property while table is active ");
    if (name == fileName_) return;
    fileName_ = name;
    // Naming a file turns KeepData off, so the next open reads that file instead of serving the
    // rows held.
    if (!name.empty()) keepData_ = false;
}

// Only copies. Whether the names match the columns is checked in InternalOpen, which raises
// ETxtTblError on a mismatch. The widths stay 0 until that open measures the columns.
void TTextTable::SetRows(const std::vector<std::string>& fieldNames, const TStrGrid& rows)
{
    if (Active()) throw ETxtTblError("Can't change this property while table is active ");
    fldNames_.clear();
    for (const std::string& name : fieldNames) fldNames_.emplace_back(name, 0);
    grid_.AssignCells(rows);
}

void TTextTable::DefinePublished(TFiler& filer)
{
    // The last argument tells whether the property is written. The first four are written in every
    // case, the later ones only when they differ from an empty or false value.
    filer.DefineProperty(
        "DivChar", [this](TReader& r) { SetDivChar(r.ReadChar()); }, [this](TWriter& w) { w.WriteChar(DivChar()); },
        true);
    filer.DefineProperty(
        "SepChar", [this](TReader& r) { SetSepChar(r.ReadChar()); }, [this](TWriter& w) { w.WriteChar(SepChar()); },
        true);
    filer.DefineProperty(
        "WinText", [this](TReader& r) { SetWinText(r.ReadBoolean()); },
        [this](TWriter& w) { w.WriteBoolean(WinText()); }, true);
    filer.DefineProperty(
        "KeepData", [this](TReader& r) { SetKeepData(r.ReadBoolean()); },
        [this](TWriter& w) { w.WriteBoolean(KeepData()); }, true);
    filer.DefineProperty(
        "FileName", [this](TReader& r) { SetFileName(r.ReadString()); },
        [this](TWriter& w) { w.WriteString(FileName()); }, !fileName_.empty());
    filer.DefineProperty(
        "Filtered", [this](TReader& r) { SetFiltered(r.ReadBoolean()); },
        [this](TWriter& w) { w.WriteBoolean(Filtered()); }, Filtered());
    filer.DefineProperty(
        "Filter", [this](TReader& r) { SetFilterText(r.ReadString()); },
        [this](TWriter& w) { w.WriteString(Filter()); }, !Filter().empty());
    filer.DefineProperty(
        "Active", [this](TReader& r) { SetStreamedActive(r.ReadBoolean()); },
        [this](TWriter& w) { w.WriteBoolean(Active()); }, Active());
}

// Stores the names without their widths, which InternalOpen works out again from the cells. The
// grid adds its own properties after them.
void TTextTable::DefineProperties(TFiler& filer)
{
    filer.DefineProperty(
        "FldNames",
        [this](TReader& r) {
        fldNames_.clear();
        r.ReadListBegin();
        while (!r.EndOfList()) fldNames_.emplace_back(r.ReadString(), 0);
        r.ReadListEnd();
        },
        [this](TWriter& w) {
        w.WriteListBegin();
        for (const auto& n : fldNames_) w.WriteString(n.first);
        w.WriteListEnd();
    },
        !fldNames_.empty());
    grid_.DefineProperties(filer);
}

// ---- record buffers

TRecordBuffer TTextTable::AllocRecordBuffer()
{
    // Buffers are laid out by recordDataSize_: the field slots come first and the bookmark starts
    // right behind them. The size is known only once InternalOpen has added up the slots, and the
    // accessors below need the same value to find the bookmark and flag.
    return RecordLayout::Alloc(recordDataSize_);
}

void TTextTable::FreeRecordBuffer(TRecordBuffer& buffer)
{
    RecordLayout::Free(buffer);
}

void TTextTable::GetBookmarkData(TRecordBuffer buffer, void* data)
{
    RecordLayout::GetBookmark(buffer, recordDataSize_, data);
}

void TTextTable::SetBookmarkData(TRecordBuffer buffer, const void* data)
{
    RecordLayout::SetBookmark(buffer, recordDataSize_, data);
}

TBookmarkFlag TTextTable::GetBookmarkFlag(TRecordBuffer buffer)
{
    return RecordLayout::GetFlag(buffer, recordDataSize_);
}

void TTextTable::SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag)
{
    RecordLayout::SetFlag(buffer, recordDataSize_, flag);
}

void TTextTable::InternalInitRecord(TRecordBuffer buffer)
{
    // Zeroing makes each slot an empty string, which GetFieldData reports as null.
    std::memset(buffer, 0, static_cast<std::size_t>(recordDataSize_));
}

int TTextTable::PhysicalRow(int position) const
{
    // Without a filter the position is returned unchecked. With one, visible = {1, 4, 6} maps
    // position 1 to grid row 4, while position 3 or a negative one gives the row count.
    if (!filter_) return position;
    if (position >= 0 && static_cast<std::size_t>(position) < filter_->visible.size())
        return filter_->visible[static_cast<std::size_t>(position)];
    // Past the visible rows: the grid's end, where an appended row goes.
    return grid_.RowCount();
}

// Moves the cursor as the mode asks, then copies that row into the buffer. InternalFirst parks the
// cursor at -1 and InternalLast at the record count, so the next gmNext or gmPrior lands on the
// first or last record. At either end the cursor stays put and the buffer is left untouched.
TGetResult TTextTable::GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck)
{
    const int count = GetRecordCount();
    // An empty set answers grEOF in every mode, gmPrior included, and does not raise even when
    // doCheck is set.
    if (count == 0) return TGetResult::grEOF;
    TGetResult result = TGetResult::grOK;
    switch (mode) {
    case TGetMode::gmCurrent:
        if (cursor_ < 0 || cursor_ >= count) result = TGetResult::grError;
        break;
    case TGetMode::gmNext:
        if (cursor_ < count - 1)
            ++cursor_;
        else
            result = TGetResult::grEOF;
        break;
    case TGetMode::gmPrior:
        if (cursor_ > 0)
            --cursor_;
        else
            result = TGetResult::grBOF;
        break;
    }
    if (result == TGetResult::grOK) {
        const int row = PhysicalRow(cursor_);
        for (std::size_t i = 0; i < fldNames_.size(); ++i) {
            const std::string_view cell = grid_.Cell(static_cast<int>(i), row);
            const std::size_t size = static_cast<std::size_t>(fldNames_[i].second);
            // Clipping to the width leaves the slot's extra byte free for the terminator written
            // below.
            const std::size_t n = std::min(cell.size(), size);
            char* slot = buffer + slotOffsets_[i];
            // An empty view may hold a null pointer, which memcpy must not be given even for zero
            // bytes.
            if (n > 0) std::memcpy(slot, cell.data(), n);
            slot[n] = '\0';
        }
        // The id goes into the bookmark so that InternalSetToRecord can later find this row from
        // the buffer alone.
        const std::int32_t id = grid_.RowId(row);
        SetBookmarkData(buffer, &id);
        SetBookmarkFlag(buffer, TBookmarkFlag::bfCurrent);
    } else if (result == TGetResult::grError && doCheck) {
        throw EDatabaseError("No Records");
    }
    return result;
}

// ---- open and close

void TTextTable::InternalOpen()
{
    // 1. Read the text given to OpenFrom, or the file, unless the rows
    // already held are to be used.
    if (source_) {
        // A stream from OpenFrom takes precedence over both KeepData and FileName. Its first row
        // becomes the field names and is removed, so grid row 0 is then the first data row.
        if (!grid_.TryLoadFromStream(*source_))
            throw EInOutError(Format("%s: the table text cannot be read", {Name()}));
        fldNames_.clear();
        if (grid_.RowCount() >= 1) {
            for (int c = 0; c < grid_.ColCount(); ++c) fldNames_.emplace_back(std::string(grid_.Cell(c, 0)), 0);
            grid_.DeleteRow(0);
        }
    } else if (!keepData_ && !fileName_.empty()) {
        // The file must be readable: otherwise the grid would keep what it
        // holds (a stored copy without header) and its first data row would
        // be taken for field names. Fail instead, touching nothing.
        errno = 0;
        // errno is cleared beforehand so that a nonzero value can be put down to this load. A
        // failure that leaves it at 0 is reported as a directory.
        if (!grid_.TryLoadFromFile(fileName_)) {
            const int err = errno;
            throw EInOutError(Format("Cannot open file \"%s\". %s",
                                     {DisplayPath(fileName_), err ? std::strerror(err) : "Is a directory"}),
                              err);
        }
        if (grid_.RowCount() >= 1) {
            fldNames_.clear();
            for (int c = 0; c < grid_.ColCount(); ++c) fldNames_.emplace_back(std::string(grid_.Cell(c, 0)), 0);
            grid_.DeleteRow(0);
        }
    }
    // Set before the checks below, which may throw, so that InternalClose knows the rows were
    // replaced and has to clean up.
    loaded_ = true;

    // 2. No field names: open, with nothing to show.
    if (fldNames_.empty()) return;

    // Rows restored with a window carry their own counts: refuse counts that
    // do not describe the cells, rather than read past them.
    const long long cells = static_cast<long long>(grid_.RowCount()) * grid_.ColCount();
    if (grid_.RowCount() < 0 || grid_.ColCount() != static_cast<int>(fldNames_.size()) || cells != grid_.Count())
        throw ETxtTblError(Format("%s: the table holds %d field names, %d columns and %d cells for %d rows",
                                  {Name(), std::to_string(fldNames_.size()), std::to_string(grid_.ColCount()),
                                   std::to_string(grid_.Count()), std::to_string(grid_.RowCount())}));

    // 3. Field widths: the longest text of the column or its name, plus 5.
    std::vector<std::size_t> widths(fldNames_.size());
    for (std::size_t c = 0; c < fldNames_.size(); ++c) widths[c] = fldNames_[c].first.size();
    for (int r = 0; r < grid_.RowCount(); ++r)
        for (std::size_t c = 0; c < widths.size(); ++c)
            widths[c] = std::max(widths[c], grid_.Cell(static_cast<int>(c), r).size());
    // A column named "id" whose longest cell has 4 bytes gets width 9. The spare 5 bytes let edits
    // grow a little; SetFieldData cuts longer text. The cap keeps the cast to int in range.
    for (std::size_t c = 0; c < widths.size(); ++c)
        fldNames_[c].second = static_cast<int>(std::min<std::size_t>(widths[c] + 5, 0x3FFFFFFF));

    // 4. Slot offsets.
    slotOffsets_.clear();
    // Each slot takes its width plus one terminator byte, so widths 9 and 12 give offsets 0 and 10
    // and a record of 23 bytes. Checking the limit after each addition keeps every offset stored
    // within an int.
    long long offset = 0;
    for (const auto& n : fldNames_) {
        slotOffsets_.push_back(static_cast<int>(offset));
        offset += n.second + 1;
        if (offset > 0x7FFFFFF0) throw ETxtTblError(Format("%s: record too large", {Name()}));
    }
    recordDataSize_ = static_cast<int>(offset);

    // 5. Field definitions and field objects.
    InternalInitFieldDefs();
    CreateFields();
    BindFields(true);

    // 6. Row ids.
    for (int r = 0; r < grid_.RowCount(); ++r) grid_.SetRowId(r, r + 1);
    rowIdCounter_ = grid_.RowCount();

    // 7. Cursor and marks.
    cursor_ = -1;
    changed_ = false;
    SetBookmarkSize(kBookmarkSize);

    // 8. Filter.
    if (Filtered()) SetUpFilter();
}

void TTextTable::OpenFrom(std::istream& in)
{
    if (Active()) throw ETxtTblError(Format("%s: the table is open", {Name()}));
    // Clears source_ on every way out, exceptions included. Otherwise a later plain Open would
    // read through a pointer to a stream that may be gone.
    struct Reset {
        std::istream*& source;
        ~Reset() { source = nullptr; }
    } reset{source_};
    source_ = &in;
    Open();
}

void TTextTable::InternalInitFieldDefs()
{
    FieldDefs().Clear();
    for (const auto& n : fldNames_) FieldDefs().Add(n.first, TFieldType::ftString, n.second);
}

void TTextTable::InternalClose()
{
    if (!loaded_) return; // the open failed before touching anything
    loaded_ = false;
    // InternalOpen stopped early for a table without field names, so there is no filter, cursor or
    // record layout to take down.
    if (fldNames_.empty()) {
        slotOffsets_.clear();
        return;
    }
    DropFilter();
    std::exception_ptr writeFailure;
    // The exception is held back so that the cursor and record layout are reset even when the file
    // cannot be written. It is rethrown as the last step.
    try {
        WriteBack();
    } catch (...) {
        writeFailure = std::current_exception();
    }
    // A failed write-back keeps the rows in memory, so nothing is lost yet.
    if (!keepData_ && !writeFailure) {
        grid_.Clear();
        fldNames_.clear();
    }
    slotOffsets_.clear();
    recordDataSize_ = 0;
    rowIdCounter_ = 0;
    cursor_ = -1;
    changed_ = false;
    if (writeFailure) std::rethrow_exception(writeFailure);
}

// Saves only if there is a file name and something was edited. The field names are put in as row 0
// for the save and taken out again on success and on failure; left in place they would show up as
// a data row.
void TTextTable::WriteBack()
{
    if (fileName_.empty() || !changed_) return;
    grid_.InsertRow(0, {}, 0);
    try {
        for (std::size_t c = 0; c < fldNames_.size(); ++c) grid_.SetCell(static_cast<int>(c), 0, fldNames_[c].first);
        grid_.SaveToFile(fileName_);
    } catch (...) {
        grid_.DeleteRow(0);
        throw;
    }
    grid_.DeleteRow(0);
}

// ---- cursor

void TTextTable::InternalFirst()
{
    cursor_ = -1;
}

void TTextTable::InternalLast()
{
    cursor_ = GetRecordCount();
}

int TTextTable::GetRecordCount()
{
    return filter_ ? static_cast<int>(filter_->visible.size()) : grid_.RowCount();
}

int TTextTable::GetRecNo()
{
    // A cursor parked before the first row counts as record 1 when there are rows.
    if (cursor_ == -1 && GetRecordCount() > 0) return 1;
    return cursor_ + 1;
}

void TTextTable::SetRecNoInternal(int value)
{
    // Numbers outside 1 to the record count are ignored, leaving the cursor where it is.
    if (value >= 1 && value <= GetRecordCount()) {
        cursor_ = value - 1;
        Resync();
    }
}

void TTextTable::InternalGotoBookmark(const void* bookmark)
{
    std::int32_t id = 0;
    // memcpy copes with a bookmark that is not aligned for an int, such as one lying behind the
    // record data in a buffer.
    std::memcpy(&id, bookmark, kBookmarkSize);
    const int row = grid_.FindRowId(id);
    if (row < 0) throw EDatabaseError("Bookmark not found");
    if (filter_) {
        const auto& v = filter_->visible;
        // FindRowId gives a grid row, but the cursor needs a position among the visible ones. A
        // row that exists but is filtered out puts the cursor before the first record without an
        // error; only an unknown id raises.
        const auto it = std::find(v.begin(), v.end(), row);
        cursor_ = it == v.end() ? -1 : static_cast<int>(it - v.begin());
    } else {
        cursor_ = row;
    }
}

void TTextTable::InternalSetToRecord(TRecordBuffer buffer)
{
    // The bookmark starts right after the record data, so this address has to agree with what
    // RecordLayout writes.
    InternalGotoBookmark(buffer + recordDataSize_);
}

void TTextTable::InternalHandleException()
{
    ApplicationHandleException();
}

// ---- field values

bool TTextTable::GetFieldData(TField& field, void* buffer)
{
    if (!ActiveRecordValid() || !buffer) return false;
    const int no = field.FieldNo();
    if (no < 1 || no > static_cast<int>(fldNames_.size()) || field.DataType() != TFieldType::ftString) return false;
    const std::size_t i = static_cast<std::size_t>(no - 1);
    const char* slot = ActiveBuffer() + slotOffsets_[i];
    // Limited by the slot's width and by the field's own size, whichever is smaller. The caller's
    // buffer needs one byte more than that for the terminator.
    const std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(fldNames_[i].second),
                                                   static_cast<std::size_t>(std::max(field.Size(), 0)));
    const std::size_t n = strnlen(slot, size);
    auto* dest = static_cast<char*>(buffer);
    std::memcpy(dest, slot, n);
    dest[n] = '\0';
    return n > 0;
}

// Writes only to the active record buffer; the grid changes when InternalPost stores that buffer.
// A null `buffer` empties the slot, making the field null, and text longer than the column's width
// is cut.
void TTextTable::SetFieldData(TField& field, const void* buffer)
{
    const int no = field.FieldNo();
    if (no < 1 || no > static_cast<int>(fldNames_.size()) || field.DataType() != TFieldType::ftString) return;
    const std::size_t i = static_cast<std::size_t>(no - 1);
    char* slot = ActiveBuffer() + slotOffsets_[i];
    const std::size_t size = static_cast<std::size_t>(fldNames_[i].second);
    std::size_t n = 0;
    if (buffer) {
        n = strnlen(static_cast<const char*>(buffer), size);
        std::memcpy(slot, buffer, n);
    }
    slot[n] = '\0';
    DataEvent(TDataEvent::deFieldChange, reinterpret_cast<std::intptr_t>(&field));
}

// ---- editing

void TTextTable::InsertGridRow(int position, std::int32_t id)
{
    // Has to be resolved before the insert, while `visible` still matches the grid.
    const int row = PhysicalRow(position);
    grid_.InsertRow(row, {}, id);
    if (filter_) {
        auto& v = filter_->visible;
        // Visible rows from this position on move down by one, then the new row takes its place.
        // With {1, 4, 6} and position 1, the new row is 4 and the list becomes {1, 4, 5, 7}. A
        // position past the end just adds the new grid row at the end.
        for (std::size_t k = static_cast<std::size_t>(position); k < v.size(); ++k) ++v[k];
        v.insert(v.begin() + std::min<std::ptrdiff_t>(position, static_cast<std::ptrdiff_t>(v.size())), row);
    }
}

void TTextTable::StoreBuffer(TRecordBuffer buffer, int row)
{
    // Each read stops at the terminator or at the column's width, so it cannot run into the next
    // slot.
    for (std::size_t i = 0; i < fldNames_.size(); ++i) {
        const char* slot = buffer + slotOffsets_[i];
        grid_.SetCell(static_cast<int>(i), row,
                      std::string_view(slot, strnlen(slot, static_cast<std::size_t>(fldNames_[i].second))));
    }
}

void TTextTable::InternalPost()
{
    changed_ = true;
    if (State() == TDataSetState::dsInsert) {
        ++rowIdCounter_;
        // An insert into an empty set, or before the first record was fetched, goes to position 0.
        if (cursor_ == -1) cursor_ = 0;
        InsertGridRow(cursor_, rowIdCounter_);
    }
    // Serves edits and inserts alike: after an insert, position cursor_ already refers to the new
    // row.
    StoreBuffer(ActiveBuffer(), PhysicalRow(cursor_));
}

void TTextTable::InternalAddRecord(TRecordBuffer buffer, bool append)
{
    changed_ = true;
    ++rowIdCounter_;
    // Under a filter this is one past the visible rows, so PhysicalRow places the record at the
    // end of the grid, not just after the last visible row.
    if (append) cursor_ = GetRecordCount();
    if (cursor_ < 0) cursor_ = 0;
    InsertGridRow(cursor_, rowIdCounter_);
    StoreBuffer(buffer, PhysicalRow(cursor_));
}

void TTextTable::InternalDelete()
{
    changed_ = true;
    const int row = PhysicalRow(cursor_);
    grid_.DeleteRow(row);
    if (filter_) {
        auto& v = filter_->visible;
        v.erase(v.begin() + cursor_);
        // Rows behind the deleted one move up: deleting position 1 of {1, 4, 6} leaves {1, 5}.
        for (std::size_t k = static_cast<std::size_t>(cursor_); k < v.size(); ++k) --v[k];
    }
    // Deleting the last record moves to the one before it; deleting the only record leaves -1.
    if (cursor_ >= GetRecordCount()) --cursor_;
}

// ---- search

bool TTextTable::Locate(std::string_view keyFields, const TVariant& keyValue, TLocateOptions options)
{
    CheckActive();
    // A pending edit is posted before the cursor moves, as every move does.
    CheckBrowseMode();
    std::string key = keyValue.AsString();
    const bool caseless = (options & loCaseInsensitive) != 0;
    const bool partial = (options & loPartialKey) != 0;
    if (caseless) key = AnsiLowerCase(key);
    const TField& field = FieldByName(keyFields);
    const int col = field.FieldNo() - 1;
    if (col < 0 || col >= static_cast<int>(fldNames_.size())) return false;
    const int count = GetRecordCount();
    for (int pos = 0; pos < count; ++pos) {
        const std::string_view raw = grid_.Cell(col, PhysicalRow(pos));
        const std::string lowered = caseless ? AnsiLowerCase(raw) : std::string();
        const std::string_view cell = caseless ? std::string_view(lowered) : raw;
        // A partial key matches anywhere in the cell, not only at its start, so "ran" finds
        // "Grant". An empty partial key matches nothing, while an empty full key matches an empty
        // cell.
        const bool match = partial ? (!key.empty() && cell.find(key) != std::string_view::npos) : cell == key;
        if (match) {
            cursor_ = pos;
            Resync();
            return true;
        }
    }
    return false;
}

// ---- filter

std::unique_ptr<TTextTable::FilterState> TTextTable::BuildFilter(std::unique_ptr<TFakeExprParser> parser) const
{
    // Every row is tested once, now; edits later do not test rows again.
    auto state = std::make_unique<FilterState>();
    state->parser = std::move(parser);
    const TFakeExprParser& p = *state->parser;
    // Tests physical rows in grid order, which keeps `visible` ascending. The parser fetches cells
    // through the callback, so the cursor and record buffers are not involved.
    for (int r = 0; r < grid_.RowCount(); ++r)
        if (p.Evaluate([this, r](int col) { return grid_.Cell(col, r); })) state->visible.push_back(r);
    return state;
}

void TTextTable::SetUpFilter()
{
    std::unique_ptr<TFakeExprParser> parser = (filter_ && filter_->parser)
                                                  ? std::move(filter_->parser)
                                                  : std::make_unique<TFakeExprParser>(*this, Filter(), FilterOptions());
    filter_ = BuildFilter(std::move(parser));
}

void TTextTable::DropFilter()
{
    filter_.reset();
}

void TTextTable::SetFiltered(bool value)
{
    // While closed, only the flag is kept; InternalOpen builds the filter from it.
    if (!Active()) {
        TDataSet::SetFiltered(value);
        return;
    }
    CheckBrowseMode();
    // The filter is built before the flag changes, so if the expression fails to parse, Filtered
    // keeps its old value. First follows because the old cursor position may mean another row in
    // the new set.
    if (value != Filtered()) {
        if (value)
            SetUpFilter();
        else
            DropFilter();
    }
    TDataSet::SetFiltered(value);
    First();
}

void TTextTable::SetFilterText(const std::string& value)
{
    // With no filter in force the text is only stored, and it is first parsed when SetUpFilter
    // runs.
    if (!Active() || !Filtered()) {
        TDataSet::SetFilterText(value);
        return;
    }
    CheckBrowseMode();
    // Build the new filter completely before giving up the old one, so that
    // a failure leaves the previous filter, its rows and its text in force.
    auto state = BuildFilter(std::make_unique<TFakeExprParser>(*this, value, FilterOptions()));
    DropFilter();
    filter_ = std::move(state);
    First();
    TDataSet::SetFilterText(value);
}

void TTextTable::SetFilterOptions(TFilterOptions value)
{
    // Only passes the options on to the base class. They reach the parser the next time
    // SetUpFilter or SetFilterText creates one.
    TDataSet::SetFilterOptions(value);
}
