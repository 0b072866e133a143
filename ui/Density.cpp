// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Density.h"

#include "platform/DataSet.h"
#include "platform/SysUtils.h"
#include "widgets/AnsiText.h"
#include "widgets/DBGridModel.h"

#include <cmath>

namespace {

// Returns a view into `text`, so the caller's string must outlive it. Blanks and tabs alone give
// an empty view. For "  0,08 ", first is 2 and last is 5, so 4 characters are kept.
std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

QString DensityText(std::string_view densityCell, std::string_view stateCell)
{
    const QString text = AnsiToQString(densityCell);
    // Only the test ignores blanks around the cell: a text that gets no unit is returned as
    // stored, blanks included. A gas's text is trimmed, so that exactly one space stands before
    // the unit.
    if (text.trimmed().isEmpty() || !IsGasState(stateCell)) return text;
    return text.trimmed() + QLatin1Char(' ') + QString::fromLatin1(kGasDensityUnit);
}

std::vector<TShownValue> ShownValues(std::string_view field, const std::vector<std::string>& cells,
                                     const std::vector<std::string>& states)
{
    const bool density = IsDensityField(field);
    std::vector<TShownValue> values;
    values.reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string_view cell = Trimmed(cells[i]);
        const std::string_view state = i < states.size() ? std::string_view(states[i]) : std::string_view();
        TShownValue value;
        value.text = density ? DensityText(cell, state) : AnsiToQString(cell);
        double v = 0;
        // Text that is no number, or not a finite one, leaves `number` unset, but the entry is
        // still added, so values[i] stays the value of cells[i].
        if (TryStrToFloat(cell, v, ',') && std::isfinite(v))
            value.number = density ? DensityInGramsPerCm3(v, state) : v;
        values.push_back(std::move(value));
    }
    return values;
}

std::optional<double> ShownFieldNumber(const TField& field)
{
    const std::optional<double> stored = TDBGridModel::CellNumber(AnsiToQString(field.AsString()));
    if (!stored || !IsDensityField(field.FieldName())) return stored;
    // The state is looked up in the field's own record set, hence in the same record; without such
    // a column it counts as empty.
    const TField* state = field.DataSet().FindField(kStateField);
    return DensityInGramsPerCm3(*stored, state ? state->AsString() : std::string());
}

QString ShownFieldText(const TField& field)
{
    if (!IsDensityField(field.FieldName())) return AnsiToQString(field.AsString());
    const TField* state = field.DataSet().FindField(kStateField);
    return DensityText(field.AsString(), state ? state->AsString() : std::string());
}
