// SPDX-License-Identifier: GPL-3.0-or-later
// The molar mass of a formula: named tables of formulas read with the
// test's own atomic masses (IUPAC standard atomic weights, abridged to the
// values below) against the composition written out by hand, faulty
// formulas with their message and place, and the data file's masses
// against sums worked out by hand from the values it prints.
#include "ui/ElementData.h"
#include "ui/MolarMass.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace {

// IUPAC standard atomic weights (2021 table, conventional values where the
// table gives an interval).
const std::map<QString, double> kIupac = {
    {"H", 1.008}, {"C", 12.011}, {"N", 14.007}, {"O", 15.999},  {"Na", 22.990}, {"Al", 26.982}, {"P", 30.974},
    {"S", 32.06}, {"Cl", 35.45}, {"K", 39.098}, {"Ca", 40.078}, {"Fe", 55.845}, {"Co", 58.933}, {"Cu", 63.546},
};

// The test's elements: those above, and technetium without a mass.
const TElementMasses& TestMasses()
{
    // Built once, on the first call, and shared by the parameterised tests that follow.
    static const TElementMasses masses = [] {
        std::vector<TElementMass> elements;
        for (const auto& [symbol, mass] : kIupac)
            elements.push_back({symbol, QStringLiteral("Nom de %1").arg(symbol), mass});
        // An element that is known but has no mass gives another fault than an unknown symbol. The
        // name has a capital here, while the expected message writes it in small letters.
        elements.push_back({QStringLiteral("Tc"), QStringLiteral("Technétium"), std::nullopt});
        return TElementMasses(std::move(elements));
    }();
    return masses;
}

using Composition = std::vector<std::pair<QString, std::int64_t>>;

// One row of the table of valid formulas. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores. The mass is given twice over: expected
// leads to an exact sum with the test's own masses, and reference is a figure that sum must come
// close to, which catches a composition written out wrongly.
struct GoodCase {
    const char* name;
    QString formula;
    Composition expected; // in the order the elements first appear
    double reference;     // the molar mass as tables give it, g/mol
    bool charge;          // a charge is dropped with a note
};

// GoogleTest finds this by the argument's type and prints the case by name; without it, a failure
// would show the raw bytes of the struct.
void PrintTo(const GoodCase& c, std::ostream* os)
{
    *os << c.name;
}

class GoodFormula : public ::testing::TestWithParam<GoodCase> { };

TEST_P(GoodFormula, GivesItsCompositionAndMass)
{
    const GoodCase& c = GetParam();
    const TMolarMass result = ComputeMolarMass(c.formula, TestMasses());
    ASSERT_TRUE(result.Ok()) << result.fault.toStdString();
    // No fault is -1, since 0 is a real place: the first character.
    EXPECT_EQ(result.faultIndex, -1);

    // Compared as a list, so the order counts as well as the numbers. A repeated element must be
    // merged at its first place: CH3COOH gives C 1 + 1 = 2, H 3 + 1 = 4, O 2.
    Composition got;
    for (const TFormulaElement& e : result.elements) got.emplace_back(e.element->symbol, e.count);
    EXPECT_EQ(got, c.expected);

    // Summed from the composition written by hand, not from the parsed one, so a parsing error
    // cannot cancel itself out. Water: 2 × 1.008 + 15.999 = 18.015.
    double expectedTotal = 0;
    for (const auto& [symbol, count] : c.expected) expectedTotal += static_cast<double>(count) * kIupac.at(symbol);
    EXPECT_NEAR(result.total, expectedTotal, 1e-9);
    // A wider margin, because some references have fewer decimals: the alum hydrate sums to
    // 666.402 against 666.40.
    EXPECT_NEAR(result.total, c.reference, 0.01);

    double percents = 0;
    for (const TFormulaElement& e : result.elements) {
        EXPECT_NEAR(e.mass, static_cast<double>(e.count) * kIupac.at(e.element->symbol), 1e-9);
        EXPECT_NEAR(e.percent, 100 * e.mass / expectedTotal, 1e-9);
        percents += e.percent;
    }
    EXPECT_NEAR(percents, 100, 1e-9);
    // Whole hundredths of a percent, so 10000 is 100,00 %. The sum must be exact, with no
    // tolerance, whatever the single shares round to.
    const std::vector<std::int64_t> rounded = RoundedPercentHundredths(result);
    EXPECT_EQ(std::accumulate(rounded.begin(), rounded.end(), std::int64_t{0}), 10000);

    // Only the start of the note is fixed; what follows it is left open.
    if (c.charge)
        EXPECT_TRUE(result.note.startsWith(QStringLiteral("charge ignorée"))) << result.note.toStdString();
    else
        EXPECT_TRUE(result.note.isEmpty()) << result.note.toStdString();
}

