// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/FilterLexer.h"

#include "platform/SysUtils.h"

namespace {

// Counted in bytes of the value after doubled quotes have been reduced to one.
constexpr std::size_t kMaxLiteral = 256;

[[noreturn]] void Fail(const std::string& message)
{
    throw EDatabaseError(message);
}

// Plain ASCII ranges, so the result does not depend on the locale.
bool IsLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

Token FilterLexer::Next()
{
    while (p_ < s_.size() && static_cast<unsigned char>(s_[p_]) >= 1 && static_cast<unsigned char>(s_[p_]) <= 32) ++p_;
    // A fresh token is of kind End, so running out of text needs no further setting, and calling
    // Next again at the end gives End again.
    Token t;
    if (p_ >= s_.size()) return t;
    // Read as unsigned, since the range 129 to 254 tested below could never match a negative char.
    const unsigned char c = static_cast<unsigned char>(s_[p_]);
    if (c == '\'') {
        ++p_;
        std::string value;
        for (;;) {
            if (p_ >= s_.size()) Fail("Unterminated string constant");
            if (s_[p_] == '\'') {
                // Two quotes in a row stand for one quote within the text: 'l''eau' gives l'eau. A
                // single quote ends the constant.
                if (p_ + 1 < s_.size() && s_[p_ + 1] == '\'') {
                    if (value.size() < kMaxLiteral) value += '\'';
                    p_ += 2;
                    continue;
                }
                ++p_;
                break;
            }
            // Characters past the limit are still consumed, so that the closing quote is found and
            // the next token starts after it.
            if (value.size() < kMaxLiteral) value += s_[p_];
            ++p_;
        }
        t.kind = Tok::String;
        t.text = std::move(value);
        return t;
    }
    if (c == '(' || c == ')') {
        t.kind = c == '(' ? Tok::LParen : Tok::RParen;
        t.text.assign(1, static_cast<char>(c));
        ++p_;
        return t;
    }
    // A minus sign begins a number whatever stands before it. The run is not checked as a number
    // here: 1-2 comes out as one Number token.
    if (c == '-' || IsDigit(c)) {
        const std::size_t start = p_++;
        while (p_ < s_.size()) {
            const unsigned char k = static_cast<unsigned char>(s_[p_]);
            if (!(IsDigit(k) || k == '+' || k == '-' || k == '.' || k == 'E' || k == 'e')) break;
            ++p_;
        }
        t.kind = Tok::Number;
        t.text.assign(s_.substr(start, p_ - start));
        return t;
    }
    if (c == '<') {
        ++p_;
        // The longer signs are tried before the single one; otherwise <= would be cut into < and
        // =.
        if (p_ < s_.size() && s_[p_] == '=') {
            ++p_;
            t.kind = Tok::LE;
            t.text = "<=";
        } else if (p_ < s_.size() && s_[p_] == '>') {
            ++p_;
            t.kind = Tok::NE;
            t.text = "<>";
        } else {
            t.kind = Tok::LT;
            t.text = "<";
        }
        return t;
    }
    if (c == '=') {
        ++p_;
        t.kind = Tok::EQ;
        t.text = "=";
        return t;
    }
    if (c == '>') {
        ++p_;
        if (p_ < s_.size() && s_[p_] == '=') {
            ++p_;
            t.kind = Tok::GE;
            t.text = ">=";
        } else {
            t.kind = Tok::GT;
            t.text = ">";
        }
        return t;
    }
    if (IsLetter(c) || c == '_' || (c >= 129 && c <= 254)) {
        const std::size_t start = p_++;
        while (p_ < s_.size()) {
            const unsigned char k = static_cast<unsigned char>(s_[p_]);
            if (!(IsLetter(k) || IsDigit(k) || k == '_')) break;
            ++p_;
        }
        t.kind = Tok::Symbol;
        t.text.assign(s_.substr(start, p_ - start));
        return t;
    }
    // A bracketed name is taken as written up to the first ], blanks included. Its kind is Name
    // and not Symbol, so the parser never takes [AND] for the keyword.
    if (c == '[') {
        const std::size_t close = s_.find(']', p_ + 1);
        if (close == std::string_view::npos) Fail("Unterminated field name");
        t.kind = Tok::Name;
        t.text.assign(s_.substr(p_ + 1, close - p_ - 1));
        p_ = close + 1;
        return t;
    }
    // Fail does not return, so each path through Next either returns a token or throws.
    Fail(Format("Invalid filter expression character: '%s'", {std::string_view(s_.data() + p_, 1)}));
}
