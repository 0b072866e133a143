// SPDX-License-Identifier: GPL-3.0-or-later
// The text table as a record set: opening, reading, navigation, bookmarks,
// search and streaming. Editing, filters and data links are in
// texttable_edit_test.cpp.
#include "TextTableFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <streambuf>

namespace {

TEST_F(TextTableTest, OpensWithFieldsSizedFromTheLongestTextAndRowsInFileOrder)
{
    table.Open();
    ASSERT_EQ(table.FieldCount(), 5);
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(table.Fields(0).FieldName(), "_NO_AT");
    // The width is the longest text of the column, its name included, plus 5: "_NO_AT" has 6
    // characters and the numbers below it have one each, which gives 11.
    EXPECT_EQ(table.Fields(0).Size(), 6 + 5);           // the name is the longest text
    EXPECT_EQ(table.FieldByName("_NOM").Size(), 9 + 5); // "Hydrogène" is the longest
    // Field numbers count from 1, while the index given to Fields counts from 0.
    EXPECT_EQ(table.Fields(2).FieldNo(), 3);
    EXPECT_EQ(Column("_SYMBOLE"), (std::vector<std::string>{"H", "He", "Li"}));
}

TEST_F(TextTableTest, FieldLookupIgnoresCaseAndNamesTheTableWhenItFails)
{
    table.Open();
    // Compares addresses, so the lookup must return the field object itself and not an equal one.
    EXPECT_EQ(&table.FieldByName("_nom"), &table.Fields(2));
    EXPECT_EQ(ErrorOf([&] { table.FieldByName("_MASSE"); }), "T1: Field '_MASSE' not found");
}

TEST_F(TextTableTest, EmptyCellIsNullButABlankIsNot)
{
    table.Open();
    // Row 2, He, has nothing in _TF, and row 3, Li, has one blank. Both look empty on screen, but
    // only the first is null.
    table.MoveBy(1);
    EXPECT_TRUE(table.FieldByName("_TF").IsNull());
    EXPECT_TRUE(table.FieldByName("_TF").Value().IsNull());
    EXPECT_EQ(table.FieldByName("_TF").AsString(), "");
    table.Next();
    EXPECT_FALSE(table.FieldByName("_TF").IsNull());
    EXPECT_EQ(table.FieldByName("_TF").AsString(), " ");
    EXPECT_EQ(table.FieldByName("_TF").Value(), TVariant(" "));
}

TEST_F(TextTableTest, MoveByStopsAtTheLastRowWhereEofBecomesTrue)
{
    table.Open();
    table.First();
    EXPECT_TRUE(table.Bof());
    // MoveBy returns the distance really covered. From row 2 a move by 10 covers 1, stops at row 3
    // and sets Eof, which merely standing on a row does not; from there -5 covers -2 and sets Bof.
    EXPECT_EQ(table.MoveBy(1), 1);
    EXPECT_FALSE(table.Eof());
    EXPECT_EQ(table.MoveBy(10), 1);
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(table.FieldByName("_SYMBOLE").AsString(), "Li");
    EXPECT_EQ(table.MoveBy(-5), -2);
    EXPECT_TRUE(table.Bof());
    EXPECT_EQ(table.RecNo(), 1);
    table.Last();
    EXPECT_EQ(table.RecNo(), 3);
}

TEST_F(TextTableTest, HeaderOnlyFileOpensWithFieldsAndNoRows)
{
    WriteBytes(file, "a;b\r\n");
    table.Open();
    EXPECT_EQ(table.FieldCount(), 2);
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_TRUE(table.Eof());
    EXPECT_TRUE(table.Bof());
    // With no current row, reading a field gives null and raises no error.
    EXPECT_TRUE(table.FieldByName("a").IsNull());
    EXPECT_TRUE(table.FieldByName("b").IsNull());
}

TEST_F(TextTableTest, BadHeadersMakeTheOpenFailAndLeaveTheTableClosed)
{
    // The divider at the end of the first header opens a third, empty name. Names are compared
    // without regard to case, so b clashes with B, and the error gives the later spelling. An
    // empty file counts as having one empty name.
    const struct {
        std::string header;
        std::string message;
    } cases[] = {
        {"a;b;\r\n1;2;3\r\n", "Field name missing"},
        {"a;B;b\r\n1;2;3\r\n", "Duplicate field name 'b'"},
        {"", "Field name missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        WriteBytes(file, c.header);
        EXPECT_EQ(ErrorOf([&] { table.Open(); }), c.message);
        EXPECT_FALSE(table.Active());
        // A refused header must not leave the fields before the bad one behind. The same table
        // goes on to the next case, so it has to be clean enough to open again.
        EXPECT_EQ(table.FieldCount(), 0);
    }
}

TEST_F(TextTableTest, RecNoPositionsWithinTheRowsAndIgnoresOthers)
{
    table.Open();
    EXPECT_EQ(table.RecNo(), 1);
    table.SetRecNo(3);
    EXPECT_EQ(table.FieldByName("_SYMBOLE").AsString(), "Li");
    // One below the first row, one past the last, and a negative number: each is ignored without
    // an error and the cursor stays on row 3.
    for (int bad : {0, 4, -1}) {
        table.SetRecNo(bad);
        EXPECT_EQ(table.RecNo(), 3);
    }
    table.SetRecNo(2);
    EXPECT_EQ(table.FieldByName("_SYMBOLE").AsString(), "He");
}

TEST_F(TextTableTest, KeepDataDecidesWhetherAReopenReadsTheFile)
{
    table.SetKeepData(true);
    table.SetFileName(file); // the same name: KeepData stays
    EXPECT_TRUE(table.KeepData());
    table.SetKeepData(false);
    table.Open();
    table.Close();
    // Changes the file between close and open, so the field x can only come from reading it again.
    WriteBytes(file, "x\r\nnew\r\n");
    table.Open();
    EXPECT_EQ(table.FieldByName("x").AsString(), "new"); // KeepData false: read again
    table.Close();
    EXPECT_EQ(table.Grid().Count(), 0);
    EXPECT_TRUE(table.FldNames().empty());

    table.SetKeepData(true);
    table.Open(); // nothing held: reads no file, opens with no fields
    EXPECT_EQ(table.FieldCount(), 0);
    table.Close();

    table.SetKeepData(false);
    table.Open();
    table.SetKeepData(true);
    table.Close();
    // Without a file to read, the open can succeed only from the rows and names that KeepData held
    // on to at the close.
    std::filesystem::remove(file);
    table.Open(); // the rows and names kept at close, without the file
    EXPECT_EQ(table.FieldByName("x").AsString(), "new");
}

TEST_F(TextTableTest, FileNameRules)
{
    table.Open();
    EXPECT_EQ(ErrorOf([&] { table.SetFileName(file); }), "Can't change this property while table is active ");
    EXPECT_THROW(table.SetFileName("other"), ETxtTblError);
    EXPECT_EQ(table.FileName(), file);
    table.Close();
    table.SetKeepData(true);
    // An empty name leaves KeepData alone, so rows in memory can go on without a file. A different
    // file name resets it, because the next open must then read that file.
    table.SetFileName("");
    EXPECT_TRUE(table.KeepData());
    table.SetFileName("other.yop");
    EXPECT_FALSE(table.KeepData());
}

TEST_F(TextTableTest, LocateMatchesWholeOrPartialTextWithOrWithoutCase)
{
    table.Open();
    // The byte 0xC8 is È and 0xE8 is è in Windows text, so ignoring case has to reach beyond
    // ASCII. An empty key with the partial option finds nothing, although an empty text is part of
    // every cell.
    const struct {
        const char* key;
        TLocateOptions options;
        bool found;
        const char* symbol;
    } cases[] = {
        {"drog", loPartialKey, true, "H"},      {"DROG", loPartialKey | loCaseInsensitive, true, "H"},
        {"DROG", loPartialKey, false, nullptr}, {"drog", 0, false, nullptr},
        {"Hydrog\xE8ne", 0, true, "H"},         {"HYDROG\xC8NE", loCaseInsensitive, true, "H"},
        {"ithi", loPartialKey, true, "Li"},     {"", loPartialKey, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Starts each search on He. Finding H in row 1 from there shows that the search begins at
        // the top, and a failed search must leave He current.
        table.SetRecNo(2);
        EXPECT_EQ(table.Locate("_NOM", TVariant(c.key), c.options), c.found);
        EXPECT_EQ(table.FieldByName("_SYMBOLE").AsString(), c.found ? c.symbol : "He");
    }
    // Without the partial option an empty key finds the first empty cell.
    table.First();
    EXPECT_TRUE(table.Locate("_TF", TVariant(""), 0));
    EXPECT_EQ(table.FieldByName("_SYMBOLE").AsString(), "He");
    // The whole string is taken as one field name; a list parted by semicolons is not split.
    EXPECT_EQ(ErrorOf([&] { table.Locate("_NOM;_TF", TVariant("x"), 0); }), "T1: Field '_NOM;_TF' not found");
}

TEST_F(TextTableTest, LocateFiresNoScrollEvents)
{
    table.Open();
    int scrolls = 0;
    table.AfterScroll = [&](TDataSet&) { ++scrolls; };
    EXPECT_TRUE(table.Locate("_SYMBOLE", TVariant("Li"), 0));
    // The cursor has moved to row 3, but no handler is told.
    EXPECT_EQ(scrolls, 0);
}

TEST_F(TextTableTest, BookmarksFollowTheirRowsUntilTheRowIsGone)
{
    table.Open();
    table.SetRecNo(3);
    const TBookmark li = table.GetBookmark();
    ASSERT_EQ(li.size(), 4u);
    table.First();
    table.Insert();
    table.FieldByName("_SYMBOLE").SetAsString("X");
    table.Post();
    // The inserted row pushed Li from number 3 to 4. The bookmark holds the row's id and not its
    // position, so it still leads to Li.
    table.GotoBookmark(li);
    EXPECT_EQ(table.FieldByName("_SYMBOLE").AsString(), "Li");
    table.Delete();
    EXPECT_EQ(ErrorOf([&] { table.GotoBookmark(li); }), "Bookmark not found");
}

TEST_F(TextTableTest, AnUnreadableFileFailsTheOpenAndLeavesAStoredCopyUntouched)
{
    table.Open();
    std::stringstream stored;
    // Stored while open, so the stream holds both the rows and the wish to be open again, and
    // reading it later ends with an open.
    WriteComponent(stored, table, "T1");
    table.Close();
    const std::string bytes = stored.str();

    // A missing file, and a folder where the file should be.
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "folder" : "missing");
        // Takes away whatever stands there; in the second round nothing does, and remove_all
        // accepts that.
        std::filesystem::remove_all(file);
        if (folder) std::filesystem::create_directory(file);
        std::stringstream in(bytes);
        TTextTable copy("T1");
        // The open runs after all values are read. When it fails, the error reaches the caller,
        // but the names and rows that came with the stream stay in the copy.
        const std::string message = ErrorOf([&] { ReadComponent(in, copy); });
        EXPECT_NE(message.find("Cannot open file"), std::string::npos) << message;
        EXPECT_NE(message.find(file), std::string::npos) << message;
        EXPECT_FALSE(copy.Active());
        ASSERT_EQ(copy.FldNames().size(), 5u);
        EXPECT_EQ(copy.FldNames()[0].first, "_NO_AT");
        EXPECT_EQ(copy.Grid().RowCount(), 3);

        // The owner can then run on the copy.
        copy.SetKeepData(true);
        copy.Open();
        EXPECT_EQ(copy.RecordCount(), 3);
        EXPECT_EQ(copy.FieldByName("_NOM").AsString(), "Hydrog\xE8ne");
    }
}

TEST_F(TextTableTest, StreamingRestoresPropertiesAndDataAndOpensAfterwards)
{
    // Also proves that a value changed from outside travels with the stream, as the copy starts
    // without it.
    table.SetSepChar('\'');
    table.Open();
    std::stringstream stored;
    WriteComponent(stored, table, "T1");

    TTextTable copy("T1");
    int opensSeen = 0;
    copy.AfterOpen = [&](TDataSet& ds) {
        ++opensSeen;
        // Every stored value is in place when the open runs.
        EXPECT_EQ(static_cast<TTextTable&>(ds).DivChar(), ';');
    };
    ReadComponent(stored, copy);
    // Opening while values are still being read, and once more at the end, would count 2.
    EXPECT_EQ(opensSeen, 1);
    EXPECT_TRUE(copy.Active());
    EXPECT_EQ(copy.SepChar(), '\'');
    EXPECT_EQ(copy.FileName(), file);
    EXPECT_EQ(copy.RecordCount(), 3);

    // A closed table with KeepData false stores no data and is not opened.
    table.Close();
    std::stringstream closed;
    WriteComponent(closed, table, "T1");
    TTextTable empty("T1");
    ReadComponent(closed, empty);
    EXPECT_FALSE(empty.Active());
    EXPECT_EQ(empty.Grid().Count(), 0);
}

TEST_F(TextTableTest, SetRowsServesACopyOfAnotherTablesRows)
{
    table.Open();
    std::vector<std::string> names;
    for (const auto& n : table.FldNames()) names.push_back(n.first);

    TTextTable copy("T2");
    copy.SetDivChar(';');
    // Only names and cells are handed over; the widths come out of the open, which measures the
    // texts as it does for a file.
    copy.SetRows(names, table.Grid());
    // Without this the open would read a file instead of using the rows just set.
    copy.SetKeepData(true);
    copy.Open();
    // The same fields, widths and rows as the table that read the file.
    EXPECT_EQ(copy.FldNames(), table.FldNames());
    EXPECT_EQ(copy.RecordCount(), 3);
    copy.Last();
    EXPECT_EQ(copy.FieldByName("_NOM").AsString(), "Lithium");
    EXPECT_EQ(copy.FieldByName("_TF").AsString(), " ");

    // The copy has cells of its own: an edit reaches neither table's twin,
    // and the rows survive a close and reopen.
    copy.Edit();
    copy.FieldByName("_NOM").SetAsString("Lithion");
    copy.Post();
    table.Last();
    EXPECT_EQ(table.FieldByName("_NOM").AsString(), "Lithium");
    copy.Close();
    copy.Open();
    copy.Last();
    EXPECT_EQ(copy.FieldByName("_NOM").AsString(), "Lithion");

    // Not while open; a count of names that does not fit the cells fails the open.
    EXPECT_THROW(copy.SetRows(names, table.Grid()), ETxtTblError);
    copy.Close();
    // Two names for five columns. SetRows itself accepts them, and the mismatch comes up at the
    // open.
    copy.SetRows({"_NO_AT", "_SYMBOLE"}, table.Grid());
    EXPECT_THROW(copy.Open(), ETxtTblError);
    EXPECT_FALSE(copy.Active());
}

TEST_F(TextTableTest, StoredKeepDataWithAFileNameComesBackAsFalse)
{
    table.SetKeepData(true);
    std::stringstream stored;
    WriteComponent(stored, table, "T1");
    TTextTable copy("T1");
    ReadComponent(stored, copy);
    // The stored true does not survive when a file name comes with it, so the next open of the
    // copy reads the file.
    EXPECT_FALSE(copy.KeepData());
}

TEST_F(TextTableTest, RestoredCountsThatDisagreeWithTheCellsAreRefused)
{
    table.Open();
    table.SetKeepData(true);
    table.Close();
    // Three rows of cells with a count of 50. The open has to compare the two before it serves
    // rows, or the records from 4 on would have no cells.
    table.Grid().SetRowCount(50);
    EXPECT_THROW(table.Open(), ETxtTblError);
    EXPECT_FALSE(table.Active());
}

TEST_F(TextTableTest, DamagedStreamsRaiseFilerErrors)
{
    table.Open();
    std::stringstream stored;
    WriteComponent(stored, table, "T1");
    const std::string bytes = stored.str();
    // Nothing at all, a cut inside the first bytes, half the stream, and everything but the last
    // byte. Even that one missing byte must be noticed.
    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, bytes.size() / 2, bytes.size() - 1}) {
        std::stringstream damaged(bytes.substr(0, cut));
        TTextTable copy("T1");
        EXPECT_THROW(ReadComponent(damaged, copy), EFilerError) << cut;
    }
}

