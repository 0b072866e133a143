// SPDX-License-Identifier: GPL-3.0-or-later
// The classic classification of the elements: the family (alkali metals,
// halogens, ...) and the block (s, p, d, f) of each, derived from what the
// element table holds (the row and column of the element's place in the
// table, LIGNE and COLONNE, and its electron configuration), and the
// staircase that divides the metals from the non-metals.
#pragma once

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

class TElementData;
class TTextTable;

/// The ten families, in the order the legend lists them.
enum class TFamily {
    AlkaliMetal,
    AlkalineEarthMetal,
    TransitionMetal,
    Lanthanide,
    Actinide,
    PoorMetal,
    Metalloid,
    Nonmetal,
    Halogen,
    NobleGas,
};
inline constexpr int kFamilyCount = 10;

/// The four blocks, in the order the legend lists them.
enum class TBlock { S, P, D, F };
inline constexpr int kBlockCount = 4;

/// "métaux alcalins", ... "gaz nobles": the family's French name, plural,
/// in lower case.
QString FamilyName(TFamily family);
/// "s", "p", "d" or "f".
QString BlockName(TBlock block);
/// The family whose name is `name` (as FamilyName writes it), or nothing.
std::optional<TFamily> FamilyNamed(const QString& name);
std::optional<TBlock> BlockNamed(const QString& name);

/// The family and the block of one element; nothing where the data does
/// not place it.
struct TElementClass {
    std::optional<TFamily> family;
    std::optional<TBlock> block;
    int row = 0; ///< its place in the table, as the data gives it
    int column = 0;
};

/// The class of element `z` whose place in the table is row `row` and
/// column `column` (LIGNE and COLONNE: rows 1 to 7 are the periods, rows 8
/// and 9 the lanthanide and actinide rows under the table) and whose
/// electron configuration is `configuration` ("[Ar] 3d10 4s2 4p1").
TElementClass ClassifyElement(int z, int row, int column, std::string_view configuration);

/// The classes of the elements of `table` (open, unfiltered), read from its
/// cells: entry z - 1 is element z's, for every row of the table.
std::vector<TElementClass> ClassifyElements(const TTextTable& table);
/// The same for the session's element data.
std::vector<TElementClass> ClassifyElements(const TElementData& data);

/// The cell at row `row` and column `column` of the table is a step of the
/// staircase between the metals and the non-metals: the line runs along its
/// left and bottom edges (B, Si, As, Te, At: the metals lie below and left
/// of the line, the non-metals above and right).
bool IsStaircaseCell(int row, int column);

/// The field names under which the two derived properties are offered
/// beside the data file's columns, and their captions.
inline constexpr const char* kFamilyField = "FAMILLE";
inline constexpr const char* kBlockField = "BLOC";
/// Opens `table` on the session's data as TElementData::OpenTable does,
/// with two more columns after the file's: kFamilyField and kBlockField,
/// each element's family and block as ClassText writes them
/// (Windows-1252, as every cell), empty where the data places none.
void OpenClassifiedTable(const TElementData& data, TTextTable& table);

/// The text of element z's family or block as the windows show it, or ""
/// when the element has none: `field` is kFamilyField or kBlockField.
QString ClassText(const TElementClass& c, std::string_view field);
