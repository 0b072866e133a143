// SPDX-License-Identifier: GPL-3.0-or-later
// The text table as a record set: editing with write-back, filters on an
// open table, events and data links.
#include "TextTableFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace {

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
    // The bookmark is the row's id as raw bytes; memcpy reads it without assuming that the storage
    // is aligned for an integer.
    std::memcpy(&id, bm.data(), 4);
    EXPECT_EQ(id, 1); // row count at open (0) + 1
}

TEST_F(TextTableTest, InsertPlacesTheRowBeforeTheCurrentOneAndAppendAtTheEnd)
{
    table.Open();
    table.SetRecNo(2);
    table.Insert();
    table.FieldByName("_SYMBOLE").SetAsString("X");
    table.Post();
    // Record numbers count from 1. The new row takes number 2, and the row that was current there
    // moves on to 3.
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
    table.SetKeepData(true); // keep nothing to read: the table is closed, names cleared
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
    // With the file gone, any write at close would create it again, so its absence afterwards
    // shows that a cancelled edit and a cancelled insertion leave nothing to write back.
    std::filesystem::remove(file);
    table.Close();
    EXPECT_FALSE(std::filesystem::exists(file)); // nothing was due
}

TEST_F(TextTableTest, DeleteMakesTheNextOrTheNewLastRowCurrent)
{
    table.Open();
    table.SetRecNo(2);
    // Of H, He and Li the middle row goes, and Li moves up into its place. Deleting Li then leaves
    // no next row, so the new last one, H, becomes current.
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
    // The pending row was never in the grid, so dropping it costs no stored row. Append had moved
    // to the end, which is why the last row is current afterwards.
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
    // InsertRecord places its row before the current one, so the cursor has to be on the first row
    // for "n" to come out on top.
    table.First();
    table.InsertRecord({TVariant("0"), TVariant("n")});
    EXPECT_EQ(Column("_SYMBOLE"), (std::vector<std::string>{"n", "H", "He", "Li", "Be"}));
}

TEST_F(TextTableTest, ChangedTableWithoutFileNameWritesNothing)
{
    table.Open();
    // Set while the table is open, so that the close keeps the rows. The empty file name below
    // does not reset it, and the next open therefore works from memory with no file to write to.
    table.SetKeepData(true);
    table.Close();
    table.SetFileName("");
    table.Open();
    table.Delete();
    table.Close();
    EXPECT_EQ(ReadBytes(file), kSmall);
    table.Open();
    EXPECT_EQ(table.RecordCount(), 2); // the change stays in memory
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
    // Puts a folder with something in it where the table's file was. A file cannot be moved over a
    // folder, so the write-back fails at the target and not at the cells.
    std::filesystem::create_directories(dir.File("t.yop/x"));
    EXPECT_THROW(table.Close(), EInOutError);
    EXPECT_EQ(table.Grid().RowCount(), 3);
}

TEST_F(TextTableTest, DestroyingAChangedTableWritesItBackWithoutThrowing)
{
    {
        // The inner block ends the table's life before the checks. No Close is called, so the
        // write-back has to come from the destructor.
        TTextTable t("T2");
        t.SetDivChar(';');
        t.SetFileName(file);
        t.Open();
        t.Delete();
    }
    // The header line is 34 characters and a line end, 36 in all. It must survive, while the first
    // data row, the one deleted, must be gone.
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
    } // the write-back fails: nothing escapes the destructor
    // Getting here is the check: an exception leaving a destructor normally ends the whole
    // program.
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

    // The new text is parsed before it replaces the old one, so after an error both the filter
    // text and the visible rows are those from before.
    EXPECT_THROW(table.SetFilterText("_ETAT_PHY = "), EDatabaseError);
    EXPECT_EQ(table.Filter(), "_ETAT_PHY = 'Gaz'");
    EXPECT_EQ(table.RecordCount(), 2);

    // NULL matches an empty cell only. The row Li holds a single blank in _TF, so it counts as
    // having a value.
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
    // The value does not change, yet the call still moves the cursor from Li back to He, the first
    // row that passes. Returning early on an equal value would break this.
    table.SetFiltered(true);
    EXPECT_EQ(table.FieldByName("_SYMBOLE").AsString(), "He");
}

TEST_F(TextTableTest, FailedFilterSetUpLeavesFilteredFalseOrFailsTheOpen)
{
    table.Open();
    // An empty text is accepted while the filter is off; the error comes when it is switched on.
    // Filtered must then stay false, with all three rows visible.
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
    table.SetFiltered(true); // closed: only stored
    EXPECT_EQ(ErrorOf([&] { table.Open(); }), "T1: Field '_MISSING' not found");
    EXPECT_FALSE(table.Active());
}

