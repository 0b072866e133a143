// SPDX-License-Identifier: GPL-3.0-or-later
// The density column of the element data. The data file gives the density
// of a solid or a liquid in g/cm3 (the same number in kg/L and g/mL) and
// that of a gas in g/L, a thousand times larger for the same quantity: H
// 0,08, Xe 5,37, Rn 9,07. The file stays as it is. Which rows are gases is
// read from the data: the state column says "Gaz".
//
// Every window that compares, colours, plots or filters densities takes a
// gas's value in g/cm3 (the stored number / 1000), so that a gas never
// stands among the metals. Every window that shows a gas's density as text
// shows the number as stored with its own unit, g/L: "0,08 g/L", where the
// density of a solid or a liquid is shown as stored under the column's unit.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TField;

/// The density column and the state column of the data file.
inline constexpr const char* kDensityField = "_M__VOL";
inline constexpr const char* kStateField = "_ETAT_PHY";
/// What the state column says of a gas (at 25 °C).
inline constexpr const char* kGasState = "Gaz";
/// The unit of a gas's density in the data file, and how many of it make
/// the unit of the other densities (1 g/cm3 = 1000 g/L).
inline constexpr const char* kGasDensityUnit = "g/L";
inline constexpr double kGasDensityScale = 1000;

/// `field` names the density column (letter case ignored, as windows look
/// up fields).
bool IsDensityField(std::string_view field);
/// `stateCell` (a cell of the state column, as stored) says "Gaz".
bool IsGasState(std::string_view stateCell);

/// A stored density in g/cm3: `stored` itself, or stored / 1000 for a gas.
double DensityInGramsPerCm3(double stored, std::string_view stateCell);
/// The text of a density cell as the windows show it: the cell as stored,
/// followed by " g/L" for a gas ("0,08 g/L"); an empty cell stays empty.
QString DensityText(std::string_view densityCell, std::string_view stateCell);

/// One value of a numeric property, as compared and as shown.
struct TShownValue {
    std::optional<double> number;   ///< nothing for an empty cell or one that is no number
    QString text;                   ///< the cell as the windows show it
};
/// The values of the cells of column `field` (cells[i] and states[i]: one
/// row's cell of that column and of the state column, as stored; `states`
/// may be shorter, missing cells are no state). A cell is a number with a
/// decimal comma, blanks around it allowed; the density column's numbers
/// are in g/cm3 and a gas's text carries its unit (DensityText).
std::vector<TShownValue> ShownValues(std::string_view field, const std::vector<std::string>& cells,
                                     const std::vector<std::string>& states);

/// The text that a data-aware view shows for `field` in the record its
/// record set stands on: for the density, DensityText with the state
/// cell of that record; for any other field, its text as stored.
QString ShownFieldText(const TField& field);
/// The number that a data-aware view compares for `field` in the record
/// its record set stands on, read from the stored text as the grid reads
/// numbers (TDBGridModel::CellNumber); for the density, in g/cm3 whatever
/// the state. Nothing for a cell that writes no number.
std::optional<double> ShownFieldNumber(const TField& field);
