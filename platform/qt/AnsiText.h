// Text of the record sets as Qt shows it. The data file and the tables hold
// Windows-1252 bytes; the windows show Unicode.
#pragma once

#include <QString>

#include <string_view>

// Decodes a Windows-1252 byte string.
QString AnsiToQString(std::string_view text);

// Decodes a message text: UTF-8 when it is valid UTF-8 (messages built from
// file names and the program's own texts), else Windows-1252 (messages that
// quote table cells or field names).
QString MessageToQString(std::string_view text);
