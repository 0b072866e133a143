// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PropertyCatalogue.h"

#include "ui/ElementFamily.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// One row per property column, in the data file's order.
constexpr TProperty kProperties[] = {
    {.field = "_NO_AT",
     .form = TValueForm::Integer,
     .sheet = "Numéro Atomique",
     .words = "Numéro atomique",
     .chartText = "Numéro Atomique", .axis = "N° At",
     .columnText = "Numéro Atomique", .columnTitle = "N° At", .columnWidth = 35,
     .summaryName = "Numéro atomique",
     .summary = 1, .macro = 1, .micro = 1, .chart = 1, .heat = 1, .column = 1},
    {.field = "_SYMBOLE",
     .sheet = "Symbole",
     .words = "Symbole",
     .columnText = "Symbole", .columnTitle = "symb.", .columnWidth = 40,
     .summaryName = "Symbole",
     .summary = 3, .macro = 2, .micro = 2, .column = 2},
    {.field = "_NOM",
     .sheet = "Nom",
     .words = "Nom",
     .columnText = "nom", .columnTitle = "nom", .columnWidth = 65,
     .summaryName = "Nom",
     .summary = 4, .macro = 3, .micro = 3, .column = 3},
    {.field = "_M__AT",
     .form = TValueForm::Decimal, .unit = "g/mol",
     .sheet = "Masse Atomique (g/mol)",
     .words = "Masse atomique",
     .chartText = "Masse Atomique ", .axis = "M. At.(g/mol)",
     .columnText = "Masse Atomique ", .columnTitle = "M. At.|(g/mol)", .columnWidth = 45,
     .summaryLabel = "masse at.",
     .summary = 2, .macro = 4, .chart = 2, .heat = 2, .column = 4},
    {.field = "_M__VOL",
     .form = TValueForm::Decimal, .unit = "kg/L",
     .sheet = "Masse Volumique (kg/L)",
     .words = "Masse volumique",
     .chartText = "Masse Volumique", .axis = "M. Vol.(g/mL)",
     .columnText = "Masse Volumique", .columnTitle = "M. Vol.|(g/mL)", .columnWidth = 45,
     .summaryLabel = "m vol :", .summaryUnit = "(g/cm3)",
     .summary = 10, .macro = 5, .chart = 3, .heat = 3, .column = 5},
    {.field = "_ETAT_PHY",
     .sheet = "Etat Physique",
     .words = "État physique",
     .columnText = "Etat Physique", .columnTitle = "Etat ", .columnWidth = 50,
     .macro = 6, .column = 6},
    {.field = "_TF",
     .form = TValueForm::Decimal, .unit = "K",
     .sheet = "Point de Fusion (K)",
     .words = "T fus",
     .chartText = "Point de  fusion", .axis = "T fus (K)",
     .columnText = "Point de  fusion", .columnTitle = "T fus |(K)", .columnWidth = 45,
     .summaryLabel = "Tfus :", .summaryUnit = "(K)",
     .summary = 8, .macro = 7, .chart = 4, .heat = 4, .column = 7},
    {.field = "_TEB",
     .form = TValueForm::Decimal, .unit = "K",
     .sheet = "Point d'ébullition (K)",
     .words = "T éb",
     .chartText = "Point d'ébullition", .axis = "T eb (K)",
     .columnText = "Point d'ébullition", .columnTitle = "T eb |(K)", .columnWidth = 45,
     .summaryLabel = "Teb :", .summaryUnit = "(K)",
     .summary = 9, .macro = 8, .chart = 5, .heat = 5, .column = 8},
    {.field = "_0COND_ELE",
     .form = TValueForm::Decimal, .unit = "MS/m",
     .sheet = "Conductivité Electrique (MS/m)",
     .words = "Conductivité électrique",
     .chartText = "Conductivité électrique", .axis = "Cond. élec. (MS/m)",
     .columnText = "Conductivité électrique", .columnTitle = "Cond. élec. |(MS/m)", .columnWidth = 50,
     .macro = 9, .chart = 9, .heat = 9, .column = 12},
    {.field = "_1COND_THE",
     .form = TValueForm::Decimal, .unit = "W/(m·K)",
     .sheet = "Conductivité Thermique (W/(m·K))",
     .words = "Conductivité thermique",
     .chartText = "Conductivité thermique", .axis = "Cond. therm.(W/(m·K))",
     .columnText = "Conductivité thermique", .columnTitle = "Cond. therm. |(W/(m·K))", .columnWidth = 55,
     .macro = 10, .chart = 10, .heat = 10, .column = 13},
    {.field = "_2H_AT",
     .form = TValueForm::Decimal, .unit = "kJ/mol",
     .sheet = "Enthalpie d'Atomisation (kJ/mol)",
     .words = "Enthalpie d'atomisation",
     .chartText = "Enthalpie d'atomisation", .axis = "H At.(kJ/mol)",
     .columnText = "Enthalpie d'atomisation", .columnTitle = "H At. |(kJ/mol)", .columnWidth = 45,
     .macro = 11, .chart = 6, .heat = 6, .column = 9},
    {.field = "_3H_FUS",
     .form = TValueForm::Decimal, .unit = "kJ/mol",
     .sheet = "Enthalpie de Fusion (kJ/mol)",
     .words = "Enthalpie de fusion",
     .chartText = "Enthalpie de fusion", .axis = "H fus. (kJ/mol)",
     .columnText = "Enthalpie de fusion", .columnTitle = "H fus. |(kJ/mol)", .columnWidth = 45,
     .macro = 12, .chart = 7, .heat = 7, .column = 10},
    {.field = "_4H_VAP",
     .form = TValueForm::Decimal, .unit = "kJ/mol",
     .sheet = "Enthalpie de Vaporisation (kJ/mol)",
     .words = "Enthalpie de vaporisation",
     .chartText = "Enthalpie de vaporisation", .axis = "H vap. (kJ/mol)",
     .columnText = "Enthalpie de vaporisation", .columnTitle = "H vap. |(kJ/mol)", .columnWidth = 45,
     .macro = 13, .chart = 8, .heat = 8, .column = 11},
    {.field = "_5AB_COSM",
     .form = TValueForm::Decimal, .unit = "log",
     .sheet = "Abondance Cosmique (log)",
     .words = "Abondance cosmique (log)",
     .chartText = "Abondance cosmique", .axis = "Ab. cosm. (log)",
     .columnText = "Abondance cosmique", .columnTitle = "Ab. cosm. |(log)", .columnWidth = 50,
     .macro = 14, .chart = 11, .heat = 11, .column = 14},
    {.field = "_6AB_TER",
     .form = TValueForm::Decimal, .unit = "log",
     .sheet = "Abondance Terrestre (log)",
     .words = "Abondance terrestre (log)",
     .chartText = "Abondance terrestre", .axis = "Ab. terr. (log)",
     .columnText = "Abondance terrestre", .columnTitle = "Ab. terr. |(log)", .columnWidth = 50,
     .macro = 15, .chart = 12, .heat = 12, .column = 15},
    {.field = "_7DECOUVER",
     .unit = "année",
     .sheet = "Année de la Découverte",
     .words = "Année de la découverte",
     .columnText = "Année de la Découverte", .columnTitle = "Découverte", .columnWidth = 66,
     .macro = 17, .column = 16},
    {.field = "_8SOURCE",
     .sheet = "Source",
     .words = "Source",
     .columnText = "Source", .columnTitle = "Source", .columnWidth = 256,
     .macro = 18, .column = 17},
    {.field = "_9STRUCTUR",
     .sheet = "Structure Cristalline",
     .words = "Structure cristalline",
     .columnText = "Structure", .columnTitle = "Structure", .columnWidth = 220,
     .macro = 19, .column = 18},
    {.field = "_0DURET_",
     .form = TValueForm::Decimal, .unit = "Mohs",
     .sheet = "Dureté (échelle de Mohs)",
     .words = "Dureté (Mohs)",
     .chartText = "Dureté", .axis = "Dureté",
     .columnText = "Dureté", .columnTitle = "Dureté", .columnWidth = 50,
     .macro = 16, .chart = 13, .heat = 13, .column = 19},
    {.field = "_1COULEUR",
     .sheet = "Couleur",
     .words = "Couleur",
     .columnText = "Couleur", .columnTitle = "Couleur", .columnWidth = 80,
     .macro = 20, .column = 20},
    {.field = "_2CARACT",
     .sheet = "Caractéristiques",
     .words = "Caractéristiques",
     .columnText = "Caractéristiques", .columnTitle = "Caractéristiques", .columnWidth = 259,
     .macro = 21, .column = 21},
    {.field = "_3APPL",
     .sheet = "Applications",
     .words = "Applications",
     .columnText = "Applications", .columnTitle = "Applications", .columnWidth = 260,
     .macro = 22, .column = 22},
    {.field = "_4TOXICIT_",
     .sheet = "Toxicité",
     .words = "Toxicité",
     .columnText = "Toxicité", .columnTitle = "toxic", .columnWidth = 60,
     .macro = 23, .column = 23},
    {.field = "_5CANCER",
     .sheet = "Action Cancérigène",
     .words = "Action cancérigène",
     .columnText = "Action Cancérigène", .columnTitle = "cancer.", .columnWidth = 50,
     .macro = 24, .column = 24},
    {.field = "_6R__AIR",
     .sheet = "Réaction /AIR",
     .words = "Réaction avec l'air",
     .columnText = "Réaction avec l'air", .columnTitle = "Réaction/air", .columnWidth = 160,
     .macro = 25, .column = 25},
    {.field = "_7R__EAU",
     .sheet = "Réaction /EAU",
     .words = "Réaction avec l'eau",
     .columnText = "Réaction avec l'eau", .columnTitle = "Réaction/eau", .columnWidth = 150,
     .macro = 26, .column = 26},
    {.field = "_81R__HCL",
     .sheet = "Réaction /HCl",
     .words = "Réaction avec HCl",
     .columnText = "Réaction avec HCl", .columnTitle = "Réaction/HCl", .columnWidth = 150,
     .macro = 27, .column = 27},
    {.field = "_9R__HNO3",
     .sheet = "Réaction /HNO3",
     .words = "Réaction avec HNO3",
     .columnText = "Réaction avec HNO3", .columnTitle = "Réaction/HNO3", .columnWidth = 150,
     .macro = 28, .column = 28},
    {.field = "_0R__NAOH",
     .sheet = "Réaction /NaOH",
     .words = "Réaction avec NaOH",
     .columnText = "Réaction avec NaOH", .columnTitle = "Réaction/NaOH", .columnWidth = 150,
     .macro = 29, .column = 29},
    {.field = "_1ISOTOPES",
     .form = TValueForm::Integer,
     .sheet = "Nombre d'Isotopes",
     .words = "Nombre d'isotopes",
     .chartText = "Nombre d'isotopes", .axis = "nb Isotopes",
     .columnText = "Nombre d'isotopes", .columnTitle = "Isotopes", .columnWidth = 55,
     .micro = 4, .chart = 14, .heat = 14, .column = 30},
    {.field = "_2CONFIG__",
     .sheet = "Configuration Electronique",
     .words = "Configuration électronique",
     .columnText = "Configuration électronique", .columnTitle = "Config", .columnWidth = 120,
     .summaryName = "Configuration électronique",
     .summary = 5, .micro = 18, .column = 31},
    {.field = "_3EN",
     .form = TValueForm::Decimal,
     .sheet = "Electronégativité",
     .words = "Électronégativité",
     .chartText = "Electronégativité", .axis = "E.N.",
     .columnText = "Electronégativité", .columnTitle = "E.N.", .columnWidth = 45,
     .summaryLabel = "E.N. :",
     .note = "Échelle d'Allred-Rochow (et non de Pauling)",
     .summary = 6, .micro = 5, .chart = 18, .heat = 18, .column = 35},
    {.field = "_4AE",
     .form = TValueForm::Decimal, .unit = "kJ/mol",
     .sheet = "Affinité Electronique (kJ/mol)",
     .words = "Affinité électronique",
     .chartText = "Affinité électronique", .axis = "A.E.(kJ/mol)",
     .columnText = "Affinité électronique", .columnTitle = "A.E.|(kJ/mol)", .columnWidth = 45,
     .summaryLabel = "A.E. :", .summaryUnit = "(kJ/mol)",
     .summary = 7, .micro = 6, .chart = 19, .heat = 19, .column = 36},
    {.field = "_5POLARIS",
     .form = TValueForm::Decimal, .unit = "Å³",
     .sheet = "Polarisabilité (a**3)",
     .words = "Polarisabilité",
     .chartText = "Polarisabilité", .axis = "Polarisabilité(a**3)",
     .columnText = "Polarisabilité", .columnTitle = "Polaris.|(a**3)", .columnWidth = 45,
     .micro = 7, .chart = 20, .heat = 20, .column = 37},
    {.field = "_6VOL_AT",
     .form = TValueForm::Decimal, .unit = "mL/mol",
     .sheet = "Volume Atomique (mL/mol)",
     .words = "Volume atomique",
     .chartText = "Volume atomique", .axis = "Vol. at.(mL/mol)",
     .columnText = "Volume atomique", .columnTitle = "Vol. at.|(mL/mol)", .columnWidth = 45,
     .summaryLabel = "vol at :", .summaryUnit = "(ml/mol)",
     .summary = 11, .micro = 8, .chart = 21, .heat = 21, .column = 38},
    {.field = "_7R_AT",
     .form = TValueForm::Decimal, .unit = "pm",
     .sheet = "Rayon Atomique (pm)",
     .words = "Rayon atomique",
     .chartText = "Rayon atomique", .axis = "R. at.(pm)",
     .columnText = "Rayon atomique", .columnTitle = "R. at.|(pm)", .columnWidth = 45,
     .micro = 9, .chart = 22, .heat = 22, .column = 39},
    {.field = "_8E_1ERE_I",
     .form = TValueForm::Decimal, .unit = "kJ/mol",
     .sheet = "Energie de 1ère Ionisation (kJ/mol)",
     .words = "Énergie de 1re ionisation",
     .chartText = "Energie de 1ère ionisation", .axis = "E 1ère ionisation(kJ/mol)",
     .columnText = "Energie de 1ère ionisation", .columnTitle = "E 1ère ion|(kJ/mol)", .columnWidth = 60,
     .micro = 10, .chart = 15, .heat = 15, .column = 32},
    {.field = "_9E_2EME_I",
     .form = TValueForm::Decimal, .unit = "kJ/mol",
     .sheet = "Energie de 2ème Ionisation (kJ/mol)",
     .words = "Énergie de 2e ionisation",
     .chartText = "Energie de  2ème ionisation", .axis = "E 2ème ionisation(kJ/mol)",
     .columnText = "Energie de  2ème ionisation", .columnTitle = "E 2ème ion|(kJ/mol)", .columnWidth = 60,
     .micro = 11, .chart = 16, .heat = 16, .column = 33},
    {.field = "_0E_3EME_I",
     .form = TValueForm::Decimal, .unit = "kJ/mol",
     .sheet = "Energie de 3ème Ionisation (kJ/mol)",
     .words = "Énergie de 3e ionisation",
     .chartText = "Energie de  3ème ionisation", .axis = "E 3ème ionisation(kJ/mol)",
     .columnText = "Energie de  3ème ionisation", .columnTitle = "E 3ème ion|(kJ/mol)", .columnWidth = 60,
     .micro = 12, .chart = 17, .heat = 17, .column = 34},
    {.field = "_1RI_1_",
     .form = TValueForm::Decimal, .unit = "pm",
     .sheet = "Rayon Ionique (ion 1-) (pm)",
     .words = "Rayon ionique (ion 1-)",
     .chartText = "Rayon ionique : ion 1-", .axis = "RI (ion 1-)(pm)",
     .columnText = "Rayon ionique : ion 1-", .columnTitle = "RI (1-)|(pm)", .columnWidth = 45,
     .micro = 13, .chart = 24, .heat = 24, .column = 41},
    {.field = "_2RI_1_",
     .form = TValueForm::Decimal, .unit = "pm",
     .sheet = "Rayon Ionique (ion 1+) (pm)",
     .words = "Rayon ionique (ion 1+)",
     .chartText = "Rayon ionique :  ion 1+", .axis = "RI (ion 1+)(pm)",
     .columnText = "Rayon ionique :  ion 1+", .columnTitle = "RI (1+)|(pm)", .columnWidth = 45,
     .micro = 14, .chart = 25, .heat = 25, .column = 42},
    {.field = "_4RI_2_",
     .form = TValueForm::Decimal, .unit = "pm",
     .sheet = "Rayon Ionique (ion 2+) (pm)",
     .words = "Rayon ionique (ion 2+)",
     .chartText = "Rayon ionique :  ion 2+", .axis = "RI (ion 2+)(pm)",
     .columnText = "Rayon ionique :  ion 2+", .columnTitle = "RI (2+)|(pm)", .columnWidth = 45,
     .micro = 16, .chart = 26, .heat = 26, .column = 43},
    {.field = "_3RI_2_",
     .form = TValueForm::Decimal, .unit = "pm",
     .sheet = "Rayon Ionique (ion 2-) (pm)",
     .words = "Rayon ionique (ion 2-)",
     .chartText = "Rayon ionique : ion 2-", .axis = "RI (ion 2-)(pm)",
     .columnText = "Rayon ionique : ion 2-", .columnTitle = "RI (2-)|(pm)", .columnWidth = 45,
     .micro = 15, .chart = 23, .heat = 23, .column = 40},
    {.field = "_5RI_3_",
     .form = TValueForm::Decimal, .unit = "pm",
     .sheet = "Rayon Ionique (ion 3+) (pm)",
     .words = "Rayon ionique (ion 3+)",
     .chartText = "Rayon ionique :  ion 3+", .axis = "RI (ion3+)(pm)",
     .columnText = "Rayon ionique :  ion 3+", .columnTitle = "RI (3+)|(pm)", .columnWidth = 45,
     .micro = 17, .chart = 27, .heat = 27, .column = 44},
    {.field = "_6NO_TOTAL",
     .sheet = "Nombres d'oxydation total",
     .words = "Nombres d'oxydation",
     .columnText = "Nombres d'oxydation total", .columnTitle = "NO total", .columnWidth = 150,
     .micro = 19, .column = 45},
    {.field = "_7NO_COURA",
     .sheet = "Nombres d'Oxydation courants",
     .words = "Nombres d'oxydation courants",
     .columnText = "Nombre d'oxydation courant", .columnTitle = "NO courant", .columnWidth = 90,
     .micro = 20, .column = 46},
    {.field = "_8NO_MAXC",
     .sheet = "Nombre d'Oxydation max courant",
     .words = "Nombre d'oxydation max courant",
     .columnText = "Nombre d'oxydation Max.courant", .columnTitle = "NO max|courant", .columnWidth = 45,
     .micro = 21, .column = 47},
    {.field = "_9NO_MINC",
     .sheet = "Nombre d'Oxydation min courant",
     .words = "Nombre d'oxydation min courant",
     .columnText = "Nombre d'oxydation Min.courant", .columnTitle = "NO min|courant", .columnWidth = 45,
     .micro = 22, .column = 48},
    {.field = "_0NO_MAX",
     .sheet = "Nombre d'Oxydation max connu",
     .words = "Nombre d'oxydation max connu",
     .columnText = "Nombre d'oxydation Max. connu", .columnTitle = "NO max|connu", .columnWidth = 45,
     .micro = 23, .column = 49},
    {.field = "_1NO_MIN",
     .sheet = "Nombre d'Oxydation min connu",
     .words = "Nombre d'oxydation min connu",
     .columnText = "Nombre d'oxydation Min.connu", .columnTitle = "NO min|connu", .columnWidth = 45,
     .micro = 24, .column = 50},
    {.field = "_2DERIV__C",
     .sheet = "Dérivé binaire avec Cl",
     .words = "Dérivé binaire avec Cl",
     .columnText = "Dérivé binaire avec Cl", .columnTitle = "dérivé|avec Cl", .columnWidth = 170,
     .micro = 25, .column = 53},
    {.field = "_3D_RIV__H",
     .sheet = "Dérivé binaire avec H",
     .words = "Dérivé binaire avec H",
     .columnText = "Dérivé binaire avec H", .columnTitle = "dérivé|avec H", .columnWidth = 150,
     .micro = 26, .column = 51},
    {.field = "_4D_RIV__O",
     .sheet = "Dérivé binaire avec O",
     .words = "Dérivé binaire avec O",
     .columnText = "Dérivé binaire avec O", .columnTitle = "dérivé|avec O", .columnWidth = 190,
     .micro = 27, .column = 52},
};
// The count of 53 is also a number the code below reckons with: PlacesAreOneToCount takes it as
// the highest rank allowed, and Ordered uses it to shift the derived rows behind the file's. A
// file column added to or taken from the table therefore needs kPropertyCount changed with it. The
// rows of kDerived are not counted.
static_assert(std::size(kProperties) == kPropertyCount);