// Gives its text, then fails as a broken device would.
class FailingBuffer : public std::streambuf {
public:
    explicit FailingBuffer(std::string text) : text_(std::move(text))
    {
        // The reading pointers lead into text_, which is why the text is moved into the member
        // first. The buffer must stay where it is, since a copy would keep pointers into the old
        // object.
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    // Called once the text is used up. Most std::istream functions catch the exception and set
    // badbit, so a reader that only looks for the end of the text would take the half table for a
    // whole one.
    int_type underflow() override { throw std::runtime_error("device gone"); }

private:
    std::string text_;
};

TEST_F(TextTableTest, OpenFromAStreamReadsWhatTheSameFileGives)
{
    std::string longLine = "a;b\r\n" + std::string(5000, 'x') + ";y\r\n1;2\r\n";
    std::string big = "n;v\r\n";
    // Fills 3 MiB with rows such as 2;"qq;""", whose second cell reads qq;" once the quotes are
    // undone. The changing length moves the quotes and line ends to ever different places relative
    // to any block border.
    for (int i = 0; big.size() < (std::size_t{3} << 20); ++i)
        big += std::to_string(i) + ";\"" + std::string(i % 97, 'q') + ";\"\"\"\r\n";
    // The expected result is whatever the file gives, so both ways must agree on line ends,
    // quoting, overlong lines and Ctrl-Z. The literal is split after \x1a because the 7 would
    // otherwise count as part of the hex number.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"small", kSmall},
        {"header only", "a;b\r\n"},
        {"quoted cells", "a;b\r\n\"x;y\";\"say \"\"hi\"\"\"\r\n"},
        {"CR and LF line ends, Ctrl-Z", "a;b\r1;2\n3;4\r\n5;6\x1a"
                                        "7;8\r\n"},
        {"a line past the longest kept", longLine},
        {"over the read buffer", big},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(file, c.text);
        table.Open();
        std::istringstream in(c.text);
        TTextTable fromText("T2");
        fromText.SetDivChar(';');
        fromText.OpenFrom(in);
        EXPECT_TRUE(fromText.Active());
        EXPECT_EQ(fromText.FldNames(), table.FldNames());
        // The sizes are asserted first, since the loops below use one table's counts to index the
        // other's cells.
        ASSERT_EQ(fromText.Grid().RowCount(), table.Grid().RowCount());
        ASSERT_EQ(fromText.Grid().ColCount(), table.Grid().ColCount());
        for (int r = 0; r < table.Grid().RowCount(); ++r)
            for (int col = 0; col < table.Grid().ColCount(); ++col)
                ASSERT_EQ(fromText.Grid().Cell(col, r), table.Grid().Cell(col, r)) << r << "," << col;
        table.Close();
    }

