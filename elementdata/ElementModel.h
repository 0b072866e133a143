// SPDX-License-Identifier: GPL-3.0-or-later
// The element table of the session as the windows read it: element z (1 to
// 103) by field name, as text, as a number or as no value. The rows are
// decoded once, here, from the data's Windows-1252 bytes; every number is
// read here with the data's decimal comma, so that no window parses a cell.
//
// The density rule lives here too. The data file gives the density of a
// solid or a liquid in g/cm3 (the same number in kg/L and g/mL) and that of
// a gas in g/L, a thousand times larger for the same quantity: H 0,08,
// Xe 5,37, Rn 9,07. The file stays as it is; which rows are gases is read
// from the state column, which says "Gaz". Whatever compares, colours,
// plots or filters densities takes a gas's value in g/cm3 (the stored
// number / 1000), so that a gas never stands among the metals; whatever
// shows a gas's density as text shows the number as stored with its own
// unit, g/L: "0,08 g/L".
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

/// One value of a property, as compared and as shown.
struct TShownValue {
    std::optional<double> number; ///< nothing for an empty cell or one that is no number
    QString text;                 ///< the cell as the windows show it
};

class TElementModel {
public:
    /// The elements, numbered 1 to kElements.
    static constexpr int kElements = 103;

    /// No element: every accessor gives an empty text and no number.
    TElementModel() = default;
    /// The table of `fieldNames` whose row z - 1 is element z; each row
    /// holds one cell per field, as stored (Windows-1252). Missing rows and
    /// cells are empty; rows past the 103rd are not kept.
    TElementModel(std::vector<std::string> fieldNames, const std::vector<std::vector<std::string>>& rows);

    /// How many elements the rows give (the first Count() of 1..103).
    int Count() const { return count_; }
    /// The table has a column named `field` (letter case ignored).
    bool HasField(std::string_view field) const;
    /// The cell of element `z` in column `field`, without the blanks around
    /// it; an empty text for an unknown field or an element out of 1..103.
    QString Text(int z, std::string_view field) const;
    /// The cell read as a number with a decimal comma ("12,5"); nothing for
    /// an empty cell, a text, an unknown field or an element out of 1..103.
    std::optional<double> Number(int z, std::string_view field) const;
    /// The text the windows show: Text, and for a gas's density the number
    /// followed by its unit ("0,08 g/L").
    QString ShownText(int z, std::string_view field) const;
    /// The number the windows compare: Number, and a density in g/cm3
    /// whatever the state.
    std::optional<double> ShownNumber(int z, std::string_view field) const;
    /// ShownNumber and ShownText of every element at once, element z at
    /// index z - 1 (103 values, also for an unknown field).
    std::vector<TShownValue> Column(std::string_view field) const;

private:
    struct TCell {
        QString text;
        std::optional<double> number;
    };
    // The column index of `field`, or -1.
    int FieldIndex(std::string_view field) const;
    const TCell* Cell(int z, std::string_view field) const;
    bool IsGas(int z) const;

    std::vector<std::string> fieldNames_;
    std::vector<std::vector<TCell>> columns_; // columns_[field][z - 1]
    int stateColumn_ = -1;
    int count_ = 0;
};