// The two properties derived from the data rather than read from a column
// (ui/ElementFamily.h): the tables of the windows that offer them carry
// them as two more columns. They follow the file's columns in each list
// that offers them: the sheet's "Micro" tab, the column chooser and the
// criteria.
constexpr TProperty kDerived[] = {
    {.field = kFamilyField,
     .sheet = "Famille",
     .columnText = "Famille", .columnTitle = "famille", .columnWidth = 140,
     .micro = 28, .column = 53},
    {.field = kBlockField,
     .sheet = "Bloc",
     .columnText = "Bloc", .columnTitle = "bloc", .columnWidth = 30,
     .micro = 29, .column = 54},
};

// Gives the rank of `p` in the list of `place`, counted from 1, or 0 when the list does not offer
// it. Only Criteria uses `index`, the row's position counted through kProperties and then on
// through kDerived, so a caller passes 53 + i for derived row i. For example _0DURET_, at index
// 18, has rank 16 on the "Macro" tab, 13 in the chart selector and 19 in the criteria.
constexpr int RankIn(const TProperty& p, TPropertyPlace place, std::size_t index)
{
    // There is no default label: an enumerator added to TPropertyPlace without a case here would
    // end at the 0 below, and its list would come out empty.
    switch (place) {
    case TPropertyPlace::Summary: return p.summary;
    case TPropertyPlace::SheetMacro: return p.macro;
    case TPropertyPlace::SheetMicro: return p.micro;
    case TPropertyPlace::Chart: return p.chart;
    case TPropertyPlace::HeatMap: return p.heat;
    case TPropertyPlace::Column: return p.column;
    // Criteria has no member in TProperty because its order is that of the table itself. One is
    // added since 0 means "not offered": index 0 becomes rank 1, the last file row at index 52
    // becomes 53, and the derived rows, passed as 53 and 54, become 54 and 55.
    case TPropertyPlace::Criteria: return static_cast<int>(index) + 1;
    }
    // Reached only for a value that no case names; 0 keeps the row out of the list.
    return 0;
}