    // The stream is read whatever file name the table has, and from where
    // it stands.
    std::istringstream rest("skipped\r\nz\r\n9\r\n");
    std::string skipped;
    // Stops behind the first line feed, so the table's text begins at z, which becomes the header.
    std::getline(rest, skipped);
    table.OpenFrom(rest);
    EXPECT_EQ(table.FieldCount(), 1);
    EXPECT_EQ(table.FieldByName("z").AsString(), "9");
}

TEST_F(TextTableTest, OpenFromAStreamThatFailsLeavesTheTableClosed)
{
    // A file that could not be opened, and a device that fails half-way.
    std::ifstream missing(dir.File("missing.yop"));
    FailingBuffer broken("_NO_AT;_SYMBOLE\r\n1;H\r\n2;");
    std::istream brokenIn(&broken);
    // The cast gives the list one element type, as the two pointers differ.
    for (std::istream* in : {static_cast<std::istream*>(&missing), &brokenIn}) {
        EXPECT_EQ(ErrorOf([&] { table.OpenFrom(*in); }), "T1: the table text cannot be read");
        EXPECT_FALSE(table.Active());
        EXPECT_EQ(table.FieldCount(), 0);
        // The broken device had already delivered a header and a whole row. None of it may remain.
        EXPECT_EQ(table.Grid().Count(), 0);
    }

    // What the file's reading refuses, the stream's refuses the same way.
    std::istringstream badHeader("a;B;b\r\n1;2;3\r\n");
    EXPECT_EQ(ErrorOf([&] { table.OpenFrom(badHeader); }), "Duplicate field name 'b'");
    EXPECT_FALSE(table.Active());

    // Not while open.
    table.Open();
    std::istringstream other("a\r\n1\r\n");
    EXPECT_EQ(ErrorOf([&] { table.OpenFrom(other); }), "T1: the table is open");
    // The refusal comes before anything is dropped: the open table keeps its rows.
    EXPECT_EQ(table.RecordCount(), 3);
}

