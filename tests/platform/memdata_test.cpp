// SPDX-License-Identifier: GPL-3.0-or-later
// The in-memory record set, driven the way the chart windows fill their
// point sets: append a pending record, fill it, keep it only when complete.
#include "platform/MemData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Fills a small in-memory table of three fields and reads it back through field pointers that show
// the current record. The tests move the table between browsing and editing: Append, Insert or
// Edit opens a record, the fields are set, and Post keeps it or Cancel drops it. The cursor is
// shared state, and Labels() walks it to the end, so a test must move it again before reading a
// field. The later tests cover number ranges, null text and views that throw while being told of a
// move.
class MemDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lab = &points.AddField("lab", TFieldType::ftString, 5);
        x = &points.AddField("propX", TFieldType::ftFloat);
        row = &points.AddField("prop ligne", TFieldType::ftInteger);
        points.Open();
    }
    std::vector<std::string> Labels()
    {
        std::vector<std::string> out;
        for (points.First(); !points.Eof(); points.Next()) out.push_back(lab->AsString());
        return out;
    }

    TMemoryData points{"T2"};
    TField* lab = nullptr;
    TField* x = nullptr;
    TField* row = nullptr;
};

TEST_F(MemDataTest, KeepsOnlyCommittedRecordsAndDiscardsThePendingOne)
{
    // Decimal commas, and an empty text leaves the number null. H is posted; He has no value, so
    // its pending record stays open and Li overwrites it; Li is posted; Lr stays pending until
    // Delete. Two records remain.
    const struct {
        const char* symbol;
        const char* value;
        const char* line;
    } cells[] = {{"H", "1,01", "1"}, {"He", "", "1"}, {"Li", "-0,30", "2"}, {"Lr", "", "9"}};
    points.First();
    points.Append();
    for (const auto& c : cells) {
        lab->SetAsString(c.symbol);
        x->SetAsString(c.value);
        row->SetAsString(c.line);
        if (!x->IsNull() && !row->IsNull()) {
            points.Post();
            points.Next();
            points.Append();
        }
    }
    points.Delete(); // in the insert state: cancels the pending record
    EXPECT_EQ(points.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(points.RecordCount(), 2);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"H", "Li"}));
    // Labels() left the cursor past the end; Last puts it back on Li for the two reads.
    points.Last();
    EXPECT_DOUBLE_EQ(x->AsFloat(), -0.3);
    EXPECT_EQ(row->AsInteger(), 2);
}

TEST_F(MemDataTest, TypedFieldsHoldNullOrAValueAndRefuseOtherText)
{
    points.Append();
    EXPECT_TRUE(x->IsNull());
    EXPECT_TRUE(row->IsNull());
    x->SetAsString("0,00");
    EXPECT_FALSE(x->IsNull()); // zero is a value like any other
    EXPECT_DOUBLE_EQ(x->AsFloat(), 0.0);
    x->Clear();
    EXPECT_TRUE(x->IsNull());
    lab->SetAsString("Uuo123"); // longer than the field: cut
    EXPECT_EQ(lab->AsString(), "Uuo12");

    const struct {
        TField* field;
        const char* text;
        const char* message;
    } bad[] = {
        {nullptr, "Inconnue", "Invalid value for field 'propX'"},
        {nullptr, "1.5", "Invalid value for field 'propX'"},
        {nullptr, "8,5", "Invalid value for field 'prop ligne'"},
    };
    // Runs parallel to bad: entry i is the field that text i is written to, so both lists must
    // keep the same length and order.
    TField* targets[] = {x, x, row};
    for (std::size_t i = 0; i < std::size(bad); ++i) {
        try {
            targets[i]->SetAsString(bad[i].text);
            ADD_FAILURE() << bad[i].text;
        } catch (const EDatabaseError& e) {
            EXPECT_STREQ(e.what(), bad[i].message);
        }
    }
    points.Cancel();
    EXPECT_EQ(points.RecordCount(), 0);
}

TEST_F(MemDataTest, EditInsertDeleteAndBookmarks)
{
    for (const char* s : {"a", "b", "c"}) points.AppendRecord({TVariant(s), TVariant(1.5), TVariant(std::int32_t{3})});
    // Record numbers count from 1, so this is "b".
    points.SetRecNo(2);
    const TBookmark b = points.GetBookmark();
    points.Insert();
    lab->SetAsString("n");
    points.Post();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"a", "n", "b", "c"}));
    // The bookmark follows the record, not its number: "b" was second when it was taken and is
    // third now.
    points.GotoBookmark(b);
    EXPECT_EQ(lab->AsString(), "b");
    points.Edit();
    lab->SetAsString("B");
    points.Post();
    // In the browse state Delete removes the record itself, and the cursor lands on the one that
    // followed it.
    points.Delete();
    EXPECT_EQ(lab->AsString(), "c");
    EXPECT_THROW(points.GotoBookmark(b), EDatabaseError);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"a", "n", "c"}));
    points.EmptyTable();
    EXPECT_EQ(points.RecordCount(), 0);
    EXPECT_TRUE(points.Eof());
}