// The places must stand here in the order of the enumeration, without a gap: PropertiesOf builds
// its lists in this order and then picks one by the enumerator's value (Summary 0 to Criteria 6).
// A new place goes into the enumeration, into RankIn and into the same position here; the checks
// below cover only places named in this array.
constexpr std::array kPlaces = {TPropertyPlace::Summary, TPropertyPlace::SheetMacro, TPropertyPlace::SheetMicro,
                                TPropertyPlace::Chart,   TPropertyPlace::HeatMap,    TPropertyPlace::Column,
                                TPropertyPlace::Criteria};

// Compares the characters, also while compiling; == on the two pointers would compare addresses.
// Neither argument may be null, because a string_view cannot be built from a null pointer.
constexpr bool Same(const char* a, const char* b)
{
    return std::string_view(a) == std::string_view(b);
}

// Checked while compiling, so that a slip in the table cannot reach a
// window: each field once; in every list the places run 1, 2, ... without a
// gap or a place taken twice; an offered property has the captions its
// window shows.
constexpr bool FieldsAreUnique()
{
    // The inner loop starts one past the outer, so that each pair is compared once and no row is
    // compared with itself. That makes 53 * 52 / 2 = 1378 comparisons, all of them while
    // compiling.
    for (std::size_t i = 0; i < std::size(kProperties); ++i)
        for (std::size_t j = i + 1; j < std::size(kProperties); ++j)
            if (Same(kProperties[i].field, kProperties[j].field)) return false;
    // Only rows of kProperties were compared; the two derived fields take no part.
    return true;
}
// FindProperty stops at the first match, so a second row with the same field could never be found
// by name, though it would still appear in the lists.
static_assert(FieldsAreUnique(), "a field stands in two rows of the property catalogue");

