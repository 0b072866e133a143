// SPDX-License-Identifier: GPL-3.0-or-later
// Text table engine: a delimited text file held as a grid of strings
// (TStrGrid) and served as a record set with named text fields (TTextTable).
#pragma once

#include "platform/Classes.h"
#include "platform/DataSet.h"

#include <cstdint>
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

// A table of strings: one flat, row-major list of RowCount x ColCount cells.
// Cell c of row r is list item c + r * ColCount. The first item of each row
// carries the row's row id (0 = none). Indexes outside the list raise
// EListError "List index out of bounds (%d)".
//
// Cells are kept in one text arena with an (offset, length) pair per cell, so
// a large table costs little more memory than its file.
class TStrGrid {
public:
    TStrGrid();
    ~TStrGrid();
    TStrGrid(const TStrGrid&) = delete;
    TStrGrid& operator=(const TStrGrid&) = delete;

    int RowCount() const { return rowCount_; }
    int ColCount() const { return colCount_; }
    void SetRowCount(int n) { rowCount_ = n; }   // no check against the cells
    void SetColCount(int n) { colCount_ = n; }

    char DivChar = '\t';
    char SepChar = '"';
    bool WinText = true;

    // The flat list of cells.
    int Count() const;
    std::string_view Strings(int index) const;
    void SetStrings(int index, std::string_view text);
    void Add(std::string_view text);           // appends one item without row id

    std::string_view Cell(int col, int row) const;
    void SetCell(int col, int row, std::string_view text);
    std::int32_t RowId(int row) const;
    void SetRowId(int row, std::int32_t id);
    // Inserts ColCount items at row * ColCount, the first with `first` and
    // `id`, the others empty; RowCount + 1.
    void InsertRow(int row, std::string_view first, std::int32_t id);
    // Removes the ColCount items of the row; RowCount - 1.
    void DeleteRow(int row);
    // Index of the row whose first item carries `id`, or -1.
    int FindRowId(std::int32_t id) const;

    // Removes every cell; RowCount and ColCount become 0.
    void Clear();
    // Reads a text table file. Never raises; a file that cannot be opened
    // leaves the grid untouched.
    void LoadFromFile(const std::string& fileName) noexcept;
    // The same, telling whether the file could be opened (false: the grid
    // is untouched).
    bool TryLoadFromFile(const std::string& fileName) noexcept;
    // Writes the grid as a text table file (to a temporary file beside it,
    // then renamed over it). Raises EInOutError when the file cannot be
    // written, or when a cell cannot be carried by the format (the message
    // names the row and column); the target file is then left as it was.
    void SaveToFile(const std::string& fileName) const;

    // Stored values: Strings, RowCount and ColCount, when the grid holds a cell.
    void DefineProperties(TFiler& filer);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    int rowCount_ = 0;
    int colCount_ = 0;
};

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
    bool Locate(std::string_view keyFields, const TVariant& keyValue,
                TLocateOptions options) override;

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
    bool loaded_ = false;   // an open got past reading; the close has work to do
    bool keepData_ = false;
    std::string fileName_;
    std::unique_ptr<FilterState> filter_;
};
