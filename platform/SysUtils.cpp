// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SysUtils.h"

#include <charconv>
#include <cstdio>
#include <limits>

std::string Format(std::string_view format, std::initializer_list<std::string_view> args)
{
    std::string out;
    out.reserve(format.size() + 32);
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A percent sign at the very end has no partner and is copied as it is; so is one before
        // any other letter, whose letter follows in the next round.
        if (c == '%' && i + 1 < format.size()) {
            const char k = format[i + 1];
            if (k == '%') {
                out += '%';
                ++i;
                continue;
            }
            if ((k == 's' || k == 'd') && next != args.end()) {
                // %d takes ready-made text just like %s, so numbers must be converted by the
                // caller. Inserted text is not scanned again, so a percent sign inside an argument
                // stays. Surplus arguments are ignored.
                out += *next++;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Windows-1252 letters outside ASCII: upper/lower pairs.
static unsigned char LowerByte(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    // Capitals and small letters lie 32 apart here. 0xD7 is the multiplication sign in the midst
    // of the letters and must stay as it is.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A; // S caron
    case 0x8C: return 0x9C; // OE
    case 0x8E: return 0x9E; // Z caron
    case 0x9F: return 0xFF; // Y diaeresis
    default: return c;
    }
}

static unsigned char UpperByte(unsigned char c)
{
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    // 0xF7 is the division sign, not a letter. 0xFF lies outside the range because its capital is
    // 0x9F, not 0xDF.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
    }
}

std::string AnsiLowerCase(std::string_view s)
{
    std::string out(s);
    // char may be signed, so the byte is made unsigned first; otherwise 0xC4 would be negative and
    // miss the ranges in LowerByte.
    for (auto& ch : out) ch = static_cast<char>(LowerByte(static_cast<unsigned char>(ch)));
    return out;
}

std::string AnsiUpperCase(std::string_view s)
{
    std::string out(s);
    for (auto& ch : out) ch = static_cast<char>(UpperByte(static_cast<unsigned char>(ch)));
    return out;
}

bool AnsiSameText(std::string_view a, std::string_view b)
{
    // Folding maps one byte to one byte, so texts of different length can never be equal.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerByte(static_cast<unsigned char>(a[i])) != LowerByte(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

bool TryStrToFloat(std::string_view text, double& value, char sep)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    // The positions mark the digit runs. In "-1,50" the integer part is 1 to 2 and the fraction 3
    // to 5, which gives "1.50" for the parser, with the sign kept apart.
    const std::size_t intStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    const std::size_t intEnd = i;
    std::size_t fracStart = i, fracEnd = i;
    if (i < text.size() && text[i] == sep) {
        ++i;
        fracStart = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        fracEnd = i;
        // A separator needs digits after it, so "5," is refused.
        if (fracEnd == fracStart) return false;
    }
    // Refuses anything left over, such as blanks or an exponent, and also ",5", "-" and the empty
    // text, which have no integer digits.
    if (i != text.size() || intEnd == intStart) return false;
    // Rebuild with a decimal point for the locale-independent parser.
    std::string plain(text.substr(intStart, intEnd - intStart));
    if (fracEnd > fracStart) {
        plain += '.';
        plain.append(text.substr(fracStart, fracEnd - fracStart));
    }
    double v = 0;
    auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    // A number too large for a double fails here. On each failure, value keeps what the caller had
    // in it.
    if (ec != std::errc() || ptr != plain.data() + plain.size()) return false;
    value = negative ? -v : v;
    return true;
}

bool TryStrToInt(std::string_view text, int& value)
{
    if (text.empty()) return false;
    // from_chars accepts a leading minus but not a plus, so the plus is skipped by hand.
    std::size_t start = (text[0] == '+') ? 1 : 0;
    if (start == text.size()) return false;
    int v = 0;
    auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + text.size(), v);
    // Trailing characters and numbers outside the range of int both fail, with value left
    // unchanged.
    if (ec != std::errc() || ptr != text.data() + text.size()) return false;
    value = v;
    return true;
}

static TExceptionHandler& Handler()
{
    // Created at the first call, so it can be used even while other static objects are still being
    // initialised.
    static TExceptionHandler handler;
    return handler;
}

void SetApplicationExceptionHandler(TExceptionHandler handler)
{
    Handler() = std::move(handler);
}

void ApplicationShowException(const std::exception& e)
{
    if (dynamic_cast<const EAbort*>(&e)) return;
    if (Handler())
        Handler()(e);
    else
        std::fprintf(stderr, "%s\n", e.what());
}

void ApplicationHandleException()
{
    try {
        // Rethrows the exception in flight to find out its type. With no exception being handled,
        // this statement ends the program through std::terminate.
        throw;
    } catch (const std::exception& e) {
        ApplicationShowException(e);
    } catch (...) {
        // Something thrown that is not a std::exception has no message to read, so a fixed text
        // takes its place.
        ApplicationShowException(Exception("Unknown error"));
    }
}