// Counts the rows that the list offers, say n, then requires exactly one holder for each rank from
// 1 to n. As n rows share n ranks, this leaves no row over that could hold a rank above n, so gaps
// and duplicates are both caught without sorting.
constexpr bool PlacesAreOneToCount(TPropertyPlace place)
{
    // Number of rows with a rank above 0, which is also the last rank the list may use: 11 for the
    // summary panel, 53 for the column chooser.
    int count = 0;
    for (std::size_t i = 0; i < std::size(kProperties); ++i) {
        // The index matters for Criteria alone, whose ranks are 1 to 53 by construction, so that
        // list passes whatever the rows hold.
        const int rank = RankIn(kProperties[i], place, i);
        // A negative rank must be refused here, since the counting below would take it for "not
        // offered". The upper bound also keeps the file's ranks under the sort keys of the derived
        // rows in Ordered, which start at 55.
        if (rank < 0 || rank > kPropertyCount) return false;
        // Rank 0 is no error: a list may offer only part of the table.
        if (rank > 0) ++count;
    }
    // With a count of 0 the loop does not run, and a list that offers nothing passes.
    for (int rank = 1; rank <= count; ++rank) {
        // Starts again from 0 for each rank, since it counts the rows that claim this one place.
        int holders = 0;
        for (std::size_t i = 0; i < std::size(kProperties); ++i)
            if (RankIn(kProperties[i], place, i) == rank) ++holders;
        // Ranks 1, 2, 4 give a count of 3 and fail at rank 3, which has no holder. Ranks 1, 2, 2
        // also give 3 and fail at rank 2, which has two.
        if (holders != 1) return false;
    }
    // The ranks in use are now exactly 1 to count, so sorting by them gives one definite order.
    return true;
}
// Changing one rank in the table usually means shifting others of the same list: a property
// inserted at chart place 5 moves the former 5 to 27 up by one, or the build stops here.
static_assert(std::all_of(kPlaces.begin(), kPlaces.end(), PlacesAreOneToCount),
              "a list of the property catalogue skips a place or has two properties in one place");

