// The element tables of the windows: each window restores its table from the
// copy of the data stored with the program, which then opens on prop.yop in
// the current working directory.
#pragma once

class TTextTable;

// Restores `table` (properties and stored copy of prop.yop) and opens it.
// When the file cannot be opened, or its content cannot be opened as the
// element table, the table runs on its stored copy instead, and the user is
// told once per start-up, naming the file, the folder and the reason.
void RestoreElementTable(TTextTable& table);

// Starts a new start-up: the next table that falls back on its copy tells
// the user again.
void ResetDataFileNotice();
