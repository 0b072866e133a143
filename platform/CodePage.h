// SPDX-License-Identifier: GPL-3.0-or-later
// Code page conversions for text table files and for display.
//
// The data files are in Windows-1252 ("ANSI"). A table whose WinText is false
// reads and writes code page 850 ("OEM") instead. The two pages share 225
// characters; the 31 characters of each page that the other lacks (box
// drawing and a few letters and signs) are paired one to one in ascending
// byte order, so that both conversions are bijections over all 256 byte
// values and a conversion followed by its inverse gives back every byte.
#pragma once

#include <string>
#include <string_view>

namespace codepage {

// One byte of code page 850 to Windows-1252, and back.
unsigned char OemToAnsi(unsigned char c);
unsigned char AnsiToOem(unsigned char c);

// Converts a run of bytes in place.
void OemToAnsiInPlace(char* text, std::size_t length);
void AnsiToOemInPlace(char* text, std::size_t length);

} // namespace codepage

// Windows-1252 text to UTF-8, for display. The five bytes that Windows-1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control
// characters U+0081 and so on, so that every byte has a character and
// Utf8ToCp1252 gives the same bytes back.
std::string Cp1252ToUtf8(std::string_view text);
// UTF-8 text to Windows-1252. A character that Windows-1252 cannot hold, and
// each byte of a malformed UTF-8 sequence, becomes '?'.
std::string Utf8ToCp1252(std::string_view text);
