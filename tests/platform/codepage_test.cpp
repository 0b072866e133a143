// SPDX-License-Identifier: GPL-3.0-or-later
// Code page conversions: the OEM/ANSI pairing is one to one, and the
// Windows-1252 <-> UTF-8 helpers give every byte back.
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(CodePageTest, OemAndAnsiArePairedOneToOneAndAsciiIsKept)
{
    std::set<int> ansi, oem;
    for (int c = 0; c < 256; ++c) {
        const auto b = static_cast<unsigned char>(c);
        ansi.insert(codepage::OemToAnsi(b));
        oem.insert(codepage::AnsiToOem(b));
        EXPECT_EQ(codepage::AnsiToOem(codepage::OemToAnsi(b)), b);
        EXPECT_EQ(codepage::OemToAnsi(codepage::AnsiToOem(b)), b);
        if (c < 128) {
            EXPECT_EQ(codepage::OemToAnsi(b), b);
        }
    }
    EXPECT_EQ(ansi.size(), 256u);
    EXPECT_EQ(oem.size(), 256u);
}

TEST(CodePageTest, SharedCharactersMapToTheSameCharacter)
{
    struct Pair {
        unsigned char oem, ansi;
    };
    // Ç é à ß µ ÿ ¤ NBSP SHY: the same characters in both pages.
    const Pair pairs[] = {{0x80, 0xC7}, {0x82, 0xE9}, {0x85, 0xE0}, {0xE1, 0xDF}, {0xE6, 0xB5},
                          {0x98, 0xFF}, {0xCF, 0xA4}, {0xFF, 0xA0}, {0xF0, 0xAD}};
    for (const Pair& p : pairs) {
        EXPECT_EQ(codepage::OemToAnsi(p.oem), p.ansi) << int(p.oem);
        EXPECT_EQ(codepage::AnsiToOem(p.ansi), p.oem) << int(p.ansi);
    }
    // A box-drawing character of 850 has no counterpart: it takes a byte that
    // 850 lacks, never one of the shared characters.
    // The leftovers pair in ascending order: the first of 850 (light shade,
    // 0xB0) with the first of 1252 (the euro sign, 0x80).
    for (int c = 0x80; c < 0x100; ++c) {
        const auto o = static_cast<unsigned char>(c);
        if (o >= 0xB0 && o <= 0xB4) {
            EXPECT_LT(codepage::OemToAnsi(o), 0xA0) << c;
        }
    }
    EXPECT_EQ(codepage::OemToAnsi(0xB0), 0x80);
    EXPECT_EQ(codepage::AnsiToOem(0x81), 0xB1);
}

TEST(CodePageTest, InPlaceConversionRoundTrips)
{
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    std::string s = all;
    codepage::AnsiToOemInPlace(s.data(), s.size());
    EXPECT_NE(s, all);
    codepage::OemToAnsiInPlace(s.data(), s.size());
    EXPECT_EQ(s, all);
}

TEST(CodePageTest, Cp1252ToUtf8)
{
    EXPECT_EQ(Cp1252ToUtf8("Hydrog\xE8ne"), "Hydrog\u00E8ne");
    EXPECT_EQ(Cp1252ToUtf8("\x80\x99\x9C"), "\u20AC\u2122\u0153");
    EXPECT_EQ(Cp1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");
    EXPECT_EQ(Cp1252ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(CodePageTest, Utf8ToCp1252GivesEveryByteBack)
{
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(CodePageTest, Utf8ToCp1252ReplacesWhatItCannotHold)
{
    EXPECT_EQ(Utf8ToCp1252("\u2192x"), "?x");           // an arrow: not in the page
    EXPECT_EQ(Utf8ToCp1252("\u0080"), "?");             // a control the page lacks
    EXPECT_EQ(Utf8ToCp1252("\xC3"), "?");               // cut sequence
    EXPECT_EQ(Utf8ToCp1252("\xC0\xA9"), "??");          // overlong form
    EXPECT_EQ(Utf8ToCp1252("\xED\xA0\x80z"), "???z");   // surrogate
    EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80!"), "?!"); // outside the page
    EXPECT_EQ(Utf8ToCp1252("\xE9t\xE9"), "?t?");        // Latin-1 bytes are not UTF-8
}

} // namespace