TEST_F(TextTableTest, EditsOnAFilteredTableKeepTheVisibleRowsAndWriteAllRows)
{
    table.Open();
    table.SetFilterText("_ETAT_PHY = 'Gaz'");
    table.SetFiltered(true);
    table.Delete(); // H
    EXPECT_EQ(Column("_SYMBOLE"), (std::vector<std::string>{"He"}));
    table.First();
    table.Insert(); // visible at the cursor, though it does not pass
    table.FieldByName("_SYMBOLE").SetAsString("Q");
    table.Post();
    // Goes behind all rows, not just the visible ones: the file at the end has R after Li, which
    // the filter hides. Both new rows stay visible although their _ETAT_PHY is empty.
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
    // A null field means that the record as a whole changed, which the log shows as "-".
    void RecordChanged(TField* f) override { log.push_back("record " + (f ? f->FieldName() : std::string("-"))); }
    void EditingChanged() override { log.push_back(Editing() ? "editing" : "browsing"); }
};

TEST_F(TextTableTest, DataLinksLearnOfEveryMoveAndChange)
{
    // The link is declared after the source and so is destroyed before it; it never points to a
    // source that is gone.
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
    // MoveBy gives "scrolled 2" with the distance, but First gives "changed". Edit gives "editing"
    // and "record -", the assignment "record _NOM", Cancel "browsing" and "changed", and Close
    // just "inactive".
    EXPECT_EQ(link.log, (std::vector<std::string>{"scrolled 2", "changed", "editing", "record -", "record _NOM",
                                                  "browsing", "changed", "inactive"}));
}

TEST_F(TextTableTest, EventsRunAroundTheirOperations)
{
    std::vector<std::string> log;
    // Builds a handler that adds its name to the log. The name is captured by value because the
    // parameter is gone once note returns; the log is captured by reference so that all handlers
    // share it.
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
    // Open fires no scroll events, and Next fires one pair. Append nests its own: BeforeInsert
    // comes first, the scroll pair encloses OnNewRecord and AfterInsert, and Post adds no
    // scrolling.
    EXPECT_EQ(log, (std::vector<std::string>{"BeforeOpen", "AfterOpen", "BeforeScroll", "AfterScroll", "BeforeInsert",
                                             "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforePost",
                                             "AfterPost", "BeforeClose", "AfterClose"}));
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
        // Throws before the inherited deletion runs, so a failed attempt changes no row and can be
        // repeated. Each failure uses up one of the count.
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
    EXPECT_THROW(t.Delete(), EDatabaseError); // no handler: fail
    EXPECT_EQ(t.RecordCount(), 3);

    int asked = 0;
    t.OnDeleteError = [&](TDataSet&, EDatabaseError& e, TDataAction& action) {
        ++asked;
        EXPECT_STREQ(e.what(), "locked");
        action = TDataAction::daRetry;
    };
    // The first attempt and the first retry fail and the second retry succeeds, so the handler is
    // asked twice and exactly one row goes.
    t.failures = 2;
    t.Delete();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(t.RecordCount(), 2);

    // Abort turns the database error into EAbort. The row stays, and the table is back in browse
    // state.
    t.OnDeleteError = [](TDataSet&, EDatabaseError&, TDataAction& action) { action = TDataAction::daAbort; };
    t.failures = 1;
    EXPECT_THROW(t.Delete(), EAbort);
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.State(), TDataSetState::dsBrowse);
}

TEST_F(TextTableTest, CalculatedFieldsAreFilledOnEveryFetch)
{
    // Fields added before the open replace the ones the file would give, so there are three and
    // not five; the columns left out simply have no field.
    table.AddField("_NO_AT", TFieldType::ftString);
    table.AddField("_SYMBOLE", TFieldType::ftString);
    TField& label = table.AddField("label", TFieldType::ftString, 20, TFieldKind::fkCalculated);
    table.OnCalcFields = [](TDataSet& ds) {
        ds.FieldByName("label").SetAsString(ds.FieldByName("_SYMBOLE").AsString() + "#" +
                                            ds.FieldByName("_NO_AT").AsString());
    };
    table.Open();
    EXPECT_EQ(table.FieldCount(), 3); // the table's own fields only
    EXPECT_EQ(label.AsString(), "H#1");
    table.Next();
    EXPECT_EQ(label.AsString(), "He#2");
    EXPECT_EQ(label.FieldNo(), -1);
    // The handler may set the field while a row is fetched; from outside, with the table browsing,
    // the assignment is refused. The field has no column in the file, hence the number -1 above.
    EXPECT_THROW(label.SetAsString("x"), EDatabaseError);
}

} // namespace
