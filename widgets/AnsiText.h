// SPDX-License-Identifier: GPL-3.0-or-later
// Text of the record sets as Qt shows it. The data file and the tables hold
// Windows-1252 bytes; the windows show Unicode.
#pragma once

#include <QString>

#include <exception>
#include <string_view>

// Decodes a Windows-1252 byte string.
QString AnsiToQString(std::string_view text);

// Decodes a message text: UTF-8 when it is valid UTF-8 (messages built from
// file names and the program's own texts), else Windows-1252 (messages that
// quote table cells or field names). Control characters other than line
// breaks and tabs are shown by their visible symbols (a NUL as U+2400), so
// that a message that quotes one is shown whole.
QString MessageToQString(std::string_view text);

// The whole message of an exception: the full text of the program's own
// exceptions (which may hold a NUL), what() for the others.
QString ExceptionText(const std::exception& e);