// Tests one row against the lists that offer it. A caption may stay null only where no list needs
// it, so that a window can use the captions of its own role without testing them for null.
constexpr bool CaptionsAreThere(const TProperty& p)
{
    // Stricter than the tests that follow: a file row must have a sheet label and must stand on at
    // least one of the two tabs. Standing on both is allowed, as _NO_AT, _SYMBOLE and _NOM do.
    const bool sheet = p.sheet && (p.macro > 0 || p.micro > 0);
    // Either text is enough: _TF has a visible label, while _SYMBOLE has only the name that is
    // read out. The unit label stays optional.
    const bool summary = p.summary == 0 || p.summaryLabel || p.summaryName;
    // The chart selector and the heat map share these two captions, so a rank in either list makes
    // both of them necessary.
    const bool chart = (p.chart == 0 && p.heat == 0) || (p.chartText && p.axis);
    // The width is checked with the texts because its default is 0, which a row that leaves it out
    // would keep.
    const bool column = p.column == 0 || (p.columnText && p.columnTitle && p.columnWidth > 0);
    // `words` is required whatever the ranks are, because the criteria offer every file row.
    return sheet && summary && chart && column && p.words;
}
// Runs over kProperties only; the derived rows are not held to these rules.
static_assert(std::all_of(std::begin(kProperties), std::end(kProperties), CaptionsAreThere),
              "a property of the catalogue lacks a caption of a window that offers it");

