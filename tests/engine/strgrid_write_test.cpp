// SPDX-License-Identifier: GPL-3.0-or-later
// The string grid: the writer's quoting and refusals, and stored values.
#include "StrGridHelpers.h"
#include "TestFiles.h"
#include "engine/StrGrid.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// ---------------------------------------------------------------------------
// Writing

struct WriteCase {
    const char* name;
    // Row 0 plays the header. In a grid of one column that matters: an empty cell needs no quotes
    // in row 0 but does in any later row.
    Rows grid;
    char div;
    char sep;
    // The exact bytes of the file, line ends included; a std::string so that it can hold a NUL.
    std::string expected;
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class WriteTest : public ::testing::TestWithParam<WriteCase> { };

// Compares the raw bytes before anything is read back, so a writer and a reader that share a
// mistake cannot hide it, then loads the file with the same two characters and compares the cells.
TEST_P(WriteTest, WritesAndReadsBack)
{
    const WriteCase& c = GetParam();
    TempDir dir;
    TStrGrid g;
    Fill(g, c.grid);
    g.DivChar = c.div;
    g.SepChar = c.sep;
    g.SaveToFile(dir.File("out.txt"));
    EXPECT_EQ(ReadBytes(dir.File("out.txt")), c.expected);
    TStrGrid back;
    back.DivChar = c.div;
    back.SepChar = c.sep;
    back.LoadFromFile(dir.File("out.txt"));
    // For the grid without rows, the load only has to pass without an exception.
    if (!c.grid.empty()) {
        EXPECT_EQ(Content(back), c.grid);
    }
}

// A cell is quoted when it holds the divider, begins with the quote character, or is the empty
// lone cell of a data row; each quote inside is then doubled. So "x""y" with its four quotes
// becomes eight quotes plus the two around it, while a"b" begins with a letter and stays as it is.
// The length 12 keeps the NUL: 5 characters for the header line, 5 for the data row and 2 for its
// line end.
INSTANTIATE_TEST_SUITE_P(
    Quoting, WriteTest,
    ::testing::Values(
        WriteCase{"PlainCellsAsHeld", {{"a", "b"}, {"1,5", ""}}, ';', '"', "a;b\r\n1,5;\r\n"},
        WriteCase{"NoRowsGiveAnEmptyFile", {}, ';', '"', ""},
        WriteCase{"QuoteInsideIsPlain", {{"h"}, {"a\"b\""}}, ';', '"', "h\r\na\"b\"\r\n"},
        WriteCase{"DividerIsQuoted", {{"h", "i"}, {"a;b", "c"}}, ';', '"', "h;i\r\n\"a;b\";c\r\n"},
        WriteCase{
            "LeadingQuoteIsQuotedAndDoubled", {{"h"}, {"\"x\"\"y\""}}, ';', '"', "h\r\n\"\"\"x\"\"\"\"y\"\"\"\r\n"},
        WriteCase{"LoneEmptyDataCellIsQuoted", {{"h"}, {""}, {"x"}}, ';', '"', "h\r\n\"\"\r\nx\r\n"},
        WriteCase{"LoneEmptyHeaderNeedsNoQuotes", {{""}, {"x"}}, ';', '"', "\r\nx\r\n"},
        WriteCase{"LineFeedsAndNulsAreOrdinary",
                  {{"h", "i"}, {"\n", std::string("a\0b", 3)}},
                  ';',
                  '"',
                  std::string("h;i\r\n\n;a\0b\r\n", 12)},
        WriteCase{"OtherQuoteChar", {{"h"}, {"'a;b"}}, ';', '\'', "h\r\n'''a;b'\r\n"},
        WriteCase{"TabDivider", {{"a\tb", "c"}}, '\t', '"', "\"a\tb\"\tc\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    Rows grid;
    // With '\0' quoting is switched off, which leaves no way to carry a divider inside a cell or a
    // lone empty data cell.
    char sep;
    std::string message;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefusalTest : public ::testing::TestWithParam<RefusalCase> { };

// Saves over an existing file. The old bytes must survive and no second file may be left beside
// it, so a refusal has to be decided before the target is replaced.
TEST_P(RefusalTest, RefusesBeforeTouchingTheFile)
{
    const RefusalCase& c = GetParam();
    TempDir dir;
    const std::string file = dir.File("out.txt");
    WriteBytes(file, "previous content\r\n");
    TStrGrid g;
    Fill(g, c.grid);
    g.DivChar = ';';
    g.SepChar = c.sep;
    try {
        g.SaveToFile(file);
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadBytes(file), "previous content\r\n");
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"out.txt"});
}

// The message names the cell at which the line passes 4096. In LineTooLong, 2000 + 1 + 2000 = 4001
// still fits, and a divider and 200 more make 4202, so it is column 2. In the last case 2047
// quotes double to 4094, and x, the divider and two outer quotes make 4098. The x there keeps a
// quote from standing directly before the divider, which is refused for a different reason.
INSTANTIATE_TEST_SUITE_P(
    Cells, RefusalTest,
    ::testing::Values(
        RefusalCase{"CarriageReturn",
                    {{"h", "i"}, {"a", "b\rc"}},
                    '"',
                    "row 1, column 1 (counted from 0) holds a carriage return"},
        RefusalCase{"CtrlZ", {{"h\x1A"}}, '"', "row 0, column 0 (counted from 0) holds a Ctrl-Z"},
        RefusalCase{"QuoteBeforeDivider",
                    {{"h", "i"}, {"x", "a\";b"}},
                    '"',
                    "row 1, column 1 (counted from 0) holds a quote character directly before the divider"},
        RefusalCase{"DividerWithoutQuoting",
                    {{"h"}, {"a;b"}},
                    '\0',
                    "row 1, column 0 (counted from 0) holds the divider and quoting is switched off"},
        RefusalCase{"EmptyLineWithoutQuoting",
                    {{"h"}, {""}},
                    '\0',
                    "row 1, column 0 (counted from 0) is the only cell of its row and is empty"},
        RefusalCase{"LineTooLong",
                    {{"h", "i", "j"}, {std::string(2000, 'a'), std::string(2000, 'b'), std::string(200, 'c')}},
                    '"',
                    "row 1, column 2 (counted from 0) makes its line longer than 4096 characters"},
        RefusalCase{"QuotingMakesTheLineTooLong",
                    {{std::string(2047, '"') + "x;"}},
                    '"',
                    "row 0, column 0 (counted from 0) makes its line longer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StrGridWriteTest, RefusesGridsWithoutColumnsOrWithMissingCells)
{
    TempDir dir;
    const std::string file = dir.File("out.txt");
    TStrGrid g;
    g.InsertRow(0, "lost", 1); // no columns: no items, one row
    EXPECT_EQ(g.RowCount(), 1);
    EXPECT_EQ(g.Count(), 0);
    EXPECT_NE(ErrorOf([&] { g.SaveToFile(file); }).find("without columns"), std::string::npos);
    Fill(g, {{"a", "b"}});
    // Raises the count without adding cells. The grid still holds items 0 and 1, and row 1, column
    // 0 would be item 1 * 2 + 0 = 2, the index in the error.
    g.SetRowCount(3);
    EXPECT_EQ(ErrorOf([&] { g.SaveToFile(file); }), "List index out of bounds (2)");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(StrGridWriteTest, ReplacesTheTargetKeepingItsPermissionsAndFollowingLinks)
{
    TempDir dir;
    const std::string file = dir.File("out.txt");
    WriteBytes(file, "old\r\n");
    ::chmod(file.c_str(), 0640);
    std::filesystem::create_symlink(file, dir.File("link.txt"));
    TStrGrid g;
    Fill(g, {{"new"}});
    // Saves through the link: the file behind it must get the new text. Renaming a new file onto
    // the link's own path would replace the link instead.
    g.SaveToFile(dir.File("link.txt"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.txt")));
    EXPECT_EQ(ReadBytes(file), "new\r\n");
    struct stat st { };
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits. Under the common umask 022 a new file gets 0644, so a
    // replacement that does not take over the old mode shows here.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"link.txt", "out.txt"}));
}

TEST(StrGridWriteTest, UnwritablePlaceRaisesInOutErrorAndLeavesTheGrid)
{
    TStrGrid g;
    Fill(g, {{"a"}, {"b"}});
    try {
        g.SaveToFile("/nonexistent-dir/out.txt");
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_NE(e.ErrorCode, 0);
        EXPECT_NE(std::string(e.what()).find("/nonexistent-dir/out.txt"), std::string::npos);
    }
    EXPECT_EQ(Content(g), (Rows{{"a"}, {"b"}}));
}

TEST(StrGridWriteTest, OemGridIsWrittenInCodePage850)
{
    TempDir dir;
    TStrGrid g;
    Fill(g, {{"Nom"}, {"\xE9t\xE9"}});
    // The cells hold Windows text, where 0xE9 is é. With WinText off the writer converts on the
    // way out, and code page 850 has é at 0x82.
    g.WinText = false;
    g.SaveToFile(dir.File("o.txt"));
    EXPECT_EQ(ReadBytes(dir.File("o.txt")), "Nom\r\n\x82t\x82\r\n");
}

TEST(StrGridWriteTest, HundredThousandColumnsAreHeldButNotWritten)
{
    TStrGrid g;
    g.SetColCount(100000);
    g.InsertRow(0, "first", 1);
    g.InsertRow(1, "second", 2);
    g.SetCell(99999, 1, "last");
    EXPECT_EQ(g.Count(), 200000);
    EXPECT_EQ(g.Cell(99999, 1), "last");
    EXPECT_EQ(g.FindRowId(2), 1);
    TempDir dir;
    // Each empty cell still costs a divider, so the line has 5 + n characters up to column n: 4096
    // at column 4091, which fits, and 4097 at column 4092.
    EXPECT_NE(ErrorOf([&] {
                  g.SaveToFile(dir.File("w.txt"));
              }).find("row 0, column 4092 (counted from 0) makes its line longer"),
              std::string::npos);
    g.DeleteRow(0);
    EXPECT_EQ(g.Cell(0, 0), "second");
}

// Random grids over an alphabet rich in the characters that matter: every
// grid the writer accepts must read back identical; a refused grid leaves the
// file as it was. Grids without the cells no file can carry must be accepted.
TEST(StrGridWriteTest, RandomGridsAcceptedByTheWriterReadBackIdentical)
{
    struct Setting {
        char div, sep;
    };
    const Setting settings[] = {{';', '"'}, {'\t', '"'}, {',', '\''}, {'|', '\0'}, {'\xA7', '\xB6'}, {';', '\x80'}};
    // The fixed seed and plain remainders give the same grids with every standard library, which
    // the standard distributions do not promise, so a round number in a failure can be reproduced.
    std::mt19937 rng(2024);
    TempDir dir;
    const std::string file = dir.File("rt.txt");
    int accepted = 0, refused = 0;
    for (int round = 0; round < 600; ++round) {
        const Setting s = settings[round % std::size(settings)];
        // Changes only after a full pass through the six settings, so each setting meets both
        // kinds: rounds 0 to 5 are wild, 6 to 17 are not, 18 to 23 are again.
        const bool wild = (round / 6) % 3 == 0; // may hold cells no file can carry
        // The NUL is added as a counted string, since as a C string it would add nothing. Listing
        // the divider twice and the quote character three times makes them come up often.
        std::string alphabet = std::string("ab \n\xE9\xC7\x82\xFF", 8) + std::string(1, '\0') + s.div + s.div;
        if (s.sep) alphabet += std::string(3, s.sep);
        if (wild) alphabet += "\r\x1A";
        const int cols = 1 + static_cast<int>(rng() % 5);
        const int rows = 1 + static_cast<int>(rng() % 6);
        Rows grid(static_cast<std::size_t>(rows));
        for (auto& row : grid)
            for (int c = 0; c < cols; ++c) {
                std::string cell;
                // A cell has at most 11 characters and a row at most five cells, so even with
                // every character doubled a line stays far below 4096 and its length is never the
                // reason for a refusal.
                const unsigned len = rng() % 4 == 0 ? 0 : rng() % 12;
                for (unsigned i = 0; i < len; ++i) cell += alphabet[rng() % alphabet.size()];
                // One pass is enough: the z is neither quote nor divider, so no new pair arises.
                if (!wild && s.sep) // a quote right before the divider cannot be carried
                    for (std::size_t i = 0; i + 1 < cell.size(); ++i)
                        if (cell[i] == s.sep && cell[i + 1] == s.div) cell[i + 1] = 'z';
                row.push_back(cell);
            }
        bool carriable = true;
        if (!s.sep) // without quoting, a divider or a lone empty data cell cannot be carried
            for (std::size_t r = 0; r < grid.size(); ++r)
                for (const auto& cell : grid[r])
                    if (cell.find(s.div) != std::string::npos || (cols == 1 && r > 0 && cell.empty()))
                        carriable = false;
        TStrGrid g;
        Fill(g, grid);
        g.DivChar = s.div;
        g.SepChar = s.sep;
        // Six settings and a switch every second round mean that each setting always gets the same
        // value. The reading grid takes it over, so both directions convert alike.
        g.WinText = round % 2 == 0;
        WriteBytes(file, "sentinel");
        bool ok = true;
        try {
            g.SaveToFile(file);
        } catch (const EInOutError&) {
            ok = false;
        }
        if (!ok) {
            ++refused;
            ASSERT_FALSE(!wild && carriable) << "round " << round << " refused a grid every file can carry";
            ASSERT_EQ(ReadBytes(file), "sentinel");
            continue;
        }
        ++accepted;
        TStrGrid back;
        back.DivChar = s.div;
        back.SepChar = s.sep;
        back.WinText = g.WinText;
        back.LoadFromFile(file);
        ASSERT_EQ(Content(back), grid) << "round " << round;
    }
    // These lower bounds keep the loop from passing with nearly everything accepted or nearly
    // everything refused.
    EXPECT_GT(accepted, 250);
    EXPECT_GT(refused, 50);
}

// ---------------------------------------------------------------------------
// Stored values

class GridHolder : public TPersistent {
public:
    const char* ClassName() const override { return "TGridHolder"; }
    // Hands the filer straight to the grid, so the grid's stored values become properties of the
    // holder.
    void DefineProperties(TFiler& filer) override { grid.DefineProperties(filer); }
    TStrGrid grid;
};

std::string Store(GridHolder& h)
{
    std::ostringstream out;
    WriteComponent(out, h, "Grid1");
    return out.str();
}

void Restore(GridHolder& h, const std::string& bytes)
{
    std::istringstream in(bytes);
    ReadComponent(in, h);
}

TEST(StrGridStoreTest, StoresCellsThenCountsAndRestoresAfterClearing)
{
    GridHolder a;
    Fill(a.grid, {{"x", "y"}, {"1", ""}});
    a.grid.SetRowCount(7); // stored as it stands
    const std::string bytes = Store(a);
    const auto strings = bytes.find("Strings"), rowCount = bytes.find("RowCount"), colCount = bytes.find("ColCount");
    ASSERT_NE(strings, std::string::npos);
    EXPECT_LT(strings, rowCount);
    EXPECT_LT(rowCount, colCount);

    GridHolder b;
    // Starts with other cells and a row id of 4, so that leftovers would show: restoring must
    // replace the cells and drop the id.
    Fill(b.grid, {{"old", "cells", "here"}});
    b.grid.SetRowId(0, 4);
    Restore(b, bytes);
    EXPECT_EQ(b.grid.Count(), 4);
    EXPECT_EQ(b.grid.RowCount(), 7);
    EXPECT_EQ(b.grid.ColCount(), 2);
    EXPECT_EQ(b.grid.Strings(3), "");
    EXPECT_EQ(b.grid.Cell(0, 1), "1");
    EXPECT_EQ(b.grid.FindRowId(4), -1);
}

TEST(StrGridStoreTest, EmptyGridStoresNothing)
{
    GridHolder a;
    // Counts alone add no cells. With no cells held, the counts are not stored either, and reading
    // such a stream leaves the target's own cells in place.
    a.grid.SetColCount(3);
    a.grid.SetRowCount(2);
    const std::string bytes = Store(a);
    EXPECT_EQ(bytes.find("Strings"), std::string::npos);
    EXPECT_EQ(bytes.find("RowCount"), std::string::npos);
    GridHolder b;
    Fill(b.grid, {{"kept"}});
    Restore(b, bytes);
    EXPECT_EQ(Content(b.grid), (Rows{{"kept"}}));
}

TEST(StrGridStoreTest, RestoredCountsThatDisagreeWithTheCellsStayBoundsSafe)
{
    GridHolder a;
    Fill(a.grid, {{"a", "b", "c"}, {"d", "e", "f"}});
    // A cell is item row * ColCount + column. With six items and 100000 columns, Cell(5, 0) is
    // still item 5, but row 1 starts at item 100000 and has to raise an error instead of reading
    // past the end.
    a.grid.SetRowCount(1000);
    a.grid.SetColCount(100000);
    GridHolder b;
    Restore(b, Store(a));
    TStrGrid& g = b.grid;
    EXPECT_EQ(g.Count(), 6);
    EXPECT_EQ(g.Cell(5, 0), "f");
    EXPECT_THROW(g.Cell(0, 1), EListError);
    EXPECT_THROW(g.RowId(1), EListError);
    EXPECT_THROW(g.SetRowId(999, 1), EListError);
    EXPECT_THROW(g.DeleteRow(0), EListError);
    EXPECT_THROW(g.InsertRow(1, "x", 1), EListError);
    EXPECT_EQ(g.FindRowId(1), -1);
    EXPECT_THROW(g.SaveToFile("/tmp/never-written.txt"), EListError);
    g.SetRowId(0, 3);
    EXPECT_EQ(g.FindRowId(3), 0);
    // Row 1 would now start at item -5, so the lower bound counts too, and the search no longer
    // finds the id that row 0 was given.
    g.SetColCount(-5);
    EXPECT_THROW(g.Cell(0, 1), EListError);
    EXPECT_EQ(g.FindRowId(3), -1);
    g.SetColCount(0);
    // Having no rows is decided before having no columns: a grid with one row and no columns is
    // refused, this one gives a file.
    g.SetRowCount(-3);
    EXPECT_EQ(g.Cell(2, 12345), "c"); // column 2 of any row is item 2
    TempDir dir;
    g.SaveToFile(dir.File("none.txt")); // no rows: an empty file
    EXPECT_EQ(ReadBytes(dir.File("none.txt")), "");
}

} // namespace
