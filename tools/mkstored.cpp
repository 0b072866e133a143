// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the stored copy of the element table: the table's properties, its
// field names and every cell of the data file, as the program carries them
// so that it can run on them when the data file cannot be used.
//
//   mkstored <data folder> <output file> [table name]
#include "engine/TxtTable.h"
#include "platform/Classes.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s <data folder> <output file> [table name]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path output = std::filesystem::absolute(argv[2]);
    const std::string name = argc == 4 ? argv[3] : "Table1";
    try {
        const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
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
