// SPDX-License-Identifier: GPL-3.0-or-later
// The density rule (elementdata/ElementModel.h) for the texts of the
// record sets: the data-aware views and the cells handed over as bytes.
#pragma once

#include "elementdata/ElementModel.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TField;

/// The text of a density cell as the windows show it: the cell as stored,
/// followed by " g/L" for a gas ("0,08 g/L"); an empty cell stays empty.
QString DensityText(std::string_view densityCell, std::string_view stateCell);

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
