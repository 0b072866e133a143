// SPDX-License-Identifier: GPL-3.0-or-later
#include "elementdata/ElementModel.h"

#include "platform/CodePage.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <cmath>

namespace {

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    // A text of blanks only has no first character to cut from; substr with npos as its start
    // would throw.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

QString Decoded(std::string_view text)
{
    const std::string utf8 = Cp1252ToUtf8(text);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace

bool IsDensityField(std::string_view field)
{
    return AnsiSameText(field, kDensityField);
}

bool IsGasState(std::string_view stateCell)
{
    // The word as the data file writes it, as the selection by criteria's
    // filter compares it too.
    return stateCell == kGasState;
}

double DensityInGramsPerCm3(double stored, std::string_view stateCell)
{
    // A gas stored as 0.08 (g/L) gives 0.00008; any other state leaves the number untouched.
    return IsGasState(stateCell) ? stored / kGasDensityScale : stored;
}

TElementModel::TElementModel(std::vector<std::string> fieldNames, const std::vector<std::vector<std::string>>& rows)
    : fieldNames_(std::move(fieldNames))
{
    const std::size_t count = std::min(rows.size(), static_cast<std::size_t>(kElements));
    count_ = static_cast<int>(count);
    // Every column gets all 103 cells, however few rows came in. Cell can therefore index any z in
    // 1..103 without looking at count_, and missing rows read as empty.
    columns_.assign(fieldNames_.size(), std::vector<TCell>(kElements));
    for (std::size_t row = 0; row < count; ++row) {
        // Both bounds matter: a short row leaves its remaining cells empty, and cells beyond the
        // field names are ignored.
        for (std::size_t c = 0; c < fieldNames_.size() && c < rows[row].size(); ++c) {
            const std::string_view cell = Trimmed(rows[row][c]);
            TCell& typed = columns_[c][row];
            typed.text = Decoded(cell);
            double v = 0;
            // A text that is no number, or no finite one, keeps its text and leaves number unset.
            if (TryStrToFloat(cell, v, ',') && std::isfinite(v)) typed.number = v;
        }
    }
    // Looked up once for IsGas. Without a state column it stays -1, and then no element counts as
    // a gas.
    stateColumn_ = FieldIndex(kStateField);
}

int TElementModel::FieldIndex(std::string_view field) const
{
    // The first matching column wins if two names differ only in letter case.
    for (std::size_t c = 0; c < fieldNames_.size(); ++c)
        if (AnsiSameText(fieldNames_[c], field)) return static_cast<int>(c);
    return -1;
}

bool TElementModel::HasField(std::string_view field) const
{
    return FieldIndex(field) >= 0;
}

// The single place where z and the field name are checked; the accessors turn its null into an
// empty result. The pointer leads into columns_, so it lasts no longer than the model.
const TElementModel::TCell* TElementModel::Cell(int z, std::string_view field) const
{
    if (z < 1 || z > kElements) return nullptr;
    const int c = FieldIndex(field);
    return c < 0 ? nullptr : &columns_[static_cast<std::size_t>(c)][static_cast<std::size_t>(z - 1)];
}

// Does not check z itself: ShownText and ShownNumber call it only after Cell has returned a cell,
// which proves z is in 1..103.
bool TElementModel::IsGas(int z) const
{
    return stateColumn_ >= 0 &&
           columns_[static_cast<std::size_t>(stateColumn_)][static_cast<std::size_t>(z - 1)].text ==
               QLatin1String(kGasState);
}

QString TElementModel::Text(int z, std::string_view field) const
{
    const TCell* cell = Cell(z, field);
    return cell ? cell->text : QString();
}

std::optional<double> TElementModel::Number(int z, std::string_view field) const
{
    const TCell* cell = Cell(z, field);
    return cell ? cell->number : std::nullopt;
}

QString TElementModel::ShownText(int z, std::string_view field) const
{
    const TCell* cell = Cell(z, field);
    if (!cell) return {};
    // An empty density stays empty, even for a gas, so that no unit stands without a number.
    if (cell->text.isEmpty() || !IsDensityField(field) || !IsGas(z)) return cell->text;
    return cell->text + QLatin1Char(' ') + QString::fromLatin1(kGasDensityUnit);
}

std::optional<double> TElementModel::ShownNumber(int z, std::string_view field) const
{
    const TCell* cell = Cell(z, field);
    if (!cell || !cell->number) return std::nullopt;
    // For Xe the stored 5.37 becomes 0.00537, comparable with the solids.
    if (IsDensityField(field) && IsGas(z)) return *cell->number / kGasDensityScale;
    return cell->number;
}

std::vector<TShownValue> TElementModel::Column(std::string_view field) const
{
    // The entries start out with no number and an empty text, which is what an unknown field
    // returns.
    std::vector<TShownValue> values(kElements);
    if (FieldIndex(field) < 0) return values;
    for (int z = 1; z <= kElements; ++z)
        values[static_cast<std::size_t>(z - 1)] = {ShownNumber(z, field), ShownText(z, field)};
    return values;
}
