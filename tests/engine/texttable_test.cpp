// SPDX-License-Identifier: GPL-3.0-or-later
// The text table as a record set: opening, reading, navigation, bookmarks,
// search, editing with write-back, filters, streaming and data links.
#include "TestFiles.h"
#include "engine/TxtTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace {

// Three elements, one empty cell and one cell holding a single blank.
const std::string kSmall =
    "_NO_AT;_SYMBOLE;_NOM;_ETAT_PHY;_TF\r\n"
    "1;H;Hydrog\xE8ne;Gaz;14,06\r\n"
    "2;He;H\xE9lium;Gaz;\r\n"
    "3;Li;Lithium;Solide; \r\n";

class TextTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        file = dir.File("t.yop");
        WriteBytes(file, kSmall);
        table.SetDivChar(';');
        table.SetFileName(file);
    }
    std::vector<std::string> Column(const std::string& field)
    {
        std::vector<std::string> out;
        for (table.First(); !table.Eof(); table.Next()) out.push_back(table.FieldByName(field).AsString());
        return out;
    }

    TempDir dir;
    std::string file;
    TTextTable table{"T1"};
};

TEST_F(TextTableTest, OpensWithFieldsSizedFromTheLongestTextAndRowsInFileOrder)
{
    table.Open();
    ASSERT_EQ(table.FieldCount(), 5);
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(table.Fields(0).FieldName(), "_NO_AT");
    EXPECT_EQ(table.Fields(0).Size(), 6 + 5);        // the name is the longest text
    EXPECT_EQ(table.FieldByName("_NOM").Size(), 9 + 5);  // "Hydrogène" is the longest
    EXPECT_EQ(table.Fields(2).FieldNo(), 3);
    EXPECT_EQ(Column("_SYMBOLE"), (std::vector<std::string>{"H", "He", "Li"}));
}

TEST_F(TextTableTest, FieldLookupIgnoresCaseAndNamesTheTableWhenItFails)
{
    table.Open();
    EXPECT_EQ(&table.FieldByName("_nom"), &table.Fields(2));
    EXPECT_EQ(ErrorOf([&] { table.FieldByName("_MASSE"); }), "T1: Field '_MASSE' not found");
}

TEST_F(TextTableTest, EmptyCellIsNullButABlankIsNot)
{
    table.Open();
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
    EXPECT_TRUE(table.FieldByName("a").IsNull());
    EXPECT_TRUE(table.FieldByName("b").IsNull());
}

TEST_F(TextTableTest, BadHeadersMakeTheOpenFailAndLeaveTheTableClosed)
{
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
        EXPECT_EQ(table.FieldCount(), 0);
    }
}

TEST_F(TextTableTest, RecNoPositionsWithinTheRowsAndIgnoresOthers)
{
    table.Open();
    EXPECT_EQ(table.RecNo(), 1);
    table.SetRecNo(3);
    EXPECT_EQ(table.FieldByName("_SYMBOLE").AsString(), "Li");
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
    table.SetFileName(file);  // the same name: KeepData stays
    EXPECT_TRUE(table.KeepData());
    table.SetKeepData(false);
    table.Open();
    table.Close();
    WriteBytes(file, "x\r\nnew\r\n");
    table.Open();
    EXPECT_EQ(table.FieldByName("x").AsString(), "new");  // KeepData false: read again
    table.Close();
    EXPECT_EQ(table.Grid().Count(), 0);
    EXPECT_TRUE(table.FldNames().empty());

    table.SetKeepData(true);
    table.Open();  // nothing held: reads no file, opens with no fields
    EXPECT_EQ(table.FieldCount(), 0);
    table.Close();

    table.SetKeepData(false);
    table.Open();
    table.SetKeepData(true);
    table.Close();
    std::filesystem::remove(file);
    table.Open();  // the rows and names kept at close, without the file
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
    table.SetFileName("");
    EXPECT_TRUE(table.KeepData());
    table.SetFileName("other.yop");
    EXPECT_FALSE(table.KeepData());
}

