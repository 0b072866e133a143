// SPDX-License-Identifier: GPL-3.0-or-later
// Guards the shipped element data file data/prop.yop against the catalogue
// of its columns: the 55 columns, the form, range and number of empty cells
// of every column, the four reference rows, the layout of the periodic table
// and the raw bytes (Windows-1252, CR LF). Where a corrected value no longer
// fits a catalogue rule, the departure is listed in kDepartures below (and in
// data/README.md) and nowhere else. The last tests run the record-set cases
// that need the real data.
#include "PropData.h"

#include <map>
#include <regex>

namespace {

using namespace propdata;

// How the cells of a column are written.
enum class Kind {
    Int,      // integer from lo to hi, both present
    Dec,      // decimal comma, two decimals; smallest lo, largest hi
    Text,     // free text
    OxList,   // ascending signed oxidation states
    OxSingle, // "0" or one signed state from lo to hi
    Year,     // discovery year
    Config    // electron configuration
};

// The limits stay in the file's own spelling because the range test compares them as text for Dec
// and Int. OxSingle converts them to integers, and the free text, list and configuration rows
// leave them blank.
struct Column {
    const char* name;
    Kind kind;
    const char* lo;
    const char* hi;
    // Counted over all 103 rows, so 0 means that no cell of the column may be empty. A value added
    // to or removed from the data file changes this number.
    int empty;
};

// The 55 columns in file order, with their value ranges and empty counts.
const Column kColumns[] = {
    {"_NO_AT", Kind::Int, "1", "103", 0},
    {"_SYMBOLE", Kind::Text, "", "", 0},
    {"_NOM", Kind::Text, "", "", 0},
    {"_M__AT", Kind::Dec, "1,01", "260,10", 0},
    {"_M__VOL", Kind::Dec, "0,08", "22,65", 9},
    {"_ETAT_PHY", Kind::Text, "", "", 0},
    {"_TF", Kind::Dec, "14,06", "3820,00", 5},
    {"_TEB", Kind::Dec, "4,20", "5930,00", 14},
    {"_0COND_ELE", Kind::Dec, "0,00", "63,05", 16},
    {"_1COND_THE", Kind::Dec, "0,00", "429,00", 14},
    {"_2H_AT", Kind::Dec, "0,00", "849,00", 11},
    {"_3H_FUS", Kind::Dec, "0,12", "39,60", 15},
    {"_4H_VAP", Kind::Dec, "0,10", "824,00", 20},
    {"_5AB_COSM", Kind::Dec, "-2,00", "10,40", 20},
    {"_6AB_TER", Kind::Dec, "-19,30", "5,70", 14},
    {"_7DECOUVER", Kind::Year, "1250", "1961", 0},
    {"_8SOURCE", Kind::Text, "", "", 0},
    {"_9STRUCTUR", Kind::Text, "", "", 0},
    {"_0DURET_", Kind::Dec, "0,20", "9,50", 66},
    {"_1COULEUR", Kind::Text, "", "", 0},
    {"_2CARACT", Kind::Text, "", "", 0},
    {"_3APPL", Kind::Text, "", "", 0},
    {"_4TOXICIT_", Kind::Text, "", "", 0},
    {"_5CANCER", Kind::Text, "", "", 0},
    {"_6R__AIR", Kind::Text, "", "", 0},
    {"_7R__EAU", Kind::Text, "", "", 0},
    {"_81R__HCL", Kind::Text, "", "", 0},
    {"_9R__HNO3", Kind::Text, "", "", 0},
    {"_0R__NAOH", Kind::Text, "", "", 0},
    {"_1ISOTOPES", Kind::Int, "0", "10", 0},
    {"_2CONFIG__", Kind::Config, "", "", 0},
    {"_3EN", Kind::Dec, "0,90", "4,10", 15},
    {"_4AE", Kind::Dec, "-241,00", "349,00", 5},
    {"_5POLARIS", Kind::Dec, "0,20", "59,60", 1},
    {"_6VOL_AT", Kind::Dec, "4,60", "70,00", 9},
    {"_7R_AT", Kind::Dec, "37,30", "270,00", 9},
    {"_8E_1ERE_I", Kind::Dec, "375,70", "2372,30", 1},
    {"_9E_2EME_I", Kind::Dec, "965,20", "7394,40", 23},
    {"_0E_3EME_I", Kind::Dec, "1850,00", "14848,30", 30},
    {"_1RI_1_", Kind::Dec, "133,00", "220,00", 99},
    {"_2RI_1_", Kind::Dec, "76,00", "180,00", 92},
    {"_4RI_2_", Kind::Dec, "45,00", "148,00", 75},
    {"_3RI_2_", Kind::Dec, "140,00", "221,00", 99},
    {"_5RI_3_", Kind::Dec, "16,00", "112,00", 52},
    {"_6NO_TOTAL", Kind::OxList, "", "", 0},
    {"_7NO_COURA", Kind::OxList, "", "", 0},
    {"_8NO_MAXC", Kind::OxSingle, "0", "7", 0},
    {"_9NO_MINC", Kind::OxSingle, "-4", "0", 0},
    {"_0NO_MAX", Kind::OxSingle, "0", "8", 0},
    {"_1NO_MIN", Kind::OxSingle, "-4", "0", 0},
    {"_2DERIV__C", Kind::Text, "", "", 0},
    {"_3D_RIV__H", Kind::Text, "", "", 0},
    {"_4D_RIV__O", Kind::Text, "", "", 0},
    {"LIGNE", Kind::Int, "1", "9", 0},
    {"COLONNE", Kind::Int, "1", "18", 0},
};

// The four reference rows, cell for cell ("" = empty cell).
struct RefRow {
    // The column name links a row to the data file and to kDepartures. The four texts after it
    // belong to atomic numbers 1, 26, 80 and 103.
    const char* field;
    const char* h;
    const char* fe;
    const char* hg;
    const char* lr;
};

// Some literals are split after a \xE9 because a hex escape takes in all hex digits that follow
// it. In "r\xE9" "action" the letter a would otherwise become part of the escape, as would the d
// of "drique". Letters such as m or l end the escape by themselves.
const RefRow kReference[] = {
    {"_NO_AT", "1", "26", "80", "103"},
    {"_SYMBOLE", "H", "Fe", "Hg", "Lr"},
    {"_NOM", "Hydrog\xE8ne", "Fer", "Mercure", "Lawrencium"},
    {"_M__AT", "1,01", "55,85", "200,59", "260,10"},
    {"_M__VOL", "0,08", "7,87", "13,53", ""},
    {"_ETAT_PHY", "Gaz", "Solide", "Liquide", "Inconnue"},
    {"_TF", "14,06", "1810,00", "234,33", ""},
    {"_TEB", "20,40", "3020,00", "630,00", ""},
    {"_0COND_ELE", "", "10,30", "1,02", ""},
    {"_1COND_THE", "0,18", "72,80", "8,30", ""},
    {"_2H_AT", "218,00", "418,00", "61,00", ""},
    {"_3H_FUS", "0,12", "14,90", "2,30", ""},
    {"_4H_VAP", "0,90", "351,00", "59,00", ""},
    {"_5AB_COSM", "10,40", "6,00", "-0,30", ""},
    {"_6AB_TER", "3,10", "4,80", "-1,10", ""},
    {"_7DECOUVER", "1766", "-2500", "-1500", "1961"},
    {"_8SOURCE", "eau, gaz naturel, gaz de craquage", "H\xE9matite Fe2O3, Magn\xE9tite Fe3O4", "Cinnabre HgS",
     "\xA0r\xE9"
     "action nucl\xE9"
     "aire"},
    {"_9STRUCTUR", "T\xE9tragonal H2", "Cubique centr\xE9",
     "Rhombo\xE9"
     "drique",
     "Inconnue"},
    {"_0DURET_", "", "4,50", "", ""},
    {"_1COULEUR", "incolore", "gris", "blanc argent\xE9", "Inconnue"},
    {"_2CARACT", "diatomique, diamagn\xE9tique, bio\xE9l\xE9ment", "ductile, ferromagn\xE9tique, bio\xE9l\xE9ment",
     "diamagn\xE9tique", "radioactif"},
    {"_3APPL", "carburant, ammoniac, hydrog\xE9nation, soudure", "m\xE9tal de base, fer doux, fontes, aciers",
     "amalgames, \xE9lectrodes liquides,ampoules \xE9lec.", "source de radiations"},
    {"_4TOXICIT_", "Inconnue", "non", "t\xE9ratog\xE8ne", "Inconnue"},
    {"_5CANCER", "Inconnue", "Inconnue", "non", "Inconnue"},
    {"_6R__AIR", "viol. -> H2O", "douce -> Fe3O4", "aucune", "Inconnue"},
    {"_7R__EAU", "aucune", "aucune", "aucune", "Inconnue"},
    {"_81R__HCL", "aucune", "douce -> H2, FeCl2", "aucune", "Inconnue"},
    {"_9R__HNO3", "aucune", "passivation", "douce -> NOx, Hg(NO3)2", "Inconnue"},
    {"_0R__NAOH", "aucune", "Inconnue", "aucune", "Inconnue"},
    {"_1ISOTOPES", "3", "4", "7", "0"},
    {"_2CONFIG__", "1s1", "[Ar] 3d6 4s2", "[Xe] 4f14 5d10 6s2", "[Rn] 5f14 6d1 7s2"},
    {"_3EN", "2,20", "1,60", "1,40", ""},
    {"_4AE", "72,80", "14,60", "", "28,90"},
    {"_5POLARIS", "0,70", "8,40", "5,40", ""},
    {"_6VOL_AT", "14,40", "7,10", "14,80", ""},
    {"_7R_AT", "37,30", "124,10", "150,30", ""},
    {"_8E_1ERE_I", "1312,00", "759,30", "1007,00", ""},
    {"_9E_2EME_I", "", "1561,10", "1810,00", ""},
    {"_0E_3EME_I", "", "2957,30", "3300,00", ""},
    {"_1RI_1_", "", "", "", ""},
    {"_2RI_1_", "", "", "119,00", ""},
    {"_4RI_2_", "", "78,00", "102,00", ""},
    {"_3RI_2_", "", "", "", ""},
    {"_5RI_3_", "", "65,00", "", ""},
    {"_6NO_TOTAL", "-1 0 +1", "-2 -1 0 +1 +2 +3 +4 +5 +6", "0 +1 +2", "0 +3"},
    {"_7NO_COURA", "-1 0 +1", "0 +2 +3", "0 +1 +2", "0 +3"},
    {"_8NO_MAXC", "+1", "+3", "+2", "+3"},
    {"_9NO_MINC", "-1", "0", "0", "0"},
    {"_0NO_MAX", "+1", "+6", "+2", "+3"},
    {"_1NO_MIN", "-1", "-2", "0", "0"},
    {"_2DERIV__C", "HCl", "FeCl2 FeCl3", "Hg2Cl2 HgCl2", "Inconnue"},
    {"_3D_RIV__H", "H2", "aucun", "aucun", "Inconnue"},
    {"_4D_RIV__O", "H2O , H2O2", "FeO Fe3O4 Fe2O3", "HgO", "Inconnue"},
    {"LIGNE", "1", "4", "6", "9"},
    {"COLONNE", "1", "8", "12", "16"},
};

// Departures from the catalogue above: values corrected to current reference
// figures that break a range or a reference cell the catalogue fixes. This
// table and the table « Écarts au catalogue » of data/README.md are the only
// places that list them; a departure missing here fails the rule it breaks,
// and an entry that no longer departs fails DeparturesAreAllStillInTheFile.
struct Departure {
    // Together with the next field this forms the lookup key of Expected, and both must match
    // exactly, including case.
    const char* field;
    const char* where;     // "min" or "max" of the column, or the symbol of a reference row
    // Must repeat the text of kColumns or kReference character for character, since Expected
    // compares the two and reports a difference.
    const char* catalogue; // what the catalogue states
    // Spelled exactly as the cell is, because the column and reference tests compare it as text.
    const char* file;      // what the file holds instead
};

// Each entry works in two directions. Expected replaces the catalogue value with the file value,
// so the range test wants "60,43" instead of "39,60" as the maximum of _3H_FUS, and
// DeparturesAreAllStillInTheFile checks that the file really holds the replacement.
const Departure kDepartures[] = {
    // Enthalpies of fusion from the current CRC table: rhenium tops the column.
    {"_3H_FUS", "max", "39,60", "60,43"},
    // Lithium's second ionisation energy as NIST gives it (75,6400 eV).
    {"_9E_2EME_I", "max", "7394,40", "7298,10"},
    // Solid hydrogen is hexagonal.
    {"_9STRUCTUR", "H", "T\xE9tragonal H2", "Hexagonal H2"},
    // Spelling of the mineral and of the list.
    {"_8SOURCE", "Hg", "Cinnabre HgS", "Cinabre HgS"},
    {"_3APPL", "Hg", "amalgames, \xE9lectrodes liquides,ampoules \xE9lec.",
     "amalgames, \xE9lectrodes liquides, ampoules \xE9lec."},
    // Iron does not react with sodium hydroxide solution.
    {"_0R__NAOH", "Fe", "Inconnue", "aucune"},
};

// What the file must hold where the catalogue states `catalogue`.
std::string Expected(const std::string& field, const std::string& where, const std::string& catalogue)
{
    // The first entry with the same field and place wins, so a second entry for the same pair
    // would have no effect here.
    for (const Departure& d : kDepartures)
        if (field == d.field && where == d.where) {
            // A wrong quotation fails the calling test but does not stop it, so the file value is
            // still returned and compared.
            EXPECT_EQ(catalogue, d.catalogue)
                << "departure of " << field << " " << where << " quotes the catalogue wrongly";
            return d.file;
        }
    // Without an entry the catalogue value applies unchanged, which is why an unlisted departure
    // fails in the test that asked.
    return catalogue;
}

// The other tests pass an atomic number wherever a row is wanted. That holds because row z is
// shown here to carry the number z in _NO_AT.
TEST_F(PropData, HasThe55ColumnsInOrderAnd103RowsNumberedByAtomicNumber)
{
    std::vector<std::string> expected;
    for (const Column& c : kColumns) expected.push_back(c.name);
    EXPECT_EQ(*names_, expected);
    // Fatal on a mismatch, because the loop below reads rows 1 to kRows and relies on all of them
    // being there.
    ASSERT_EQ(cells_->size(), static_cast<std::size_t>(kRows));
    for (int z = 1; z <= kRows; ++z) EXPECT_EQ(Cell(z, "_NO_AT"), std::to_string(z));
}

TEST_F(PropData, ReferenceRowsMatchCellForCell)
{
    // Guards the table itself: a column dropped from kReference would otherwise simply go
    // unchecked.
    ASSERT_EQ(std::size(kReference), 55u);
    // The order must match that of the texts in want below, as one index i runs through both.
    const int rows[] = {1, 26, 80, 103};
    for (const RefRow& r : kReference) {
        const char* want[] = {r.h, r.fe, r.hg, r.lr};
        for (int i = 0; i < 4; ++i) {
            // The place passed on is the symbol read from the file, so row 80 asks for the entries
            // marked "Hg" and row 26 for those marked "Fe".
            const std::string expected = Expected(r.field, Symbol(rows[i]), want[i]);
            EXPECT_EQ(Cell(rows[i], r.field), expected) << r.field << " of row " << rows[i];
            // The null flag has to agree with the text: set where the expected cell is empty and
            // clear elsewhere. The flags are indexed from 0, atomic numbers from 1, hence the
            // subtraction.
            EXPECT_EQ((*nulls_)[rows[i] - 1][Col(r.field)], expected.empty()) << r.field;
        }
    }
}

// One pass per column checks the form of each filled cell, counts the empty ones and gathers the
// extremes, which are compared once the last row has been read.
TEST_F(PropData, EveryColumnHasItsFormRangeAndEmptyCount)
{
    // The patterns are used with regex_match, which must cover the whole cell. This one takes
    // "0,08" and "-19,30" but refuses "5,1", "05,10" and "5.10".
    const std::regex decimal(R"(-?(0|[1-9][0-9]*),[0-9]{2})");
    // Leading zeros, a plus sign and "-0" are refused, so each number has a single spelling.
    const std::regex integer(R"(0|-?[1-9][0-9]*)");
    // Zero stands without a sign and any other state needs one: "+6" and "0" pass, "6" and "+0" do
    // not.
    const std::regex state(R"(0|[-+][1-9])");
    // Exactly one blank separates the states, as in "-1 0 +1". The order of the states is checked
    // in a test of its own.
    const std::regex list(R"((0|[-+][1-9])( (0|[-+][1-9]))*)");
    // An optional noble gas core in brackets comes first, then one or more subshells made of
    // shell, letter and electron count: "1s1" or "[Ar] 3d6 4s2".
    const std::regex config(R"((\[(He|Ne|Ar|Kr|Xe|Rn)\] )?[1-7][spdf][0-9]+( [1-7][spdf][0-9]+)*)");
    for (const Column& c : kColumns) {
        SCOPED_TRACE(c.name);
        int empty = 0;
        std::string lo, hi;
        for (int z = 1; z <= kRows; ++z) {
            const std::string& v = Cell(z, c.name);
            // Empty cells are counted and skip the form checks. The code below may therefore call
            // front, back and stoi without testing for an empty string.
            if (v.empty()) {
                ++empty;
                continue;
            }
            switch (c.kind) {
            case Kind::Dec:
            case Kind::Int:
                // Fatal, so that Num is not given a malformed cell. The first bad cell ends the
                // whole test, including the columns still to come.
                ASSERT_TRUE(std::regex_match(v, c.kind == Kind::Dec ? decimal : integer)) << "row " << z << ": " << v;
                // Values are compared as numbers but kept as text, so the final check covers the
                // spelling too. An empty lo or hi can mean "nothing seen yet" because empty cells
                // never get this far.
                if (lo.empty() || Num(v) < Num(lo)) lo = v;
                if (hi.empty() || Num(v) > Num(hi)) hi = v;
                break;
            case Kind::OxSingle:
                ASSERT_TRUE(std::regex_match(v, state)) << "row " << z << ": " << v;
                // These are bounds that no state may cross. Unlike the limits of Dec and Int
                // columns, they need not be reached by any row.
                EXPECT_GE(std::stoi(v), std::stoi(c.lo)) << "row " << z;
                EXPECT_LE(std::stoi(v), std::stoi(c.hi)) << "row " << z;
                break;
            case Kind::OxList:
                // The cell ends in "*+6", which the list pattern refuses. Its exact text is fixed
                // in the oxidation state test, so the exemption names both the row and the column.
                if (!(z == 52 && std::string(c.name) == "_6NO_TOTAL")) { // tellurium's marker: own test
                    ASSERT_TRUE(std::regex_match(v, list)) << "row " << z << ": " << v;
                }
                break;
            case Kind::Config: EXPECT_TRUE(std::regex_match(v, config)) << "row " << z << ": " << v; break;
            case Kind::Year:
                // The one word allowed in this column; anything else must be an integer.
                if (v != "Pr\xE9histoire") {
                    ASSERT_TRUE(std::regex_match(v, integer)) << "row " << z << ": " << v;
                    const int year = std::stoi(v);
                    // The range covers positive years only. Iron's "-2500" passes on its form
                    // alone, and the years of antiquity are spot-checked in their own test.
                    if (year > 0) {
                        EXPECT_GE(year, 1250) << "row " << z;
                        EXPECT_LE(year, 1961) << "row " << z;
                    }
                }
                break;
            case Kind::Text:
                // Only the ordinary blank is refused. The non-breaking space that opens seventeen
                // cells of _8SOURCE is a different byte and passes.
                EXPECT_NE(v.front(), ' ') << "row " << z;
                EXPECT_NE(v.back(), ' ') << "row " << z;
                break;
            }
        }
        EXPECT_EQ(empty, c.empty);
        // Only these two kinds have filled lo and hi; for the others both strings are still empty.
        if (c.kind == Kind::Dec || c.kind == Kind::Int) {
            // The extremes must equal the catalogue limits, not merely lie within them, unless a
            // departure for "min" or "max" replaces the limit.
            EXPECT_EQ(lo, Expected(c.name, "min", c.lo));
            EXPECT_EQ(hi, Expected(c.name, "max", c.hi));
        }
    }
}

// Keeps kDepartures from going stale: once the file no longer holds the listed value, the entry
// fails here and has to be changed or removed.
TEST_F(PropData, DeparturesAreAllStillInTheFile)
{
    for (const Departure& d : kDepartures) {
        SCOPED_TRACE(std::string(d.field) + " " + d.where);
        // An entry whose two texts are the same would not be a departure at all.
        EXPECT_NE(std::string(d.catalogue), d.file);
        const std::string where = d.where;
        if (where == "min" || where == "max") {
            std::vector<double> values;
            for (int z = 1; z <= kRows; ++z)
                if (!Cell(z, d.field).empty()) values.push_back(Num(Cell(z, d.field)));
            // Fatal, because min_element and max_element return the end iterator for an empty
            // vector, and that must not be dereferenced.
            ASSERT_FALSE(values.empty());
            const double extreme = where == "min" ? *std::min_element(values.begin(), values.end())
                                                  : *std::max_element(values.begin(), values.end());
            // Exact comparison of doubles works here because both sides come from Num, which gives
            // the same result for the same text.
            EXPECT_EQ(extreme, Num(d.file));
        } else {
            EXPECT_EQ(Cell(Z(where), d.field), d.file);
        }
    }
}

TEST_F(PropData, PhysicalStatesAreCountedAsDescribed)
{
    std::map<std::string, std::set<std::string>> bySate;
    for (int z = 1; z <= kRows; ++z) bySate[Cell(z, "_ETAT_PHY")].insert(Cell(z, "_SYMBOLE"));
    // Taken before the lookups below, since operator[] adds an empty set for a missing key and
    // would change the size.
    EXPECT_EQ(bySate.size(), 4u);
    // The four groups add up to the whole table: 86 + 11 + 2 + 4 = 103. Symbols are kept in sets,
    // so a repeated symbol would make a count fall short.
    EXPECT_EQ(bySate["Solide"].size(), 86u);
    EXPECT_EQ(bySate["Gaz"], Set("H He N O F Ne Cl Ar Kr Xe Rn"));
    EXPECT_EQ(bySate["Liquide"], Set("Br Hg"));
    EXPECT_EQ(bySate["Inconnue"], Set("Fm Md No Lr"));
}

TEST_F(PropData, SeventeenSourcesBeginWithANonBreakingSpace)
{
    const std::string atmosphere = std::string(1, kNbsp) + "atmosph\xE8re";
    const std::string nuclear = std::string(1, kNbsp) + "r\xE9"
                                                        "action nucl\xE9"
                                                        "aire";
    auto starts = [](const std::string& v) { return !v.empty() && v[0] == kNbsp; };
    // The next two checks split these seventeen into 6 with the atmosphere text and 11 with the
    // nuclear one, so no third text begins this way.
    EXPECT_EQ(SymbolsWhere("_8SOURCE", starts), Set("N O Ne Ar Kr Xe Pm Np Pu Am Cm Cf Es Fm Md No Lr"));
    EXPECT_EQ(SymbolsWhere("_8SOURCE", [&](const std::string& v) { return v == atmosphere; }), Set("N O Ne Ar Kr Xe"));
    EXPECT_EQ(SymbolsWhere("_8SOURCE", [&](const std::string& v) { return v == nuclear; }),
              Set("Pm Np Pu Am Cm Cf Es Fm Md No Lr"));
    // Berkelium has the same text without the leading space; substr(1) drops that single byte.
    EXPECT_EQ(Cell(Z("Bk"), "_8SOURCE"), nuclear.substr(1));
}

TEST_F(PropData, OxidationStatesAreAscendingIncludeZeroAndBoundTheSingleStates)
{
    for (int z = 1; z <= kRows; ++z) {
        SCOPED_TRACE(Cell(z, "_SYMBOLE"));
        const std::vector<int> total = States(Cell(z, "_6NO_TOTAL"));
        const std::vector<int> common = States(Cell(z, "_7NO_COURA"));
        for (const auto* l : {&total, &common}) {
            // Looks for a neighbouring pair in which the first state is greater than or equal to
            // the second. Finding none means strictly ascending, so a repeated state fails as
            // well.
            EXPECT_TRUE(std::adjacent_find(l->begin(), l->end(), std::greater_equal<int>()) == l->end());
            EXPECT_TRUE(std::find(l->begin(), l->end(), 0) != l->end());
        }
        // std::includes needs both lists sorted, which the loop above checks. For iron, 0 +2 +3
        // must all occur among -2 to +6.
        EXPECT_TRUE(std::includes(total.begin(), total.end(), common.begin(), common.end()));
        // Ascending order puts the highest state last and the lowest first. Iron thus gives +3 and
        // 0 for the common states, +6 and -2 for the total ones.
        EXPECT_EQ(std::stoi(Cell(z, "_8NO_MAXC")), common.back());
        EXPECT_EQ(std::stoi(Cell(z, "_9NO_MINC")), std::min(common.front(), 0));
        EXPECT_EQ(std::stoi(Cell(z, "_0NO_MAX")), total.back());
        EXPECT_EQ(std::stoi(Cell(z, "_1NO_MIN")), std::min(total.front(), 0));
    }
    auto zeroOnly = [](const std::string& v) { return v == "0"; };
    EXPECT_EQ(SymbolsWhere("_6NO_TOTAL", zeroOnly), Set("He Ne Ar Rn"));
    EXPECT_EQ(SymbolsWhere("_7NO_COURA", zeroOnly), Set("He Ne Ar Rn"));
    EXPECT_EQ(Cell(Z("Te"), "_6NO_TOTAL"), "-2 0 +2 +4 +5 *+6");
    // Searches all columns, so the asterisk cannot turn up in any other text.
    for (int z = 1; z <= kRows; ++z)
        for (const std::string& v : (*cells_)[z - 1])
            if (v.find('*') != std::string::npos) {
                EXPECT_EQ(v, "-2 0 +2 +4 +5 *+6") << "row " << z;
            }
}

TEST_F(PropData, DiscoveryYearsNameAntiquityAndPrehistory)
{
    EXPECT_EQ(SymbolsWhere("_7DECOUVER", [](const std::string& v) { return v == "Pr\xE9histoire"; }), Set("C S"));
    EXPECT_EQ(Cell(Z("Cu"), "_7DECOUVER"), "-5000");
    EXPECT_EQ(Cell(Z("Fe"), "_7DECOUVER"), "-2500");
    EXPECT_EQ(Cell(Z("Pb"), "_7DECOUVER"), "-1000");
}

TEST_F(PropData, RealZerosAndRestrictedColumnsHoldTheNamedElementsOnly)
{
    // A zero is a stated value and differs from an empty cell, which means that no value is given.
    auto zero = [](const std::string& v) { return v == "0,00"; };
    auto given = [](const std::string& v) { return !v.empty(); };
    EXPECT_EQ(SymbolsWhere("_2H_AT", zero), Set("He Ne Ar Kr Xe Rn"));
    EXPECT_EQ(Cell(Z("B"), "_0COND_ELE"), "0,00");
    EXPECT_EQ(SymbolsWhere("_1RI_1_", given), Set("F Cl Br I"));
    EXPECT_EQ(SymbolsWhere("_3RI_2_", given), Set("O S Se Te"));
    // Collected in the order of kColumns, so the expected list below must follow the same order.
    std::vector<std::string> lrDecimals;
    for (const Column& c : kColumns)
        if (c.kind == Kind::Dec && !Cell(103, c.name).empty()) lrDecimals.push_back(c.name);
    EXPECT_EQ(lrDecimals, (std::vector<std::string>{"_M__AT", "_4AE"}));
}

TEST_F(PropData, LayoutPlacesEachElementOnceWithTheFBlockInRowsEightAndNine)
{
    std::set<std::pair<int, int>> seen;
    for (int z = 1; z <= kRows; ++z) {
        const int row = std::stoi(Cell(z, "LIGNE"));
        const int col = std::stoi(Cell(z, "COLONNE"));
        // insert reports false in second when the position is already taken, which exposes two
        // elements sharing one place.
        EXPECT_TRUE(seen.insert({row, col}).second) << "row " << z << " repeats (" << row << ", " << col << ")";
        // The fourteen elements 58 to 71 fill columns 3 to 16 of row 8: 58 - 55 = 3 and 71 - 55 =
        // 16. Row 9 does the same for 90 to 103 with an offset of 87.
        if (z >= 58 && z <= 71) {
            EXPECT_EQ(row, 8) << z;
            EXPECT_EQ(col, z - 55) << z;
        } else if (z >= 90) {
            EXPECT_EQ(row, 9) << z;
            EXPECT_EQ(col, z - 87) << z;
        } else {
            EXPECT_LE(row, 7) << z;
        }
    }
    // Periods by atomic number, and the first and last group of each.
    const int periodEnd[] = {2, 10, 18, 36, 54, 86, 89};
    for (int z = 1; z <= 89; ++z) {
        // These elements stand in row 8 whatever their period, and were checked above. The row 9
        // elements lie beyond the end of this loop.
        if (z >= 58 && z <= 71) continue;
        // Counts the periods that end before z and adds one. For z = 10 only the end 2 lies below,
        // giving period 2; for z = 11 both 2 and 10 do, giving 3. Searching for z - 1 keeps the
        // last element of a period inside it.
        const int period = static_cast<int>(std::upper_bound(std::begin(periodEnd), std::end(periodEnd), z - 1) -
                                            std::begin(periodEnd)) +
                           1;
        EXPECT_EQ(std::stoi(Cell(z, "LIGNE")), period) << z;
    }
    for (const char* s : {"He", "Ne", "Ar", "Kr", "Xe", "Rn"}) EXPECT_EQ(Cell(Z(s), "COLONNE"), "18");
    for (const char* s : {"H", "Li", "Na", "K", "Rb", "Cs", "Fr"}) EXPECT_EQ(Cell(Z(s), "COLONNE"), "1");
    for (const char* s : {"Sc", "Y", "La", "Ac"}) EXPECT_EQ(Cell(Z(s), "COLONNE"), "3");
}

// The bytes on disk: CR LF after every line, nothing the divider or the
// quote would have to protect, and single-byte Windows-1252 letters.
TEST(PropFile, LinesEndWithCrLfAndNoCellNeedsQuoting)
{
    const std::string bytes = ReadFileBytes();
    // Fatal, because size() - 2 is unsigned and would wrap round to a huge position on a shorter
    // file.
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    std::vector<std::string> lines;
    std::size_t start = 0;
    // start moves past each CR LF, so after the loop it marks the first byte behind the last one
    // found.
    for (std::size_t pos; (pos = bytes.find("\r\n", start)) != std::string::npos; start = pos + 2)
        lines.push_back(bytes.substr(start, pos - start));
    EXPECT_EQ(start, bytes.size()); // nothing after the last CR LF
    // One line more than there are elements, for the column names at the top.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kRows + 1));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        const auto cells = Split(lines[i], ';');
        // Exactly 55 parts also shows that no cell contains the semicolon itself.
        EXPECT_EQ(cells.size(), 55u);
        for (const std::string& c : cells) EXPECT_TRUE(c.empty() || c[0] != '"') << c;
        // Read as unsigned, since a signed char would make the accented letters negative and fail
        // the comparison with 0x20. A CR or LF standing alone inside a line is caught there too.
        for (unsigned char b : lines[i]) {
            EXPECT_GE(b, 0x20) << "control byte";
            // Bytes that Windows-1252 leaves undefined, and the lead byte of
            // UTF-8 accented letters.
            EXPECT_TRUE(b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D && b != 0xC3) << int(b);
        }
    }
    // The same seventeen that open cells of _8SOURCE, so the byte occurs nowhere else in the file.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), kNbsp), 17);
}

