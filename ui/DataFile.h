// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the element data file safely, and bringing its text into the form
// the text table engine reads (Windows-1252, lines ended by CR LF) when a
// Linux editor saved it otherwise.
#pragma once

#include <QByteArray>
#include <QString>

// The largest data file read. The shipped file is about 44 KB; anything
// much larger is not an element table, and reading it would only cost
// time and memory.
inline constexpr qint64 kMaxDataFileSize = 16 * 1024 * 1024;

// Bytes of a data file, or what kept them from being read or used (French,
// for the user); `problem` is empty when `bytes` holds the text.
struct TDataText {
    QByteArray bytes;
    QString problem;
};

// Reads the whole file at `path` at once. It is opened without blocking
// (a named pipe or a device would otherwise hold the program), and only a
// regular file of at most kMaxDataFileSize bytes is read, as the opened
// descriptor shows it: a symbolic link is followed, and what it leads to is
// judged.
TDataText ReadDataFileBytes(const QString& path);

// The text of a data file as the engine reads it:
//   - Windows-1252 as it stands;
//   - UTF-8, with or without a byte order mark, converted to Windows-1252
//     (without a mark, text is taken as UTF-8 when it holds bytes above 127
//     and all of them form valid UTF-8, which Windows-1252 letters do not);
//   - line ends of a line feed alone become CR LF.
// What it cannot convert is a problem: a character of UTF-8 that
// Windows-1252 lacks, invalid UTF-8 after a byte order mark, UTF-16, NUL
// bytes (not a text file).
TDataText NormaliseDataText(const QByteArray& bytes);

// Cuts `text` (CR LF or CR line ends, as NormaliseDataText gives it) after
// its header line and `rows` data lines, and returns how many further data
// lines it held (counted as the engine reads: up to an empty line or a
// Ctrl-Z).
int KeepFirstRows(QByteArray& text, int rows);
