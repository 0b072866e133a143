// SPDX-License-Identifier: GPL-3.0-or-later
// The string grid: line rules, cell splitting and quoting, row operations
// and bad input. Writing and stored values are in strgrid_write_test.cpp.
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
// Reading

struct ReadCase {
    // Becomes part of the test's name through the generator at the end of each suite, so it must
    // be unique within its suite and made of letters and digits.
    const char* name;
    // A std::string rather than a char pointer, so that a case can hold NUL bytes.
    std::string bytes;
    char div;
    char sep;
    // The header line is row 0. A grid left without rows is written as {}.
    Rows expected;
};

// Found by GoogleTest through the type's namespace, so it has to stay beside ReadCase. It prints
// the name in place of the raw members.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadTest : public ::testing::TestWithParam<ReadCase> { };

TEST_P(ReadTest, ReadsCells)
{
    const ReadCase& c = GetParam();
    TempDir dir;
    WriteBytes(dir.File("t.txt"), c.bytes);
    TStrGrid g;
    // Both characters take effect while lines are split, so they must be set before the load.
    g.DivChar = c.div;
    g.SepChar = c.sep;
    g.LoadFromFile(dir.File("t.txt"));
    EXPECT_EQ(Content(g), c.expected);
    // The cells form one flat list: short lines are padded and extra cells dropped, so that the
    // list is always a full rectangle.
    EXPECT_EQ(g.Count(), g.RowCount() * g.ColCount());
}

const std::string Q = "\"";
// Longer than the 4096 characters that a line may keep, for the cases that cut lines.
const std::string big(5000, 'x');

