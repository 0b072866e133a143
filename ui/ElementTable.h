// SPDX-License-Identifier: GPL-3.0-or-later
// The element tables of the windows. Each window restores its table from the
// copy of the data stored with the program, opens it on prop.yop (from the
// working folder, else from the copy installed with the program), and checks
// that what it opened is the element table the window reads.
#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <string_view>
#include <vector>

class TTextTable;

// The number of elements, H to Lr: row n of an element table is element n.
inline constexpr int kElementCount = 103;

// The stored copy that most windows carry (the comparison window carries one
// of its own).
inline const char* const kElementTableCopy = ":/stored/prop_table.vts";

// What is wrong with `table` as an element table read through the columns
// `fieldsRead`, in French ("colonne _TF absente", "31 lignes au lieu de
// 103", "ligne 31 : numéro atomique 32 au lieu de 31"), or an empty text
// when nothing is. Rows past 103 are allowed. Moves the table's cursor.
QString ElementTableProblem(TTextTable& table, const std::vector<std::string_view>& fieldsRead);

// The folders where the data file is looked for, in this order: the working
// folder (a user runs on their own data by starting there), the data folder
// installed with the program (share/vantrel beside the program's bin
// folder), then vantrel/ in each XDG data folder (XDG_DATA_HOME, then each
// of XDG_DATA_DIRS). Absolute and cleaned, each folder once.
QStringList DataFileFolders();

// The path of `fileName` in the first of DataFileFolders() that holds an
// entry of that name, or an empty text when none does. Whatever stands
// there counts, a folder or an unreadable file too: it is reported rather
// than passed over for a copy further down the list.
QString FindDataFile(const QString& fileName);

// Restores `table` (properties and stored copy `storedCopy`, a resource
// path) and opens it on its file, found by FindDataFile. A file from the
// working folder stays the table's file; an installed copy is only read
// (the table keeps no file name, so it never writes to it). When no folder
// holds the file, when it cannot be read, or when what it holds is not an
// element table with the columns `fieldsRead` (see ElementTableProblem),
// the table runs on its stored copy instead, with no file to write back to,
// and the user is told once per start-up, naming the file, every folder
// looked in and the problem. A stored copy that is itself not a valid
// element table means the program is damaged: EFilerError.
void RestoreElementTable(TTextTable& table, const std::vector<std::string_view>& fieldsRead,
                         const char* storedCopy = kElementTableCopy);

// Starts a new start-up: the next table that falls back on its copy tells
// the user again.
void ResetDataFileNotice();
