// SPDX-License-Identifier: GPL-3.0-or-later
// Filter expressions: tokens, grammar, validation against a table's fields,
// the row test, and texts built to exhaust the stack.
#include "TestFiles.h"
#include "engine/FkDBComm.h"
#include "engine/TxtTable.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The header's order fixes the column numbers that the tests use: 0 for _NO_AT, 1 for _SYMBOLE, 2
// for _NOM, 3 for _ETAT_PHY and 4 for _TF. A row given as five strings follows the same order, so
// a new column in front would shift them all.
const std::string kFile = "_NO_AT;_SYMBOLE;_NOM;_ETAT_PHY;_TF\r\n"
                          "1;H;Hydrog\xE8ne;Gaz;14,06\r\n";

class FilterParserTest : public ::testing::Test {
protected:
    // The file and its divider must be in place before Open, because the parser checks field names
    // against the fields of this open table.
    void SetUp() override
    {
        WriteBytes(dir.File("t.yop"), kFile);
        table.SetDivChar(';');
        table.SetFileName(dir.File("t.yop"));
        table.Open();
    }

    // Hides the free function of the same name from TestFiles.h. Only the constructor runs here,
    // so "no error" means that the text was parsed and validated, not that a row was tested. An
    // exception of another type gets a prefix, so that it can't match an expected message by
    // chance.
    std::string ErrorOf(const std::string& text)
    {
        try {
            TFakeExprParser parser(table, text, 0);
            return "no error";
        } catch (const EDatabaseError& e) {
            return e.what();
        } catch (const std::exception& e) {
            return std::string("other exception: ") + e.what();
        }
    }

    // Tests the filter against one row given as its five cells.
    bool Passes(const std::string& text, const std::vector<std::string>& row)
    {
        TFakeExprParser parser(table, text, 0);
        // The views point into `row`, which outlives the call. at() makes a column number outside
        // the given cells throw instead of reading past the vector.
        return parser.Evaluate([&](int column) { return std::string_view(row.at(static_cast<std::size_t>(column))); });
    }

    // Declared before the table and so destroyed after it: the folder is removed once the table is
    // gone.
    TempDir dir;
    TTextTable table{"T1"};
};

struct MessageCase {
    const char* text;
    const char* message;
};

