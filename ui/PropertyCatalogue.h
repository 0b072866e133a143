// SPDX-License-Identifier: GPL-3.0-or-later
// The element properties that the windows offer: one row per property
// column of the data file (columns 1 to 53; LIGNE and COLONNE are offered
// nowhere), with the caption under which each window lists it, its unit and
// the form of its values, the comparison column's title and width, and its
// place in each window's list. The summary panel, the property sheet, the
// chart selector, the heat map's chooser, the column chooser and the
// selection by criteria all build their lists from here. Two properties
// derived from the data, the family and the block (ui/ElementFamily.h),
// follow the file's columns on the sheet, in the column chooser and in the
// criteria.
//
// The windows name some properties differently (the sheet's "Point de
// Fusion (K)" is the selector's "Point de  fusion" and the axis title
// "T fus (K)"): a row holds one caption per role, each exactly as its window
// shows it, blanks included.
#pragma once

#include <string_view>
#include <vector>

/// The windows and dialogs that list properties.
enum class TPropertyPlace {
    Summary,    ///< the summary panel of the main window
    SheetMacro, ///< the property sheet's tab "Macro"
    SheetMicro, ///< the property sheet's tab "Micro"
    Chart,      ///< the chart property selector
    HeatMap,    ///< the chooser of the heat map's property
    Column,     ///< the column chooser of the comparison table
    Criteria,   ///< the selection by criteria: every property, in file order
};

/// How the cells of a column are written in the data file.
enum class TValueForm {
    Text,    ///< any text ("Inconnue", "+3", "-1 0 +1", "Préhistoire" included)
    Integer, ///< an integer, no decimals: "103"
    Decimal, ///< a decimal comma and kDecimalPlaces decimals: "1,01", "-0,30"
};
inline constexpr int kDecimalPlaces = 2;

struct TProperty {
    const char* field; ///< column name in the data file
    TValueForm form = TValueForm::Text;
    const char* unit = ""; ///< unit of the values, "" when none

    // Captions, by the window that shows them (null where the property is
    // not offered).
    const char* sheet = nullptr;      ///< label on the property sheet
    const char* words = nullptr;      ///< name in a sentence that states criteria ("T fus > 2000 K"); every row has one
    const char* chartText = nullptr;  ///< entry of the chart selector and the heat-map chooser
    const char* axis = nullptr;       ///< chart axis title; the heat-map legend's title
    const char* columnText = nullptr; ///< entry of the column chooser
    const char* columnTitle = nullptr;  ///< title of the comparison column, "upper|lower"
    int columnWidth = 0;                ///< width of the comparison column, in pixels
    const char* summaryLabel = nullptr; ///< label beside the summary panel's edit ("Tfus :")
    const char* summaryUnit = nullptr;  ///< unit label after it ("(K)")
    const char* summaryName = nullptr;  ///< name read out for an edit that has no label
    /// What a user needs to read the values right that the caption does not
    /// say (the scale of the electronegativity), or null. The sheet's label,
    /// the heat map's legend and the chart's axis title show it as a tooltip.
    const char* note = nullptr;

    // Place in each window's list, counted from 1; 0: not offered there.
    int summary = 0;
    int macro = 0;
    int micro = 0;
    int chart = 0;
    int heat = 0;
    int column = 0;
};

/// The number of rows: the property columns 1 to 53 of the data file.
inline constexpr int kPropertyCount = 53;

/// Every row of a file column, in the data file's column order.
const std::vector<const TProperty*>& AllProperties();
/// The rows that `place` offers, in the order of its list.
const std::vector<const TProperty*>& PropertiesOf(TPropertyPlace place);
/// The row of column `field` (exact name; a derived property's too), or null.
const TProperty* FindProperty(std::string_view field);
/// The note of column `field`'s row, or "" when it has none.
const char* PropertyNote(std::string_view field);
/// The cells of the property are numbers (an integer or decimal form): the
/// charts plot them, the criteria compare them as numbers.
constexpr bool IsNumeric(const TProperty& p)
{
    return p.form != TValueForm::Text;
}