TEST_F(MemDataTest, SettingAFieldOutsideEditingIsRefused)
{
    points.AppendRecord({TVariant("a")});
    // AppendRecord has already posted, so no record is open for editing and the old text must
    // survive the refusal.
    EXPECT_THROW(lab->SetAsString("b"), EDatabaseError);
    EXPECT_EQ(lab->AsString(), "a");
}

} // namespace

TEST_F(MemDataTest, NumbersNoIntegerFieldHoldsAreRefusedNotTruncated)
{
    points.Append();
    // The lowest value is written as a subtraction because 2147483648 does not fit a 32-bit int
    // literal. One above the highest value is already refused.
    const struct {
        double value;
        bool accepted;
        std::int32_t stored;
    } cases[] = {
        {8.4, true, 8},
        {-2.5, true, -3}, // halves round away from zero
        {2147483647.0, true, 2147483647},
        {-2147483648.0, true, -2147483647 - 1},
        {2147483648.0, false, 0},
        {1e12, false, 0},
        {-1e12, false, 0},
        {std::nan(""), false, 0},
        {INFINITY, false, 0},
    };
    for (const auto& c : cases) {
        // Without this, a number stored by an earlier case would still be there after a refusal
        // and IsNull would fail.
        row->Clear();
        try {
            row->SetAsFloat(c.value);
            EXPECT_TRUE(c.accepted) << c.value;
            EXPECT_EQ(row->AsInteger(), c.stored) << c.value;
        } catch (const EDatabaseError& e) {
            EXPECT_FALSE(c.accepted) << c.value;
            EXPECT_STREQ(e.what(), "Invalid value for field 'prop ligne'");
            EXPECT_TRUE(row->IsNull());
        }
    }
    // Reading a double field as an integer: the same range rule.
    x->SetAsFloat(1e12);
    EXPECT_THROW(x->AsInteger(), EConvertError);
    x->SetAsFloat(-7.9);
    // Reading cuts toward zero; the rounding used when storing would give -8.
    EXPECT_EQ(x->AsInteger(), -7);
    points.Cancel();
}

TEST_F(MemDataTest, ANullTextPointerIsTheNullValue)
{
    points.Append();
    lab->SetAsString("H");
    lab->SetValue(TVariant(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(lab->IsNull());
    EXPECT_TRUE(TVariant(static_cast<const char*>(nullptr)).IsNull());
    points.Cancel();
}

namespace {
// A view that fails each time it hears of a change.
class FailingLink : public TDataLink {
public:
    int heard = 0;

protected:
    void RecordChanged(TField*) override
    {
        // Counted before the throw, so the count shows the call even though it fails. Each link
        // counts for itself: both throw "view failed 1" at first, and a second call would say 2.
        ++heard;
        throw EDatabaseError("view failed " + std::to_string(heard));
    }
};
} // namespace

TEST_F(MemDataTest, FailingViewsAreAllToldAndTheMoveFailsOnceWithTheFirstFailure)
{
    for (const char* l : {"H", "He", "Li"})
        points.AppendRecord({TVariant(l), TVariant(1.0), TVariant(std::int32_t{1})});
    TDataSource source(&points);
    FailingLink first, second;
    // Linked only after the records are in, so the appends do not reach the failing views.
    first.SetDataSource(&source);
    second.SetDataSource(&source);
    int shown = 0;
    SetApplicationExceptionHandler([&](const std::exception&) { ++shown; });
    try {
        points.First();
        ADD_FAILURE() << "the move did not fail";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "view failed 1");
    }
    // The handler holds a reference to the local shown, so it must be gone before the test
    // returns.
    SetApplicationExceptionHandler({});
    EXPECT_EQ(shown, 0); // the caller reports it, once
    EXPECT_EQ(first.heard, 1);
    EXPECT_EQ(second.heard, 1);      // the second view was told all the same
    EXPECT_EQ(lab->AsString(), "H"); // and the move itself was made
    first.SetDataSource(nullptr);
    second.SetDataSource(nullptr);
}
