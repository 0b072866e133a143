// SPDX-License-Identifier: GPL-3.0-or-later
// An in-memory record set: rows of typed, nullable fields (text, 32-bit
// integer, double) kept in memory, in the order they were added. The chart
// windows keep their points in one.
#pragma once

#include "platform/DataSet.h"

#include <cstdint>
#include <vector>

class TMemoryData : public TDataSet {
public:
    explicit TMemoryData(std::string name = "MemoryData1");
    ~TMemoryData() override;
    const char* ClassName() const override { return "TMemoryData"; }

    // Removes every record; the record set stays open.
    void EmptyTable();

protected:
    TRecordBuffer AllocRecordBuffer() override;
    void FreeRecordBuffer(TRecordBuffer& buffer) override;
    void GetBookmarkData(TRecordBuffer buffer, void* data) override;
    void SetBookmarkData(TRecordBuffer buffer, const void* data) override;
    TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) override;
    void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) override;
    TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) override;
    int GetRecordSize() override { return dataSize_; }
    void InternalAddRecord(TRecordBuffer buffer, bool append) override;
    void InternalClose() override;
    void InternalDelete() override;
    void InternalFirst() override { cursor_ = -1; }
    void InternalGotoBookmark(const void* bookmark) override;
    void InternalInitFieldDefs() override;
    void InternalInitRecord(TRecordBuffer buffer) override;
    void InternalLast() override { cursor_ = RecordTotal(); }
    void InternalOpen() override;
    void InternalPost() override;
    void InternalSetToRecord(TRecordBuffer buffer) override;
    bool IsCursorOpen() const override { return open_; }
    bool GetFieldData(TField& field, void* buffer) override;
    void SetFieldData(TField& field, const void* buffer) override;
    int GetRecordCount() override { return RecordTotal(); }
    int GetRecNo() override;
    void SetRecNoInternal(int value) override;

private:
    int RecordTotal() const { return static_cast<int>(ids_.size()); }
    void InsertAt(int position, TRecordBuffer buffer);

    // Each record: per field one null byte followed by the field's data.
    std::vector<int> offsets_;
    int dataSize_ = 0;
    std::vector<std::vector<char>> rows_;
    std::vector<std::int32_t> ids_;
    std::int32_t lastId_ = 0;
    int cursor_ = -1;
    bool open_ = false;
};
