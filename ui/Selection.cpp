// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Selection.h"

#include <algorithm>
#include <utility>

// Keeps the selected atomic numbers in two forms: a sorted list for callers and a table of flags
// indexed by number, so that Contains needs no search. Set fills both before it emits changed, so
// slots find the new state. With no selection in force, Contains accepts every number, even a
// negative one.
bool TElementSelection::Contains(int z) const
{
    if (!active_) return true;
    return z >= 0 && z < static_cast<int>(member_.size()) && member_[static_cast<std::size_t>(z)];
}

void TElementSelection::Set(std::vector<int> elements, const QString& description, const QString& expression,
                            std::vector<std::string> fields)
{
    std::sort(elements.begin(), elements.end());
    elements.erase(std::unique(elements.begin(), elements.end()), elements.end());
    elements_ = std::move(elements);
    // The sort above puts the largest number last, which sizes the table: {80, 35, 35} gives 81
    // flags, with 35 and 80 true.
    member_.assign(elements_.empty() ? 1 : static_cast<std::size_t>(elements_.back()) + 1, false);
    for (int z : elements_)
        if (z >= 0) member_[static_cast<std::size_t>(z)] = true;
    description_ = description;
    expression_ = expression;
    fields_ = std::move(fields);
    active_ = true;
    emit changed();
}

void TElementSelection::Clear()
{
    // With no selection in force nothing changes, so no signal is sent.
    if (!active_) return;
    active_ = false;
    elements_.clear();
    member_.clear();
    description_.clear();
    expression_.clear();
    fields_.clear();
    emit changed();
}

QString ElementCountText(int count)
{
    if (count <= 0) return QStringLiteral("aucun élément");
    return count == 1 ? QStringLiteral("1 élément") : QStringLiteral("%1 éléments").arg(count);
}

std::string ElementNumberFilter(const std::vector<int>& elements)
{
    // The number column is never empty: "= NULL" passes no row.
    if (elements.empty()) return "_NO_AT = NULL";
    std::string filter;
    for (int z : elements) {
        if (!filter.empty()) filter += " OR ";
        filter += "_NO_AT = '" + std::to_string(z) + "'";
    }
    return filter;
}