// Record-set cases that rely on the real file.
class PropTable : public ::testing::Test {
protected:
    // Runs before each test on a newly built table, so a cursor position or filter left by one
    // test cannot reach the next.
    void SetUp() override { SetUpLikeTheApplication(table); }
    TTextTable table{"Table1"};
};

TEST_F(PropTable, MovesByPositionAndFindsFieldsIgnoringCase)
{
    table.First();
    // The result is the number of rows actually moved. Row numbers start at 1, so 25 steps from
    // the first row lead to row 26.
    EXPECT_EQ(table.MoveBy(25), 25);
    EXPECT_EQ(table.RecNo(), 26);
    EXPECT_EQ(table.FieldByName("_SYMBOLE").AsString(), "Fe");
    // The lookup ignores case, but the field reports its name as the file spells it.
    EXPECT_EQ(table.FieldByName("_nom").FieldName(), "_NOM");
    EXPECT_EQ(table.FieldByName("_nom").AsString(), "Fer");
    EXPECT_EQ(table.FieldByName("Ligne").AsString(), "4");
    EXPECT_EQ(table.FieldByName("colonne").AsString(), "8");
    EXPECT_EQ(table.FieldByName("_NO_AT").Size(), 11);
    EXPECT_EQ(table.RecordCount(), kRows);
    // From row 26 only 103 - 26 = 77 of the 200 steps are possible.
    EXPECT_EQ(table.MoveBy(200), kRows - 26); // stops at the last row
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(table.FieldByName("_SYMBOLE").AsString(), "Lr");
}

