// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the stored copy of an element table: the table's properties, its
// field names and every cell of the data file, as a window carries them so
// that it can run on them when the file cannot be read.
//
//   mkstored <data folder> <output file> [table name] [--compare]
//
// With --compare the copy is the comparison window's: the 53 property
// columns only (without LIGNE and COLONNE), and decimal numbers written with
// a decimal point ("1.01") instead of the decimal comma.
#include "engine/TxtTable.h"
#include "platform/Classes.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

namespace {

constexpr int kCompareColumns = 53;

void ConfigureElementTable(TStrGrid& grid)
{
    grid.DivChar = ';';
    grid.SepChar = '"';
    grid.WinText = true;
}

// Writes the comparison window's form of `source` to `target`.
void WriteCompareFile(const std::filesystem::path& source, const std::filesystem::path& target)
{
    TStrGrid in;
    ConfigureElementTable(in);
    if (!in.TryLoadFromFile(source.string())) throw EInOutError("Cannot open file " + source.string());
    if (in.ColCount() < kCompareColumns) throw EInOutError(source.string() + " has fewer than 53 columns");
    static const std::regex decimal("-?[0-9]+,[0-9]+");
    TStrGrid out;
    ConfigureElementTable(out);
    out.SetColCount(kCompareColumns);
    for (int r = 0; r < in.RowCount(); ++r) {
        for (int c = 0; c < kCompareColumns; ++c) {
            std::string cell(in.Cell(c, r));
            if (r > 0 && std::regex_match(cell, decimal)) cell[cell.find(',')] = '.';
            out.Add(cell);
        }
    }
    out.SetRowCount(in.RowCount());
    out.SaveToFile(target.string());
}

} // namespace

int main(int argc, char** argv)
{
    bool compare = argc >= 2 && std::strcmp(argv[argc - 1], "--compare") == 0;
    if (compare) --argc;
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s <data folder> <output file> [table name] [--compare]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path output = std::filesystem::absolute(argv[2]);
    const std::string name = argc == 4 ? argv[3] : "Table1";
    try {
        std::filesystem::path folder = std::filesystem::absolute(argv[1]);
        if (compare) {
            const std::filesystem::path work = output.parent_path() / (output.filename().string() + ".d");
            std::filesystem::create_directories(work);
            WriteCompareFile(folder / "prop.yop", work / "prop.yop");
            folder = work;
        }
        // The table names its file relatively, as the windows do.
        std::filesystem::current_path(folder);
        TTextTable table(name);
        table.SetDivChar(';');
        table.SetSepChar('"');
        table.SetWinText(true);
        table.SetKeepData(false);
        table.SetFileName("prop.yop");
        table.Open();
        std::filesystem::create_directories(output.parent_path());
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        WriteComponent(out, table, name);
        out.close();
        if (!out) throw EInOutError("Cannot write " + output.string());
        std::printf("%s: %d rows, %d fields\n", output.string().c_str(), table.RecordCount(), table.FieldCount());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkstored: %s\n", e.what());
        return 1;
    }
    return 0;
}
