// SPDX-License-Identifier: GPL-3.0-or-later
// Text table engine: a delimited text file held as a grid of strings
// (TStrGrid, engine/StrGrid.h) and served as a record set with named text
// fields (TTextTable).
#pragma once

#include "engine/StrGrid.h"
#include "platform/Classes.h"
#include "platform/DataSet.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The engine's own error ("Can't change this property while table is active ").
class ETxtTblError : public Exception {
    using Exception::Exception;
};

class TFakeExprParser;

// A record set over a text table file. Every field is text; an empty cell
// reads as null.
class TTextTable : public TDataSet {
public:
    explicit TTextTable(std::string name = "TextTable1");
    ~TTextTable() override;
    const char* ClassName() const override { return "TTextTable"; }

    // Published properties.
    char DivChar() const { return grid_.DivChar; }
    void SetDivChar(char c) { grid_.DivChar = c; }
    char SepChar() const { return grid_.SepChar; }
    void SetSepChar(char c) { grid_.SepChar = c; }
    bool WinText() const { return grid_.WinText; }
    void SetWinText(bool v) { grid_.WinText = v; }
    bool KeepData() const { return keepData_; }
    void SetKeepData(bool v) { keepData_ = v; }
    const std::string& FileName() const { return fileName_; }
    // Raises ETxtTblError while the table is open.
    void SetFileName(const std::string& name);

    void SetFiltered(bool value) override;
    void SetFilterText(const std::string& value) override;
    void SetFilterOptions(TFilterOptions value) override;
    bool Locate(std::string_view keyFields, const TVariant& keyValue, TLocateOptions options) override;

    // Opens the closed table on the text left in `in` (read as a file of
    // the table's DivChar, SepChar and WinText: the field names, then the
    // rows), whatever its FileName and KeepData. Raises EInOutError when the
    // stream cannot be read to its end, ETxtTblError while the table is
    // open, and what Open raises for the text; the table then stays closed.
    void OpenFrom(std::istream& in);

    // Gives the closed table these field names and rows (a copy of the
    // cells of `rows`, one column per name), as stored values would; with
    // KeepData set, the next Open serves them instead of reading a file.
    // Raises ETxtTblError while the table is open.
    void SetRows(const std::vector<std::string>& fieldNames, const TStrGrid& rows);

    // The grid and the field names (with their widths) as they stand.
    TStrGrid& Grid() { return grid_; }
    const TStrGrid& Grid() const { return grid_; }
    const std::vector<std::pair<std::string, int>>& FldNames() const { return fldNames_; }

    void DefinePublished(TFiler& filer) override;
    void DefineProperties(TFiler& filer) override;

protected:
    TRecordBuffer AllocRecordBuffer() override;
    void FreeRecordBuffer(TRecordBuffer& buffer) override;
    void GetBookmarkData(TRecordBuffer buffer, void* data) override;
    void SetBookmarkData(TRecordBuffer buffer, const void* data) override;
    TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) override;
    void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) override;
    TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) override;
    int GetRecordSize() override { return recordDataSize_; }
    void InternalAddRecord(TRecordBuffer buffer, bool append) override;
    void InternalClose() override;
    void InternalDelete() override;
    void InternalFirst() override;
    void InternalGotoBookmark(const void* bookmark) override;
    void InternalHandleException() override;
    void InternalInitFieldDefs() override;
    void InternalInitRecord(TRecordBuffer buffer) override;
    void InternalLast() override;
    void InternalOpen() override;
    void InternalPost() override;
    void InternalSetToRecord(TRecordBuffer buffer) override;
    bool IsCursorOpen() const override { return !slotOffsets_.empty(); }
    bool GetFieldData(TField& field, void* buffer) override;
    void SetFieldData(TField& field, const void* buffer) override;
    int GetRecordCount() override;
    int GetRecNo() override;
    void SetRecNoInternal(int value) override;

private:
    struct FilterState;
    std::unique_ptr<FilterState> BuildFilter(std::unique_ptr<TFakeExprParser> parser) const;
    int PhysicalRow(int position) const;
    void SetUpFilter();
    void DropFilter();
    void WriteBack();
    void InsertGridRow(int position, std::int32_t id);
    void StoreBuffer(TRecordBuffer buffer, int row);

    TStrGrid grid_;
    std::vector<std::pair<std::string, int>> fldNames_;
    std::vector<int> slotOffsets_;
    int recordDataSize_ = 0;
    int cursor_ = -1;
    std::int32_t rowIdCounter_ = 0;
    bool changed_ = false;
    bool loaded_ = false; // an open got past reading; the close has work to do
    bool keepData_ = false;
    std::string fileName_;
    std::istream* source_ = nullptr; // the text OpenFrom reads, during that open only
    std::unique_ptr<FilterState> filter_;
};