// Shared by the four spellings of the hydrate. The 5 multiplies all that follows the dot and
// nothing before it: O is 4 + 5 × 1 = 9 and H is 5 × 2 = 10.
const Composition kCopperSulfatePentahydrate = {{"Cu", 1}, {"S", 1}, {"O", 9}, {"H", 10}};

// A full stop separates the parts of a hydrate and is no decimal point: CuSO4.5H2O has four
// oxygens before the dot, not 4.5. Nested groups multiply outward: in ((CH3)3C)2O, C is (3 + 1) ×
// 2 = 8 and H is 3 × 3 × 2 = 18. A charge changes neither the composition nor the mass, only the
// note. The function at the end turns each row's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Formulas, GoodFormula,
    ::testing::Values(
        GoodCase{"Water", "H2O", {{"H", 2}, {"O", 1}}, 18.015, false},
        GoodCase{"HydrateMiddleDot", "CuSO4·5H2O", kCopperSulfatePentahydrate, 249.677, false},
        GoodCase{"HydrateFullStop", "CuSO4.5H2O", kCopperSulfatePentahydrate, 249.677, false},
        GoodCase{"HydrateAsterisk", "CuSO4*5H2O", kCopperSulfatePentahydrate, 249.677, false},
        GoodCase{"HydrateWithSpaces", " CuSO4 · 5 H2O ", kCopperSulfatePentahydrate, 249.677, false},
        GoodCase{"CalciumPhosphate", "Ca3(PO4)2", {{"Ca", 3}, {"P", 2}, {"O", 8}}, 310.174, false},
        GoodCase{"TetraamminecopperSulfate",
                 "[Cu(NH3)4]SO4",
                 {{"Cu", 1}, {"N", 4}, {"H", 12}, {"S", 1}, {"O", 4}},
                 227.726,
                 false},
        GoodCase{"PotassiumFerrocyanide", "K4[Fe(CN)6]", {{"K", 4}, {"Fe", 1}, {"C", 6}, {"N", 6}}, 368.345, false},
        GoodCase{
            "HexamminecobaltChloride", "[Co(NH3)6]Cl3", {{"Co", 1}, {"N", 6}, {"H", 18}, {"Cl", 3}}, 267.47, false},
        GoodCase{"AlumHydrate", "Al2(SO4)3·18H2O", {{"Al", 2}, {"S", 3}, {"O", 30}, {"H", 36}}, 666.40, false},
        GoodCase{"NestedThreeDeep", "((CH3)3C)2O", {{"C", 8}, {"H", 18}, {"O", 1}}, 130.231, false},
        GoodCase{"RepeatedElement", "CH3COOH", {{"C", 2}, {"H", 4}, {"O", 2}}, 60.052, false},
        GoodCase{"LeadingMultiplier", "2H2O", {{"H", 4}, {"O", 2}}, 36.030, false},
        GoodCase{"SubscriptDigits", "H₂SO₄", {{"H", 2}, {"S", 1}, {"O", 4}}, 98.072, false},
        GoodCase{"CobaltIsNotCarbonOxygen", "Co", {{"Co", 1}}, 58.933, false},
        GoodCase{"CarbonMonoxide", "CO", {{"C", 1}, {"O", 1}}, 28.010, false},
        GoodCase{"ChargeAfterCaret", "SO4^2-", {{"S", 1}, {"O", 4}}, 96.056, true},
        GoodCase{"ChargeSignFirst", "PO4^-3", {{"P", 1}, {"O", 4}}, 94.970, true},
        GoodCase{"ChargeMinusSign", "SO4^2\u2212", {{"S", 1}, {"O", 4}}, 96.056, true},
        GoodCase{"TrailingPlus", "NH4+", {{"N", 1}, {"H", 4}}, 18.039, true},
        GoodCase{"TrailingSigns", "Fe+++ ", {{"Fe", 1}}, 55.845, true},
        GoodCase{"ChargedComplex", "[Fe(CN)6]^4-", {{"Fe", 1}, {"C", 6}, {"N", 6}}, 211.953, true}),
    [](const ::testing::TestParamInfo<GoodCase>& info) { return std::string(info.param.name); });

