// SPDX-License-Identifier: GPL-3.0-or-later
// The filter expression tokeniser: cuts a filter text into strings,
// numbers, names, brackets and comparison signs for the parser.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class Tok { End, String, Number, Symbol, Name, LParen, RParen, EQ, NE, LT, GT, LE, GE };

struct Token {
    Tok kind = Tok::End;
    std::string text;
};

class FilterLexer {
public:
    explicit FilterLexer(std::string_view text) : s_(text) { }

    /// The next token, Tok::End at the end of the text. A string constant
    /// keeps at most 256 characters (the rest is skipped). Throws
    /// EDatabaseError for an unterminated string or field name and for a
    /// character no token starts with.
    Token Next();

private:
    std::string_view s_;
    std::size_t p_ = 0;
};
