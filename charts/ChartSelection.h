// SPDX-License-Identifier: GPL-3.0-or-later
// The selection by criteria on the charts: the selected elements in the
// usual style, the others light grey.
#pragma once

#include <vector>

class TChartView;
class TElementSelection;
class TTextTable;

/// Draws `selection` on `charts`, whose point labels are the element
/// symbols of `table` (row z: element z); with no selection in force,
/// every point as usual. Moves the table's cursor.
void ShowSelectionInCharts(const TElementSelection& selection, TTextTable& table,
                           const std::vector<TChartView*>& charts);
