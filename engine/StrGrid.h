// SPDX-License-Identifier: GPL-3.0-or-later
// The string grid: a delimited text file held in memory as a grid of
// strings, read and written with the text table format's rules.
#pragma once

#include "platform/Classes.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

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
    void SetRowCount(int n) { rowCount_ = n; } // no check against the cells
    void SetColCount(int n) { colCount_ = n; }

    char DivChar = '\t';
    char SepChar = '"';
    bool WinText = true;

    // The flat list of cells.
    int Count() const;
    std::string_view Strings(int index) const;
    void SetStrings(int index, std::string_view text);
    void Add(std::string_view text); // appends one item without row id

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
    // Makes this grid a copy of the cells and counts of `source` (row ids
    // are not copied: every row has none). The separators stay this grid's.
    // A grid assigned to itself is left as it is.
    void AssignCells(const TStrGrid& source);
    // Reads a text table file. Never raises; a file that cannot be opened
    // leaves the grid untouched.
    void LoadFromFile(const std::string& fileName) noexcept;
    // The same, telling whether the file could be opened (false: the grid
    // is untouched).
    bool TryLoadFromFile(const std::string& fileName) noexcept;
    // Reads the same text from what is left of `in`. False when the stream
    // is already failed (the grid is untouched) or fails before its end (the
    // grid is then left empty).
    bool TryLoadFromStream(std::istream& in) noexcept;
    // Writes the grid as a text table file (to a temporary file beside it,
    // then renamed over it). Raises EInOutError when the file cannot be
    // written, or when a cell cannot be carried by the format (the message
    // names the row and column); the target file is then left as it was.
    void SaveToFile(const std::string& fileName) const;

    // Stored values: Strings, RowCount and ColCount, when the grid holds a cell.
    void DefineProperties(TFiler& filer);

private:
    // Reads the grid line by line from `reader`; `size` is the length of the
    // text when known, else 0.
    template <class Reader>
    void ReadLines(Reader& reader, std::size_t size) noexcept;

    struct Impl;
    std::unique_ptr<Impl> d_;
    int rowCount_ = 0;
    int colCount_ = 0;
};
