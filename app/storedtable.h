// The element tables of the windows: each window restores its table from the
// copy of the data stored with the program, which then opens on prop.yop in
// the current working directory.
#pragma once

class TTextTable;

// Restores `table` (properties and stored copy of prop.yop) and opens it.
// When the file cannot be read the table runs on its stored copy instead,
// and the user is told once per start-up, naming the file and the folder.
// Any other failure of the open goes to the central exception display and
// leaves the table closed (each later Open raises again).
void RestoreElementTable(TTextTable& table);

// Starts a new start-up: the next table that falls back on its copy tells
// the user again.
void ResetDataFileNotice();