// Counts how often the record set asks to bring the cursor back to a record
// by bookmark: a forward walk must not ask once per row.
class CountingTable : public TTextTable {
public:
    using TTextTable::TTextTable;
    int setToRecord = 0;

protected:
    void InternalSetToRecord(TRecordBuffer buffer) override
    {
        // Counts and then passes on, so the table behaves as usual.
        ++setToRecord;
        TTextTable::InternalSetToRecord(buffer);
    }
};

TEST(TextTableWalk, AForwardWalkVisitsEveryRowWithoutBookmarkLookups)
{
    TempDir dir;
    std::string text = "n;v\r\n";
    for (int i = 1; i <= 5000; ++i) text += std::to_string(i) + ";x\r\n";
    WriteBytes(dir.File("w.txt"), text);
    CountingTable t("W");
    t.SetDivChar(';');
    t.SetFileName(dir.File("w.txt"));
    t.Open();
    long long sum = 0;
    for (t.First(); !t.Eof(); t.Next()) sum += t.Fields(0).AsInteger();
    // The sum of 1 to 5000 is 12502500; a row skipped or visited twice would change it.
    EXPECT_EQ(sum, 5000LL * 5001 / 2);
    EXPECT_EQ(t.setToRecord, 0);
    // The last Next finds no further row: it sets Eof, which ends the loop, and leaves the cursor
    // on row 5000.
    EXPECT_EQ(t.RecNo(), 5000);
}

} // namespace

TEST_F(TextTableTest, LocatePostsAPendingEditBeforeItMoves)
{
    table.Open();
    table.Edit();
    table.FieldByName("_NOM").SetAsString("Hydrogen");
    // The move would otherwise lose the text still in the edit buffer. Locate posts it first, so
    // the table is browsing afterwards and row 1 holds the new name.
    EXPECT_TRUE(table.Locate("_SYMBOLE", TVariant("Li"), 0));
    EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(table.FieldByName("_SYMBOLE").AsString(), "Li");
    table.First();
    EXPECT_EQ(table.FieldByName("_NOM").AsString(), "Hydrogen");
}
