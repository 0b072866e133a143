// SPDX-License-Identifier: GPL-3.0-or-later
// Text helpers and object streaming primitives of the platform layer.
#include "platform/Classes.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <sstream>

// Checks the text helpers (placeholders, number parsing, Windows-1252 case), the application
// exception handler, and values written by TWriter and read back by TReader over a string stream.
// The tests are independent, but the exception handler outlives the test that sets it and has to
// be removed there. A reader must ask for values in the order and of the kind they were written.
TEST(Format, ReplacesPlaceholdersInOrder)
{
    EXPECT_EQ(Format("%s: Field '%s' not found", {"T1", "_NOM"}), "T1: Field '_NOM' not found");
    EXPECT_EQ(Format("List index out of bounds (%d)", {"7"}), "List index out of bounds (7)");
    EXPECT_EQ(Format("100%% of %s", {"x"}), "100% of x");
    EXPECT_EQ(Format("%s and %s", {"one"}), "one and %s"); // a missing argument stays visible
}

// The form is an optional minus, digits, and optionally the separator with digits on both sides of
// it; a plus sign, blanks and exponents are refused.
TEST(TryStrToFloat, AcceptsTheDataFileNumberFormOnly)
{
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1,01", true, 1.01}, {"-0,30", true, -0.3}, {"1312,00", true, 1312}, {"26", true, 26}, {"0,00", true, 0},
        {"", false, 0},       {"-", false, 0},       {"1,", false, 0},        {",5", false, 0}, {"1.5", false, 0},
        {"1,5,0", false, 0},  {" 1", false, 0},      {"1e5", false, 0},       {"+1", false, 0}, {"Inconnue", false, 0},
    };
    for (const auto& c : cases) {
        double v = -99;
        EXPECT_EQ(TryStrToFloat(c.text, v, ','), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    double v = 0;
    EXPECT_TRUE(TryStrToFloat("1.5", v, '.'));
    EXPECT_DOUBLE_EQ(v, 1.5);
}

// A leading plus is accepted here, unlike in TryStrToFloat. 99999999999 is refused because it does
// not fit a 32-bit int.
TEST(TryStrToInt, AcceptsSignedWholeNumbers)
{
    int v = 0;
    EXPECT_TRUE(TryStrToInt("-2500", v));
    EXPECT_EQ(v, -2500);
    EXPECT_TRUE(TryStrToInt("+6", v));
    EXPECT_EQ(v, 6);
    for (const char* bad : {"", "+", "1,0", "99999999999", "6 "}) EXPECT_FALSE(TryStrToInt(bad, v)) << bad;
}

// No single offset does the folding: 0xC9 and 0xE9 lie 0x20 apart, 0x8C and 0x9C only 0x10, and
// 0xFF goes up to 0x9F.
TEST(AnsiCase, FoldsWindows1252Letters)
{
    EXPECT_EQ(AnsiLowerCase("H\xC9LIUM \xC0 \x8C"), "h\xE9lium \xE0 \x9C");
    EXPECT_EQ(AnsiUpperCase("\xE9t\xE9 \xFF"), "\xC9T\xC9 \x9F");
    EXPECT_TRUE(AnsiSameText("_nom", "_NOM"));
    EXPECT_FALSE(AnsiSameText("_NOM", "_NOMS"));
    EXPECT_EQ(AnsiLowerCase("\xD7\xF7"), "\xD7\xF7"); // multiplication and division signs are no letters
}

TEST(ApplicationExceptionHandler, ReceivesHandledExceptionsButNotSilentOnes)
{
    std::vector<std::string> shown;
    SetApplicationExceptionHandler([&](const std::exception& e) { shown.push_back(e.what()); });
    try {
        throw EDatabaseError("No Records");
    } catch (...) {
        // Takes no argument, so it has to be called inside the catch block, while the exception is
        // still the current one.
        ApplicationHandleException();
    }
    try {
        throw EAbort();
    } catch (...) {
        ApplicationHandleException();
    }
    SetApplicationExceptionHandler(nullptr);
    EXPECT_EQ(shown, std::vector<std::string>{"No Records"});
}

TEST(Streaming, ValuesRoundTripAndTypeMismatchesAreRefused)
{
    std::stringstream s;
    TWriter w(s);
    w.WriteInteger(-5);
    w.WriteString(std::string("a\0b", 3));
    w.WriteBoolean(true);
    w.WriteChar(';');
    w.WriteListBegin();
    w.WriteString("x");
    w.WriteListEnd();
    TReader r(s);
    EXPECT_EQ(r.ReadInteger(), -5);
    EXPECT_EQ(r.ReadString(), std::string("a\0b", 3));
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.ReadChar(), ';');
    r.ReadListBegin();
    // EndOfList only looks ahead: "x" can still be read after it, and the end mark is still there
    // for ReadListEnd.
    EXPECT_FALSE(r.EndOfList());
    EXPECT_EQ(r.ReadString(), "x");
    EXPECT_TRUE(r.EndOfList());
    r.ReadListEnd();
    EXPECT_THROW(r.ReadInteger(), EFilerError); // the stream is used up

    std::stringstream t;
    TWriter(t).WriteString("text");
    TReader rt(t);
    EXPECT_THROW(rt.ReadInteger(), EFilerError);
}

TEST(Streaming, AHugeDamagedLengthDoesNotAllocateBeforeFailing)
{
    // A string mark, then a four-byte length of 2147483647 with only five bytes behind it.
    std::string bytes = "S";
    bytes += std::string("\xFF\xFF\xFF\x7F", 4); // claims 2 GB
    bytes += "short";
    std::stringstream s(bytes);
    TReader r(s);
    EXPECT_THROW(r.ReadString(), EFilerError);
}