TEST_F(TextTableTest, LocateMatchesWholeOrPartialTextWithOrWithoutCase)
{
    table.Open();
    const struct {
        const char* key;
        TLocateOptions options;
        bool found;
        const char* symbol;
    } cases[] = {
        {"drog", loPartialKey, true, "H"},
        {"DROG", loPartialKey | loCaseInsensitive, true, "H"},
        {"DROG", loPartialKey, false, nullptr},
        {"drog", 0, false, nullptr},
        {"Hydrog\xE8ne", 0, true, "H"},
        {"HYDROG\xC8NE", loCaseInsensitive, true, "H"},
        {"ithi", loPartialKey, true, "Li"},
        {"", loPartialKey, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        table.SetRecNo(2);
        EXPECT_EQ(table.Locate("_NOM", TVariant(c.key), c.options), c.found);
        EXPECT_EQ(table.FieldByName("_SYMBOLE").AsString(), c.found ? c.symbol : "He");
    }
    // Without the partial option an empty key finds the first empty cell.
    table.First();
    EXPECT_TRUE(table.Locate("_TF", TVariant(""), 0));
    EXPECT_EQ(table.FieldByName("_SYMBOLE").AsString(), "He");
    EXPECT_EQ(ErrorOf([&] { table.Locate("_NOM;_TF", TVariant("x"), 0); }), "T1: Field '_NOM;_TF' not found");
}

TEST_F(TextTableTest, LocateFiresNoScrollEvents)
{
    table.Open();
    int scrolls = 0;
    table.AfterScroll = [&](TDataSet&) { ++scrolls; };
    EXPECT_TRUE(table.Locate("_SYMBOLE", TVariant("Li"), 0));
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
    table.GotoBookmark(li);
    EXPECT_EQ(table.FieldByName("_SYMBOLE").AsString(), "Li");
    table.Delete();
    EXPECT_EQ(ErrorOf([&] { table.GotoBookmark(li); }), "Bookmark not found");
}

TEST_F(TextTableTest, AnUnreadableFileFailsTheOpenAndLeavesAStoredCopyUntouched)
{
    table.Open();
    std::stringstream stored;
    WriteComponent(stored, table, "T1");
    table.Close();
    const std::string bytes = stored.str();

    // A missing file, and a folder where the file should be.
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "folder" : "missing");
        std::filesystem::remove_all(file);
        if (folder) std::filesystem::create_directory(file);
        std::stringstream in(bytes);
        TTextTable copy("T1");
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

TEST_F(TextTableTest, StoredKeepDataWithAFileNameComesBackAsFalse)
{
    table.SetKeepData(true);
    std::stringstream stored;
    WriteComponent(stored, table, "T1");
    TTextTable copy("T1");
    ReadComponent(stored, copy);
    EXPECT_FALSE(copy.KeepData());
}

TEST_F(TextTableTest, RestoredCountsThatDisagreeWithTheCellsAreRefused)
{
    table.Open();
    table.SetKeepData(true);
    table.Close();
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
    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, bytes.size() / 2, bytes.size() - 1}) {
        std::stringstream damaged(bytes.substr(0, cut));
        TTextTable copy("T1");
        EXPECT_THROW(ReadComponent(damaged, copy), EFilerError) << cut;
    }
}

// ---- editing and write-back

TEST_F(TextTableTest, InsertOnAnEmptyTableGivesOneCurrentRowWithTheNextRowId)
{
    WriteBytes(file, "a;b\r\n");
    table.Open();
    table.Insert();
    table.FieldByName("a").SetAsString("x");
    table.Post();
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.FieldByName("a").AsString(), "x");
    const TBookmark bm = table.GetBookmark();
    std::int32_t id = 0;
    std::memcpy(&id, bm.data(), 4);
    EXPECT_EQ(id, 1);  // row count at open (0) + 1
}

TEST_F(TextTableTest, InsertPlacesTheRowBeforeTheCurrentOneAndAppendAtTheEnd)
{
    table.Open();
    table.SetRecNo(2);
    table.Insert();
    table.FieldByName("_SYMBOLE").SetAsString("X");
    table.Post();
    EXPECT_EQ(table.RecNo(), 2);
    table.Append();
    table.FieldByName("_SYMBOLE").SetAsString("Y");
    table.Post();
    EXPECT_EQ(table.RecNo(), 5);
    EXPECT_EQ(Column("_SYMBOLE"), (std::vector<std::string>{"H", "X", "He", "Li", "Y"}));
    table.Close();
    EXPECT_EQ(ReadBytes(file),
              "_NO_AT;_SYMBOLE;_NOM;_ETAT_PHY;_TF\r\n"
              "1;H;Hydrog\xE8ne;Gaz;14,06\r\n;X;;;\r\n2;He;H\xE9lium;Gaz;\r\n3;Li;Lithium;Solide; \r\n;Y;;;\r\n");
}

