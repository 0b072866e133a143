// SPDX-License-Identifier: GPL-3.0-or-later
// The molar mass of a chemical formula typed by the user: "H2O",
// "Ca3(PO4)2", "[Cu(NH3)4]SO4", "CuSO4·5H2O", "SO4^2-". The formula is read
// once, left to right, without recursion: an explicit stack holds the
// groups opened by "(" and "[". A formula that cannot be read gives the
// place of the first fault and a French message naming it.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

class TElementData;

/// One element as the calculator knows it: its symbol, its name as the data
/// file writes it ("Technétium"), and its atomic mass in g/mol, none when
/// the data has no usable mass for it.
struct TElementMass {
    QString symbol;
    QString name;
    std::optional<double> mass;
};

/// The elements a formula may name, found by symbol. Symbols are
/// case-sensitive: "Co" is cobalt, "CO" carbon and oxygen.
class TElementMasses {
public:
    TElementMasses() = default;
    explicit TElementMasses(std::vector<TElementMass> elements);

    /// The element whose symbol is `symbol`, or null.
    const TElementMass* Find(QStringView symbol) const;
    const std::vector<TElementMass>& Elements() const { return elements_; }

private:
    std::vector<TElementMass> elements_; // sorted by symbol
};

/// The symbols, names and atomic masses of the session's element data
/// (columns _SYMBOLE, _NOM, _M__AT; a mass cell that is empty, not a number
/// or not above zero gives no mass).
TElementMasses ReadElementMasses(const TElementData& data);

/// One element of a formula: how many atoms of it, their mass in g/mol
/// (count x atomic mass) and their share of the whole mass in percent.
struct TFormulaElement {
    const TElementMass* element = nullptr;
    std::int64_t count = 0;
    double mass = 0;
    double percent = 0;
};

/// What a formula gives: its elements in the order they first appear and
/// its molar mass, or a fault.
struct TMolarMass {
    std::vector<TFormulaElement> elements;
    double total = 0; // g/mol
    /// A remark on what was read but not counted ("charge ignorée ..."), or
    /// an empty text.
    QString note;
    /// The fault: its index in the text (0-based, in UTF-16 units as a
    /// QLineEdit's cursor counts) and its French message, whose positions
    /// count from 1. No fault: an index of -1 and an empty message.
    qsizetype faultIndex = -1;
    QString fault;

    bool Ok() const { return fault.isEmpty(); }
};

/// The largest coefficient a formula may hold, and the most atoms of one
/// element it may add up to.
inline constexpr std::int64_t kMaxCoefficient = 999'999;
inline constexpr std::int64_t kMaxAtoms = 1'000'000'000;

/// Reads `formula` and adds up its molar mass with the atomic masses of
/// `masses`. Element symbols take a capital and at most one small letter;
/// a count follows a symbol or a closing bracket directly ("H2", "(OH)2");
/// "(" ")" and "[" "]" nest to any depth and must match; "·", ".", "*",
/// "•" or "⋅" join the parts of a hydrate, each of which may start with a
/// multiplier ("CuSO4·5H2O"); subscript digits count as digits ("H₂O");
/// spaces between the parts are ignored. A charge after "^" ("SO4^2-") or
/// trailing "+", "-" or "−" ("NH4+") ends the formula and is ignored, with
/// a note.
TMolarMass ComputeMolarMass(QStringView formula, const TElementMasses& masses);

/// The percentages of `result` in hundredths of a percent, rounded so that
/// they add up to exactly 100,00 % (the largest remainders are rounded up),
/// in the order of result.elements.
std::vector<std::int64_t> RoundedPercentHundredths(const TMolarMass& result);