TEST_F(FilterParserTest, ParseErrorsCarryTheirMessages)
{
    // The message names the token at which parsing stopped, or "nothing" at the end of the text. A
    // comparison can't be chained: in "_NOM = 'x' = 'y'" the expression is complete after 'x', so
    // the second '=' is left over, while inside parentheses the same situation reports the missing
    // ')'. In 'it''s the doubled quote stands for one quote, which leaves the string open at the
    // end.
    const MessageCase cases[] = {
        {"", "Expression expected but nothing found"},
        {"   ", "Expression expected but nothing found"},
        {"_NOM =", "Expression expected but nothing found"},
        {"_NOM = )", "Expression expected but ')' found"},
        {"_NOM = = 'x'", "Expression expected but '=' found"},
        {"_NOM = 'x' AND", "Expression expected but nothing found"},
        {"_NOM = 'x' AND AND _NOM = 'y'", "Expression expected but 'AND' found"},
        {"NOT NOT _NOM = 'x'", "Expression expected but 'NOT' found"},
        {"(_NOM = 'x'", "')' expected but nothing found"},
        {"(_NOM = 'x' 'y')", "')' expected but 'y' found"},
        {"(_NOM = 'x' <= 'y')", "')' expected but '<=' found"},
        {"_NOM = 'x' _SYMBOLE", "Filter expression incorrectly terminated"},
        {"_NOM = 'x')", "Filter expression incorrectly terminated"},
        {"_NOM = 'x' = 'y'", "Filter expression incorrectly terminated"},
        {"_NOM # 'x'", "Invalid filter expression character: '#'"},
        {"_TF > 1,5", "Invalid filter expression character: ','"},
        {"_NOM = 'abc", "Unterminated string constant"},
        {"_NOM = 'it''s", "Unterminated string constant"},
        {"[_NOM = 'x'", "Unterminated field name"},
        {"_NOM = \"x\"", "Invalid filter expression character: '\"'"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

TEST_F(FilterParserTest, ValidationErrorsCarryTheirMessages)
{
    // These texts are grammatical, but their operands don't fit. A lone field must be Boolean, and
    // a lone constant is no condition. With no field on either side of a comparison, the left side
    // is looked up as a field name: 'x' = 'y' looks for x, and a comparison in parentheses has no
    // name, hence the empty one in the message.
    const MessageCase cases[] = {
        {"_NOM", "Field '_NOM' is not of type Boolean"},
        {"[_NOM]", "Field '_NOM' is not of type Boolean"},
        {"_NOM = 'a' AND _SYMBOLE", "Field '_SYMBOLE' is not of type Boolean"},
        {"NOT _NOM", "Field '_NOM' is not of type Boolean"},
        {"'abc'", "Incorrectly formed filter expression"},
        {"True", "Incorrectly formed filter expression"},
        {"NOT 12", "Incorrectly formed filter expression"},
        {"_NOM = 'x' OR NULL", "Incorrectly formed filter expression"},
        {"_TF > NULL", "NULL only allowed with '=' and '<>'"},
        {"NULL <= _TF", "NULL only allowed with '=' and '<>'"},
        {"_MISSING = 'x'", "T1: Field '_MISSING' not found"},
        {"'x' = _MISSING", "T1: Field '_MISSING' not found"},
        {"_NOM = [_missing too]", "T1: Field '_missing too' not found"},
        {"'x' = 'y'", "T1: Field 'x' not found"},
        {"True = 'x'", "T1: Field 'True' not found"}, // a constant names itself as written
        {"(True) = 'x'", "T1: Field 'True' not found"},
        {"(_NOM = 'a') = 'b'", "T1: Field '' not found"},
        {"_MISSING > NULL", "T1: Field '_MISSING' not found"}, // the field is checked first
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

TEST_F(FilterParserTest, AcceptsKeywordsInAnyCaseBracketsAndControlCharactersAsBlanks)
{
    // The escapes \x01 and \x1F end where they should because '=' and the quote are not
    // hexadecimal digits. Only acceptance is checked here; what such filters select is covered by
    // the row tests.
    const char* valid[] = {
        "_ETAT_PHY = 'Gaz'",
        "_etat_phy = 'Gaz' or _NOM <> 'x' AnD NoT _TF = nUlL",
        "[_NOM] = 'H\xE9lium'",
        "_NOM\x01=\x1F'x'",
        "'x' < _NOM",
        "_NOM = _SYMBOLE",
        "_TF = TRUE OR _TF <> false",
        "_NO_AT >= -1.5e+3",
        "((_NOM = 'x'))",
    };
    for (const char* text : valid) EXPECT_EQ(ErrorOf(text), "no error") << text;
}

TEST_F(FilterParserTest, ValidationResolvesColumnsFromFieldNumbers)
{
    // The first comparison has its constant on the left, the second has a field on each side, so
    // both ways of filling in Column are covered.
    TFakeExprParser parser(table, "'x' < _NOM AND _SYMBOLE = _TF", 0);
    const TExprNode* root = parser.Root();
    // An ASSERT rather than an EXPECT, because the lines below follow the child pointers and would
    // be meaningless on a tree of another shape.
    ASSERT_EQ(root->Operator, TExprOperator::coAND);
    const TExprNode* left = root->Left;
    ASSERT_EQ(left->Left->Kind, TExprNodeKind::enField); // sides swapped, operator mirrored
    EXPECT_EQ(left->Operator, TExprOperator::coGT);
    // 'x' < _NOM has become _NOM > 'x', so the column, 2, is found on the left node.
    EXPECT_EQ(left->Left->Column, 2);
    // With a field on each side both nodes get a column of their own: _SYMBOLE is 1 and _TF is 4.
    EXPECT_EQ(root->Right->Left->Column, 1);
    EXPECT_EQ(root->Right->Right->Column, 4);
}

TEST_F(FilterParserTest, CalculatedFieldsCannotBeFiltered)
{
    // A second table is needed because its fields are declared by hand before Open, which is how a
    // calculated field comes to stand beside one bound to the file's _NOM column.
    TTextTable own{"T2"};
    own.SetDivChar(';');
    own.SetFileName(dir.File("t.yop"));
    own.AddField("_NOM", TFieldType::ftString, 20);
    own.AddField("Calc", TFieldType::ftString, 10, TFieldKind::fkCalculated);
    own.Open();
    EXPECT_NO_THROW(TFakeExprParser(own, "_NOM = 'x'", 0)) << "a data field that is bound";
    try {
        TFakeExprParser parser(own, "Calc = 'x'", 0);
        // Reached only if the constructor accepted the filter; without it a missing exception
        // would let the test pass.
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Field 'Calc' cannot be used in a filter expression");
    }
}

struct RowCase {
    const char* text;
    std::vector<std::string> row;
    bool passes;
};

TEST_F(FilterParserTest, RowTestComparesTextsByUnsignedCodesWithCaseCounting)
{
    // The cells of the file's only row, except that _TF is empty instead of 14,06, so that the
    // NULL cases have an empty cell to find.
    const std::vector<std::string> h = {"1", "H", "Hydrog\xE8ne", "Gaz", ""};
    // Texts are decided by the first differing character, then by length: "10" is below "5"
    // because '1' sorts before '5', while "50" is above it as the longer text with the same start.
    // True and False turn the comparison numeric, with the values 1 and 0: "0,5" is greater than
    // False, "-3" is less than True, and "1,0" is not equal to False.
    const RowCase cases[] = {
        {"_ETAT_PHY = 'Gaz'", h, true},
        {"_ETAT_PHY = 'gaz'", h, false},
        {"_ETAT_PHY <> 'gaz'", h, true},
        {"_NOM > 'Hydrogz'", h, true}, // 0xE8 sorts after 'z'
        {"_NOM < 'Hydrog'", h, false}, // the longer text is the greater
        {"_NOM > 'Hydrog'", h, true},
        {"_NOM >= 'Hydrog\xE8ne'", h, true},
        {"_NOM <= 'Hydrog\xE8ne'", h, true},
        {"'Hydrog' < _NOM", h, true}, // swapped sides mean the same
        {"'Hydrog' > _NOM", h, false},
        {"_NO_AT > 5", {"6", "", "", "", ""}, true},
        {"_NO_AT > 5", {"50", "", "", "", ""}, true},
        {"_NO_AT > 5", {"10", "", "", "", ""}, false}, // numbers compare as texts
        {"_NOM = 'x*'", {"", "", "xyz", "", ""}, false},
        {"_NOM = 'x*'", {"", "", "x*", "", ""}, true},
        {"_NOM = _SYMBOLE", {"", "ab", "ab", "", ""}, true},
        {"_TF = NULL", h, true},
        {"_TF <> NULL", h, false},
        {"_TF = NULL", {"", "", "", "", " "}, false},
        {"_TF <> NULL", {"", "", "", "", " "}, true},
        {"NOT _ETAT_PHY = 'Gaz'", h, false},
        {"_ETAT_PHY = 'Gaz' AND _SYMBOLE = 'He'", h, false},
        {"_ETAT_PHY = 'Liquide' OR _SYMBOLE = 'H'", h, true},
        {"_NOM = 'a' OR _NOM = 'b' AND _NOM = 'c'", {"", "", "a", "", ""}, true}, // AND binds tighter
        {"(_NOM = 'a' OR _NOM = 'b') AND _NOM = 'c'", {"", "", "a", "", ""}, false},
        {"_TF = True", {"", "", "", "", "1"}, true},
        {"_TF > False", {"", "", "", "", "0,5"}, true},
        {"_TF < True", {"", "", "", "", "-3"}, true},
        {"_TF = False", {"", "", "", "", "1,0"}, false},
        {"_NOM = 'long string literal'", {"", "", std::string(300, 'q'), "", ""}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Passes(c.text, c.row), c.passes) << c.text;
}

TEST_F(FilterParserTest, StringLiteralsKeepTheirFirst256CharactersAndUndoubleQuotes)
{
    // 300 characters are cut to 256, so a cell of exactly 256 equals the literal. If the literal
    // kept its full length, it would be the greater text and the test for equality would fail.
    const std::string literal(300, 'k');
    EXPECT_TRUE(Passes("_NOM = '" + literal + "'", {"", "", std::string(256, 'k'), "", ""}));
    EXPECT_TRUE(Passes("_NOM = 'it''s'", {"", "", "it's", "", ""}));
}

TEST_F(FilterParserTest, NumberComparedWithTextThatIsNoNumberRaisesConvertError)
{
    try {
        // True asks for a number, so the cell has to be converted, and "abc" can't be. The result
        // is of no interest, only the exception.
        Passes("_TF = True", {"", "", "", "", "abc"});
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
    }
    // An empty cell is no number either: it raises instead of counting as zero.
    EXPECT_THROW(Passes("_TF = True", {"", "", "", "", ""}), EConvertError);
    // AND and OR stop at a left side that decides, so the right side's error
    // does not arise.
    EXPECT_FALSE(Passes("_NOM = 'x' AND _TF = True", {"", "", "y", "", "abc"}));
    EXPECT_TRUE(Passes("_NOM = 'y' OR _TF = True", {"", "", "y", "", "abc"}));
    // Here the left side is true, which doesn't decide an AND, so the right side is tested and its
    // error arises.
    EXPECT_THROW(Passes("_NOM = 'y' AND _TF = True", {"", "", "y", "", "abc"}), EConvertError);
}

TEST_F(FilterParserTest, ExpressionOnTheRightOfAComparisonFailsTheRowTest)
{
    // The parentheses are needed to get this far: without them the second '=' would be left over
    // and the parser would refuse the text. With them the right side is itself a comparison, which
    // has no cell text to compare _NOM with.
    EXPECT_THROW(Passes("_NOM = (_SYMBOLE = 'H')", {"", "H", "x", "", ""}), EVariantError);
}

TEST_F(FilterParserTest, FilterOptionsAreKeptButNotApplied)
{
    // The literal and the cell differ only in letter case. If foCaseInsensitive were applied, the
    // row would pass, so the false result shows that case still counts.
    TFakeExprParser parser(table, "_ETAT_PHY = 'gaz'", foCaseInsensitive | foNoPartialCompare);
    const std::vector<std::string> row = {"", "", "", "Gaz", ""};
    EXPECT_FALSE(parser.Evaluate([&](int c) { return std::string_view(row[static_cast<std::size_t>(c)]); }));
}

// NULL on either side of = or <> tests whether the cell is empty, alone or
// beside an ordinary comparison; a blank is not empty.
TEST_F(FilterParserTest, NullOnEitherSideTestsWhetherTheCellIsEmpty)
{
    // The four rows pair an empty, blank or filled _TF with a _NOM below or above 'ab': "aa" is
    // below it, "zz" above. Each side of the OR and AND cases can so be made true or false by
    // choosing a row.
    const std::vector<std::string> emptyTf = {"", "", "zz", "", ""};
    const std::vector<std::string> blankTf = {"", "", "zz", "", " "};
    const std::vector<std::string> smallNom = {"", "", "aa", "", "3"};
    const std::vector<std::string> neither = {"", "", "zz", "", "3"};
    // In "NULL = _TF OR _NOM < 'ab'" the row emptyTf passes by its left side and smallNom by its
    // right. blankTf fails both, since " " is not empty and "zz" is not below 'ab'.
    const RowCase cases[] = {
        {"NULL = _TF", emptyTf, true},
        {"NULL = _TF", blankTf, false},
        {"NULL <> _TF", emptyTf, false},
        {"NULL <> _TF", neither, true},
        {"NULL = _TF OR _NOM < 'ab'", emptyTf, true},
        {"NULL = _TF OR _NOM < 'ab'", smallNom, true},
        {"NULL = _TF OR _NOM < 'ab'", neither, false},
        {"NULL = _TF OR _NOM < 'ab'", blankTf, false},
        {"_TF <> NULL AND 'ab' > _NOM", smallNom, true},
        {"_TF <> NULL AND 'ab' > _NOM", emptyTf, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Passes(c.text, c.row), c.passes) << c.text;
}

TEST_F(FilterParserTest, DeepNestingEndsInDatabaseErrorNotStackOverflow)
{
    const std::string term = "_NOM = 'x'";
    EXPECT_NE(ErrorOf(std::string(100000, '(') + term + std::string(100000, ')')).find("nested too deeply"),
              std::string::npos);
    // No ')' follows at all, yet the depth is what gets reported: the limit has to act while
    // descending, before a missing parenthesis can be noticed.
    EXPECT_NE(ErrorOf(std::string(100000, '(')).find("nested too deeply"), std::string::npos);
    std::string nots;
    // The grammar refuses NOT directly after NOT, so each one needs its own parenthesis to nest.
    for (int i = 0; i < 100000; ++i) nots += "NOT (";
    EXPECT_NE(ErrorOf(nots + term + std::string(100000, ')')).find("nested too deeply"), std::string::npos);
    // The limit and its message agree: 1000 levels of parentheses are
    // accepted, 1001 are not.
    EXPECT_EQ(ErrorOf(std::string(1000, '(') + term + std::string(1000, ')')), "no error");
    EXPECT_EQ(ErrorOf(std::string(1001, '(') + term + std::string(1001, ')')),
              "Filter expression nested too deeply (more than 1000 levels of parentheses)");
}

TEST_F(FilterParserTest, LongChainsAreParsedValidatedAndTestedWithoutRecursion)
{
    // Each chain is flat, without parentheses, so the nesting limit doesn't apply to its 100001
    // terms. The tree may still be that deep on one side, which would exhaust the stack if a step
    // recursed once for each term.
    std::string ands = "_NOM = 'x'", ors = "_NOM = 'a'", nots = "NOT _NOM = 'a'";
    for (int i = 0; i < 100000; ++i) {
        ands += " AND _NOM = 'x'";
        ors += " OR _NOM = 'a'";
        nots += " AND NOT _NOM = 'a'";
    }
    // The only term that is true for the row's "x" stands last, so no earlier term can end the
    // test and the whole chain is walked.
    ors += " OR _NOM = 'x'";
    const std::vector<std::string> row = {"", "", "x", "", ""};
    EXPECT_TRUE(Passes(ands, row));
    // The counterpart for AND: all terms before the last are true, and only the last one decides.
    EXPECT_FALSE(Passes(ands + " AND _NOM = 'y'", row));
    EXPECT_TRUE(Passes(ors, row));
    EXPECT_TRUE(Passes(nots, row));
    // The faulty term comes at the very end, which shows that validation reaches it through the
    // whole chain.
    EXPECT_EQ(ErrorOf(ands + " AND _NOM"), "Field '_NOM' is not of type Boolean");
}

// The two extra options: numbers compared as numbers (decimal comma in the
// cells, comma or point in the constant), cells without a number passing
// no such comparison, and '*text*' as "contains", letter case ignored.
// Without the options the same texts compare as texts.
TEST_F(FilterParserTest, ExtraOptionsCompareNumbersAndFindContainedText)
{
    struct Case {
        const char* text;
        const char* cell; // _NOM, column 2
        TFilterOptions options;
        bool passes;
    };
    const TFilterOptions num = foNumericCompare, has = foContainsPattern;
    // 302,92 is below 1500 as a number but above it as text, so the same filter gives opposite
    // results with and without the option. The last case sets both options: '*15*' is no number,
    // so it works as a pattern and is found in the text "1500,00".
    const Case cases[] = {
        {"_NOM > '1500'", "1810,00", num, true},
        {"_NOM > '1500'", "302,92", num, false}, // as texts '3' > '1'
        {"_NOM > '1500'", "302,92", 0, true},
        {"_NOM >= '1810,00'", "1810,00", num, true},
        {"_NOM = '1810'", "1810,00", num, true},
        {"_NOM < '1500.5'", "1500,49", num, true}, // a point in the constant
        {"'1500' < _NOM", "1810,00", num, true},   // constant on the left
        {"_NOM < '0'", "-241,00", num, true},
        {"_NOM < '1500'", "", num, false}, // empty: never
        {"_NOM <> '1500'", "", num, false},
        {"_NOM < '1500'", "Inconnue", num, false},
        {"_NOM = 'Gaz'", "Gaz", num, true}, // no number: text compare
        {"_NOM = '*MAGN*'", "ductile, ferromagn\xE9tique", has, true},
        {"_NOM = '*\xC9TIQUE*'", "ferromagn\xE9tique", has, true}, // accented capitals
        {"_NOM <> '*magn*'", "ductile", has, true},
        {"_NOM = '*magn*'", "ductile, ferromagn\xE9tique", 0, false},
        {"_NOM = '*15*'", "1500,00", num | has, true},
    };
    for (const Case& c : cases) {
        // The options are handed to the constructor, so each case needs a parser of its own.
        TFakeExprParser parser(table, c.text, c.options);
        const std::vector<std::string> row = {"", "", c.cell, "", ""};
        EXPECT_EQ(
            parser.Evaluate([&](int column) { return std::string_view(row.at(static_cast<std::size_t>(column))); }),
            c.passes)
            << c.text << " on '" << c.cell << "', options " << c.options;
    }
}

} // namespace