TEST_F(TextTableTest, EditAndPostReplaceTheCellsAndAreWrittenBackOnce)
{
    table.Open();
    table.SetRecNo(2);
    table.Edit();
    table.FieldByName("_TF").SetAsString("0,95");
    table.Post();
    table.Close();
    EXPECT_NE(ReadBytes(file).find("2;He;H\xE9lium;Gaz;0,95\r\n"), std::string::npos);

    // Open, no change, close: the file is not written again.
    table.Open();
    table.Close();
    std::filesystem::remove(file);
    table.SetKeepData(true);  // keep nothing to read: the table is closed, names cleared
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(TextTableTest, CancelLeavesGridAndFileUntouched)
{
    table.Open();
    table.Edit();
    table.FieldByName("_NOM").SetAsString("changed");
    EXPECT_EQ(table.FieldByName("_NOM").AsString(), "changed");
    table.Cancel();
    EXPECT_EQ(table.FieldByName("_NOM").AsString(), "Hydrog\xE8ne");
    table.Insert();
    table.Cancel();
    EXPECT_EQ(table.RecordCount(), 3);
    std::filesystem::remove(file);
    table.Close();
    EXPECT_FALSE(std::filesystem::exists(file));  // nothing was due
}

TEST_F(TextTableTest, DeleteMakesTheNextOrTheNewLastRowCurrent)
{
    table.Open();
    table.SetRecNo(2);
    table.Delete();
    EXPECT_EQ(table.FieldByName("_SYMBOLE").AsString(), "Li");
    table.Delete();
    EXPECT_EQ(table.FieldByName("_SYMBOLE").AsString(), "H");
    table.Delete();
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_TRUE(table.Eof());
    EXPECT_THROW(table.Delete(), EDatabaseError);
    table.Close();
    EXPECT_EQ(ReadBytes(file), "_NO_AT;_SYMBOLE;_NOM;_ETAT_PHY;_TF\r\n");
}

TEST_F(TextTableTest, DeleteWhileInsertingCancelsTheInsertion)
{
    table.Open();
    table.Append();
    table.FieldByName("_SYMBOLE").SetAsString("Z");
    table.Delete();
    EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(table.FieldByName("_SYMBOLE").AsString(), "Li");
}

TEST_F(TextTableTest, InsertAndAppendRecordAddWholeRows)
{
    table.Open();
    table.AppendRecord({TVariant("4"), TVariant("Be")});
    EXPECT_EQ(table.RecNo(), 4);
    table.First();
    table.InsertRecord({TVariant("0"), TVariant("n")});
    EXPECT_EQ(Column("_SYMBOLE"), (std::vector<std::string>{"n", "H", "He", "Li", "Be"}));
}

TEST_F(TextTableTest, ChangedTableWithoutFileNameWritesNothing)
{
    table.Open();
    table.SetKeepData(true);
    table.Close();
    table.SetFileName("");
    table.Open();
    table.Delete();
    table.Close();
    EXPECT_EQ(ReadBytes(file), kSmall);
    table.Open();
    EXPECT_EQ(table.RecordCount(), 2);  // the change stays in memory
}

TEST_F(TextTableTest, FailedWriteBackIsReportedAndLosesNothing)
{
    // A cell no file of this format can carry: the write is refused before
    // the file is touched, the close reports it and the rows stay in memory.
    table.Open();
    table.Edit();
    table.FieldByName("_NOM").SetAsString("two\rlines");
    table.Post();
    EXPECT_THROW(table.Close(), EInOutError);
    EXPECT_FALSE(table.Active());
    EXPECT_EQ(ReadBytes(file), kSmall);
    EXPECT_EQ(table.Grid().RowCount(), 3);
    EXPECT_EQ(table.FldNames().size(), 5u);

    // A target that cannot be replaced (here a folder) fails the same way.
    table.SetKeepData(true);
    table.Open();
    table.Edit();
    table.FieldByName("_NOM").SetAsString("fine");
    table.Post();
    std::filesystem::remove(file);
    std::filesystem::create_directories(dir.File("t.yop/x"));
    EXPECT_THROW(table.Close(), EInOutError);
    EXPECT_EQ(table.Grid().RowCount(), 3);
}

TEST_F(TextTableTest, DestroyingAChangedTableWritesItBackWithoutThrowing)
{
    {
        TTextTable t("T2");
        t.SetDivChar(';');
        t.SetFileName(file);
        t.Open();
        t.Delete();
    }
    EXPECT_EQ(ReadBytes(file).substr(0, 36), "_NO_AT;_SYMBOLE;_NOM;_ETAT_PHY;_TF\r\n");
    EXPECT_EQ(ReadBytes(file).find("Hydrog"), std::string::npos);
    {
        TTextTable t("T3");
        t.SetDivChar(';');
        t.SetFileName(file);
        t.Open();
        t.Delete();
        std::filesystem::remove(file);
        std::filesystem::create_directories(dir.File("t.yop/x"));
    }  // the write-back fails: nothing escapes the destructor
    SUCCEED();
}

// ---- filters on an open table

TEST_F(TextTableTest, FilterShowsOnlyPassingRowsAndKeepsItsTextOnFailure)
{
    table.Open();
    table.SetFilterText("_ETAT_PHY = 'Gaz'");
    table.SetFiltered(true);
    EXPECT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(Column("_SYMBOLE"), (std::vector<std::string>{"H", "He"}));

    EXPECT_THROW(table.SetFilterText("_ETAT_PHY = "), EDatabaseError);
    EXPECT_EQ(table.Filter(), "_ETAT_PHY = 'Gaz'");
    EXPECT_EQ(table.RecordCount(), 2);

    table.SetFilterText("_TF = NULL");
    EXPECT_EQ(Column("_SYMBOLE"), (std::vector<std::string>{"He"}));
    table.SetFilterText("_TF <> NULL");
    EXPECT_EQ(Column("_SYMBOLE"), (std::vector<std::string>{"H", "Li"}));

    table.SetFiltered(false);
    EXPECT_EQ(table.RecordCount(), 3);
}

TEST_F(TextTableTest, SettingFilteredAgainStillGoesToTheFirstRow)
{
    table.Open();
    table.SetFilterText("_NO_AT > '1'");
    table.SetFiltered(true);
    table.Next();
    EXPECT_EQ(table.FieldByName("_SYMBOLE").AsString(), "Li");
    table.SetFiltered(true);
    EXPECT_EQ(table.FieldByName("_SYMBOLE").AsString(), "He");
}

TEST_F(TextTableTest, FailedFilterSetUpLeavesFilteredFalseOrFailsTheOpen)
{
    table.Open();
    table.SetFilterText("");
    try {
        table.SetFiltered(true);
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Expression expected but nothing found");
    }
    EXPECT_FALSE(table.Filtered());
    EXPECT_EQ(table.RecordCount(), 3);
    table.Close();

    table.SetFilterText("_MISSING = 'x'");
    table.SetFiltered(true);  // closed: only stored
    EXPECT_EQ(ErrorOf([&] { table.Open(); }), "T1: Field '_MISSING' not found");
    EXPECT_FALSE(table.Active());
}

TEST_F(TextTableTest, EditsOnAFilteredTableKeepTheVisibleRowsAndWriteAllRows)
{
    table.Open();
    table.SetFilterText("_ETAT_PHY = 'Gaz'");
    table.SetFiltered(true);
    table.Delete();  // H
    EXPECT_EQ(Column("_SYMBOLE"), (std::vector<std::string>{"He"}));
    table.First();
    table.Insert();  // visible at the cursor, though it does not pass
    table.FieldByName("_SYMBOLE").SetAsString("Q");
    table.Post();
    table.Append();
    table.FieldByName("_SYMBOLE").SetAsString("R");
    table.Post();
    EXPECT_EQ(Column("_SYMBOLE"), (std::vector<std::string>{"Q", "He", "R"}));
    table.Close();
    EXPECT_EQ(ReadBytes(file), "_NO_AT;_SYMBOLE;_NOM;_ETAT_PHY;_TF\r\n"
                               ";Q;;;\r\n2;He;H\xE9lium;Gaz;\r\n3;Li;Lithium;Solide; \r\n;R;;;\r\n");
}

// ---- events and data links

class RecordingLink : public TDataLink {
public:
    std::vector<std::string> log;

protected:
    void ActiveChanged() override { log.push_back(Active() ? "active" : "inactive"); }
    void DataSetChanged() override { log.push_back("changed"); }
    void DataSetScrolled(int d) override { log.push_back("scrolled " + std::to_string(d)); }
    void RecordChanged(TField* f) override { log.push_back("record " + (f ? f->FieldName() : std::string("-"))); }
    void EditingChanged() override { log.push_back(Editing() ? "editing" : "browsing"); }
};

TEST_F(TextTableTest, DataLinksLearnOfEveryMoveAndChange)
{
    TDataSource source(&table);
    RecordingLink link;
    link.SetDataSource(&source);
    table.Open();
    EXPECT_EQ(link.log, (std::vector<std::string>{"active", "changed"}));
    link.log.clear();
    table.MoveBy(2);
    table.First();
    table.Edit();
    table.FieldByName("_NOM").SetAsString("x");
    table.Cancel();
    table.Close();
    EXPECT_EQ(link.log, (std::vector<std::string>{"scrolled 2", "changed", "editing", "record -", "record _NOM",
                                                  "browsing", "changed", "inactive"}));
}

TEST_F(TextTableTest, EventsRunAroundTheirOperations)
{
    std::vector<std::string> log;
    auto note = [&](const char* what) { return [&log, what](TDataSet&) { log.push_back(what); }; };
    table.BeforeOpen = note("BeforeOpen");
    table.AfterOpen = note("AfterOpen");
    table.BeforeScroll = note("BeforeScroll");
    table.AfterScroll = note("AfterScroll");
    table.BeforeInsert = note("BeforeInsert");
    table.OnNewRecord = note("OnNewRecord");
    table.AfterInsert = note("AfterInsert");
    table.BeforePost = note("BeforePost");
    table.AfterPost = note("AfterPost");
    table.BeforeClose = note("BeforeClose");
    table.AfterClose = note("AfterClose");
    table.Open();
    table.Next();
    table.Append();
    table.Post();
    table.Close();
    EXPECT_EQ(log, (std::vector<std::string>{"BeforeOpen", "AfterOpen", "BeforeScroll", "AfterScroll",
                                             "BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert",
                                             "AfterScroll", "BeforePost", "AfterPost", "BeforeClose",
                                             "AfterClose"}));
}

// A table whose deletions fail a given number of times, as a locked
// resource would.
class FlakyTable : public TTextTable {
public:
    using TTextTable::TTextTable;
    int failures = 0;

protected:
    void InternalDelete() override
    {
        if (failures > 0) {
            --failures;
            throw EDatabaseError("locked");
        }
        TTextTable::InternalDelete();
    }
};

TEST_F(TextTableTest, ErrorEventsDecideBetweenFailAbortAndRetry)
{
    FlakyTable t("F");
    t.SetDivChar(';');
    t.SetFileName(file);
    t.SetKeepData(false);
    t.Open();
    t.failures = 1;
    EXPECT_THROW(t.Delete(), EDatabaseError);  // no handler: fail
    EXPECT_EQ(t.RecordCount(), 3);

    int asked = 0;
    t.OnDeleteError = [&](TDataSet&, EDatabaseError& e, TDataAction& action) {
        ++asked;
        EXPECT_STREQ(e.what(), "locked");
        action = TDataAction::daRetry;
    };
    t.failures = 2;
    t.Delete();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(t.RecordCount(), 2);

    t.OnDeleteError = [](TDataSet&, EDatabaseError&, TDataAction& action) { action = TDataAction::daAbort; };
    t.failures = 1;
    EXPECT_THROW(t.Delete(), EAbort);
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.State(), TDataSetState::dsBrowse);
}

