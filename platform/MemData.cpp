// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MemData.h"
#include "platform/RecordLayout.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int kBookmarkSize = RecordLayout::kBookmarkSize;
}

TMemoryData::TMemoryData(std::string name) : TDataSet(std::move(name))
{
    // Must equal the number of bytes that GetBookmarkData and SetBookmarkData copy.
    SetBookmarkSize(kBookmarkSize);
}

TMemoryData::~TMemoryData()
{
    // Called here and not left to the base destructor, because by then virtual calls would no
    // longer reach this class's overrides.
    DestroyDataSet();
}

void TMemoryData::InternalInitFieldDefs()
{
    // Without definitions of its own, the record set is described by the
    // field objects its owner added.
    if (FieldDefs().Count() > 0) return;
    for (int i = 0; i < FieldCount(); ++i) {
        const TField& f = Fields(i);
        if (f.FieldKind() == TFieldKind::fkData) FieldDefs().Add(f.FieldName(), f.DataType(), f.Size());
    }
}

void TMemoryData::InternalOpen()
{
    // The order matters: definitions come first, then the field objects, and the offsets last,
    // since they are computed by walking the finished field list.
    InternalInitFieldDefs();
    CreateFields();
    BindFields(true);
    offsets_.clear();
    int offset = 0;
    for (int i = 0; i < FieldCount(); ++i) {
        const TField& f = Fields(i);
        // Calculated fields get an entry too, though they take no space, so that offsets_ can be
        // indexed by TField::Index(). A text field of size 10 followed by an integer gives offsets
        // 0 and 12 (1 + 11 bytes) and a dataSize_ of 17 (12 + 1 + 4).
        offsets_.push_back(offset);
        if (f.FieldKind() == TFieldKind::fkData) offset += 1 + f.DataSize();
    }
    dataSize_ = offset;
    rows_.clear();
    ids_.clear();
    lastId_ = 0;
    cursor_ = -1;
    open_ = true;
}

void TMemoryData::InternalClose()
{
    rows_.clear();
    ids_.clear();
    offsets_.clear();
    dataSize_ = 0;
    cursor_ = -1;
    open_ = false;
}

void TMemoryData::EmptyTable()
{
    CheckActive();
    // A pending edit or insert is dropped while the rows still exist, so that it cannot outlive
    // them. lastId_ keeps counting, so a bookmark taken earlier never matches a record added
    // later.
    if (State() == TDataSetState::dsEdit || State() == TDataSetState::dsInsert) Cancel();
    rows_.clear();
    ids_.clear();
    cursor_ = -1;
    Resync();
}

TRecordBuffer TMemoryData::AllocRecordBuffer()
{
    // The size depends on dataSize_, and so does the place of the bookmark and flag. A buffer must
    // not be used across a change of the layout.
    return RecordLayout::Alloc(dataSize_);
}

void TMemoryData::FreeRecordBuffer(TRecordBuffer& buffer)
{
    RecordLayout::Free(buffer);
}

void TMemoryData::GetBookmarkData(TRecordBuffer buffer, void* data)
{
    RecordLayout::GetBookmark(buffer, dataSize_, data);
}

void TMemoryData::SetBookmarkData(TRecordBuffer buffer, const void* data)
{
    RecordLayout::SetBookmark(buffer, dataSize_, data);
}

TBookmarkFlag TMemoryData::GetBookmarkFlag(TRecordBuffer buffer)
{
    return RecordLayout::GetFlag(buffer, dataSize_);
}

void TMemoryData::SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag)
{
    RecordLayout::SetFlag(buffer, dataSize_, flag);
}

void TMemoryData::InternalInitRecord(TRecordBuffer buffer)
{
    std::memset(buffer, 0, static_cast<std::size_t>(dataSize_)); // every null byte 0: no value
}

// Moves cursor_ as the mode asks, then copies that row into the buffer. The cursor may stand at -1
// (before the first row) or at the row count (after the last), so gmNext from -1 reaches row 0 and
// gmPrior from the count reaches the last row. A move that fails leaves the cursor where it was.
TGetResult TMemoryData::GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck)
{
    const int count = RecordTotal();
    if (count == 0) return TGetResult::grEOF;
    switch (mode) {
    case TGetMode::gmCurrent:
        if (cursor_ < 0 || cursor_ >= count) {
            if (doCheck) throw EDatabaseError("No Records");
            return TGetResult::grError;
        }
        break;
    case TGetMode::gmNext:
        if (cursor_ >= count - 1) return TGetResult::grEOF;
        ++cursor_;
        break;
    case TGetMode::gmPrior:
        if (cursor_ <= 0) return TGetResult::grBOF;
        --cursor_;
        break;
    }
    const auto& row = rows_[static_cast<std::size_t>(cursor_)];
    if (dataSize_ > 0 && !row.empty()) std::memcpy(buffer, row.data(), static_cast<std::size_t>(dataSize_));
    // The row's id travels with the buffer, which lets InternalSetToRecord find the row again even
    // after inserts or deletes have shifted it.
    SetBookmarkData(buffer, &ids_[static_cast<std::size_t>(cursor_)]);
    SetBookmarkFlag(buffer, TBookmarkFlag::bfCurrent);
    return TGetResult::grOK;
}