// The charts plot numbers: they offer exactly the columns whose cells are
// numbers, and so does the heat map.
static_assert(std::all_of(std::begin(kProperties), std::end(kProperties),
                          [](const TProperty& p) { return (p.chart > 0) == IsNumeric(p) && (p.heat > 0) == IsNumeric(p); }),
              "the charts offer a column that is not numeric, or leave out a numeric one");

// Builds one list: gathers the rows that `place` offers, each with a sort key, sorts by the key
// and then drops it. The pointers in the result lead into kProperties and kDerived, which last as
// long as the program, so lists may be copied freely and nobody deletes the rows.
std::vector<const TProperty*> Ordered(TPropertyPlace place, bool withDerived)
{
    // The sort key comes first and the row second. A file row's key is its rank, 1 to 53; a
    // derived row's key is its rank plus 54, hence 55 or more.
    std::vector<std::pair<int, const TProperty*>> ranked;
    // Rows without a rank are left out here. The shift by 54 for derived rows is what keeps them
    // last whatever rank they carry: on the "Micro" tab kFamilyField with rank 28 gets key 82, in
    // the column chooser rank 53 gets key 107, behind the file row that has rank 53 itself.
    // Without it those two would tie.
    for (std::size_t i = 0; i < std::size(kProperties); ++i)
        if (const int rank = RankIn(kProperties[i], place, i); rank > 0) ranked.emplace_back(rank, &kProperties[i]);
    // The derived properties after the file's, in their own order.
    if (withDerived)
        for (std::size_t i = 0; i < std::size(kDerived); ++i)
            if (const int rank = RankIn(kDerived[i], place, kPropertyCount + i); rank > 0)
                ranked.emplace_back(kPropertyCount + 1 + rank, &kDerived[i]);
    // Only the key is compared. std::sort does not keep the order of equal elements, so the result
    // is definite only because no two rows of a list share a key.
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Stays empty when no row has a rank for this place.
    std::vector<const TProperty*> list;
    // The keys have done their work once the rows are in order; callers see positions in the list,
    // not ranks.
    for (const auto& r : ranked) list.push_back(r.second);
    return list;
}

} // namespace