TEST_F(TextTableTest, CalculatedFieldsAreFilledOnEveryFetch)
{
    table.AddField("_NO_AT", TFieldType::ftString);
    table.AddField("_SYMBOLE", TFieldType::ftString);
    TField& label = table.AddField("label", TFieldType::ftString, 20, TFieldKind::fkCalculated);
    table.OnCalcFields = [](TDataSet& ds) {
        ds.FieldByName("label").SetAsString(ds.FieldByName("_SYMBOLE").AsString() + "#" +
                                            ds.FieldByName("_NO_AT").AsString());
    };
    table.Open();
    EXPECT_EQ(table.FieldCount(), 3);  // the table's own fields only
    EXPECT_EQ(label.AsString(), "H#1");
    table.Next();
    EXPECT_EQ(label.AsString(), "He#2");
    EXPECT_EQ(label.FieldNo(), -1);
    EXPECT_THROW(label.SetAsString("x"), EDatabaseError);
}

}  // namespace

namespace {

// Counts how often the record set asks to bring the cursor back to a record
// by bookmark: a forward walk must not ask once per row.
class CountingTable : public TTextTable {
public:
    using TTextTable::TTextTable;
    int setToRecord = 0;

protected:
    void InternalSetToRecord(TRecordBuffer buffer) override
    {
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
    EXPECT_EQ(sum, 5000LL * 5001 / 2);
    EXPECT_EQ(t.setToRecord, 0);
    EXPECT_EQ(t.RecNo(), 5000);
}

}  // namespace

TEST_F(TextTableTest, LocatePostsAPendingEditBeforeItMoves)
{
    table.Open();
    table.Edit();
    table.FieldByName("_NOM").SetAsString("Hydrogen");
    EXPECT_TRUE(table.Locate("_SYMBOLE", TVariant("Li"), 0));
    EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(table.FieldByName("_SYMBOLE").AsString(), "Li");
    table.First();
    EXPECT_EQ(table.FieldByName("_NOM").AsString(), "Hydrogen");
}