bool TMemoryData::GetFieldData(TField& field, void* buffer)
{
    if (!ActiveRecordValid() || !buffer || field.FieldKind() != TFieldKind::fkData) return false;
    const int i = field.Index();
    if (i < 0 || static_cast<std::size_t>(i) >= offsets_.size()) return false;
    const char* slot = ActiveBuffer() + offsets_[static_cast<std::size_t>(i)];
    // The null byte is zero: the caller's buffer stays untouched and false reports null.
    if (slot[0] == 0) return false;
    std::memcpy(buffer, slot + 1, static_cast<std::size_t>(field.DataSize()));
    return true;
}

void TMemoryData::SetFieldData(TField& field, const void* buffer)
{
    const int i = field.Index();
    if (i < 0 || static_cast<std::size_t>(i) >= offsets_.size() || field.FieldKind() != TFieldKind::fkData) return;
    char* slot = ActiveBuffer() + offsets_[static_cast<std::size_t>(i)];
    const std::size_t size = static_cast<std::size_t>(field.DataSize());
    // Clearing the whole slot first removes the rest of a longer earlier text and guarantees the
    // terminating zero.
    std::memset(slot + 1, 0, size);
    if (buffer) {
        if (field.DataType() == TFieldType::ftString) {
            // Copies at most size - 1 bytes to spare that zero: a field of size 3 given "abcd"
            // keeps "abc".
            const std::size_t n = strnlen(static_cast<const char*>(buffer), size - 1);
            std::memcpy(slot + 1, buffer, n);
        } else {
            std::memcpy(slot + 1, buffer, size);
        }
    }
    slot[0] = buffer ? 1 : 0;
    // Sent only after the data and the null byte are both in place, so a listener that reads the
    // field gets the new value.
    DataEvent(TDataEvent::deFieldChange, reinterpret_cast<std::intptr_t>(&field));
}

void TMemoryData::InsertAt(int position, TRecordBuffer buffer)
{
    position = std::clamp(position, 0, RecordTotal());
    rows_.insert(rows_.begin() + position, std::vector<char>(buffer, buffer + dataSize_));
    // rows_ and ids_ run in parallel and must change together. Ids start at 1 and are not reused
    // while the table is open.
    ids_.insert(ids_.begin() + position, ++lastId_);
    cursor_ = position;
}

void TMemoryData::InternalPost()
{
    if (State() == TDataSetState::dsInsert) {
        // The new record goes in front of the cursor's row. A cursor of -1 means position 0, and
        // one after the last row appends.
        InsertAt(cursor_ < 0 ? 0 : cursor_, ActiveBuffer());
        return;
    }
    // Only the data is overwritten. The row keeps its id, so existing bookmarks still find it.
    if (cursor_ >= 0 && cursor_ < RecordTotal())
        std::memcpy(rows_[static_cast<std::size_t>(cursor_)].data(), ActiveBuffer(),
                    static_cast<std::size_t>(dataSize_));
}

void TMemoryData::InternalAddRecord(TRecordBuffer buffer, bool append)
{
    InsertAt(append ? RecordTotal() : (cursor_ < 0 ? 0 : cursor_), buffer);
}

void TMemoryData::InternalDelete()
{
    if (cursor_ < 0 || cursor_ >= RecordTotal()) return;
    rows_.erase(rows_.begin() + cursor_);
    ids_.erase(ids_.begin() + cursor_);
    // Deleting the last row moves the cursor to the new last one, from 2 to 1 with three rows;
    // deleting the only row leaves -1. Otherwise the cursor now stands on the row that followed.
    if (cursor_ >= RecordTotal()) --cursor_;
}

void TMemoryData::InternalGotoBookmark(const void* bookmark)
{
    std::int32_t id = 0;
    // Copied bytewise because the bookmark is raw memory with no promise of alignment.
    std::memcpy(&id, bookmark, kBookmarkSize);
    const auto it = std::find(ids_.begin(), ids_.end(), id);
    if (it == ids_.end()) throw EDatabaseError("Bookmark not found");
    cursor_ = static_cast<int>(it - ids_.begin());
}

void TMemoryData::InternalSetToRecord(TRecordBuffer buffer)
{
    InternalGotoBookmark(buffer + dataSize_);
}

int TMemoryData::GetRecNo()
{
    // Before the first row of a non-empty table, 1 is reported instead of 0. After the last row
    // the result is the row count plus 1.
    if (cursor_ == -1 && RecordTotal() > 0) return 1;
    return cursor_ + 1;
}

void TMemoryData::SetRecNoInternal(int value)
{
    // Numbers outside 1 to the row count are ignored, and the cursor stays.
    if (value >= 1 && value <= RecordTotal()) {
        cursor_ = value - 1;
        Resync();
    }
}
