// SPDX-License-Identifier: GPL-3.0-or-later
// The element tables of the windows. Each window restores its table from the
// copy of the data stored with the program, which then opens on prop.yop in
// the current working directory, and checks that what it opened is the
// element table the window reads.
#pragma once

#include <QString>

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

// Restores `table` (properties and stored copy `storedCopy`, a resource
// path) and opens it on its file. When the file cannot be read, or what it
// holds is not an element table with the columns `fieldsRead` (see
// ElementTableProblem), the table runs on its stored copy instead, with no
// file to write back to, and the user is told once per start-up, naming the
// file, the folder and the problem. A stored copy that is itself not a
// valid element table means the program is damaged: EFilerError.
void RestoreElementTable(TTextTable& table, const std::vector<std::string_view>& fieldsRead,
                         const char* storedCopy = kElementTableCopy);

// Starts a new start-up: the next table that falls back on its copy tells
// the user again.
void ResetDataFileNotice();
