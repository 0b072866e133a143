// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the string grid tests: a grid's cells as rows of texts, a grid
// filled from such rows, and the names of the files in a folder.
#pragma once

#include "TestFiles.h"
#include "engine/StrGrid.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using Rows = std::vector<std::vector<std::string>>;

inline Rows Content(const TStrGrid& g)
{
    Rows rows;
    for (int r = 0; r < g.RowCount(); ++r) {
        rows.emplace_back();
        for (int c = 0; c < g.ColCount(); ++c) rows.back().emplace_back(g.Cell(c, r));
    }
    return rows;
}

inline void Fill(TStrGrid& g, const Rows& rows)
{
    g.Clear();
    g.SetColCount(rows.empty() ? 0 : static_cast<int>(rows[0].size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        g.InsertRow(static_cast<int>(r), rows[r].empty() ? "" : rows[r][0], 0);
        for (std::size_t c = 1; c < rows[r].size(); ++c)
            g.SetCell(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
    }
}

inline std::vector<std::string> FilesIn(const TempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
