// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ElementFamily.h"

#include "engine/TxtTable.h"
#include "platform/CodePage.h"
#include "ui/ElementData.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

namespace {

// The metalloids: chemistry gives no rule that sets them apart from the
// data, so they are listed. The six elements commonly recognised as
// metalloids, boron, silicon, germanium, arsenic, antimony and tellurium
// (R. E. Vernon, "Which elements are metalloids?", J. Chem. Educ. 90 (2013)
// 1703-1707: the six found in most of the published lists). Polonium and
// astatine, sometimes added, are not: polonium is classed with the poor
// metals (it conducts as a metal does), astatine with the halogens of its
// group, as most school tables in French do.
constexpr std::array<int, 6> kMetalloids = {5, 14, 32, 33, 51, 52};

// The table's rows under the periods: the lanthanides (Ce to Lu) and the
// actinides (Th to Lr). La and Ac stand in group 3 of the table itself.
constexpr int kLanthanideRow = 8;
constexpr int kActinideRow = 9;

constexpr std::array<const char*, kFamilyCount> kFamilyNames = {
    "métaux alcalins",
    "métaux alcalino-terreux",
    "métaux de transition",
    "lanthanides",
    "actinides",
    "métaux pauvres",
    "métalloïdes",
    "non-métaux",
    "halogènes",
    "gaz nobles",
};
constexpr std::array<const char*, kBlockCount> kBlockNames = {"s", "p", "d", "f"};

std::optional<int> Number(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The block of the subshell filled last by the Madelung rule (the highest
// n + l, then the highest n) among the subshells the configuration writes
// ("3d10 4s2 4p1": 4p, so p). The noble-gas core in brackets holds only
// complete shells of lower energy and is skipped. Nothing when no subshell
// is written.
std::optional<TBlock> ConfigurationBlock(std::string_view configuration)
{
    std::optional<TBlock> block;
    int bestSum = -1, bestN = -1;
    std::size_t i = 0;
    while (i < configuration.size()) {
        // One token: the characters up to the next blank.
        std::size_t end = configuration.find(' ', i);
        if (end == std::string_view::npos) end = configuration.size();
        const std::string_view token = configuration.substr(i, end - i);
        i = end + 1;
        // "4f14": a shell number, a subshell letter, a count of electrons.
        std::size_t digits = 0;
        while (digits < token.size() && token[digits] >= '0' && token[digits] <= '9') ++digits;
        if (digits == 0 || digits >= token.size()) continue;
        const std::optional<int> n = Number(token.substr(0, digits));
        if (!n) continue;
        int l = 0;
        TBlock letter = TBlock::S;
        switch (token[digits]) {
        case 's':
            l = 0;
            letter = TBlock::S;
            break;
        case 'p':
            l = 1;
            letter = TBlock::P;
            break;
        case 'd':
            l = 2;
            letter = TBlock::D;
            break;
        case 'f':
            l = 3;
            letter = TBlock::F;
            break;
        default: continue;
        }
        const int sum = *n + l;
        if (sum > bestSum || (sum == bestSum && *n > bestN)) {
            bestSum = sum;
            bestN = *n;
            block = letter;
        }
    }
    return block;
}

// The block of a place in the table's main body, from its group.
std::optional<TBlock> ColumnBlock(int column)
{
    if (column >= 1 && column <= 2) return TBlock::S;
    if (column >= 3 && column <= 12) return TBlock::D;
    if (column >= 13 && column <= 18) return TBlock::P;
    return std::nullopt;
}

} // namespace

QString FamilyName(TFamily family)
{
    return QString::fromUtf8(kFamilyNames[static_cast<std::size_t>(family)]);
}

QString BlockName(TBlock block)
{
    return QString::fromUtf8(kBlockNames[static_cast<std::size_t>(block)]);
}

std::optional<TFamily> FamilyNamed(const QString& name)
{
    for (int f = 0; f < kFamilyCount; ++f)
        if (FamilyName(static_cast<TFamily>(f)) == name) return static_cast<TFamily>(f);
    return std::nullopt;
}

std::optional<TBlock> BlockNamed(const QString& name)
{
    for (int b = 0; b < kBlockCount; ++b)
        if (BlockName(static_cast<TBlock>(b)) == name) return static_cast<TBlock>(b);
    return std::nullopt;
}

bool IsStaircaseCell(int row, int column)
{
    // One step per period from 2 to 6, one group further right each time:
    // B (2, 13), Si (3, 14), As (4, 15), Te (5, 16), At (6, 17).
    return row >= 2 && row <= 6 && column == row + 11;
}

TElementClass ClassifyElement(int z, int row, int column, std::string_view configuration)
{
    TElementClass c;
    c.row = row;
    c.column = column;
    // The rows under the table hold the f block, whatever the ground-state
    // configuration of an element (Ce and Th write a d electron, Lu and Lr
    // a full f shell and a d electron): the block is that of the row the
    // table gives it, La and Ac in group 3 being d. Everywhere else the
    // configuration says it, so that He, in group 18, is s.
    if (row == kLanthanideRow || row == kActinideRow) {
        c.family = row == kLanthanideRow ? TFamily::Lanthanide : TFamily::Actinide;
        c.block = TBlock::F;
        return c;
    }
    if (row < 1 || row > 7 || column < 1 || column > 18) return c;
    c.block = ConfigurationBlock(configuration);
    if (!c.block) c.block = ColumnBlock(column);

    if (column == 18)
        c.family = TFamily::NobleGas;
    else if (column == 17)
        c.family = TFamily::Halogen;
    else if (std::find(kMetalloids.begin(), kMetalloids.end(), z) != kMetalloids.end())
        c.family = TFamily::Metalloid;
    else if (column == 1)
        // Hydrogen heads group 1 but is no metal.
        c.family = row == 1 ? TFamily::Nonmetal : TFamily::AlkaliMetal;
    else if (column == 2)
        c.family = TFamily::AlkalineEarthMetal;
    else if (column <= 12)
        // Groups 3 to 12, Zn, Cd and Hg included, as most tables colour
        // them (IUPAC's strict definition leaves group 12 out).
        c.family = TFamily::TransitionMetal;
    else
        // Groups 13 to 16: non-metals on and right of the staircase, metals
        // left of it.
        c.family = column >= row + 11 ? TFamily::Nonmetal : TFamily::PoorMetal;
    return c;
}

std::vector<TElementClass> ClassifyElements(const TTextTable& table)
{
    std::vector<TElementClass> classes;
    if (!table.Active()) return classes;
    const TStrGrid& grid = table.Grid();
    std::optional<std::size_t> zCol, rowCol, columnCol, configCol;
    const auto& fields = table.FldNames();
    for (std::size_t c = 0; c < fields.size(); ++c) {
        const std::string& name = fields[c].first;
        if (name == "_NO_AT") zCol = c;
        if (name == "LIGNE") rowCol = c;
        if (name == "COLONNE") columnCol = c;
        if (name == "_2CONFIG__") configCol = c;
    }
    for (int r = 0; r < grid.RowCount(); ++r) {
        auto cell = [&](std::optional<std::size_t> col) {
            return col ? grid.Cell(static_cast<int>(*col), r) : std::string_view();
        };
        const int z = Number(cell(zCol)).value_or(r + 1);
        classes.push_back(
            ClassifyElement(z, Number(cell(rowCol)).value_or(0), Number(cell(columnCol)).value_or(0), cell(configCol)));
    }
    return classes;
}

std::vector<TElementClass> ClassifyElements(const TElementData& data)
{
    const TElementModel& model = data.Model();
    std::vector<TElementClass> classes;
    for (int z = 1; z <= model.Count(); ++z) {
        const auto number = [&](std::string_view field) { return Number(model.Text(z, field).toStdString()); };
        // The configuration's bytes as stored, which ClassifyElement reads.
        const std::string configuration = Utf8ToCp1252(model.Text(z, "_2CONFIG__").toStdString());
        classes.push_back(ClassifyElement(number("_NO_AT").value_or(z), number("LIGNE").value_or(0),
                                          number("COLONNE").value_or(0), configuration));
    }
    return classes;
}

QString ClassText(const TElementClass& c, std::string_view field)
{
    if (field == kFamilyField) return c.family ? FamilyName(*c.family) : QString();
    if (field == kBlockField) return c.block ? BlockName(*c.block) : QString();
    return {};
}

void OpenClassifiedTable(const TElementData& data, TTextTable& table)
{
    data.OpenTable(table);
    const std::vector<TElementClass> classes = ClassifyElements(table);
    std::vector<std::string> names;
    for (const auto& field : table.FldNames()) names.push_back(field.first);
    names.emplace_back(kFamilyField);
    names.emplace_back(kBlockField);
    const TStrGrid& cells = table.Grid();
    TStrGrid rows;
    rows.SetColCount(cells.ColCount() + 2);
    for (int r = 0; r < cells.RowCount(); ++r) {
        for (int c = 0; c < cells.ColCount(); ++c) rows.Add(cells.Cell(c, r));
        const TElementClass c =
            static_cast<std::size_t>(r) < classes.size() ? classes[static_cast<std::size_t>(r)] : TElementClass{};
        rows.Add(Utf8ToCp1252(ClassText(c, kFamilyField).toStdString()));
        rows.Add(Utf8ToCp1252(ClassText(c, kBlockField).toStdString()));
    }
    rows.SetRowCount(cells.RowCount());
    table.Close();
    table.SetRows(names, rows);
    table.Open();
}