TEST_F(PropTable, LocateOnTheNameColumn)
{
    struct Case {
        const char* key;
        TLocateOptions options;
        bool found;
        const char* symbol; // current row afterwards
    };
    // A partial key may match anywhere in the name, as "drog" does inside Hydrogène. Without
    // loPartialKey the whole name must match, and without loCaseInsensitive the case must too.
    const Case cases[] = {
        {"drog", loPartialKey, true, "H"},  {"DROG", loCaseInsensitive | loPartialKey, true, "H"},
        {"DROG", loPartialKey, false, "C"}, {"drog", 0, false, "C"},
        {"Hydrog\xE8ne", 0, true, "H"},     {"fer", loCaseInsensitive, true, "Fe"},
        {"ium", loPartialKey, true, "He"}, // first in row order: H\xE9lium before Lithium
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each case starts again from the same row, because a successful search moves the cursor.
        // Hydrogen lies before carbon, so finding it also shows that the search does not begin at
        // the current row.
        table.First();
        table.MoveBy(5); // carbon: where a failed search must leave the cursor
        EXPECT_EQ(table.Locate("_NOM", TVariant(c.key), c.options), c.found);
        EXPECT_EQ(table.FieldByName("_SYMBOLE").AsString(), c.symbol);
    }
}

TEST_F(PropTable, FiltersCountTheRowsThatPass)
{
    struct Case {
        const char* filter;
        int count;
        const char* first; // symbol of the first visible row
    };
    // The counts follow from the state test: 103 - 11 = 92 rows are not gases, and 11 + 2 = 13 are
    // gas or liquid. The text comparison of _NO_AT passes 4 one-digit and 50 two-digit numbers,
    // hence 54.
    const Case cases[] = {
        {"_ETAT_PHY = 'Gaz'", 11, "H"},
        {"_ETAT_PHY = 'gaz'", 0, ""},
        {"_NO_AT > 5", 54, "C"}, // compared as text: "6".."9" and "50".."99"
        {"NOT _ETAT_PHY = 'Gaz'", 92, "Li"},
        {"not _ETAT_PHY = 'Gaz'", 92, "Li"},
        {"_ETAT_PHY = 'Gaz' OR _ETAT_PHY = 'Liquide'", 13, "H"},
        {"[_NOM] = 'H\xE9lium'", 1, "He"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // Filtering is switched off while the text changes, so each case applies its filter afresh
        // to the full table.
        table.SetFiltered(false);
        table.SetFilterText(c.filter);
        table.SetFiltered(true);
        EXPECT_EQ(table.RecordCount(), c.count);
        table.First();
        // When no row passes, the field reads as an empty text, which is what the 'gaz' case
        // expects.
        EXPECT_EQ(table.FieldByName("_SYMBOLE").AsString(), c.first);
    }
}

} // namespace
