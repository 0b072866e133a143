// SPDX-License-Identifier: GPL-3.0-or-later
// The element data of one session: read and checked once at start-up, from
// the data file or, when that cannot be used, from the copy stored with the
// program. Every window opens its own element table on it, so that all
// windows show the same data and none of them reads the file again.
#pragma once

#include "elementdata/ElementModel.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

class TStrGrid;
class TTextTable;

// The stored copy of the element table carried by the program.
inline const char* const kStoredElementTable = ":/stored/prop_table.vts";
// The data file's name.
inline const char* const kDataFileName = "prop.yop";

class TElementData {
public:
    // Finds the data file (FindDataFile), reads it once and safely
    // (ReadDataFileBytes), brings its text into the engine's form
    // (NormaliseDataText), keeps its header and first 103 rows, and reads
    // them as an element table holding every column of kElementFields
    // (ElementTableProblem). When no folder holds the file, or when any of
    // that fails, the data is the stored copy, and Notice() tells why,
    // naming the file, the folders looked in and the problem. The file is
    // never written. A stored copy that is itself not a valid element table
    // means the program is damaged: EFilerError.
    static TElementData Load();
    // The copy stored with the program, without looking for a file.
    static TElementData StoredCopy();
    // No element: the columns of kElementFields and no row. What the windows
    // are left with while a program that cannot read any data ends.
    static TElementData Empty();

    // Puts the data into `table` (a copy of its field names and cells) and
    // opens it. The table has no file name,
    // so it never writes anything; it has its own cursor.
    void OpenTable(TTextTable& table) const;

    // The same rows as typed values, decoded once.
    const TElementModel& Model() const { return *model_; }

    // What the user is to be told once at start-up (the stored copy is used
    // instead of the file, or rows past the 103 elements were ignored), or
    // an empty text.
    const QString& Notice() const { return notice_; }
    // The file the data comes from, or an empty text for the stored copy.
    const QString& FilePath() const { return filePath_; }

private:
    TElementData() = default;
    // Keeps the field names and rows of `table` (open) as the data.
    void Keep(const TTextTable& table);

    struct TRows;
    std::shared_ptr<const TRows> rows_;          // shared by the copies, never changed
    std::shared_ptr<const TElementModel> model_; // made of rows_, shared likewise
    QString filePath_;
    QString notice_;
};
