// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the text table tests: a small element file and a table
// reading it with ';' as divider.
#pragma once

#include "TestFiles.h"
#include "engine/TxtTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Three elements, one empty cell and one cell holding a single blank.
inline const std::string kSmall = "_NO_AT;_SYMBOLE;_NOM;_ETAT_PHY;_TF\r\n"
                                  "1;H;Hydrog\xE8ne;Gaz;14,06\r\n"
                                  "2;He;H\xE9lium;Gaz;\r\n"
                                  "3;Li;Lithium;Solide; \r\n";

class TextTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        file = dir.File("t.yop");
        WriteBytes(file, kSmall);
        table.SetDivChar(';');
        table.SetFileName(file);
    }
    std::vector<std::string> Column(const std::string& field)
    {
        std::vector<std::string> out;
        for (table.First(); !table.Eof(); table.Next()) out.push_back(table.FieldByName(field).AsString());
        return out;
    }

    TempDir dir;
    std::string file;
    TTextTable table{"T1"};
};
