// SPDX-License-Identifier: GPL-3.0-or-later
// The string grid: line rules, cell splitting and quoting, the writer's
// quoting and refusals, row operations, stored values, and bad input.
#include "TestFiles.h"
#include "platform/CodePage.h"
#include "engine/TxtTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows Content(const TStrGrid& g)
{
    Rows rows;
    for (int r = 0; r < g.RowCount(); ++r) {
        rows.emplace_back();
        for (int c = 0; c < g.ColCount(); ++c) rows.back().emplace_back(g.Cell(c, r));
    }
    return rows;
}

void Fill(TStrGrid& g, const Rows& rows)
{
    g.Clear();
    g.SetColCount(rows.empty() ? 0 : static_cast<int>(rows[0].size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        g.InsertRow(static_cast<int>(r), rows[r].empty() ? "" : rows[r][0], 0);
        for (std::size_t c = 1; c < rows[r].size(); ++c) g.SetCell(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
    }
}

std::vector<std::string> FilesIn(const TempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// ---------------------------------------------------------------------------
// Reading

struct ReadCase {
    const char* name;
    std::string bytes;
    char div;
    char sep;
    Rows expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTest, ReadsCells)
{
    const ReadCase& c = GetParam();
    TempDir dir;
    WriteBytes(dir.File("t.txt"), c.bytes);
    TStrGrid g;
    g.DivChar = c.div;
    g.SepChar = c.sep;
    g.LoadFromFile(dir.File("t.txt"));
    EXPECT_EQ(Content(g), c.expected);
    EXPECT_EQ(g.Count(), g.RowCount() * g.ColCount());
}

const std::string Q = "\"";
const std::string big(5000, 'x');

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
        ReadCase{"CtrlZAtLineStartGivesAnEmptyLine", "a\r\n\x1A" "b\r\n", ';', '"', {{"a"}}},
        ReadCase{"CtrlZInHeader", "a;b\x1A;c\r\n1\r\n", ';', '"', {{"a", "b"}}},
        ReadCase{"LongLineCutAt4096", "h\r\n" + big + "\r\ny\r\n", ';', '"', {{"h"}, {std::string(4096, 'x')}, {"y"}}},
        ReadCase{"LineFeedFileIsOneLineCut", "h\n" + big + "\n", ';', '"', {{"h\n" + std::string(4094, 'x')}}},
        ReadCase{"LoneCarriageReturns", "\r\r\r", ';', '"', {{""}}},
        ReadCase{"NulBytesAreOrdinary", std::string("a\0b;c\r\n\0;\0\0\r\n", 13), ';', '"',
                 {{std::string("a\0b", 3), "c"}, {std::string(1, '\0'), std::string(2, '\0')}}},
        ReadCase{"TabIsTheDefaultDivider", "a\tb\r\n1\t2\r\n", '\t', '"', {{"a", "b"}, {"1", "2"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Splitting examples: header "h1;h2", then the line under test.
INSTANTIATE_TEST_SUITE_P(
    Splitting, ReadTest,
    ::testing::Values(
        ReadCase{"QuotedDivider", "h1;h2\r\n" + Q + "a;b" + Q + ";c\r\n", ';', '"', {{"h1", "h2"}, {"a;b", "c"}}},
        ReadCase{"DoubledQuote", "h1;h2\r\n" + Q + "ab" + Q + Q + "cd" + Q + "\r\n", ';', '"',
                 {{"h1", "h2"}, {"ab\"cd", ""}}},
        ReadCase{"TripleQuoteAtEnd", "h1;h2\r\n" + Q + "ab" + Q + Q + Q + "\r\n", ';', '"', {{"h1", "h2"}, {"ab\"", ""}}},
        ReadCase{"DoubledQuoteBeforeDividerCloses", "h1;h2\r\n" + Q + "x" + Q + Q + ";y\r\n", ';', '"',
                 {{"h1", "h2"}, {"x", "y"}}},
        ReadCase{"LoneQuoteStays", "h1;h2\r\n" + Q + "a" + Q + "b" + Q + ";c\r\n", ';', '"', {{"h1", "h2"}, {"a\"b", "c"}}},
        ReadCase{"LeadingSpaceMeansUnquoted", "h1;h2\r\n " + Q + "a" + Q + ";b\r\n", ';', '"',
                 {{"h1", "h2"}, {" \"a\"", "b"}}},
        ReadCase{"EmptyQuotedCell", "h1;h2\r\n" + Q + Q + ";" + Q + Q + "\r\n", ';', '"', {{"h1", "h2"}, {"", ""}}},
        ReadCase{"QuotedHeaderCells", Q + "a;" + Q + ";b\r\n", ';', '"', {{"a;", "b"}}},
        ReadCase{"SepCharNulQuotesNothing", "h1;h2;h3\r\n" + Q + "a;b" + Q + ";c\r\n", ';', '\0',
                 {{"h1", "h2", "h3"}, {"\"a", "b\"", "c"}}},
        ReadCase{"OtherQuoteChar", "h1;h2\r\n'a;b';c\r\n", ';', '\'', {{"h1", "h2"}, {"a;b", "c"}}},
        ReadCase{"MalformedCellEndsTheLoadKeepingCompleteRows",
                 "h1;h2\r\n1;2\r\n" + Q + "abc;d\r\n3;4\r\n", ';', '"', {{"h1", "h2"}, {"1", "2"}}},
        ReadCase{"MalformedLastCellDropsItsRow", "h1;h2\r\n1;" + Q + "x" + Q + "y\r\n3;4\r\n", ';', '"', {{"h1", "h2"}}},
        ReadCase{"UnclosedQuoteAtEndOfFile", "h\r\n1\r\n" + Q + "abc", ';', '"', {{"h"}, {"1"}}},
        ReadCase{"MalformedHeaderLeavesNothing", Q + "h1;h2\r\n1;2\r\n", ';', '"', {}},
        ReadCase{"CellsBeyondColCountAreNotRead", "h\r\n1;" + Q + "x\r\n2\r\n", ';', '"', {{"h"}, {"1"}, {"2"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StrGridReadTest, TenMegabyteLineKeepsItsFirst4096CharactersAndTheNextLine)
{
    TempDir dir;
    std::string bytes = "h;i\r\n";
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
    constexpr std::size_t kBoundary = std::size_t{1} << 20;
    const std::string row = "12;" + std::string(95, 'v') + "\r\n";   // 100 bytes
    // Where the boundary falls in the row that crosses it: in the text, on
    // its CR, on its LF.
    for (const std::size_t at : {std::size_t{50}, std::size_t{98}, std::size_t{99}}) {
        SCOPED_TRACE(at);
        TempDir dir;
        const std::size_t rowsBefore = kBoundary / row.size() - 1;
        const std::size_t pad = kBoundary - rowsBefore * row.size() - at - 5;
        const std::string header = "a" + std::string(pad, 'h') + ";b\r\n";
        std::string bytes = header;
        for (std::size_t i = 0; i < rowsBefore + 3; ++i) bytes += row;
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
    for (int i = 0; i < 3000; ++i)
        bytes += std::to_string(i) + ";\"q;" + std::to_string(i * 7) + "\";" + std::string(i % 13, 'w') + (i % 5 ? "\r\n" : "\r");
    WriteBytes(dir.File("t.txt"), bytes);
    TStrGrid fromFile;
    fromFile.DivChar = ';';
    fromFile.LoadFromFile(dir.File("t.txt"));
    ASSERT_EQ(fromFile.RowCount(), 3001);

    const std::string fifo = dir.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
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
    writer.join();
    EXPECT_EQ(Content(fromPipe), Content(fromFile));
}

TEST(StrGridReadTest, OemFileIsConvertedToAnsi)
{
    TempDir dir;
    WriteBytes(dir.File("t.txt"), "Nom\r\n\x82t\x82;\x80\r\n");  // "été", "Ç" in code page 850
    TStrGrid g;
    g.DivChar = ';';
    g.WinText = false;
    g.LoadFromFile(dir.File("t.txt"));
    EXPECT_EQ(Content(g), (Rows{{"Nom"}, {"\xE9t\xE9"}}));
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
    g.LoadFromFile(dir.Path().string());  // a folder is not a readable file either
    EXPECT_EQ(Content(g), (Rows{{"a", "b"}, {"1", "2"}}));
    EXPECT_EQ(g.RowId(1), 7);
}

TEST(StrGridReadTest, RelativeNameIsTakenFromTheWorkingDirectory)
{
    TempDir dir;
    WriteBytes(dir.File("rel.txt"), "x\r\n1\r\n");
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
    EXPECT_EQ(g.FindRowId(3), -1);
    EXPECT_EQ(g.DivChar, '|');
    EXPECT_EQ(g.SepChar, '\'');
}

TEST(StrGridReadTest, BinaryGarbageNeverBreaksTheGrid)
{
    TempDir dir;
    std::mt19937 rng(12345);
    const char specials[] = {'\r', '\n', '\x1A', '"', ';', '\0', '\t'};
    for (int round = 0; round < 40; ++round) {
        std::string bytes(static_cast<std::size_t>(rng() % 20000), '\0');
        for (auto& b : bytes) b = rng() % 4 ? static_cast<char>(rng()) : specials[rng() % sizeof specials];
        WriteBytes(dir.File("g.txt"), bytes);
        TStrGrid g;
        g.DivChar = ';';
        g.WinText = round % 2 == 0;
        g.LoadFromFile(dir.File("g.txt"));
        ASSERT_EQ(g.Count(), g.RowCount() * g.ColCount());
        ASSERT_LE(g.ColCount(), 4097);
        for (int i = 0; i < g.Count(); ++i) ASSERT_LE(g.Strings(i).size(), 4096u);
    }
}

TEST(StrGridReadTest, HeaderOfDividersGivesOneColumnMoreThanDividers)
{
    TempDir dir;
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
    g.InsertRow(1, "new", 9);
    EXPECT_EQ(Content(g), (Rows{{"a", "b"}, {"new", ""}, {"c", "d"}}));
    EXPECT_EQ(g.RowId(1), 9);
    EXPECT_EQ(g.RowId(2), 2);
    EXPECT_EQ(g.FindRowId(2), 2);
    g.InsertRow(3, "end", 10);  // at the list's end
    EXPECT_EQ(g.RowCount(), 4);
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
    EXPECT_EQ(ErrorOf([&] { g.Cell(0, 2); }), "List index out of bounds (4)");
    EXPECT_EQ(ErrorOf([&] { g.Cell(-1, 0); }), "List index out of bounds (-1)");
    EXPECT_EQ(ErrorOf([&] { g.SetCell(2, 1, "x"); }), "List index out of bounds (4)");
    EXPECT_EQ(ErrorOf([&] { g.RowId(2); }), "List index out of bounds (4)");
    EXPECT_EQ(ErrorOf([&] { g.SetRowId(-1, 1); }), "List index out of bounds (-2)");
    EXPECT_EQ(ErrorOf([&] { g.InsertRow(3, "", 0); }), "List index out of bounds (6)");
    EXPECT_EQ(ErrorOf([&] { g.DeleteRow(2); }), "List index out of bounds (4)");
    EXPECT_EQ(ErrorOf([&] { g.Strings(4); }), "List index out of bounds (4)");
    EXPECT_EQ(ErrorOf([&] { g.Cell(0, 1 << 30); }), "List index out of bounds (2147483648)");
    EXPECT_EQ(Content(g), (Rows{{"a", "b"}, {"c", "d"}}));  // failed calls changed nothing
}

TEST(StrGridTest, CellCanBeSetFromAnotherCellOfTheSameGrid)
{
    TStrGrid g;
    Fill(g, {{std::string(1000, 'a'), std::string(999, 'b')}});
    for (int i = 0; i < 3000; ++i) g.SetCell(i % 2, 0, g.Cell((i + 1) % 2, 0));  // arena grows and compacts
    EXPECT_EQ(g.Cell(0, 0), g.Cell(1, 0));
    const std::string huge(17 << 20, 'h');  // beyond the short length form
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
        if (cols <= 0) return -1;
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
        std::int32_t counter = 0;
        for (int step = 0; step < 300; ++step) {
            const int rows = static_cast<int>(m.items.size()) / cols;
            const unsigned action = rng() % 10;
            if (action < 4 || rows == 0) {  // insert a row with a fresh id, as the table does
                const int r = rows ? static_cast<int>(rng() % static_cast<unsigned>(rows + 1)) : 0;
                const std::int32_t id = ++counter;
                g.InsertRow(r, "r" + std::to_string(id), id);
                m.items.insert(m.items.begin() + r * cols, static_cast<std::size_t>(cols), {"", 0});
                m.items[static_cast<std::size_t>(r * cols)] = {"r" + std::to_string(id), id};
            } else if (action < 6) {
                const int r = static_cast<int>(rng() % static_cast<unsigned>(rows));
                g.DeleteRow(r);
                m.items.erase(m.items.begin() + r * cols, m.items.begin() + (r + 1) * cols);
            } else if (action < 7) {  // any id, duplicates and 0 included
                const int r = static_cast<int>(rng() % static_cast<unsigned>(rows));
                const std::int32_t id = static_cast<std::int32_t>(rng() % (counter + 2));
                g.SetRowId(r, id);
                m.items[static_cast<std::size_t>(r * cols)].second = id;
            } else if (action < 8 && round % 3 == 0) {  // renumber in row order, as an open does
                for (int r = 0; r < rows; ++r) {
                    g.SetRowId(r, r + 1);
                    m.items[static_cast<std::size_t>(r * cols)].second = r + 1;
                }
                counter = rows;
            }
            ASSERT_EQ(g.RowCount(), static_cast<int>(m.items.size()) / cols);
            for (std::int32_t id = -1; id <= counter + 1; ++id)
                ASSERT_EQ(g.FindRowId(id), m.FindRowId(id)) << "round " << round << " step " << step << " id " << id;
            for (int r = 0; r < g.RowCount(); ++r) ASSERT_EQ(g.RowId(r), m.items[static_cast<std::size_t>(r * cols)].second);
        }
    }
}

TEST(StrGridTest, FindRowIdAfterTheColumnCountChangesStillFollowsTheItems)
{
    TStrGrid g;
    Fill(g, {{"a", "b"}, {"c", "d"}, {"e", "f"}});
    g.SetRowId(1, 5);  // item 2
    g.SetRowId(2, 6);  // item 4
    g.SetColCount(3);
    EXPECT_EQ(g.FindRowId(5), 0);   // item 2 is in row 0 of three columns
    EXPECT_EQ(g.FindRowId(6), 1);
    EXPECT_EQ(g.RowId(1), 0);       // item 3 carries no id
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
    for (int r = 0; r < n; ++r) g.Add("");
    for (int r = 0; r < n; ++r) g.Add("");
    g.SetRowCount(n);
    for (int r = 0; r < n; ++r) g.SetRowId(r, r + 1);
    g.InsertRow(10, "", n + 1);  // the rows after it no longer sit at id - 1
    long long sum = 0;
    for (int id = 1; id <= n; ++id) sum += g.FindRowId(id);
    EXPECT_EQ(sum, static_cast<long long>(n) * (n - 1) / 2 + (n - 10));
}

// ---------------------------------------------------------------------------
// Writing

struct WriteCase {
    const char* name;
    Rows grid;
    char div;
    char sep;
    std::string expected;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WriteTest : public ::testing::TestWithParam<WriteCase> {};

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
    if (!c.grid.empty()) {
        EXPECT_EQ(Content(back), c.grid);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Quoting, WriteTest,
    ::testing::Values(
        WriteCase{"PlainCellsAsHeld", {{"a", "b"}, {"1,5", ""}}, ';', '"', "a;b\r\n1,5;\r\n"},
        WriteCase{"NoRowsGiveAnEmptyFile", {}, ';', '"', ""},
        WriteCase{"QuoteInsideIsPlain", {{"h"}, {"a\"b\""}}, ';', '"', "h\r\na\"b\"\r\n"},
        WriteCase{"DividerIsQuoted", {{"h", "i"}, {"a;b", "c"}}, ';', '"', "h;i\r\n\"a;b\";c\r\n"},
        WriteCase{"LeadingQuoteIsQuotedAndDoubled", {{"h"}, {"\"x\"\"y\""}}, ';', '"',
                  "h\r\n\"\"\"x\"\"\"\"y\"\"\"\r\n"},
        WriteCase{"LoneEmptyDataCellIsQuoted", {{"h"}, {""}, {"x"}}, ';', '"', "h\r\n\"\"\r\nx\r\n"},
        WriteCase{"LoneEmptyHeaderNeedsNoQuotes", {{""}, {"x"}}, ';', '"', "\r\nx\r\n"},
        WriteCase{"LineFeedsAndNulsAreOrdinary", {{"h", "i"}, {"\n", std::string("a\0b", 3)}}, ';', '"',
                  std::string("h;i\r\n\n;a\0b\r\n", 12)},
        WriteCase{"OtherQuoteChar", {{"h"}, {"'a;b"}}, ';', '\'', "h\r\n'''a;b'\r\n"},
        WriteCase{"TabDivider", {{"a\tb", "c"}}, '\t', '"', "\"a\tb\"\tc\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    Rows grid;
    char sep;
    std::string message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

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

INSTANTIATE_TEST_SUITE_P(
    Cells, RefusalTest,
    ::testing::Values(
        RefusalCase{"CarriageReturn", {{"h", "i"}, {"a", "b\rc"}}, '"', "row 1, column 1 (counted from 0) holds a carriage return"},
        RefusalCase{"CtrlZ", {{"h\x1A"}}, '"', "row 0, column 0 (counted from 0) holds a Ctrl-Z"},
        RefusalCase{"QuoteBeforeDivider", {{"h", "i"}, {"x", "a\";b"}}, '"', "row 1, column 1 (counted from 0) holds a quote character directly before the divider"},
        RefusalCase{"DividerWithoutQuoting", {{"h"}, {"a;b"}}, '\0', "row 1, column 0 (counted from 0) holds the divider and quoting is switched off"},
        RefusalCase{"EmptyLineWithoutQuoting", {{"h"}, {""}}, '\0', "row 1, column 0 (counted from 0) is the only cell of its row and is empty"},
        RefusalCase{"LineTooLong", {{"h", "i", "j"}, {std::string(2000, 'a'), std::string(2000, 'b'), std::string(200, 'c')}}, '"',
                    "row 1, column 2 (counted from 0) makes its line longer than 4096 characters"},
        RefusalCase{"QuotingMakesTheLineTooLong", {{std::string(2047, '"') + "x;"}}, '"', "row 0, column 0 (counted from 0) makes its line longer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StrGridWriteTest, RefusesGridsWithoutColumnsOrWithMissingCells)
{
    TempDir dir;
    const std::string file = dir.File("out.txt");
    TStrGrid g;
    g.InsertRow(0, "lost", 1);  // no columns: no items, one row
    EXPECT_EQ(g.RowCount(), 1);
    EXPECT_EQ(g.Count(), 0);
    EXPECT_NE(ErrorOf([&] { g.SaveToFile(file); }).find("without columns"), std::string::npos);
    Fill(g, {{"a", "b"}});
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
    g.SaveToFile(dir.File("link.txt"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.txt")));
    EXPECT_EQ(ReadBytes(file), "new\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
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
    EXPECT_NE(ErrorOf([&] { g.SaveToFile(dir.File("w.txt")); }).find("row 0, column 4092 (counted from 0) makes its line longer"),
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
    std::mt19937 rng(2024);
    TempDir dir;
    const std::string file = dir.File("rt.txt");
    int accepted = 0, refused = 0;
    for (int round = 0; round < 600; ++round) {
        const Setting s = settings[round % std::size(settings)];
        const bool wild = (round / 6) % 3 == 0;  // may hold cells no file can carry
        std::string alphabet = std::string("ab \n\xE9\xC7\x82\xFF", 8) + std::string(1, '\0') + s.div + s.div;
        if (s.sep) alphabet += std::string(3, s.sep);
        if (wild) alphabet += "\r\x1A";
        const int cols = 1 + static_cast<int>(rng() % 5);
        const int rows = 1 + static_cast<int>(rng() % 6);
        Rows grid(static_cast<std::size_t>(rows));
        for (auto& row : grid)
            for (int c = 0; c < cols; ++c) {
                std::string cell;
                const unsigned len = rng() % 4 == 0 ? 0 : rng() % 12;
                for (unsigned i = 0; i < len; ++i) cell += alphabet[rng() % alphabet.size()];
                if (!wild && s.sep)  // a quote right before the divider cannot be carried
                    for (std::size_t i = 0; i + 1 < cell.size(); ++i)
                        if (cell[i] == s.sep && cell[i + 1] == s.div) cell[i + 1] = 'z';
                row.push_back(cell);
            }
        bool carriable = true;
        if (!s.sep)  // without quoting, a divider or a lone empty data cell cannot be carried
            for (std::size_t r = 0; r < grid.size(); ++r)
                for (const auto& cell : grid[r])
                    if (cell.find(s.div) != std::string::npos || (cols == 1 && r > 0 && cell.empty())) carriable = false;
        TStrGrid g;
        Fill(g, grid);
        g.DivChar = s.div;
        g.SepChar = s.sep;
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
    EXPECT_GT(accepted, 250);
    EXPECT_GT(refused, 50);
}

// ---------------------------------------------------------------------------
// Stored values

class GridHolder : public TPersistent {
public:
    const char* ClassName() const override { return "TGridHolder"; }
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
    a.grid.SetRowCount(7);  // stored as it stands
    const std::string bytes = Store(a);
    const auto strings = bytes.find("Strings"), rowCount = bytes.find("RowCount"), colCount = bytes.find("ColCount");
    ASSERT_NE(strings, std::string::npos);
    EXPECT_LT(strings, rowCount);
    EXPECT_LT(rowCount, colCount);

    GridHolder b;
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
    g.SetColCount(-5);
    EXPECT_THROW(g.Cell(0, 1), EListError);
    EXPECT_EQ(g.FindRowId(3), -1);
    g.SetColCount(0);
    g.SetRowCount(-3);
    EXPECT_EQ(g.Cell(2, 12345), "c");  // column 2 of any row is item 2
    TempDir dir;
    g.SaveToFile(dir.File("none.txt"));  // no rows: an empty file
    EXPECT_EQ(ReadBytes(dir.File("none.txt")), "");
}

} // namespace
