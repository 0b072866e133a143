// SPDX-License-Identifier: GPL-3.0-or-later
// Checks across the columns of data/prop.yop: relations that hold between
// physical quantities whatever their exact values, so that a value copied
// from the wrong column, the wrong unit or the wrong substance shows up
// without this test restating any single figure.
#include "PropData.h"

#include <map>
#include <optional>

namespace {

using namespace propdata;

class PropCross : public PropData {
protected:
    static std::optional<double> Value(int z, const std::string& field)
    {
        const std::string& v = Cell(z, field);
        if (v.empty()) return std::nullopt;
        return Num(v);
    }
};

// Melting takes less heat than boiling off the same amount of liquid.
TEST_F(PropCross, VaporisationTakesMoreHeatThanFusion)
{
    int compared = 0;
    for (int z = 1; z <= kRows; ++z) {
        const auto fusion = Value(z, "_3H_FUS");
        const auto vaporisation = Value(z, "_4H_VAP");
        if (!fusion || !vaporisation) continue;
        ++compared;
        EXPECT_GT(*vaporisation, *fusion) << Symbol(z);
    }
    EXPECT_GT(compared, 0);
}

// Trouton's rule: boiling a liquid into its usual vapour takes about 85
// J/(mol·K) times the boiling point, and every element measured lies
// between about 60 (neon, barium) and 140 (tungsten, osmium). A
// vaporisation enthalpy far under that belongs to another species or
// another table. Left out: the quantum liquids hydrogen and helium, and
// phosphorus, written per mole of P atoms while its vapour is P4.
TEST_F(PropCross, VaporisationEntropyAtTheBoilingPointFollowsTroutonsRule)
{
    const std::set<std::string> exempt = Set("H He P");
    int compared = 0;
    for (int z = 1; z <= kRows; ++z) {
        const auto vaporisation = Value(z, "_4H_VAP");
        const auto boils = Value(z, "_TEB");
        if (exempt.count(Symbol(z)) || !vaporisation || !boils) continue;
        ++compared;
        const double entropy = *vaporisation * 1000.0 / *boils; // J/(mol·K)
        EXPECT_GT(entropy, 55.0) << Symbol(z) << ": " << *vaporisation << " kJ/mol at " << *boils << " K";
        EXPECT_LT(entropy, 160.0) << Symbol(z) << ": " << *vaporisation << " kJ/mol at " << *boils << " K";
    }
    EXPECT_GT(compared, 0);
}

// A figure copied into the neighbouring column of the same element: two
// quantities that cannot plausibly share a value to two decimals for one
// element (a conductivity and an enthalpy, two different enthalpies). The
// thermal block of the file is where such shifts have happened (potassium's
// thermal conductivity once stood in the fusion column). A real 0,00 (an
// insulator, a noble gas) may stand in several columns.
TEST_F(PropCross, NoFigureIsCopiedAcrossUnrelatedColumnsOfTheSameElement)
{
    const char* const block[] = {"_0COND_ELE", "_1COND_THE", "_2H_AT", "_3H_FUS", "_4H_VAP"};
    for (int z = 1; z <= kRows; ++z)
        for (std::size_t i = 0; i < std::size(block); ++i)
            for (std::size_t j = i + 1; j < std::size(block); ++j) {
                const std::string& a = Cell(z, block[i]);
                if (a.empty() || a == "0,00") continue;
                EXPECT_NE(a, Cell(z, block[j])) << Symbol(z) << ": " << block[i] << " and " << block[j];
            }
}

// The state at 25 °C follows from the melting and boiling points: gas when
// the element boils below 298,15 K, liquid when it melts below and boils
// above, solid when it melts above; "Inconnue" when neither point is given.
TEST_F(PropCross, StateAt25CelsiusFollowsFromMeltingAndBoilingPoints)
{
    constexpr double room = 298.15;
    for (int z = 1; z <= kRows; ++z) {
        const auto melts = Value(z, "_TF");
        const auto boils = Value(z, "_TEB");
        std::string expected;
        if (boils && *boils <= room)
            expected = "Gaz";
        else if (melts && *melts <= room)
            expected = "Liquide";
        else if (melts)
            expected = "Solide";
        else if (!boils)
            expected = "Inconnue";
        EXPECT_EQ(Cell(z, "_ETAT_PHY"), expected)
            << Symbol(z) << " melts at '" << Cell(z, "_TF") << "' K and boils at '" << Cell(z, "_TEB") << "' K";
    }
}

// For an element whose vapour is made of single atoms, atomising the solid is
// melting it and then boiling it: the two enthalpies add up to about the
// enthalpy of atomisation (within the heat-capacity corrections between 25 °C
// and the melting and boiling points, a few tenths at most). Elements whose
// vapour is molecular (H2, N2, P4, S8, Se2, Te2, I2...) and the noble gases,
// whose atomisation enthalpy is zero by definition, are left out.
TEST_F(PropCross, FusionPlusVaporisationIsAboutTheAtomisationOfAMonatomicVapour)
{
    const std::set<std::string> molecular = Set("H C N O F P S Cl As Se Br Te I");
    int compared = 0;
    for (int z = 1; z <= kRows; ++z) {
        const auto atomisation = Value(z, "_2H_AT");
        const auto fusion = Value(z, "_3H_FUS");
        const auto vaporisation = Value(z, "_4H_VAP");
        if (molecular.count(Symbol(z)) || !atomisation || *atomisation == 0.0 || !fusion || !vaporisation) continue;
        ++compared;
        const double ratio = (*fusion + *vaporisation) / *atomisation;
        EXPECT_GT(ratio, 0.75) << Symbol(z) << ": " << *fusion << " + " << *vaporisation << " for " << *atomisation;
        EXPECT_LT(ratio, 1.15) << Symbol(z) << ": " << *fusion << " + " << *vaporisation << " for " << *atomisation;
    }
    EXPECT_GT(compared, 0);
}

// The electron configuration holds as many electrons as the atomic number,
// no subshell holds more than it can, and the irregular ground states are
// the real ones.
TEST_F(PropCross, ElectronConfigurationsAreTheRealGroundStates)
{
    const std::map<std::string, int> core = {{"He", 2}, {"Ne", 10}, {"Ar", 18}, {"Kr", 36}, {"Xe", 54}, {"Rn", 86}};
    const std::map<char, int> capacity = {{'s', 2}, {'p', 6}, {'d', 10}, {'f', 14}};
    for (int z = 1; z <= kRows; ++z) {
        const std::string& conf = Cell(z, "_2CONFIG__");
        int electrons = 0;
        for (const std::string& part : Split(conf, ' ')) {
            if (part[0] == '[') {
                electrons += core.at(part.substr(1, 2));
                continue;
            }
            const int n = std::stoi(part.substr(2));
            EXPECT_LE(n, capacity.at(part[1])) << conf;
            electrons += n;
        }
        EXPECT_EQ(electrons, z) << conf;
    }
    const std::pair<const char*, const char*> irregular[] = {
        {"Cr", "[Ar] 3d5 4s1"},       {"Cu", "[Ar] 3d10 4s1"},   {"Nb", "[Kr] 4d4 5s1"},
        {"Mo", "[Kr] 4d5 5s1"},       {"Ru", "[Kr] 4d7 5s1"},    {"Rh", "[Kr] 4d8 5s1"},
        {"Pd", "[Kr] 4d10"},          {"Ag", "[Kr] 4d10 5s1"},   {"Pt", "[Xe] 4f14 5d9 6s1"},
        {"Au", "[Xe] 4f14 5d10 6s1"}, {"La", "[Xe] 5d1 6s2"},    {"Ce", "[Xe] 4f1 5d1 6s2"},
        {"Gd", "[Xe] 4f7 5d1 6s2"},   {"Ac", "[Rn] 6d1 7s2"},    {"Th", "[Rn] 6d2 7s2"},
        {"Pa", "[Rn] 5f2 6d1 7s2"},   {"U", "[Rn] 5f3 6d1 7s2"}, {"Np", "[Rn] 5f4 6d1 7s2"},
        {"Cm", "[Rn] 5f7 6d1 7s2"},
    };
    for (const auto& [symbol, conf] : irregular) EXPECT_EQ(Cell(Z(symbol), "_2CONFIG__"), conf) << symbol;
}

} // namespace