// The line end is CR with an optional LF, so a file with LF alone is one long line: in
// LineFeedFileIsOneLineCut, "h" and LF use 2 of the 4096 characters and leave 4094 for the x's.
// The literal after \x1A is split because 'b' is a hexadecimal digit and would join the escape.
// The NUL case passes its length, 13, since a constructor from a char pointer alone would stop at
// the first NUL.
INSTANTIATE_TEST_SUITE_P(
    LineRules, ReadTest,
    ::testing::Values(
        ReadCase{"EmptyFileIsOneEmptyHeaderCell", "", ';', '"', {{""}}},
        ReadCase{"HeaderEndingWithDividerHasAnEmptyLastName", "a;b;\r\n", ';', '"', {{"a", "b", ""}}},
        ReadCase{"DataLineEndingWithDivider", "a;b\r\n1;2;\r\n", ';', '"', {{"a", "b"}, {"1", "2"}}},
        ReadCase{"ExtraCellsDropped", "a;b\r\n1;2;3;4\r\n", ';', '"', {{"a", "b"}, {"1", "2"}}},
        ReadCase{"ShortLinePadded", "a;b;c\r\n1\r\n", ';', '"', {{"a", "b", "c"}, {"1", "", ""}}},
        ReadCase{"EmptyLineEndsReading", "a;b\r\n\r\n1;2\r\n", ';', '"', {{"a", "b"}}},
        ReadCase{"NothingAfterFirstEmptyLine", "a\r\n1\r\n\r\n2\r\n", ';', '"', {{"a"}, {"1"}}},
        ReadCase{"EmptyHeaderLineDoesNotEndReading", "\r\n1\r\n", ';', '"', {{""}, {"1"}}},
        ReadCase{"CarriageReturnAlone", "a;b\r1;2\r", ';', '"', {{"a", "b"}, {"1", "2"}}},
        ReadCase{"LineFeedAloneIsOrdinary", "a;b\n1;2\n", ';', '"', {{"a", "b\n1", "2\n"}}},
        ReadCase{"OnlyOneLineFeedBelongsToTheLineEnd", "a\r\n\nb\r\n", ';', '"', {{"a"}, {"\nb"}}},
        ReadCase{"LastLineNeedsNoLineEnd", "a\r\n1", ';', '"', {{"a"}, {"1"}}},
        ReadCase{"CtrlZEndsTheFile", "a;b\r\n1;2\r\n3\x1A;4\r\n5;6\r\n", ';', '"', {{"a", "b"}, {"1", "2"}, {"3", ""}}},
        ReadCase{"CtrlZAtLineStartGivesAnEmptyLine",
                 "a\r\n\x1A"
                 "b\r\n",
                 ';',
                 '"',
                 {{"a"}}},
        ReadCase{"CtrlZInHeader", "a;b\x1A;c\r\n1\r\n", ';', '"', {{"a", "b"}}},
        ReadCase{"LongLineCutAt4096", "h\r\n" + big + "\r\ny\r\n", ';', '"', {{"h"}, {std::string(4096, 'x')}, {"y"}}},
        ReadCase{"LineFeedFileIsOneLineCut", "h\n" + big + "\n", ';', '"', {{"h\n" + std::string(4094, 'x')}}},
        ReadCase{"LoneCarriageReturns", "\r\r\r", ';', '"', {{""}}},
        ReadCase{"NulBytesAreOrdinary",
                 std::string("a\0b;c\r\n\0;\0\0\r\n", 13),
                 ';',
                 '"',
                 {{std::string("a\0b", 3), "c"}, {std::string(1, '\0'), std::string(2, '\0')}}},
        ReadCase{"TabIsTheDefaultDivider", "a\tb\r\n1\t2\r\n", '\t', '"', {{"a", "b"}, {"1", "2"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Splitting examples: header "h1;h2", then the line under test.
INSTANTIATE_TEST_SUITE_P(
    Splitting, ReadTest,
    ::testing::Values(
        ReadCase{"QuotedDivider", "h1;h2\r\n" + Q + "a;b" + Q + ";c\r\n", ';', '"', {{"h1", "h2"}, {"a;b", "c"}}},
        ReadCase{"DoubledQuote",
                 "h1;h2\r\n" + Q + "ab" + Q + Q + "cd" + Q + "\r\n",
                 ';',
                 '"',
                 {{"h1", "h2"}, {"ab\"cd", ""}}},
        ReadCase{
            "TripleQuoteAtEnd", "h1;h2\r\n" + Q + "ab" + Q + Q + Q + "\r\n", ';', '"', {{"h1", "h2"}, {"ab\"", ""}}},
        ReadCase{"DoubledQuoteBeforeDividerCloses",
                 "h1;h2\r\n" + Q + "x" + Q + Q + ";y\r\n",
                 ';',
                 '"',
                 {{"h1", "h2"}, {"x", "y"}}},
        ReadCase{
            "LoneQuoteStays", "h1;h2\r\n" + Q + "a" + Q + "b" + Q + ";c\r\n", ';', '"', {{"h1", "h2"}, {"a\"b", "c"}}},
        ReadCase{"LeadingSpaceMeansUnquoted",
                 "h1;h2\r\n " + Q + "a" + Q + ";b\r\n",
                 ';',
                 '"',
                 {{"h1", "h2"}, {" \"a\"", "b"}}},
        ReadCase{"EmptyQuotedCell", "h1;h2\r\n" + Q + Q + ";" + Q + Q + "\r\n", ';', '"', {{"h1", "h2"}, {"", ""}}},
        ReadCase{"QuotedHeaderCells", Q + "a;" + Q + ";b\r\n", ';', '"', {{"a;", "b"}}},
        ReadCase{"SepCharNulQuotesNothing",
                 "h1;h2;h3\r\n" + Q + "a;b" + Q + ";c\r\n",
                 ';',
                 '\0',
                 {{"h1", "h2", "h3"}, {"\"a", "b\"", "c"}}},
        ReadCase{"OtherQuoteChar", "h1;h2\r\n'a;b';c\r\n", ';', '\'', {{"h1", "h2"}, {"a;b", "c"}}},
        ReadCase{"MalformedCellEndsTheLoadKeepingCompleteRows",
                 "h1;h2\r\n1;2\r\n" + Q + "abc;d\r\n3;4\r\n",
                 ';',
                 '"',
                 {{"h1", "h2"}, {"1", "2"}}},
        ReadCase{
            "MalformedLastCellDropsItsRow", "h1;h2\r\n1;" + Q + "x" + Q + "y\r\n3;4\r\n", ';', '"', {{"h1", "h2"}}},
        ReadCase{"UnclosedQuoteAtEndOfFile", "h\r\n1\r\n" + Q + "abc", ';', '"', {{"h"}, {"1"}}},
        ReadCase{"MalformedHeaderLeavesNothing", Q + "h1;h2\r\n1;2\r\n", ';', '"', {}},
        ReadCase{"CellsBeyondColCountAreNotRead", "h\r\n1;" + Q + "x\r\n2\r\n", ';', '"', {{"h"}, {"1"}, {"2"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StrGridReadTest, TenMegabyteLineKeepsItsFirst4096CharactersAndTheNextLine)
{
    TempDir dir;
    std::string bytes = "h;i\r\n";
    // 10485760 characters without a divider, all in one cell. What lies beyond the first 4096 has
    // to be skipped up to the line end, or the rest would turn up as further rows and the count of
    // 3 would be wrong.
    bytes += std::string(10 << 20, 'y');
    bytes += "\r\nlast;row\r\n";
    WriteBytes(dir.File("t.txt"), bytes);
    TStrGrid g;
    g.DivChar = ';';
    g.LoadFromFile(dir.File("t.txt"));
    ASSERT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Cell(0, 1), std::string(4096, 'y'));
    EXPECT_EQ(g.Cell(1, 2), "row");
}

// A file of more than 1 MiB is read in several reads: a line, or its CR LF,
// may fall across the end of one. The file's rows are the same wherever that
// end falls.
TEST(StrGridReadTest, LinesAcrossReadBoundariesAreReadWhole)
{
    // 1048576 bytes, the size at which one read ends and the next begins.
    constexpr std::size_t kBoundary = std::size_t{1} << 20;
    const std::string row = "12;" + std::string(95, 'v') + "\r\n"; // 100 bytes
    // Where the boundary falls in the row that crosses it: in the text, on
    // its CR, on its LF.
    for (const std::size_t at : {std::size_t{50}, std::size_t{98}, std::size_t{99}}) {
        SCOPED_TRACE(at);
        TempDir dir;
        // 10485 whole rows would fit before the boundary. One fewer is used to leave room for the
        // header: without the subtraction only 76 bytes would remain, and the unsigned pad would
        // wrap around for the offsets 98 and 99.
        const std::size_t rowsBefore = kBoundary / row.size() - 1;
        // Fills the header so that the next row begins exactly `at` bytes before the boundary. The
        // 5 stands for the header's other bytes, "a" and ";b" with CR LF. For offset 50 the pad is
        // 1048576 - 1048400 - 50 - 5 = 121.
        const std::size_t pad = kBoundary - rowsBefore * row.size() - at - 5;
        const std::string header = "a" + std::string(pad, 'h') + ";b\r\n";
        std::string bytes = header;
        // The three extra rows are the one that crosses the boundary and two after it, which show
        // that reading goes on in step.
        for (std::size_t i = 0; i < rowsBefore + 3; ++i) bytes += row;
        // Checks the arithmetic above: a row must start at this place, or the test would pass
        // without a line across the boundary.
        ASSERT_EQ(bytes.substr(kBoundary - at, 2), "12");
        WriteBytes(dir.File("t.txt"), bytes);
        TStrGrid g;
        g.DivChar = ';';
        g.LoadFromFile(dir.File("t.txt"));
        ASSERT_EQ(g.RowCount(), static_cast<int>(rowsBefore + 4));
        EXPECT_EQ(g.Cell(0, 0), "a" + std::string(pad, 'h'));
        for (int r = 1; r < g.RowCount(); ++r) {
            ASSERT_EQ(g.Cell(0, r), "12") << r;
            ASSERT_EQ(g.Cell(1, r), std::string(95, 'v')) << r;
        }
    }
}

// A pipe has no size and hands the file over in pieces of any length: the
// rows are those of the same bytes read from a file.
TEST(StrGridReadTest, PipeReadInSmallPiecesGivesTheFilesRows)
{
    TempDir dir;
    std::string bytes = "a;b;c\r\n";
    // Each row has a quoted divider and a last cell of 0 to 12 characters, and every fifth row
    // ends with CR alone. Rows of changing length make the pieces of 7 bytes end at ever different
    // places, also within quotes and between CR and LF.
    for (int i = 0; i < 3000; ++i)
        bytes += std::to_string(i) + ";\"q;" + std::to_string(i * 7) + "\";" + std::string(i % 13, 'w') +
                 (i % 5 ? "\r\n" : "\r");
    WriteBytes(dir.File("t.txt"), bytes);
    TStrGrid fromFile;
    fromFile.DivChar = ';';
    fromFile.LoadFromFile(dir.File("t.txt"));
    ASSERT_EQ(fromFile.RowCount(), 3001);

    const std::string fifo = dir.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for writing waits until someone opens it for reading, and the other way
    // round, so writer and reader need separate threads.
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        if (fd < 0) return;
        for (std::size_t at = 0; at < bytes.size(); at += 7) {
            const std::size_t n = std::min<std::size_t>(7, bytes.size() - at);
            if (::write(fd, bytes.data() + at, n) != static_cast<ssize_t>(n)) break;
        }
        ::close(fd);
    });
    TStrGrid fromPipe;
    fromPipe.DivChar = ';';
    fromPipe.LoadFromFile(fifo);
    // Must come before `bytes` and the folder go out of scope, since the writer refers to the
    // local variables.
    writer.join();
    EXPECT_EQ(Content(fromPipe), Content(fromFile));
}

TEST(StrGridReadTest, OemFileIsConvertedToAnsi)
{
    TempDir dir;
    // The header has a single column, so the second cell, \x80, is dropped and doesn't appear in
    // either result.
    WriteBytes(dir.File("t.txt"), "Nom\r\n\x82t\x82;\x80\r\n"); // "été", "Ç" in code page 850
    TStrGrid g;
    g.DivChar = ';';
    g.WinText = false;
    g.LoadFromFile(dir.File("t.txt"));
    EXPECT_EQ(Content(g), (Rows{{"Nom"}, {"\xE9t\xE9"}}));
    // The setting acts at load time: the same grid and file now give the bytes unchanged.
    g.WinText = true;
    g.LoadFromFile(dir.File("t.txt"));
    EXPECT_EQ(g.Cell(0, 1), "\x82t\x82");
}

TEST(StrGridReadTest, MissingFileLeavesTheGridUntouched)
{
    TStrGrid g;
    Fill(g, {{"a", "b"}, {"1", "2"}});
    g.SetRowId(1, 7);
    g.LoadFromFile("/nonexistent-dir/none.txt");
    TempDir dir;
    // Neither failed load raises an exception. Texts and row ids both have to survive, so the
    // content is not cleared before the file is known to be readable.
    g.LoadFromFile(dir.Path().string()); // a folder is not a readable file either
    EXPECT_EQ(Content(g), (Rows{{"a", "b"}, {"1", "2"}}));
    EXPECT_EQ(g.RowId(1), 7);
}

TEST(StrGridReadTest, RelativeNameIsTakenFromTheWorkingDirectory)
{
    TempDir dir;
    WriteBytes(dir.File("rel.txt"), "x\r\n1\r\n");
    // The working directory belongs to the whole process. It is put back before `dir` is
    // destroyed, so that later tests don't run in a removed folder.
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    TStrGrid g;
    g.LoadFromFile("rel.txt");
    std::filesystem::current_path(old);
    EXPECT_EQ(Content(g), (Rows{{"x"}, {"1"}}));
}

TEST(StrGridReadTest, LoadReplacesContentAndKeepsSettings)
{
    TempDir dir;
    WriteBytes(dir.File("t.txt"), "a|b\r\n");
    TStrGrid g;
    Fill(g, {{"old"}, {"rows"}, {"here"}});
    g.SetRowId(2, 3);
    g.DivChar = '|';
    g.SepChar = '\'';
    g.LoadFromFile(dir.File("t.txt"));
    EXPECT_EQ(Content(g), (Rows{{"a", "b"}}));
    // The id was set on an old row; a load has to drop the ids along with the texts, or a lookup
    // would find a row that no longer exists.
    EXPECT_EQ(g.FindRowId(3), -1);
    EXPECT_EQ(g.DivChar, '|');
    EXPECT_EQ(g.SepChar, '\'');
}

TEST(StrGridReadTest, BinaryGarbageNeverBreaksTheGrid)
{
    TempDir dir;
    // A fixed seed gives the same files on each run, so a failure can be repeated.
    std::mt19937 rng(12345);
    const char specials[] = {'\r', '\n', '\x1A', '"', ';', '\0', '\t'};
    for (int round = 0; round < 40; ++round) {
        std::string bytes(static_cast<std::size_t>(rng() % 20000), '\0');
        // About one byte in four is a character with a meaning to the reader. Evenly random bytes
        // would seldom form line ends, quotes and dividers close together.
        for (auto& b : bytes) b = rng() % 4 ? static_cast<char>(rng()) : specials[rng() % sizeof specials];
        WriteBytes(dir.File("g.txt"), bytes);
        TStrGrid g;
        g.DivChar = ';';
        g.WinText = round % 2 == 0;
        g.LoadFromFile(dir.File("g.txt"));
        ASSERT_EQ(g.Count(), g.RowCount() * g.ColCount());
        // A header of at most 4096 characters can hold 4096 dividers, which make 4097 cells. No
        // cell can be longer than its line, hence the limit below.
        ASSERT_LE(g.ColCount(), 4097);
        for (int i = 0; i < g.Count(); ++i) ASSERT_LE(g.Strings(i).size(), 4096u);
    }
}

TEST(StrGridReadTest, HeaderOfDividersGivesOneColumnMoreThanDividers)
{
    TempDir dir;
    // The second line is cut to 4096 dividers, which is just enough to fill its 4097 cells, all of
    // them empty.
    WriteBytes(dir.File("t.txt"), std::string(4096, ';') + "\r\n" + std::string(10000, ';') + "\r\n");
    TStrGrid g;
    g.DivChar = ';';
    g.LoadFromFile(dir.File("t.txt"));
    EXPECT_EQ(g.ColCount(), 4097);
    EXPECT_EQ(g.RowCount(), 2);
}

// ---------------------------------------------------------------------------
// Row operations

TEST(StrGridTest, StartsEmptyWithDefaultSettingsAndClearKeepsSettings)
{
    TStrGrid g;
    EXPECT_EQ(g.RowCount(), 0);
    EXPECT_EQ(g.ColCount(), 0);
    EXPECT_EQ(g.DivChar, '\t');
    EXPECT_EQ(g.SepChar, '"');
    EXPECT_TRUE(g.WinText);
    Fill(g, {{"a", "b"}});
    // Changed from their defaults, so that the checks after Clear can tell kept settings from
    // reset ones.
    g.DivChar = ';';
    g.WinText = false;
    g.Clear();
    EXPECT_EQ(g.Count(), 0);
    EXPECT_EQ(g.RowCount(), 0);
    EXPECT_EQ(g.ColCount(), 0);
    EXPECT_EQ(g.DivChar, ';');
    EXPECT_FALSE(g.WinText);
}

TEST(StrGridTest, InsertAndDeleteRowsShiftLaterRowsWithTheirIds)
{
    TStrGrid g;
    Fill(g, {{"a", "b"}, {"c", "d"}});
    g.SetRowId(0, 1);
    g.SetRowId(1, 2);
    // The text goes to the first cell of the new row and the other cells are empty. The row that
    // was at 1 moves to 2 and takes its id, 2, along.
    g.InsertRow(1, "new", 9);
    EXPECT_EQ(Content(g), (Rows{{"a", "b"}, {"new", ""}, {"c", "d"}}));
    EXPECT_EQ(g.RowId(1), 9);
    EXPECT_EQ(g.RowId(2), 2);
    EXPECT_EQ(g.FindRowId(2), 2);
    g.InsertRow(3, "end", 10); // at the list's end
    EXPECT_EQ(g.RowCount(), 4);
    // Each later row moves up by one with its id: 9 goes from row 1 to 0, and 10 from row 3 to 2.
    g.DeleteRow(0);
    EXPECT_EQ(Content(g), (Rows{{"new", ""}, {"c", "d"}, {"end", ""}}));
    EXPECT_EQ(g.FindRowId(1), -1);
    EXPECT_EQ(g.FindRowId(10), 2);
    EXPECT_EQ(g.RowId(0), 9);
}

TEST(StrGridTest, IndexesOutsideTheListRaiseListError)
{
    TStrGrid g;
    Fill(g, {{"a", "b"}, {"c", "d"}});
    // The number in the message is the item's place in the flat list, row * columns + column. The
    // grid has two columns and items 0 to 3, so column 0 of row 2 is item 4, and row -1 in
    // SetRowId is item -2.
    EXPECT_EQ(ErrorOf([&] { g.Cell(0, 2); }), "List index out of bounds (4)");
    EXPECT_EQ(ErrorOf([&] { g.Cell(-1, 0); }), "List index out of bounds (-1)");
    EXPECT_EQ(ErrorOf([&] { g.SetCell(2, 1, "x"); }), "List index out of bounds (4)");
    EXPECT_EQ(ErrorOf([&] { g.RowId(2); }), "List index out of bounds (4)");
    EXPECT_EQ(ErrorOf([&] { g.SetRowId(-1, 1); }), "List index out of bounds (-2)");
    // Row 2 would be allowed here, as the place after the last row; row 3 is item 6, beyond the
    // end of the list.
    EXPECT_EQ(ErrorOf([&] { g.InsertRow(3, "", 0); }), "List index out of bounds (6)");
    EXPECT_EQ(ErrorOf([&] { g.DeleteRow(2); }), "List index out of bounds (4)");
    EXPECT_EQ(ErrorOf([&] { g.Strings(4); }), "List index out of bounds (4)");
    // 2 * 1073741824 doesn't fit into 32 bits. A product computed in int would overflow, so the
    // exact number in the message shows that a wider type is used.
    EXPECT_EQ(ErrorOf([&] { g.Cell(0, 1 << 30); }), "List index out of bounds (2147483648)");
    EXPECT_EQ(Content(g), (Rows{{"a", "b"}, {"c", "d"}})); // failed calls changed nothing
}

TEST(StrGridTest, CellCanBeSetFromAnotherCellOfTheSameGrid)
{
    TStrGrid g;
    Fill(g, {{std::string(1000, 'a'), std::string(999, 'b')}});
    // The source text lies in the grid that is being changed, so it has to stay readable while
    // storage is moved. The first step copies the b's over the a's, and from then on both cells
    // hold the same 999 characters.
    for (int i = 0; i < 3000; ++i) g.SetCell(i % 2, 0, g.Cell((i + 1) % 2, 0)); // arena grows and compacts
    EXPECT_EQ(g.Cell(0, 0), g.Cell(1, 0));
    const std::string huge(17 << 20, 'h'); // beyond the short length form
    g.SetCell(1, 0, huge);
    EXPECT_EQ(g.Cell(1, 0), huge);
    g.SetCell(0, 0, g.Cell(1, 0));
    EXPECT_EQ(g.Cell(0, 0).size(), huge.size());
    g.SetCell(1, 0, "");
    EXPECT_EQ(g.Cell(1, 0), "");
}

// The items as a plain list of (text, id) pairs, searched as the grid's
// description says: FindRowId scans for the first item carrying the id.
struct ModelGrid {
    std::vector<std::pair<std::string, std::int32_t>> items;
    int cols = 0;
    int FindRowId(std::int32_t id) const
    {
        // Without columns there are no rows, and the division below would be by zero.
        if (cols <= 0) return -1;
        // Scanning from the front makes the lowest item win when an id occurs twice. The item's
        // index divided by the column count is its row.
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].second == id) return static_cast<int>(i) / cols;
        return -1;
    }
};

TEST(StrGridTest, FindRowIdAgreesWithALinearScanWhateverTheEdits)
{
    std::mt19937 rng(777);
    for (int round = 0; round < 30; ++round) {
        TStrGrid g;
        ModelGrid m;
        const int cols = 1 + static_cast<int>(rng() % 4);
        g.SetColCount(cols);
        m.cols = cols;
        // The highest id handed out so far; insertions take the next one.
        std::int32_t counter = 0;
        for (int step = 0; step < 300; ++step) {
            const int rows = static_cast<int>(m.items.size()) / cols;
            const unsigned action = rng() % 10;
            // Of ten equally likely values, four insert, two delete and one sets an id. 7
            // renumbers in every third round only, and the rest leave the grid as it is, so
            // lookups are also repeated without an edit between them. An empty grid always gets a
            // row, since the other actions need one.
            if (action < 4 || rows == 0) { // insert a row with a fresh id, as the table does
                const int r = rows ? static_cast<int>(rng() % static_cast<unsigned>(rows + 1)) : 0;
                const std::int32_t id = ++counter;
                g.InsertRow(r, "r" + std::to_string(id), id);
                // A row's id sits on its first item alone. The others carry 0, which is why the
                // whole row is inserted blank before its first item is filled.
                m.items.insert(m.items.begin() + r * cols, static_cast<std::size_t>(cols), {"", 0});
                m.items[static_cast<std::size_t>(r * cols)] = {"r" + std::to_string(id), id};
            } else if (action < 6) {
                const int r = static_cast<int>(rng() % static_cast<unsigned>(rows));
                g.DeleteRow(r);
                m.items.erase(m.items.begin() + r * cols, m.items.begin() + (r + 1) * cols);
            } else if (action < 7) { // any id, duplicates and 0 included
                const int r = static_cast<int>(rng() % static_cast<unsigned>(rows));
                // Ranges from 0 to counter + 1, so it can be an id in use, one whose row was
                // deleted, or one not yet handed out.
                const std::int32_t id = static_cast<std::int32_t>(rng() % (counter + 2));
                g.SetRowId(r, id);
                m.items[static_cast<std::size_t>(r * cols)].second = id;
            } else if (action < 8 && round % 3 == 0) { // renumber in row order, as an open does
                for (int r = 0; r < rows; ++r) {
                    g.SetRowId(r, r + 1);
                    m.items[static_cast<std::size_t>(r * cols)].second = r + 1;
                }
                // After renumbering, the ids in use are 1 to rows, so the next insertion takes
                // rows + 1.
                counter = rows;
            }
            ASSERT_EQ(g.RowCount(), static_cast<int>(m.items.size()) / cols);
            // Also asks for ids that can't be there, -1 and often counter + 1, and for 0. With two
            // or more columns, 0 is carried by item 1 and so gives row 0 as soon as the grid has a
            // row.
            for (std::int32_t id = -1; id <= counter + 1; ++id)
                ASSERT_EQ(g.FindRowId(id), m.FindRowId(id)) << "round " << round << " step " << step << " id " << id;
            for (int r = 0; r < g.RowCount(); ++r)
                ASSERT_EQ(g.RowId(r), m.items[static_cast<std::size_t>(r * cols)].second);
        }
    }
}

TEST(StrGridTest, FindRowIdAfterTheColumnCountChangesStillFollowsTheItems)
{
    TStrGrid g;
    Fill(g, {{"a", "b"}, {"c", "d"}, {"e", "f"}});
    g.SetRowId(1, 5); // item 2
    g.SetRowId(2, 6); // item 4
    // The six items stay where they are and are only grouped anew, as two rows of three. Ids
    // belong to items, so the row found for an id changes with the column count.
    g.SetColCount(3);
    EXPECT_EQ(g.FindRowId(5), 0); // item 2 is in row 0 of three columns
    EXPECT_EQ(g.FindRowId(6), 1);
    EXPECT_EQ(g.RowId(1), 0); // item 3 carries no id
    g.SetColCount(0);
    EXPECT_EQ(g.FindRowId(5), -1);
}

// Every row of a million found by its id after an insertion near the top.
// (How fast: bench/txttable_bench.cpp, BM_FindRowId.)
TEST(StrGridTest, ForwardLookupsFindEveryRowOfAMillion)
{
    TStrGrid g;
    g.SetColCount(2);
    const int n = 1000000;
    // Adds one item at a time. The two loops together make 2n items, which is n full rows of two
    // columns.
    for (int r = 0; r < n; ++r) g.Add("");
    for (int r = 0; r < n; ++r) g.Add("");
    g.SetRowCount(n);
    for (int r = 0; r < n; ++r) g.SetRowId(r, r + 1);
    // Ids 1 to 10 stay in rows 0 to 9, while each id from 11 on is now in the row with its own
    // number.
    g.InsertRow(10, "", n + 1); // the rows after it no longer sit at id - 1
    long long sum = 0;
    for (int id = 1; id <= n; ++id) sum += g.FindRowId(id);
    // Before the insertion the rows 0 to n - 1 add up to n(n - 1) / 2, and each of the n - 10
    // shifted rows adds one. The sum is about 5 * 10^11, too large for 32 bits. A lookup that
    // failed would add -1 and change it.
    EXPECT_EQ(sum, static_cast<long long>(n) * (n - 1) / 2 + (n - 10));
}

} // namespace