// The message counts positions from 1 and index counts from 0, so "position 3" goes with index 2.
// When a message names two places, index is the one where reading failed: the wrong closing
// bracket, not the opening one. It can equal the formula's length: SO4^2 has five characters and
// the missing sign is expected at index 5.
struct FaultCase {
    const char* name;
    QString formula;
    QString message;
    qsizetype index;
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class FaultyFormula : public ::testing::TestWithParam<FaultCase> { };

// A faulty formula leaves nothing half done: no elements, a total of 0 and no note, even when part
// of it was readable, as in H2Xx.
TEST_P(FaultyFormula, NamesTheFaultAndItsPlace)
{
    const FaultCase& c = GetParam();
    const TMolarMass result = ComputeMolarMass(c.formula, TestMasses());
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.fault.toStdString(), c.message.toStdString());
    EXPECT_EQ(result.faultIndex, c.index);
    EXPECT_TRUE(result.elements.empty());
    EXPECT_EQ(result.total, 0);
    EXPECT_TRUE(result.note.isEmpty());
}

// Some rows pin which fault wins or where a limit lies. In TooManyAtoms both numbers are within
// the limit of 999 999, but their product, 999998000001, is over a billion, and the fault is
// placed on the outer number, at index 10. ChargeInsideParentheses reports the parenthesis left
// open, not the charge. CountAfterBlank refuses a count cut off from its symbol, although a blank
// after a multiplier, as in "5 H2O", is accepted.
INSTANTIATE_TEST_SUITE_P(
    Formulas, FaultyFormula,
    ::testing::Values(
        FaultCase{"Empty", "", "formule vide", 0}, FaultCase{"Blanks", "   ", "formule vide", 0},
        FaultCase{"UnknownSymbolFirst", "Xx2", "symbole inconnu « Xx » (position 1)", 0},
        FaultCase{"UnknownSymbolLater", "H2Xx", "symbole inconnu « Xx » (position 3)", 2},
        FaultCase{"SmallLetterFirst", "h2o",
                  "symbole inconnu « h » (position 1) : un symbole commence par une majuscule", 0},
        FaultCase{"NoMass", "Tc2O7", "pas de masse atomique pour le technétium (Tc) dans les données (position 1)", 0},
        FaultCase{"ParenthesisNeverClosed", "Ca3(PO4", "parenthèse ouverte en position 4 et jamais fermée", 3},
        FaultCase{"BracketNeverClosed", "K4[Fe(CN)6", "crochet ouvert en position 3 et jamais fermé", 2},
        FaultCase{"ParenthesisClosedUnopened", "H2O)2", "parenthèse fermée en position 4 sans parenthèse ouverte avant",
                  3},
        FaultCase{"BracketClosedUnopened", "H2O]", "crochet fermé en position 4 sans crochet ouvert avant", 3},
        FaultCase{"BracketClosesParenthesis", "[Cu(NH3]4",
                  "« ] » en position 8 ne ferme pas la parenthèse ouverte en position 4", 7},
        FaultCase{"ParenthesisClosesBracket", "K4[Fe(CN)6)",
                  "« ) » en position 11 ne ferme pas le crochet ouvert en position 3", 10},
        FaultCase{"EmptyParentheses", "Ca()2", "parenthèses vides en position 3", 2},
        FaultCase{"EmptyBrackets", "K4[]", "crochets vides en position 3", 2},
        FaultCase{"ZeroCount", "H0", "coefficient nul en position 2", 1},
        FaultCase{"ZeroMultiplier", "CuSO4·0H2O", "coefficient nul en position 7", 6},
        FaultCase{"LeadingZero", "H02", "nombre « 02 » en position 2 : un coefficient ne commence pas par 0", 1},
        FaultCase{"NumberTooBig", "H1234567", "nombre « 1234567 » trop grand en position 2 (au plus 999\u00A0999)", 1},
        FaultCase{"TooManyAtoms", "((H999999)999999)",
                  "trop d'atomes : le coefficient en position 11 donne plus d'un milliard d'atomes de H", 10},
        FaultCase{"StrayCharacter", "H2O!", "caractère inattendu « ! » en position 4", 3},
        FaultCase{"Brace", "H2{", "caractère inattendu « { » en position 3", 2},
        FaultCase{"DotAtTheEnd", "NaCl.", "rien après « . » en position 5", 4},
        FaultCase{"MiddleDotAtTheEnd", "CuSO4·", "rien après « · » en position 6", 5},
        FaultCase{"DotFirst", "·5H2O", "rien avant « · » en position 1", 0},
        FaultCase{"TwoDots", "CuSO4··5H2O", "rien avant « · » en position 7", 6},
        FaultCase{"DotInsideParentheses", "(H2O·5H2O)",
                  "« · » en position 5 à l'intérieur de la parenthèse ouverte en position 1", 4},
        FaultCase{"MultiplierAlone", "CuSO4·5", "coefficient en position 7 sans formule après", 6},
        FaultCase{"CountAfterBlank", "H2 3O", "nombre « 3 » en position 4 sans symbole ni parenthèse juste avant", 3},
        FaultCase{"NumberInsideOpening", "Ca(3PO4)",
                  "nombre « 3 » en position 4 sans symbole ni parenthèse juste avant", 3},
        FaultCase{"ChargeWithoutSign", "SO4^2",
                  "charge incomplète en position 4 : un signe + ou − est attendu en position 6", 5},
        FaultCase{"ChargeInTheMiddle", "SO4^2-Na", "la charge en position 4 doit terminer la formule", 3},
        FaultCase{"SignInTheMiddle", "H+O", "la charge en position 2 doit terminer la formule", 1},
        FaultCase{"ChargeAlone", "^2-", "charge sans formule en position 1", 0},
        FaultCase{"ChargeInsideParentheses", "(SO4^2-", "parenthèse ouverte en position 1 et jamais fermée", 0}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// Three equal shares: 33,33 % each would add up to 99,99 %.
TEST(MolarMassPercent, RoundedSharesAddUpToAHundred)
{
    // Equal masses make equal shares, so nothing but order can decide which one is raised: the
    // hundredth missing from 3 × 3333 = 9999 goes to the first element of the formula.
    const TElementMasses equal({{"X", "x", 7.0}, {"Y", "y", 7.0}, {"Z", "z", 7.0}});
    const TMolarMass result = ComputeMolarMass(u"XYZ", equal);
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(RoundedPercentHundredths(result), (std::vector<std::int64_t>{3334, 3333, 3333}));
}

// The masses of the data file (the copy the program carries, made from
// data/prop.yop): the sums below are worked out by hand from the values the
// file prints (H 1,01; C 12,01; N 14,01; O 16,00; S 32,06; P 30,97;
// K 39,10; Ca 40,08; Fe 55,85; Cu 63,55).
TEST(MolarMassData, SumsTheDataFileMasses)
{
    // These masses have two decimals, so the totals differ from those of the test's own table:
    // water is 2 × 1.01 + 16.00 = 18.02 here, not 18.015.
    const TElementMasses masses = ReadElementMasses(TElementData::StoredCopy());
    const struct {
        QString formula;
        double mass;
    } cases[] = {
        {"H2O", 2 * 1.01 + 16.00},
        {"CuSO4·5H2O", 63.55 + 32.06 + 9 * 16.00 + 10 * 1.01},
        {"Ca3(PO4)2", 3 * 40.08 + 2 * 30.97 + 8 * 16.00},
        {"[Cu(NH3)4]SO4", 63.55 + 4 * 14.01 + 12 * 1.01 + 32.06 + 4 * 16.00},
        {"K4[Fe(CN)6]", 4 * 39.10 + 55.85 + 6 * 12.01 + 6 * 14.01},
    };
    for (const auto& c : cases) {
        const TMolarMass result = ComputeMolarMass(c.formula, masses);
        ASSERT_TRUE(result.Ok()) << c.formula.toStdString() << ": " << result.fault.toStdString();
        EXPECT_NEAR(result.total, c.mass, 1e-9) << c.formula.toStdString();
    }
    const TElementMass* iron = masses.Find(u"Fe");
    // Find gives a null pointer for an unknown symbol, so the test has to stop here before the
    // name is read.
    ASSERT_NE(iron, nullptr);
    EXPECT_EQ(iron->name, QStringLiteral("Fer"));
    // Symbols are matched with their case, as they must be to tell Co from CO.
    EXPECT_EQ(masses.Find(u"FE"), nullptr);
    // Fixes the number of elements in the stored data; adding or removing one means changing this
    // figure too.
    EXPECT_EQ(masses.Elements().size(), 103u);
}

// A data file whose technetium mass cell is empty and whose promethium one
// is not a number: both elements are refused by name, the others counted.
TEST(MolarMassData, RefusesElementsWithoutAMassByName)
{
    // The path comes from the build. The file is only read; the changes go into a copy in a
    // temporary directory.
    QFile original(QStringLiteral(VANTREL_DATA_FILE));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // Handled as bytes, so the encoding of the untouched cells and any carriage return at a line's
    // end are copied as they are.
    QList<QByteArray> lines = original.readAll().split('\n');
    for (QByteArray& line : lines) {
        QList<QByteArray> cells = line.split(';');
        // Cell 1 holds the symbol and cell 3 the mass. The size is checked first because shorter
        // lines, such as the empty one after a final line break, have no such cells.
        if (cells.size() > 3 && (cells[1] == "Tc" || cells[1] == "Pm")) {
            // Two ways of having no mass, an empty cell and text that is no number; both must lead
            // to the same message.
            cells[3] = cells[1] == "Tc" ? QByteArray() : QByteArray("n.d.");
            line = cells.join(';');
        }
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile copy(dir.filePath(QStringLiteral("prop.yop")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(lines.join('\n'));
    // Closing writes out what is still buffered; otherwise Load could find an incomplete file.
    copy.close();

    // Load takes no path, so the current directory is what leads it to the copy. The directory
    // belongs to the whole process and is put back right after loading, before a check can end the
    // test early and leave later tests in a directory that gets deleted.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const TElementData data = TElementData::Load();
    QDir::setCurrent(before);
    // Makes sure the altered copy was the file loaded; with masses from elsewhere, the cases below
    // would say nothing about the two changed cells. The notice is printed to help explain a
    // failure.
    ASSERT_EQ(data.FilePath(), QDir(dir.path()).absoluteFilePath(QStringLiteral("prop.yop")))
        << data.Notice().toStdString();

    const TElementMasses masses = ReadElementMasses(data);
    // The last row places the element inside brackets after another one: the fault must point at
    // its own symbol, index 3, and not at the bracket or the start.
    const struct {
        QString formula;
        QString message;
        qsizetype index;
    } cases[] = {
        {"Tc2O7", "pas de masse atomique pour le technétium (Tc) dans les données (position 1)", 0},
        {"Pm2O3", "pas de masse atomique pour le prométhium (Pm) dans les données (position 1)", 0},
        {"H2[TcO4]", "pas de masse atomique pour le technétium (Tc) dans les données (position 4)", 3},
    };
    for (const auto& c : cases) {
        const TMolarMass result = ComputeMolarMass(c.formula, masses);
        EXPECT_EQ(result.fault.toStdString(), c.message.toStdString());
        EXPECT_EQ(result.faultIndex, c.index);
    }
    // An element without a mass spoils only the formulas that use it: Fe2O3 still gives 111.70 +
    // 48.00 = 159.70.
    const TMolarMass iron = ComputeMolarMass(u"Fe2O3", masses);
    ASSERT_TRUE(iron.Ok());
    EXPECT_NEAR(iron.total, 2 * 55.85 + 3 * 16.00, 1e-9);
}

} // namespace

// Takes the place of GoogleTest's ready-made main. The application object is a local here, so it
// lives until the last test has run.
int main(int argc, char** argv)
{
    // The data is found through Qt's paths, which need the application object.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The result has to be returned: it is the exit code by which a test runner learns of a
    // failure.
    return RUN_ALL_TESTS();
}
