// SPDX-License-Identifier: GPL-3.0-or-later
#include "elementdata/ElementModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Four rows as the data file stores them: Windows-1252 bytes ("H\xE9lium"
// is "Hélium"), decimal commas, blanks around cells, an empty cell, a text
// where a number might stand, and two gases.
TElementModel Fixture()
{
    return TElementModel({"_NO_AT", "_NOM", "_M__VOL", "_ETAT_PHY", "_TF"},
                         {{"1", "Hydrog\xE8ne", "0,08", "Gaz", " 14,06 "},
                          {"2", "H\xE9lium", "0,18", "Gaz", ""},
                          {"3", "Lithium", " 0,53 ", "Solide", "453,69"},
                          {"4", "B\xE9ryllium", "", "Solide", "env. 1560"}});
}

TEST(ElementModel, DecodesWindows1252TextOnceAndTrimsBlanks)
{
    const TElementModel model = Fixture();
    EXPECT_EQ(model.Text(2, "_NOM"), QString::fromUtf8("Hélium"));
    EXPECT_EQ(model.Text(4, "_nom"), QString::fromUtf8("Béryllium")); // field names in any case
    EXPECT_EQ(model.Text(1, "_TF"), QStringLiteral("14,06"));
    EXPECT_EQ(model.Text(3, "_M__VOL"), QStringLiteral("0,53"));
}

TEST(ElementModel, NumbersReadWithADecimalCommaAndNoValueOtherwise)
{
    const TElementModel model = Fixture();
    struct Case {
        int z;
        const char* field;
        std::optional<double> number;
    };
    const Case cases[] = {
        {1, "_TF", 14.06}, // blanks around the cell
        {3, "_TF", 453.69},
        {2, "_TF", std::nullopt}, // empty cell
        {4, "_TF", std::nullopt}, // text
        {3, "_NOM", std::nullopt},
        {1, "_M__VOL", 0.08}, // as stored, gas or not
        {1, "_INCONNU", std::nullopt},
        {0, "_TF", std::nullopt},
        {104, "_TF", std::nullopt},
        {5, "_TF", std::nullopt}, // an element the rows do not reach
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.z << " " << c.field);
        const std::optional<double> number = model.Number(c.z, c.field);
        ASSERT_EQ(number.has_value(), c.number.has_value());
        if (number) {
            EXPECT_DOUBLE_EQ(*number, *c.number);
        }
    }
    EXPECT_TRUE(model.Text(104, "_NOM").isEmpty());
    EXPECT_TRUE(model.Text(1, "_INCONNU").isEmpty());
}

TEST(ElementModel, GasDensityComparedInGramsPerCm3AndShownWithItsUnit)
{
    const TElementModel model = Fixture();
    EXPECT_EQ(model.ShownText(1, "_M__VOL"), QStringLiteral("0,08 g/L"));
    EXPECT_EQ(model.ShownText(3, "_m__vol"), QStringLiteral("0,53"));
    EXPECT_EQ(model.ShownText(4, "_M__VOL"), QString());           // no unit on an empty cell
    EXPECT_EQ(model.ShownText(1, "_TF"), QStringLiteral("14,06")); // the rule is the density's only
    EXPECT_DOUBLE_EQ(*model.ShownNumber(2, "_M__VOL"), 0.00018);
    EXPECT_DOUBLE_EQ(*model.ShownNumber(3, "_M__VOL"), 0.53);
    EXPECT_DOUBLE_EQ(*model.ShownNumber(1, "_TF"), 14.06);
    EXPECT_FALSE(model.ShownNumber(4, "_M__VOL"));
}

TEST(ElementModel, ColumnGivesEveryElementsShownValue)
{
    const TElementModel model = Fixture();
    EXPECT_EQ(model.Count(), 4);
    const std::vector<TShownValue> density = model.Column("_M__VOL");
    ASSERT_EQ(density.size(), 103u);
    EXPECT_DOUBLE_EQ(*density[0].number, 0.00008);
    EXPECT_EQ(density[1].text, QStringLiteral("0,18 g/L"));
    EXPECT_DOUBLE_EQ(*density[2].number, 0.53);
    EXPECT_FALSE(density[3].number);
    EXPECT_FALSE(density[102].number);
    EXPECT_TRUE(density[102].text.isEmpty());

    const std::vector<TShownValue> unknown = model.Column("_INCONNU");
    ASSERT_EQ(unknown.size(), 103u);
    EXPECT_FALSE(unknown[0].number);
}

TEST(ElementModel, StateWithoutStateColumnIsNoGas)
{
    const TElementModel model({"_M__VOL"}, {{"0,08"}});
    EXPECT_EQ(model.ShownText(1, "_M__VOL"), QStringLiteral("0,08"));
    EXPECT_DOUBLE_EQ(*model.ShownNumber(1, "_M__VOL"), 0.08);
}

} // namespace