// Uses the Criteria order, which is the table's own, and leaves the derived rows out, so the list
// has 53 entries and entry i is row i of kProperties. PropertiesOf(Criteria) has the same entries
// followed by the two derived ones, 55 in all.
const std::vector<const TProperty*>& AllProperties()
{
    // Built at the first call and kept until the program ends. The language makes this
    // initialisation run once even when several threads arrive together.
    static const std::vector<const TProperty*> all = Ordered(TPropertyPlace::Criteria, false);
    // Callers share this one list through the reference, which stays valid between calls.
    return all;
}

// Returns a ready list; nothing is sorted after the first call. Derived rows are asked for
// everywhere, but they show up only where they have a rank: on the "Micro" tab, in the column
// chooser and in the criteria. The summary, "Macro", chart and heat map lists hold file rows
// alone.
const std::vector<const TProperty*>& PropertiesOf(TPropertyPlace place)
{
    // All seven lists are built together at the first call for any place, by a lambda called on
    // the spot so that the array can be const.
    static const std::array<std::vector<const TProperty*>, kPlaces.size()> lists = [] {
        // One list for each entry of kPlaces; the array grows with it.
        std::array<std::vector<const TProperty*>, kPlaces.size()> l;
        // List i belongs to kPlaces[i], which is the enumerator with value i as long as both stand
        // in the same order.
        for (std::size_t i = 0; i < kPlaces.size(); ++i) l[i] = Ordered(kPlaces[i], true);
        // Handed over to the static array; the sorted lists are not built again.
        return l;
    }();
    // The index is not checked: `place` must be one of the enumerators, and each of them must have
    // its entry in kPlaces.
    return lists[static_cast<std::size_t>(place)];
}

// Goes through the rows one by one, which is quick enough for 55 of them. The comparison is exact,
// with case and underscores. The caller must expect null for a name that is in neither table, and
// must not delete the row it gets.
const TProperty* FindProperty(std::string_view field)
{
    // File columns are searched first, so they would win over a derived row of the same name.
    for (const TProperty& p : kProperties)
        if (field == p.field) return &p;
    // The derived rows have to be searched separately, because AllProperties and kProperties do
    // not hold them.
    for (const TProperty& p : kDerived)
        if (field == p.field) return &p;
    // An unknown name is an ordinary result here, not an error.
    return nullptr;
}

// Spares callers the test for null: the result can be used as text at once. An unknown field and a
// known one without a note both give "", so this cannot tell whether a column exists; FindProperty
// can.
const char* PropertyNote(std::string_view field)
{
    // Null when no row has this name, hence the test of `p` before its note is read.
    const TProperty* p = FindProperty(field);
    // At present only _3EN carries a note, the scale of its values; any other field takes the ""
    // branch.
    return p && p->note ? p->note : "";
}
