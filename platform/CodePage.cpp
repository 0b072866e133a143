// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CodePage.h"

#include <array>
#include <cstdint>

namespace {

// Unicode code points of the bytes 0x80 to 0xFF. Below 0x80 both pages are
// ASCII.
constexpr std::array<std::uint16_t, 128> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152,
    0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0,
    0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD,
    0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA,
    0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4,
    0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF};

// Indexed by the byte minus 128: entry 2 is 0x00E9, so byte 0x82 stands for U+00E9.
constexpr std::array<std::uint16_t, 128> kCp850High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// Each array is indexed by a byte of its source page and holds the partner byte of the other page,
// so the two must remain inverses.
struct Tables {
    std::array<unsigned char, 256> oemToAnsi{};
    std::array<unsigned char, 256> ansiToOem{};
};

// Same character first; then the leftovers of each page paired in ascending
// byte order.
constexpr Tables BuildTables()
{
    Tables t;
    std::array<bool, 128> ansiTaken{};
    std::array<bool, 128> oemDone{};
    for (int c = 0; c < 128; ++c) {
        t.oemToAnsi[c] = static_cast<unsigned char>(c);
        t.ansiToOem[c] = static_cast<unsigned char>(c);
    }
    // Entry 2 of the code page 850 table and entry 0x69 of the Windows-1252 table are both 0x00E9,
    // so bytes 0x82 and 0xE9 become partners. The flags keep matched bytes out of the second pass.
    for (int o = 0; o < 128; ++o)
        for (int a = 0; a < 128; ++a)
            if (kCp850High[o] == kCp1252High[a]) {
                t.oemToAnsi[128 + o] = static_cast<unsigned char>(128 + a);
                t.ansiToOem[128 + a] = static_cast<unsigned char>(128 + o);
                ansiTaken[a] = true;
                oemDone[o] = true;
            }
    // This index is not set back between rounds, which gives the ascending order. Each table has
    // 128 different code points, so both have equally many leftovers and the search finds a free
    // entry before running off the end. The first pair is byte 0xB0 (0x2591) with byte 0x80
    // (0x20AC).
    int a = 0;
    for (int o = 0; o < 128; ++o) {
        if (oemDone[o]) continue;
        while (ansiTaken[a]) ++a;
        t.oemToAnsi[128 + o] = static_cast<unsigned char>(128 + a);
        t.ansiToOem[128 + a] = static_cast<unsigned char>(128 + o);
        ansiTaken[a] = true;
    }
    return t;
}

// Built at compile time, so the check below can run during the build and nothing needs to be
// initialized at run time.
constexpr Tables kTables = BuildTables();

// The pairing above must be one to one over all 256 bytes.
constexpr bool IsBijection()
{
    // Follows each byte to the other page and back, as in 0x82 to 0xE9 to 0x82. A code point
    // entered twice in one of the tables breaks a round trip and so stops the build.
    for (int c = 0; c < 256; ++c)
        if (kTables.ansiToOem[kTables.oemToAnsi[c]] != c || kTables.oemToAnsi[kTables.ansiToOem[c]] != c) return false;
    return true;
}
static_assert(IsBijection(), "code page pairing is not one to one");

std::uint32_t Cp1252CodePoint(unsigned char c)
{
    return c < 128 ? c : kCp1252High[c - 128];
}

// Three bytes are enough because the code points come from 16-bit table entries or ASCII. U+00E9
// takes the middle branch and gives C3 A9; U+20AC takes the last and gives E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Byte of Windows-1252 for a code point, or -1.
int Cp1252Byte(std::uint32_t cp)
{
    if (cp < 0x80) return static_cast<int>(cp);
    // From 0xA0 up the page agrees with Unicode, so only the 32 entries for bytes 0x80 to 0x9F
    // need a search. U+20AC is entry 0 and gives 128; U+0080 is in neither range and gives -1.
    if (cp >= 0xA0 && cp <= 0xFF) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == cp) return 128 + i;
    return -1;
}

} // namespace

namespace codepage {

unsigned char OemToAnsi(unsigned char c)
{
    return kTables.oemToAnsi[c];
}
unsigned char AnsiToOem(unsigned char c)
{
    return kTables.ansiToOem[c];
}

void OemToAnsiInPlace(char* text, std::size_t length)
{
    // The cast to unsigned char matters where char is signed: byte 0x82 would otherwise be index
    // -126.
    for (std::size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>(kTables.oemToAnsi[static_cast<unsigned char>(text[i])]);
}

void AnsiToOemInPlace(char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>(kTables.ansiToOem[static_cast<unsigned char>(text[i])]);
}

} // namespace codepage

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    // Only an estimate: a byte can take up to three in UTF-8, and the string grows if needed.
    out.reserve(text.size() + text.size() / 4);
    for (char ch : text) AppendUtf8(out, Cp1252CodePoint(static_cast<unsigned char>(ch)));
    return out;
}

std::string Utf8ToCp1252(std::string_view text)
{
    std::string out;
    // Enough for any input, since each round takes at least one byte and adds exactly one.
    out.reserve(text.size());
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        std::uint32_t cp = 0;
        std::size_t len = 0;
        // The high bits of the first byte give the sequence length and the first bits of the code
        // point. A stray continuation byte (0x80 to 0xBF) or a byte from 0xF8 up matches no branch
        // and leaves len at 0, which marks it as malformed.
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            len = 4;
        }
        // The length test comes before the loop, so a sequence cut off by the end of the text is
        // not read past it.
        bool ok = len != 0 && i + len <= n;
        // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 0x82 and then
        // 0x20AC.
        for (std::size_t k = 1; ok && k < len; ++k) {
            const unsigned char cb = static_cast<unsigned char>(text[i + k]);
            if ((cb & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cb & 0x3F);
        }
        // Overlong forms and surrogates are malformed.
        static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, which is below the 0x80 required of two bytes, so it is refused.
        if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out += '?';
            // Moves on by one byte only, so a good character after a broken one survives: E2 41
            // gives '?' and then 'A'.
            ++i;
            continue;
        }
        const int byte = Cp1252Byte(cp);
        // A well-formed character outside the page gives a single '?', however many bytes it had.
        out += byte < 0 ? '?' : static_cast<char>(byte);
        i += len;
    }
    return out;
}
